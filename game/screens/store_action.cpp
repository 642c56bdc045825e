/*
 * Runs a group of store writes as one transaction and turns the store's refusal into a log entry,
 * an optional tip and a false result.
 */
#include "game/screens/store_action.h"

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "game/core/pref_store.h"
#include "game/localization/localized_util.h"
#include "game/widgets/common_tip.h"

namespace game {

bool StoreAction(const std::string& action, const std::function<void()>& writes, const char* failTip) {
  try {
    // Declared inside the try block, the transaction has ended before the catch block logs and
    // shows the tip.
    auto tx = PrefStore::Transaction();
    writes();
  } catch (const engine::PrefsError& e) {
    engine::Log::Error(action + " is not saved and did not happen: " + e.what());
    if (failTip) CommonTip::Show(LocalizedUtil::t(failTip));
    return false;
  }
  return true;
}

}  // namespace game
