// The one-line tip shown over everything for two seconds ("Not enough coins").
//
//   CommonTip::Show(LocalizedUtil::t("NoEnoughCoin"));
//
// Made from the template "UI/CommonTip" on first use, placed under the scene object "Canvas", and kept
// (inactive) between tips. A new tip replaces the one showing and starts its fade again.
#pragma once

#include <string>

#include "engine/tween/tween.h"
#include "game/core/singleton.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CommonTip : public Singleton<CommonTip> {
 public:
  static constexpr float kFadeIn = 0.2f, kHold = 1.2f, kFadeOut = 0.6f;

  engine::CanvasGroup* CanvasGroup = nullptr;  // fades the whole tip
  engine::Text* Content = nullptr;             // the line
  engine::RectTransform* panel = nullptr;      // the back, sized to the line
  engine::Sequence se;                         // the running fade

  static void Show(const std::string& text);

  std::string TypeName() const override { return "CommonTip"; }

 private:
  void Play(const std::string& text);
  void FitPanel();
};

}  // namespace game
