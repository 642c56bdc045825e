// The first scene "Splash": the dialog root ModMenu (kept across scene loads) and this controller,
// which chooses the language, loads the text tables and lays the home screen "UI/BaseUI" as the
// first page of the dialog stack. The device back key quits the game when nothing lies over the home
// screen and no scene dialog is showing. The engine paces frames at kTargetFrameRate and keeps the
// screen awake while the game runs; the preference store keeps plain values, so there is no cipher
// to switch off.
#pragma once

#include <string>

#include "engine/object.h"

namespace game {

class FirstSceneController : public engine::Component {
 public:
  static constexpr int kTargetFrameRate = 60;
  // Builds the scene's objects (the dialog root when none exists yet, and the controller).
  static void BuildScene();
  std::string TypeName() const override { return "FirstSceneController"; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace game
