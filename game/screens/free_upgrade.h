// The free-upgrade dialog "UI/FreeUpgrade": now and then right after a purchase (one level) or a merge
// (two or three levels, never past one level below the best plane) it offers to raise that plane at
// once, free, for a video or for rubies. Videos here and in the senior gift box share a 5-minute
// cooldown ("FreeUpgradeAdTime").
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "game/screens/feature_layout.h"
#include "game/widgets/ui_behaviour.h"

namespace engine {
class Text;
}

namespace game {

class Plane;

class FreeUpgrade : public UIDialog<FreeUpgrade, int32_t, Plane*, bool, int32_t> {
 public:
  static constexpr int64_t kAdCooldown = 300;

  feature_layout::PlanePicture oldPlane, newPlane;
  engine::Ref<engine::GameObject> adButton, receiveButton, rubyButton;
  engine::Text* rubyText = nullptr;
  engine::Text* titleText = nullptr;
  engine::Text* tipText = nullptr;

  // Opens the dialog on `host`'s routine once no dialog lies over the base screen and no plane is
  // held (checked every 0.5 s); dropped when the host or the plane goes first.
  static void Show(engine::Component* host, int32_t index, Plane* plane, bool merge, int32_t addLevel);
  // The last video of this feature or of the senior gift box; a time in the future (the device clock
  // was set back) counts as now and is stored as now.
  static int64_t LastVideoTime();
  static bool CanWatchAd();
  // The ruby price of a merge upgrade to level `level + addLevel`.
  static int32_t RubyCost(int32_t level, int32_t addLevel);

  void OnUIShow(const UIArgs& args) override;
  void OnUIShowArgs(int32_t index, Plane* plane, bool merge, int32_t addLevel);
  void SetAdAndReceive(bool show);
  void SetRubyAndAd(bool show);
  void AdButtonClick();
  void ReceiveClick();
  void RubyClick();
  const std::string& adPlace() const { return _adPlace; }
  int32_t rubyCost() const { return _rubyCost; }

  std::string TypeName() const override { return "FreeUpgrade"; }

 private:
  // Takes `rubies` (0: none), notes the video for the cooldown when `byVideo`, closes and upgrades.
  void PayUpgrade(int32_t rubies, bool byVideo);
  void Complete();

  engine::Ref<Plane> _plane;
  int32_t _addLevel = 1;
  int32_t _rubyCost = 0;
  std::string _adPlace;
};

}  // namespace game
