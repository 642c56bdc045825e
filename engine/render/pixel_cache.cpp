/*
 * Turns an image file into a cache of ready pixels and maps that cache back into memory. Write
 * decodes the image, converts it to ARGB8888, derives the premultiplied pixels and row spans, and
 * stores them behind a fixed header. Map compares the header with the image's current size and
 * time, then hands out pointers straight into the mapped file. Both sides depend on the same
 * section order and on FileLength, so a layout change has to reach the header, Write, Map and the
 * magic together.
 */
#include "engine/render/pixel_cache.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/render/image_files.h"
#include "engine/render/texture_pixels.h"

namespace engine::pixelcache {
namespace {

constexpr char kMagic[8] = {'A', 'E', 'R', 'G', 'B', 'A', '0', '1'};

// The file: this header, the straight pixels, the premultiplied pixels, rowBegin, rowEnd.
struct Header {
  char magic[8];
  uint32_t width;
  uint32_t height;
  uint64_t imageSize;
  int64_t imageTimeNs;
  uint8_t reserved[32];
};
static_assert(sizeof(Header) == 64);

// Each pixel takes 8 bytes (two 4-byte copies) and each row 8 more (two 4-byte span ends). A 2 × 3
// image gives 64 + 48 + 24 = 136 bytes.
size_t FileLength(uint32_t w, uint32_t h) {
  return sizeof(Header) + size_t{w} * h * 8 + size_t{h} * 8;
}

bool StatImage(const std::string& file, uint64_t& size, int64_t& timeNs) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = static_cast<uint64_t>(st.st_size);
  timeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

}  // namespace

Mapping::~Mapping() {
  if (base_) ::munmap(base_, length_);
}

std::string CachePathFor(const std::string& imageFile) {
  return std::filesystem::path(imageFile).replace_extension(".rgba").string();
}

bool Write(const std::string& imageFile, std::string& error) {
  uint64_t imageSize = 0;
  int64_t imageTime = 0;
  // The stamp is taken before decoding: if the image is replaced meanwhile, the cache carries the
  // old stamp and Map rejects it.
  if (!StatImage(imageFile, imageSize, imageTime)) {
    error = "cannot find " + imageFile;
    return false;
  }
  // Decoded exactly as the texture loader decodes an image without a cache.
  SDL_Surface* loaded = image_files::Load(imageFile);
  if (!loaded) {
    error = "cannot load " + imageFile + ": " + SDL_GetError();
    return false;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) {
    error = "cannot convert " + imageFile + ": " + SDL_GetError();
    return false;
  }
  const int w = argb->w, h = argb->h;
  std::vector<uint32_t> straight(static_cast<size_t>(w) * h);
  // Rows are copied one by one because a surface's pitch may exceed w * 4, while the cache has no
  // padding.
  for (int y = 0; y < h; ++y)
    std::memcpy(straight.data() + static_cast<size_t>(y) * w, static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch,
                static_cast<size_t>(w) * 4);
  SDL_FreeSurface(argb);
  pixels::Image pre;
  pixels::Premultiply(straight.data(), w, h, w, pre);
  std::vector<int32_t> begins(pre.rowBegin.begin(), pre.rowBegin.end()), ends(pre.rowEnd.begin(), pre.rowEnd.end());

  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.width = static_cast<uint32_t>(w);
  header.height = static_cast<uint32_t>(h);
  header.imageSize = imageSize;
  header.imageTimeNs = imageTime;
  // Written under a temporary name and renamed, so a reader never maps a half-written cache.
  std::string target = CachePathFor(imageFile), temp = target + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    error = "cannot write " + temp;
    return false;
  }
  bool ok = std::fwrite(&header, sizeof header, 1, f) == 1 &&
            std::fwrite(straight.data(), 4, straight.size(), f) == straight.size() &&
            std::fwrite(pre.argb.data(), 4, pre.argb.size(), f) == pre.argb.size() &&
            std::fwrite(begins.data(), 4, begins.size(), f) == begins.size() &&
            std::fwrite(ends.data(), 4, ends.size(), f) == ends.size();
  // fclose comes first in the expression so the file is closed even after a failed write; it can
  // also report an error from flushing buffered data.
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    std::remove(temp.c_str());
    error = "cannot write " + target;
    return false;
  }
  return true;
}

std::shared_ptr<const Mapping> Map(const std::string& imageFile) {
  uint64_t imageSize = 0;
  int64_t imageTime = 0;
  if (!StatImage(imageFile, imageSize, imageTime)) return nullptr;
  int fd = ::open(CachePathFor(imageFile).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  Header header{};
  // The header is compared only after a full read. The 16384 limits keep the pixel sections within
  // 2^31 bytes, and the exact length match guarantees that every section pointer set below stays
  // inside the mapping.
  bool ok = ::fstat(fd, &st) == 0 && ::pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
            std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.width > 0 && header.height > 0 &&
            header.width <= 16384 && header.height <= 16384 && header.imageSize == imageSize &&
            header.imageTimeNs == imageTime &&
            static_cast<uint64_t>(st.st_size) == FileLength(header.width, header.height);
  void* base = MAP_FAILED;
  // Private and writable: a stray write to the pixels copies the page instead of faulting or
  // changing the file.
  if (ok) base = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
  ::close(fd);
  // Failed checks and a failed mmap both end here. A successful mapping outlives the closed
  // descriptor.
  if (base == MAP_FAILED) return nullptr;
  // The constructor is private, so make_shared cannot be used. Once base_ and length_ are set, the
  // object owns the mapping, and the early return in the span check below unmaps it.
  std::shared_ptr<Mapping> m(new Mapping());
  m->base_ = base;
  m->length_ = static_cast<size_t>(st.st_size);
  m->width_ = static_cast<int>(header.width);
  m->height_ = static_cast<int>(header.height);
  // For a 2 × 3 image, n is 6 and the sections start at bytes 64, 88, 112 and 124.
  const size_t n = size_t{header.width} * header.height;
  auto* bytes = static_cast<uint8_t*>(base) + sizeof(Header);
  m->straight_ = reinterpret_cast<const uint32_t*>(bytes);
  m->premultiplied_ = m->straight_ + n;
  m->rowBegin_ = reinterpret_cast<const int32_t*>(m->premultiplied_ + n);
  m->rowEnd_ = m->rowBegin_ + header.height;
  // A span outside its row would make the rasterizer read beyond the pixels.
  for (int y = 0; y < m->height_; ++y)
    if (m->rowBegin_[y] < 0 || m->rowBegin_[y] > m->rowEnd_[y] || m->rowEnd_[y] > m->width_) return nullptr;
  return m;
}

}  // namespace engine::pixelcache
