// Building document trees from text, over the token reader.
#include <stdexcept>

#include "game/foundation/jarray.h"
#include "game/foundation/jobject.h"
#include "game/foundation/json_exception.h"
#include "game/foundation/json_reader.h"
#include "game/foundation/jvalue.h"

namespace game {
namespace {

// The node of the reader's current token (after one Read), or null for a token that starts no
// node. Recursion is bounded by the reader's nesting limit.
JTokenPtr Build(JsonReader& reader) {
  switch (reader.Token()) {
    case JsonToken::ObjectStart: {
      auto object = std::make_shared<JObject>();
      std::string key;
      // Reaching ObjectEnd is the normal way out. The other breaks also return the object, with
      // the members set so far.
      while (reader.Read()) {
        JsonToken t = reader.Token();
        if (t == JsonToken::ObjectEnd) break;
        if (t != JsonToken::PropertyName) break;
        // The name is copied out before the next Read moves the reader on to the value, which may
        // take many more reads.
        key.assign(reader.StringValue());
        if (!reader.Read()) break;
        // The nested call stops on the value's own last token, so the next Read here is at this
        // object's level. In {"a":[1],"b":2} the inner call consumes the ], and the loop goes on
        // with "b".
        JTokenPtr value = Build(reader);
        if (!value) break;
        object->Set(key, std::move(value));
      }
      return object;
    }
    case JsonToken::ArrayStart: {
      auto array = std::make_shared<JArray>();
      while (reader.Read() && reader.Token() != JsonToken::ArrayEnd) {
        JTokenPtr value = Build(reader);
        if (!value) break;
        array->Add(std::move(value));
      }
      return array;
    }
    case JsonToken::Int: return std::make_shared<JInt>(reader.IntValue());
    case JsonToken::Long: return std::make_shared<JLong>(reader.LongValue());
    case JsonToken::Float: return std::make_shared<JFloat>(reader.FloatValue());
    case JsonToken::Double: return std::make_shared<JDouble>(reader.DoubleValue());
    case JsonToken::String: return std::make_shared<JString>(std::string(reader.StringValue()));
    case JsonToken::Boolean: return std::make_shared<JBool>(reader.BoolValue());
    // A JSON null becomes a real node, so it is kept as a member or element. A null pointer
    // instead ends the enclosing loop.
    case JsonToken::Null: return std::make_shared<JNull>();
    default: return nullptr;
  }
}

}  // namespace

JTokenPtr JToken::Parse(std::string_view text) {
  JsonReader reader(text);
  if (!reader.Read()) return nullptr;
  return Build(reader);
}

// The default replaces only a parse that throws; when Parse returns null, null is returned.
JTokenPtr JToken::OptParse(std::string_view text, JTokenPtr def) {
  try {
    return Parse(text);
  } catch (const std::exception&) {
    return def;
  }
}

// The cast gives null when the root is another kind of value, such as [1] here.
JObjectPtr JObject::Parse(std::string_view text) {
  return std::dynamic_pointer_cast<JObject>(JToken::Parse(text));
}

JObjectPtr JObject::OptParse(std::string_view text) {
  // Null as the default marks failure, so the empty object is made only when needed and the caller
  // never receives null.
  JObjectPtr r = OptParse(text, nullptr);
  return r ? r : std::make_shared<JObject>();
}

JObjectPtr JObject::OptParse(std::string_view text, JObjectPtr def) {
  try {
    JObjectPtr r = Parse(text);
    return r ? r : def;
  } catch (const std::exception&) {
    return def;
  }
}

JArrayPtr JArray::Parse(std::string_view text) {
  return std::dynamic_pointer_cast<JArray>(JToken::Parse(text));
}

JArrayPtr JArray::OptParse(std::string_view text) {
  JArrayPtr r = OptParse(text, nullptr);
  return r ? r : std::make_shared<JArray>();
}

JArrayPtr JArray::OptParse(std::string_view text, JArrayPtr def) {
  // Text that throws and text whose root is not an array both end in the default.
  try {
    JArrayPtr r = Parse(text);
    return r ? r : def;
  } catch (const std::exception&) {
    return def;
  }
}

}  // namespace game
