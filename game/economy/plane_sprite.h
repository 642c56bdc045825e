// The plane pictures of every level, in side view ("plane00" …) and top view ("planetop00" …). The
// side atlas also fixes how many plane levels the game has.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/sprite_atlas.h"
#include "game/core/singleton.h"

namespace game {

enum class PlaneType : int32_t { Side = 0, Up = 1 };

class PlaneSprite : public Singleton<PlaneSprite> {
 public:
  engine::SpriteAtlas::Ptr sidePlane;
  engine::SpriteAtlas::Ptr upPlane;
  // The number of plane levels: the sprites of the side atlas (0 when it is missing).
  int32_t MaxPlaneCount = 0;

  // The sprite of a catalogue index, or null (unknown type, missing atlas or sprite).
  engine::SpritePtr GetSpriteByIndex(int32_t index, PlaneType type) const;
  // "plane07", "planetop12", "plane100".
  static std::string SpriteName(int32_t index, PlaneType type);

  std::string TypeName() const override { return "PlaneSprite"; }

 protected:
  void Awake() override;
};

}  // namespace game
