/*
 * Sizes the game area, the four bars and the safe-area panel from the screen's pixel size.
 * Enabling only marks a fit as pending; Update and the dimension callback then go through
 * FitIfChanged to Fit. Fit picks the canvas scale, sets the game area, and only then asks
 * GetSafeAreaRect for the part of the device's safe area inside it. MakeEdges supplies the bars,
 * which must be linked, like the canvas and the game area, before a fit can do anything.
 */
#include "game/widgets/screen_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/ui/image.h"
#include "platform/screen_shape.h"

namespace game {
namespace {

std::string RectText(const engine::Rect& r) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width, r.height);
  return buf;
}

void Show(engine::RectTransform* t, bool on) {
  if (t) t->gameObject()->SetActive(on);
}

}  // namespace

void ScreenFit::Awake() { ins_ = this; }

// Clears the pointer only when it is still this object, so destroying an older fitter does not
// drop a newer one.
void ScreenFit::OnDestroy() {
  if (ins_ == this) ins_ = nullptr;
}

void ScreenFit::OnEnable() { pending_ = true; }

void ScreenFit::Update() { FitIfChanged(); }

void ScreenFit::OnRectTransformDimensionsChange() {
  if (isActiveAndEnabled()) FitIfChanged();
}

void ScreenFit::FitIfChanged() {
  // The size check inside Fit() decides; this only keeps a failing check from repeating each frame.
  if (!pending_ && engine::Screen::width() == seenW_ && engine::Screen::height() == seenH_) return;
  Fit();
}

// When all four insets are zero, the screen's own safe area is used instead of the device's
// rectangle.
engine::Rect ScreenFit::DeviceSafeArea() {
  engine::SafeAreaInsets in = engine::Device::SafeArea();
  if (in.left || in.top || in.right || in.bottom) {
    engine::PixelRect p = engine::Device::SafeAreaRect(engine::Screen::width(), engine::Screen::height());
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.width),
            static_cast<float>(p.height)};
  }
  return engine::Screen::safeArea();
}

void ScreenFit::Fit() {
  // Recorded before any check, so a fit that stops early is not tried again until the size changes
  // or the component is enabled again.
  pending_ = false;
  int wPx = engine::Screen::width(), hPx = engine::Screen::height();
  seenW_ = wPx;
  seenH_ = hPx;
  if (!Canvas || !GameArea || !LeftEdge || !RightEdge || !TopEdge || !BottomEdge) return;
  // Height / width limits; the defaults give T = 2436 / 1125, about 2.165, and G = 4 / 3, about
  // 1.333.
  const float T = Tall.y / Tall.x, G = Wide.y / Wide.x;
  if (T < G) {
    engine::Log::Error("ScreenFit: Tall rate < Wide rate!");
    return;
  }
  engine::Vec2 screen(static_cast<float>(wPx), static_cast<float>(hPx));
  // lastSize is set only after the checks above pass, so calling Fit() directly still works at the
  // same size once the missing links are set.
  if (screen == lastSize) return;
  lastSize = screen;
  engine::Log::Info("ScreenFit: " + std::to_string(wPx) + " x " + std::to_string(hPx));

  // All bars start hidden because a previous shape may have shown the other pair.
  Show(LeftEdge.get(), false);
  Show(RightEdge.get(), false);
  Show(TopEdge.get(), false);
  Show(BottomEdge.get(), false);

  const float refW = Canvas->referenceResolution.x, refH = Canvas->referenceResolution.y;
  const float W = screen.x, H = screen.y;
  float scale;
  engine::Vec2 area;
  // `scale` is canvas units per pixel. A screen taller than the reference matches its width, any
  // other matches its height, so the canvas is never smaller than the reference on either axis.
  if (refH / refW < H / W) {
    scale = refW / W;
    engine::Vec2 v = screen * scale;
    if (H / W >= T) {
      // With a 1080 x 1920 reference, a 1080 x 2400 screen has scale 1 and a game height of about
      // 2338.6; half the rest is 30.7, so each bar is 31. Rounding up overlaps the area slightly
      // instead of leaving a gap.
      float bar = std::ceil((v.y - T * v.x) * 0.5f);
      TopEdge->SetSizeWithCurrentAnchors(1, bar);
      BottomEdge->SetSizeWithCurrentAnchors(1, bar);
      Show(TopEdge.get(), true);
      Show(BottomEdge.get(), true);
      area = {v.x, T * v.x};
    } else {
      area = v;
    }
  } else {
    scale = refH / H;
    engine::Vec2 v = screen * scale;
    // Tested before the `Wide` limit, which would otherwise give a landscape screen side bars.
    if (FillLandscape && platform::IsLandscape(W, H)) {
      area = v;
    } else if (H / W < G) {
      // With the same reference and a 2048 x 2048 screen, v is 1920 x 1920, the area is 1440 wide
      // and each side bar is 240.
      float bar = std::ceil((v.x - v.y / G) * 0.5f);
      LeftEdge->SetSizeWithCurrentAnchors(0, bar);
      RightEdge->SetSizeWithCurrentAnchors(0, bar);
      Show(LeftEdge.get(), true);
      Show(RightEdge.get(), true);
      area = {v.y / G, v.y};
    } else {
      area = v;
    }
  }
  // Must come before the safe-area step, which clips against this object's world rectangle.
  GameArea->SetSize(area);

  if (!SafeArea) return;
  engine::Rect r = GetSafeAreaRect(scale, GameArea->WorldRect());
  engine::Vec3 centre = SafeArea->position();
  SafeArea->SetPosition({r.center().x, r.center().y, centre.z});
  // A rectangle that holds the whole reference is used at scale 1. Otherwise the panel shrinks by
  // the smaller ratio and its size is divided by it, so it still covers the rectangle: 1080 x 1800
  // gives scale 0.9375 and size 1152 x 1920.
  if (r.width >= refW && r.height >= refH) {
    SafeArea->SetLocalScale({1, 1, 0});
    SafeArea->SetSize({r.width, r.height});
  } else {
    float sx = r.width / refW, sy = r.height / refH;
    if (sx < sy) {
      SafeArea->SetLocalScale({sx, sx, 0});
      SafeArea->SetSize({refW, sx > 0 ? r.height / sx : refH});
    } else {
      SafeArea->SetLocalScale({sy, sy, 0});
      // The zero test matters for the empty rectangle returned when nothing overlaps: both ratios
      // are 0, and the size falls back to the reference.
      SafeArea->SetSize({sy > 0 ? r.width / sy : refW, refH});
    }
  }
}

