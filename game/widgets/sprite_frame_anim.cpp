/*
 * Turns elapsed time into a frame index and shows that sprite. Play resets the clock and shows
 * frame 0; Update then advances it until a single run ends or stop_anim clears is_playing.
 */
#include "game/widgets/sprite_frame_anim.h"

#include "engine/time.h"

namespace game {

void SpriteFrameAnim::Start() {
  if (!spriteRender) spriteRender = engine::Ref(GetComponent<engine::SpriteRenderer>());
  if (play_onload && sprite_frames.size() >= 2) Play(is_loop);
}

void SpriteFrameAnim::Play(bool loop) {
  if (sprite_frames.size() < 2) return;
  is_loop = loop;
  is_playing = true;
  played_time = 0;
  _coldTime = 0;
  Show(0);
}

void SpriteFrameAnim::Update() {
  if (!is_playing) return;
  const float dt = engine::Time::deltaTime();
  // Time spent in the pause is not added to played_time, so the loop continues from where it
  // wrapped.
  if (_coldTime > 0) {
    _coldTime -= dt;
    return;
  }
  const int count = static_cast<int>(sprite_frames.size());
  if (count == 0 || duration <= 0) return;
  played_time += dt;
  int index = static_cast<int>(played_time / duration);
  if (is_loop) {
    // Subtracting whole loops keeps the remainder: four frames of 0.1 s at 0.45 s wrap to 0.05 s,
    // frame 0. Repeating it covers a long frame that spans several loops.
    while (index >= count) {
      played_time -= count * duration;
      index -= count;
      _coldTime = ColdTime;
    }
  } else if (index >= count) {
    is_playing = false;
    played_time = 0;
    return;
  }
  Show(index);
}

void SpriteFrameAnim::Show(int index) {
  frame_ = index;
  if (spriteRender && index >= 0 && index < static_cast<int>(sprite_frames.size()))
    spriteRender->SetSprite(sprite_frames[static_cast<size_t>(index)]);
}

}  // namespace game
