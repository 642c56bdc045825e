// Sprite atlases: one PNG with a JSON index of named rectangles ("<name>.png" + "<name>.atlas.json"
// under Resources/). An atlas is loaded once and shared; it is freed when nobody holds it. Its sprites
// are made when first asked for (screens load an atlas, take a sprite or two and drop it, many times
// while they build).
//
// Late binding: code that needs an atlas by tag calls Request(); when the atlas is not loaded and the
// game has installed a request hook, the hook is asked for it (it may answer at once or later).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

class SpriteAtlas {
 public:
  using Ptr = std::shared_ptr<SpriteAtlas>;
  using Completion = std::function<void(Ptr atlas)>;
  using RequestHook = std::function<void(const std::string& tag, Completion done)>;

  // The atlas of resource `name` (Resources/<name>.atlas.json and its image). A missing or malformed
  // index is logged and gives nullptr; a missing image gives placeholder sprites.
  static Ptr Load(const std::string& name);
  // From explicit files (the index names its image relative to itself).
  static Ptr LoadFile(const std::string& indexFile, const std::string& name);
  // The loaded atlas of that tag, or nullptr.
  static Ptr Loaded(const std::string& tag);
  // Delivers the atlas: loaded ones at once; otherwise through the request hook when one is installed,
  // else loaded from the resources. `done` may get nullptr.
  static void Request(const std::string& tag, Completion done);
  static void SetRequestHook(RequestHook hook);
  static bool HasRequestHook();

  const std::string& name() const { return name_; }
  // The sprite of that name (the same object on every call), or nullptr.
  SpritePtr GetSprite(const std::string& spriteName) const;
  size_t spriteCount() const;
  // Sprite names in a stable order (sorted).
  std::vector<std::string> SpriteNames() const;
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  struct Index;  // the parsed index file

 private:
  SpriteAtlas() = default;
  std::string name_;
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<const Index> index_;
  mutable std::map<std::string, SpritePtr, std::less<>> sprites_;  // made so far
};

}  // namespace engine
