// The arcade mode's sound: one source in the scene plays the mode's clips ("Audio/<Name>") as
// one-shots while the player's sound switch is on, another loops the mode's own music
// ("Audio/ArcadeMusic") while the music switch is on.
#pragma once

#include <map>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/object.h"

namespace game {

class ShooterSound : public engine::Component {
 public:
  static inline ShooterSound* Ins = nullptr;
  engine::Ref<engine::AudioSource> source;
  engine::Ref<engine::AudioSource> music;

  // Plays a clip of the mode ("Shot", "Hit", "Explode", "PowerUp"); nothing without the scene's player.
  static void Play(const std::string& name, float volume = 1);
  std::string TypeName() const override { return "ShooterSound"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::map<std::string, engine::AudioClipPtr> clips_;
};

}  // namespace game
