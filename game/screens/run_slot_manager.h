// The runway beside the parking grid: one runway slot per parking slot showing how many planes are
// flying, the finish line that animates at every lap, and the game's earning rate (the sum of the
// per-second earnings of the flying planes), shown with the airline multiplier and the boost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "game/core/singleton.h"
#include "platform/decimal.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// One runway slot: chevrons that light up while a plane flies.
class RunSlot : public engine::Component {
 public:
  engine::SpritePtr empty, full;
  engine::SpriteRenderer* arrow = nullptr;
  std::vector<engine::Color> colors;  // by airline level - 1
  void UpdateSprite(bool hasPlane);
  std::string TypeName() const override { return "RunSlot"; }
};

class RunSlotManager : public Singleton<RunSlotManager> {
 public:
  engine::Prefab slotTemplate;
  std::vector<RunSlot*> listSlot;
  int32_t numRun = 0;
  platform::Decimal earningPerSec;
  engine::SpriteRenderer* goal = nullptr;   // the finish line (its object carries the lap animator)
  std::vector<engine::SpritePtr> goalSprites;  // by airline level - 1
  bool hasSpeedX2 = false;

  const platform::Decimal& EarningPerSec() const { return earningPerSec; }
  void SetEarningPerSec(const platform::Decimal& value);

  void InitSlots();
  RunSlot* SpawnASlot();
  void UpdatePosition();
  void UpdateState();
  void UpdateStartGoal();
  void UpdateEarningSpeedText();
  bool IsFull() const { return numRun == static_cast<int32_t>(listSlot.size()); }
  void RunAPlane(const platform::Decimal& earning);
  void StopAPlane(const platform::Decimal& earning);
  // The finish line's animation and what the lap paid.
  void ShowGoalAnimation(const platform::Decimal& paid);

  // Local position of runway slot `i` of `n`: a column 0.55 apart centred on the manager, 0 lowest.
  static engine::Vec3 SlotPosition(int32_t i, int32_t n);
  // The rate shown: base x (2 with the boost) x airline multiplier, in single precision and then at
  // 7 significant digits.
  static platform::Decimal ShownRate(const platform::Decimal& base, bool speedX2, int32_t airlineLevel);

  std::string TypeName() const override { return "RunSlotManager"; }

 protected:
  void FixedUpdate() override;

 private:
  bool _haveInit = false;
};

}  // namespace game
