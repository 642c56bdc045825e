// A component that plays audio clips: a main clip (looped or once) and overlapping one-shots, with
// its own volume and mute. Disabling the component or deactivating its object stops it.
#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/object.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }  // takes effect at the next Play
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1, applies to what plays now
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }  // takes effect at the next Play
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // Plays `clip` from the start (replacing what the main clip was playing).
  void Play();
  // Plays a clip over whatever this source plays, at `volumeScale` × the source's volume.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  // Stops the main clip and the one-shots.
  void Stop();
  void Pause();
  void UnPause();
  // True while something plays and is not paused (a muted source still plays).
  bool isPlaying() const;

  AudioSourceId sourceId() const { return id_; }
  std::string TypeName() const override { return "AudioSource"; }
  void OnApplicationPause(bool paused) override;

 protected:
  void OnDisable() override;

 private:
  bool CanPlay(const char* what) const;

  AudioSourceId id_;
  AudioClipPtr clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
};

}  // namespace engine
