// Ads through the native plug-in: a banner, interstitials, rewarded videos and the "native" and
// "float" ads the plug-in draws over a rectangle of the interface. Results come back as objects, once
// to `start` when the ad begins and once to `finish` when it ends; a rewarded video's `finish`
// carries "Status" true when it was watched to the end.
#pragma once

#include <functional>
#include <string>

#include "game/client/base_module.h"
#include "engine/math.h"
#include "game/core/jobject.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

class AdsModule : public BaseModule {
 public:
  using Result = std::function<void(JObjectPtr result)>;

  static constexpr const char* ADPlace_Banner = "ADPlace_1";
  static constexpr const char* ADPlace_Charge = "ADPlace_2";
  static constexpr const char* ADPlace_UpGrade = "ADPlace_3";
  static constexpr const char* ADPlace_HighBox = "ADPlace_4";
  static constexpr const char* ADPlace_Offline = "ADPlace_5";
  static constexpr const char* ADPlace_UpGradeByBuy = "ADPlace_6";

  // Completes the module start at once, then asks the plug-in to set its ads up.
  void Init(std::function<void()> cb) override;
  void Ready() override {}
  void Destroy() override {}

  void ShowBanner(const std::string& placement);
  void HideBanner();
  void ShowInter(const std::string& placement, Result start, Result finish);
  bool IsVideoReady(const std::string& placement);
  void ShowVideo(const std::string& placement, Result start, Result finish);
  // `mainCamera` renders the rectangle's interface; null for one drawn straight over the screen.
  void ShowNative(const engine::RectTransform* rect, const engine::Camera* mainCamera, const std::string& placement);
  void HideNative();
  void ShowFloat(const engine::RectTransform* rect, const engine::Camera* mainCamera, const std::string& placement);
  void HideFloat();

  // "left|top|width|height" of the rectangle as fractions of the screen, top measured from the top.
  static std::string GetCornerInfo(const engine::RectTransform* rect, const engine::Camera* mainCamera);
  // The same from the four world corners (bottom left, top left, top right, bottom right).
  static std::string GetCornerInfo(const engine::Vec3 corners[4], const engine::Camera* mainCamera);

 private:
  bool toldTutorialDone_ = false;  // "setTutorialDone" went to the plug-in in this session
};

}  // namespace game
