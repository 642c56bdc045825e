/*
 * Draws 16 random bytes from libuuid and spells each as two hexadecimal digits, high half first.
 */
#include "platform/uuid.h"

#include <uuid/uuid.h>

namespace platform {

std::string NewUuidHex() {
  uuid_t id;
  uuid_generate_random(id);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(32, '0');
  for (int i = 0; i < 16; ++i) {
    out[2 * i] = kHex[id[i] >> 4];
    out[2 * i + 1] = kHex[id[i] & 15];
  }
  return out;
}

}  // namespace platform
