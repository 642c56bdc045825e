// The arguments of a dialog's show call and the error raised when a dialog is shown wrongly.
#pragma once

#include <any>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace game {

// Show arguments, in the order the dialog's typed OnUIShowArgs lists them:
//   UIMod<>::Main()->Overlay({"UI/AlphaBG", "UI/LevelUpBonus"}, {level});
using UIArgs = std::vector<std::any>;

// A programming error in the use of the dialog stack: a name without a template, or show arguments
// that do not match the dialog's OnUIShowArgs. Logged as an error, then thrown to the caller.
class UIStackError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A readable name of a C++ type ("int", "game::GiftBox*").
std::string ReadableTypeName(const std::type_info& type);

// Logs `message` as an error and throws it as a UIStackError.
[[noreturn]] void FailUIStack(const std::string& message);

}  // namespace game
