// Tween components for a rectangle's width and height, an image's fill (a slider bar), a number
// shown in a text, and an audio source's volume.
#pragma once

#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/widgets/tweener_base.h"

namespace game {

class TweenWidth : public TweenerBase {
 public:
  float from = 100, to = 100;
  float value() const;
  void SetValue(float w);
  static TweenWidth* Begin(engine::GameObject* go, float duration, float width);
  void OnUpdate(float f, bool) override { SetValue(from * (1 - f) + to * f); }
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  std::string TypeName() const override { return "TweenWidth"; }
};

class TweenHeight : public TweenerBase {
 public:
  float from = 100, to = 100;
  float value() const;
  void SetValue(float h);
  static TweenHeight* Begin(engine::GameObject* go, float duration, float height);
  void OnUpdate(float f, bool) override { SetValue(from * (1 - f) + to * f); }
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  std::string TypeName() const override { return "TweenHeight"; }
};

// The fill amount (0..1) of `slider`, the image on the object unless set.
class TweenSlider : public TweenerBase {
 public:
  float from = 0, to = 1;
  engine::Ref<engine::Image> slider;
  float value() const;
  void SetValue(float v);
  static TweenSlider* Begin(engine::GameObject* go, float duration, float fill);
  void OnUpdate(float f, bool) override { SetValue(from * (1 - f) + to * f); }
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  std::string TypeName() const override { return "TweenSlider"; }

 private:
  engine::Image* Target() const;
};

// A number counting from `from` to `to` in the text on the object, shown by `format` (whole numbers
// unless set).
class TweenText : public TweenerBase {
 public:
  float from = 0, to = 0;
  std::function<std::string(float)> format;
  float value() const { return current_; }
  void SetValue(float v);
  static TweenText* Begin(engine::GameObject* go, float duration, float number);
  void OnUpdate(float f, bool) override { SetValue(from * (1 - f) + to * f); }
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  std::string TypeName() const override { return "TweenText"; }

 private:
  float current_ = 0;
};

class TweenVolume : public TweenerBase {
 public:
  float from = 0, to = 1;
  float value() const;
  void SetValue(float v);
  static TweenVolume* Begin(engine::GameObject* go, float duration, float volume);
  void OnUpdate(float f, bool) override { SetValue(from * (1 - f) + to * f); }
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  std::string TypeName() const override { return "TweenVolume"; }
};

}  // namespace game
