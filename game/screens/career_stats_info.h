// The statistics panel of the career dialog: the highest unlocked plane, the player level, the coin
// balance (kept current while the panel lives) and the earning rate with its multipliers.
#pragma once

#include <string>

#include "engine/object.h"
#include "platform/decimal.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class StatsInfo : public engine::Component {
 public:
  engine::Ref<engine::Image> unlockedPlane;
  engine::Ref<engine::Image> unlockedBadge;  // the best plane's level
  engine::Ref<engine::Text> levelTxt;
  engine::Ref<engine::Text> earningPerSecondTxt;
  engine::Ref<engine::Text> totalEarningTxt;
  bool hasSpeedX2 = false;  // the boost state last shown

  // Rewrites every line (the career dialog calls it each time it is shown).
  void UpdateInfo();

  // The rate shown: coins per second × (2 while boosted, else 1) × the airline level's multiplier,
  // the factor formed in single precision and rounded to 7 significant digits.
  static platform::Decimal ShownEarningRate(const platform::Decimal& earningPerSec, bool speedX2,
                                            int32_t airlineLevel);

  std::string TypeName() const override { return "StatsInfo"; }

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void ShowCoins();
  void ShowEarningRate();
  int32_t coinListener_ = 0;
};

}  // namespace game
