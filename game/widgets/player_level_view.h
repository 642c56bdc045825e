// The player's level on the home screen: the number on the star and the experience bar, shown from
// the store whenever the level model says they changed (PlayerLevel::Shown) and when it starts.
#pragma once

#include <string>

#include "engine/object.h"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

namespace game {

class PlayerLevelView : public engine::Component {
 public:
  static constexpr float kBarWidth = 263;
  static constexpr float kBarHeight = 64;

  engine::Ref<engine::Text> levelTxt;
  engine::Ref<engine::RectTransform> levelProgress;  // the experience bar; its width shows progress

  void Refresh();
  std::string TypeName() const override { return "PlayerLevelView"; }

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
