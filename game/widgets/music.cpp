/*
 * Plays one looping track at a time and moves between tracks with a fade. Play checks the request
 * and starts the Switch routine, which lowers the volume, swaps the clip and restores the volume.
 * The stored on/off setting is read when a clip is about to start and in UpdateSetting.
 */
#include "game/widgets/music.h"

#include <stdexcept>

#include "game/core/pref_store.h"
#include "game/widgets/sound.h"

namespace game {

void Music::Awake() {
  instance = this;
  if (!audioSource) {
    audioSource = engine::Ref(GetComponent<engine::AudioSource>());
    if (!audioSource) audioSource = engine::Ref(gameObject()->AddComponent<engine::AudioSource>());
  }
  audioSource->SetLoop(true);
  // The null first entry stands for None, so that a Type can index the list directly.
  if (musicClips.empty()) musicClips = {nullptr, Sound::LoadClip("MainMusic"), Sound::LoadClip("SpeedX2")};
}

void Music::OnDisable() {
  switchRoutine_ = 0;
  switching_ = false;
}  // routines end with their owner's deactivation

void Music::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool Music::IsEnabled() { return PrefStore::GetInt(kEnabledKey, 1) == 1; }

bool Music::IsMuted() const { return audioSource ? audioSource->mute() : !IsEnabled(); }

void Music::SetEnabled(bool enabled, bool updateMusic) {
  PrefStore::SetInt(kEnabledKey, enabled ? 1 : 0);
  if (updateMusic) UpdateSetting();
}

void Music::UpdateSetting() {
  if (!audioSource) return;
  if (!IsEnabled()) {
    if (switchRoutine_) StopRoutine(switchRoutine_);
    switchRoutine_ = 0;
    switching_ = false;
    audioSource->Stop();
    // A fade cut short may have left the volume low.
    audioSource->SetVolume(1);
  } else {
    Play();
  }
}

void Music::Play(Type type) {
  if (type == Type::None) return;
  int index = static_cast<int>(type);
  if (index >= static_cast<int>(musicClips.size()))
    throw std::out_of_range("Music: no clip for type " + std::to_string(index));
  if (!audioSource) return;
  // During a switch currentType may still name the old track, so the request goes on and replaces
  // the fade.
  if (type == currentType && audioSource->isPlaying() && !switching_) return;
  if (!isActiveAndEnabled()) return;
  // A newer switch replaces one still fading: the fade goes on from the volume reached.
  if (switchRoutine_) StopRoutine(switchRoutine_);
  switchRoutine_ = 0;
  switching_ = true;
  engine::RoutineId id = StartRoutine(Switch(type));
  // If Switch has already finished inside StartRoutine, switching_ is false again and the id of an
  // ended routine is not kept.
  if (switching_) switchRoutine_ = id;
}

engine::Routine Music::Switch(Type type) {
  // From volume 1 the steps are 0.8, 0.6, 0.4, 0.2 and about 0, half a second in all.
  while (audioSource && audioSource->volume() >= 0.1f) {
    audioSource->SetVolume(audioSource->volume() - 0.2f);
    co_await engine::WaitForSeconds(0.1f);
  }
  if (audioSource) {
    audioSource->Stop();
    currentType = type;
    audioSource->SetClip(musicClips[static_cast<size_t>(type)]);
    // With music off the clip and type are still set, so that turning it on can start this track.
    if (IsEnabled()) audioSource->Play();
    audioSource->SetVolume(1);
  }
  switching_ = false;
  switchRoutine_ = 0;
}

void Music::Stop() {
  if (audioSource) audioSource->Stop();
}

}  // namespace game
