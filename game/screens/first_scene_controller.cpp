#include "game/screens/first_scene_controller.h"

#include "engine/registry.h"
#include "engine/app.h"
#include "engine/input/input.h"
#include "engine/scene.h"
#include "game/client/client.h"
#include "game/localization/language_startup.h"
#include "game/widgets/dialog_controller.h"
#include "game/client/mod_menu.h"

namespace game {

void FirstSceneController::BuildScene() {
  // The boot menu comes first: when it starts it makes the client host, whose configuration and
  // modules serve everything after it.
  if (!ModMenu::Ins) ModMenu::Create();
  engine::GameObject* g = engine::GameObject::Create("FirstScene");
  g->AddComponent<FirstSceneController>();
}

// The language is chosen before the boot menu starts (it installs the language's font request).
void FirstSceneController::Awake() { InitLanguageAtStartup(); }

void FirstSceneController::Start() {
  if (ModMenu::Ins) ModMenu::Ins->Overlay({"UI/BaseUI"});
}

void FirstSceneController::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  // A dialog over the home screen closes on the back key itself; only the bare home screen quits.
  if (ModMenu::Ins && ModMenu::Ins->TopPageGroupCount() > 1) return;
  // A scene dialog answers the key itself.
  if (DialogController::instance && DialogController::instance->IsDialogShowing()) return;
  // Quitting is the plug-in's: a device closes the game its own way.
  if (Client::Ins()) Client::Ins()->Native->Call("quit");
  else engine::App::Quit();
}

namespace {
}  // namespace

// What this file adds to the engine: see game/screens/registration.h.
void RegisterFirstSceneController(engine::Registry& r) {
  r.Scene("Splash", [] { FirstSceneController::BuildScene(); });
}

}  // namespace game
