/*
 * Connects the desktop plug-in to the engine: a table of host callbacks gives it time, screen,
 * language and logging, an overlay layer draws its shapes and offers it the pointer, and a
 * per-frame hook runs Pump. Install fills the table, registers the plug-in and the analytics sink,
 * then adds the layer and the hook; Uninstall undoes this. They share the single Installed record,
 * and the paint, pointer, modal and pump callbacks check its plug-in pointer before use.
 */
#include "game/client/desktop_services.h"

#include <vector>

#include "engine/app.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/render/screen_overlay.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "game/client/client.h"
#include "game/localization/localization.h"
#include "platform/analytics/analytics_sdk.h"
#include "platform/native/desktop_plugin.h"

namespace game {
namespace {

// overlay is the layer's handle, with 0 meaning that none was added.
struct Installed {
  std::shared_ptr<platform::DesktopPlugin> plugin;
  int overlay = 0;
  engine::Connection pump;
};

Installed& I() {
  static Installed i;
  return i;
}

// Unpacks red from the top byte down to alpha in the lowest: 0xFF800040 gives about 1, 0.5, 0,
// 0.25.
engine::Color ToColor(uint32_t rgba) {
  return {((rgba >> 24) & 0xFF) / 255.f, ((rgba >> 16) & 0xFF) / 255.f, ((rgba >> 8) & 0xFF) / 255.f, (rgba & 0xFF) / 255.f};
}

platform::OverlayView View() {
  platform::OverlayView v;
  v.width = static_cast<float>(engine::Screen::width());
  v.height = static_cast<float>(engine::Screen::height());
  // The safe area's rectangle has its origin at the bottom left; the overlay's at the top left.
  engine::PixelRect safe = engine::Device::SafeAreaRect(engine::Screen::width(), engine::Screen::height());
  v.safeX = static_cast<float>(safe.x);
  // With a height of 1000 and a safe area at y 40, 900 high, the top inset is 1000 - 940 = 60.
  v.safeY = v.height - static_cast<float>(safe.y + safe.height);
  v.safeWidth = static_cast<float>(safe.width);
  v.safeHeight = static_cast<float>(safe.height);
  v.now = engine::Time::unscaledTime();
  return v;
}

void Paint(engine::OverlayCanvas& canvas) {
  if (!I().plugin) return;
  // Kept from frame to frame with their buffers: a steady frame's overlay allocates nothing.
  static platform::OverlayList list;
  static std::vector<engine::Vec2> pts;
  list.clear();
  I().plugin->PaintOverlay(list, View());
  for (const platform::OverlayShape& s : list) {
    // A clip width of zero or less means no clip; the flag keeps push and pop paired.
    bool clip = s.clipW > 0;
    if (clip) canvas.PushClip({s.clipX, s.clipY, s.clipW, s.clipH});
    switch (s.kind) {
      case platform::OverlayShape::Kind::RoundRect:
        // A color2 of 0 stands for none and repeats color, giving a plain fill.
        canvas.FillRoundRect({s.x, s.y, s.w, s.h}, s.radius, ToColor(s.color), ToColor(s.color2 ? s.color2 : s.color));
        break;
      case platform::OverlayShape::Kind::Circle:
        canvas.FillCircle({s.x, s.y}, s.w, ToColor(s.color));
        break;
      case platform::OverlayShape::Kind::Ring:
        canvas.FillRing({s.x, s.y}, s.w, s.h, s.from, s.to, ToColor(s.color));
        break;
      case platform::OverlayShape::Kind::Polygon: {
        pts.clear();
        // Points are flat x, y pairs; five values yield two points and the odd last one is
        // dropped.
        for (size_t i = 0; i + 1 < s.points.size(); i += 2) pts.push_back({s.points[i], s.points[i + 1]});
        canvas.FillPolygon(pts, ToColor(s.color));
        break;
      }
      case platform::OverlayShape::Kind::Text:
        canvas.DrawText(s.text, {s.x, s.y}, s.size, ToColor(s.color), s.align, ToColor(s.outlineColor));
        break;
    }
    if (clip) canvas.PopClip();
  }
}

}  // namespace

void DesktopServices::Install(std::unique_ptr<platform::NotifyService> notify) {
  // Removing the earlier layer and hook first keeps a repeated Install from drawing and pumping
  // twice.
  Uninstall();
  platform::DesktopHost host;
  host.dataDir = engine::Device::DataDir();
  host.logInfo = [](const std::string& l) { engine::Log::Info(l); };
  host.logError = [](const std::string& l) { engine::Log::Error(l); };
  host.unixMillis = [] { return engine::Clock::Source().UnixMillis(); };
  host.seconds = [] { return engine::Time::unscaledTime(); };
  host.inBackground = [] { return engine::App::paused(); };
  host.screenSize = [](int& w, int& h) {
    w = engine::Screen::width();
    h = engine::Screen::height();
  };
  host.openUrl = [](const std::string& url) { return engine::Device::OpenURL(url); };
  // The host is looked up on each call because it may not exist yet and is replaced by a restart.
  host.tvMode = [] { return Client::Ins() && Client::Ins()->Config->TVMode; };
  host.quit = [] { engine::App::Quit(); };
  host.locale = engine::Device::Language();
  host.language = [] {
    // The trailing slash is cut, so "fr/" becomes "fr"; an empty folder falls back to the device
    // language.
    std::string folder = Localization::PathOf(Localization::Language());  // "fr/"
    return folder.empty() ? engine::Device::Language() : folder.substr(0, folder.size() - 1);
  };
  host.notifyService = std::move(notify);
  I().plugin = std::make_shared<platform::DesktopPlugin>(std::move(host));
  platform::NativePlugin::SetIns(I().plugin);
  platform::AnalyticsSdk::SetIns(std::make_shared<platform::JsonLinesAnalytics>(
      engine::Device::DataDir() + "/analytics.jsonl", [] { return engine::Clock::Source().UnixMillis(); }));

  engine::OverlayLayer layer;
  layer.paint = Paint;
  layer.pointer = [](engine::OverlayEvent e, engine::Vec2 p) {
    if (!I().plugin) return false;
    // Any event other than Down and Move is passed on as Up.
    platform::OverlayPointer kind = e == engine::OverlayEvent::Down ? platform::OverlayPointer::Down
                                    : e == engine::OverlayEvent::Move ? platform::OverlayPointer::Move
                                                                      : platform::OverlayPointer::Up;
    return I().plugin->OverlayPointer(kind, p.x, p.y, View());
  };
  layer.modal = [] { return I().plugin && I().plugin->OverlayModal(); };
  I().overlay = engine::ScreenOverlay::Add(std::move(layer));
  // Answers and events reach the game at the start of the next frame, before its input and updates.
  I().pump = engine::App::OnPhase(engine::Phase::Input).Connect([] {
    if (I().plugin) I().plugin->Pump();
  }, -500);
}

void DesktopServices::Uninstall() {
  Installed& i = I();
  i.pump.Disconnect();
  if (i.overlay) engine::ScreenOverlay::Remove(i.overlay);
  // Cleared only while it is still this plug-in, so one set by other code since is left in place.
  if (i.plugin && platform::NativePlugin::Ins() == i.plugin.get()) platform::NativePlugin::SetIns(nullptr);
  platform::AnalyticsSdk::SetIns(nullptr);
  i = Installed{};
}

platform::DesktopPlugin* DesktopServices::Plugin() { return I().plugin.get(); }

}  // namespace game
