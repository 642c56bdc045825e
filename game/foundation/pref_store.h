// Typed game values over the device preference store. Integers and booleans use the store's integer
// entries, floats its float entries, text its text entries; 64-bit integers and doubles are kept as
// text (decimal digits, and the shortest text that reads back to the same double).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class PrefStore {
 public:
  static void SetInt(std::string_view key, int32_t value);
  static int32_t GetInt(std::string_view key, int32_t def = 0);
  static void SetLong(std::string_view key, int64_t value);
  static int64_t GetLong(std::string_view key, int64_t def = 0);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view def = {});
  static void SetBool(std::string_view key, bool value);
  static bool GetBool(std::string_view key, bool def = false);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static void SetDouble(std::string_view key, double value);
  static double GetDouble(std::string_view key, double def = 0.0);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Flushes the store to disk.
  static void Save();

  // Text forms of the stored numbers.
  static std::string LongText(int64_t value);
  static std::string DoubleText(double value);
  static std::optional<int64_t> ParseLong(std::string_view text);
  static std::optional<double> ParseDouble(std::string_view text);

  // A stored number whose text does not read back: logs an error naming the key and keeps the text
  // under key + "_corrupt", so that a person can recover it. The caller then uses its default.
  static void ReportCorrupt(std::string_view key, std::string_view text, std::string_view what);
};

}  // namespace game
