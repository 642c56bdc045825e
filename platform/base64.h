// Base64 (the standard alphabet with '=' padding).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string Base64Encode(std::string_view data);

// Blanks, tabs and line breaks anywhere are skipped. Anything else outside the alphabet, a length
// (without white space) that is not a multiple of 4, or '=' other than one or two at the very end
// gives nullopt.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace platform
