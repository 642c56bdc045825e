/*
 * Wraps nettle's base64 coder for whole strings. Decoding first copies the text without white
 * space, checks its characters, length and padding, and only then hands it to nettle.
 */
#include "platform/base64.h"

#include <nettle/base64.h>

#include <cstdint>

namespace platform {

std::string Base64Encode(std::string_view data) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
  base64_encode_raw(out.data(), data.size(), reinterpret_cast<const uint8_t*>(data.data()));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // Validate first: the decoder itself would accept some malformed forms.
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                 c == '/' || c == '=';
    if (!alpha) return std::nullopt;
    clean.push_back(c);
  }
  if (clean.size() % 4 != 0) return std::nullopt;
  size_t firstPad = clean.find('=');
  if (firstPad != std::string::npos) {
    // At most the last two places may be padding: "QQ==" has 4 - 2 = 2 and passes, "Q===" has 3
    // and fails.
    if (clean.size() - firstPad > 2) return std::nullopt;
    for (size_t i = firstPad; i < clean.size(); ++i) {
      if (clean[i] != '=') return std::nullopt;
    }
  }
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  // Sized for the upper bound, since padding yields fewer bytes: "QQ==" gets room for 3 and
  // decodes to 1. The final resize cuts the rest.
  std::string out(BASE64_DECODE_LENGTH(clean.size()), '\0');
  size_t length = out.size();
  if (base64_decode_update(&ctx, &length, reinterpret_cast<uint8_t*>(out.data()), clean.size(), clean.data()) != 1 ||
      base64_decode_final(&ctx) != 1) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

}  // namespace platform
