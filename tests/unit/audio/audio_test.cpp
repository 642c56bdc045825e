// The audio system: clip loading, and what plays on which source, in silent mode and on the
// dummy sound device.
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/log.h"

namespace engine {
namespace {

const std::string kAudioDir = AERO_TEST_BIN_DIR "/../assets/Resources/Audio/";

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Audio::Get().Reset();
  }
  void TearDown() override { Audio::Get().Reset(); }
  Audio& audio = Audio::Get();
};

TEST_F(AudioTest, ClipsLoadFromFilesAndMemoryAndBadInputGivesAnEmptyClip) {
  auto goal = AudioClip::Load(kAudioDir + "Goal.wav");
  ASSERT_FALSE(goal->IsEmpty());
  EXPECT_EQ(goal->Name(), "Goal");
  EXPECT_EQ(goal->GetEncoding(), AudioClip::Encoding::Wav);
  EXPECT_EQ(goal->Frequency(), 44100);
  EXPECT_EQ(goal->Channels(), 1);
  EXPECT_NEAR(goal->Length(), double(goal->Bytes().size() - 44) / 2 / 44100, 1e-9);

  auto copy = AudioClip::FromMemory(goal->Bytes().data(), goal->Bytes().size(), "Copy");
  EXPECT_FALSE(copy->IsEmpty());
  EXPECT_EQ(copy->Frames(), goal->Frames());

  LogCapture log;
  const std::string missing = kAudioDir + "NoSuchSound.wav";
  auto none = AudioClip::Load(missing);
  EXPECT_TRUE(none->IsEmpty());
  EXPECT_EQ(none->Length(), 0.0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, missing));

  const std::string garbagePath = ::testing::TempDir() + "garbage.wav";
  std::ofstream(garbagePath) << "RIFF....WAVEnot really a sound";
  EXPECT_TRUE(AudioClip::Load(garbagePath)->IsEmpty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, garbagePath));
  // A header that claims a nonsense format, and a truncated one.
  std::vector<uint8_t> bytes = goal->Bytes();
  bytes[22] = 0;  // zero channels
  EXPECT_TRUE(AudioClip::FromMemory(bytes.data(), bytes.size(), "Bad")->IsEmpty());
  EXPECT_TRUE(AudioClip::FromMemory(goal->Bytes().data(), 30, "Short")->IsEmpty());
  EXPECT_TRUE(AudioClip::FromMemory(nullptr, 0, "Nothing")->IsEmpty());
  // A file cut short in its samples keeps what it has.
  auto cut = AudioClip::FromMemory(goal->Bytes().data(), 44 + 2000, "Cut");
  EXPECT_EQ(cut->Frames(), 1000);
}

