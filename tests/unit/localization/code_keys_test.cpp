// Every key the game's code hands to the text lookup literally (LocalizedUtil::t, ToLocalized, a
// TextLocalizedHelper's Key) is in the shipped English tables, whose key set every language shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/jobject.h"

namespace {

namespace fs = std::filesystem;

// The source with its comments removed and every string literal (raw ones included) replaced by
// "<n>", n indexing `literals`, so that code inside literals and comments is never mistaken for a call.
std::string Tokenize(const std::string& src, std::vector<std::string>& literals) {
  // Newlines from comments and raw strings are copied into the result, since KeysIn counts them to
  // report line numbers.
  std::string out;
  out.reserve(src.size());
  // The index is written before the push, so it equals the slot the text is about to take: the
  // first literal becomes "0" and lands in literals[0].
  auto literal = [&](std::string text) {
    out += '"' + std::to_string(literals.size()) + '"';
    literals.push_back(std::move(text));
  };
  size_t i = 0, n = src.size();
  while (i < n) {
    char c = src[i];
    if (c == '/' && i + 1 < n && src[i + 1] == '/') {
      while (i < n && src[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
      // An unclosed block comment leaves end at npos. The min keeps the loop inside the source,
      // and i then jumps to n.
      size_t end = src.find("*/", i + 2);
      for (size_t k = i; k < std::min(end, n); ++k)
        if (src[k] == '\n') out += '\n';  // keeps line numbers
      i = end == std::string::npos ? n : end + 2;
      out += ' ';
    } else if (c == 'R' && i + 1 < n && src[i + 1] == '"' &&
               (i == 0 || !std::isalnum(static_cast<unsigned char>(src[i - 1])))) {
      // The delimiter is the text between the quote and the bracket: for R"re(...)re" close
      // becomes )re" and a plain )" inside the body does not end it. The mins turn npos into n, so
      // an unfinished literal runs to the end of the source and substr is never given a start
      // beyond it.
      size_t open = std::min(src.find('(', i + 2), n);
      std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
      size_t end = std::min(src.find(close, open), n);
      std::string body = src.substr(std::min(open + 1, n), end - std::min(open + 1, n));
      // The body's newlines go out ahead of its placeholder. The lookup pattern allows white space
      // there, so a key in a raw string still matches.
      out.append(static_cast<size_t>(std::count(body.begin(), body.end(), '\n')), '\n');
      literal(body);
      i = std::min(end + close.size(), n);
    } else if (c == '"' || (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(src[i - 1]))))) {
      // A single quote after a hex digit is a digit separator, as in 1'000, and does not get here.
      // A backslash skips two characters so that an escaped quote does not close the literal; the
      // skip can pass n, hence the mins below.
      size_t j = i + 1;
      while (j < n && src[j] != c && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
      // String text is stored as written, with escapes undecoded. Character literals are copied
      // through and take no index.
      if (c == '"') literal(src.substr(i + 1, std::min(j, n) - i - 1));
      else out.append(src, i, std::min(j + 1, n) - i);
      i = std::min(j + 1, n);
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// One lookup found in a source: the literal's text and its place as "file:line".
struct KeyUse {
  std::string key;
  bool prefix;  // the literal is followed by '+': a key is built from it at run time
  std::string where;
};

std::vector<KeyUse> KeysIn(const std::string& source, const std::string& file) {
  // Group 1 is the placeholder's index and group 2 the optional '+'. The \b keeps names that
  // merely end in t, such as Format( or Split(, from matching as t(.
  static const std::regex lookup(
      R"re((?:\b(?:t|ToLocalized)\s*\(|TextLocalizedHelper\s*>\s*\(\s*\)\s*->\s*Key\s*=)\s*"([0-9]+)"\s*(\+)?)re");
  std::vector<std::string> literals;
  std::string code = Tokenize(source, literals);
  std::vector<KeyUse> out;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), lookup); it != std::sregex_iterator(); ++it) {
    size_t line = 1 + static_cast<size_t>(std::count(code.begin(), code.begin() + it->position(), '\n'));
    out.push_back({literals.at(std::stoul((*it)[1].str())), (*it)[2].matched, file + ":" + std::to_string(line)});
  }
  return out;
}

// Both tables go into one set, so a key may come from either. The set is ordered, which the prefix
// search with lower_bound relies on.
std::set<std::string> EnglishKeys() {
  std::set<std::string> keys;
  for (const char* table : {"UIPrefabText", "ClientScriptText"}) {
    std::ifstream in(std::string(AERO_SOURCE_DIR) + "/assets/Resources/en/" + table + ".json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    game::JObjectPtr parsed = game::JObject::Parse(ss.str());
    for (const auto& [key, node] : *parsed) keys.insert(key);
  }
  return keys;
}

}  // namespace

// In the AfterUrl line the // sits inside a string; if it were taken for a comment, the lookup
// after it would be lost. The expected list is in source order and a '+' marks a prefix.
TEST(CodeKeys, ScannerFindsLookupsAndSkipsComments) {
  const std::string src = R"src(
    // LocalizedUtil::t("InAComment")
    /* ToLocalized("InABlock") */
    auto a = LocalizedUtil::t("Plain");
    auto b = T::t( "Spaced" , 5);
    auto c = LocalizedUtil::t("Notification_Repeat" + OtherVer);
    auto d = std::string("t(\"Escaped\")") + R"x(t("InRaw"))x";
    go->AddComponent<TextLocalizedHelper>()->Key = "FromHelper";
    auto e = Format("url://x"); LocalizedUtil::ToLocalized("AfterUrl");
    auto f = Split("x", 't');
  )src";
  std::vector<std::string> found;
  for (const KeyUse& use : KeysIn(src, "x.cpp")) found.push_back(use.key + (use.prefix ? "+" : ""));
  EXPECT_EQ(found, (std::vector<std::string>{"Plain", "Spaced", "Notification_Repeat+", "FromHelper", "AfterUrl"}));
}

TEST(CodeKeys, EveryKeyTheCodeLooksUpIsInTheTables) {
  const std::set<std::string> keys = EnglishKeys();
  size_t uses = 0;
  for (const char* dir : {"game", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(AERO_SOURCE_DIR) / dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      std::string rel = fs::relative(entry.path(), AERO_SOURCE_DIR).string();
      for (const KeyUse& use : KeysIn(ss.str(), rel)) {
        ++uses;
        if (use.prefix) {
          // lower_bound gives the first key not less than the prefix, and keys sharing a prefix
          // sort together from there. With "Aa", "Abc" and "B", the prefix "Ab" lands on "Abc"; if
          // that key does not start with the prefix, none does.
          auto it = keys.lower_bound(use.key);
          EXPECT_TRUE(it != keys.end() && it->starts_with(use.key)) << use.where << ": no key starts with " << use.key;
        } else {
          EXPECT_TRUE(keys.count(use.key)) << use.where << ": " << use.key << " is in no table";
        }
      }
    }
  }
  // The scanner still sees the game's lookups (a broken pattern would find none and pass).
  EXPECT_GT(uses, 30u);
}
