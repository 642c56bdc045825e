// The merge celebration "UI/MergePlane": two planes of a level fly together and a plane of the next
// level bursts out of a glow, over spinning rays.
//
//   MergePlane::Show(fromIndex);  // the catalogue index of the two merged planes
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "game/widgets/ui_behaviour.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace game {

class MergePlane : public UIDialog<MergePlane, int32_t> {
 public:
  static constexpr const char* kState = "MergePlane";

  engine::Ref<engine::Image> left, right, center, hide;
  // Looks of the glow behind the new plane before and after the burst.
  std::vector<engine::SpritePtr> hideSprites, showSprites;
  engine::Ref<engine::Animator> anim;

  static void Show(int32_t index);
  void OnUIShowArgs(int32_t fromIndex);

  std::string TypeName() const override { return "MergePlane"; }
};

}  // namespace game
