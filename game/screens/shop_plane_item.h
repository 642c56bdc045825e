// One cell of the plane shop's list: the plane (or its grey silhouette while locked), speed and
// earning bars, and the buy button with the price in coins or rubies.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "game/economy/plane_info.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class PlaneItem : public engine::Component {
 public:
  static constexpr float kBarWidth = 397, kBarHeight = 25;

  engine::Ref<engine::Image> currency;  // coin or ruby icon; its parent holds icon and price
  engine::Ref<engine::Image> plane;     // shown when unlocked
  engine::Ref<engine::Image> planeHui;  // grey silhouette; its parent is shown when locked
  engine::Ref<engine::GameObject> locked;
  engine::Ref<engine::Text> price;
  engine::Ref<engine::Text> levelLabel;  // "Lv. 7"
  engine::SpritePtr greenBtn, lockBtn, coinSprite, rubySprite;
  engine::Ref<engine::GameObject> buyBtn;  // the buy button (an image)
  engine::Ref<engine::RectTransform> speedProgress, earningProgress;
  int32_t index = 0;
  bool useRuby = false;
  bool visible = false;

  // Shows row `data` in this cell (the list calls it when the cell shows a row).
  void UpdateCell(engine::RectTransform* holder, const PlaneInfo& data);
  // The buy button: buys one plane of this level, boxed on a free slot.
  void BuyPlaneClick();

  std::string TypeName() const override { return "PlaneItem"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The price, in the warning colour while the player cannot pay it.
  void WritePrice();
  int32_t coinListener_ = 0, rubyListener_ = 0;
};

}  // namespace game
