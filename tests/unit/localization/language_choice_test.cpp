/*
 * Checks how the game settles on a language at startup and what follows from it: the stored "lang"
 * choice is tried first, then language.txt, then the device's language. The result goes through
 * Localization, which tells listeners, gives the resource folder and decides which text tables are
 * loaded. Preferences, the device language and Localization are static state shared by the tests,
 * so each case sets its inputs before asking.
 */
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/prefs_store.h"
#include "engine/render/font.h"
#include "game/core/encrypted_prefs.h"
#include "game/localization/language_startup.h"
#include "game/localization/localized_util.h"
#include "game/localization/text_font_reassign.h"
#include "l10n_fixture.h"

using game::LanguageEnum;
using game::Localization;

// A stored name wins when it names a language, in either case ("ZHT" gives zht). Otherwise
// SystemLang answers from the file or the device, and startup keeps zh and zht but turns the
// detected fr, vi and unkonwn into en. A stored fr is kept, so the narrowing applies to detected
// languages alone.
TEST_F(L10nTest, StartupLanguageFromStoredChoiceLanguageFileAndDevice) {
  struct Case {
    const char* stored;        // nullptr: no "lang" entry
    const char* languageFile;  // nullptr: no language.txt
    const char* device;
    LanguageEnum system;       // what SystemLang answers
    LanguageEnum startup;
    const char* logLine;       // a line SystemLang writes ("" when it is not asked)
  };
  // White space around the name in language.txt is tolerated, while the log line shows the file's
  // text untrimmed.
  const Case cases[] = {
      {nullptr, nullptr, "fr", LanguageEnum::fr, LanguageEnum::en,
       "没有找到StreamingAsset中的语言,使用系统语言:French => fr"},
      {nullptr, nullptr, "zh-Hant", LanguageEnum::zht, LanguageEnum::zht, "使用系统语言:ChineseTraditional => zht"},
      {nullptr, nullptr, "zh", LanguageEnum::zh, LanguageEnum::zh, "使用系统语言:ChineseSimplified => zh"},
      {nullptr, nullptr, "vi", LanguageEnum::vi, LanguageEnum::en, "使用系统语言:Vietnamese => vi"},
      {nullptr, nullptr, "de", LanguageEnum::unkonwn, LanguageEnum::en, "使用系统语言:Unknown => unkonwn"},
      {"ZHT", nullptr, "en", LanguageEnum::en, LanguageEnum::zht, ""},
      {"fr", nullptr, "zh", LanguageEnum::zh, LanguageEnum::fr, ""},
      {"unkonwn", nullptr, "zh", LanguageEnum::zh, LanguageEnum::zh, "使用系统语言:ChineseSimplified => zh"},
      {"garbage", nullptr, "zh", LanguageEnum::zh, LanguageEnum::zh, "使用系统语言:ChineseSimplified => zh"},
      {nullptr, "vi", "zh", LanguageEnum::vi, LanguageEnum::en, "使用StreamingAsset中的语言:vi => vi"},
      {nullptr, " zht\n", "en", LanguageEnum::zht, LanguageEnum::zht, "使用StreamingAsset中的语言: zht\n => zht"},
      // The file's text is matched exactly; one that names no language leaves it to the device.
      {nullptr, "ZH", "zh-Hant", LanguageEnum::zht, LanguageEnum::zht, "使用系统语言:ChineseTraditional => zht"},
      {nullptr, "", "zh", LanguageEnum::zh, LanguageEnum::zh, "使用系统语言:ChineseSimplified => zh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "-") + " / " + (c.languageFile ? c.languageFile : "-") + " / " + c.device);
    // The entry and the file left by the previous case are removed first, because nullptr in a row
    // has to mean that neither exists.
    game::EncryptedPrefs::DeleteKey("lang");
    std::filesystem::remove(std::filesystem::path(root_) / "StreamingAssets/language.txt");
    if (c.stored) game::EncryptedPrefs::SetString("lang", c.stored);
    // An empty string still writes a file, which makes the row with "" different from one with no
    // file.
    if (c.languageFile) WriteStreaming("language.txt", c.languageFile);
    engine::Device::SetLanguage(c.device);
    Localization::ResetForTests();

    EXPECT_EQ(Localization::SystemLang(), c.system);
    // Capture starts after the direct SystemLang call, so the lines checked below come from
    // ChooseStartupLanguage alone.
    engine::LogCapture log;
    EXPECT_EQ(game::ChooseStartupLanguage(), c.startup);
    // The text looked for in the else branch is part of both the "found" and the "not found" line
    // about the language file, so its absence shows that the stored choice settled the matter
    // without SystemLang.
    if (*c.logLine) EXPECT_TRUE(log.Contains(c.logLine));
    else EXPECT_FALSE(log.Contains("StreamingAsset中的语言"));
  }
}

// "Level" is in both tables with different text. Getting the ClientScriptText value shows that
// this table is loaded after UIPrefabText and replaces its entry, while "Common_Close" shows that
// the first table stays loaded.
TEST_F(L10nTest, StartupInitialisesTheLanguageThenLoadsBothTables) {
  WriteResource("zht/UIPrefabText.json", R"({"Common_Close":"關閉","Level":"UI"})");
  WriteResource("zht/ClientScriptText.json", R"({"Level":"等級"})");
  game::EncryptedPrefs::SetString("lang", "zht");
  engine::LogCapture log;
  game::InitLanguageAtStartup();
  EXPECT_EQ(Localization::Language(), LanguageEnum::zht);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "设置语言:zht"));
  EXPECT_EQ(engine::Fonts::language(), "zht");
  EXPECT_EQ(game::LocalizedUtil::t("Common_Close"), "關閉");
  EXPECT_EQ(game::LocalizedUtil::t("Level"), "等級");
}

