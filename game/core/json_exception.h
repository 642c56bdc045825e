// Errors of the JSON text layer, the document model and the object mapper.
#pragma once

#include "platform/json/json_exception.h"

namespace game {

using platform::JsonException;

// A read of the wrong kind on a node, or an indexer used on a node that has none.
class JInvalidTypeException : public JsonException {
 public:
  using JsonException::JsonException;
};

// A position outside an array.
class JIndexOutOfRangeException : public JsonException {
 public:
  using JsonException::JsonException;
};

}  // namespace game
