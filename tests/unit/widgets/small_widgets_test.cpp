// The sound toggle button, the clock label and the grey look of disabled buttons.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/test_harness.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/pref_store.h"
#include "game/widgets/audio_buttons.h"
#include "game/widgets/music.h"
#include "game/widgets/sound.h"
#include "game/widgets/time_label.h"
#include "game/widgets/ugui_grey.h"

namespace {

// Checks three small widgets through what they leave behind: stored switches, active objects,
// label text and colours. Preferences live in memory and the audio system is reset around each
// test, so no switch or sound history carries over. World objects are dropped before the audio and
// preferences they use. Components that read their settings at start need one harness step after
// their fields are set.
class SmallWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::PlayerPrefs::OpenInMemory();
    engine::Audio::Get().Reset();
  }
  void TearDown() override {
    engine::World::Get().Reset();
    engine::Audio::Get().Reset();
    engine::PlayerPrefs::Close();
  }
  // 2026-01-01 00:00 UTC, the device two hours ahead.
  engine::TestHarness h{1767225600000LL};
};

TEST_F(SmallWidgetsTest, ToggleButtonsFlipTheStoredSwitches) {
  engine::GameObject::Create("Sound")->AddComponent<game::Sound>();
  auto* music = engine::GameObject::Create("Music")->AddComponent<game::Music>();
  // Stored before the button exists, because the toggle reads the switch when it starts.
  game::PrefStore::SetInt("music_enabled", 0);
  auto* go = engine::CreateUIObject("MusicButton");
  auto* button = go->AddComponent<engine::Button>();
  auto* toggle = go->AddComponent<game::MusicButton>();
  toggle->activeObj = engine::Ref(engine::CreateUIObject("On", go->transform()));
  toggle->unActiveObj = engine::Ref(engine::CreateUIObject("Off", go->transform()));
  h.Step(0.01f);
  EXPECT_FALSE(toggle->_isOn) << "reads the stored switch";
  EXPECT_FALSE(toggle->activeObj->activeSelf());
  EXPECT_TRUE(toggle->unActiveObj->activeSelf());

  button->Press();
  EXPECT_TRUE(game::Music::IsEnabled());
  EXPECT_TRUE(toggle->activeObj->activeSelf());
  EXPECT_EQ(engine::Audio::Get().History().back().clip, "Button") << "each click sounds";
  // 0.6 s outlasts the music player's fade of five 0.1 s steps, so a track would be playing by now
  // if there were one.
  h.StepSeconds(0.6, 0.01f);
  EXPECT_FALSE(music->audioSource->isPlaying()) << "no track chosen yet: nothing to resume";

  auto* sgo = engine::CreateUIObject("SoundButton");
  auto* sbutton = sgo->AddComponent<engine::Button>();
  auto* stoggle = sgo->AddComponent<game::MusicButton>();
  // Set before the first step, so that the button starts on the sound switch. That switch was
  // never stored, and a missing key counts as on.
  stoggle->type = game::MusicButton::MusicType::Sound;
  h.Step(0.01f);
  EXPECT_TRUE(stoggle->_isOn);
  sbutton->Press();
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(game::PrefStore::GetInt("sound_enabled", -1), 0);
  EXPECT_TRUE(game::Sound::instance->audioSource->mute());
}

TEST_F(SmallWidgetsTest, ClockLabelNeedsAText) {
  engine::LogCapture log;
  auto* bare = engine::CreateUIObject("Clock");
  // Without a Text beside it the label logs an error and switches its whole object off, as soon as
  // it is added.
  bare->AddComponent<game::TimeLabel>();
  EXPECT_FALSE(bare->activeSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TimeLabel组件必须挂在在Text上"));

  // The harness starts at 2026-01-01 00:00:00 UTC; the device runs 5 h 30 min ahead of it.
  h.clock.SetLocalOffsetSeconds(5 * 3600 + 30 * 60);
  auto* go = engine::CreateUIObject("Clock2");
  // The Text has to be there before the label is added. The label fills it at once, with no frame
  // stepped.
  auto* text = go->AddComponent<engine::Text>();
  go->AddComponent<game::TimeLabel>();
  EXPECT_EQ(text->text, "05:30");
  h.clock.Advance(60);
  h.Step(0.01f);
  EXPECT_EQ(text->text, "05:31") << "refreshed within a second";

  // Disabled, the clock stands still; enabled again, it shows the time at once.
  auto* label = go->GetComponent<game::TimeLabel>();
  label->SetEnabled(false);
  h.clock.Advance(60);
  h.StepSeconds(1.5, 0.01f);
  EXPECT_EQ(text->text, "05:31") << "no refresh while disabled";
  // The local time was 05:31, the minute spent disabled made it 05:32, and 18 h 28 min more gives
  // 24:00, shown as 00:00.
  h.clock.Advance(18 * 3600 + 28 * 60);  // just past midnight, local time
  label->SetEnabled(true);
  EXPECT_EQ(text->text, "00:00");
}

TEST_F(SmallWidgetsTest, DisabledButtonTurnsGrey) {
  auto* go = engine::CreateUIObject("BuyButton");
  auto* image = go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<engine::Button>();
  auto* label = engine::CreateUIObject("Label", go->transform())->AddComponent<engine::Text>();
  const engine::Color gold(1, 0.8f, 0.2f);
  // The second argument is whether the button can be used, the third the label colour for the
  // usable state. Grey reaches the image and the child label; equal red and green stand for a
  // colourless label.
  game::UGUIGrey::SetBtnDisableGrey(button, false, gold);
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(game::UGUIGrey::IsGrey(image));
  EXPECT_FLOAT_EQ(label->color.r, label->color.g);
  game::UGUIGrey::SetBtnDisableGrey(button, true, gold);
  EXPECT_TRUE(button->interactable());
  EXPECT_FALSE(game::UGUIGrey::IsGrey(image));
  // The test never gave the label this colour itself, so it must come from the argument and not
  // from a remembered value.
  EXPECT_EQ(label->color, gold);
}

}  // namespace
