/*
 * Implements equality, hashing, text and writing for the leaf nodes. Nodes compare by exact class
 * first and by value second, so a JInt and a JLong holding the same number differ. The number
 * template is instantiated here for its four node types, matching the extern declarations in the
 * header. String nodes also convert their text to numbers and booleans, falling back to the
 * caller's default.
 */
#include "game/core/jvalue.h"

#include <cmath>
#include <functional>
#include <limits>

#include "game/core/json_text.h"
#include "game/core/json_node_pool.h"

namespace game {

bool JBool::Equals(const JToken& other) const {
  auto* o = dynamic_cast<const JBool*>(&other);
  return o != nullptr && o->value == value;
}

size_t JBool::GetHashCode() const { return std::hash<bool>()(value); }
void JBool::Write(JsonWriter& writer) const { writer.Write(value); }

template <class Self, class T>
std::string JNumber<Self, T>::ToString() const {
  // Floating values avoid std::to_string, whose fixed six decimals would turn 0.0000001 into
  // "0.000000".
  if constexpr (std::is_same_v<T, float>)
    return json_text::FloatText(value);
  else if constexpr (std::is_same_v<T, double>)
    return json_text::DoubleText(value);
  else
    return std::to_string(value);
}

template <class Self, class T>
void JNumber<Self, T>::Write(JsonWriter& writer) const {
  writer.Write(value);
}

// Another number node type needs a line here, an extern line in the header and a use of the macro
// below.
template class JNumber<JInt, int32_t>;
template class JNumber<JLong, int64_t>;
template class JNumber<JFloat, float>;
template class JNumber<JDouble, double>;
// The conversions the header's inline reads call: instantiated here, where they are defined (an
// optimised build may inline every use in this file and emit none of them otherwise).
#define AERO_JNUMBER_TO(Self, T)                          \
  template int32_t JNumber<Self, T>::To<int32_t>() const; \
  template int64_t JNumber<Self, T>::To<int64_t>() const;
// Instantiating the class does not instantiate its member template To, so each node type asks for
// both integer widths explicitly.
AERO_JNUMBER_TO(JInt, int32_t)
AERO_JNUMBER_TO(JLong, int64_t)
AERO_JNUMBER_TO(JFloat, float)
AERO_JNUMBER_TO(JDouble, double)
#undef AERO_JNUMBER_TO

std::shared_ptr<JString> JString::Null() {
  auto s = MakeNode<JString>(std::string());
  s->isNull = true;
  return s;
}

// The monostate keeps a null string distinguishable from an empty one.
JBox JString::Value() const {
  if (isNull) return std::monostate{};
  return value;
}

// The flag is compared as well, since a null string and an empty string hold the same text.
bool JString::Equals(const JToken& other) const {
  auto* o = dynamic_cast<const JString*>(&other);
  return o != nullptr && o->isNull == isNull && o->value == value;
}

size_t JString::GetHashCode() const { return isNull ? 0 : std::hash<std::string>()(value); }

void JString::Write(JsonWriter& writer) const {
  if (isNull)
    writer.WriteNull();
  else
    writer.Write(std::string_view(value));
}

// Empty for a null string, while AsString and OptString give its empty text.
std::optional<std::string> JString::GetString() const {
  if (isNull) return std::nullopt;
  return value;
}

// Text that does not parse counts like null and gives the default: "12" read with OptInt(3) gives
// 12, and "abc" gives 3.
bool JString::OptBool(bool def) const { return isNull ? def : json_text::ParseBool(value).value_or(def); }
int32_t JString::OptInt(int32_t def) const { return isNull ? def : json_text::ParseInt(value).value_or(def); }
int64_t JString::OptLong(int64_t def) const { return isNull ? def : json_text::ParseLong(value).value_or(def); }
float JString::OptFloat(float def) const { return isNull ? def : json_text::ParseFloat(value).value_or(def); }
double JString::OptDouble(double def) const {
  return isNull ? def : json_text::ParseDouble(value).value_or(def);
}

void JNull::Write(JsonWriter& writer) const { writer.WriteNull(); }
// Written as an explicit null, so a JNone stored in a document comes back from parsing as a JNull.
void JNone::Write(JsonWriter& writer) const { writer.WriteNull(); }

}  // namespace game
