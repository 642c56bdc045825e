/*
 * Builds the dialog root on its own canvas object, keeps that object across scene loads once the
 * base set-up has run, and unloads the text tables when the root is destroyed.
 */
#include "game/ui/mod_menu.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/localization/localized_dict.h"

namespace game {

ModMenu* ModMenu::Create() {
  engine::BuildScope scope;
  engine::GameObject* root = engine::CreateUIObject("Canvas");
  root->AddComponent<engine::Canvas>();
  return root->AddComponent<ModMenu>();
}

void ModMenu::Awake() {
  UIMod<ModMenu>::Awake();
  engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game

namespace game {

void ModMenu::OnDestroy() {
  UIMod<ModMenu>::OnDestroy();
  LocalizedDict::Ins().UnLoad();
}

}  // namespace game
