/*
 * Builds the message for show arguments that do not match a dialog, then throws through
 * FailUIStack.
 */
#include "game/widgets/ui_behaviour.h"

#include "engine/object.h"

namespace game::detail {

std::string GivenTypeList(const UIArgs& args) {
  std::string out = "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    // An empty std::any reports its type as void, so it is named "empty": an int and an empty
    // value give "(int, empty)".
    out += args[i].has_value() ? ReadableTypeName(args[i].type()) : "empty";
  }
  return out + ")";
}

void FailShowArgs(const engine::Component& dialog, const std::string& dialogType, const std::string& expected,
                  const UIArgs& given) {
  std::string object = dialog.gameObject() ? dialog.gameObject()->name() : std::string("?");
  FailUIStack("UI: dialog " + dialogType + " on \"" + object + "\": OnUIShowArgs expects " + expected +
              " but the show call passed " + GivenTypeList(given));
}

}  // namespace game::detail
