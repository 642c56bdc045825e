/*
 * Keeps a model of what is playing (sources, voices, music) and mirrors it onto mixer channels
 * while a device is open. A play call records itself in the history, starts a voice on a free
 * channel and keeps it in the voice list; setters change the model first and then push volume and
 * pause onto the channels. Update moves positions on and removes what has ended, judged by the
 * mixer with a device and by clip length without one. A channel of -1 means a voice has no mixer
 * channel, and a nonzero generation means the device is open.
 */
#include "engine/audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/mixer_library.h"
#include "engine/log.h"
#include "platform/dynamic_library.h"

namespace engine {
namespace {

constexpr int kMaxMixChannels = 256;

// NaN and both infinities become 0, so a bad volume silences a sound instead of reaching lround,
// whose result for them is unspecified.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
int ToMixVolume(float gain) { return int(std::lround(Clamp01(gain) * MIX_MAX_VOLUME)); }

// The Linux sound library reports each step of a failed device search on stderr itself (eight lines on
// a machine without a sound card). Its reports go nowhere: what matters reaches the log as one line
// through SDL's error. SDL loads the same library later and shares its settings.
extern "C" void QuietSoundLibraryReport(const char*, int, const char*, int, const char*, ...) {}

void QuietSoundLibrary() {
  // Set before the attempt, so a failed load is not repeated. The library handle is static too,
  // which keeps it beyond this call along with the handler set in it.
  static bool done = false;
  if (std::exchange(done, true)) return;
  static platform::DynamicLibrary lib;
  std::string error;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  int (*setHandler)(Handler) = nullptr;
  if (lib.Open({"libasound.so.2"}, error) && lib.Bind(setHandler, "snd_lib_error_set_handler", error))
    setHandler(QuietSoundLibraryReport);
}

}  // namespace

// Room for as many voices as there can be at once, made once: a sound that starts while more play
// than ever before takes no memory in the frame it starts in.
Audio::Audio() { voices_.reserve(kMaxMixChannels); }

Audio& Audio::Get() {
  static Audio audio;
  return audio;
}

bool Audio::Open(const AudioOptions& options) {
  // An open device is kept as it is; different options take effect only after Close.
  if (IsDeviceOpen()) return true;
  if (options.headless) {
    Log::Info("Audio: silent (headless)");
    return false;
  }
  std::string why;
  if (!LoadMixer(why)) {
    Log::Warning("Audio: no mixer (" + why + "), running silent");
    return false;
  }
  // Comes before SDL's audio start, because that is where the device search begins and the reports
  // would appear.
  QuietSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no sound system (") + SDL_GetError() + "), running silent");
    return false;
  }
  // Not fatal: the device still opens, since WAV clips need no Ogg decoder.
  if ((Mixer().Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
    Log::Warning(std::string("Audio: Ogg Vorbis decoding unavailable (") + Mix_GetError() + ")");
  }
  if (Mixer().OpenAudio(options.frequency, AUDIO_S16SYS, options.channels, options.bufferFrames) != 0) {
    Log::Warning(std::string("Audio: no sound device (") + Mix_GetError() + "), running silent");
    Mixer().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // The count is not reset by Close, so a reopened device gets a new number: 1, then 0 while
  // closed, then 2. Samples a clip decoded for generation 1 are thus not mistaken for current
  // ones.
  generation_ = ++openCount_;
  mixChannels_ = Mixer().AllocateChannels(std::max(1, options.mixChannels));
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mixer().QuerySpec(&frequency, &format, &channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info("Audio: device open (" + std::string(driver ? driver : "?") + ", " +
            std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels)");
  // Loops that ran while silent go on audibly from the start of their clip; sounds that play
  // once were already (silently) under way and are not started late.
  std::erase_if(voices_, [](const Voice& v) { return !v.loop; });
  // A loop that fails to start is left with channel -1, and the reaping below then removes it.
  for (Voice& v : voices_) StartVoice(v);
  ReapFinished();
  if (music_.clip && music_.playing) StartMusicStream();
  return true;
}

void Audio::Close() {
  if (!IsDeviceOpen()) return;
  // Channels and the music stream are released while the mixer is still open. The voices stay in
  // the list without a channel and carry on silently.
  Mixer().HaltChannel(-1);
  FreeMusicStream();
  for (Voice& v : voices_) v.channel = -1;
  Mixer().CloseAudio();
  Mixer().Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  generation_ = 0;
  mixChannels_ = 0;
  Log::Info("Audio: device closed");
}

void Audio::Reset() {
  // Close must come first: it frees the music stream, whose only pointer is lost when the music
  // state is replaced below. The id counters are left alone, so an id from before the reset does
  // not name a new source.
  Close();
  sources_.clear();
  voices_.clear();
  music_ = Music{};
  musicVolume_ = masterVolume_ = effectsVolume_ = 1.0f;
  muted_ = appPaused_ = false;
  history_.clear();
}

// ---- sources ----

AudioSourceId Audio::CreateSource() {
  const AudioSourceId id = nextSource_++;
  sources_[id] = Source{};
  return id;
}

void Audio::DestroySource(AudioSourceId source) {
  // Voices refer to their source by id only, so erasing the source alone would leave them in the
  // list, and on their channels, with no owner.
  Stop(source);
  sources_.erase(source);
}

void Audio::SetSourceVolume(AudioSourceId source, float volume) {
  auto it = sources_.find(source);
  if (it == sources_.end()) return;
  it->second.volume = Clamp01(volume);
  for (const Voice& v : voices_)
    if (v.source == source) ApplyVoice(v);
}

float Audio::SourceVolume(AudioSourceId source) const {
  auto it = sources_.find(source);
  return it == sources_.end() ? 0.0f : it->second.volume;
}

void Audio::SetSourceMute(AudioSourceId source, bool mute) {
  auto it = sources_.find(source);
  if (it == sources_.end()) return;
  it->second.mute = mute;
  for (const Voice& v : voices_)
    if (v.source == source) ApplyVoice(v);
}

bool Audio::SourceMute(AudioSourceId source) const {
  auto it = sources_.find(source);
  return it != sources_.end() && it->second.mute;
}

void Audio::Play(AudioSourceId source, const AudioClipPtr& clip, bool loop) {
  if (!sources_.count(source)) return;
  // The channel is halted before the voice is erased, as erasing alone would leave the mixer
  // playing it. One-shots are spared. With a null clip the call ends up just stopping the main
  // clip.
  for (Voice& v : voices_)
    if (v.source == source && !v.oneShot) StopVoice(v);
  std::erase_if(voices_, [&](const Voice& v) { return v.source == source && !v.oneShot; });
  if (!clip) return;
  // Recorded before the check for an empty clip, so the history shows the request even when
  // nothing can sound.
  Record(source, clip->Name(), sources_[source].volume, loop, false);
  if (clip->IsEmpty()) return;
  // A finished voice still counts as holding its channel until it is removed, so reaping first
  // gives the new sound more channels to choose from.
  ReapFinished();
  Voice v;
  v.id = nextVoice_++;
  v.source = source;
  v.clip = clip;
  v.loop = loop;
  StartVoice(v);
  Keep(std::move(v));
}

void Audio::PlayOneShot(AudioSourceId source, const AudioClipPtr& clip, float volumeScale) {
  if (!sources_.count(source) || !clip) return;
  Record(source, clip->Name(), sources_[source].volume * Clamp01(volumeScale), false, false);
  if (clip->IsEmpty()) return;
  ReapFinished();
  Voice v;
  v.id = nextVoice_++;
  v.source = source;
  v.clip = clip;
  // Only the scale is stored. The source's volume is multiplied in by VoiceGain, so changing it
  // later also affects one-shots under way.
  v.volume = Clamp01(volumeScale);
  v.oneShot = true;
  StartVoice(v);
  Keep(std::move(v));
}

void Audio::Stop(AudioSourceId source) {
  for (Voice& v : voices_)
    if (v.source == source) StopVoice(v);
  std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

// The flag sits on the voices, not on the source: a clip started on the source afterwards plays
// unpaused.
void Audio::Pause(AudioSourceId source) {
  for (Voice& v : voices_) {
    if (v.source != source) continue;
    v.paused = true;
    ApplyVoice(v);
  }
}

void Audio::Resume(AudioSourceId source) {
  for (Voice& v : voices_) {
    if (v.source != source) continue;
    v.paused = false;
    ApplyVoice(v);
  }
}

bool Audio::IsPlaying(AudioSourceId source) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.source == source && !v.paused; });
}

bool Audio::IsPaused(AudioSourceId source) const {
  bool any = false;
  for (const Voice& v : voices_) {
    if (v.source != source) continue;
    if (!v.paused) return false;
    any = true;
  }
  return any;
}

std::string Audio::MainClip(AudioSourceId source) const {
  // Play removes the former main voice before adding one, so at most one voice can match.
  for (const Voice& v : voices_)
    if (v.source == source && !v.oneShot) return v.clip->Name();
  return {};
}

std::vector<AudioVoiceState> Audio::Voices() const {
  std::vector<AudioVoiceState> out;
  for (const Voice& v : voices_) out.push_back(StateOf(v));
  return out;
}

std::vector<AudioVoiceState> Audio::Voices(AudioSourceId source) const {
  std::vector<AudioVoiceState> out;
  for (const Voice& v : voices_)
    if (v.source == source) out.push_back(StateOf(v));
  return out;
}

AudioVoiceState Audio::StateOf(const Voice& v) const {
  return {v.id, v.source, v.clip->Name(), v.volume, v.loop, v.oneShot, v.paused, v.position};
}

// ---- music ----

void Audio::PlayMusic(const AudioClipPtr& clip, bool loop) {
  StopMusic();
  if (!clip) return;
  Record(0, clip->Name(), musicVolume_, loop, true);
  music_.clip = clip;
  music_.loop = loop;
  // An empty clip still becomes the current music by name, but does not count as playing.
  music_.playing = !clip->IsEmpty();
  music_.paused = false;
  music_.position = 0.0;
  if (music_.playing) StartMusicStream();
}

void Audio::StopMusic() {
  // Freed before the clip is let go, because the stream reads directly from the clip's bytes.
  FreeMusicStream();
  music_ = Music{};
}

void Audio::PauseMusic() {
  if (!music_.playing) return;
  music_.paused = true;
  ApplyMusic();
}

void Audio::ResumeMusic() {
  if (!music_.playing) return;
  music_.paused = false;
  ApplyMusic();
}

void Audio::SetMusicVolume(float volume) {
  musicVolume_ = Clamp01(volume);
  ApplyMusic();
}

std::string Audio::CurrentMusic() const { return music_.clip ? music_.clip->Name() : std::string(); }

void Audio::StartMusicStream() {
  FreeMusicStream();
  if (!IsDeviceOpen() || !music_.clip || music_.clip->IsEmpty()) return;
  const auto& bytes = music_.clip->Bytes();
  // This wraps the bytes without copying them; the clip held in the music state keeps them alive.
  // The 1 passed to the loader hands the wrapper over, so the mixer frees it.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  music_.stream = rw != nullptr ? Mixer().LoadMUS_RW(rw, 1) : nullptr;
  if (music_.stream == nullptr) {
    Log::Error("Audio: music could not be decoded: " + music_.clip->Name() + " (" + Mix_GetError() +
               ")");
    return;
  }
  Mixer().VolumeMusic(EffectiveMusicVolume());
  if (Mixer().PlayMusic(music_.stream, music_.loop ? -1 : 0) != 0) {
    Log::Error("Audio: music could not start: " + music_.clip->Name() + " (" + Mix_GetError() + ")");
    FreeMusicStream();
    return;
  }
  // Applied once more after the start, so music begun while the application is paused is held at
  // once.
  ApplyMusic();
}

void Audio::FreeMusicStream() {
  if (music_.stream == nullptr) return;
  Mixer().HaltMusic();
  Mixer().FreeMusic(music_.stream);
  music_.stream = nullptr;
}

void Audio::ApplyMusic() {
  if (!IsDeviceOpen() || music_.stream == nullptr) return;
  Mixer().VolumeMusic(EffectiveMusicVolume());
  // Either reason is enough to pause, so returning to the foreground does not resume music the
  // caller had paused.
  const bool pause = music_.paused || appPaused_;
  if (pause && !Mixer().PausedMusic()) Mixer().PauseMusic();
  if (!pause && Mixer().PausedMusic()) Mixer().ResumeMusic();
}

int Audio::EffectiveMusicVolume() const {
  return muted_ ? 0 : ToMixVolume(masterVolume_ * musicVolume_);
}

// ---- master ----

void Audio::SetMasterVolume(float volume) {
  masterVolume_ = Clamp01(volume);
  ApplyAllVoices();
  ApplyMusic();
}

void Audio::SetEffectsVolume(float volume) {
  effectsVolume_ = Clamp01(volume);
  ApplyAllVoices();
}

void Audio::SetMuted(bool muted) {
  muted_ = muted;
  ApplyAllVoices();
  ApplyMusic();
}

void Audio::SetApplicationPaused(bool paused) {
  appPaused_ = paused;
  ApplyAllVoices();
  ApplyMusic();
}

// ---- voices ----

float Audio::VoiceGain(const Voice& v) const {
  auto it = sources_.find(v.source);
  if (muted_ || it == sources_.end() || it->second.mute) return 0.0f;
  // For example, master 0.8, effects 0.5, source 0.5 and voice 0.5 give 0.1, which becomes channel
  // volume 13 (12.8 rounded).
  return masterVolume_ * effectsVolume_ * it->second.volume * v.volume;
}

int Audio::EffectiveVolume(uint32_t voice) const {
  const Voice* v = FindVoice(voice);
  return v ? ToMixVolume(VoiceGain(*v)) : 0;
}

const Audio::Voice* Audio::FindVoice(uint32_t id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

int Audio::FreeChannel() {
  auto taken = [&](int ch) {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.channel == ch; });
  };
  for (int ch = 0; ch < mixChannels_; ++ch)
    if (!taken(ch) && !Mixer().Playing(ch)) return ch;
  if (mixChannels_ >= kMaxMixChannels) return -1;
  // The first added channel has the old count as its index: growing from 32 to 64 returns channel
  // 32. Doubling stops at the limit, and -1 then means there is no room.
  const int first = mixChannels_;
  mixChannels_ = Mixer().AllocateChannels(std::min(kMaxMixChannels, mixChannels_ * 2));
  return first < mixChannels_ ? first : -1;
}

