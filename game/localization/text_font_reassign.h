// Gives a text widget the font of `fontPath` (the current language's variant first) when its object
// is created. A font-request function, when installed, answers in place of the normal loading: the
// start-up and every language switch install the one of the language, which for traditional Chinese
// turns the rounded Latin display font into the Chinese font.
#pragma once

#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/render/font.h"
#include "game/localization/localization.h"

namespace engine {
class Text;
}

namespace game {

class TextFontReassign : public engine::Component {
 public:
  std::string fontPath;
  engine::Ref<engine::Text> text;  // the text widget on the same object when not set

  using FontRequest = std::function<engine::FontPtr(const std::string& fontPath)>;
  static inline FontRequest onFontReq;

  // The request function for a language: for zht, a path naming the "Latin" display font gives the
  // "Chinese" font and every other path loads normally; for other languages none (null).
  static FontRequest FontRequestFor(LanguageEnum lang);
  // Installs (or clears) onFontReq for the language.
  static void InstallFontRequest(LanguageEnum lang) { onFontReq = FontRequestFor(lang); }

  std::string TypeName() const override { return "TextFontReassign"; }

 protected:
  void Awake() override;
};

}  // namespace game
