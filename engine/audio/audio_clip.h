// A sound clip: the encoded bytes of a WAV or Ogg Vorbis file, its format, and (while the audio
// device is open) the samples decoded for the mixer. A clip that could not be read is empty: it
// plays as silence and never fails.
//
// A clip loaded from a file reads only the file's headers at first (format and length are all a
// silent run needs); the rest of the file is read the first time its bytes are wanted, which is
// when an open device decodes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  enum class Encoding { None, Wav, OggVorbis };

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Reads the headers of a WAV or Ogg Vorbis file. A missing or unreadable file logs an error with
  // its path and yields an empty clip. The clip's name is the file name without folder and extension.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // The same from bytes already in memory (copied); `name` names the clip in logs and state.
  static std::shared_ptr<AudioClip> FromMemory(const void* data, size_t size, std::string name);
  // A clip that holds nothing.
  static std::shared_ptr<AudioClip> Empty(std::string name);

  const std::string& Name() const { return name_; }
  bool IsEmpty() const { return encoding_ == Encoding::None; }
  Encoding GetEncoding() const { return encoding_; }
  int Frequency() const { return frequency_; }
  int Channels() const { return channels_; }
  int64_t Frames() const { return frames_; }
  // Duration in seconds (0 for an empty clip).
  double Length() const;
  // The whole encoded file (read from disk on first call for a clip loaded from a file; empty, with
  // an error logged, when the file can no longer be read).
  const std::vector<uint8_t>& Bytes() const;

  // The decoded samples in the mixer's current format; decoded on first use after the device
  // opened. nullptr while silent or when decoding fails (logged once).
  Mix_Chunk* Chunk(uint32_t deviceGeneration) const;

 private:
  // Copies `n` bytes at `offset` of the encoded data to `out`; false when they are not all there.
  using ReadAt = std::function<bool(size_t offset, size_t n, uint8_t* out)>;

  explicit AudioClip(std::string name) : name_(std::move(name)) {}
  // Parses the headers of `size` bytes of encoded data; false when they are neither a usable WAV nor
  // Ogg Vorbis.
  bool ParseHeader(const ReadAt& read, size_t size);
  bool ParseWav(const ReadAt& read, size_t size);
  bool ParseOgg(const ReadAt& read, size_t size);
  void FreeChunk() const;

  std::string name_;
  std::string path_;             // the file a clip was loaded from
  mutable bool unread_ = false;  // its bytes are still on disk
  mutable std::vector<uint8_t> bytes_;
  Encoding encoding_ = Encoding::None;
  int frequency_ = 0;
  int channels_ = 0;
  int64_t frames_ = 0;

  mutable Mix_Chunk* chunk_ = nullptr;
  mutable uint32_t chunkGeneration_ = 0;
  mutable bool decodeFailed_ = false;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
