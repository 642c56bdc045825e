#include "game/core/c_utils.h"

#include <string>

#include "engine/clock.h"
#include "game/core/pref_store.h"

namespace game {
namespace {
std::string TimeKey(std::string_view action) { return std::string(action) + "_time"; }
}  // namespace

double CUtils::GetCurrentTime() { return engine::Clock::LocalSeconds(); }

void CUtils::SetActionTime(std::string_view action) {
  PrefStore::SetDouble(TimeKey(action), GetCurrentTime());
}

double CUtils::GetActionTime(std::string_view action) {
  std::string key = TimeKey(action);
  if (PrefStore::GetString(key).empty()) return 0.0;
  return PrefStore::GetDouble(key, 0.0);
}

double CUtils::GetActionDeltaTime(std::string_view action) {
  double then = GetActionTime(action);
  return then == 0.0 ? 0.0 : GetCurrentTime() - then;
}

}  // namespace game
