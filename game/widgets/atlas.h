// Named sprite sets: an atlas asset holds the renderer's packed atlas, its sprites and their names,
// and answers sprites by name. `AtlasLoader` supplies atlases the renderer asks for late, from the
// current language's folder first.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/sprite_atlas.h"

namespace game {

class Atlas {
 public:
  engine::SpriteAtlas::Ptr SpriteAtlas;
  std::vector<engine::SpritePtr> Sprites;
  std::vector<std::string> SpriteNames;
  std::map<std::string, engine::SpritePtr> Dics;

  // Builds `Dics` from the parallel lists: a missing sprite is logged, the first sprite of a name wins.
  void Build();
  engine::SpritePtr GetSprite(const std::string& spriteName) const;

  // An atlas asset over a packed atlas (sprites in name order).
  static std::shared_ptr<Atlas> FromSpriteAtlas(engine::SpriteAtlas::Ptr packed);
  // The atlas resource `path` ("Avatars"): a downloaded patch first, then the packaged one. Loaded
  // once and kept for the run.
  static std::shared_ptr<Atlas> Load(const std::string& path);
};

class AtlasLoader {
 public:
  // Installs the handler for the renderer's atlas requests (once, before the first scene).
  static void Init();
  // The packed atlas `tag` from the current language's folder, then the common one.
  static engine::SpriteAtlas::Ptr LoadLocalized(const std::string& tag);
};

}  // namespace game
