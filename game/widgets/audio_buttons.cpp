/*
 * Handles clicks on the buttons that make a sound. A MusicButton takes its on/off state from Music
 * or Sound in Start; each click then flips its own copy, swaps the two look objects and passes the
 * new state on. ButtonPlay turns gotoIndex into a scene name and loads that scene directly, or
 * through a routine that first fades a black cover in.
 */
#include "game/widgets/audio_buttons.h"

#include "engine/log.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/pref_store.h"
#include "game/widgets/music.h"
#include "game/widgets/rate_dialog.h"
#include "game/widgets/sound.h"

namespace game {

void MusicButton::Start() {
  MyButton::Start();
  _isOn = type == MusicType::Music ? Music::IsEnabled() : Sound::IsEnabled();
  ShowLook();
}

void MusicButton::ShowLook() {
  if (activeObj) activeObj->SetActive(_isOn);
  if (unActiveObj) unActiveObj->SetActive(!_isOn);
}

void MusicButton::OnButtonClick() {
  PlayButtonClick();
  _isOn = !_isOn;
  ShowLook();
  if (type == MusicType::Sound) {
    // Without a live Sound object the choice is written straight to the preferences as 1 or 0, so
    // the click still counts.
    if (Sound::instance) Sound::instance->SetEnabled(_isOn);
    else PrefStore::SetInt(Sound::kEnabledKey, _isOn ? 1 : 0);
  } else {
    if (Music::instance) Music::instance->SetEnabled(_isOn, true);
    else PrefStore::SetInt(Music::kEnabledKey, _isOn ? 1 : 0);
  }
}

void AutoAudioBtn::OnPointerClick(engine::PointerEventData&) { PlayButtonClick(); }

const std::vector<std::string>& ButtonPlay::SceneList() {
  static const std::vector<std::string> scenes{"Splash", "Game"};
  return scenes;
}

void ButtonPlay::OnButtonClick() {
  PlayButtonClick();
  const auto& scenes = SceneList();
  // The range is checked before the cast to size_t, where a negative index would become a huge
  // one. With the two scenes listed, 0 and 1 pass, while 2 is logged and loads nothing.
  if (gotoIndex < 0 || gotoIndex >= static_cast<int>(scenes.size())) {
    engine::Log::Error("ButtonPlay: no scene at index " + std::to_string(gotoIndex));
    return;
  }
  if (useScreenFader) StartRoutine(FadeAndLoad(scenes[static_cast<size_t>(gotoIndex)]));
  else engine::SceneManager::LoadScene(scenes[static_cast<size_t>(gotoIndex)]);
}

// The name is taken by value because the routine goes on running over later frames, after the
// caller's arguments may be gone.
engine::Routine ButtonPlay::FadeAndLoad(std::string scene) {
  // A black cover over everything, faded in on real time, then the scene loads under it.
  engine::GameObject* root = engine::CreateUIObject("ScreenFader");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 32767;
  auto* cover = engine::CreateUIObject("Cover", root->transform());
  static_cast<engine::RectTransform*>(cover->transform())->Stretch();
  auto* image = cover->AddComponent<engine::Image>();
  image->color = engine::Color(0, 0, 0, 0);
  engine::Ref<engine::Image> ref(image);
  double start = engine::Time::realtimeSinceStartup();
  for (;;) {
    // After 0.15 s of the 0.3 s fade, t and the alpha are 0.5. A late frame can push t past 1, so
    // the alpha is clamped before the loop ends.
    float t = static_cast<float>((engine::Time::realtimeSinceStartup() - start) / kFadeSeconds);
    if (ref) ref->color.a = engine::Clamp01(t);
    if (t >= 1) break;
    co_await engine::NextFrame();
  }
  engine::SceneManager::LoadScene(scene);
}

void ButtonRate::OnButtonClick() {
  PlayButtonClick();
  RateDialog::OpenStorePage();
}

}  // namespace game
