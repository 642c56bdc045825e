// Replays the tween components of a dialog each time it is shown: every tween component on the same
// object goes back to its beginning and plays forward.
#pragma once

#include <string>

#include "game/widgets/ui_behaviour.h"

namespace game {

class TweenOnUIShow : public UIBehaviour {
 public:
  void OnUIShow(const UIArgs& args) override;
  std::string TypeName() const override { return "TweenOnUIShow"; }
};

}  // namespace game
