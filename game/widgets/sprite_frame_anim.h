// Frame-by-frame sprite animation on the object's sprite renderer: `duration` seconds per frame,
// looping (with an optional pause of `ColdTime` between loops) or once (the last frame stays).
// Fewer than two frames never play.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class SpriteFrameAnim : public engine::Component {
 public:
  std::vector<engine::SpritePtr> sprite_frames;
  float duration = 0.1f;
  bool is_loop = false;
  bool play_onload = false;
  float ColdTime = 0;

  float played_time = 0;
  bool is_playing = false;
  float _coldTime = 0;
  engine::Ref<engine::SpriteRenderer> spriteRender;

  void play_loop() { Play(true); }
  void play_once() { Play(false); }
  void stop_anim() { is_playing = false; }
  int currentFrame() const { return frame_; }

  std::string TypeName() const override { return "SpriteFrameAnim"; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Play(bool loop);
  void Show(int index);
  int frame_ = -1;
};

}  // namespace game
