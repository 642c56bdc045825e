/*
 * Exercises Device, which sets up a data directory and answers for id, language, battery, safe
 * area and opening web addresses. Its state belongs to the whole process, so the fixture resets it
 * after each test and points it at a temporary directory. Tests that need stored data, a battery
 * folder or a launcher pass them as options to Init first. A later Init in the same test plays the
 * part of the next start.
 */
#include "engine/device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "tests/unit/prefs/temp_dir.h"

namespace {

using engine::Device;
using engine::DeviceOptions;

// Gives an empty string for a file that is not there, which the waiting loops below take as "not
// written yet".
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class DeviceTest : public ::testing::Test {
 protected:
  // Runs before dir_ is destroyed, so Device is reset while its directory still exists.
  void TearDown() override { Device::ResetForTests(); }
  DeviceOptions Options() const {
    DeviceOptions o;
    // Neither level exists beforehand, so Init has to create the whole path.
    o.dataDir = dir_ / "data/nested";
    return o;
  }
  TempDir dir_;
};

TEST_F(DeviceTest, DataDirectoryHoldsStoreLogAndStableId) {
  std::string error;
  ASSERT_TRUE(Device::Init(Options(), &error)) << error;
  const std::string data = dir_ / "data/nested";
  EXPECT_EQ(Device::DataDir(), data);
  engine::PlayerPrefs::SetInt("player_level", 3);
  engine::Log::Info("hello from the device test");
  const std::string id = Device::DeviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;

  // Ends the first run. The second Init on the same directory must then find the same id and the
  // level 3 that were stored before the reset.
  Device::ResetForTests();
  EXPECT_NE(ReadFile(data + "/logs/aerodrome.log").find("hello from the device test"),
            std::string::npos);
  ASSERT_TRUE(Device::Init(Options(), &error)) << error;
  EXPECT_EQ(Device::DeviceId(), id);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("player_level"), 3);
  EXPECT_TRUE(std::filesystem::exists(data + "/prefs.db"));
}

TEST_F(DeviceTest, UnusableDataDirectoryIsReportedByName) {
  // A plain file stands where a parent directory is needed, so creating the path fails whatever
  // rights the user running the test has.
  std::ofstream(dir_ / "file") << "x";
  DeviceOptions o;
  o.dataDir = dir_ / "file/aerodrome";
  std::string error;
  // The capture starts before Init because the error is logged during that call.
  engine::LogCapture log;
  EXPECT_FALSE(Device::Init(o, &error));
  EXPECT_NE(error.find(o.dataDir), std::string::npos) << error;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, o.dataDir));
  EXPECT_FALSE(Device::IsInitialized());
}

TEST_F(DeviceTest, DefaultDataDirectoryFollowsXdg) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  // The values are copied, since a later setenv may invalidate the pointers getenv returned.
  std::string keep = saved ? saved : "";
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/srv/xdg", 1);
  EXPECT_EQ(Device::DefaultDataDir(), "/srv/xdg/aerodrome");
  // A relative XDG_DATA_HOME does not count, so the path falls back to the one under HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  setenv("HOME", "/home/pilot", 1);
  EXPECT_EQ(Device::DefaultDataDir(), "/home/pilot/.local/share/aerodrome");
  // A variable that was unset is removed again; an empty value would not be the same state.
  if (saved)
    setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  setenv("HOME", home.c_str(), 1);
}

TEST_F(DeviceTest, LanguageFromLocaleOrTag) {
  // Encoding and '@' suffixes are dropped. TW, HK and Hant select traditional Chinese, while a
  // bare zh or CN selects simplified. "C" counts as English, and a language without a known name
  // keeps its code but is named "Unknown".
  const struct {
    const char* in;
    const char* code;
    const char* name;
  } cases[] = {
      {"en", "en", "English"},          {"fr_FR.UTF-8", "fr", "French"},
      {"vi_VN", "vi", "Vietnamese"},    {"zh", "zh", "ChineseSimplified"},
      {"zh_CN.UTF-8", "zh", "ChineseSimplified"}, {"zh-Hant", "zh-Hant", "ChineseTraditional"},
      {"zh_TW.UTF-8", "zh-Hant", "ChineseTraditional"}, {"zh_HK", "zh-Hant", "ChineseTraditional"},
      {"C", "en", "English"},           {"de_DE@euro", "de", "Unknown"},
  };
  for (const auto& c : cases) {
    Device::SetLanguage(c.in);
    EXPECT_EQ(Device::Language(), c.code) << c.in;
    EXPECT_EQ(Device::LanguageName(), c.name) << c.in;
  }
  // The loop ended on "de", so "fr" can only come from the option given to Init.
  DeviceOptions o = Options();
  o.language = "fr";
  ASSERT_TRUE(Device::Init(o));
  EXPECT_EQ(Device::Language(), "fr");
}

