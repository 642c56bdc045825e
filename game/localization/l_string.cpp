/*
 * Each loader copies its table's name from the string_view into a std::string for the shared
 * dictionary.
 */
#include "game/localization/l_string.h"

#include <string>

#include "game/localization/localized_dict.h"

namespace game {

void LString::Load_UIPrefabText() { LocalizedDict::Ins().Load(std::string(UIPrefabText)); }
void LString::Load_ClientScriptText() { LocalizedDict::Ins().Load(std::string(ClientScriptText)); }

}  // namespace game
