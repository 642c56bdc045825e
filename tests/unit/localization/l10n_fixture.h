// A private asset root under /tmp for the localization tests: tables and streaming assets are written
// there, the language and the dictionary start empty, and everything is restored at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/resources.h"
#include "game/localization/localization.h"
#include "game/localization/localized_dict.h"
#include "game/localization/text_font_reassign.h"

class L10nTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "aero_l10n_XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the writable buffer of tmpl;
    // root_ is taken only afterwards.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    // Saved before being replaced, so that TearDown can put the previous roots back.
    savedRoots_ = engine::Resources::AssetRoots();
    // The temporary directory becomes the sole root, so resources from the real asset tree cannot
    // slip into a test.
    engine::Resources::SetAssetRoots({root_});
    engine::Log::SetEcho(false);
    engine::PlayerPrefs::OpenInMemory();
    savedDeviceLang_ = engine::Device::Language();
    WriteResource("AESKey.json", R"({"key":"0123456789abcdef","iv":"fedcba9876543210"})");
    game::Localization::ResetForTests();
    game::LocalizedDict::Ins().UnLoad();
  }
  void TearDown() override {
    // A callback set by a test may refer to its locals, so it is dropped before anything else is
    // torn down.
    game::TextFontReassign::onFontReq = nullptr;
    game::LocalizedDict::Ins().UnLoad();
    game::Localization::ResetForTests();
    engine::Resources::SetAssetRoots(savedRoots_);
    engine::PlayerPrefs::Close();
    engine::Device::SetLanguage(savedDeviceLang_);
    engine::Log::SetEcho(true);
    // The overload with an error code does not throw, so a failed removal cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Writes <root>/Resources/<relative> (e.g. "en/UIPrefabText.json").
  void WriteResource(const std::string& relative, const std::string& text) { Write("Resources/" + relative, text); }
  void WriteStreaming(const std::string& relative, const std::string& text) {
    Write("StreamingAssets/" + relative, text);
  }
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(root_) / relative;
    // Lets tests name nested paths such as "en/UIPrefabText.json" without creating the folder
    // first.
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // method returns; binary mode keeps line breaks as given.
    std::ofstream(p, std::ios::binary) << text;
  }

  // Set in SetUp; the Write methods build their paths on it, so they may be used only after that.
  std::string root_;
  std::vector<std::string> savedRoots_;
  std::string savedDeviceLang_;
};
