// The effect player: one source for one-shot effects, a second one for looping effects (paused while
// a video ad plays), clip tables by `Sound::Button` and `Sound::Others`, and the persistent on/off
// switch "sound_enabled" (int 1/0; missing counts as on).
//
//   Sound::instance->Play(Sound::Others::Buy, 1);
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/object.h"

namespace game {

class Sound : public engine::Component {
 public:
  enum class Button { Default = 0 };
  enum class Others { Goal = 0, Merge, Return, Start, Unswap, Buy, MergeNew, LevelUp, BoxOpen };
  static constexpr const char* kEnabledKey = "sound_enabled";

  static inline Sound* instance = nullptr;

  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioSource> loopAudioSource;
  std::vector<engine::AudioClipPtr> buttonClips;  // by Sound::Button
  std::vector<engine::AudioClipPtr> otherClips;   // by Sound::Others

  static bool IsEnabled();
  bool IsMuted() const;
  void SetEnabled(bool enabled);
  void Play(const engine::AudioClipPtr& clip);
  void Play(engine::AudioSource* source);
  void PlayButton(Button type);
  void Play(Others type, float volume);
  void PlayLooping(Others type, float volume);
  void StopLooping();
  void UpdateSetting();
  void ADStart();
  void ADFinish();

  // The game's generated clips, from Resources/Audio/<Name>.wav (or .ogg).
  static engine::AudioClipPtr LoadClip(const std::string& name);
  static const char* Name(Others type);

  std::string TypeName() const override { return "Sound"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  const engine::AudioClipPtr& Clip(const std::vector<engine::AudioClipPtr>& clips, int index) const;
};

}  // namespace game
