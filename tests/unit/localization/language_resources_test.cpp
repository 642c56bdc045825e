/*
 * Checks that assets and UI objects follow the current language. LResources tries the language's
 * folder and then the common path, and the localizing components use the language when their
 * object is built, to set text, sprite, font or visibility. Tests that need a language call
 * Localization::Init before the lookup or build that depends on it. The last test stands apart: it
 * cuts a resource path out of a full file path and needs no language.
 */
#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "tests/support/test_harness.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/localization/image_sprite_reassign.h"
#include "game/localization/l_resources.h"
#include "game/localization/show_by_lang.h"
#include "game/localization/text_font_reassign.h"
#include "game/localization/text_localized_helper.h"
#include "game/localization/ui_update_util.h"
#include "l10n_fixture.h"

using game::LanguageEnum;
using game::Localization;
using game::LResources;

// Items exist in the language folder, the common one, or both, so each kind of asset shows which
// try succeeded. The name or text that comes back tells the two apart.
TEST_F(L10nTest, ResourcesComeFromTheLanguageFolderFirstThenTheCommonOne) {
  engine::TestHarness harness;
  WriteResource("Table.json", "common");
  WriteResource("en/Table.json", "english");
  WriteResource("Other.json", "common other");
  WriteStreaming("en/Notes.txt", "english notes");
  WriteStreaming("Plain.txt", "plain");
  // The content is no valid picture, yet a sprite is still expected; the checks look only at its
  // name, which is the path that was found.
  WriteResource("en/UI/Flag.png", "not really a picture");
  WriteResource("UI/Mark.png", "not really a picture");
  engine::Resources::RegisterTemplate("L10nTest/BaseUI", [](engine::Transform* p) { return engine::CreateUIObject("Common", p); });
  engine::Resources::RegisterTemplate("fr/L10nTest/Title", [](engine::Transform* p) { return engine::CreateUIObject("French", p); });
  engine::Fonts::Register(engine::Font::Create("zht/L10nTestFont", {}));
  engine::Fonts::Register(engine::Font::Create("L10nTestFont", {}));

  // Without a language both tries use the path itself.
  EXPECT_EQ(LResources::LoadText("Table"), "common");
  EXPECT_EQ(LResources::ResolveTemplate("L10nTest/BaseUI"), "L10nTest/BaseUI");

  Localization::Init(LanguageEnum::en);
  EXPECT_EQ(LResources::LoadText("Table"), "english");
  EXPECT_EQ(LResources::LoadText("Other"), "common other");
  EXPECT_FALSE(LResources::LoadText("Missing"));
  EXPECT_EQ(LResources::ResolveTemplate("L10nTest/BaseUI"), "L10nTest/BaseUI");
  // This template is registered under fr/ alone, so it cannot be found in English; the same call
  // succeeds once the language is fr.
  EXPECT_FALSE(LResources::ResolveTemplate("L10nTest/Title"));
  EXPECT_EQ(LResources::LoadStreamingAsset("Notes.txt").text, "english notes");
  EXPECT_EQ(LResources::LoadStreamingAsset("Plain.txt").text, "plain");
  // Each kind reports a miss in its own way: an empty optional for text and templates, a filled
  // error for streaming assets, nullptr for sprites and atlases.
  EXPECT_FALSE(LResources::LoadStreamingAsset("Missing.txt").error.empty());
  EXPECT_EQ(LResources::LoadSprite("UI/Flag")->name(), "en/UI/Flag");
  EXPECT_EQ(LResources::LoadSprite("UI/Mark")->name(), "UI/Mark");
  EXPECT_EQ(LResources::LoadSprite("UI/None"), nullptr);
  EXPECT_EQ(LResources::LoadAtlas("UI/NoAtlas"), nullptr);
  // Both fonts are registered but none under en/, so English gets the common one and zht gets its
  // own further down.
  EXPECT_EQ(LResources::LoadFont("L10nTestFont")->name(), "L10nTestFont");

  Localization::Init(LanguageEnum::fr);
  EXPECT_EQ(LResources::ResolveTemplate("L10nTest/Title"), "fr/L10nTest/Title");
  Localization::Init(LanguageEnum::zht);
  EXPECT_EQ(LResources::LoadFont("L10nTestFont")->name(), "zht/L10nTestFont");
}

