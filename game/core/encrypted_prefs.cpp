/*
 * Keeps single typed values encrypted in engine::PlayerPrefs. Each setter turns its value into
 * text and goes through SetString, which encrypts, encodes and stores it; each getter goes through
 * ReadPlain, which reverses those steps, and the typed ones then parse the text. The key resource
 * is loaded again for every write and for every read that finds stored text, so nothing is cached
 * between calls. Failures split by direction: a write throws, a read falls back to the caller's
 * default.
 */
#include "game/core/encrypted_prefs.h"

#include <charconv>
#include <optional>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/resources.h"
#include "game/core/jobject.h"
#include "platform/base64.h"
#include "platform/crypto.h"

namespace game {
namespace {

struct AesKey {
  std::string key, iv;
};

// The "AESKey" resource, or nothing (with an error line naming what is wrong, never the values).
std::optional<AesKey> LoadKey() {
  std::optional<std::string> text = engine::Resources::LoadText("AESKey");
  if (!text) {
    engine::Log::Error("EncryptedPrefs: the AESKey resource is missing");
    return std::nullopt;
  }
  JObjectPtr o = JObject::OptParse(*text, nullptr);
  AesKey k;
  if (o) {
    if (JToken* key = o->Find("key")) k.key = key->OptString();
    if (JToken* iv = o->Find("iv")) k.iv = iv->OptString();
  }
  // AES takes keys of 16, 24 or 32 bytes, and CBC an IV of one 16-byte block. A resource that does
  // not parse leaves both strings empty and is turned away here as well.
  bool sizes = (k.key.size() == 16 || k.key.size() == 24 || k.key.size() == 32) && k.iv.size() == 16;
  if (!sizes) {
    engine::Log::Error("EncryptedPrefs: the AESKey resource needs a key of 16, 24 or 32 bytes and an iv of 16");
    return std::nullopt;
  }
  return k;
}

std::string FloatText(double value, bool single) {
  char buf[64];
  auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                  : std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

template <class T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number in range: for int32_t, "42" gives 42, while "42x" stops
  // early and "99999999999" overflows, so both give nothing.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The decrypted text of an entry; nothing when it is missing, empty or unreadable.
std::optional<std::string> ReadPlain(std::string_view key) {
  if (!engine::PlayerPrefs::IsOpen()) return std::nullopt;
  std::string name = EncryptedPrefs::EntryName(key);
  std::string stored = engine::PlayerPrefs::GetString(name);
  // Leaving before LoadKey means an empty entry costs no key load and logs no error.
  if (stored.empty()) return std::nullopt;
  auto k = LoadKey();
  if (!k) return std::nullopt;
  auto cipher = platform::Base64Decode(stored);
  // Bad Base64 and a failed decryption both leave `plain` empty and share the error branch below.
  auto plain = cipher ? platform::AesCbcZeroDecrypt(*cipher, k->key, k->iv) : std::nullopt;
  if (!plain) {
    engine::Log::Error("EncryptedPrefs: entry " + name + " cannot be decrypted; using the default");
    return std::nullopt;
  }
  // Zero padding records no length, so it is removed by cutting trailing zero bytes; a stored
  // value must not end in one itself.
  return std::string(platform::StripTrailingZeros(*plain));
}

}  // namespace

std::string EncryptedPrefs::EntryName(std::string_view key) { return platform::Md5Hex(key); }

void EncryptedPrefs::SetString(std::string_view key, std::string_view value) {
  auto k = LoadKey();
  if (!k || !engine::PlayerPrefs::IsOpen()) throw EncryptedPrefsError();
  auto cipher = platform::AesCbcZeroEncrypt(value, k->key, k->iv);
  if (!cipher) throw EncryptedPrefsError();
  // A failure inside the store is turned into EncryptedPrefsError, so callers have one type to
  // catch.
  try {
    engine::PlayerPrefs::SetString(EntryName(key), platform::Base64Encode(*cipher));
  } catch (const std::exception&) {
    throw EncryptedPrefsError();
  }
}

std::string EncryptedPrefs::GetString(std::string_view key, std::string_view opt) {
  auto plain = ReadPlain(key);
  // A stored empty string also gives `opt`; the two cases can be told apart with HasKey.
  return plain && !plain->empty() ? *plain : std::string(opt);
}

void EncryptedPrefs::SetInt(std::string_view key, int32_t value) { SetString(key, std::to_string(value)); }
int32_t EncryptedPrefs::GetInt(std::string_view key, int32_t opt) {
  auto plain = ReadPlain(key);
  return plain ? ParseNumber<int32_t>(*plain).value_or(opt) : opt;
}

void EncryptedPrefs::SetLong(std::string_view key, int64_t value) { SetString(key, std::to_string(value)); }
int64_t EncryptedPrefs::GetLong(std::string_view key, int64_t opt) {
  auto plain = ReadPlain(key);
  return plain ? ParseNumber<int64_t>(*plain).value_or(opt) : opt;
}

void EncryptedPrefs::SetFloat(std::string_view key, float value) { SetString(key, FloatText(value, true)); }
float EncryptedPrefs::GetFloat(std::string_view key, float opt) {
  auto plain = ReadPlain(key);
  return plain ? ParseNumber<float>(*plain).value_or(opt) : opt;
}

void EncryptedPrefs::SetDouble(std::string_view key, double value) { SetString(key, FloatText(value, false)); }
double EncryptedPrefs::GetDouble(std::string_view key, double opt) {
  auto plain = ReadPlain(key);
  return plain ? ParseNumber<double>(*plain).value_or(opt) : opt;
}

void EncryptedPrefs::SetBool(std::string_view key, bool value) { SetString(key, value ? "True" : "False"); }
bool EncryptedPrefs::GetBool(std::string_view key, bool opt) {
  auto plain = ReadPlain(key);
  if (!plain) return opt;
  std::string lower;
  // Lower-cases ASCII letters only, whatever the locale, so "True" and "TRUE" both match; other
  // text such as "1" gives the default.
  for (char c : *plain) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "true") return true;
  if (lower == "false") return false;
  return opt;
}

bool EncryptedPrefs::HasKey(std::string_view key) {
  // Looks at the name alone and decrypts nothing, so it can be true for an entry that the getters
  // cannot read.
  return engine::PlayerPrefs::IsOpen() && engine::PlayerPrefs::HasKey(EntryName(key));
}

void EncryptedPrefs::DeleteKey(std::string_view key) {
  // With the store closed this does nothing, unlike the setters, which throw.
  if (engine::PlayerPrefs::IsOpen()) engine::PlayerPrefs::DeleteKey(EntryName(key));
}

}  // namespace game
