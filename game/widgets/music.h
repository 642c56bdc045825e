// The music player: one looping source, clips by `Music::Type`, the persistent switch
// "music_enabled" (int 1/0; missing counts as on), and a switch between tracks that fades the
// current one out in five 0.1 s steps before the next starts.
//
//   Music::instance->Play(Music::Type::SpeedX2);
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/object.h"

namespace game {

class Music : public engine::Component {
 public:
  enum class Type { None = 0, MainMusic, SpeedX2 };
  static constexpr const char* kEnabledKey = "music_enabled";

  static inline Music* instance = nullptr;

  engine::Ref<engine::AudioSource> audioSource;
  std::vector<engine::AudioClipPtr> musicClips;  // by Music::Type (None has no clip)
  Type currentType = Type::None;

  static bool IsEnabled();
  bool IsMuted() const;
  void SetEnabled(bool enabled, bool updateMusic);
  void Play(Type type);
  void Play() { Play(currentType); }
  void Stop();
  void UpdateSetting();
  // True while a switch between tracks runs.
  bool switching() const { return switching_; }

  std::string TypeName() const override { return "Music"; }

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine Switch(Type type);
  engine::RoutineId switchRoutine_ = 0;
  bool switching_ = false;
};

}  // namespace game