TEST_F(L10nTest, LocalizingComponentsActWhenTheirObjectIsBuilt) {
  engine::TestHarness harness;
  WriteResource("zh/ClientScriptText.json", R"({"MainBaseDialog_Shop":"商店"})");
  WriteResource("zh/UI/Flag.png", "not really a picture");
  Localization::Init(LanguageEnum::zh);
  game::LocalizedDict::Ins().Load("ClientScriptText");

  // Declared outside the build scope because the results are read after it has closed.
  engine::GameObject *label = nullptr, *bare = nullptr, *ios = nullptr, *zhOnly = nullptr, *notZh = nullptr,
                     *other = nullptr, *flag = nullptr;
  engine::GameObject *shown = nullptr, *hidden = nullptr;
  engine::LogCapture log;
  {
    // The components' fields are set after AddComponent, so they must not act at once. The scope
    // holds them back until it closes, when keys, languages and targets are in place.
    engine::BuildScope scope;
    label = engine::CreateUIObject("Label");
    label->AddComponent<engine::Text>()->text = "before";
    label->AddComponent<game::TextLocalizedHelper>()->Key = "MainBaseDialog_Shop";

    ios = engine::CreateUIObject("IosOnly");
    ios->AddComponent<engine::Text>()->text = "as built";
    auto* h = ios->AddComponent<game::TextLocalizedHelper>();
    h->Key = "MainBaseDialog_Shop";
    // The helper is limited to a platform the test does not run as, so the text keeps its built
    // value.
    h->Platform = game::LocalTextPlatform::Ios;

    bare = engine::CreateUIObject("NoText");
    // With no Text on the object, the helper has nothing to write to and logs the error checked
    // below.
    bare->AddComponent<game::TextLocalizedHelper>()->Key = "MainBaseDialog_Shop";

    zhOnly = engine::CreateUIObject("ZhOnly");
    zhOnly->AddComponent<game::ShowByLang>()->langs = {LanguageEnum::zh, LanguageEnum::zht};
    notZh = engine::CreateUIObject("NotZh");
    auto* s = notZh->AddComponent<game::ShowByLang>();
    s->langs = {LanguageEnum::zh};
    // show turns the meaning round: with false, the object is hidden in the listed languages and
    // not shown in them.
    s->show = false;
    other = engine::CreateUIObject("Other");
    shown = engine::CreateUIObject("Shown");
    hidden = engine::CreateUIObject("Hidden");
    hidden->SetActive(true);
    auto* t = other->AddComponent<game::ShowByLang>();
    t->langs = {LanguageEnum::en};
    // The language is zh and the list holds only en, so the target is switched off. "Shown" is in
    // no target list and serves as the comparison.
    t->Targets = {engine::Ref(hidden)};

    flag = engine::CreateUIObject("Flag");
    flag->AddComponent<engine::Image>();
    auto* r = flag->AddComponent<game::ImageSpriteReassign>();
    r->spriteName = "UI/Flag";
    // The rectangle takes the sprite's size, so the width check below compares it with the sprite
    // actually loaded.
    r->autoResize = true;
  }
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, "商店");
  EXPECT_EQ(ios->GetComponent<engine::Text>()->text, "as built");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "没有找到Text组件"));
  EXPECT_TRUE(zhOnly->activeSelf());
  EXPECT_FALSE(notZh->activeSelf());
  EXPECT_TRUE(other->activeSelf());  // it has targets: only they change
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_TRUE(shown->activeSelf());
  auto* image = flag->GetComponent<engine::Image>();
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->name(), "zh/UI/Flag");
  auto* rect = dynamic_cast<engine::RectTransform*>(flag->transform());
  EXPECT_EQ(rect->sizeDelta().x, image->sprite->rect().width);
}

