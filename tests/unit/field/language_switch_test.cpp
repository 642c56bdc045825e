/*
 * Clicks entries of a language list and checks what a switch does and in what order. The fixture
 * builds a menu with a base screen and a dialog over it, from small templates and from text tables
 * written for English and Chinese. The hooks and the recording plugin serve as probes: each notes
 * its step and examines the state at that moment. A successful switch stores the choice, changes
 * the tables, clears the old dialog and puts up a fresh base screen, while a click on the current
 * language leaves everything alone.
 */
#include <gtest/gtest.h>

#include "engine/test_harness.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/encrypted_prefs.h"
#include "game/screens/lang_item.h"
#include "game/screens/language_switch_hooks.h"
#include "game/localization/l_string.h"
#include "game/localization/localized_util.h"
#include "game/localization/text_font_reassign.h"
#include "game/localization/text_localized_helper.h"
#include "game/client/mod_menu.h"
#include "tests/support/client_support.h"
#include "tests/unit/localization/l10n_fixture.h"

using game::LanguageEnum;
using game::LanguageSwitchHooks;
using game::Localization;

namespace {

// A base screen whose title is localized when it is built, with a language list of two entries.
engine::GameObject* BuildBaseUI(engine::Transform* parent) {
  engine::GameObject* root = engine::CreateUIObject("BaseUI", parent);
  engine::GameObject* title = engine::CreateUIObject("Title", root->transform());
  title->AddComponent<engine::Text>();
  // The key is set on the helper here and the text is read later from the Text beside it. A screen
  // already built shows its old title, so a new title proves a rebuild.
  title->AddComponent<game::TextLocalizedHelper>()->Key = "MainBaseDialog_Shop";
  for (auto [name, lang] : {std::pair{"LangEn", LanguageEnum::en}, std::pair{"LangZh", LanguageEnum::zh}}) {
    engine::GameObject* entry = engine::CreateUIObject(name, root->transform());
    auto* item = entry->AddComponent<game::LangItem>();
    item->langEnum = lang;
    item->tick = engine::Ref(engine::CreateUIObject("Tick", entry->transform()));
  }
  return root;
}

}  // namespace

class LanguageSwitchTest : public L10nTest {
 protected:
  void SetUp() override {
    L10nTest::SetUp();
    // Both languages define the same keys with different texts, so any text read back tells which
    // table is loaded.
    WriteResource("en/UIPrefabText.json", R"({"MainBaseDialog_Shop":"Shop"})");
    WriteResource("en/ClientScriptText.json", R"({"SwitchLangSucc":"Language changed"})");
    WriteResource("zh/UIPrefabText.json", R"({"MainBaseDialog_Shop":"商店"})");
    WriteResource("zh/ClientScriptText.json", R"({"SwitchLangSucc":"语言已切换"})");
    engine::Resources::RegisterTemplate("UI/BaseUI", BuildBaseUI);
    engine::Resources::RegisterTemplate("UI/L10nTestDialog",
                                        [](engine::Transform* p) { return engine::CreateUIObject("Dialog", p); });
    LanguageSwitchHooks::Reset();
    // The language is chosen before the tables are loaded, and the tables before the screens are
    // built, so that the first title comes out in English.
    Localization::Init(LanguageEnum::en);
    game::LString::Load_UIPrefabText();
    game::LString::Load_ClientScriptText();
    menu = game::ModMenu::Create();
    menu->Cover({"UI/BaseUI"});
    // The Ref does not keep the dialog alive; it turns false once the object is destroyed, which
    // the tests use to see whether the dialog is gone.
    dialog = engine::Ref(menu->Overlay({"UI/L10nTestDialog"})->items[0].Instance.get());
    client.Start();  // the banner is the ads module's
    harness.Step();  // the entries start
  }
  void TearDown() override {
    LanguageSwitchHooks::Reset();
    L10nTest::TearDown();
  }

  game::LangItem* Entry(const char* name) {
    engine::GameObject* g = engine::GameObject::Find(name);
    return g ? g->GetComponent<game::LangItem>() : nullptr;
  }
  // Reads the last page, which after a switch is the rebuilt screen and not the old one. The loop
  // ends with the group's last item, and a missing screen gives an empty string.
  std::string Title() {
    engine::GameObject* base = nullptr;
    for (auto& g : menu->Pages.back().groups[0]->items) base = g.Instance.get();
    return base ? base->transform()->Find("Title")->gameObject()->GetComponent<engine::Text>()->text : "";
  }

