// The busy indicator around a network request. Placed in the scene (template "UI/WaitTip"); it starts
// hidden. Show() reveals it only after one second of real time, so a quick request never flashes it.
//
//   WaitTip::Show();  ... request ...  WaitTip::Hide();
#pragma once

#include <string>

#include "engine/routine.h"
#include "game/core/singleton.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class WaitTip : public Singleton<WaitTip> {
 public:
  static constexpr float kRevealDelay = 1.0f, kFadeIn = 0.1f;

  engine::CanvasGroup* CanvasGroup = nullptr;

  static void Show();
  static void Hide();

  std::string TypeName() const override { return "WaitTip"; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  engine::Routine Reveal();
  void StopReveal();
  engine::RoutineId reveal_ = 0;
};

// Spins its object at a steady pace in real time (the indicator's ring).
class Spinner : public engine::Component {
 public:
  float degreesPerSecond = 300;
  std::string TypeName() const override { return "Spinner"; }

 protected:
  void Update() override;
};

}  // namespace game
