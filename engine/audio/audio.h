// The audio system over SDL_mixer: sources that play clips (a main clip, looped or once, plus
// overlapping one-shots), a streamed music track, master volume and mute. SDL_mixer is loaded when a
// device first opens (engine/audio/mixer_library.h).
//
// Without a device (headless runs, no sound card, Open never called) the system is silent: every
// call still updates the same state — which clip plays on which source, at what volume, paused or
// not, the current music — and non-looping clips end after their length as `Update` steps time, so
// tests can assert what would be heard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

typedef struct _Mix_Music Mix_Music;

namespace engine {

using AudioSourceId = uint32_t;

// What a voice (one clip playing on a source) is doing.
struct AudioVoiceState {
  uint32_t voice = 0;
  AudioSourceId source = 0;
  std::string clip;
  float volume = 1.0f;   // the voice's own scale (one-shot volume), before source and master
  bool loop = false;
  bool oneShot = false;
  bool paused = false;
  double position = 0.0;  // seconds played
};

// One entry of the play history (every Play, PlayOneShot and PlayMusic call, newest last).
struct AudioPlayRecord {
  AudioSourceId source = 0;  // 0 for music
  std::string clip;
  float volume = 1.0f;  // the source's (or music's) volume times the voice's scale at that moment
  bool loop = false;
  bool music = false;
};

// The last plays, oldest first, in a ring of fixed size: a play past the limit overwrites the
// oldest entry in place, so a full history takes new plays without moving or allocating anything.
class AudioHistory {
 public:
  static constexpr size_t kLimit = 512;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = AudioPlayRecord;
    using difference_type = std::ptrdiff_t;
    using pointer = const AudioPlayRecord*;
    using reference = const AudioPlayRecord&;
    Iterator(const AudioHistory* h, size_t i) : h_(h), i_(i) {}
    reference operator*() const { return (*h_)[i_]; }
    pointer operator->() const { return &(*h_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++i_;
      return old;
    }
    bool operator==(const Iterator& o) const { return i_ == o.i_; }

   private:
    const AudioHistory* h_;
    size_t i_;
  };

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The i-th entry, oldest first.
  const AudioPlayRecord& operator[](size_t i) const { return entries_[(head_ + i) % entries_.size()]; }
  const AudioPlayRecord& front() const { return (*this)[0]; }
  const AudioPlayRecord& back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }
  void clear() {
    entries_.clear();
    head_ = 0;
  }
  void Push(uint32_t source, const std::string& clip, float volume, bool loop, bool music);

 private:
  std::vector<AudioPlayRecord> entries_;
  size_t head_ = 0;  // the oldest entry once the ring is full
};

struct AudioOptions {
  bool headless = false;  // never open a device
  int frequency = 44100;
  int channels = 2;
  int bufferFrames = 1024;
  int mixChannels = 32;  // grows when more voices play at once
};

class Audio {
 public:
  // The process's audio system (SDL_mixer is process-wide).
  static Audio& Get();

  // Opens the sound device. Returns false and stays silent when headless or when no device opens.
  bool Open(const AudioOptions& options = {});
  // Closes the device; the system goes on silently with its state intact.
  void Close();
  // Closes the device and forgets every source, voice, music and setting (tests).
  void Reset();
  bool IsDeviceOpen() const { return generation_ != 0; }
  bool IsSilent() const { return !IsDeviceOpen(); }
  // Counts device openings; clips use it to know when to decode again (0 while closed).
  uint32_t DeviceGeneration() const { return generation_; }

