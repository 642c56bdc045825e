// The player's level on the home screen: experience from merges, the level label and the experience
// bar. A level-up asks for its bonus dialog once the field is idle; the level whose bonus is still owed
// is stored, so a bonus whose dialog never opened (the game ended first) opens at the next start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/object.h"
#include "game/core/singleton.h"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

namespace game {

class PlayerLevel : public Singleton<PlayerLevel> {
 public:
  static constexpr const char* kPendingBonusKey = "pending_level_bonus";
  static constexpr float kBarWidth = 263;
  static constexpr float kBarHeight = 64;

  engine::Ref<engine::Text> levelTxt;
  engine::Ref<engine::RectTransform> levelProgress;  // the experience bar; its width shows progress

  // Opens the bonus dialog of a level as soon as no dialog is open and no plane is held. The home
  // controller connects it (its IeShowBonus); unconnected, the bonus stays owed.
  static inline std::function<void(int32_t newLevel)> showBonusWhenIdle;

  // Adds experience; at most one level is gained per call.
  void UpdateProgress(int32_t point);
  void LevelUp();
  // The label and the bar from the stored level and experience.
  void ShowStored();

  // The first level whose bonus dialog has not opened yet (0: none owed).
  static int32_t PendingBonusLevel();
  // Called when the bonus dialog of `level` opened and paid.
  static void BonusPaid(int32_t level);
  // Experience of a merge of two level-n planes: floor(1.5^n) in single precision.
  static int32_t MergePoints(int32_t level);

  std::string TypeName() const override { return "PlayerLevel"; }

 protected:
  void Start() override;

 private:
  static void RequestBonus(int32_t level);
};

}  // namespace game
