#include "platform/native/desktop_plugin.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/crypto.h"
#include "platform/json/json_exception.h"
#include "platform/json/json_writer.h"
#include "platform/qr_code.h"
#include "platform/read_file.h"

namespace platform {
namespace {

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

// PRETTY_NAME of os-release, without its quotes.
std::string OsRelease(const char* key) {
  std::istringstream in(ReadFile("/etc/os-release").value_or(""));
  std::string line, prefix = std::string(key) + "=";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::string v = line.substr(prefix.size());
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
    return v;
  }
  return {};
}

constexpr const char* kDesktopAppID = "aerodrome-desktop";
constexpr const char* kAdsStateFile = "ads_state.json";

}  // namespace

DesktopPlugin::DesktopPlugin(DesktopHost host) : host_(std::move(host)) {
  auto info = [this](const std::string& l) { if (host_.logInfo) host_.logInfo(l); };
  std::string path = host_.dataDir + "/native.json";
  std::string text = ReadFile(path).value_or("");
  if (!text.empty()) {
    try {
      Json doc = Json::Parse(text);
      if (!doc.IsObject()) throw JsonException("the top level is not an object");
      settings_ = std::move(doc);
    } catch (const JsonException& e) {
      if (host_.logError) host_.logError("native.json: " + path + " is malformed (" + e.what() + "); using the defaults");
    }
  }
  ads_ = std::make_unique<DesktopAds>(
      DesktopAds::Settings::From(settings_.Get("Ads")),
      [this](int32_t id, const std::string& content) { Answer(id, content); }, info);
  if (host_.language) ads_->SetLanguage(host_.language);
  else ads_->SetLanguage([locale = host_.locale] { return locale; });
  // A new player's play time, as an ad network keeps it: on until the grace is over.
  try {
    if (auto saved = ReadFile(host_.dataDir + "/" + kAdsStateFile)) {
      Json state = Json::Parse(*saved);
      ads_->SetPlaySeconds(state.Get("PlaySeconds").AsDouble(0));
      savedPlaySeconds_ = ads_->playSeconds();
    }
  } catch (const JsonException&) {
    if (host_.logError) host_.logError(std::string("[DesktopAds] ") + kAdsStateFile + " is unreadable; the play time starts again");
  }
  std::unique_ptr<NotifyService> service = std::move(host_.notifyService);
  if (!service) service = std::make_unique<LibNotifyService>("Aerodrome");
  notifications_ = std::make_unique<DesktopNotifications>(
      host_.dataDir + "/notifications.json", std::move(service), info,
      [this](std::function<void()> task) { queue_.Post(std::move(task)); });
}

DesktopPlugin::~DesktopPlugin() { SavePlayTime(true); }

void DesktopPlugin::SetCallback(std::shared_ptr<NativeCallbackProxy> proxy) { proxy_ = std::move(proxy); }

void DesktopPlugin::Answer(int32_t id, std::string content) {
  // A negative id means there is nobody to answer; Call uses -1 for an id argument that is absent.
  if (id < 0) return;
  queue_.Post([this, id, content = std::move(content)] {
    // The proxy is looked up when the task runs, not when it is posted, so an answer queued before
    // SetCallback can still reach the proxy set in the meantime.
    if (proxy_) proxy_->onCallback(id, content);
  });
}

void DesktopPlugin::RaiseEvent(const std::string& evt, const std::string& content) {
  queue_.Post([this, evt, content] {
    if (proxy_) proxy_->onEvent(evt, content);
  });
}

std::string DesktopPlugin::Setting(const char* name, const std::string& def) const {
  std::string v = settings_.Get(name).AsString(def);
  return v;
}

std::string DesktopPlugin::DeviceInfo() const {
  JsonWriter w;
  w.WriteObjectStart();
  struct utsname u{};
  bool haveUname = ::uname(&u) == 0;
  std::string os = OsRelease("PRETTY_NAME");
  w.WritePropertyName("OS");
  w.Write(os.empty() ? std::string(haveUname ? u.sysname : "Linux") : os);
  w.WritePropertyName("OSVersion");
  w.Write(haveUname ? std::string(u.sysname) + " " + u.release : std::string());
  std::string vendor = Trimmed(ReadFile("/sys/devices/virtual/dmi/id/sys_vendor").value_or(""));
  std::string product = Trimmed(ReadFile("/sys/devices/virtual/dmi/id/product_name").value_or(""));
  std::string model = vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product;
  w.WritePropertyName("Model");
  w.Write(model.empty() ? std::string(haveUname ? u.machine : "") : model);
  w.WritePropertyName("Arch");
  w.Write(haveUname ? u.machine : "");
  int width = 0, height = 0;
  if (host_.screenSize) host_.screenSize(width, height);
  w.WritePropertyName("ScreenWidth");
  w.Write(static_cast<int32_t>(width));
  w.WritePropertyName("ScreenHeight");
  w.Write(static_cast<int32_t>(height));
  w.WritePropertyName("Locale");
  w.Write(host_.locale);
  long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
  w.WritePropertyName("MemoryMB");
  w.Write(static_cast<int64_t>(pages > 0 && pageSize > 0 ? static_cast<int64_t>(pages) * pageSize / (1024 * 1024) : 0));
  w.WriteObjectEnd();
  return w.ToString();
}

