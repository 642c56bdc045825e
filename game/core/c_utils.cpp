#include "game/core/c_utils.h"

#include <string>

#include "engine/clock.h"
#include "game/core/pref_store.h"

namespace game {
namespace {

std::string StampKey(std::string_view action) { return std::string(action) + "_at"; }
std::string LocalKey(std::string_view action) { return std::string(action) + "_time"; }

// No stamp of this game can be older than this (2001-09-09): anything below is damage (a negative
// number, a bare fraction), not an absence of decades.
constexpr double kEarliestStamp = 1e9;

// A stored stamp, or 0 when absent, empty or damaged (damage is logged and the text kept).
double ReadStamp(const std::string& key) {
  if (!PrefStore::HasKey(key) || PrefStore::GetString(key).empty()) return 0.0;
  double v = PrefStore::GetDouble(key, 0.0);
  if (v == 0.0 || v >= kEarliestStamp) return v;
  PrefStore::ReportCorrupt(key, PrefStore::GetString(key), "a time", "no time");
  return 0.0;
}

}  // namespace

double CUtils::GetCurrentTime() { return engine::Clock::UnixSecondsPrecise(); }

void CUtils::SetActionTime(std::string_view action) {
  PrefStore::SetDouble(StampKey(action), GetCurrentTime());
  if (PrefStore::HasKey(LocalKey(action))) PrefStore::DeleteKey(LocalKey(action));
}

double CUtils::GetActionTime(std::string_view action) {
  std::string key = StampKey(action);
  if (PrefStore::HasKey(key)) return ReadStamp(key);
  double local = ReadStamp(LocalKey(action));
  return local == 0.0 ? 0.0 : local - engine::Clock::Source().LocalOffsetSeconds();
}

double CUtils::GetActionDeltaTime(std::string_view action) {
  double then = GetActionTime(action);
  return then == 0.0 ? 0.0 : GetCurrentTime() - then;
}

}  // namespace game