engine::Rect ScreenFit::GetSafeAreaRect(float scale, const engine::Rect& gameArea) const {
  engine::Rect safe = DeviceSafeArea();
  engine::Log::Info("SafeArea: " + RectText(safe));
  // Gives the strip below the safe area back to it while the top edge stays put: y 100 with height
  // 2200 becomes y 0 with height 2300.
  if (!BottomMargin && safe.y > 0) {
    safe.height += safe.y;
    safe.y = 0;
  }
  const float W = static_cast<float>(engine::Screen::width()), H = static_cast<float>(engine::Screen::height());
  // Moves the origin from the bottom left to the screen centre, then scales: on a 2400-pixel-high
  // screen at scale 1, y 100 becomes -1100.
  engine::Rect c((safe.x - W / 2) * scale, (safe.y - H / 2) * scale, safe.width * scale, safe.height * scale);
  if (!c.Overlaps(gameArea)) return {};
  float x0 = std::max(c.x, gameArea.x), y0 = std::max(c.y, gameArea.y);
  float x1 = std::min(c.xMax(), gameArea.xMax()), y1 = std::min(c.yMax(), gameArea.yMax());
  return {x0, y0, x1 - x0, y1 - y0};
}

void ScreenFit::MakeEdges(engine::Transform* parent, engine::Color color) {
  struct Edge {
    const char* name;
    engine::Vec2 min, max, pivot;
    engine::Ref<engine::RectTransform> ScreenFit::*slot;
  };
  // Anchors stretch each bar along one side of the parent, and the pivot lies on that same side,
  // so the thickness set by Fit grows inward. The last column is the member that receives the
  // link.
  const Edge edges[] = {{"TopEdge", {0, 1}, {1, 1}, {0.5f, 1}, &ScreenFit::TopEdge},
                        {"BottomEdge", {0, 0}, {1, 0}, {0.5f, 0}, &ScreenFit::BottomEdge},
                        {"LeftEdge", {0, 0}, {0, 1}, {0, 0.5f}, &ScreenFit::LeftEdge},
                        {"RightEdge", {1, 0}, {1, 1}, {1, 0.5f}, &ScreenFit::RightEdge}};
  for (const Edge& e : edges) {
    auto* rt = static_cast<engine::RectTransform*>(engine::CreateUIObject(e.name, parent)->transform());
    rt->SetAnchors(e.min, e.max);
    rt->SetPivot(e.pivot);
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    rt->gameObject()->AddComponent<engine::Image>()->color = color;
    rt->gameObject()->SetActive(false);
    this->*e.slot = engine::Ref(rt);
  }
}

}  // namespace game