// Little-endian byte builders for hand-made sound files.
void Put(std::vector<uint8_t>& b, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put(std::vector<uint8_t>& b, const char* text) { b.insert(b.end(), text, text + std::strlen(text)); }

std::vector<uint8_t> Wav(int channels, int rate, size_t dataBytes, bool listChunk, size_t claimedData = 0) {
  std::vector<uint8_t> b;
  Put(b, "RIFF");
  Put(b, 0, 4);
  Put(b, "WAVE");
  Put(b, "fmt ");
  Put(b, 16, 4);
  Put(b, 1, 2);
  Put(b, uint64_t(channels), 2);
  Put(b, uint64_t(rate), 4);
  Put(b, uint64_t(rate * channels * 2), 4);
  Put(b, uint64_t(channels * 2), 2);
  Put(b, 16, 2);
  if (listChunk) {  // an odd-sized chunk before the samples, padded to an even length
    Put(b, "LIST");
    Put(b, 5, 4);
    Put(b, "INFOx");
    b.push_back(0);
  }
  Put(b, "data");
  Put(b, claimedData ? claimedData : dataBytes, 4);
  b.resize(b.size() + dataBytes, 0x11);
  return b;
}

// An Ogg page header (no checksum: nothing here verifies it) followed by `body`.
void OggPage(std::vector<uint8_t>& b, int64_t granule, const std::vector<uint8_t>& body) {
  Put(b, "OggS");
  b.push_back(0);
  b.push_back(0);
  Put(b, uint64_t(granule), 8);
  Put(b, 7, 4);
  Put(b, 0, 4);
  Put(b, 0, 4);
  b.push_back(1);
  b.push_back(uint8_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
}

// Identification header, then `filler` bytes, then (when `lastGranule` >= 0) a last page.
std::vector<uint8_t> Ogg(int channels, int rate, int64_t firstGranule, size_t filler, int64_t lastGranule) {
  std::vector<uint8_t> id;
  id.push_back(1);
  Put(id, "vorbis");
  Put(id, 0, 4);
  id.push_back(uint8_t(channels));
  Put(id, uint64_t(rate), 4);
  id.resize(30, 0);
  std::vector<uint8_t> b;
  OggPage(b, firstGranule, id);
  b.resize(b.size() + filler, 0x22);
  if (lastGranule >= 0) OggPage(b, lastGranule, std::vector<uint8_t>(40, 0x33));
  return b;
}

TEST_F(AudioTest, FilesGiveTheFormatTheirHeadersDescribeAndTheirWholeBytes) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    AudioClip::Encoding encoding;
    int channels, frequency;
    int64_t frames;
  } cases[] = {
      {"plain", Wav(2, 22050, 8820, false), AudioClip::Encoding::Wav, 2, 22050, 2205},
      {"list chunk first", Wav(1, 44100, 1000, true), AudioClip::Encoding::Wav, 1, 44100, 500},
      {"samples cut short", Wav(1, 44100, 600, false, 4000), AudioClip::Encoding::Wav, 1, 44100, 300},
      {"ogg", Ogg(2, 48000, 0, 1000, 96000), AudioClip::Encoding::OggVorbis, 2, 48000, 96000},
      // The last page lies within the largest page size of the end, past a long stretch of data.
      {"long ogg", Ogg(1, 44100, 0, 200000, 441000), AudioClip::Encoding::OggVorbis, 1, 44100, 441000},
      // No page near the end: the length is that of the last page found anywhere.
      {"ogg without a last page", Ogg(1, 44100, 5, 100000, -1), AudioClip::Encoding::OggVorbis, 1, 44100, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = ::testing::TempDir() + "clip.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                std::streamsize(c.bytes.size()));
    auto file = AudioClip::Load(path);
    auto memory = AudioClip::FromMemory(c.bytes.data(), c.bytes.size(), "clip");
    for (const auto& clip : {file, memory}) {
      EXPECT_EQ(clip->GetEncoding(), c.encoding);
      EXPECT_EQ(clip->Channels(), c.channels);
      EXPECT_EQ(clip->Frequency(), c.frequency);
      EXPECT_EQ(clip->Frames(), c.frames);
    }
    EXPECT_EQ(file->Bytes(), c.bytes);
    std::remove(path.c_str());
  }
}

TEST_F(AudioTest, SilentSourcesTrackMainClipOneShotsAndTheirEnd) {
  ASSERT_TRUE(audio.IsSilent());
  auto goal = AudioClip::Load(kAudioDir + "Goal.wav");
  auto music = AudioClip::Load(kAudioDir + "MainMusic.wav");
  const AudioSourceId src = audio.CreateSource();

  audio.Play(src, music, /*loop=*/true);
  audio.PlayOneShot(src, goal, 0.5f);
  audio.PlayOneShot(src, goal, 1.0f);
  EXPECT_TRUE(audio.IsPlaying(src));
  EXPECT_EQ(audio.MainClip(src), "MainMusic");
  ASSERT_EQ(audio.Voices(src).size(), 3u);
  EXPECT_TRUE(audio.Voices(src)[1].oneShot);
  EXPECT_FLOAT_EQ(audio.Voices(src)[1].volume, 0.5f);

  // One-shots end after their length; the loop goes on and wraps its position.
  audio.Update(goal->Length() * 0.5);
  EXPECT_EQ(audio.Voices(src).size(), 3u);
  audio.Update(goal->Length() * 0.6);
  ASSERT_EQ(audio.Voices(src).size(), 1u);
  audio.Update(music->Length());
  ASSERT_EQ(audio.Voices(src).size(), 1u);
  EXPECT_NEAR(audio.Voices(src)[0].position, goal->Length() * 1.1, 1e-6);

  // Pause holds the position; Play restarts the main clip; Stop ends everything.
  audio.Pause(src);
  EXPECT_FALSE(audio.IsPlaying(src));
  EXPECT_TRUE(audio.IsPaused(src));
  audio.Update(1.0);
  EXPECT_NEAR(audio.Voices(src)[0].position, goal->Length() * 1.1, 1e-6);
  audio.Resume(src);
  EXPECT_TRUE(audio.IsPlaying(src));
  audio.Play(src, goal, false);
  ASSERT_EQ(audio.Voices(src).size(), 1u);
  EXPECT_EQ(audio.MainClip(src), "Goal");
  audio.Stop(src);
  EXPECT_FALSE(audio.IsPlaying(src));
  EXPECT_TRUE(audio.Voices(src).empty());

  // Every play is in the history with the volume it was heard at.
  audio.SetSourceVolume(src, 0.4f);
  audio.PlayOneShot(src, goal, 0.5f);
  ASSERT_FALSE(audio.History().empty());
  EXPECT_EQ(audio.History().back().clip, "Goal");
  EXPECT_FLOAT_EQ(audio.History().back().volume, 0.2f);

  // An empty clip is recorded but plays nothing; destroying a source ends its voices.
  audio.Play(src, AudioClip::Empty("Missing"), true);
  EXPECT_EQ(audio.History().back().clip, "Missing");
  EXPECT_EQ(audio.MainClip(src), "");
  audio.DestroySource(src);
  EXPECT_TRUE(audio.Voices().empty());
  audio.PlayOneShot(src, goal);  // an unknown source does nothing
  EXPECT_TRUE(audio.Voices().empty());
}

// Silent, as on a device, no more sounds play at once than the mixer has channels (256): the rest
// are recorded and dropped, so a burst of hits cannot grow the voices without end.
TEST_F(AudioTest, SilentPlayHoldsNoMoreVoicesThanTheMixerCouldAndRecordsEveryPlay) {
  ASSERT_TRUE(audio.IsSilent());
  auto goal = AudioClip::Load(kAudioDir + "Goal.wav");
  const AudioSourceId src = audio.CreateSource();
  for (int i = 0; i < 300; ++i) audio.PlayOneShot(src, goal);
  EXPECT_EQ(audio.Voices(src).size(), 256u);
  EXPECT_EQ(audio.History().size(), 300u);
  // Once the burst has ended there is room again.
  audio.Update(goal->Length() * 1.1);
  EXPECT_TRUE(audio.Voices(src).empty());
  audio.PlayOneShot(src, goal);
  EXPECT_EQ(audio.Voices(src).size(), 1u);
}

TEST_F(AudioTest, VolumesAndMutesCombine) {
  auto goal = AudioClip::Load(kAudioDir + "Goal.wav");
  const AudioSourceId src = audio.CreateSource();
  audio.Play(src, goal, true);
  const uint32_t voice = audio.Voices(src)[0].voice;
  EXPECT_EQ(audio.EffectiveVolume(voice), 128);
  audio.SetSourceVolume(src, 0.5f);
  audio.SetMasterVolume(0.5f);
  EXPECT_EQ(audio.EffectiveVolume(voice), 32);
  audio.SetEffectsVolume(0.5f);
  EXPECT_EQ(audio.EffectiveVolume(voice), 16);
  audio.SetSourceVolume(src, 7.0f);  // clamped
  EXPECT_FLOAT_EQ(audio.SourceVolume(src), 1.0f);
  audio.SetSourceMute(src, true);
  EXPECT_EQ(audio.EffectiveVolume(voice), 0);
  EXPECT_TRUE(audio.IsPlaying(src)) << "a muted source still plays";
  audio.SetSourceMute(src, false);
  audio.SetMuted(true);
  EXPECT_EQ(audio.EffectiveVolume(voice), 0);
  EXPECT_EQ(audio.EffectiveMusicVolume(), 0);
  audio.SetMuted(false);
  audio.SetMusicVolume(0.5f);
  EXPECT_EQ(audio.EffectiveMusicVolume(), 32);  // master 0.5 × music 0.5
}

TEST_F(AudioTest, MusicPlaysPausesAndStops) {
  auto main = AudioClip::Load(kAudioDir + "MainMusic.wav");
  auto fast = AudioClip::Load(kAudioDir + "SpeedX2.wav");
  auto goal = AudioClip::Load(kAudioDir + "Goal.wav");
  audio.PlayMusic(main);
  EXPECT_EQ(audio.CurrentMusic(), "MainMusic");
  EXPECT_TRUE(audio.IsMusicPlaying());
  audio.Update(main->Length() * 3);
  EXPECT_TRUE(audio.IsMusicPlaying()) << "music loops";
  audio.PauseMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_TRUE(audio.IsMusicPaused());
  audio.ResumeMusic();
  audio.PlayMusic(fast);
  EXPECT_EQ(audio.CurrentMusic(), "SpeedX2");
  EXPECT_TRUE(audio.History().back().music);
  audio.PlayMusic(goal, /*loop=*/false);
  audio.Update(goal->Length() + 0.01);
  EXPECT_FALSE(audio.IsMusicPlaying()) << "a track played once ends";
  audio.StopMusic();
  EXPECT_EQ(audio.CurrentMusic(), "");
}

TEST_F(AudioTest, ApplicationPauseHoldsEverythingAndResumesWhatWasPlaying) {
  auto goal = AudioClip::Load(kAudioDir + "Goal.wav");
  auto main = AudioClip::Load(kAudioDir + "MainMusic.wav");
  const AudioSourceId a = audio.CreateSource(), b = audio.CreateSource();
  audio.Play(a, goal, true);
  audio.Play(b, goal, true);
  audio.Pause(b);
  audio.PlayMusic(main);
  audio.SetApplicationPaused(true);
  audio.Update(10.0);
  EXPECT_NEAR(audio.Voices(a)[0].position, 0.0, 1e-9);
  audio.SetApplicationPaused(false);
  EXPECT_TRUE(audio.IsPlaying(a));
  EXPECT_FALSE(audio.IsPlaying(b)) << "a source paused before stays paused";
  EXPECT_TRUE(audio.IsMusicPlaying());
}

TEST_F(AudioTest, HeadlessStaysSilentAndTheDummyDeviceOpens) {
  LogCapture log;
  EXPECT_FALSE(audio.Open({.headless = true}));
  EXPECT_TRUE(audio.IsSilent());
  EXPECT_TRUE(log.Contains("silent"));

  // Tests run with SDL_AUDIODRIVER=dummy: a real mixer on a device that discards the sound.
  ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
  auto goal = AudioClip::Load(kAudioDir + "Goal.wav");
  auto main = AudioClip::Load(kAudioDir + "MainMusic.wav");
  const AudioSourceId loop = audio.CreateSource();
  audio.Play(loop, goal, true);  // started while silent: goes on once the device opens
  ASSERT_TRUE(audio.Open());
  EXPECT_TRUE(audio.IsDeviceOpen());
  EXPECT_TRUE(audio.IsPlaying(loop));
  const AudioSourceId src = audio.CreateSource();
  for (int i = 0; i < 40; ++i) audio.PlayOneShot(src, goal, 0.5f);  // more than the channels
  EXPECT_EQ(audio.Voices(src).size(), 40u);
  audio.PlayMusic(main);
  audio.SetMusicVolume(0.25f);
  EXPECT_TRUE(audio.IsMusicPlaying());
  audio.Stop(src);
  EXPECT_TRUE(audio.Voices(src).empty());
  audio.SetApplicationPaused(true);
  audio.SetApplicationPaused(false);
  EXPECT_FALSE(log.Contains(LogLevel::Error, "Audio"));

  // Closing goes back to silence with the state intact.
  audio.Close();
  EXPECT_TRUE(audio.IsSilent());
  EXPECT_TRUE(audio.IsPlaying(loop));
  EXPECT_EQ(audio.CurrentMusic(), "MainMusic");
  audio.Play(src, goal, false);
  EXPECT_EQ(audio.MainClip(src), "Goal");
  // And a second opening decodes the clips again for the new device.
  ASSERT_TRUE(audio.Open());
  audio.PlayOneShot(src, goal);
  EXPECT_TRUE(audio.IsPlaying(src));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "Audio"));
}

