/*
 * Plays clips at a remembered volume and starts a random music track. AudioPlayer reads its volume
 * in Awake, and Play goes by that volume and by the source's loop flag. AudioManager picks a path
 * from MusicList in Start, hands it to MusicPlayer, and pauses or resumes that player's source
 * around a video.
 */
#include "game/widgets/audio_player.h"

#include <random>
#include <stdexcept>

#include "engine/random.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "game/core/pref_store.h"

namespace game {

void AudioPlayer::Awake() {
  if (!_source) _source = engine::Ref(GetComponent<engine::AudioSource>());
  _vol = PrefStore::GetFloat(saveKey, defalutVol);
  if (_source) _source->SetVolume(_vol);
}

void AudioPlayer::SetVol(float volume) {
  _vol = volume;
  if (_source) {
    _source->SetVolume(volume);
    // At zero the source is stopped as well, and Play ignores clips until the volume goes up
    // again. Raising it does not restart the stopped clip.
    if (volume <= 0) _source->Stop();
  }
  PrefStore::SetFloat(saveKey, volume);
}

void AudioPlayer::Play(const std::string& clipPath) {
  auto file = engine::Resources::FindFile(clipPath, {".wav", ".ogg"});
  if (!file) {
    engine::Log::Error("AudioPlayer: no clip " + clipPath);
    return;
  }
  Play(engine::AudioClip::Load(*file));
}

void AudioPlayer::Play(const engine::AudioClipPtr& clip) {
  if (!clip) throw std::invalid_argument("clip");
  if (_vol <= 0 || !_source) return;
  if (!_source->loop()) {
    _source->PlayOneShot(clip);
  } else {
    // A looping source holds one clip at a time, so the old one is stopped before the swap.
    _source->Stop();
    _source->SetClip(clip);
    _source->Play();
  }
}

void AudioManager::Awake() { instance = this; }

void AudioManager::OnDestroy() {
  // Cleared only if it still points here, since a newer manager may have taken the slot in its
  // Awake.
  if (instance == this) instance = nullptr;
}

void AudioManager::Start() {
  if (!MusicPlayer || MusicList.empty()) return;
  std::mt19937& rng = engine::Random::Engine();
  // Both ends of the distribution are included, hence size() - 1: three tracks give 0 to 2. The
  // return on an empty list also keeps this subtraction from wrapping around.
  MusicPlayer->Play(MusicList[std::uniform_int_distribution<size_t>(0, MusicList.size() - 1)(rng)]);
}

void AudioManager::OnVideoStart() {
  if (MusicPlayer && MusicPlayer->_source) MusicPlayer->_source->Pause();
}

void AudioManager::OnVideoFinish() {
  if (MusicPlayer && MusicPlayer->_source) MusicPlayer->_source->UnPause();
}

}  // namespace game
