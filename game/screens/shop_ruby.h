// The ruby screen "UI/ShopRuby", opened from the ruby balance on the home screen: free rubies for a
// rewarded video (the AdButton), its reward shown as "+" and the amount.
#pragma once

#include <string>

#include "game/widgets/ui_behaviour.h"

namespace engine {
class Text;
}

namespace game {

class AdButton;

class ShopRuby : public UIBehaviour {
 public:
  engine::Text* rewardText = nullptr;
  AdButton* adButton = nullptr;

  static void Show();
  void OnUIShow(const UIArgs& args) override;

  std::string TypeName() const override { return "ShopRuby"; }
};

}  // namespace game
