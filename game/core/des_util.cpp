/*
 * Converts between text and Base64 of DES-CBC. The Default pair takes key and iv from the DESKey
 * resource through KeyResource at each call, then hands over to Decrypt or Encrypt. Failures come
 * back as nullopt, with the reason in error where the caller passed one.
 */
#include "game/core/des_util.h"

#include "engine/resources.h"
#include "game/core/jobject.h"
#include "platform/base64.h"
#include "platform/crypto.h"
#include "platform/json/json_utf8.h"

namespace game {
namespace {

// ASCII bytes are stepped over directly; Decode handles longer sequences and returns 0 for a
// malformed one. Empty text passes.
bool IsUtf8(const std::string& s) {
  auto* p = reinterpret_cast<const unsigned char*>(s.data());
  auto* end = p + s.size();
  while (p < end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    uint32_t cp = 0;
    size_t n = platform::json_utf8::Decode(p, end, cp);
    if (n == 0) return false;
    p += n;
  }
  return true;
}

bool KeyResource(std::string& key, std::string& iv, std::string* error) {
  std::optional<std::string> text = engine::Resources::LoadText("DESKey");
  if (!text) {
    if (error) *error = "the DESKey resource is missing";
    return false;
  }
  JObjectPtr o = JObject::OptParse(*text);
  key = (*o)["key"]->OptString();
  iv = (*o)["iv"]->OptString();
  // DES takes an 8-byte key and, in CBC mode, an 8-byte iv. size() counts bytes, so a non-ASCII
  // character uses up more than one.
  if (key.size() != 8 || iv.size() != 8) {
    if (error) *error = "the DESKey resource needs a key and an iv of 8 characters";
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> DESUtil::Decrypt(std::string_view text, std::string_view key, std::string_view iv,
                                            std::string* error) {
  std::optional<std::string> bytes = platform::Base64Decode(text);
  if (!bytes) {
    if (error) *error = "not Base64";
    return std::nullopt;
  }
  std::optional<std::string> plain = platform::DesCbcDecrypt(*bytes, key, iv);
  if (!plain) {
    if (error) *error = "does not decrypt";
    return std::nullopt;
  }
  // Decrypting with a wrong key can still yield bytes; they are rarely valid UTF-8, so this test
  // catches most such cases.
  if (!IsUtf8(*plain)) {
    if (error) *error = "not UTF-8 text";
    return std::nullopt;
  }
  return plain;
}

std::optional<std::string> DESUtil::Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  std::optional<std::string> cipher = platform::DesCbcEncrypt(plain, key, iv);
  if (!cipher) return std::nullopt;
  return platform::Base64Encode(*cipher);
}

std::optional<std::string> DESUtil::DefaultDecrypt(std::string_view text, std::string* error) {
  std::string key, iv;
  if (!KeyResource(key, iv, error)) return std::nullopt;
  return Decrypt(text, key, iv, error);
}

std::optional<std::string> DESUtil::DefaultEncrypt(std::string_view plain, std::string* error) {
  std::string key, iv;
  if (!KeyResource(key, iv, error)) return std::nullopt;
  std::optional<std::string> out = Encrypt(plain, key, iv);
  // Encrypt gives no reason, and the sizes were checked already, so the key is named.
  if (!out && error) *error = "the DESKey resource holds a key DES refuses";
  return out;
}

}  // namespace game