void Audio::StartVoice(Voice& v) {
  // Every early return below leaves -1. Keep takes that as a dropped sound when a device is open,
  // and as a normal voice when silent.
  v.channel = -1;
  if (!IsDeviceOpen()) return;
  Mix_Chunk* chunk = v.clip->Chunk(generation_);
  if (chunk == nullptr) return;
  const int ch = FreeChannel();
  if (ch < 0) {
    Log::Warning("Audio: too many sounds at once, dropped " + v.clip->Name());
    return;
  }
  // Set before playing, so the sound does not begin at the volume the channel's last user left.
  Mixer().Volume(ch, ToMixVolume(VoiceGain(v)));
  if (Mixer().PlayChannel(ch, chunk, v.loop ? -1 : 0) < 0) {
    Log::Warning("Audio: could not play " + v.clip->Name() + " (" + Mix_GetError() + ")");
    return;
  }
  v.channel = ch;
  ApplyVoice(v);
}

void Audio::Keep(Voice&& v) {
  // While silent a voice is kept to follow its position, but no more of them at once than the
  // device could mix: past that the device drops a sound, and so does the silent mixer.
  if (v.channel >= 0 || (IsSilent() && voices_.size() < static_cast<size_t>(kMaxMixChannels)))
    voices_.push_back(std::move(v));
}

