/*
 * Forwards ad requests to the native plug-in by method name, with text arguments. The plug-in is
 * looked up through the client on every request; without it the request is dropped, its callbacks
 * do not run, and IsVideoReady answers false. Native and float ads also send their place on the
 * screen, which GetCornerInfo works out from the rectangle's world corners.
 */
#include "game/client/ads_module.h"

#include <charconv>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/client/client.h"
#include "game/core/utils.h"

namespace game {
namespace {

NativeModule* Native() { return Client::Ins() ? Client::Ins()->Native : nullptr; }

// A single-precision number in its shortest form that reads back the same ("0.5", "1", "-0.25").
std::string FloatText(float v) {
  // The buffer has ample room for the shortest form of any float. to_chars ignores the locale, so
  // the decimal point stays a dot; on an error the result is empty.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, ec == std::errc() ? end : buf);
}

}  // namespace

void AdsModule::Init(std::function<void()> cb) {
  // The callback runs even when there is no plug-in, so the module start never waits for ads.
  if (cb) cb();
  if (NativeModule* n = Native()) n->Call("initAds");
}

void AdsModule::ShowBanner(const std::string& placement) {
  if (NativeModule* n = Native()) n->Call("showBannerAds", {placement});
}

void AdsModule::HideBanner() {
  if (NativeModule* n = Native()) n->Call("hideBannerAds");
}

void AdsModule::ShowInter(const std::string& placement, Result start, Result finish) {
  NativeModule* n = Native();
  if (!n) return;
  // The plug-in leaves a new player alone until the tutorial is over; it learns that from us.
  if (!toldTutorialDone_ && Utils::IsGuideDone()) {
    n->Call("setTutorialDone");
    toldTutorialDone_ = true;
  }
  n->Call("showInterAds", {placement, n->Wrap(std::move(start)), n->Wrap(std::move(finish))});
}

bool AdsModule::IsVideoReady(const std::string& placement) {
  NativeModule* n = Native();
  return n && n->CallBool("isVideoAdsReady", {placement});
}

void AdsModule::ShowVideo(const std::string& placement, Result start, Result finish) {
  if (NativeModule* n = Native()) n->Call("showVideoAds", {placement, n->Wrap(std::move(start)), n->Wrap(std::move(finish))});
}

void AdsModule::ShowNative(const engine::RectTransform* rect, const engine::Camera* mainCamera, const std::string& placement) {
  // GetCornerInfo dereferences the rectangle, so null has to stop here; a null camera is allowed.
  if (!rect) {
    engine::Log::Error("[AdModule]:ShowNative Rect is NULL");
    return;
  }
  if (NativeModule* n = Native()) n->Call("showNativeAds", {placement, GetCornerInfo(rect, mainCamera)});
}

void AdsModule::HideNative() {
  if (NativeModule* n = Native()) n->Call("hideNativeAds");
}

void AdsModule::ShowFloat(const engine::RectTransform* rect, const engine::Camera* mainCamera, const std::string& placement) {
  if (!rect) {
    engine::Log::Error("[AdModule]:ShowFloat Rect is NULL");
    return;
  }
  if (NativeModule* n = Native()) n->Call("showFloatAds", {placement, GetCornerInfo(rect, mainCamera)});
}

void AdsModule::HideFloat() {
  if (NativeModule* n = Native()) n->Call("hideFloatAds");
}

std::string AdsModule::GetCornerInfo(const engine::RectTransform* rect, const engine::Camera* mainCamera) {
  engine::Vec3 corners[4];
  rect->GetWorldCorners(corners);
  return GetCornerInfo(corners, mainCamera);
}

// Only two opposite corners are used, so a rotation of the rectangle is not passed on. World y
// grows upwards, hence the flipped top. On a 1000 by 2000 screen without a camera, a top left of
// (250, 1500) and a bottom right of (750, 1000) give "0.25|0.25|0.5|0.25".
std::string AdsModule::GetCornerInfo(const engine::Vec3 corners[4], const engine::Camera* mainCamera) {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  auto viewport = [&](engine::Vec3 world) -> engine::Vec2 {
    if (mainCamera) {
      engine::Vec3 screen = mainCamera->WorldToScreenPoint(world);
      return {screen.x / w, screen.y / h};
    }
    return {world.x / w, world.y / h};
  };
  engine::Vec2 tl = viewport(corners[1]), br = viewport(corners[3]);
  return FloatText(tl.x) + "|" + FloatText(1 - tl.y) + "|" + FloatText(br.x - tl.x) + "|" + FloatText(tl.y - br.y);
}

}  // namespace game
