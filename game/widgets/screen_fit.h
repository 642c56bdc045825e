// Fits the portrait layout to any screen shape: the game area keeps a shape between `Wide` and `Tall`
// (height / width), bars fill what lies outside it, and an optional panel is fitted into the device's
// safe area. Runs on the frame after it is enabled and again whenever the screen's pixel size changes.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {

class ScreenFit : public engine::Component {
 public:
  static ScreenFit* Ins() { return ins_; }

  engine::Ref<engine::Canvas> Canvas;
  engine::Vec2 Tall{1125, 2436};
  engine::Vec2 Wide{3, 4};
  bool BottomMargin = true;
  // A screen wider than it is tall gets a game area over the whole canvas and no bars (the home
  // screen arranges itself for it).
  bool FillLandscape = false;
  engine::Ref<engine::RectTransform> GameArea;
  engine::Ref<engine::RectTransform> SafeArea;
  engine::Ref<engine::RectTransform> LeftEdge, RightEdge, TopEdge, BottomEdge;
  engine::Vec2 lastSize{0, 0};

  // Makes the four bars beyond the game area under `parent` (hidden until a fit shows them), in the
  // given colour, and links them to this fitter.
  void MakeEdges(engine::Transform* parent, engine::Color color);
  // Runs the fitting now for the current screen size (it stops when that size was handled already).
  void Fit();
  // The device's safe area in canvas units around the screen centre, clipped to `gameArea`; the
  // empty rectangle when they do not overlap.
  engine::Rect GetSafeAreaRect(float scale, const engine::Rect& gameArea) const;
  // The device's safe area in pixels (origin bottom left).
  static engine::Rect DeviceSafeArea();

  std::string TypeName() const override { return "ScreenFit"; }
  void OnRectTransformDimensionsChange() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FitIfChanged();
  static inline ScreenFit* ins_ = nullptr;
  bool pending_ = false;
  int seenW_ = -1, seenH_ = -1;
};

}  // namespace game
