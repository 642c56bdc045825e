/*
 * Makes sixteen random bytes, from libuuid or from the generator that g_rng points at, and writes
 * them as hexadecimal text. The generator is borrowed, so it must stay alive until another one or
 * null is set.
 */
#include "platform/uuid.h"

#include <uuid/uuid.h>

namespace platform {

namespace {
std::mt19937* g_rng = nullptr;
}  // namespace

void UseUuidGenerator(std::mt19937* rng) { g_rng = rng; }

std::string NewUuidHex() {
  uuid_t id;
  if (g_rng) {
    // One draw for each byte, so the same seed gives the same run of identifiers.
    for (auto& b : id) b = static_cast<unsigned char>((*g_rng)() & 0xff);
    // libuuid sets these marker bits itself; here they are stamped by hand, 0xAB turning into
    // 0x4B.
    id[6] = static_cast<unsigned char>((id[6] & 0x0f) | 0x40);  // version 4
    id[8] = static_cast<unsigned char>((id[8] & 0x3f) | 0x80);  // variant 1
  } else {
    uuid_generate_random(id);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(32, '0');
  for (int i = 0; i < 16; ++i) {
    out[2 * i] = kHex[id[i] >> 4];
    out[2 * i + 1] = kHex[id[i] & 15];
  }
  return out;
}

}  // namespace platform
