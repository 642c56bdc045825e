// One row of the shop's airlines tab. Its place among its siblings is its airline index a = 0..4,
// selling airline level a + 2 for rubies.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class AirlineItem : public engine::Component {
 public:
  engine::Ref<engine::Image> currency;  // price icon, shown only while the level can be bought
  engine::Ref<engine::GameObject> locked;
  engine::Ref<engine::GameObject> owned;
  engine::Ref<engine::Text> price;
  std::array<engine::SpritePtr, 3> buttonSprites;  // by state: owned, buyable, locked
  engine::Ref<engine::Button> buyBtn;

  // state: 0 owned, 1 buyable, 2 locked.
  void UpdateAirlineItem(int32_t type);
  // The row's airline index (its sibling position).
  int32_t AirlineIndex() const;

  std::string TypeName() const override { return "AirlineItem"; }
};

}  // namespace game
