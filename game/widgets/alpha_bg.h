// The dimmed backdrop laid under every dialog ("UI/AlphaBG"): it covers the screen, takes the touches
// meant for the screen below, and fades in as its dialog pops up.
#pragma once

#include <string>

#include "game/widgets/ui_behaviour.h"

namespace engine {
class Image;
}

namespace game {

class AlphaBG : public UIBehaviour {
 public:
  static constexpr float kFadeIn = 0.2f;
  engine::Image* image = nullptr;
  float alpha = 0.62f;  // the backdrop's darkness when fully shown

  void OnUIShow(const UIArgs& args) override;
  std::string TypeName() const override { return "AlphaBG"; }
};

}  // namespace game
