/*
 * Plays effects through two sources, one for one-shots and one for loops, with clips looked up by
 * enum value. Awake must run first: it publishes `instance`, fills in missing sources and loads
 * empty clip tables. The stored switch acts by muting both sources, applied at start and whenever
 * SetEnabled changes it.
 */
#include "game/widgets/sound.h"

#include <stdexcept>

#include "engine/log.h"
#include "engine/resources.h"
#include "game/core/pref_store.h"

namespace game {

const char* Sound::Name(Others type) {
  switch (type) {
    case Others::Goal: return "Goal";
    case Others::Merge: return "Merge";
    case Others::Return: return "Return";
    case Others::Start: return "Start";
    case Others::Unswap: return "Unswap";
    case Others::Buy: return "Buy";
    case Others::MergeNew: return "MergeNew";
    case Others::LevelUp: return "LevelUp";
    case Others::BoxOpen: return "BoxOpen";
  }
  return "";
}

// A missing file is logged and yields an empty clip rather than null, so the tables filled in
// Awake keep one entry per enum value.
engine::AudioClipPtr Sound::LoadClip(const std::string& name) {
  auto file = engine::Resources::FindFile("Audio/" + name, {".wav", ".ogg"});
  if (!file) {
    engine::Log::Error("Sound: no clip Audio/" + name);
    return engine::AudioClip::Empty(name);
  }
  return engine::AudioClip::Load(*file);
}

void Sound::Awake() {
  instance = this;
  // Taken before any source is added: the first existing one serves one-shots and the second
  // loops, and each that is lacking is created.
  auto sources = gameObject()->GetComponents<engine::AudioSource>();
  if (!audioSource)
    audioSource = engine::Ref(sources.size() > 0 ? sources[0] : gameObject()->AddComponent<engine::AudioSource>());
  if (!loopAudioSource) {
    loopAudioSource = engine::Ref(sources.size() > 1 ? sources[1] : gameObject()->AddComponent<engine::AudioSource>());
    loopAudioSource->SetLoop(true);
  }
  if (buttonClips.empty()) buttonClips.push_back(LoadClip("Button"));
  // Pushed in enum order, since Clip() indexes by the enum's number. BoxOpen is the loop's bound,
  // so a value added after it needs this bound and Name() extended.
  if (otherClips.empty())
    for (int i = 0; i <= static_cast<int>(Others::BoxOpen); ++i) otherClips.push_back(LoadClip(Name(static_cast<Others>(i))));
}

void Sound::Start() { UpdateSetting(); }

void Sound::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool Sound::IsEnabled() { return PrefStore::GetInt(kEnabledKey, 1) == 1; }

bool Sound::IsMuted() const { return audioSource ? audioSource->mute() : !IsEnabled(); }

// The order matters: UpdateSetting reads the stored value back.
void Sound::SetEnabled(bool enabled) {
  PrefStore::SetInt(kEnabledKey, enabled ? 1 : 0);
  UpdateSetting();
}

void Sound::UpdateSetting() {
  bool muted = !IsEnabled();
  if (audioSource) audioSource->SetMute(muted);
  if (loopAudioSource) loopAudioSource->SetMute(muted);
}

// Throws for an index outside the table, so a caller that supplies its own shorter table fails
// loudly. The reference returned points into the table.
const engine::AudioClipPtr& Sound::Clip(const std::vector<engine::AudioClipPtr>& clips, int index) const {
  if (index < 0 || index >= static_cast<int>(clips.size()))
    throw std::out_of_range("Sound: no clip at index " + std::to_string(index));
  return clips[static_cast<size_t>(index)];
}

void Sound::Play(const engine::AudioClipPtr& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip, 1);
}

// The switch is checked here because UpdateSetting mutes only this component's two sources, not
// one passed in.
void Sound::Play(engine::AudioSource* source) {
  if (source && IsEnabled()) source->Play();
}

void Sound::PlayButton(Button type) {
  const auto& clip = Clip(buttonClips, static_cast<int>(type));
  if (audioSource && clip) audioSource->PlayOneShot(clip, 1);
}

void Sound::Play(Others type, float volume) {
  // Looked up before the source test, so a bad index throws even when there is no source.
  const auto& clip = Clip(otherClips, static_cast<int>(type));
  if (!audioSource) return;
  audioSource->SetVolume(volume);
  if (clip) audioSource->PlayOneShot(clip, 1);
}

void Sound::PlayLooping(Others type, float volume) {
  const auto& clip = Clip(otherClips, static_cast<int>(type));
  if (!loopAudioSource) return;
  loopAudioSource->SetVolume(volume);
  // There is a single loop source, so a new loop replaces the one before it.
  loopAudioSource->SetClip(clip);
  loopAudioSource->SetLoop(true);
  loopAudioSource->Play();
}

void Sound::StopLooping() {
  if (loopAudioSource) loopAudioSource->Stop();
}

// Pausing instead of stopping keeps the position, so ADFinish resumes the loop where it was.
void Sound::ADStart() {
  if (loopAudioSource) loopAudioSource->Pause();
}

void Sound::ADFinish() {
  if (loopAudioSource) loopAudioSource->UnPause();
}

}  // namespace game