  engine::TestHarness harness;
  client_test::ClientHarness client;
  game::ModMenu* menu = nullptr;
  engine::Ref<engine::GameObject> dialog;
};

TEST_F(LanguageSwitchTest, SwitchRunsItsStepsInOrderAndRebuildsTheBaseScreen) {
  ASSERT_TRUE(Entry("LangEn") && Entry("LangZh"));
  EXPECT_TRUE(Entry("LangEn")->isOn());
  EXPECT_TRUE(Entry("LangEn")->transform()->Find("Tick")->gameObject()->activeSelf());
  EXPECT_FALSE(Entry("LangZh")->transform()->Find("Tick")->gameObject()->activeSelf());
  EXPECT_EQ(Title(), "Shop");

  std::vector<std::string> steps;
  auto& hooks = LanguageSwitchHooks::Ins();
  hooks.saveGame = [&] {
    // The choice is stored first; the old language and tables are still in place.
    EXPECT_EQ(game::EncryptedPrefs::GetString("lang"), "zh");
    EXPECT_EQ(Localization::Language(), LanguageEnum::en);
    EXPECT_EQ(game::LocalizedUtil::t("SwitchLangSucc"), "Language changed");
    steps.push_back("save");
  };
  hooks.hideTips = [&] {
    // By this point the language and the tables have both changed, but the old dialog must still
    // be intact.
    EXPECT_EQ(Localization::Language(), LanguageEnum::zh);
    EXPECT_EQ(game::LocalizedUtil::t("MainBaseDialog_Shop"), "商店");
    EXPECT_TRUE(dialog && !dialog->IsDestroying());
    steps.push_back("hideTips");
  };
  client.plugin->onCall = [&](const client_test::RecordingPlugin::CallRecord& c) {
    // The plugin receives other calls too; only this one marks a step.
    if (c.method != "hideBannerAds") return;
    EXPECT_TRUE(!dialog || dialog->IsDestroying());  // the pool was emptied
    steps.push_back("hideBanner");
  };
  hooks.clearOfflineCheck = [&] {
    EXPECT_EQ(menu->Pages.size(), 1u);  // not rebuilt yet
    steps.push_back("clearOfflineCheck");
  };
  hooks.showTip = [&](const std::string& text) {
    // The second page shows that the base screen has been rebuilt before the tip appears, and the
    // tip's text already comes from the new table.
    EXPECT_EQ(menu->Pages.size(), 2u);
    steps.push_back("tip " + text);
  };
  game::TextFontReassign::InstallFontRequest(LanguageEnum::zht);  // as if the game had started in zht
  engine::LogCapture log;
  Entry("LangZh")->OnClick();
  EXPECT_FALSE(game::TextFontReassign::onFontReq);  // simplified Chinese keeps the fonts as they are
  // Compared before any frame is stepped, so the whole sequence must run within OnClick.
  EXPECT_EQ(steps, (std::vector<std::string>{"save", "hideTips", "hideBanner", "clearOfflineCheck", "tip 语言已切换"}));
  EXPECT_TRUE(log.Contains("设置语言:zh"));
  // Destruction finishes with the frame, so the dialog's Ref is tested only after this step.
  harness.Step();
  EXPECT_FALSE(dialog);
  EXPECT_EQ(Title(), "商店");
  EXPECT_TRUE(Entry("LangZh")->isOn());
  EXPECT_FALSE(Entry("LangEn")->isOn());
}

TEST_F(LanguageSwitchTest, ClickingTheSelectedLanguageDoesNothing) {
  int calls = 0;
  auto& hooks = LanguageSwitchHooks::Ins();
  // One counter serves every hook, so a single zero shows that no step of the switch ran.
  hooks.saveGame = hooks.hideTips = hooks.clearOfflineCheck = [&] { ++calls; };
  client.plugin->onCall = [&](const client_test::RecordingPlugin::CallRecord& c) { calls += c.method == "hideBannerAds"; };
  hooks.showTip = [&](const std::string&) { ++calls; };
  engine::LogCapture log;
  Entry("LangEn")->OnClick();
  harness.Step();
  EXPECT_EQ(calls, 0);
  // English was set through Init, which stores nothing, so the key would exist only if the click
  // had written it.
  EXPECT_FALSE(game::EncryptedPrefs::HasKey("lang"));
  EXPECT_FALSE(log.Contains("设置语言"));
  EXPECT_TRUE(dialog);
  EXPECT_EQ(menu->Pages.size(), 1u);
}
