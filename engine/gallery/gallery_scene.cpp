/*
 * Static initialisation registers BuildGallery as the builder of the scene named "Gallery".
 */
#include "engine/gallery/gallery_scene.h"

#include "engine/scene.h"

namespace engine {
namespace {
SceneRegistration g_gallery("Gallery", [] { BuildGallery(); });
}  // namespace

void LinkGalleryScene() {}

void BuildGallery() {}

}  // namespace engine
