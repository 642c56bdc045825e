#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/log.h"

namespace engine {
namespace {

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int64_t ReadI64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return int64_t(v);
}

}  // namespace

AudioClip::~AudioClip() { FreeChunk(); }

std::shared_ptr<AudioClip> AudioClip::Empty(std::string name) {
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name)));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::string name = std::filesystem::path(path).stem().string();
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) {
    Log::Error("Audio clip not found: " + path);
    return Empty(std::move(name));
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!in) {
    Log::Error("Audio clip could not be read: " + path);
    return Empty(std::move(name));
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name)));
  clip->bytes_ = std::move(bytes);
  if (!clip->ParseHeader()) {
    Log::Error("Audio clip is not a WAV or Ogg Vorbis file: " + path);
    return Empty(clip->name_);
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(const void* data, size_t size, std::string name) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name)));
  if (data != nullptr && size > 0) {
    const auto* p = static_cast<const uint8_t*>(data);
    clip->bytes_.assign(p, p + size);
  }
  if (!clip->ParseHeader()) {
    Log::Error("Audio clip is not a WAV or Ogg Vorbis file: " + clip->name_);
    return Empty(clip->name_);
  }
  return clip;
}

double AudioClip::Length() const {
  return frequency_ > 0 ? double(frames_) / frequency_ : 0.0;
}

bool AudioClip::ParseHeader() {
  if (bytes_.size() >= 12 && std::memcmp(bytes_.data(), "RIFF", 4) == 0 &&
      std::memcmp(bytes_.data() + 8, "WAVE", 4) == 0) {
    if (ParseWav()) {
      encoding_ = Encoding::Wav;
      return true;
    }
  } else if (bytes_.size() >= 4 && std::memcmp(bytes_.data(), "OggS", 4) == 0) {
    if (ParseOgg()) {
      encoding_ = Encoding::OggVorbis;
      return true;
    }
  }
  bytes_.clear();
  return false;
}

bool AudioClip::ParseWav() {
  const uint8_t* p = bytes_.data();
  const size_t n = bytes_.size();
  size_t pos = 12;
  int blockAlign = 0;
  bool haveFormat = false;
  while (pos + 8 <= n) {
    const uint8_t* id = p + pos;
    const size_t size = ReadU32(p + pos + 4);
    const size_t body = pos + 8;
    const size_t avail = n - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) return false;
      const uint16_t tag = ReadU16(p + body);
      channels_ = ReadU16(p + body + 2);
      frequency_ = int(ReadU32(p + body + 4));
      blockAlign = ReadU16(p + body + 12);
      const int bits = ReadU16(p + body + 14);
      const bool known = tag == 1 || tag == 3 || tag == 0xFFFE;
      if (!known || channels_ < 1 || channels_ > 8 || frequency_ < 1000 || frequency_ > 384000 ||
          bits < 8 || blockAlign != channels_ * ((bits + 7) / 8)) {
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!haveFormat) return false;
      const size_t dataSize = std::min(size, avail);  // a truncated file keeps what it has
      frames_ = int64_t(dataSize / size_t(blockAlign));
      return true;
    }
    if (size > avail) return false;
    pos = body + size + (size & 1);
  }
  return false;
}

bool AudioClip::ParseOgg() {
  // The first page carries the Vorbis identification header: 0x01 "vorbis", version, channels,
  // rate. The last page's granule position is the total number of frames.
  const uint8_t* p = bytes_.data();
  const size_t n = bytes_.size();
  if (n < 28) return false;
  const size_t segments = p[26];
  const size_t packet = 27 + segments;
  if (packet + 16 > n || p[packet] != 1 || std::memcmp(p + packet + 1, "vorbis", 6) != 0) {
    return false;
  }
  channels_ = p[packet + 11];
  frequency_ = int(ReadU32(p + packet + 12));
  if (channels_ < 1 || frequency_ < 1000 || frequency_ > 384000) return false;
  for (size_t i = n - 27 + 1; i-- > 0;) {
    if (std::memcmp(p + i, "OggS", 4) == 0 && p[i + 4] == 0) {
      const int64_t granule = ReadI64(p + i + 6);
      frames_ = granule > 0 ? granule : 0;
      break;
    }
  }
  return true;
}

Mix_Chunk* AudioClip::Chunk(uint32_t deviceGeneration) const {
  if (IsEmpty() || deviceGeneration == 0) return nullptr;
  if (chunk_ != nullptr && chunkGeneration_ == deviceGeneration) return chunk_;
  FreeChunk();
  if (decodeFailed_ && chunkGeneration_ == deviceGeneration) return nullptr;
  chunkGeneration_ = deviceGeneration;
  decodeFailed_ = false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), int(bytes_.size()));
  chunk_ = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (chunk_ == nullptr) {
    decodeFailed_ = true;
    Log::Error("Audio clip could not be decoded: " + name_ + " (" + Mix_GetError() + ")");
  }
  return chunk_;
}

void AudioClip::FreeChunk() const {
  if (chunk_ != nullptr) {
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
  }
}

}  // namespace engine