TEST_F(DeviceTest, BatteryFromPowerSupplyOrOverride) {
  DeviceOptions o = Options();
  o.powerSupplyDir = dir_ / "power";
  std::filesystem::create_directories(dir_ / "power/AC");
  // A mains supply is not a battery, so with this entry alone the level stays at full.
  std::ofstream(dir_ / "power/AC/type") << "Mains\n";
  ASSERT_TRUE(Device::Init(o));
  EXPECT_EQ(Device::BatteryLevel(), 1.0f);  // no battery: full
  // The battery appears after Init, so the level has to be read from the folder when asked for. A
  // capacity of 37 is in percent and becomes 0.37.
  std::filesystem::create_directories(dir_ / "power/BAT0");
  std::ofstream(dir_ / "power/BAT0/type") << "Battery\n";
  std::ofstream(dir_ / "power/BAT0/capacity") << "37\n";
  EXPECT_FLOAT_EQ(Device::BatteryLevel(), 0.37f);
  // The set level wins although the folder still says 37.
  Device::SetBatteryLevel(0.5f);
  EXPECT_EQ(Device::BatteryLevel(), 0.5f);
}

TEST_F(DeviceTest, SafeAreaRect) {
  // The insets are left, top, right and bottom. The width is 1080 - 10 - 20 = 1050 and the height
  // 1920 - 80 - 40 = 1800; y equals the bottom inset because the rectangle is measured from the
  // bottom edge.
  Device::SetSafeArea({10, 80, 20, 40});
  engine::PixelRect r = Device::SafeAreaRect(1080, 1920);
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 40);
  EXPECT_EQ(r.width, 1050);
  EXPECT_EQ(r.height, 1800);
}

TEST_F(DeviceTest, UrlReachesTheLauncherAsOneArgumentWithoutAShell) {
  // A stand-in launcher that records its arguments, one per line.
  const std::string script = dir_ / "launcher.sh";
  const std::string out = dir_ / "args.txt";
  // The argument count is written first, so an address split into several arguments would show as
  // a number other than 1.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > " << out << "\n";
  chmod(script.c_str(), 0755);
  DeviceOptions o = Options();
  o.urlLauncher = script;
  ASSERT_TRUE(Device::Init(o));

  // ${IFS} stands in for a blank, because an address with a real blank is refused. Were a shell to
  // read the address, one of its quotes, backquotes or pipes would create the file "pwned".
  const std::string pwn = "touch${IFS}" + (dir_ / "pwned");
  const std::string url = "https://example.test/p?a=1&b='$(" + pwn + ")';x`" + pwn + "`|" + pwn;
  ASSERT_TRUE(Device::OpenURL(url));
  // The launcher runs as its own process and may write after OpenURL returns, so this waits up to
  // 200 times 10 ms, two seconds.
  for (int i = 0; i < 200 && ReadFile(out).empty(); ++i) usleep(10000);
  EXPECT_EQ(ReadFile(out), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));

  // Refused are other schemes, an address with no host, and ones with a blank, a leading dash or a
  // line break.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x", "https://",
                          "https://a b", "-https://x", "http://x\n-y"})
    EXPECT_FALSE(Device::OpenURL(bad)) << bad;

  // An address with a secret reaches the launcher as a page of this user's only, which forwards to it.
  std::filesystem::remove(out);
  const std::string secret = "https://example.test/user/my.html?data=%7B%22token%22%3A%22s3cr3t%22%7D&x=\"<";
  ASSERT_TRUE(Device::OpenPrivateURL(secret));
  // The earlier output was removed first; otherwise this loop would end at once on the arguments
  // of the previous launch.
  for (int i = 0; i < 200 && ReadFile(out).empty(); ++i) usleep(10000);
  const std::string page = dir_ / "data/nested/open-page.html";
  EXPECT_EQ(ReadFile(out), "1\n" + page + "\n");
  // In the page '&', '"' and '<' are escaped, so the quote in the address cannot end the attribute
  // that holds it.
  EXPECT_NE(ReadFile(page).find("url=https://example.test/user/my.html?data=%7B%22token%22%3A%22s3cr3t%22%7D&amp;x=&quot;&lt;\""),
            std::string::npos)
      << ReadFile(page);
  struct stat st {};
  ASSERT_EQ(stat(page.c_str(), &st), 0);
  // The mask drops the file type bits; what remains is read and write for the owner and nothing
  // for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(Device::OpenPrivateURL("file:///etc/passwd"));
  EXPECT_TRUE(Device::IsWebUrl("HTTP://Example.test"));

  o.urlLauncher = dir_ / "no-such-launcher";
  ASSERT_TRUE(Device::Init(o));
  EXPECT_FALSE(std::filesystem::exists(page)) << "the next start removes the page that held the token";
  // Started after the earlier launches, so it holds just what the failing one logs: the launcher's
  // name and the address without its query.
  engine::LogCapture log;
  EXPECT_FALSE(Device::OpenURL("https://example.test/user/my.html?data=%7B%22token%22%3A%22s3cr3t%22%7D"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no-such-launcher"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "https://example.test/user/my.html"));
  EXPECT_FALSE(log.Contains("s3cr3t")) << "a token in the address never reaches the log";
}

}  // namespace