TEST_F(L10nTest, FontReassignUsesTheRequestFunctionForTraditionalChinese) {
  engine::TestHarness harness;
  // The scope ends as the lambda returns, so the caller sees the text after TextFontReassign has
  // acted.
  auto build = [](const std::string& path) {
    engine::BuildScope scope;
    engine::GameObject* g = engine::CreateUIObject("Label");
    auto* text = g->AddComponent<engine::Text>();
    g->AddComponent<game::TextFontReassign>()->fontPath = path;
    return text;
  };
  game::TextFontReassign::InstallFontRequest(LanguageEnum::en);
  // English needs no replacement: no function is installed and the font comes straight from
  // fontPath.
  EXPECT_FALSE(game::TextFontReassign::onFontReq);
  EXPECT_EQ(build("Latin")->font, engine::Fonts::Get("Latin"));

  game::TextFontReassign::InstallFontRequest(LanguageEnum::zht);
  ASSERT_TRUE(game::TextFontReassign::onFontReq);
  // For zht the installed function decides the font, and a request for "Latin" is answered with
  // "Chinese".
  EXPECT_EQ(build("Latin")->font, engine::Fonts::Get("Chinese"));
  EXPECT_EQ(build("Chinese")->font, engine::Fonts::Get("Chinese"));
  EXPECT_EQ(build("NoSuchFont")->font, nullptr);  // a text without a font uses the language's font
  // onFontReq is static and would otherwise carry over into later tests.
  game::TextFontReassign::onFontReq = nullptr;
}

TEST(UIUpdateUtil, ResourcePathBelowTheNearestResourcesFolder) {
  using game::UIUpdateUtil;
  // The search goes upwards from the file, so the innermost match counts, and LocalResources
  // qualifies as well. Backslashes come back as slashes. The flag keeps the extension; without it
  // only the file name loses one, so the folder c.d stays whole.
  EXPECT_EQ(UIUpdateUtil::GetResourcePath("Assets/Game/Resources/UI/Shop.prefab", false), "UI/Shop");
  EXPECT_EQ(UIUpdateUtil::GetResourcePath("Assets/Game/Resources/UI/Shop.prefab", true), "UI/Shop.prefab");
  EXPECT_EQ(UIUpdateUtil::GetResourcePath("Assets\\Resources\\en\\UIPrefabText.json", false), "en/UIPrefabText");
  EXPECT_EQ(UIUpdateUtil::GetResourcePath("a/Resources/b/LocalResources/c.d/e.txt", false), "c.d/e");
  EXPECT_EQ(UIUpdateUtil::GetResourcePath("Resources/Config.json", false), "Config");
  EXPECT_EQ(UIUpdateUtil::GetResourcePath("Assets/Art/Plane.png", false), std::nullopt);
  EXPECT_EQ(UIUpdateUtil::GetResourcePath("Resources", false), std::nullopt);
  // The upward search gives up after 100 folders. Here 101 folders named d lie between the file
  // and "Resources", which would be the 102nd.
  std::string deep = "Resources";
  for (int i = 0; i < 101; ++i) deep += "/d";
  EXPECT_EQ(UIUpdateUtil::GetResourcePath(deep + "/f.txt", false), std::nullopt);
  // 99 folders below it: "Resources" is the 100th folder looked at.
  std::string below;
  for (int i = 0; i < 99; ++i) below += "d/";
  // Cutting four characters removes two "/d" and leaves 99 of them.
  EXPECT_EQ(UIUpdateUtil::GetResourcePath(deep.substr(0, deep.size() - 4) + "/f.txt", false), below + "f");
}
