// Tween components for the alpha and colour of a UI graphic or a sprite, and for a canvas group.
#pragma once

#include "engine/math.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "game/widgets/tweener_base.h"

namespace game {

// The target is the graphic on the object (image, text), else its sprite renderer.
class TweenAlpha : public TweenerBase {
 public:
  float from = 1, to = 1;
  float value() const;
  void SetValue(float a);
  static TweenAlpha* Begin(engine::GameObject* go, float duration, float alpha);
  void OnUpdate(float f, bool) override { SetValue(from * (1 - f) + to * f); }
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  std::string TypeName() const override { return "TweenAlpha"; }
};

class TweenCanvasGroupAlpha : public TweenerBase {
 public:
  float from = 1, to = 1;
  float value() const;
  void SetValue(float a);
  static TweenCanvasGroupAlpha* Begin(engine::GameObject* go, float duration, float alpha);
  void OnUpdate(float f, bool) override { SetValue(from * (1 - f) + to * f); }
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  std::string TypeName() const override { return "TweenCanvasGroupAlpha"; }
};

class TweenColor : public TweenerBase {
 public:
  engine::Color from = engine::Color::White(), to = engine::Color::White();
  engine::Color value() const;
  void SetValue(engine::Color c);
  static TweenColor* Begin(engine::GameObject* go, float duration, engine::Color color);
  void OnUpdate(float f, bool) override { SetValue(engine::Color::Lerp(from, to, f)); }
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  std::string TypeName() const override { return "TweenColor"; }
};

}  // namespace game