TEST_F(L10nTest, LangOptionStoresTheChoiceAsTheLanguageListDoes) {
  std::string error;
  EXPECT_TRUE(game::ApplyLanguageOption("vi", &error)) << error;
  EXPECT_EQ(game::EncryptedPrefs::GetString("lang"), "vi");
  // With the device on zh, only the stored entry can give vi; a vi that was merely detected would
  // start as en.
  engine::Device::SetLanguage("zh");
  EXPECT_EQ(game::ChooseStartupLanguage(), LanguageEnum::vi);

  // The option is stricter than the stored entry: "ZH" is refused here because of its case, and so
  // are numbers and the name unkonwn.
  for (const char* bad : {"de", "ZH", "unkonwn", "", "2000"}) {
    EXPECT_FALSE(game::ApplyLanguageOption(bad, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  // A refused option leaves the earlier choice in place.
  EXPECT_EQ(game::EncryptedPrefs::GetString("lang"), "vi");
}

// Init notifies as SetLanguage does, with unkonwn as the old language, and setting the current
// language again still notifies.
TEST_F(L10nTest, LanguageChangesReachEveryListenerWithOldAndNew) {
  std::vector<std::pair<LanguageEnum, LanguageEnum>> seen;
  int id = Localization::AddLanguageChanged([&](LanguageEnum o, LanguageEnum n) { seen.emplace_back(o, n); });
  Localization::Init(LanguageEnum::fr);
  Localization::SetLanguage(LanguageEnum::fr);
  Localization::RemoveLanguageChanged(id);
  Localization::SetLanguage(LanguageEnum::vi);
  // The change to vi comes after the listener is removed, so it adds no third pair, yet it takes
  // effect, as the paths below show.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(LanguageEnum::unkonwn, LanguageEnum::fr));
  EXPECT_EQ(seen[1], std::make_pair(LanguageEnum::fr, LanguageEnum::fr));
  EXPECT_EQ(Localization::CurrentPath(), "vi/");
  EXPECT_EQ(Localization::ConvertAssetPath("UI/BaseUI"), "vi/UI/BaseUI");
}
