// An entry of the language list: shows its tick when its language is the current one; a click on
// another language switches the game to it at once and rebuilds the base screen in that language.
#pragma once

#include "engine/object.h"
#include "engine/ui/pointer_events.h"
#include "game/localization/localization.h"

namespace game {

class LangItem : public engine::Component, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::GameObject> tick;
  LanguageEnum langEnum = LanguageEnum::en;

  bool isOn() const { return _isOn; }
  // Nothing when this entry is the current language; otherwise Switch(langEnum).
  void OnClick();
  void OnPointerClick(engine::PointerEventData& e) override { OnClick(); }

  // Stores the choice under "lang", saves the game, reloads the tables (and the font request) in the
  // new language, hides the home screen's tips, empties the dialog pool, hides the banner, keeps the
  // rebuilt home screen from offering offline earnings again, covers everything with a new "UI/BaseUI"
  // and shows "SwitchLangSucc". The entry that was clicked is usually destroyed on the way.
  static void Switch(LanguageEnum lang);

  std::string TypeName() const override { return "LangItem"; }

 protected:
  void Start() override;

 private:
  bool _isOn = false;
};

}  // namespace game
