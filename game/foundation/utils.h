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

namespace engine {
class Text;
}

namespace game {

class Utils {
 public:
  // Generic cached reads: the first read of a key takes the stored value (or `def`) into the cache.
  static int32_t GetInt(std::string_view key, int32_t def);
  static int64_t GetLong(std::string_view key, int64_t def);
  // Stored as the decimal's text. A key absent from the store yields `def`.
  static platform::Decimal GetDecimal(std::string_view key, int32_t def);
  static platform::Decimal GetDecimal(std::string_view key, const platform::Decimal& def);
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
  // The number of parking (and runway) slots; a stored count outside kMinPlaces..kMaxPlaces is
  // logged and read as the nearest bound.
  static constexpr int32_t kMinPlaces = 4;
  static constexpr int32_t kMaxPlaces = 12;
  static int32_t GetNumOfPlaces();
  static void SetNumOfPlaces(int32_t number);
  // The catalogue index the buy button offers; a stored index outside the catalogue is logged and
  // read as 0 (defined in game/economy/).
  static int32_t GetCurrentPlaneIndex();
  static void SetCurrentPlaneIndex(int32_t index);
  static int32_t GetUnlockedPlaneLevel();
  // Calls the plane-info refresh hook between the cache write and the store write.
  static void SetUnlockedPlaneLevel(int32_t level);
  static int32_t GetUnlockedAirlineLevel();
  static void SetUnlockedAirlineLevel(int32_t level);
  static int64_t GetSpeedX2Time();
  // Then the home screen's speed button checks the new end.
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

  // The plane economy, per catalogue index (plane level - 1); defined in game/economy/.
  // Seconds of one lap at normal speed: 6 - 0.125 x index.
  static float GetSpeed(int32_t index);
  // Coins per second of one flying plane at airline level 1 (the catalogue's value).
  static platform::Decimal GetEarning(int32_t index);
  // The current coin price: the catalogue's until the first purchase raised it, then the stored one
  // (the catalogue's again, logged, when the stored one is unreadable or not above zero).
  static platform::Decimal GetPrice(int32_t index);
  // Raises the price after a coin purchase of that index.
  static void SetPrice(int32_t index);
  // 1.07 for levels 1 to 3, 1.17 above.
  static float GetBuyRate(int32_t index);
  static int32_t GetPriceRuby(int32_t index);
  // Requests an interstitial under `placement`, unless the server's cap skips this request.
  static void ShowInter(const std::string& placement, std::function<void()> start = nullptr,
                        std::function<void()> finish = nullptr);
  // A coin amount with its unit suffix ("1.50K", "12.00ab"), `fixNum` decimals from 1000 on, whole
  // below; `connectStr` goes after (`forward`) or before the amount.
  static std::string FormatCoin(const platform::Decimal& coin, int32_t fixNum = 2, std::string_view connectStr = {},
                                bool forward = false);
  // The same written into a text (nothing when the text is gone).
  static void FormatCoin(engine::Text* text, const platform::Decimal& coin, int32_t fixNum,
                         std::string_view connectStr, bool forward);

  // True with a chance of `value` percent: a uniform draw from 0..99 smaller than `value`.
  static bool GetRandom(int32_t value);

  // The plane catalogue's refresh for a new unlocked level (connected by the catalogue).
  static void SetRefreshPlaneInfoHook(std::function<void(int32_t)> hook);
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
