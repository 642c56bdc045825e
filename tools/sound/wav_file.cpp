/*
 * Turns a buffer of doubles into a mono WAV file: a 44-byte header, then the samples, with each
 * number split into little-endian bytes by hand so host byte order does not matter.
 */
#include "tools/sound/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace sound {
namespace {

void PutU16(std::ofstream& out, uint16_t v) {
  const char b[2] = {char(v & 0xFF), char(v >> 8)};
  out.write(b, 2);
}
void PutU32(std::ofstream& out, uint32_t v) {
  const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
  out.write(b, 4);
}

}  // namespace

bool WriteWav(const std::string& path, const Buffer& samples, int rate) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  out.write("RIFF", 4);
  // Counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data chunk's
  // header, then the samples.
  PutU32(out, 36 + dataBytes);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, uint32_t(rate));
  PutU32(out, uint32_t(rate) * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  out.write("data", 4);
  PutU32(out, dataBytes);
  std::vector<char> pcm(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double x = std::clamp(samples[i], -1.0, 1.0);
    // Scaling by 32767 keeps 1.0 within int16_t; -1.0 becomes -32767, stored as bytes 01 80.
    const auto v = int16_t(std::lround(x * 32767.0));
    pcm[2 * i] = char(uint16_t(v) & 0xFF);
    pcm[2 * i + 1] = char(uint16_t(v) >> 8);
  }
  out.write(pcm.data(), std::streamsize(pcm.size()));
  return bool(out);
}

}  // namespace sound
