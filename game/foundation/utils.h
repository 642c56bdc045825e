// The game's stored values, one accessor per value, read through a process-wide cache: repeated
// reads during play never touch the store, and every setter writes the cache and the store at once
// (without flushing to disk).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/decimal.h"

namespace game {

class Utils {
 public:
  // Generic cached reads: the first read of a key takes the stored value (or `def`) into the cache.
  static int32_t GetInt(std::string_view key, int32_t def);
  static int64_t GetLong(std::string_view key, int64_t def);
  // Stored as the decimal's text. A key absent from the store yields `def`.
  static platform::Decimal GetDecimal(std::string_view key, int32_t def);
  // Generic cached writes.
  static void SetInt(std::string_view key, int32_t value);
  static void SetLong(std::string_view key, int64_t value);
  static void SetDecimal(std::string_view key, const platform::Decimal& value);

  static int32_t GetPlayerLevel();
  static void SetPlayerLevel(int32_t level);
  static int32_t GetXPPoint();
  static void SetXPPoint(int32_t point);
  static int32_t GetPassLevelPoint();
  static void SetPassLevelPoint(int32_t point);
  static int32_t GetNumOfPlaces();
  static void SetNumOfPlaces(int32_t number);
  static int32_t GetCurrentPlaneIndex();
  static void SetCurrentPlaneIndex(int32_t index);
  static int32_t GetUnlockedPlaneLevel();
  // Calls the plane-info refresh hook between the cache write and the store write.
  static void SetUnlockedPlaneLevel(int32_t level);
  static int32_t GetUnlockedAirlineLevel();
  static void SetUnlockedAirlineLevel(int32_t level);
  static int64_t GetSpeedX2Time();
  // Calls the speed-check hook after the store write.
  static void SetSpeedX2Time(int64_t time);
  // The boost is on while the current Unix second is below the stored end.
  static bool IsSpeedX2();
  static int32_t GetBuyedPlane();
  static void SetBuyedPlane(int32_t num);
  static void SetMergedPlane();
  static bool GetMergedPlane();
  static void SetRunnedPlane();
  static bool GetRunnedPlane();
  static void SetReturnedPlane();
  static bool GetReturnedPlane();
  static bool IsGuideDone();

  // True with a chance of `value` percent: a uniform draw from 0..99 smaller than `value`.
  static bool GetRandom(int32_t value);

  // Hooks that later code connects: the plane catalogue's refresh for a new unlocked level, and the
  // speed button's state check.
  static void SetRefreshPlaneInfoHook(std::function<void(int32_t)> hook);
  static void SetSpeedCheckHook(std::function<void()> hook);
  // Replaces the 0..99 draw of GetRandom (tests); null restores the random one.
  static void SetRandomDraw(std::function<int32_t()> draw);

  // Empties the cache and forgets the hooks (tests).
  static void ResetForTests();

 private:
  using CachedValue = std::variant<int32_t, int64_t, platform::Decimal>;
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  static void Store(std::string_view key, CachedValue value);

  static std::unordered_map<std::string, CachedValue, KeyHash, std::equal_to<>> _dataDict;
};

}  // namespace game
