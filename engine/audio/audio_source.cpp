/*
 * Forwards a component's calls to the shared audio system under a source id that is created and
 * destroyed with the component. Volume, mute, loop and clip are kept here, while voices live in
 * the system.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {

AudioSource::AudioSource() : id_(Audio::Get().CreateSource()) {}

AudioSource::~AudioSource() { Audio::Get().DestroySource(id_); }

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  Audio::Get().SetSourceVolume(id_, volume_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  Audio::Get().SetSourceMute(id_, mute);
}

// Guards only the calls that start sound; stopping and pausing work on a disabled source too.
bool AudioSource::CanPlay(const char* what) const {
  if (gameObject() != nullptr && isActiveAndEnabled() && !IsDestroying()) return true;
  Log::Warning(std::string("AudioSource: cannot ") + what + " on a disabled source (" +
               (gameObject() ? name() : std::string("?")) + ")");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("play")) return;
  if (!clip_) {
    // Playing with no clip set silences the source, one-shots included, instead of leaving the old
    // clip running.
    Audio::Get().Stop(id_);
    return;
  }
  Audio::Get().Play(id_, clip_, loop_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource: PlayOneShot without a clip (" + name() + ")");
    return;
  }
  if (!CanPlay("play a one-shot")) return;
  Audio::Get().PlayOneShot(id_, clip, volumeScale);
}

void AudioSource::Stop() { Audio::Get().Stop(id_); }
void AudioSource::Pause() { Audio::Get().Pause(id_); }
void AudioSource::UnPause() { Audio::Get().Resume(id_); }
bool AudioSource::isPlaying() const { return Audio::Get().IsPlaying(id_); }

void AudioSource::OnDisable() { Stop(); }

// This pauses the whole system, not just this source.
void AudioSource::OnApplicationPause(bool paused) { Audio::Get().SetApplicationPaused(paused); }

}  // namespace engine
