// The offline earnings dialog "UI/OfflineEarning": opened by the home screen after more than a
// minute away, it pays the coins for the time away at once (the runway's rate × offlineEarningRate %
// per second, at most two hours) and offers the same amount again for a video, or twice that
// amount for 10 rubies.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "game/widgets/ui_behaviour.h"
#include "platform/decimal.h"

namespace engine {
class Text;
}

namespace game {

class OfflineEarning : public UIDialog<OfflineEarning, int32_t> {
 public:
  static constexpr int32_t RubyCost = 10;
  static constexpr int32_t kMaxSeconds = 7200;

  engine::Text* valueTxt = nullptr;
  engine::Text* rubyText = nullptr;

  static void Show(int32_t time);
  // The base amount for `time` seconds away at `earningPerSec` and `rate` percent.
  static platform::Decimal BaseAmount(int32_t time, const platform::Decimal& earningPerSec, float rate);

  void OnUIShow(const UIArgs& args) override;
  void OnUIShowArgs(int32_t time);
  void OnUIClose() override;
  void ClaimClick();
  void AdClick();
  void RubyClick();
  const platform::Decimal& value() const { return _value; }

  std::string TypeName() const override { return "OfflineEarning"; }

 private:
  // Pays `times` × the base amount, taking `rubies` first (0: nothing to take).
  bool PayReward(int32_t times, int32_t rubies);
  // More coins can still be added (below the ceiling).
  static bool CanGrow();

  platform::Decimal _value;
  bool _doubling = false;  // the video was watched: the tip and the claim follow
};

}  // namespace game
