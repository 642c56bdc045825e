// Pixel caches of images: "<name>.rgba" beside "<name>.png", written at build time, holding the
// decoded pixels ready to use (straight ARGB8888 for the renderer, the premultiplied copy and its row
// spans for the software rasterizer). The game maps a cache instead of decoding the PNG, so start-up
// neither inflates nor copies whole atlases; pages are read from the file only when drawn.
//
// A cache records the size and modification time of the image it was made from and is ignored when
// the image differs (a regenerated or patched image is decoded as before).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine::pixelcache {

// A read-only view of a cache file, mapped while this object lives.
class Mapping {
 public:
  ~Mapping();
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // width × height pixels each, rows top first, no padding.
  const uint32_t* straight() const { return straight_; }
  const uint32_t* premultiplied() const { return premultiplied_; }
  // height entries each: the span of non-transparent premultiplied pixels of every row.
  const int32_t* rowBegin() const { return rowBegin_; }
  const int32_t* rowEnd() const { return rowEnd_; }

 private:
  friend std::shared_ptr<const Mapping> Map(const std::string& imageFile);
  Mapping() = default;
  void* base_ = nullptr;
  size_t length_ = 0;
  int width_ = 0, height_ = 0;
  const uint32_t* straight_ = nullptr;
  const uint32_t* premultiplied_ = nullptr;
  const int32_t* rowBegin_ = nullptr;
  const int32_t* rowEnd_ = nullptr;
};

// "<dir>/<stem>.rgba" for "<dir>/<stem>.<ext>".
std::string CachePathFor(const std::string& imageFile);
// Decodes the image and writes its cache. False with a message when the image cannot be read or the
// cache cannot be written.
bool Write(const std::string& imageFile, std::string& error);
// The mapped cache of the image, or nullptr when there is none or it does not match the image.
std::shared_ptr<const Mapping> Map(const std::string& imageFile);

}  // namespace engine::pixelcache
