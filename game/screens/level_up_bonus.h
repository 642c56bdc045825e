// The level-up bonus dialog ("UI/LevelUpBonus"): shows the new level's reward and grants it the moment
// it opens (game/economy/level_bonus.h: the amount, and at the slot levels one parking and one runway
// slot).
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "game/economy/level_bonus.h"
#include "game/widgets/ui_behaviour.h"
#include "platform/decimal.h"

namespace engine {
class Text;
}

namespace game {

class LevelUpBonus : public UIDialog<LevelUpBonus, int32_t> {
 public:
  static constexpr const char* kTemplate = "UI/LevelUpBonus";

  engine::Ref<engine::GameObject> parkItem, airlineItem, coinItem, rubyItem;
  engine::Ref<engine::Text> levelTxt, coinTxt, rubyTxt;

  static void Show(int32_t level);

  void OnUIShowArgs(int32_t newLevel);
  void ClaimClick();

  std::string TypeName() const override { return "LevelUpBonus"; }

 private:
  platform::Decimal _value;
  bool _addPark = false;
  bool _addRuby = false;
};

}  // namespace game
