/*
 * Loads the arcade's clips once in Awake and plays them by name through a static call, while a
 * second source loops the music, so one-shots leave the music's clip and loop setting alone.
 */
#include "game/shooter/shooter_sound.h"

#include "game/widgets/music.h"
#include "game/widgets/sound.h"

namespace game {

void ShooterSound::Awake() {
  Ins = this;
  source = engine::Ref(GetComponent<engine::AudioSource>());
  if (!source) source = engine::Ref(gameObject()->AddComponent<engine::AudioSource>());
  for (const char* name : {"Shot", "Hit", "Explode", "PowerUp"}) clips_[name] = Sound::LoadClip(name);
  music = engine::Ref(gameObject()->AddComponent<engine::AudioSource>());
  music->SetLoop(true);
  music->SetClip(Sound::LoadClip("ArcadeMusic"));
}

void ShooterSound::Start() {
  if (music && Music::IsEnabled()) music->Play();
}

void ShooterSound::OnDestroy() {
  if (Ins == this) Ins = nullptr;
}

void ShooterSound::Play(const std::string& name, float volume) {
  // A missing instance, a switched-off sound, an unknown name or an empty clip all end in silence,
  // so callers need no checks.
  if (!Ins || !Ins->source || !Sound::IsEnabled()) return;
  auto it = Ins->clips_.find(name);
  if (it == Ins->clips_.end() || !it->second) return;
  Ins->source->PlayOneShot(it->second, volume);
}

}  // namespace game
