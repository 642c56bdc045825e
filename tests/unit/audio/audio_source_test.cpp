// The AudioSource component over the silent audio system.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/app.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_module.h"
#include "engine/log.h"
#include "engine/object.h"
#include "tests/support/test_harness.h"
#include "engine/world.h"

namespace engine {
namespace {

// Drives AudioSource components against the shared Audio instance in silent mode, where time moves
// only by exact steps. The tests act through the component, then read the outcome back from Audio
// under the component's sourceId. Audio and the world outlive a single test, so the fixture resets
// both around each one.
const std::string kAudioDir = AERO_TEST_BIN_DIR "/../assets/Resources/Audio/";

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Audio::Get().Reset();
    goal = AudioClip::Load(kAudioDir + "Goal.wav");
    music = AudioClip::Load(kAudioDir + "MainMusic.wav");
  }
  void TearDown() override {
    World::Get().Reset();
    Audio::Get().Reset();
  }
  // Declared first, so the manual clock and an empty world are in place before SetUp, and it is
  // destroyed last, after TearDown.
  TestHarness h;
  Audio& audio = Audio::Get();
  AudioClipPtr goal, music;
};

TEST_F(AudioSourceTest, PlaysItsClipAndOneShotsWithItsVolume) {
  GameObject* go = GameObject::Create("Sound");
  auto* source = go->AddComponent<AudioSource>();
  auto* loopSource = go->AddComponent<AudioSource>();
  EXPECT_FALSE(source->isPlaying());

  loopSource->SetClip(music);
  loopSource->SetLoop(true);
  loopSource->Play();
  EXPECT_TRUE(loopSource->isPlaying());
  EXPECT_EQ(audio.MainClip(loopSource->sourceId()), "MainMusic");

  source->SetVolume(0.6f);
  source->PlayOneShot(goal);
  source->PlayOneShot(goal, 0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio.Voices(source->sourceId()).size(), 2u);
  // The history holds the volume as heard: source 0.6 × one-shot 0.5 = 0.3.
  EXPECT_FLOAT_EQ(audio.History().back().volume, 0.3f);
  audio.Update(goal->Length() + 0.01);
  EXPECT_FALSE(source->isPlaying()) << "one-shots end";
  EXPECT_TRUE(loopSource->isPlaying()) << "the loop goes on";

  // Pause / UnPause / mute / Stop.
  loopSource->Pause();
  EXPECT_FALSE(loopSource->isPlaying());
  loopSource->UnPause();
  loopSource->SetMute(true);
  EXPECT_TRUE(loopSource->isPlaying());
  // Muting zeroes the volume but keeps the voice, so the source still counts as playing.
  EXPECT_EQ(audio.EffectiveVolume(audio.Voices(loopSource->sourceId())[0].voice), 0);
  loopSource->Stop();
  EXPECT_FALSE(loopSource->isPlaying());

  // Play again restarts; a source without a clip plays nothing.
  loopSource->Play();
  loopSource->Play();
  // The second Play replaces the main voice instead of stacking another on it.
  EXPECT_EQ(audio.Voices(loopSource->sourceId()).size(), 1u);
  loopSource->SetClip(nullptr);
  loopSource->Play();
  EXPECT_FALSE(loopSource->isPlaying());
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStopsIt) {
  GameObject* go = GameObject::Create("Sound");
  auto* source = go->AddComponent<AudioSource>();
  source->SetClip(music);
  // A loop never ends by itself, so each stop below must come from disabling, deactivating or
  // destroying.
  source->SetLoop(true);
  h.Step();
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  LogCapture log;
  source->Play();
  EXPECT_FALSE(source->isPlaying()) << "a disabled source does not play";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled source"));
  source->SetEnabled(true);
  source->Play();
  go->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  go->SetActive(true);
  source->Play();
  // Copied now because the component is gone once the destruction below has been carried out.
  const AudioSourceId id = source->sourceId();
  Destroy(go);
  // Destroy is deferred; this carries it out without running a frame.
  World::Get().EndOfFrame();
  EXPECT_TRUE(audio.Voices(id).empty());
}

TEST_F(AudioSourceTest, TheModuleStepsAudioEachFrameAndFollowsThePause) {
  Options options;
  options.headless = true;
  // Hooks audio into the frame loop, so h.Step moves playback without a direct audio.Update.
  InstallAudio(options);
  GameObject* go = GameObject::Create("Sound");
  auto* source = go->AddComponent<AudioSource>();
  source->PlayOneShot(goal);  // 0.78 s long
  h.Step(0.1f);
  EXPECT_TRUE(source->isPlaying());
  App::SetPaused(true);
  EXPECT_TRUE(audio.IsApplicationPaused());
  // 4 × 0.3 = 1.2 s would outlast the 0.78 s clip if the pause did not hold it.
  h.Step(0.3f, 4);
  EXPECT_NEAR(audio.Voices(source->sourceId())[0].position, 0.1, 1e-6) << "held while paused";
  App::SetPaused(false);
  // From 0.1 s, two frames reach only 0.7 s; the third reaches 1.0 s and passes the end.
  h.Step(0.3f, 3);
  EXPECT_FALSE(audio.IsApplicationPaused());
  EXPECT_FALSE(source->isPlaying()) << "ended after its length of unpaused frames";
  ShutdownAudio();
}

}  // namespace
}  // namespace engine
