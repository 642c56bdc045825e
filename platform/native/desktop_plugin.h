// The native plug-in of the desktop build. It answers every method of the bridge as a device
// without the publisher's services would: device data, a local visitor login, the system browser,
// ads drawn over the game's window (desktop_ads.h), reminders through the desktop's notification
// service (desktop_notifications.h). Answers and events are handed over to the main thread and
// delivered by Pump at the next frame.
//
// native.json in the data directory (optional) sets what a device's plug-in would know:
//   {"Config": {...the "init" answer's configuration...}, "DeviceID": "...", "LumoAppID": "...",
//    "ChannelName": "...", "PkgType": "...", "Ads": {...see desktop_ads.h...}}
// A malformed file gives one error line naming it, and the defaults.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/json/json_tree.h"
#include "platform/native/desktop_ads.h"
#include "platform/native/desktop_notifications.h"
#include "platform/native/native_plugin.h"
#include "platform/native/overlay_list.h"

namespace platform {

// What the program tells the plug-in about its device.
struct DesktopHost {
  std::string dataDir;
  std::function<void(const std::string& line)> logInfo, logError;
  std::function<int64_t()> unixMillis;   // wall clock
  std::function<double()> seconds;       // a steady clock for countdowns and animation
  std::function<bool()> inBackground;    // minimised or without focus
  std::function<void(int& width, int& height)> screenSize;
  std::function<bool(const std::string& url)> openUrl;  // the system browser
  std::function<bool()> tvMode;          // web pages show as a QR code
  std::function<void()> quit;
  std::string locale;                    // e.g. "en"
  // The player's language now ("fr", "zht" …) for the words on the sponsor cards; unset: `locale`.
  std::function<std::string()> language;
  // Null: libnotify.
  std::unique_ptr<NotifyService> notifyService;
};

class DesktopPlugin : public NativePlugin {
 public:
  explicit DesktopPlugin(DesktopHost host);
  ~DesktopPlugin() override;

  void SetCallback(std::shared_ptr<NativeCallbackProxy> proxy) override;
  std::string Call(const std::string& method, const NativeArgs& args) override;
  void Pump() override;

  // The overlays (ads, the QR card) and their input.
  void PaintOverlay(OverlayList& out, const OverlayView& view) const;
  bool OverlayPointer(OverlayPointer kind, float x, float y, const OverlayView& view);
  bool OverlayModal() const;

  DesktopAds& ads() { return *ads_; }
  DesktopNotifications& notifications() { return *notifications_; }
  // Queues an event for the game ("User.Logout" after "logout").
  void RaiseEvent(const std::string& evt, const std::string& content);

  // The device description "getDeviceInfo" answers (JSON text of an object).
  std::string DeviceInfo() const;

 private:
  void Answer(int32_t id, std::string content);
  std::string Setting(const char* name, const std::string& def) const;

  DesktopHost host_;
  Json settings_ = Json::Object();
  std::shared_ptr<NativeCallbackProxy> proxy_;
  HandOverQueue queue_;
  std::unique_ptr<DesktopAds> ads_;
  std::unique_ptr<DesktopNotifications> notifications_;
  std::string qrUrl_;  // the web page shown as a QR code, or empty
  double savedPlaySeconds_ = 0;  // the play time last written to ads_state.json
  void SavePlayTime(bool force);
  bool loggedIn_ = false;
};

}  // namespace platform
