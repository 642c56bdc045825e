// The game's stored values, one accessor per value, read through a process-wide cache: repeated
// reads during play never touch the store, and every setter writes the cache and the store at once
// (without flushing to disk).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/signal.h"
#include "platform/decimal.h"
#include "engine/signal.h"

namespace game {

class Utils {
 public:
  // Generic cached reads: the first read of a key takes the stored value (or `def`) into the cache.
  static int32_t GetInt(std::string_view key, int32_t def);
  static int64_t GetLong(std::string_view key, int64_t def);
  // Stored as the decimal's text. A key absent from the store yields `def`.
  static platform::Decimal GetDecimal(std::string_view key, int32_t def);
  static platform::Decimal GetDecimal(std::string_view key, const platform::Decimal& def);
  // Checked cached reads: the first read of a key also checks the stored value against what play can
  // produce (`valid`). An unreadable or impossible value is logged with its key, kept under
  // "<key>_corrupt", and replaced in the cache and the store by `fallback(stored number, if any)`, the
  // value that loses the player the least. A missing key reads as `def` (checked the same way: a
  // missing key whose default does not fit the other keys takes the fallback, logged).
  static int32_t GetCheckedInt(std::string_view key, int32_t def, const std::function<bool(int32_t)>& valid,
                               const std::function<int32_t(std::optional<int32_t>)>& fallback,
                               std::string_view what);
  static platform::Decimal GetCheckedDecimal(
      std::string_view key, const platform::Decimal& def, const std::function<bool(const platform::Decimal&)>& valid,
      const std::function<platform::Decimal(std::optional<platform::Decimal>)>& fallback, std::string_view what);
  // Generic cached writes.
  static void SetInt(std::string_view key, int32_t value);
  static void SetLong(std::string_view key, int64_t value);
  static void SetDecimal(std::string_view key, const platform::Decimal& value);

  // Every accessor below reads through the checked path: levels and counts stay within the
  // catalogue, amounts and points are not negative, the experience threshold is the one the level
  // implies (10 x 2^(level - 1), at most the largest integer), the slot count the one it implies.
  static constexpr int32_t kMaxPlayerLevel = 9999;
  static constexpr int32_t kMaxAirlineLevel = 6;
  // Player levels that add one parking slot and one runway slot.
  static constexpr std::array<int32_t, 8> kSlotLevels = {2, 3, 4, 6, 8, 12, 15, 18};
  // The experience threshold of a level, and the slot count a level gives.
  static int32_t PassPointFor(int32_t level);
  static int32_t SlotsFor(int32_t level);

  static int32_t GetPlayerLevel();
  static void SetPlayerLevel(int32_t level);
  static int32_t GetXPPoint();
  static void SetXPPoint(int32_t point);
  static int32_t GetPassLevelPoint();
  static void SetPassLevelPoint(int32_t point);
  // The number of parking (and runway) slots: the count the player level gives (one level less while
  // that level's bonus has not been paid yet).
  static constexpr int32_t kMinPlaces = 4;
  static constexpr int32_t kMaxPlaces = 12;
  static int32_t GetNumOfPlaces();
  static void SetNumOfPlaces(int32_t number);
  // The catalogue index the buy button offers; a stored index outside the catalogue reads as 0.
  static int32_t GetCurrentPlaneIndex();
  static void SetCurrentPlaneIndex(int32_t index);
  // The number of catalogue indexes, set by the catalogue when it loads (0 while unknown: no upper
  // bound is checked).
  static void SetPlaneCount(int32_t count);
  static int32_t GetUnlockedPlaneLevel();
  // Tells PlaneLevelUnlocked between the cache write and the store write.
  static void SetUnlockedPlaneLevel(int32_t level);
  // The unlocked plane level was set (the new level); the plane catalogue listens.
  static engine::Signal<int32_t>& PlaneLevelUnlocked();
  static int32_t GetUnlockedAirlineLevel();
  static void SetUnlockedAirlineLevel(int32_t level);
  // The boost's end, bounded to now + the seconds it had left when it was stored (a far-future end
  // from a clock set back is brought in and stored so).
  static int64_t GetSpeedX2Time();
  // The longest boost an end kept by earlier versions (stored without what it had left) may keep.
  static constexpr int64_t kMaxBoostSeconds = 7 * 24 * 3600;
  // Stores the end and what it leaves from now; then the home screen's speed button checks it.
  static void SetSpeedX2Time(int64_t time);
  // After every change of the boost's end (the speed button shows it).
  static engine::Signal<>& SpeedX2TimeChanged();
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

  // Replaces the 0..99 draw of GetRandom (tests); null restores the random one.
  static void SetRandomDraw(std::function<int32_t()> draw);

  // Empties the cache and forgets the random draw and the plane count (tests).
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
