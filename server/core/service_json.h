// How the services read JSON: standard JSON only (no comments, no single-quoted strings), one
// document and nothing after it. Malformed text raises platform::JsonException.
#pragma once

#include <string_view>

#include "platform/json/json_tree.h"

namespace server {

using platform::Json;

inline Json ParseJson(std::string_view text) { return Json::Parse(text, {.strict = true, .wholeText = true}); }

}  // namespace server
