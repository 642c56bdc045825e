// The JSON text reader and writer live in the platform layer (the engine and the tools read JSON
// too); the game names them as its own.
#pragma once

#include "game/core/json_exception.h"
#include "platform/json/json_number_text.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_utf8.h"
#include "platform/json/json_writer.h"

namespace game {

using platform::JsonReader;
using platform::JsonToken;
using platform::JsonValue;
using platform::JsonWriter;
using platform::WriterContext;
namespace json_text = platform::json_text;
namespace json_utf8 = platform::json_utf8;

}  // namespace game