std::string DesktopPlugin::Call(const std::string& method, const NativeArgs& args) {
  auto info = [this](const std::string& l) { if (host_.logInfo) host_.logInfo(l); };
  if (method == "init") {
    Json answer = Json::Object();
    const Json& given = settings_.Get("Config");
    Json config = given.IsObject() ? given : Json::Object();
    // The account service wants an application id: the local services take any, a publisher sets
    // its own in native.json.
    if (!config.Has("VintraAppID")) config.Set("VintraAppID", Json::String(kDesktopAppID));
    answer.Set("Config", std::move(config));
    answer.Set("LoginData", Json::Object());
    Answer(static_cast<int32_t>(ArgInteger(args, 0, -1)), answer.Write());
    return {};
  }
  if (method == "getDeviceID") return Setting("DeviceID", "");
  if (method == "getLumoAppID") return Setting("LumoAppID", "desktop");
  if (method == "getChannelName") return Setting("ChannelName", "desktop");
  if (method == "getPkgType") return Setting("PkgType", "desktop");
  if (method == "getDeviceInfo") return DeviceInfo();
  if (method == "login") {
    // No account service on the desktop: every login is this installation's visitor.
    loggedIn_ = true;
    std::string id = "visitor-" + Md5Hex(host_.dataDir).substr(0, 12);
    Json answer = Json::Object();
    answer.Set("Status", Json::Bool(true));
    answer.Set("IsVisitor", Json::Bool(true));
    answer.Set("UserID", Json::String(id));
    answer.Set("UserName", Json::String("Visitor"));
    Answer(static_cast<int32_t>(ArgInteger(args, 1, -1)), answer.Write());
    return {};
  }
  if (method == "logout") {
    loggedIn_ = false;
    RaiseEvent("User.Logout", "{}");
    return {};
  }
  if (method == "openWebView") {
    std::string url = ArgText(args, 0);
    if (host_.tvMode && host_.tvMode()) {
      qrUrl_ = url;
      info("[DesktopPlugin] web page shown as a QR code: " + url);
    } else if (!host_.openUrl || !host_.openUrl(url)) {
      info("[DesktopPlugin] the web page could not be opened: " + url);
    }
    return {};
  }
  if (method == "quit") {
    if (host_.quit) host_.quit();
    return {};
  }
  double now = host_.seconds ? host_.seconds() : 0;
  if (method == "initAds") { ads_->Init(); return {}; }
  if (method == "setTutorialDone") { ads_->SetTutorialDone(); return {}; }
  if (method == "isVideoAdsReady") return ads_->IsVideoReady(ArgText(args, 0)) ? "true" : "false";
  if (method == "showVideoAds") {
    ads_->ShowVideo(ArgText(args, 0), static_cast<int32_t>(ArgInteger(args, 1, -1)),
                    static_cast<int32_t>(ArgInteger(args, 2, -1)), now);
    return {};
  }
  if (method == "showInterAds") {
    ads_->ShowInter(ArgText(args, 0), static_cast<int32_t>(ArgInteger(args, 1, -1)),
                    static_cast<int32_t>(ArgInteger(args, 2, -1)), now);
    return {};
  }
  if (method == "showBannerAds") { ads_->ShowBanner(ArgText(args, 0)); return {}; }
  if (method == "hideBannerAds") { ads_->HideBanner(); return {}; }
  if (method == "showNativeAds") { ads_->ShowNative(ArgText(args, 0), ArgText(args, 1)); return {}; }
  if (method == "hideNativeAds") { ads_->HideNative(); return {}; }
  if (method == "showFloatAds") { ads_->ShowFloat(ArgText(args, 0), ArgText(args, 1)); return {}; }
  if (method == "hideFloatAds") { ads_->HideFloat(); return {}; }
  if (method == "localNotification") {
    notifications_->Schedule(ArgText(args, 0), ArgText(args, 1), ArgInteger(args, 2), ArgBool(args, 3),
                             host_.unixMillis ? host_.unixMillis() : 0);
    return {};
  }
  if (method == "cleanNotification") { notifications_->Clean(); return {}; }
  if (method == "openUserCenter" || method == "review" || method == "initLeaderboard" || method == "showLeaderboard" ||
      method == "reportLeaderboard" || method == "share" || method == "vibrator" || method == "setCallback") {
    info("[DesktopPlugin] " + method + ": not available on the desktop");
    return {};
  }
  if (host_.logError) host_.logError("[DesktopPlugin] unknown method " + method);
  return {};
}

