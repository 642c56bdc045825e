#include "game/shooter/shooter_art.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "engine/render/sprite_atlas.h"
#include "engine/resources.h"
#include "game/screens/field_art.h"

namespace game::shooter_art {
namespace {

// An atlas of the mode, kept once loaded (enemies, shots and blasts ask for their sprites all the
// time), with the sprites handed out so far by name and scale. It is loaded again only when the
// asset roots have changed since.
class KeptAtlas {
 public:
  explicit KeptAtlas(const char* name) : name_(name) {}

  engine::SpritePtr Get(const std::string& sprite, float pixelsPerUnit) {
    if (!atlas_ || roots_ != engine::Resources::AssetRoots()) {
      roots_ = engine::Resources::AssetRoots();
      atlas_ = engine::SpriteAtlas::Load(name_);
      scaled_.clear();
    }
    if (!atlas_) return nullptr;
    auto it = scaled_.find(sprite);
    if (it == scaled_.end()) it = scaled_.emplace(sprite, std::vector<std::pair<float, engine::SpritePtr>>{}).first;
    for (const auto& [ppu, s] : it->second)
      if (ppu == pixelsPerUnit) return s;
    engine::SpritePtr s = field_art::Rescale(atlas_->GetSprite(sprite), pixelsPerUnit);
    it->second.emplace_back(pixelsPerUnit, s);
    return s;
  }

 private:
  const char* name_;
  std::vector<std::string> roots_;
  engine::SpriteAtlas::Ptr atlas_;
  std::map<std::string, std::vector<std::pair<float, engine::SpritePtr>>, std::less<>> scaled_;
};

KeptAtlas& ShooterAtlas() {
  static KeptAtlas atlas("Shooter");
  return atlas;
}

KeptAtlas& PlaneAtlas() {
  static KeptAtlas atlas("UpPlane");
  return atlas;
}

}  // namespace

engine::SpritePtr Sprite(const std::string& name, float pixelsPerUnit) { return ShooterAtlas().Get(name, pixelsPerUnit); }

engine::SpritePtr PlaneTop(int index, float pixelsPerUnit) {
  char name[32];
  std::snprintf(name, sizeof name, "planetop%02d", index);
  return PlaneAtlas().Get(name, pixelsPerUnit);
}

engine::SpritePtr UI(const std::string& name, float pixelsPerUnit) { return field_art::UI(name, pixelsPerUnit); }

}  // namespace game::shooter_art
