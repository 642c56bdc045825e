/*
 * Checks that preference values written through EncryptedPrefs land in PlayerPrefs under a hashed
 * name as encrypted text, and read back unchanged through the typed getters. The fixture points
 * the process-wide asset roots at a temporary directory with a known key resource and opens an
 * in-memory store, so a test can decrypt the raw entry itself or swap the key for a bad one. The
 * last test skips the fixture and uses the build's own assets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/resources.h"
#include "game/core/encrypted_prefs.h"
#include "platform/base64.h"
#include "platform/crypto.h"
#include "temp_dir.h"

using game::EncryptedPrefs;

namespace {

// An in-memory store and a private asset root holding the key resource.
class EncryptedPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path();
    // Saved before being replaced, because the roots outlive this fixture: without the restore in
    // TearDown, later tests would search a deleted directory.
    savedRoots_ = engine::Resources::AssetRoots();
    engine::Resources::SetAssetRoots({root_});
    engine::PlayerPrefs::OpenInMemory();
    WriteResource("AESKey.json", R"({"key":"0123456789abcdef","iv":"fedcba9876543210"})");
  }
  void TearDown() override {
    engine::Resources::SetAssetRoots(savedRoots_);
    engine::PlayerPrefs::Close();
  }
  void WriteResource(const std::string& relative, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(root_) / "Resources" / relative;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // anything reads it.
    std::ofstream(p, std::ios::binary) << text;
  }

  // Destroyed after TearDown has run, so the directory goes only once the asset roots no longer
  // point to it.
  TempDir dir_;
  std::string root_;
  std::vector<std::string> savedRoots_;
};

}  // namespace

TEST_F(EncryptedPrefsTest, EncryptedEntriesAreHashedNamesAndAesTextThatReadBack) {
  EncryptedPrefs::SetString("lang", "zht");
  const std::string name = platform::Md5Hex("lang");
  EXPECT_EQ(EncryptedPrefs::EntryName("lang"), name);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("lang"));
  std::string stored = engine::PlayerPrefs::GetString(name);
  // Base64 of one AES block holding "zht" and zero bytes, under the resource's key and IV.
  auto plain = platform::AesCbcZeroDecrypt(*platform::Base64Decode(stored), "0123456789abcdef", "fedcba9876543210");
  // Stops here on failure, since the lines below dereference the result.
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->size(), 16u);
  EXPECT_EQ(platform::StripTrailingZeros(*plain), "zht");
  EXPECT_EQ(EncryptedPrefs::GetString("lang"), "zht");

  EncryptedPrefs::SetString("user", "名前 ünïcode");
  EXPECT_EQ(EncryptedPrefs::GetString("user"), "名前 ünïcode");
  EncryptedPrefs::SetInt("i", -42);
  // 2^53 + 1, which a double cannot hold: a detour through one would read back as
  // 9007199254740992.
  EncryptedPrefs::SetLong("l", 9007199254740993LL);
  EncryptedPrefs::SetFloat("f", 1.07f);
  EncryptedPrefs::SetDouble("d", 0.1);
  EncryptedPrefs::SetBool("b", true);
  EXPECT_EQ(EncryptedPrefs::GetInt("i"), -42);
  EXPECT_EQ(EncryptedPrefs::GetLong("l"), 9007199254740993LL);
  EXPECT_EQ(EncryptedPrefs::GetFloat("f"), 1.07f);
  EXPECT_EQ(EncryptedPrefs::GetDouble("d"), 0.1);
  EXPECT_TRUE(EncryptedPrefs::GetBool("b"));
  EXPECT_EQ(EncryptedPrefs::GetString("b"), "True");
}

TEST_F(EncryptedPrefsTest, EncryptedReadsFallBackOnMissingEmptyOrBadEntries) {
  EXPECT_EQ(EncryptedPrefs::GetString("none", "opt"), "opt");
  EncryptedPrefs::SetString("empty", "");
  // A stored empty string gives the caller's default, just as a missing entry does.
  EXPECT_EQ(EncryptedPrefs::GetString("empty", "opt"), "opt");
  EncryptedPrefs::SetString("text", "abc");
  EXPECT_EQ(EncryptedPrefs::GetInt("text", 7), 7);

  // Planted directly under the hashed name, so the encrypted read finds an entry it cannot decode.
  engine::PlayerPrefs::SetString(EncryptedPrefs::EntryName("bad"), "not base64 !");
  engine::LogCapture log;
  EXPECT_EQ(EncryptedPrefs::GetString("bad", "opt"), "opt");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be decrypted"));
}

TEST_F(EncryptedPrefsTest, EncryptedWritesFailLoudlyWithoutAUsableKey) {
  for (const char* key : {"", R"({"key":"short","iv":"fedcba9876543210"})", "not json"}) {
    std::filesystem::remove(std::filesystem::path(root_) / "Resources/AESKey.json");
    // The empty case writes nothing after the removal, leaving no key resource at all.
    if (*key) WriteResource("AESKey.json", key);
    engine::LogCapture log;
    try {
      EncryptedPrefs::SetString("lang", "en");
      ADD_FAILURE() << "no error for " << key;
    } catch (const game::EncryptedPrefsError& e) {
      EXPECT_STREQ(e.what(), "Could not store preference value");
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AESKey"));
    EXPECT_FALSE(log.Contains("0123456789abcdef"));
  }
}

TEST(EncryptedPrefsBuild, TheBuildShipsAUsableKeyResource) {
  auto text = engine::Resources::LoadText("AESKey");
  // Checked before the store opens, so this early exit leaves none open.
  ASSERT_TRUE(text) << "the build's assets hold no AESKey resource";
  engine::PlayerPrefs::OpenInMemory();
  EncryptedPrefs::SetString("lang", "fr");
  EXPECT_EQ(EncryptedPrefs::GetString("lang"), "fr");
  engine::PlayerPrefs::Close();
}