void DesktopPlugin::Pump() {
  bool background = host_.inBackground && host_.inBackground();
  if (host_.seconds) ads_->Tick(host_.seconds(), !background);
  SavePlayTime(false);
  if (host_.unixMillis) notifications_->Tick(host_.unixMillis(), host_.inBackground && host_.inBackground());
  queue_.Drain();
}

// Every 10 s of play until the grace is over (and at the end), so that a new player's grace is
// not given again at every start.
void DesktopPlugin::SavePlayTime(bool force) {
  double played = ads_->playSeconds();
  double grace = ads_->settings().firstInterAfterSeconds;
  if (host_.dataDir.empty() || played == savedPlaySeconds_ || savedPlaySeconds_ >= grace) return;
  if (!force && played < savedPlaySeconds_ + 10 && played < grace) return;
  savedPlaySeconds_ = played;
  Json state = Json::Object();
  state.Set("PlaySeconds", Json::Number(played));
  std::string path = host_.dataDir + "/" + kAdsStateFile;
  std::string error;
  if (!WriteFileAtomically(path, state.Write(), &error) && host_.logError) host_.logError("[DesktopAds] " + error);
}

bool DesktopPlugin::OverlayModal() const { return ads_->Modal() || !qrUrl_.empty(); }

bool DesktopPlugin::OverlayPointer(platform::OverlayPointer kind, float x, float y, const OverlayView& view) {
  // Tested before the ads because the code is painted over them. Press and move events are
  // swallowed too, so neither the ads nor the game sees part of the closing tap.
  if (!qrUrl_.empty()) {
    if (kind == OverlayPointer::Up) qrUrl_.clear();  // a tap anywhere closes the code
    return true;
  }
  return ads_->Pointer(kind, x, y, view);
}

void DesktopPlugin::PaintOverlay(OverlayList& out, const OverlayView& view) const {
  ads_->Paint(out, view);
  if (qrUrl_.empty()) return;
  // Encoding may give no matrix; the card, heading and address are still drawn, with the white
  // square left blank.
  std::optional<QrMatrix> qr = EncodeQr(qrUrl_);
  // Sizes are given for a 1080 by 1920 layout and scaled by the tighter side: a 1920 by 1080 view
  // gives min(1.78, 0.5625) = 0.5625.
  float s = std::min(view.width / 1080.f, view.height / 1920.f);
  out.push_back(RoundRect(0, 0, view.width, view.height, 0, 0x0E1030C8));
  // On that landscape view with a safe width of 1920 the second limit wins, 760 * 0.5625 = 427.5;
  // on a 1080 wide portrait view at scale 1 the first does, with 756.
  float side = std::min(view.safeWidth * 0.7f, 760 * s);
  float cx = view.safeX + (view.safeWidth - side) / 2, cy = view.safeY + (view.safeHeight - side) / 2;
  // The card reaches 40 units past the code on the left and right, 140 above it for the heading
  // and 260 - 140 = 120 below it for the address.
  out.push_back(RoundRect(cx - 40 * s, cy - 140 * s, side + 80 * s, side + 260 * s, 48 * s, 0x2B2D55FF));
  out.push_back(Text("Scan to open", cx + side / 2, cy - 70 * s, 52 * s, 0xFFFFFFFF));
  out.push_back(RoundRect(cx, cy, side, side, 16 * s, 0xFFFFFFFF));
  if (qr) {
    // The light margin is part of the matrix, so the module size k must come from the enlarged
    // size for the whole to fit the white square.
    QrMatrix m = WithQuietZone(*qr, 2);
    float k = side / static_cast<float>(m.size);
    for (int y = 0; y < m.size; ++y)
      for (int x = 0; x < m.size; ++x)
        if (m.Dark(x, y)) out.push_back(RoundRect(cx + x * k, cy + y * k, k + 0.5f, k + 0.5f, 0, 0x1B1D40FF));
  }
  // Only the caption is shortened: 60 bytes become 45 plus three dots, 48 in all. The code above
  // holds the full address.
  std::string shown = qrUrl_.size() > 48 ? qrUrl_.substr(0, 45) + "..." : qrUrl_;
  out.push_back(Text(shown, cx + side / 2, cy + side + 60 * s, 30 * s, 0xCFD3FFFF));
}

}  // namespace platform
