// Every text of every shipped table is drawn without a missing glyph: the face the renderer picks for
// the text (the language's font, first face holding every character) provides each character. The
// language list shows each language's name in that language's font.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/render/font.h"
#include "game/core/jobject.h"
#include "game/localization/language_choices.h"
#include "game/localization/localized_util.h"
#include "game/localization/text_font_reassign.h"

namespace {

std::vector<std::pair<std::string, std::string>> Texts(const std::string& lang) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* table : {"UIPrefabText", "ClientScriptText"}) {
    std::ifstream in(std::string(AERO_SOURCE_DIR) + "/assets/Resources/" + lang + "/" + table + ".json",
                     std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    game::JObjectPtr texts = game::JObject::Parse(ss.str());
    for (const auto& [key, node] : *texts)
      out.emplace_back(key, game::LocalizedUtil::RecoverNewLine(node->AsString()));
  }
  return out;
}

// The characters of `text` that the face chosen for it lacks, as "U+XXXX c" items.
std::string Missing(engine::Font& font, const std::string& text) {
  int face = font.ChooseFace(text);
  if (face < 0) return "no face";
  std::string out;
  for (uint32_t cp : engine::DecodeUtf8(text)) {
    if (font.FaceHasGlyph(face, cp)) continue;
    char buf[16];
    std::snprintf(buf, sizeof buf, " U+%04X", cp);
    out += buf;
  }
  return out;
}

}  // namespace

TEST(TableGlyphs, TheLanguageFontDrawsEveryText) {
  for (const char* lang : {"en", "fr", "vi", "zh", "zht"}) {
    SCOPED_TRACE(lang);
    std::vector<engine::FontPtr> fonts{engine::Fonts::ForLanguage(lang)};
    // Traditional Chinese also turns the rounded display font into the Chinese one.
    if (auto req = game::TextFontReassign::FontRequestFor(game::LanguageEnum::zht); std::string(lang) == "zht")
      fonts.push_back(req("Latin"));
    for (const engine::FontPtr& font : fonts) {
      ASSERT_TRUE(font && !font->empty());
      size_t texts = 0;
      for (const auto& [key, text] : Texts(lang)) {
        ++texts;
        EXPECT_EQ(Missing(*font, text), "") << font->name() << " " << key << ": " << text;
      }
      EXPECT_GT(texts, 90u);
    }
  }
}

TEST(TableGlyphs, EachLanguageNameIsDrawnByItsOwnFont) {
  for (const game::LanguageChoice& choice : game::LanguageChoices()) {
    engine::FontPtr font = engine::Fonts::ForLanguage(game::Localization::NameOf(choice.lang));
    ASSERT_TRUE(font && !font->empty());
    EXPECT_EQ(Missing(*font, choice.label), "") << choice.label;
    EXPECT_EQ(font->ChooseFace(choice.label), 0) << choice.label << " falls back from " << font->name();
  }
}
