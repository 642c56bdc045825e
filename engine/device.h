// The device the game runs on: its data directory (with the preference store and the log), a stable
// device id, the device language, battery level, safe area and the system browser.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

struct SafeAreaInsets {
  int left = 0, top = 0, right = 0, bottom = 0;  // pixels
};

// A rectangle in pixels with its origin at the bottom left of the screen.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct DeviceOptions {
  std::string dataDir;   // empty: $XDG_DATA_HOME/aerodrome, else ~/.local/share/aerodrome
  std::string language;  // empty: from LC_ALL / LC_MESSAGES / LANG; e.g. "en", "fr", "vi", "zh", "zh-Hant"
  bool openLog = true;    // log to <data dir>/logs/aerodrome.log
  bool openPrefs = true;  // open <data dir>/prefs.db as PlayerPrefs
  // Hold an exclusive lock on the data directory (<data dir>/aerodrome.lock) until ResetForTests or
  // the end of the process: a second Init on the same directory, in this process or another, fails
  // with "the game is already running with the data directory DIR".
  bool lockDataDir = true;
  std::optional<float> battery;                        // fixed level 0..1 (tests)
  std::string powerSupplyDir = "/sys/class/power_supply";
  SafeAreaInsets safeArea;
  std::string urlLauncher = "xdg-open";  // program that gets the URL as its only argument
};

class Device {
 public:
  // Prepares the data directory (created on demand), the log file, the preference store and the
  // device id. On failure returns false with a message naming the directory or file in `error`.
  static bool Init(const DeviceOptions& options, std::string* error = nullptr);
  static bool IsInitialized();
  // Closes the log file and the preference store and forgets every setting.
  static void ResetForTests();

  static std::string DefaultDataDir();
  static const std::string& DataDir();
  static std::string LogPath();
  static std::string PrefsPath();

  // 32 lower-case hex digits, created once and kept in <data dir>/device_id.
  static const std::string& DeviceId();

  // Normalised language code: "en", "fr", "vi", "zh", "zh-Hant", or another primary tag ("de").
  static const std::string& Language();
  static void SetLanguage(const std::string& code);
  // The language's name: "English", "French", "Vietnamese", "ChineseSimplified",
  // "ChineseTraditional", or "Unknown" for every other language.
  static std::string LanguageName();
  // Turns a locale or tag ("fr_FR.UTF-8", "zh_TW", "zh-Hant", "C") into a language code.
  static std::string NormalizeLanguage(const std::string& localeOrTag);

  // 0..1; 1 when no battery is known.
  static float BatteryLevel();
  static void SetBatteryLevel(std::optional<float> level);

  static SafeAreaInsets SafeArea();
  static void SetSafeArea(const SafeAreaInsets& insets);
  static PixelRect SafeAreaRect(int screenWidth, int screenHeight);

  // Opens an http or https address in the system browser; other addresses are refused (false).
  static bool OpenURL(const std::string& url);
  // The same for an address that carries a secret (a login's token): the launcher is handed a page
  // in the data directory (readable by this user only) that forwards the browser to the address, so
  // that the secret is not on a command line other local users can read. Without a data directory
  // it is not opened. An opener set for tests gets the address itself.
  static bool OpenPrivateURL(const std::string& url);
  // Replaces the launcher (tests); null restores it.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
  static bool IsWebUrl(const std::string& url);
};

}  // namespace engine
