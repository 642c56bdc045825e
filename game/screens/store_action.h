// One game action's store writes as one transaction, for the home screen and its dialogs.
#pragma once

#include <functional>
#include <string>

namespace game {

// Runs `writes` inside PrefStore::Transaction(). True when everything was committed. When the store
// refuses (a full disk, a damaged file), nothing of it is kept (stored values and caches are as
// before), the refusal is logged naming `action`, the player gets the tip `failTip` (a text key;
// null: no tip) and false is returned: the caller then leaves the field as it was. Only the
// store's refusal is caught; any other exception goes on after the rollback.
bool StoreAction(const std::string& action, const std::function<void()>& writes, const char* failTip = "SaveFailed");

}  // namespace game
