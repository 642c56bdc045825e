/*
 * Checks the path of a text from JSON table to screen: the LString loaders fill the shared
 * LocalizedDict, LocalizedUtil looks a key up, restores line breaks and, when arguments are given,
 * fills them in by composite formatting. Load order matters, since a later table replaces an
 * earlier entry with the same key. Lookup failures are logged and answered with the key, while
 * malformed tables and unfit arguments throw.
 */
#include <gtest/gtest.h>

#include "game/core/json_exception.h"
#include "game/localization/l_string.h"
#include "game/localization/localized_util.h"
#include "game/localization/text_format.h"
#include "l10n_fixture.h"

using game::FormatError;
using game::LanguageEnum;
using game::LocalizedDict;
using game::LocalizedUtil;
using game::Localization;
using game::LString;

// UIPrefabText is loaded first, so the clash shows up when ClientScriptText arrives, and its value
// replaces the first. One shared key gives exactly one error line.
TEST_F(L10nTest, ClientScriptTextWinsOnDuplicateKeyWithOneErrorLine) {
  WriteResource("en/UIPrefabText.json", R"({"Common_Close":"Close","SwitchLangSucc":"from UI"})");
  WriteResource("en/ClientScriptText.json", R"({"SwitchLangSucc":"Language changed","GotDiamondsByFree":"+{0}"})");
  Localization::Init(LanguageEnum::en);
  engine::LogCapture log;
  LString::Load_UIPrefabText();
  LString::Load_ClientScriptText();
  EXPECT_EQ(log.Count("发现重复的key"), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "发现重复的keySwitchLangSucc,将替换该key对应的值"));
  EXPECT_EQ(LocalizedUtil::t("SwitchLangSucc"), "Language changed");
  EXPECT_EQ(LocalizedUtil::t("Common_Close"), "Close");
  EXPECT_EQ(LocalizedUtil::t("GotDiamondsByFree", 5), "+5");
}

// No language is set here, so the table is read from the common path. An entry with empty text
// counts as missing, which makes the key itself visible on screen.
TEST_F(L10nTest, MissingOrEmptyTextGivesTheKeyAndAnErrorLine) {
  WriteResource("UIPrefabText.json", R"({"Empty":""})");
  LString::Load_UIPrefabText();
  for (const char* key : {"Unknown_Key", "Empty"}) {
    // A new capture for each key keeps the first key's line from satisfying the second check.
    engine::LogCapture log;
    EXPECT_EQ(LocalizedUtil::t(key), key);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("没有找到相应的本地化字符串:") + key));
  }
  // Arguments do not rescue a missing key.
  EXPECT_EQ(LocalizedUtil::t("Unknown_Key", 3), "Unknown_Key");
}

TEST_F(L10nTest, MissingTableIsLoggedAndBadTablesThrowKeepingEarlierMembers) {
  engine::LogCapture log;
  LString::Load_ClientScriptText();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "没有找到当前语言对应的资源ClientScriptText"));
  EXPECT_TRUE(LocalizedDict::Ins().Dict.empty());

  // Members are added in order and nothing is rolled back: "A" is in the dictionary when the
  // number in "B" throws, and "C" is never reached.
  WriteResource("UIPrefabText.json", R"({"A":"a","B":7,"C":"c"})");
  EXPECT_THROW(LString::Load_UIPrefabText(), game::JInvalidTypeException);
  EXPECT_EQ(LocalizedDict::Ins().Dict.count("A"), 1u);
  EXPECT_EQ(LocalizedDict::Ins().Dict.count("C"), 0u);

  // The first text is valid JSON with the wrong top level, the second is cut off in the middle;
  // both end in JsonException.
  WriteResource("ClientScriptText.json", R"(["not", "an", "object"])");
  EXPECT_THROW(LString::Load_ClientScriptText(), game::JsonException);
  WriteResource("ClientScriptText.json", R"({"A": )");
  EXPECT_THROW(LString::Load_ClientScriptText(), game::JsonException);
}

// Tables hold a line break as $$$. "\r\n" is replaced as one break, not two, and a lone "\r" or
// "\n" gives the same mark. The round trip therefore does not restore the original: "\n" comes
// back as "\r\n".
TEST_F(L10nTest, StoredLineBreaksComeBackAsCrLf) {
  WriteResource("ClientScriptText.json", R"({"Two":"a$$$b","Args":"{0}$$${1}"})");
  LString::Load_ClientScriptText();
  EXPECT_EQ(LocalizedUtil::t("Two"), "a\r\nb");
  EXPECT_EQ(LocalizedUtil::ToLocalized("Args", "x", 2), "x\r\n2");
  EXPECT_EQ(LocalizedUtil::ReplaceNewLine("a\r\nb\rc\nd"), "a$$$b$$$c$$$d");
  EXPECT_EQ(LocalizedUtil::RecoverNewLine(LocalizedUtil::ReplaceNewLine("x\ny")), "x\r\ny");
}

