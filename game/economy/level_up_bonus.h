// The level-up bonus dialog ("UI/LevelUpBonus"): pays the new level's reward the moment it opens and,
// at the slot levels, adds one parking slot and one runway slot.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/object.h"
#include "game/ui/ui_behaviour.h"
#include "platform/decimal.h"

namespace engine {
class Text;
}

namespace game {

// What a level pays.
struct LevelReward {
  platform::Decimal coins;  // 0 when the level pays rubies
  int32_t rubies = 0;
  bool addPark = false;
  bool writeCoinText = true;  // level 2 keeps the dialog's default coin text
};

class LevelUpBonus : public UIDialog<LevelUpBonus, int32_t> {
 public:
  static constexpr const char* kTemplate = "UI/LevelUpBonus";
  static constexpr int32_t kMaxPlaces = 12;

  engine::Ref<engine::GameObject> parkItem, airlineItem, coinItem, rubyItem;
  engine::Ref<engine::Text> levelTxt, coinTxt, rubyTxt;

  // Adds one runway slot and one parking slot and lays both rows out again; the field connects it.
  static inline std::function<void()> addSlots;

  static void Show(int32_t level);
  static LevelReward RewardFor(int32_t level);
  // Pays the level's reward and adds its slot (what opening the dialog does, without the dialog).
  static LevelReward Grant(int32_t level);

  void OnUIShowArgs(int32_t newLevel);
  void ClaimClick();

  std::string TypeName() const override { return "LevelUpBonus"; }

 private:
  platform::Decimal _value;
  bool _addPark = false;
  bool _addRuby = false;
};

}  // namespace game
