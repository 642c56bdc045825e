// The gallery scene ("--scene Gallery"): every atlas, the widgets and sample texts in each language,
// for screenshot tests and for checking the art.
#pragma once

namespace engine {

// Referenced by the render module so the scene's registration is linked into every program.
void LinkGalleryScene();
// Builds the gallery into the active scene (the registered builder calls this).
void BuildGallery();

}  // namespace engine
