// Every text that a dialog template or the home screen shows when it is built fits its widget in every
// language: at the smallest size best fit may use (or its own size) the wrapped lines fit the widget's
// rectangle, and no word is broken between two lines.
// In a program of its own: other suites register stand-in templates under the real paths.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/object.h"
#include "engine/prefs_store.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/resources.h"
#include "engine/test_harness.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/localization/l_string.h"
#include "game/localization/localization.h"
#include "game/localization/localized_dict.h"
#include "game/client/mod_menu.h"

namespace {

using game::LanguageEnum;

const char* const kTemplates[] = {"UI/BaseUI",      "UI/ShopDialog",  "UI/CareerDialog",  "UI/MergePlane",
                                  "UI/YesNoDialog", "UI/OkDialog",    "UI/QuitGameDialog", "UI/RateDialog",
                                  "UI/PauseDialog", "UI/CommonTip",   "UI/WaitTip"};

bool HasCjk(const std::string& text) {
  for (uint32_t cp : engine::DecodeUtf8(text))
    if ((cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
  return false;
}

std::multiset<std::string> Words(const std::string& text) {
  std::multiset<std::string> out;
  std::string word;
  std::istringstream in(text);
  while (in >> word) out.insert(word);
  return out;
}

std::string PathOf(engine::GameObject* g) {
  std::string path = g->name();
  for (engine::Transform* p = g->transform()->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
  return path;
}

// Empty when the text fits its widget; otherwise what is wrong.
std::string Problem(engine::Text* t) {
  engine::FontPtr font = t->font ? t->font : engine::Fonts::Default();
  engine::Rect r = t->rectTransform()->rect();
  const int w = static_cast<int>(r.width + 0.5f), h = static_cast<int>(r.height + 0.5f);
  const bool wrap = t->horizontalOverflow == engine::HorizontalWrap::Wrap;
  const int px = static_cast<int>(t->bestFit ? std::min(t->minSize, t->maxSize) : t->fontSize);
  const int face = font->ChooseFace(t->text);
  engine::TextLayout l = engine::LayoutText(*font, face, px, t->text, wrap ? std::max(1, w) : 0, t->lineSpacing);
  std::ostringstream out;
  if (l.width > w || l.height > h + 0.5f)
    out << "needs " << l.width << "x" << l.height << " at size " << px << ", has " << w << "x" << h;
  if (!HasCjk(t->text)) {
    std::string joined;
    for (const engine::TextLine& line : l.lines) joined += line.text + " ";
    if (Words(joined) != Words(t->text)) out << " a word is broken across lines";
  }
  return out.str();
}

}  // namespace

TEST(TemplateFit, EveryTemplateTextFitsInEveryLanguage) {
  engine::PlayerPrefs::OpenInMemory();
  engine::TestHarness harness;
  game::ModMenu::Create();
  size_t checked = 0;
  for (LanguageEnum lang : {LanguageEnum::en, LanguageEnum::fr, LanguageEnum::vi, LanguageEnum::zh, LanguageEnum::zht}) {
    game::LocalizedDict::Ins().UnLoad();
    game::Localization::Init(lang);
    game::LString::Load_UIPrefabText();
    game::LString::Load_ClientScriptText();
    for (const char* path : kTemplates) {
      SCOPED_TRACE(game::Localization::NameOf(lang) + " " + path);
      engine::GameObject* root = engine::Resources::Instantiate(path, game::ModMenu::Ins->transform());
      ASSERT_NE(root, nullptr);
      for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true)) {
        if (t->text.empty()) continue;
        ++checked;
        EXPECT_EQ(Problem(t), "") << PathOf(t->gameObject()) << ": \"" << t->text << "\"";
      }
      engine::Destroy(root);
      harness.Step();
    }
  }
  EXPECT_GT(checked, 5u * 40u);  // the templates still carry their texts
  game::LocalizedDict::Ins().UnLoad();
  game::Localization::ResetForTests();
  engine::PlayerPrefs::Close();
}
