// What a finished lap pays, shown as the genre does: "+amount" rising over the finish line and a few
// coins flying from there to the coin counter, which pops as they arrive. A busy field stays clear:
// one label at a time (laps that finish while it shows add to it) and a cap on the coins in flight.
// The label and the coins are made once and switched off between laps: a lap makes no objects.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/rect_transform.h"
#include "platform/decimal.h"

namespace engine {
class Text;
}

namespace game {

class LapReward : public engine::Component {
 public:
  static constexpr float kLife = 1.2f;       // the label's rise and fade, seconds
  static constexpr float kRise = 70;         // how far it rises, design units
  static constexpr int kCoinsPerLap = 4;
  static constexpr int kMaxCoinsInFlight = 12;
  static constexpr float kFlight = 0.55f;    // one coin's way to the counter, seconds

  // A lap that paid `amount` finished at the world point `finish`; `counter` is the coin counter's
  // icon and `layer` the UI object the label and the coins are made in (over the bars).
  static void Show(engine::Vec3 finish, const platform::Decimal& amount, engine::RectTransform* counter,
                   engine::RectTransform* layer);
  // The label showing now (tests), or null.
  static engine::Text* Label();
  static int CoinsInFlight();
  // Coin objects made so far for `layer`, in flight or waiting (tests).
  static int CoinsMade(const engine::RectTransform* layer);

  std::string TypeName() const override { return "LapReward"; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Decimal amount_;
  engine::Text* text_ = nullptr;
  engine::Vec2 start_;
  float age_ = 0;
  bool showing_ = false;
};

// One coin on its way from the finish line to the counter.
class FlyingCoin : public engine::Component {
 public:
  engine::Vec2 from, to;
  float delay = 0;
  engine::Ref<engine::RectTransform> counter;
  // Sets off from `from` (again); the coin hides itself when it arrives.
  void Launch();
  bool flying() const { return flying_; }
  std::string TypeName() const override { return "FlyingCoin"; }

 protected:
  void Update() override;

 private:
  float age_ = 0;
  bool flying_ = false;
};

// The coin counter's pop as a coin arrives: up to 1.18 at once, back to its size in 0.2 s.
class CounterPop : public engine::Component {
 public:
  static constexpr float kPeak = 1.18f;
  static constexpr float kTime = 0.2f;
  void Pop();
  std::string TypeName() const override { return "CounterPop"; }

 protected:
  void Update() override;

 private:
  float age_ = kTime;
};

}  // namespace game
