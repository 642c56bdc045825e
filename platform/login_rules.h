// The rules a user name and a password of a named login follow: the login dialog checks them
// before it sends anything, the account service again when it receives them.
#pragma once

#include <string>

namespace platform {

// 6 to 16 letters, digits or '_'.
bool ValidUsername(const std::string& name);
// 6 to 16 of: digits, lower-case letters, the characters from '=' to '_' in ASCII order (= > ? @,
// the upper-case letters, [ \ ] ^ _), and + . , <.
bool ValidPassword(const std::string& password);
// The characters besides letters and digits that ValidPassword lets through, as the password page
// lists them for the player.
inline constexpr const char* kPasswordSymbols = "+ . , < = > ? @ [ \\ ] ^ _";

}  // namespace platform