// Halts the channel only; the callers erase the voice from the list afterwards.
void Audio::StopVoice(Voice& v) {
  if (IsDeviceOpen() && v.channel >= 0) Mixer().HaltChannel(v.channel);
  v.channel = -1;
}

void Audio::ApplyVoice(const Voice& v) {
  if (!IsDeviceOpen() || v.channel < 0) return;
  Mixer().Volume(v.channel, ToMixVolume(VoiceGain(v)));
  const bool pause = v.paused || appPaused_;
  if (pause && !Mixer().Paused(v.channel)) Mixer().Pause(v.channel);
  if (!pause && Mixer().Paused(v.channel)) Mixer().Resume(v.channel);
}

void Audio::ApplyAllVoices() {
  for (const Voice& v : voices_) ApplyVoice(v);
}

void Audio::ReapFinished() {
  // Without a device each voice has channel -1, and the test below would remove them all. The
  // mixer counts a paused channel as playing, so paused voices survive.
  if (!IsDeviceOpen()) return;
  std::erase_if(voices_, [](const Voice& v) { return v.channel < 0 || !Mixer().Playing(v.channel); });
}

void Audio::Update(double dt) {
  // Written as a negation so that a NaN step is caught along with zero and negative ones.
  if (!(dt > 0.0) || appPaused_) {
    ReapFinished();
    return;
  }
  // Positions advance on the frame clock; while silent that is what ends a clip.
  for (Voice& v : voices_) {
    if (v.paused) continue;
    v.position += dt;
    const double length = v.clip->Length();
    // Wraps into the clip: with a length of 2 s, 1.9 + 0.3 becomes 0.2. The length check avoids
    // fmod by zero, which would give NaN.
    if (v.loop && length > 0.0) v.position = std::fmod(v.position, length);
  }
  if (IsDeviceOpen()) {
    ReapFinished();
  } else {
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.clip->Length(); });
  }
  if (music_.playing && !music_.paused) {
    music_.position += dt;
    const double length = music_.clip->Length();
    if (music_.loop && length > 0.0) music_.position = std::fmod(music_.position, length);
    // A missing stream counts as ended, so music that failed to decode stops being reported as
    // playing at the next step.
    const bool ended = IsDeviceOpen() ? (music_.stream == nullptr || !Mixer().PlayingMusic())
                                      : (!music_.loop && music_.position >= length);
    if (ended) {
      FreeMusicStream();
      // The clip stays set, so CurrentMusic still names the track after it has ended.
      music_.playing = false;
    }
  }
}

namespace {
constexpr size_t kNameRoom = 64;
}  // namespace

void AudioHistory::Push(uint32_t source, const std::string& clip, float volume, bool loop, bool music) {
  AudioPlayRecord* r;
  if (entries_.size() < kLimit) {
    // Room for the whole ring is taken at the first entry, so later ones do not move the vector.
    if (entries_.capacity() < kLimit) entries_.reserve(kLimit);
    r = &entries_.emplace_back();
    // Room for any clip's name, so that once the ring is full an entry takes the next name in place.
    r->clip.reserve(kNameRoom);
  } else {
    // After 512 entries the next one replaces slot 0 and the head moves to 1: slot 1 is now the
    // oldest, and the newest is found at (1 + 511) % 512 = 0.
    r = &entries_[head_];
    head_ = (head_ + 1) % kLimit;
  }
  r->source = source;
  r->clip = clip;  // into the old entry's room
  r->volume = volume;
  r->loop = loop;
  r->music = music;
}

}  // namespace engine
