/*
 * Keeps one process-wide record of the device the game runs on. Init fills it in a fixed order:
 * directory, lock, log, preferences, device id, then language and the remaining options; a failure
 * on the way releases the lock, closes the log and leaves the record empty. Getters and setters
 * work on that record directly, some with a fallback for when Init has not run. Opening an address
 * ends in a double fork that hands the address, or a page forwarding to it, to a launcher program,
 * unless a replacement opener is set.
 */
#include "engine/device.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "platform/atomic_file.h"
#include "platform/uuid.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// The log is rotated at this size (at start-up and while it is written), keeping a few old copies.
constexpr std::uintmax_t kLogRotateBytes = 2 * 1024 * 1024;
constexpr int kLogsKept = 3;  // aerodrome.log.1 .. .3

struct DeviceState {
  bool initialized = false;
  std::string dataDir;
  std::string deviceId;
  std::string language;
  std::optional<float> battery;
  std::string powerSupplyDir = "/sys/class/power_supply";
  SafeAreaInsets safeArea;
  std::string urlLauncher = "xdg-open";
  std::function<bool(const std::string&)> urlOpener;
  int lockFd = -1;  // the data directory's lock, held while the device is initialised
};

// Built on the first call, so it also exists for code that runs while other statics are still
// being constructed.
DeviceState& State() {
  static DeviceState state;
  return state;
}

// An unset variable and an empty one look the same to the callers, which then try their next
// choice.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// std::tolower is undefined for most negative values, so each byte passes through unsigned char;
// UTF-8 bytes above 0x7f would otherwise arrive negative where char is signed.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool IsHexId(const std::string& s) {
  return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string NewId() { return platform::NewUuidHex(); }

// The file carries the id from run to run. When it cannot be written, the new id still serves this
// run.
std::string LoadOrCreateDeviceId(const std::string& dataDir) {
  fs::path path = fs::path(dataDir) / "device_id";
  std::ifstream in(path);
  std::string id;
  if (in && std::getline(in, id) && IsHexId(id)) return id;
  // Opening a missing file or reading an empty one leaves the stream failed, so the warning comes
  // for a first line that was read but is not 32 lower-case hex digits.
  if (in) Log::Warning("device id file " + path.string() + " is unreadable; making a new id");
  id = NewId();
  std::string error;
  if (!platform::WriteFileAtomically(path.string(), id + "\n", &error))
    Log::Error("cannot write the device id to " + path.string() + " (" + error + ")");
  return id;
}

// Returns an empty string on success and the reason otherwise. create_directories accepts a
// directory that already exists, so writability is tested apart, by creating and removing a small
// file.
std::string PrepareDirectory(const fs::path& dir, const std::string& what) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir))
    return "cannot create the " + what + " " + dir.string() + ": " +
           (ec ? ec.message() : std::string("not a directory"));
  fs::path probe = dir / ".write_probe";
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return "the " + what + " " + dir.string() + " is not writable: " + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

