// The player's level: experience from merges and level-ups (the label and the bar that show them are
// game/widgets/player_level_view.h, told through Shown). A level-up asks for its bonus dialog once the field is idle; the level whose bonus is still owed
// is stored, so a bonus whose dialog never opened (the game ended first) opens at the next start.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/signal.h"
#include "game/core/singleton.h"

namespace game {

class PlayerLevel : public Singleton<PlayerLevel> {
 public:
  static constexpr const char* kPendingBonusKey = "pending_level_bonus";
  // The level or the experience changed (or the store took a change back): a view shows them again
  // from the store.
  static engine::Signal<>& Shown();

  // A level's bonus dialog is wanted (the new level): the home screen opens it as soon as no dialog
  // is open and no plane is held. Unheard, the bonus stays owed.
  static engine::Signal<int32_t>& BonusRequested();

  // Adds experience; at most one level is gained per call.
  void UpdateProgress(int32_t point);
  void LevelUp();
  // Tells the views to show the stored level and experience.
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
  engine::Connection rollback_;
};

}  // namespace game
