#include "game/field/first_scene_controller.h"

#include "engine/app.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "game/client/client.h"
#include "game/localization/language_startup.h"
#include "game/ui/dialog_controller.h"
#include "game/ui/mod_menu.h"

namespace game {

void FirstSceneController::BuildScene() {
  // The client host comes first: its configuration and its modules serve everything after it.
  if (!Client::Ins()) {
    Client::Create();
    Client::Ins()->Init([] { engine::Log::Info("FirstSceneController: the client is ready"); });
  }
  if (!ModMenu::Ins) ModMenu::Create();
  engine::GameObject* g = engine::GameObject::Create("FirstScene");
  g->AddComponent<FirstSceneController>();
}

void FirstSceneController::Start() {
  InitLanguageAtStartup();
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
engine::SceneRegistration g_splash("Splash", [] { FirstSceneController::BuildScene(); });
}  // namespace

}  // namespace game
