// Preferences kept unreadable on the device: the device id, the account credentials and the chosen
// language. Entry names are the MD5 hex digest of the caller's key; values are Base64 of AES-CBC with
// zero padding, under the key and IV of the "AESKey" resource ({"key": "...", "iv": "..."}), a build
// setting written into the build's assets (see tools/key_assets).
//
// Reads never throw: a missing, empty or unreadable entry gives the default (unreadable ones with an
// error line). A write that cannot be carried out throws EncryptedPrefsError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

class EncryptedPrefsError : public std::runtime_error {
 public:
  EncryptedPrefsError() : std::runtime_error("Could not store preference value") {}
};

class EncryptedPrefs {
 public:
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view opt = {});
  // Typed values are stored as their text ("42", "1.5", "True").
  static void SetInt(std::string_view key, int32_t value);
  static int32_t GetInt(std::string_view key, int32_t opt = 0);
  static void SetLong(std::string_view key, int64_t value);
  static int64_t GetLong(std::string_view key, int64_t opt = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float opt = 0.0f);
  static void SetDouble(std::string_view key, double value);
  static double GetDouble(std::string_view key, double opt = 0.0);
  static void SetBool(std::string_view key, bool value);
  static bool GetBool(std::string_view key, bool opt = false);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  // The name an entry is stored under: the MD5 hex digest of the key.
  static std::string EntryName(std::string_view key);
};

}  // namespace game
