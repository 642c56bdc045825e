// Avatars from a reference: a number picks the sprite of that name from the "Avatars" atlas ("0" is
// the default avatar); a text is an image address, downloaded once through the HTTP queue and kept
// in one of two caches: for the whole run (`keep`) or until `cleanAvatars`.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/core/jtoken.h"

namespace game {

class AvatarManager {
 public:
  using Done = std::function<void(engine::SpritePtr sprite)>;
  static constexpr const char* kAtlas = "Avatars";

  static std::map<std::string, engine::SpritePtr> keepAvatars;
  static std::map<std::string, engine::SpritePtr> cleanableAvatars;

  // Delivers the sprite to `onDone`: at once from the atlas or a cache, otherwise after the
  // download (the default avatar when it fails). Any other kind of reference is logged and ignored.
  static void GetAvatar(const JTokenPtr& urlOrNum, Done onDone, bool keep = false);
  static void GetAvatar(int32_t number, Done onDone);
  // Shows the default avatar at once, then the requested one if the image still exists; `onDone`
  // (optional) gets the final sprite once it is shown.
  static void SetAvatarForImage(engine::Image* image, const JTokenPtr& urlOrNum, Done onDone = {},
                                bool keep = false);
  static engine::SpritePtr TryGetAvatar(const std::string& url);
  static void cleanAvatars();

  // Decodes downloaded image bytes (PNG, JPEG, …) into a sprite with its pivot at the centre.
  static engine::SpritePtr SpriteFromImageBytes(const std::string& bytes, const std::string& name);
  // Forgets both caches (tests).
  static void ResetForTests();
};

}  // namespace game
