// The text tables the game ships: the same keys in every language, every key the code names, no key
// in both tables, and translations that keep the English placeholders.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "game/core/jobject.h"
#include "game/localization/l_string.h"
#include "game/localization/text_format.h"

namespace {

// English is in the list too: compared with itself its keys and placeholders match, but its texts
// still go through the formatting check.
const char* const kLanguages[] = {"en", "fr", "vi", "zh", "zht"};
const char* const kTables[] = {"UIPrefabText", "ClientScriptText"};

// Failures are reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value. A table that does not parse gives an empty map, and the caller goes on.
std::map<std::string, std::string> ReadTable(const std::string& lang, const std::string& table) {
  std::string path = std::string(AERO_SOURCE_DIR) + "/assets/Resources/" + lang + "/" + table + ".json";
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::stringstream ss;
  ss << in.rdbuf();
  std::map<std::string, std::string> out;
  game::JObjectPtr o = game::JObject::Parse(ss.str());
  EXPECT_TRUE(o) << path;
  if (o)
    for (const auto& [key, node] : *o) out[key] = node->AsString();
  return out;
}

// The format items of a text ("{0}", "{1:N0}"), escaped braces left out.
std::multiset<std::string> Placeholders(const std::string& text) {
  // The pairs are taken from left to right: "{{0}}" becomes "0", which is no item, while "{{{0}}}"
  // becomes "{0}", which still counts.
  std::string unescaped = std::regex_replace(text, std::regex(R"(\{\{|\}\})"), "");
  // A multiset, so a text that uses {0} twice needs it twice in the translation, while the order
  // may differ.
  std::multiset<std::string> out;
  static const std::regex item(R"(\{[0-9]+(,[^:}]*)?(:[^}]*)?\})");
  for (auto it = std::sregex_iterator(unescaped.begin(), unescaped.end(), item); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

}  // namespace

TEST(ShippedTables, EveryLanguageHasTheEnglishKeysAndPlaceholders) {
  std::map<std::string, std::map<std::string, std::string>> english;
  for (const char* table : kTables) english[table] = ReadTable("en", table);

  std::set<std::string> all;
  for (const char* table : kTables)
    for (const auto& [key, text] : english[table]) {
      // Keys within one table are already unique in the map, so a failed insert means the key came
      // from the other table.
      EXPECT_TRUE(all.insert(key).second) << key << " is in both tables";
      EXPECT_FALSE(text.empty()) << key;
    }
  for (std::string_view key : game::LString::AllKeys) EXPECT_TRUE(all.count(std::string(key))) << key;

  // Ten values, so that items {0} to {9} each have an argument.
  const game::FormatArgs tenArgs{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (const char* lang : kLanguages)
    for (const char* table : kTables) {
      SCOPED_TRACE(std::string(lang) + "/" + table);
      auto texts = ReadTable(lang, table);
      std::set<std::string> keys, expected;
      for (auto& [k, v] : texts) keys.insert(k);
      for (auto& [k, v] : english[table]) expected.insert(k);
      EXPECT_EQ(keys, expected);
      for (const auto& [key, text] : texts) {
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_NO_THROW(game::CompositeFormat(text, tenArgs)) << key << ": " << text;
        auto it = english[table].find(key);
        // A key unknown to English has already failed the comparison of the key sets; skipping it
        // keeps the end iterator from being dereferenced.
        if (it == english[table].end()) continue;
        EXPECT_EQ(Placeholders(text), Placeholders(it->second)) << key << ": " << text;
      }
    }
}
