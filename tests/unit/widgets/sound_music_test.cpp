// The effect and music players with their persistent switches, on the silent audio system.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "tests/support/test_harness.h"
#include "game/core/base_controller.h"
#include "game/core/pref_store.h"
#include "game/widgets/music.h"
#include "game/widgets/sound.h"

namespace {

using game::Music;
using game::Sound;

// Exercises the effect and music players on the silent audio system, reading results from the play
// history, the source state and the stored switches. Each test starts with empty in-memory
// preferences, so both switches begin as on unless a test stores a value first. Players and screen
// controllers need a harness step to start, and a music change needs simulated time, because the
// old track fades out before the new one begins. An empty controller type stands in for a screen
// that asks the music player for its track.
struct ScreenController : game::BaseController<ScreenController> {};

class SoundMusicTest : public ::testing::Test {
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
  // Steps one frame so that the player has started before a test uses it.
  Music* MakeMusic() {
    auto* m = engine::GameObject::Create("Music")->AddComponent<Music>();
    harness.Step(0.01f);
    return m;
  }
  engine::TestHarness harness;
  engine::Audio& audio = engine::Audio::Get();
};

TEST_F(SoundMusicTest, EffectsUseTheGeneratedClipsAndTheSwitch) {
  auto* s = engine::GameObject::Create("Sound")->AddComponent<Sound>();
  harness.Step(0.01f);
  ASSERT_EQ(Sound::instance, s);
  ASSERT_EQ(s->otherClips.size(), 9u);
  for (size_t i = 0; i < s->otherClips.size(); ++i) EXPECT_FALSE(s->otherClips[i]->IsEmpty()) << i;
  EXPECT_TRUE(Sound::IsEnabled()) << "a missing key counts as on";
  EXPECT_FALSE(s->IsMuted());

  s->Play(Sound::Others::Buy, 0.5f);
  EXPECT_EQ(audio.History().back().clip, "Buy");
  EXPECT_FLOAT_EQ(audio.History().back().volume, 0.5f) << "the source takes the volume, the clip plays at 1";
  s->PlayButton(Sound::Button::Default);
  EXPECT_EQ(audio.History().back().clip, "Button");

  s->PlayLooping(Sound::Others::Goal, 1);
  EXPECT_TRUE(s->loopAudioSource->isPlaying());
  // An ad pauses the loop and its end brings it back, because the loop was still wanted.
  // StopLooping then ends it for good.
  s->ADStart();
  EXPECT_FALSE(s->loopAudioSource->isPlaying());
  s->ADFinish();
  EXPECT_TRUE(s->loopAudioSource->isPlaying());
  s->StopLooping();
  EXPECT_FALSE(s->loopAudioSource->isPlaying());

  // Turning effects off stores the switch and mutes both sources, the one for single effects and
  // the one for loops.
  s->SetEnabled(false);
  EXPECT_EQ(game::PrefStore::GetInt("sound_enabled", -1), 0);
  EXPECT_TRUE(s->audioSource->mute());
  EXPECT_TRUE(s->loopAudioSource->mute());
  EXPECT_TRUE(s->IsMuted());
  s->SetEnabled(true);
  EXPECT_FALSE(s->audioSource->mute() || s->loopAudioSource->mute());

  // A value with no clip behind it throws instead of passing silently.
  EXPECT_THROW(s->PlayButton(static_cast<Sound::Button>(3)), std::out_of_range);
}

TEST_F(SoundMusicTest, StoredOffSwitchMutesFromTheStart) {
  // Must be stored before the player is created, since the player applies the switch when it
  // starts.
  game::PrefStore::SetInt("sound_enabled", 0);
  auto* s = engine::GameObject::Create("Sound")->AddComponent<Sound>();
  harness.Step(0.01f);
  EXPECT_TRUE(s->audioSource->mute());
  EXPECT_TRUE(s->loopAudioSource->mute());
}

TEST_F(SoundMusicTest, SwitchFadesInFiveStepsOfATenthOfASecond) {
  Music* m = MakeMusic();
  m->Play(Music::Type::MainMusic);
  // From an idle source the fade still runs at full volume first.
  harness.StepSeconds(0.6, 0.01f);
  ASSERT_EQ(m->currentType, Music::Type::MainMusic);
  ASSERT_TRUE(m->audioSource->isPlaying());
  EXPECT_EQ(audio.MainClip(m->audioSource->sourceId()), "MainMusic");

  m->Play(Music::Type::MainMusic);
  EXPECT_FALSE(m->switching()) << "the track already playing is left alone";

  m->Play(Music::Type::SpeedX2);
  // Read the volume halfway between the steps (at 0.05 s, 0.15 s, ... 0.45 s).
  std::vector<float> volumes;
  harness.StepSeconds(0.05, 0.01f);
  // Five readings with four advances between them: 0.05 s + 4 x 0.1 s = 0.45 s. The first reading
  // is already 0.8, so each step lowers the volume before it waits.
  for (int i = 0; i < 5; ++i) {
    volumes.push_back(m->audioSource->volume());
    EXPECT_EQ(m->currentType, Music::Type::MainMusic) << "still fading in step " << i + 1;
    if (i < 4) harness.StepSeconds(0.1, 0.01f);
  }
  const float want[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
  for (size_t i = 0; i < volumes.size(); ++i) EXPECT_NEAR(volumes[i], want[i], 1e-4f) << i;
  // The volume reached 0 in the fifth step, but the track changes only after that step's wait. The
  // new track then starts at full volume, with no fade in.
  harness.StepSeconds(0.1, 0.01f);  // 0.55 s: the fifth wait has ended
  EXPECT_EQ(m->currentType, Music::Type::SpeedX2);
  EXPECT_EQ(audio.MainClip(m->audioSource->sourceId()), "SpeedX2");
  EXPECT_FLOAT_EQ(m->audioSource->volume(), 1);
  EXPECT_FALSE(m->switching());
}

TEST_F(SoundMusicTest, MusicSwitchStopsAtOnceAndResumesTheCurrentTrack) {
  Music* m = MakeMusic();
  m->Play(Music::Type::MainMusic);
  harness.StepSeconds(0.6, 0.01f);
  // The second argument makes the change act on the music now. The source stops without a frame
  // being stepped, so there is no fade here.
  m->SetEnabled(false, true);
  EXPECT_FALSE(Music::IsEnabled());
  EXPECT_FALSE(m->audioSource->isPlaying());

  // While off, a switch changes the track without playing it.
  m->Play(Music::Type::SpeedX2);
  harness.StepSeconds(0.6, 0.01f);
  EXPECT_EQ(m->currentType, Music::Type::SpeedX2);
  EXPECT_FALSE(m->audioSource->isPlaying());

  m->SetEnabled(true, false);
  EXPECT_FALSE(m->audioSource->isPlaying()) << "without updateMusic nothing starts";
  // Resumes SpeedX2, the track chosen while the music was off, not the MainMusic that was playing
  // before.
  m->SetEnabled(true, true);
  harness.StepSeconds(0.6, 0.01f);
  EXPECT_TRUE(m->audioSource->isPlaying());
  EXPECT_EQ(audio.MainClip(m->audioSource->sourceId()), "SpeedX2");

  // Turning it off during a fade ends the fade too.
  m->Play(Music::Type::MainMusic);
  // 0.2 s is inside the 0.5 s fade, so MainMusic has not become the current type yet. Ending the
  // fade here drops that request, and SpeedX2 stays current.
  harness.StepSeconds(0.2, 0.01f);
  m->SetEnabled(false, true);
  harness.StepSeconds(0.6, 0.01f);
  EXPECT_FALSE(m->audioSource->isPlaying());
  EXPECT_EQ(m->currentType, Music::Type::SpeedX2);
}

// A screen's controller asks for its own music when it starts; the music player is gone with its object.
TEST_F(SoundMusicTest, AScreenGetsItsMusicWhenItStarts) {
  Music* m = MakeMusic();
  for (Music::Type type : {Music::Type::SpeedX2, Music::Type::None}) {
    auto* screen = engine::GameObject::Create("Screen")->AddComponent<ScreenController>();
    // Set after the component is added but before the first step, as the controller reads it when
    // it starts. The first screen brings SpeedX2 in; the second, with None, must leave it playing.
    screen->music = static_cast<int32_t>(type);
    harness.StepSeconds(0.6, 0.01f);
    EXPECT_EQ(m->currentType, Music::Type::SpeedX2);  // no type of its own: what plays goes on
    EXPECT_TRUE(m->audioSource->isPlaying());
    engine::Destroy(screen->gameObject());
  }
  engine::Destroy(m->gameObject());
  harness.Step(0.01f);
  // The player clears its static pointer when destroyed, so a later screen finds null and not a
  // dead object.
  ASSERT_EQ(Music::instance, nullptr);
  engine::GameObject::Create("Screen")->AddComponent<ScreenController>()->music =
      static_cast<int32_t>(Music::Type::MainMusic);
  harness.StepSeconds(0.6, 0.01f);  // nobody to ask
}

}  // namespace
