/*
 * Reads just enough of a WAV or Ogg Vorbis file to learn its rate, channels and length, and puts
 * off the costly work until a device needs samples. Load and FromMemory each wrap their source in
 * a bounds-checked reader and hand it to ParseHeader, so one parser serves disk and memory. The
 * encoding is set last, so a clip counts as non-empty only once its headers have parsed. Later,
 * Chunk pulls the encoded data through Bytes and keeps the decoded samples for one device
 * generation.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/audio/mixer_library.h"
#include "engine/log.h"

namespace engine {
namespace {

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift, because p[3] << 24 as an int would overflow from 0x80 up.
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int64_t ReadI64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return int64_t(v);
}

// An open file read at offsets (closed with the object).
class File {
 public:
  explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    // A directory can also be opened read-only, so only regular files count as ok.
    ok_ = fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    size_ = ok_ ? static_cast<size_t>(st.st_size) : 0;
  }
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool ok() const { return ok_; }
  size_t size() const { return size_; }
  // pread may return fewer bytes than asked, hence the loop. Reaching the end of the file early is
  // a failure, and `out` may then be partly written.
  bool Read(size_t offset, size_t n, uint8_t* out) const {
    while (n > 0) {
      const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      out += got;
      offset += static_cast<size_t>(got);
      n -= static_cast<size_t>(got);
    }
    return true;
  }

 private:
  int fd_ = -1;
  bool ok_ = false;
  size_t size_ = 0;
};

}  // namespace

AudioClip::~AudioClip() { FreeChunk(); }

std::shared_ptr<AudioClip> AudioClip::Empty(std::string name) {
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name)));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::string name = std::filesystem::path(path).stem().string();
  File file(path);
  if (!file.ok()) {
    Log::Error("Audio clip not found: " + path);
    return Empty(std::move(name));
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name)));
  bool readFailed = false;
  auto read = [&](size_t offset, size_t n, uint8_t* out) {
    // Subtracting rather than adding keeps a huge offset or count from wrapping: in a 100-byte
    // file, 8 bytes at offset 96 are refused because 8 > 4. A refusal here leaves readFailed
    // false, so the log blames the format and not the disk.
    if (offset > file.size() || n > file.size() - offset) return false;
    if (file.Read(offset, n, out)) return true;
    readFailed = true;
    return false;
  };
  if (!clip->ParseHeader(read, file.size())) {
    Log::Error(readFailed ? "Audio clip could not be read: " + path
                          : "Audio clip is not a WAV or Ogg Vorbis file: " + path);
    // A fresh clip is returned because the failed parse may already have filled in channels_ or
    // frequency_.
    return Empty(clip->name_);
  }
  clip->path_ = path;
  clip->unread_ = true;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(const void* data, size_t size, std::string name) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name)));
  if (data != nullptr && size > 0) {
    const auto* p = static_cast<const uint8_t*>(data);
    clip->bytes_.assign(p, p + size);
  }
  const std::vector<uint8_t>& bytes = clip->bytes_;
  auto read = [&bytes](size_t offset, size_t n, uint8_t* out) {
    if (offset > bytes.size() || n > bytes.size() - offset) return false;
    if (n > 0) std::memcpy(out, bytes.data() + offset, n);
    return true;
  };
  if (!clip->ParseHeader(read, bytes.size())) {
    Log::Error("Audio clip is not a WAV or Ogg Vorbis file: " + clip->name_);
    return Empty(clip->name_);
  }
  return clip;
}

const std::vector<uint8_t>& AudioClip::Bytes() const {
  if (!unread_) return bytes_;
  // Cleared before the attempt, so a failed read is neither repeated nor logged again; later calls
  // get the empty vector.
  unread_ = false;
  File file(path_);
  std::vector<uint8_t> bytes(file.ok() ? file.size() : 0);
  if (file.ok() && file.Read(0, bytes.size(), bytes.data())) bytes_ = std::move(bytes);
  else Log::Error("Audio clip could not be read: " + path_);
  return bytes_;
}

double AudioClip::Length() const {
  return frequency_ > 0 ? double(frames_) / frequency_ : 0.0;
}

bool AudioClip::ParseHeader(const ReadAt& read, size_t size) {
  // Stays zeroed for inputs under 12 bytes, which therefore match neither signature.
  uint8_t head[12] = {};
  if (size >= 12 && read(0, 12, head) && std::memcmp(head, "RIFF", 4) == 0 &&
      std::memcmp(head + 8, "WAVE", 4) == 0) {
    if (ParseWav(read, size)) {
      encoding_ = Encoding::Wav;
      return true;
    }
  } else if (size >= 4 && std::memcmp(head, "OggS", 4) == 0) {
    if (ParseOgg(read, size)) {
      encoding_ = Encoding::OggVorbis;
      return true;
    }
  }
  bytes_.clear();
  return false;
}

// Walks the chunks until "data", whose size gives the length. "fmt " must come first, since the
// frame size is the divisor.
bool AudioClip::ParseWav(const ReadAt& read, size_t n) {
  size_t pos = 12;
  int blockAlign = 0;
  bool haveFormat = false;
  while (pos + 8 <= n) {
    uint8_t chunk[8];
    if (!read(pos, 8, chunk)) return false;
    const size_t size = ReadU32(chunk + 4);
    const size_t body = pos + 8;
    const size_t avail = n - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t f[16];
      if (size < 16 || avail < 16 || !read(body, 16, f)) return false;
      const uint16_t tag = ReadU16(f);
      channels_ = ReadU16(f + 2);
      frequency_ = int(ReadU32(f + 4));
      blockAlign = ReadU16(f + 12);
      const int bits = ReadU16(f + 14);
      const bool known = tag == 1 || tag == 3 || tag == 0xFFFE;
      // 16-bit stereo, for example, needs a blockAlign of 2 * ((16 + 7) / 8) = 4. These checks
      // also keep blockAlign above zero for the division below.
      if (!known || channels_ < 1 || channels_ > 8 || frequency_ < 1000 || frequency_ > 384000 ||
          bits < 8 || blockAlign != channels_ * ((bits + 7) / 8)) {
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return false;
      const size_t dataSize = std::min(size, avail);  // a truncated file keeps what it has
      // If the header claims 1000 bytes but 600 remain, 4-byte frames give 150; a partial last
      // frame is dropped.
      frames_ = int64_t(dataSize / size_t(blockAlign));
      return true;
    }
    if (size > avail) return false;
    // Chunks are padded to even length: a 5-byte body at 44 puts the next chunk at 50.
    pos = body + size + (size & 1);
  }
  return false;
}

bool AudioClip::ParseOgg(const ReadAt& read, size_t n) {
  // The first page carries the Vorbis identification header: 0x01 "vorbis", version, channels,
  // rate. The last page's granule position is the total number of frames.
  if (n < 28) return false;
  uint8_t page[27];
  if (!read(0, 27, page)) return false;
  const size_t segments = page[26];
  // The segment table follows the 27 fixed bytes, so with one segment the packet starts at 28.
  const size_t packet = 27 + segments;
  uint8_t id[16];
  if (packet + 16 > n || !read(packet, 16, id) || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) {
    return false;
  }
  channels_ = id[11];
  frequency_ = int(ReadU32(id + 12));
  if (channels_ < 1 || frequency_ < 1000 || frequency_ > 384000) return false;
  // The last page starts within the largest page size of the end; only when nothing there looks like
  // a page header is the whole file searched.
  constexpr size_t kMaxPage = 27 + 255 + 255 * 255;
  // The second pass takes in the whole file and runs only if the first finds no page header.
  for (size_t window : {std::min(n, kMaxPage + 27), n}) {
    std::vector<uint8_t> tail(window);
    const size_t base = n - window;
    if (!read(base, window, tail.data())) return false;
    // Scans backwards so the last page wins, starting where a full 27-byte page header still fits.
    for (size_t i = window - 27 + 1; i-- > 0;) {
      if (std::memcmp(tail.data() + i, "OggS", 4) == 0 && tail[i + 4] == 0) {
        const int64_t granule = ReadI64(tail.data() + i + 6);
        // A negative granule position means no packet ends on that page, so the length is taken as
        // 0.
        frames_ = granule > 0 ? granule : 0;
        return true;
      }
    }
    // A short file was already covered whole by the first window.
    if (window == n) break;
  }
  return true;
}

// The clip keeps ownership of the returned chunk, which lasts until a call with another non-zero
// generation or the clip's destruction.
Mix_Chunk* AudioClip::Chunk(uint32_t deviceGeneration) const {
  if (IsEmpty() || deviceGeneration == 0) return nullptr;
  if (chunk_ != nullptr && chunkGeneration_ == deviceGeneration) return chunk_;
  FreeChunk();
  // A failure is remembered for this generation only, so repeated plays don't decode and log
  // again, while a reopened device gets a new try.
  if (decodeFailed_ && chunkGeneration_ == deviceGeneration) return nullptr;
  chunkGeneration_ = deviceGeneration;
  decodeFailed_ = false;
  const std::vector<uint8_t>& bytes = Bytes();
  SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  // The 1 makes the loader close `rw`, even when decoding fails.
  chunk_ = rw != nullptr ? Mixer().LoadWAV_RW(rw, 1) : nullptr;
  if (chunk_ == nullptr) {
    decodeFailed_ = true;
    Log::Error("Audio clip could not be decoded: " + name_ + " (" + Mix_GetError() + ")");
  }
  return chunk_;
}

void AudioClip::FreeChunk() const {
  if (chunk_ != nullptr) {
    Mixer().FreeChunk(chunk_);
    chunk_ = nullptr;
  }
}

}  // namespace engine