TEST(CompositeFormat, FillsItemsLikeTheUsualCompositeFormatting) {
  using game::CompositeFormat;
  struct Case {
    const char* format;
    game::FormatArgs args;
    const char* expected;
  };
  // A doubled brace stands for one brace, so {{{0}}} is a brace, the item and a brace. A width of
  // 4 pads on the left and -4 on the right. D3 counts digits without the sign, so -7 becomes -007,
  // and a Decimal keeps its trailing zero.
  const Case cases[] = {
      {"+{0}", {5}, "+5"},
      {"{1} of {0}", {std::string("ten"), int64_t{3}}, "3 of ten"},
      {"{0}{0}", {"ab"}, "abab"},
      {"{{{0}}}", {1}, "{1}"},
      {"[{0,4}][{0,-4}]", {7}, "[   7][7   ]"},
      {"{0:N0}", {int64_t{1234567}}, "1,234,567"},
      {"{0:N2}", {1234.5}, "1,234.50"},
      {"{0:N0}", {platform::Decimal::Parse("-9876543.5")}, "-9,876,544"},
      {"{0}", {platform::Decimal::Parse("1.50")}, "1.50"},
      {"{0:F1}", {2.25f}, "2.2"},
      {"{0:D3}", {-7}, "-007"},
      {"{0:X}", {255}, "FF"},
      {"{0}", {0.1}, "0.1"},
      {"{0}", {1e20}, "1E+20"},
      {"{0}", {0.00001}, "1E-05"},
      {"{0}", {true}, "True"},
      {"{0:N0}", {"text ignores formats"}, "text ignores formats"},
      {"{0}%", {2.5}, "2.5%"},
      {"你好{0}", {"世界"}, "你好世界"},
  };
  for (const Case& c : cases) EXPECT_EQ(CompositeFormat(c.format, c.args), c.expected) << c.format;

  // The rows fail on an index beyond the arguments, unpaired braces, a missing or non-numeric
  // index, D with a fraction, an unsupported format letter and a non-numeric width. The third
  // field is not read here.
  const Case bad[] = {
      {"{1}", {1}, ""}, {"{0", {1}, ""},   {"0}", {1}, ""},       {"{}", {1}, ""},
      {"{a}", {1}, ""}, {"{0:D}", {1.5}, ""}, {"{0:C}", {1}, ""}, {"{0,x}", {1}, ""},
  };
  for (const Case& c : bad) EXPECT_THROW(CompositeFormat(c.format, c.args), FormatError) << c.format;
}

TEST_F(L10nTest, TextThatDoesNotFitItsArgumentsThrowsFormatError) {
  WriteResource("ClientScriptText.json", R"({"Two":"{0} and {1}"})");
  LString::Load_ClientScriptText();
  // {1} needs a second argument and only one is passed.
  EXPECT_THROW(LocalizedUtil::t("Two", 1), FormatError);
  // Without arguments the text is returned as stored.
  EXPECT_EQ(LocalizedUtil::t("Two"), "{0} and {1}");
}

// One ideograph among other characters is enough. The range is inclusive at both ends: the bytes
// E9 BE A5 carry the bits 9, 3E and 25, which join to U+9FA5, the last accepted one. Kana, CJK
// punctuation and accented Latin letters also take several bytes but lie outside it.
TEST(LocalizedUtil, ContainChineseMatchesUnifiedIdeographsOnly) {
  EXPECT_TRUE(LocalizedUtil::ContainChinese("Level 等级"));
  EXPECT_TRUE(LocalizedUtil::ContainChinese("\xE4\xB8\x80"));   // U+4E00
  EXPECT_TRUE(LocalizedUtil::ContainChinese("\xE9\xBE\xA5"));   // U+9FA5
  EXPECT_FALSE(LocalizedUtil::ContainChinese("\xE9\xBE\xA6"));  // U+9FA6
  EXPECT_FALSE(LocalizedUtil::ContainChinese("ひらがな、。"));
  EXPECT_FALSE(LocalizedUtil::ContainChinese("Tiếng Việt"));
}
