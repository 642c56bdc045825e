// A volume-remembering player on an audio source (volume kept under `saveKey` in the device
// preferences), and the layout component that plays a random track of its list on its music player,
// holding it while a video ad plays.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/object.h"

namespace game {

class AudioPlayer : public engine::Component {
 public:
  std::string saveKey = "Vol";
  float defalutVol = 1;
  float _vol = 1;
  engine::Ref<engine::AudioSource> _source;

  float Vol() const { return _vol; }
  void SetVol(float volume);
  // The clip of a resource path ("Audio/MainMusic"), a downloaded patch first.
  void Play(const std::string& clipPath);
  // A null clip is a programming error (std::invalid_argument "clip").
  void Play(const engine::AudioClipPtr& clip);
  std::string TypeName() const override { return "AudioPlayer"; }

 protected:
  void Awake() override;
};

class AudioManager : public engine::Component {
 public:
  static inline AudioManager* instance = nullptr;
  engine::Ref<AudioPlayer> MusicPlayer, SfxPlayer, VoicePlayer;
  std::vector<std::string> MusicList;

  // Around a video ad.
  void OnVideoStart();
  void OnVideoFinish();
  // The index source for the random track (tests); null restores the random one.
  static void SetPick(std::function<size_t(size_t count)> pick);
  std::string TypeName() const override { return "AudioManager"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
