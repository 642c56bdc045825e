// Buttons with sound: the on/off toggle of music or effects, the click-only button, the play button
// that loads a scene (optionally behind a fade to black), the rate button, and clip lists that
// layouts fill.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/object.h"
#include "engine/ui/pointer_events.h"
#include "game/widgets/my_button.h"

namespace game {

class MusicButton : public MyButton {
 public:
  enum class MusicType { Music = 0, Sound = 1 };
  MusicType type = MusicType::Music;
  engine::Ref<engine::GameObject> activeObj, unActiveObj;
  bool _isOn = true;

  void OnButtonClick() override;
  std::string TypeName() const override { return "MusicButton"; }

 protected:
  void Start() override;

 private:
  void ShowLook();
};

// Plays the default button click when clicked.
class AutoAudioBtn : public engine::Component, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData&) override;
  std::string TypeName() const override { return "AutoAudioBtn"; }
};

class ButtonPlay : public MyButton {
 public:
  // Scenes by index, in the order the game lists them.
  static const std::vector<std::string>& SceneList();
  static constexpr float kFadeSeconds = 0.3f;
  int gotoIndex = 1;
  bool useScreenFader = false;

  void OnButtonClick() override;
  std::string TypeName() const override { return "ButtonPlay"; }

 private:
  engine::Routine FadeAndLoad(std::string scene);
};

class ButtonRate : public MyButton {
 public:
  void OnButtonClick() override;
  std::string TypeName() const override { return "ButtonRate"; }
};

// Clip lists set in a layout.
class ButtonSound : public engine::Component {
 public:
  std::vector<engine::AudioClipPtr> audioClips;
  std::string TypeName() const override { return "ButtonSound"; }
};

class OtherSound : public engine::Component {
 public:
  std::vector<engine::AudioClipPtr> audioClips;
  std::string TypeName() const override { return "OtherSound"; }
};

}  // namespace game
