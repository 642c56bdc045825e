// Small rules the game and the services share: the login rules, the percent-encoding of URL parts
// and the whole-file reader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/login_rules.h"
#include "platform/read_file.h"
#include "platform/url_encode.h"

namespace {

TEST(LoginRules, NamesAndPasswords) {
  const struct {
    const char* text;
    bool name, password;
  } cases[] = {
      {"abc123", true, true},
      {"Abc_12", true, true},             // upper case and '_' are in the password range '=' .. '_'
      {"abcde", false, false},            // too short
      {"abcdefghijklmnop", true, true},   // 16
      {"abcdefghijklmnopq", false, false},  // 17
      {"ab-123", false, false},           // '-' in neither
      {"ab+.,<", false, true},
      {"=>?@[]^", false, true},
      {"ab\\cde", false, true},
      {"ab cde", false, false},
      {"ab!cde", false, false},
      {"ab;cde", false, false},           // ';' is just below '='
      {"ab`cde", false, false},           // '`' is just above '_'
      {"abcd\xc3\xa9", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ValidUsername(c.text), c.name) << c.text;
    EXPECT_EQ(platform::ValidPassword(c.text), c.password) << c.text;
  }
  // The symbols the password page lists are the ones the rule lets through.
  std::string listed = platform::kPasswordSymbols;
  EXPECT_EQ(listed, "+ . , < = > ? @ [ \\ ] ^ _");
  for (char ch : listed) {
    if (ch != ' ') {
      EXPECT_TRUE(platform::ValidPassword(std::string("abcde") + ch)) << ch;
    }
  }
}

TEST(UrlEncode, PlainCharactersStayAndTheRestIsEncoded) {
  EXPECT_EQ(platform::UrlEncode("aZ09-_.~"), "aZ09-_.~");
  EXPECT_EQ(platform::UrlEncode("a b/c!\xc3\xa9"), "a%20b%2Fc%21%C3%A9");
  EXPECT_EQ(platform::UrlEncode("en_!_Texts a", "!"), "en_!_Texts%20a");
}

TEST(ReadFile, GivesEveryByteOrNothing) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("read_file_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string bytes("line\r\n\0\xff end", 12);
  std::ofstream(dir / "data.bin", std::ios::binary) << bytes;
  std::ofstream(dir / "empty.txt", std::ios::binary);
  EXPECT_EQ(platform::ReadFile(dir / "data.bin"), bytes);
  EXPECT_EQ(platform::ReadFile(dir / "empty.txt"), "");
  EXPECT_EQ(platform::ReadFile(dir / "missing.txt"), std::nullopt);
  std::filesystem::remove_all(dir);
}

}  // namespace
