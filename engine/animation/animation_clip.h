// An animation clip: keyframe tracks over time for objects at paths below the animated object
// ("" is the object itself, "Panel/Icon" a descendant). Tracks: local position (the anchored
// position for UI objects), rotation about z, local scale, alpha (of a CanvasGroup, else a UI graphic,
// else a sprite renderer), sprite frames (of a sprite renderer, else an image) and timed events.
// Between two keys a value moves by the ease of the earlier key; before the first key it holds the
// first value, after the last the last value.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render/sprite.h"
#include "engine/tween/ease.h"

namespace engine {

class GameObject;

struct FloatKey {
  float time = 0;
  float value = 0;
  Ease ease = Ease::Linear;
};
struct Vec3Key {
  float time = 0;
  Vec3 value;
  Ease ease = Ease::Linear;
};
struct SpriteKey {
  float time = 0;
  SpritePtr sprite;
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name = "", bool loop = false) : name(std::move(name)), loop(loop) {}

  std::string name;
  bool loop = false;

  // The clip's length: the last key's time unless set.
  float length() const { return length_ >= 0 ? length_ : autoLength_; }
  AnimationClip& SetLength(float seconds) { length_ = seconds; return *this; }

  AnimationClip& Position(const std::string& path, std::vector<Vec3Key> keys);
  AnimationClip& Rotation(const std::string& path, std::vector<FloatKey> keys);
  AnimationClip& Scale(const std::string& path, std::vector<Vec3Key> keys);
  AnimationClip& Alpha(const std::string& path, std::vector<FloatKey> keys);
  AnimationClip& Sprites(const std::string& path, std::vector<SpriteKey> keys);
  // Runs `fn` when playback passes `time` (once per pass; every loop of a looping clip).
  AnimationClip& Event(float time, std::function<void()> fn);

  // Writes every track's value at `time` into the objects below `root`.
  void Sample(GameObject* root, float time) const;
  // Runs the events with from < time <= to (from < 0 includes time 0).
  void FireEvents(float from, float to) const;

 private:
  enum class Property { Position, Rotation, Scale, Alpha, Sprite };
  struct Track {
    std::string path;
    Property property;
    std::vector<Vec3Key> keys;       // rotation and alpha use x
    std::vector<SpriteKey> sprites;
  };
  void Add(Track t, float lastTime);
  std::vector<Track> tracks_;
  std::vector<std::pair<float, std::function<void()>>> events_;
  float length_ = -1, autoLength_ = 0;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
