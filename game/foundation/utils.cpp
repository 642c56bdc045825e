/*
 * Reads and writes the game's saved values through one in-memory map in front of PrefStore. A
 * getter looks in the map first and falls back to the store, keeping what it found; a setter
 * updates the map before the store, so code that runs in between already sees the new value. The
 * named accessors fix the key and default of each value. Two replaceable hooks, one for unlocked
 * levels and one for random draws, are kept beside the cache.
 */
#include "game/foundation/utils.h"

#include <random>

#include "engine/log.h"

#include "game/foundation/pref_store.h"
#include "game/field/speed_button.h"
#include "game/foundation/time_util.h"

namespace game {
namespace {

constexpr const char* kPlayerLevel = "player_level";
constexpr const char* kXPPoint = "e_point";
constexpr const char* kPassLevelPoint = "pass_level_point";
constexpr const char* kNumOfPlaces = "num_of_places";
constexpr const char* kUnlockedPlane = "unlocked_plane";
constexpr const char* kUnlockedAirline = "unlocked_airline";
constexpr const char* kSpeedX2 = "speed_x2";
constexpr const char* kBuyedPlane = "buyed_plane";
constexpr const char* kMergedPlane = "merged_plane";
constexpr const char* kRunnedPlane = "runned_plane";
constexpr const char* kReturnedPlane = "returned_plane";

struct Hooks {
  std::function<void(int32_t)> refreshPlaneInfo;
  std::function<int32_t()> draw;
};

// A function-local static is built on first use, so a hook may be set even during static
// initialisation elsewhere.
Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

int32_t RandomDraw() {
  // Seeded once per process; both bounds of the distribution are inclusive, which gives 100
  // equally likely results.
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(0, 99)(engine);
}

}  // namespace

// The transparent hash and comparison let a string_view be looked up without building a
// std::string.
std::unordered_map<std::string, Utils::CachedValue, Utils::KeyHash, std::equal_to<>> Utils::_dataDict;

// Assignment replaces the whole variant, so a key can change its cached type. A string is built
// only for a new key.
void Utils::Store(std::string_view key, CachedValue value) {
  auto it = _dataDict.find(key);
  if (it != _dataDict.end())
    it->second = value;
  else
    _dataDict.emplace(std::string(key), value);
}

// A cached value counts only if it is an int32_t; otherwise the store is read and the entry
// replaced. The default is cached too, so a later call with a different default still gets the
// first one.
int32_t Utils::GetInt(std::string_view key, int32_t def) {
  auto it = _dataDict.find(key);
  if (it != _dataDict.end())
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  int32_t v = PrefStore::GetInt(key, def);
  Store(key, v);
  return v;
}

int64_t Utils::GetLong(std::string_view key, int64_t def) {
  auto it = _dataDict.find(key);
  if (it != _dataDict.end())
    if (auto* v = std::get_if<int64_t>(&it->second)) return *v;
  int64_t v = PrefStore::GetLong(key, def);
  Store(key, v);
  return v;
}

platform::Decimal Utils::GetDecimal(std::string_view key, int32_t def) {
  return GetDecimal(key, platform::Decimal(def));
}

platform::Decimal Utils::GetDecimal(std::string_view key, const platform::Decimal& def) {
  auto it = _dataDict.find(key);
  if (it != _dataDict.end())
    if (auto* v = std::get_if<platform::Decimal>(&it->second)) return *v;
  platform::Decimal v = def;
  // For an absent key the default's own text comes back and is parsed like a stored amount.
  std::string text = PrefStore::GetString(key, v.ToString());
  if (!platform::Decimal::TryParse(text, v)) {
    PrefStore::ReportCorrupt(key, text, "an amount");
    // Set again so that the result does not depend on what a failed TryParse left in v. The
    // default is then cached, so later reads do not report the same text again.
    v = def;
  }
  Store(key, v);
  return v;
}

void Utils::SetInt(std::string_view key, int32_t value) {
  Store(key, value);
  PrefStore::SetInt(key, value);
}

void Utils::SetLong(std::string_view key, int64_t value) {
  Store(key, value);
  PrefStore::SetLong(key, value);
}

void Utils::SetDecimal(std::string_view key, const platform::Decimal& value) {
  Store(key, value);
  PrefStore::SetString(key, value.ToString());
}

int32_t Utils::GetPlayerLevel() { return GetInt(kPlayerLevel, 1); }
void Utils::SetPlayerLevel(int32_t level) { SetInt(kPlayerLevel, level); }
int32_t Utils::GetXPPoint() { return GetInt(kXPPoint, 0); }
void Utils::SetXPPoint(int32_t point) { SetInt(kXPPoint, point); }
int32_t Utils::GetPassLevelPoint() { return GetInt(kPassLevelPoint, 10); }
void Utils::SetPassLevelPoint(int32_t point) { SetInt(kPassLevelPoint, point); }
int32_t Utils::GetNumOfPlaces() {
  // A stored 2 is read as 4 and a stored 20 as 12. Only the cache takes the corrected count here.
  int32_t n = GetInt(kNumOfPlaces, kMinPlaces);
  if (n >= kMinPlaces && n <= kMaxPlaces) return n;
  int32_t fixed = n < kMinPlaces ? kMinPlaces : kMaxPlaces;
  engine::Log::Error("stored value of \"" + std::string(kNumOfPlaces) + "\" is out of range: " + std::to_string(n) +
                     "; using " + std::to_string(fixed) + " slots");
  Store(kNumOfPlaces, fixed);  // reported once; the next change of the count writes it back
  return fixed;
}
void Utils::SetNumOfPlaces(int32_t number) { SetInt(kNumOfPlaces, number); }
int32_t Utils::GetUnlockedPlaneLevel() { return GetInt(kUnlockedPlane, 1); }

void Utils::SetUnlockedPlaneLevel(int32_t level) {
  Store(kUnlockedPlane, level);
  // The cache is already updated, so a hook that calls GetUnlockedPlaneLevel gets the new level.
  if (TheHooks().refreshPlaneInfo) TheHooks().refreshPlaneInfo(level);
  PrefStore::SetInt(kUnlockedPlane, level);
}

int32_t Utils::GetUnlockedAirlineLevel() { return GetInt(kUnlockedAirline, 1); }
void Utils::SetUnlockedAirlineLevel(int32_t level) { SetInt(kUnlockedAirline, level); }
int64_t Utils::GetSpeedX2Time() { return GetLong(kSpeedX2, 0); }

void Utils::SetSpeedX2Time(int64_t time) {
  SetLong(kSpeedX2, time);
  // Runs after the new end is stored, so IsSpeedX2 already answers by it.
  if (SpeedButton::Ins) SpeedButton::Ins->Check();
}

// With an end of 100 the boost is on at second 99 and off at 100. With nothing stored the end is
// 0.
bool Utils::IsSpeedX2() { return TimeUtil::Timestamp() < GetSpeedX2Time(); }
int32_t Utils::GetBuyedPlane() { return GetInt(kBuyedPlane, 0); }
void Utils::SetBuyedPlane(int32_t num) { SetInt(kBuyedPlane, num); }
void Utils::SetMergedPlane() { SetInt(kMergedPlane, 1); }
bool Utils::GetMergedPlane() { return GetInt(kMergedPlane, 0) == 1; }
void Utils::SetRunnedPlane() { SetInt(kRunnedPlane, 1); }
bool Utils::GetRunnedPlane() { return GetInt(kRunnedPlane, 0) == 1; }
void Utils::SetReturnedPlane() { SetInt(kReturnedPlane, 1); }
bool Utils::GetReturnedPlane() { return GetInt(kReturnedPlane, 0) == 1; }
bool Utils::IsGuideDone() { return GetReturnedPlane(); }

// With RandomDraw, a value of 30 succeeds for draws 0 to 29; 0 never succeeds and 100 always does.
bool Utils::GetRandom(int32_t value) {
  int32_t draw = TheHooks().draw ? TheHooks().draw() : RandomDraw();
  return draw < value;
}

void Utils::SetRefreshPlaneInfoHook(std::function<void(int32_t)> hook) {
  TheHooks().refreshPlaneInfo = std::move(hook);
}
void Utils::SetRandomDraw(std::function<int32_t()> draw) { TheHooks().draw = std::move(draw); }

// The store keeps its values, so the next read of a key loads it from there again.
void Utils::ResetForTests() {
  _dataDict.clear();
  TheHooks() = Hooks();
}

}  // namespace game
