// The platform services of the desktop build: the desktop native plug-in (platform/native) as the
// plug-in the bridge calls, its overlays drawn over the window and fed the pointer first, its
// answers delivered once a frame, and the JSON-lines analytics file as the analytics SDK.
#pragma once

#include <memory>
#include <string>

#include "platform/native/notify_service.h"

namespace platform {
class DesktopPlugin;
}  // namespace platform

namespace game {

class DesktopServices {
 public:
  // Needs the device (data directory) ready. Replaces an earlier installation. `notify` null:
  // libnotify.
  static void Install(std::unique_ptr<platform::NotifyService> notify = nullptr);
  static void Uninstall();
  static platform::DesktopPlugin* Plugin();
};

}  // namespace game