  // Sources. Id 0 is not a source; every call on an unknown id does nothing.
  AudioSourceId CreateSource();
  void DestroySource(AudioSourceId source);  // stops its voices
  void SetSourceVolume(AudioSourceId source, float volume);  // 0..1
  float SourceVolume(AudioSourceId source) const;
  void SetSourceMute(AudioSourceId source, bool mute);
  bool SourceMute(AudioSourceId source) const;
  // Plays the source's main clip from the start (stopping its previous main clip).
  void Play(AudioSourceId source, const AudioClipPtr& clip, bool loop);
  // Plays a clip over whatever the source plays, scaled by `volumeScale`.
  void PlayOneShot(AudioSourceId source, const AudioClipPtr& clip, float volumeScale = 1.0f);
  void Stop(AudioSourceId source);  // main clip and one-shots
  void Pause(AudioSourceId source);
  void Resume(AudioSourceId source);
  // True while a voice of the source plays and is not paused.
  bool IsPlaying(AudioSourceId source) const;
  bool IsPaused(AudioSourceId source) const;  // has voices, all paused
  // The clip name of the source's main voice ("" when none).
  std::string MainClip(AudioSourceId source) const;
  std::vector<AudioVoiceState> Voices() const;
  std::vector<AudioVoiceState> Voices(AudioSourceId source) const;

  // Music: one streamed track at a time.
  void PlayMusic(const AudioClipPtr& clip, bool loop = true);
  void StopMusic();
  void PauseMusic();
  void ResumeMusic();
  void SetMusicVolume(float volume);  // 0..1; fades are volume steps made by the caller
  float MusicVolume() const { return musicVolume_; }
  bool IsMusicPlaying() const { return music_.clip != nullptr && music_.playing && !music_.paused; }
  bool IsMusicPaused() const { return music_.clip != nullptr && music_.playing && music_.paused; }
  // The name of the current music clip ("" when none).
  std::string CurrentMusic() const;

  // Master controls: the master volume scales everything, the effects volume every source.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume_; }
  void SetEffectsVolume(float volume);
  float EffectsVolume() const { return effectsVolume_; }
  void SetMuted(bool muted);
  bool IsMuted() const { return muted_; }
  // The application going to the background pauses every voice and the music; coming back
  // resumes exactly what was playing before.
  void SetApplicationPaused(bool paused);
  bool IsApplicationPaused() const { return appPaused_; }

  // Once a frame with the unscaled frame time: ends finished voices and music.
  void Update(double unscaledDeltaSeconds);

  const AudioHistory& History() const { return history_; }
  void ClearHistory() { history_.clear(); }

  // The channel volume (0..128) a voice gets now: master × effects × source × voice, 0 when muted.
  int EffectiveVolume(uint32_t voice) const;
  int EffectiveMusicVolume() const;

 private:
  Audio();
  struct Source {
    float volume = 1.0f;
    bool mute = false;
  };
  struct Voice {
    uint32_t id = 0;
    AudioSourceId source = 0;
    AudioClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    bool oneShot = false;
    bool paused = false;
    double position = 0.0;
    int channel = -1;
  };
  struct Music {
    AudioClipPtr clip;
    bool loop = true;
    bool playing = false;
    bool paused = false;
    double position = 0.0;
    Mix_Music* stream = nullptr;
  };

  void StartVoice(Voice& voice);
  void Keep(Voice&& voice);  // among the voices playing, if there is room
  void StopVoice(Voice& voice);
  void ApplyVoice(const Voice& voice);  // volume and pause state onto its channel
  void ApplyAllVoices();
  void ApplyMusic();
  int FreeChannel();
  void ReapFinished();
  void StartMusicStream();
  void FreeMusicStream();
  float VoiceGain(const Voice& voice) const;
  void Record(AudioSourceId source, const std::string& clip, float volume, bool loop, bool music) {
    history_.Push(source, clip, volume, loop, music);
  }
  const Voice* FindVoice(uint32_t id) const;
  AudioVoiceState StateOf(const Voice& voice) const;

  uint32_t generation_ = 0;
  uint32_t openCount_ = 0;
  int mixChannels_ = 0;
  AudioSourceId nextSource_ = 1;
  uint32_t nextVoice_ = 1;
  std::map<AudioSourceId, Source> sources_;
  std::vector<Voice> voices_;
  Music music_;
  float musicVolume_ = 1.0f;
  float masterVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  bool muted_ = false;
  bool appPaused_ = false;
  AudioHistory history_;
};

}  // namespace engine
