#include "game/localization/text_font_reassign.h"

#include "engine/ui/text.h"
#include "game/localization/l_resources.h"

namespace game {

TextFontReassign::FontRequest TextFontReassign::FontRequestFor(LanguageEnum lang) {
  if (lang != LanguageEnum::zht) return nullptr;
  return [](const std::string& path) -> engine::FontPtr {
    if (path.find("Latin") != std::string::npos) return engine::Fonts::Get("Chinese");
    return LResources::LoadFont(path);
  };
}

void TextFontReassign::Awake() {
  if (!text) text = engine::Ref(GetComponent<engine::Text>());
  if (!text) return;
  engine::FontPtr font = onFontReq ? onFontReq(fontPath) : LResources::LoadFont(fontPath);
  // The text's layout is keyed by its font, so a new font redraws it.
  if (font != text->font) text->font = std::move(font);
}

}  // namespace game
