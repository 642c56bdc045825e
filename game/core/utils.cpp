#include "game/core/utils.h"

#include <algorithm>
#include <limits>
#include <random>

#include "engine/random.h"
#include "engine/log.h"
#include "engine/prefs_store.h"

#include "game/core/jarray.h"
#include "game/core/jobject.h"
#include "game/core/pref_store.h"
#include "game/core/time_util.h"

namespace game {
namespace {

constexpr const char* kPlayerLevel = "player_level";
constexpr const char* kXPPoint = "e_point";
constexpr const char* kPassLevelPoint = "pass_level_point";
constexpr const char* kNumOfPlaces = "num_of_places";
constexpr const char* kUnlockedPlane = "unlocked_plane";
constexpr const char* kUnlockedAirline = "unlocked_airline";
constexpr const char* kSpeedX2 = "speed_x2";
constexpr const char* kSpeedX2Left = "speed_x2_left";  // seconds the boost had left when its end was stored
constexpr const char* kBuyedPlane = "buyed_plane";
constexpr const char* kMergedPlane = "merged_plane";
constexpr const char* kRunnedPlane = "runned_plane";
constexpr const char* kReturnedPlane = "returned_plane";
constexpr const char* kCurrentPlaneIndex = "curr_plane_index";
constexpr const char* kPendingBonus = "pending_level_bonus";

// Rule helpers: a stored number is clamped into the range, unreadable text takes `otherwise`.
std::function<bool(int32_t)> Within(int32_t lo, int32_t hi) {
  return [lo, hi](int32_t v) { return v >= lo && v <= hi; };
}
std::function<int32_t(std::optional<int32_t>)> Clamp(int32_t lo, int32_t hi, int32_t otherwise) {
  return [=](std::optional<int32_t> v) { return v ? std::clamp(*v, lo, hi) : otherwise; };
}
// The raw stored integer of a key, when it is one (for deriving one value from another).
std::optional<int32_t> Raw(std::string_view key) { return game::PrefStore::ReadInt(key, nullptr); }

// What the saved field record holds, read leniently (entries that do not read are skipped): for
// repairs that must not lose what the player owns.
struct FieldSummary {
  int32_t planes = 0, boxes = 0, bestLevel = 0;
};
FieldSummary ReadFieldSummary() {
  FieldSummary out;
  JObjectPtr record = JObject::OptParse(PrefStore::GetString("saved_list_planes"), nullptr);
  if (!record) return out;
  for (const JTokenPtr& p : *(*record)["listPlanes"]->OptArray()) {
    int32_t level = (*p)["level"]->OptInt(0);
    if (level < 1) continue;
    ++out.planes;
    out.bestLevel = std::max(out.bestLevel, level);
  }
  out.boxes = (*record)["listBoxes"]->OptArray()->Count();
  return out;
}

struct Hooks {
  std::function<int32_t()> draw;
  int32_t planeCount = 0;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

int32_t RandomDraw() {
  std::mt19937& rng = engine::Random::Engine();
  return std::uniform_int_distribution<int32_t>(0, 99)(rng);
}

}  // namespace

std::unordered_map<std::string, Utils::CachedValue, Utils::KeyHash, std::equal_to<>> Utils::_dataDict;

void Utils::Store(std::string_view key, CachedValue value) {
  // Connected at the first cached value, before any view reads one.
  static const engine::Connection dropOnRollback = PrefStore::RolledBack().Connect([] { _dataDict.clear(); });
  (void)dropOnRollback;
  auto it = _dataDict.find(key);
  if (it != _dataDict.end())
    it->second = value;
  else
    _dataDict.emplace(std::string(key), value);
}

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
  std::string text = PrefStore::GetString(key, v.ToString());
  if (!platform::Decimal::TryParse(text, v)) {
    PrefStore::ReportCorrupt(key, text, "an amount");
    v = def;
  }
  Store(key, v);
  return v;
}

int32_t Utils::GetCheckedInt(std::string_view key, int32_t def, const std::function<bool(int32_t)>& valid,
                             const std::function<int32_t(std::optional<int32_t>)>& fallback,
                             std::string_view what) {
  auto it = _dataDict.find(key);
  if (it != _dataDict.end())
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  std::string bad;
  std::optional<int32_t> stored = PrefStore::ReadInt(key, &bad);
  bool present = stored || PrefStore::HasKey(key);
  int32_t v = stored.value_or(def);
  if (!(present && !stored) && valid(v)) {
    Store(key, v);
    return v;
  }
  int32_t fixed = fallback(stored);
  if (present) {
    PrefStore::ReportCorrupt(key, stored ? std::to_string(*stored) : bad, what, std::to_string(fixed));
  } else {
    engine::Log::Error("stored value of \"" + std::string(key) + "\" is missing while other values need " +
                       std::string(what) + "; using " + std::to_string(fixed));
  }
  Store(key, fixed);
  try {
    PrefStore::SetInt(key, fixed);
  } catch (const engine::PrefsError& e) {
    engine::Log::Error(e.what());  // the repaired value holds for this run
  }
  return fixed;
}

platform::Decimal Utils::GetCheckedDecimal(
    std::string_view key, const platform::Decimal& def, const std::function<bool(const platform::Decimal&)>& valid,
    const std::function<platform::Decimal(std::optional<platform::Decimal>)>& fallback, std::string_view what) {
  auto it = _dataDict.find(key);
  if (it != _dataDict.end())
    if (auto* v = std::get_if<platform::Decimal>(&it->second)) return *v;
  bool present = PrefStore::HasKey(key);
  std::string text = present ? PrefStore::GetString(key) : def.ToString();
  platform::Decimal v;
  bool parsed = platform::Decimal::TryParse(text, v);
  if (parsed && valid(v)) {
    Store(key, v);
    return v;
  }
  platform::Decimal fixed = fallback(parsed ? std::optional<platform::Decimal>(v) : std::nullopt);
  if (present) {
    PrefStore::ReportCorrupt(key, text, what, fixed.ToString());
  } else {
    engine::Log::Error("stored value of \"" + std::string(key) + "\" is missing while other values need " +
                       std::string(what) + "; using " + fixed.ToString());
  }
  Store(key, fixed);
  try {
    PrefStore::SetString(key, fixed.ToString());
  } catch (const engine::PrefsError& e) {
    engine::Log::Error(e.what());
  }
  return fixed;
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

int32_t Utils::PassPointFor(int32_t level) {
  // Doubled in single precision at each level up: from level 29 on it stays at the largest integer.
  if (level <= 1) return 10;
  if (level >= 29) return std::numeric_limits<int32_t>::max();
  return 10 << (level - 1);
}

int32_t Utils::SlotsFor(int32_t level) {
  int32_t n = kMinPlaces;
  for (int32_t l : kSlotLevels)
    if (l <= level) ++n;
  return std::min(n, kMaxPlaces);
}

int32_t Utils::GetPlayerLevel() {
  // A damaged level is found again from the threshold it doubled, else from the slots it gave.
  auto derive = [](std::optional<int32_t> stored) {
    if (auto pass = Raw(kPassLevelPoint))
      for (int32_t l = 1; l <= 29; ++l)
        if (PassPointFor(l) == *pass) return l;
    if (auto slots = Raw(kNumOfPlaces); slots && *slots > kMinPlaces && *slots <= kMaxPlaces)
      for (int32_t l = 1; l <= kSlotLevels.back(); ++l)
        if (SlotsFor(l) >= *slots) return l;
    return stored ? std::clamp(*stored, 1, kMaxPlayerLevel) : 1;
  };
  return GetCheckedInt(kPlayerLevel, 1, Within(1, kMaxPlayerLevel), derive, "a player level");
}

void Utils::SetPlayerLevel(int32_t level) { SetInt(kPlayerLevel, level); }

int32_t Utils::GetXPPoint() {
  return GetCheckedInt(kXPPoint, 0, Within(0, std::numeric_limits<int32_t>::max()), Clamp(0, 0, 0),
                       "an experience amount");
}

void Utils::SetXPPoint(int32_t point) { SetInt(kXPPoint, point); }

int32_t Utils::GetPassLevelPoint() {
  int32_t want = PassPointFor(GetPlayerLevel());
  return GetCheckedInt(kPassLevelPoint, 10, [want](int32_t v) { return v == want; },
                       [want](std::optional<int32_t>) { return want; }, "the threshold of the player level");
}

void Utils::SetPassLevelPoint(int32_t point) { SetInt(kPassLevelPoint, point); }

int32_t Utils::GetNumOfPlaces() {
  int32_t level = GetPlayerLevel();
  int32_t hi = SlotsFor(level);
  // A level whose bonus has not been paid yet has not given its slot yet.
  auto pending = Raw(kPendingBonus);
  int32_t lo = SlotsFor(pending && *pending > 1 && *pending <= level ? *pending - 1 : level);
  return GetCheckedInt(kNumOfPlaces, kMinPlaces, Within(lo, hi), Clamp(lo, hi, hi),
                       "the slot count of the player level");
}

void Utils::SetNumOfPlaces(int32_t number) { SetInt(kNumOfPlaces, number); }

int32_t Utils::GetCurrentPlaneIndex() {
  int32_t count = TheHooks().planeCount;
  int32_t top = count > 0 ? count - 1 : std::numeric_limits<int32_t>::max();
  return GetCheckedInt(kCurrentPlaneIndex, 0, Within(0, top), Clamp(0, 0, 0), "a catalogue index");
}

void Utils::SetCurrentPlaneIndex(int32_t index) { SetInt(kCurrentPlaneIndex, index); }
void Utils::SetPlaneCount(int32_t count) { TheHooks().planeCount = count; }

int32_t Utils::GetUnlockedPlaneLevel() {
  int32_t count = TheHooks().planeCount;
  int32_t top = count > 0 ? count : std::numeric_limits<int32_t>::max();
  // Damaged: at least every level bought, offered or standing on the field was unlocked.
  auto derive = [top](std::optional<int32_t> stored) {
    int32_t level = stored ? std::clamp(*stored, 1, top) : 1;
    for (int32_t i = 0; i < top && i < 64; ++i)
      if (Raw("plane_buy_num_" + std::to_string(i)).value_or(0) == 1) level = std::max(level, i + 1);
    if (auto offer = Raw(kCurrentPlaneIndex); offer && *offer >= 0 && *offer < top) level = std::max(level, *offer + 1);
    level = std::max(level, ReadFieldSummary().bestLevel);  // at least the best plane owned
    return std::min(level, top);
  };
  return GetCheckedInt(kUnlockedPlane, 1, Within(1, top), derive, "a plane level");
}

void Utils::SetUnlockedPlaneLevel(int32_t level) {
  Store(kUnlockedPlane, level);
  PlaneLevelUnlocked().Emit(level);
  PrefStore::SetInt(kUnlockedPlane, level);
}

int32_t Utils::GetUnlockedAirlineLevel() {
  return GetCheckedInt(kUnlockedAirline, 1, Within(1, kMaxAirlineLevel), Clamp(1, kMaxAirlineLevel, 1),
                       "an airline level");
}
void Utils::SetUnlockedAirlineLevel(int32_t level) { SetInt(kUnlockedAirline, level); }
int64_t Utils::GetSpeedX2Time() {
  int64_t t = GetLong(kSpeedX2, 0);
  if (t < 0) {
    PrefStore::ReportCorrupt(kSpeedX2, std::to_string(t), "a time", "0");
    SetLong(kSpeedX2, 0);
    return 0;
  }
  // No boost runs longer than it had left when it was stored (the clock set back after a purchase
  // made ahead); an end stored without that record keeps at most kMaxBoostSeconds.
  int64_t now = TimeUtil::Timestamp();
  int64_t left = GetLong(kSpeedX2Left, -1);
  int64_t most = left >= 0 ? left : kMaxBoostSeconds;
  if (t <= now || t - now <= most) return t;
  int64_t bounded = now + most;
  engine::Log::Error("the speed boost ends " + std::to_string(t - now) + " s from now, more than the " +
                     std::to_string(most) + " s it had when stored (the clock was set back); it ends in " +
                     std::to_string(most) + " s");
  Store(kSpeedX2, bounded);
  try {
    PrefStore::SetLong(kSpeedX2, bounded);
  } catch (const engine::PrefsError& e) {
    engine::Log::Error(e.what());  // the bound holds for this run and is found again at the next
  }
  return bounded;
}

void Utils::SetSpeedX2Time(int64_t time) {
  // The end and what was left of it are one commit: a crash cannot pair one with the other's old value.
  auto tx = PrefStore::Transaction();
  SetLong(kSpeedX2Left, std::max<int64_t>(0, time - TimeUtil::Timestamp()));
  SetLong(kSpeedX2, time);
  tx.Commit();
  SpeedX2TimeChanged().Emit();
}

engine::Signal<>& Utils::SpeedX2TimeChanged() {
  static engine::Signal<> changed;
  return changed;
}

bool Utils::IsSpeedX2() { return TimeUtil::Timestamp() < GetSpeedX2Time(); }
int32_t Utils::GetBuyedPlane() {
  return GetCheckedInt(kBuyedPlane, 0, Within(0, 2), Clamp(0, 2, 0), "a tutorial purchase count");
}
void Utils::SetBuyedPlane(int32_t num) { SetInt(kBuyedPlane, num); }
void Utils::SetMergedPlane() { SetInt(kMergedPlane, 1); }
namespace {
// A tutorial flag: 0 or 1 (any other number reads as not set, as it always did).
bool Flag(std::string_view key, int32_t otherwise) {
  return Utils::GetCheckedInt(key, 0, Within(0, 1), [otherwise](std::optional<int32_t> v) {
    return v ? 0 : otherwise;
  }, "a tutorial flag") == 1;
}
// Unreadable "returned_plane" on a field past the tutorial's reach: the tutorial was done. The
// tutorial's field holds at most two planes of level 1 (or their level-2 merge) and no gift box.
int32_t GuideDoneGuess() {
  if (Raw(kPlayerLevel).value_or(1) > 1 || Raw(kUnlockedPlane).value_or(1) > 2) return 1;
  FieldSummary field = ReadFieldSummary();
  return field.planes > 2 || field.bestLevel > 2 || field.boxes > 0 ? 1 : 0;
}
}  // namespace

bool Utils::GetMergedPlane() { return Flag(kMergedPlane, 0); }
void Utils::SetRunnedPlane() { SetInt(kRunnedPlane, 1); }
bool Utils::GetRunnedPlane() { return Flag(kRunnedPlane, 0); }
void Utils::SetReturnedPlane() { SetInt(kReturnedPlane, 1); }
bool Utils::GetReturnedPlane() { return Flag(kReturnedPlane, GuideDoneGuess()); }
bool Utils::IsGuideDone() { return GetReturnedPlane(); }

bool Utils::GetRandom(int32_t value) {
  int32_t draw = TheHooks().draw ? TheHooks().draw() : RandomDraw();
  return draw < value;
}

engine::Signal<int32_t>& Utils::PlaneLevelUnlocked() {
  static engine::Signal<int32_t> unlocked;
  return unlocked;
}
void Utils::SetRandomDraw(std::function<int32_t()> draw) { TheHooks().draw = std::move(draw); }

void Utils::ResetForTests() {
  _dataDict.clear();
  TheHooks() = Hooks();
}

}  // namespace game