// The history keeps the last 512 plays oldest first, wrapping round more than once: the entries
// are where a list that drops its first entry would have them.
TEST_F(AudioTest, TheHistoryKeepsTheLastPlaysInOrder) {
  const AudioSourceId src = audio.CreateSource();
  std::vector<AudioClipPtr> clips;
  for (int i = 0; i < 1300; ++i) {
    clips.push_back(AudioClip::Empty("Clip" + std::to_string(i)));
    audio.PlayOneShot(src, clips.back());
    if (i == 2) {
      ASSERT_EQ(audio.History().size(), 3u);
      EXPECT_EQ(audio.History().front().clip, "Clip0");
      EXPECT_EQ(audio.History().back().clip, "Clip2");
    }
  }
  ASSERT_EQ(audio.History().size(), 512u);
  EXPECT_EQ(audio.History().front().clip, "Clip788");
  EXPECT_EQ(audio.History()[300].clip, "Clip1088");
  EXPECT_EQ(audio.History().back().clip, "Clip1299");
  int expected = 788;
  bool inOrder = true;
  for (const AudioPlayRecord& r : audio.History()) inOrder = inOrder && r.clip == "Clip" + std::to_string(expected++);
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(expected, 1300);
  audio.ClearHistory();
  EXPECT_TRUE(audio.History().empty());
  audio.PlayOneShot(src, clips[5]);
  ASSERT_EQ(audio.History().size(), 1u);
  EXPECT_EQ(audio.History().back().clip, "Clip5");
}

}  // namespace
}  // namespace engine
