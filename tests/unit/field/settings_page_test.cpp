// The career dialog's settings tab: its label, the sound and music switches and the language list.
#include <gtest/gtest.h>

#include "engine/resources.h"
#include "engine/test_harness.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screens/lang_item.h"
#include "game/screens/settings_page.h"
#include "game/core/pref_store.h"
#include "game/localization/l_string.h"
#include "game/widgets/audio_buttons.h"
#include "game/widgets/music.h"
#include "game/widgets/sound.h"
#include "tests/unit/localization/l10n_fixture.h"

using game::LanguageEnum;

class SettingsPageTest : public L10nTest {
 protected:
  void SetUp() override {
    L10nTest::SetUp();
    WriteResource("fr/UIPrefabText.json",
                  R"({"CareerDialog_Setting":"Réglages","SettingDialog_Sound":"Son","SettingDialog_Music":"Musique",
                      "SettingDialog_Language":"Langue","SettingDialog_On":"Oui","SettingDialog_Off":"Non"})");
    game::Localization::Init(LanguageEnum::fr);
    game::LString::Load_UIPrefabText();
  }

  // A path that leads nowhere returns a text naming it, so the failed comparison shows which
  // object is missing. An object that is found must carry a Text.
  static std::string TextAt(engine::GameObject* root, const std::string& path) {
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Text>()->text : "<none: " + path + ">";
  }

  engine::TestHarness harness;
};

// Follows the dialog as a player would: open the settings tab, read the captions, flip both
// switches, then go through the language list. French is the loaded language, so each caption must
// come from the table written in SetUp.
TEST_F(SettingsPageTest, CareerDialogCarriesTheSwitchesAndTheLanguageList) {
  // Stored before the dialog is built so that the two switches start out different. Sound has no
  // stored value here and must show as on.
  game::PrefStore::SetInt(game::Music::kEnabledKey, 0);
  engine::GameObject* dialog = engine::Resources::Instantiate("UI/CareerDialog");
  ASSERT_NE(dialog, nullptr);
  harness.Step();

  EXPECT_EQ(TextAt(dialog, "Panel/Tabs/SettingTab/Label"), "Réglages");
  dialog->transform()->Find("Panel/Tabs/SettingTab")->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  harness.Step();  // the page's switches and entries start
  engine::Transform* page = dialog->transform()->Find("Panel/Pages/SettingTabPage");
  ASSERT_NE(page, nullptr);
  engine::GameObject* p = page->gameObject();
  EXPECT_EQ(TextAt(p, "SoundRow/Caption"), "Son");
  EXPECT_EQ(TextAt(p, "MusicRow/Caption"), "Musique");
  EXPECT_EQ(TextAt(p, "LanguageCaption"), "Langue");

  // Each switch shows its stored state; a click flips it and stores it.
  auto look = [&](const char* row) {
    // The row name is used twice: "Sound" becomes "SoundRow/SoundButton".
    engine::Transform* button = page->Find(std::string(row) + "Row/" + row + "Button");
    bool on = button->Find("On")->gameObject()->activeSelf(), off = button->Find("Off")->gameObject()->activeSelf();
    // Exactly one of the two pictures should be visible. If both or neither are, the result is
    // "both", which matches no expected value.
    return on == off ? std::string("both") : on ? std::string("on") : std::string("off");
  };
  EXPECT_EQ(look("Sound"), "on");
  EXPECT_EQ(look("Music"), "off");
  page->Find("SoundRow/SoundButton")->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  page->Find("MusicRow/MusicButton")->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  // No frame is stepped after the clicks, so the pictures and the stored settings must change at
  // once.
  EXPECT_EQ(look("Sound"), "off");
  EXPECT_EQ(look("Music"), "on");
  EXPECT_FALSE(game::Sound::IsEnabled());
  EXPECT_TRUE(game::Music::IsEnabled());

  // Five entries in their own languages; only the current one is ticked.
  std::vector<std::string> ticked;
  for (const game::LanguageChoice& choice : game::LanguageChoices()) {
    engine::Transform* entry = page->Find(choice.objectName);
    ASSERT_NE(entry, nullptr) << choice.objectName;
    auto* item = entry->gameObject()->GetComponent<game::LangItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->langEnum, choice.lang);
    EXPECT_EQ(TextAt(entry->gameObject(), "Label"), choice.label);
    // The visible tick and the entry's own state are checked separately, so a mark that disagrees
    // with isOn is noticed.
    if (entry->Find("Tick")->gameObject()->activeSelf()) ticked.push_back(choice.objectName);
    EXPECT_EQ(item->isOn(), choice.lang == LanguageEnum::fr);
  }
  // Comparing the whole list rules out a second tick as well as a missing one.
  EXPECT_EQ(ticked, std::vector<std::string>{"LangFr"});
  EXPECT_EQ(game::LanguageChoices().size(), 5u);
}
