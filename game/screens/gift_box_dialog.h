// The senior gift box's dialog "UI/GiftBoxDialog". Half the time up to player level 6 (one in ten
// from level 7) it grants two more minutes of the speed boost, free below level 7 and for a video
// from level 7; otherwise it grants up to four planes 3 to 5 levels below the best plane, for a video
// or for 50 rubies (half and half). The box leaves the field when the reward is paid; a dialog
// closed without the reward leaves the box there to be tapped again.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "game/widgets/ui_behaviour.h"

namespace engine {
class Text;
}

namespace game {

class GiftBox;

class GiftBoxDialog : public UIDialog<GiftBoxDialog, GiftBox*> {
 public:
  static constexpr int32_t RubyCost = 50;
  static constexpr int64_t kSpeedSeconds = 120;

  engine::Ref<engine::GameObject> adButton, rubyButton, receiveButton;
  engine::Ref<engine::GameObject> box, speedX2;
  engine::Text* title = nullptr;
  engine::Text* rubyText = nullptr;

  static void Show(GiftBox* giftBox);
  void OnUIShow(const UIArgs& args) override;
  void OnUIShowArgs(GiftBox* giftBox);
  void OnUIClose() override;
  void SetAdButton(bool show, bool receive);
  void SetBox(bool show);
  void AdClick();
  void RubyClick();
  void ReceiveClick();
  void CloseDialog();

  // The level index of the senior planes for the best plane level `max`: 0 below 4, otherwise r - 1
  // with r uniform in [max(max - 5, 1), max - 2).
  static int32_t RewardPlaneIndex(int32_t max);
  bool isSpeedX2() const { return _isSpeedX2; }

  std::string TypeName() const override { return "GiftBoxDialog"; }

 private:
  // The reward with its price: `rubies` taken (0 when free or paid by video), the video's time noted
  // for the shared cooldown when `byVideo`, then the boost time or the planes, and the box removed.
  void PayReward(int32_t rubies, bool byVideo);

  bool _isSpeedX2 = false;
  engine::Ref<GiftBox> _giftBox;
};

}  // namespace game
