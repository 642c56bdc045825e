// Building document trees from text, over the token reader.
#include <stdexcept>

#include "game/core/jarray.h"
#include "game/core/jobject.h"
#include "game/core/json_exception.h"
#include "game/core/json_node_pool.h"
#include "game/core/json_text.h"
#include "game/core/jvalue.h"

namespace game {

// Builds the node of the reader's current token (after one Read), or null for a token that
// starts no node. Children are gathered on shared scratch stacks, so each collection is
// allocated once at its final size. Recursion is bounded by the reader's nesting limit.
class JsonTreeBuilder {
 public:
  // The 64 is starting capacity, not a limit; both stacks grow when a document needs more.
  explicit JsonTreeBuilder(JsonReader& reader) : reader_(reader) {
    values_.reserve(64);
    members_.reserve(64);
  }

  // Expects the reader to stand on the token to build from. A closing token gives null, which the
  // loops below take as the end of their collection.
  JTokenPtr Build() {
    switch (reader_.Token()) {
      case JsonToken::ObjectStart: return BuildObject();
      case JsonToken::ArrayStart: return BuildArray();
      case JsonToken::Int: return MakeNode<JInt>(reader_.IntValue());
      case JsonToken::Long: return MakeNode<JLong>(reader_.LongValue());
      case JsonToken::Float: return MakeNode<JFloat>(reader_.FloatValue());
      case JsonToken::Double: return MakeNode<JDouble>(reader_.DoubleValue());
      case JsonToken::String: return MakeNode<JString>(std::string(reader_.StringValue()));
      case JsonToken::Boolean: return MakeNode<JBool>(reader_.BoolValue());
      case JsonToken::Null: return MakeNode<JNull>();
      default: return nullptr;
    }
  }

 private:
  JTokenPtr BuildObject() {
    // Entries below base belong to enclosing objects still being read. If those hold 3 entries,
    // this object uses index 3 upwards and shrinks the stack back to 3 when done.
    const size_t base = members_.size();
    while (reader_.Read()) {
      JsonToken t = reader_.Token();
      if (t != JsonToken::PropertyName) break;  // ObjectEnd
      // The key is copied out before the next Read moves the reader on to the value.
      members_.emplace_back(std::string(reader_.StringValue()), nullptr);
      if (!reader_.Read()) break;
      JTokenPtr value = Build();
      if (!value) break;
      // Indexed again after Build instead of keeping a reference from emplace_back, because a
      // nested object can grow the vector and move its storage. Nested objects restore the size,
      // so the last entry is this key again.
      members_[members_.size() - 1].second = std::move(value);
    }
    auto object = MakeNode<JObject>();
    object->members_.reserve(members_.size() - base);
    // A key whose value never arrived still has a null node and is left out.
    for (size_t i = base; i < members_.size(); ++i)
      if (members_[i].second) object->Store(std::move(members_[i].first), std::move(members_[i].second));
    // Drops the moved-from entries so the enclosing object finds its own pending key on top.
    members_.resize(base);
    return object;
  }

  JTokenPtr BuildArray() {
    // The same stack scheme as in BuildObject, with a separate stack because arrays and objects
    // can nest in each other.
    const size_t base = values_.size();
    while (reader_.Read() && reader_.Token() != JsonToken::ArrayEnd) {
      JTokenPtr value = Build();
      if (!value) break;
      values_.push_back(std::move(value));
    }
    auto array = MakeNode<JArray>();
    // Moving the pointers avoids touching reference counts, and the known range length lets the
    // list be sized once.
    array->list_.assign(std::make_move_iterator(values_.begin() + static_cast<ptrdiff_t>(base)),
                        std::make_move_iterator(values_.end()));
    values_.resize(base);
    return array;
  }

  JsonReader& reader_;
  std::vector<JTokenPtr> values_;
  std::vector<std::pair<std::string, JTokenPtr>> members_;
};

JTokenPtr JToken::Parse(std::string_view text) {
  JsonReader reader(text);
  if (!reader.Read()) return nullptr;
  return JsonTreeBuilder(reader).Build();
}

JTokenPtr JToken::OptParse(std::string_view text, JTokenPtr def) {
  try {
    return Parse(text);
  } catch (const std::exception&) {
    return def;
  }
}

// Valid text of another kind, such as "[1]", gives null here rather than an error; malformed text
// still raises.
JObjectPtr JObject::Parse(std::string_view text) {
  return std::dynamic_pointer_cast<JObject>(JToken::Parse(text));
}

// The replacement object is allocated only when parsing yields nothing usable.
JObjectPtr JObject::OptParse(std::string_view text) {
  JObjectPtr r = OptParse(text, nullptr);
  return r ? r : MakeNode<JObject>();
}

// Unlike JToken::OptParse, empty text gives the default here too, as does a root that is not an
// object.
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
  return r ? r : MakeNode<JArray>();
}

// Falls back to the default in three cases: an exception, empty text, and a root that is not an
// array.
JArrayPtr JArray::OptParse(std::string_view text, JArrayPtr def) {
  try {
    JArrayPtr r = Parse(text);
    return r ? r : def;
  } catch (const std::exception&) {
    return def;
  }
}

}  // namespace game
