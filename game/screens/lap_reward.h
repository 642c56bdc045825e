// What a finished lap pays, shown as the genre does: "+amount" rising over the finish line and a few
// coins flying from there to the coin counter, which pops as they arrive. A busy field stays clear:
// one label at a time (laps that finish while it shows add to it) and a cap on the coins in flight.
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

  std::string TypeName() const override { return "LapReward"; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Decimal amount_;
  engine::Text* text_ = nullptr;
  engine::Vec2 start_;
  float age_ = 0;
};

// One coin on its way from the finish line to the counter.
class FlyingCoin : public engine::Component {
 public:
  engine::Vec2 from, to;
  float delay = 0;
  engine::Ref<engine::RectTransform> counter;
  std::string TypeName() const override { return "FlyingCoin"; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float age_ = 0;
};

}  // namespace game