// Waits for the program's start, not for its end. A failed pipe, first fork or exec gives false.
bool LaunchDetached(const std::string& program, const std::string& url) {
  // Everything the child needs is prepared before fork.
  std::vector<char> prog(program.begin(), program.end());
  // execvp takes non-const, zero-terminated strings, hence the copies with an added zero byte.
  prog.push_back('\0');
  std::vector<char> arg(url.begin(), url.end());
  arg.push_back('\0');
  char* argv[] = {prog.data(), arg.data(), nullptr};
  // A close-on-exec pipe tells whether the launcher started: it closes empty on a successful exec
  // and carries errno when exec failed.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (child == 0) {
    // The intermediate child exits at once so that the launcher is reparented and never a zombie.
    if (::fork() == 0) {
      // The launcher gets no input from the game's terminal, and setsid gives it a session of its
      // own, so a Ctrl-C meant for the game does not reach it.
      int null = ::open("/dev/null", O_RDWR);
      if (null >= 0) ::dup2(null, STDIN_FILENO);
      ::setsid();
      ::execvp(argv[0], argv);
      int e = errno;
      (void)!::write(fds[1], &e, sizeof e);
      ::_exit(127);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  int status = 0;
  // Reaps the intermediate child, which exits right after its own fork, so the wait is short. A
  // signal can interrupt it, hence the retry on EINTR.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execErrno = 0;
  ssize_t n;
  // Blocks until errno arrives or the last write end is closed, which is why the parent closed its
  // own copy above. For a launcher that does not exist, ENOENT arrives, n is sizeof(int) and the
  // result is false; a successful exec leaves n at 0.
  while ((n = ::read(fds[0], &execErrno, sizeof execErrno)) < 0 && errno == EINTR) {
  }
  ::close(fds[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

}  // namespace

// A relative XDG_DATA_HOME is ignored. Without HOME the password database is asked, and the
// current directory is the last resort. One trailing slash is absorbed: an XDG_DATA_HOME of /data/
// gives /data/aerodrome.
std::string Device::DefaultDataDir() {
  std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg[0] == '/') return xdg + (xdg.back() == '/' ? "" : "/") + "aerodrome";
  std::string home = Env("HOME");
  if (home.empty())
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  return (home.empty() ? std::string(".") : home) + "/.local/share/aerodrome";
}

// Takes the data directory's lock (an exclusive flock on "aerodrome.lock", released when the process
// ends, however it ends); returns the descriptor, or -1 with the reason in `err`.
int LockDataDir(const std::string& dir, std::string& err) {
  std::string path = (fs::path(dir) / "aerodrome.lock").string();
  // An flock belongs to the open file description, which a forked child shares. O_CLOEXEC keeps a
  // launched browser from holding the lock after the game has ended.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    err = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return -1;
  }
  // LOCK_NB makes a lock held elsewhere fail at once instead of waiting for its owner to end.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  // Saved first, because close may change errno.
  int e = errno;
  ::close(fd);
  err = e == EWOULDBLOCK ? "the game is already running with the data directory " + dir
                         : "cannot lock " + path + ": " + std::strerror(e);
  return -1;
}

bool Device::Init(const DeviceOptions& options, std::string* error) {
  // Drops what an earlier Init left, its lock included, so that the flock below does not collide
  // with a descriptor this record still holds.
  ResetForTests();
  DeviceState& s = State();
  std::string dir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::string err = PrepareDirectory(dir, "data directory");
  // One game per data directory: a second one would overwrite the first one's progress.
  if (err.empty() && options.lockDataDir) {
    s.lockFd = LockDataDir(dir, err);
    if (s.lockFd < 0) {
      if (error) *error = err;
      return false;
    }
  }
  if (err.empty() && options.openLog) err = PrepareDirectory(fs::path(dir) / "logs", "log directory");
  if (!err.empty()) {
    Log::Error(err);
    if (error) *error = err;
    // Gives back the lock, which may already be held when the log directory fails.
    ResetForTests();
    return false;
  }
  // LogPath and PrefsPath read this field, so it has to be set before the log and the preferences
  // are opened.
  s.dataDir = dir;
  // The page that forwarded the last private address held its token; the browser has long read it.
  std::error_code gone;
  fs::remove(fs::path(dir) / "open-page.html", gone);
  if (options.openLog) {
    fs::path log = LogPath();
    if (!Log::OpenFile(log.string(), kLogRotateBytes, kLogsKept)) Log::Error("cannot open the log file " + log.string());
  }
  if (options.openPrefs && !PlayerPrefs::Open(PrefsPath(), &err)) {
    if (error) *error = err;
    // initialized is still false here, so ResetForTests would leave the log open; it is closed by
    // hand.
    if (options.openLog) Log::CloseFile();
    s.dataDir.clear();
    ResetForTests();
    return false;
  }
  s.deviceId = LoadOrCreateDeviceId(dir);
  std::string lang = options.language;
  // The first non-empty value wins: with no option, LC_ALL or LC_MESSAGES, a LANG of fr_FR.UTF-8
  // gives "fr".
  if (lang.empty()) lang = Env("LC_ALL");
  if (lang.empty()) lang = Env("LC_MESSAGES");
  if (lang.empty()) lang = Env("LANG");
  s.language = NormalizeLanguage(lang);
  s.battery = options.battery;
  s.powerSupplyDir = options.powerSupplyDir;
  s.safeArea = options.safeArea;
  s.urlLauncher = options.urlLauncher;
  s.initialized = true;
  return true;
}

bool Device::IsInitialized() { return State().initialized; }

void Device::ResetForTests() {
  DeviceState& s = State();
  if (s.initialized) {
    PlayerPrefs::Close();
    Log::CloseFile();
  }
  // Assigning a fresh state forgets the descriptor, so it is closed first. This does not depend on
  // initialized, because Init can fail while holding the lock.
  if (s.lockFd >= 0) ::close(s.lockFd);
  s = DeviceState();
}

const std::string& Device::DataDir() { return State().dataDir; }
std::string Device::LogPath() { return (fs::path(State().dataDir) / "logs" / "aerodrome.log").string(); }
std::string Device::PrefsPath() { return (fs::path(State().dataDir) / "prefs.db").string(); }

const std::string& Device::DeviceId() {
  DeviceState& s = State();
  if (s.deviceId.empty()) s.deviceId = NewId();  // not initialised: an id for this run only
  return s.deviceId;
}

// Works by stripping and matching: zh_TW.UTF-8 becomes zh_tw.utf-8, then zh_tw, then zh-tw; its
// primary tag is zh and -tw marks it traditional, so the result is "zh-Hant". Tags other than
// Chinese lose their region.
std::string Device::NormalizeLanguage(const std::string& localeOrTag) {
  std::string t = Lower(localeOrTag);
  t = t.substr(0, t.find_first_of(".@"));  // drop codeset and modifier
  std::replace(t.begin(), t.end(), '_', '-');
  if (t.empty() || t == "c" || t == "posix") return "en";
  std::string primary = t.substr(0, t.find('-'));
  if (primary == "zh") {
    bool traditional = t.find("hant") != std::string::npos || t.find("-tw") != std::string::npos ||
                       t.find("-hk") != std::string::npos || t.find("-mo") != std::string::npos;
    // An explicit hans wins over the region: zh-Hans-HK matches both tests and becomes "zh".
    bool simplified = t.find("hans") != std::string::npos;
    return traditional && !simplified ? "zh-Hant" : "zh";
  }
  return primary;
}

const std::string& Device::Language() {
  DeviceState& s = State();
  if (s.language.empty()) s.language = NormalizeLanguage(Env("LANG"));
  return s.language;
}

void Device::SetLanguage(const std::string& code) { State().language = NormalizeLanguage(code); }

std::string Device::LanguageName() {
  const std::string& l = Language();
  if (l == "en") return "English";
  if (l == "fr") return "French";
  if (l == "vi") return "Vietnamese";
  if (l == "zh") return "ChineseSimplified";
  if (l == "zh-Hant") return "ChineseTraditional";
  return "Unknown";
}

float Device::BatteryLevel() {
  DeviceState& s = State();
  if (s.battery) return std::clamp(*s.battery, 0.0f, 1.0f);
  std::error_code ec;
  // With ec given, a directory that cannot be opened yields no entries instead of throwing, and
  // the full level below is returned.
  for (const auto& entry : fs::directory_iterator(s.powerSupplyDir, ec)) {
    std::ifstream type(entry.path() / "type");
    std::string kind;
    // An entry whose type cannot be read is not skipped; its capacity file decides.
    if (type && std::getline(type, kind) && kind != "Battery") continue;
    std::ifstream cap(entry.path() / "capacity");
    int percent = -1;
    // The first entry with a capacity of 0 or more settles the answer, so 87 gives 0.87 and later
    // entries are not looked at.
    if (cap >> percent && percent >= 0) return std::clamp(percent, 0, 100) / 100.0f;
  }
  return 1.0f;
}

void Device::SetBatteryLevel(std::optional<float> level) { State().battery = level; }

SafeAreaInsets Device::SafeArea() { return State().safeArea; }
void Device::SetSafeArea(const SafeAreaInsets& insets) { State().safeArea = insets; }

// y is the bottom inset because the rectangle's origin is at the bottom left. On a 1080 by 2400
// screen with insets of 90 at the top and 60 at the bottom, the result is y 60, height 2250.
// Insets larger than the screen give a size of 0.
PixelRect Device::SafeAreaRect(int screenWidth, int screenHeight) {
  const SafeAreaInsets& i = State().safeArea;
  PixelRect r;
  r.x = i.left;
  r.y = i.bottom;
  r.width = std::max(0, screenWidth - i.left - i.right);
  r.height = std::max(0, screenHeight - i.top - i.bottom);
  return r;
}

bool Device::IsWebUrl(const std::string& url) {
  std::string l = Lower(url.substr(0, 8));
  // Holds the length of the matched prefix, or 0 for another scheme. An address that is just the
  // prefix is refused by the size test below.
  size_t scheme = l.rfind("https://", 0) == 0 ? 8 : l.rfind("http://", 0) == 0 ? 7 : 0;
  if (scheme == 0 || url.size() == scheme) return false;
  // No blanks or control characters: the address is passed on as one argument, unchanged.
  return std::none_of(url.begin(), url.end(),
                      [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

namespace {

// An address for the log: without its query and fragment, which may carry a login's token.
std::string Loggable(const std::string& url) {
  // Without ? or # the search gives npos, so the limit of 200 bytes applies. The ending added
  // below marks either kind of cut.
  std::string shown = url.substr(0, std::min(url.find_first_of("?#"), size_t{200}));
  return shown.size() < url.size() ? shown + "?…" : shown;
}

}  // namespace

bool Device::OpenURL(const std::string& url) {
  DeviceState& s = State();
  if (!IsWebUrl(url)) {
    Log::Warning("refusing to open a non-web address: " + Loggable(url));
    return false;
  }
  // Asked after the address test, so a replacement opener also receives web addresses only.
  if (s.urlOpener) return s.urlOpener(url);
  if (!LaunchDetached(s.urlLauncher, url)) {
    Log::Error("cannot start " + s.urlLauncher + " to open " + Loggable(url));
    return false;
  }
  return true;
}

bool Device::OpenPrivateURL(const std::string& url) {
  DeviceState& s = State();
  if (!IsWebUrl(url)) {
    Log::Warning("refusing to open a non-web address: " + Loggable(url));
    return false;
  }
  if (s.urlOpener) return s.urlOpener(url);
  if (s.dataDir.empty()) return false;
  // The address goes into double-quoted attributes, where a raw quote would end the value early.
  // Going through the source once keeps inserted entities from being escaped again: a&b becomes
  // a&amp;b.
  std::string escaped;
  for (char c : url) {
    if (c == '&') escaped += "&amp;";
    else if (c == '"') escaped += "&quot;";
    else if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else escaped += c;
  }
  const std::string page = (fs::path(s.dataDir) / "open-page.html").string();
  // The mode given to open applies to a file it creates. A page left by an earlier call keeps its
  // old mode until fchmod sets it, before the address is written.
  int fd = ::open(page.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("cannot write " + page + " to open " + Loggable(url));
    return false;
  }
  ::fchmod(fd, 0600);
  const std::string html = "<!DOCTYPE html><meta charset=\"utf-8\"><meta name=\"referrer\" content=\"no-referrer\">"
                           "<meta http-equiv=\"refresh\" content=\"0;url=" + escaped + "\"><a href=\"" + escaped +
                           "\">Continue</a>\n";
  // A short write counts as a failure, so the launcher is not handed a page with half an address.
  bool written = ::write(fd, html.data(), html.size()) == static_cast<ssize_t>(html.size());
  ::close(fd);
  // The page stays after a successful launch, because the browser may read it later than this
  // returns. The next call overwrites it and the next Init removes it.
  if (!written || !LaunchDetached(s.urlLauncher, page)) {
    Log::Error("cannot start " + s.urlLauncher + " to open " + Loggable(url));
    return false;
  }
  return true;
}

void Device::SetUrlOpener(std::function<bool(const std::string&)> opener) {
  State().urlOpener = std::move(opener);
}

}  // namespace engine
