/*
 * Gives nodes their fallback behaviour for operations their class does not support: As reads and
 * access to children raise through InvalidType, Get reads come back empty and Opt reads hand back
 * the caller's default. A node class overrides the reads that make sense for it, so a caller can
 * ask for a value without checking the type first. Collections add dotted path lookup, which goes
 * from child to child through operator[]. Formatted text, and the compact text of collections,
 * come from the virtual Write into a JsonWriter.
 */
#include "game/core/jtoken.h"

#include <functional>

#include "game/core/jarray.h"
#include "game/core/jobject.h"
#include "game/core/json_exception.h"
#include "game/core/json_node_pool.h"
#include "game/core/json_text.h"

namespace game {

const char* JTypeName(JType type) {
  switch (type) {
    case JType::None: return "None";
    case JType::Null: return "Null";
    case JType::Bool: return "Bool";
    case JType::Number: return "Number";
    case JType::String: return "String";
    case JType::Object: return "Object";
    case JType::Array: return "Array";
  }
  // Reached only by a value cast from a number outside the enumerators.
  return "None";
}

// Does not return, which is why the one-line fallbacks below that call it need no return
// statement.
void JToken::InvalidType(std::string_view operation) const {
  std::string message = "Try to do ";
  message.append(operation);
  message.append("() on ");
  message.append(JTypeName(type_));
  message.append(" token! (name=\"");
  message.append(name_);
  message.append("\")");
  throw JInvalidTypeException(message);
}

// Being a plain function, this overload wins over the standard pointer comparison when both
// operands are JTokenPtr. Two nulls are equal, and Equals is called only when both sides exist.
bool operator==(const JTokenPtr& a, const JTokenPtr& b) {
  if (a.get() == b.get()) return true;
  if (!a || !b) return false;
  return a->Equals(*b);
}

// Identity is the fallback equality, and the hash below is taken from the address to agree with
// it. A class that overrides one must override the other.
bool JToken::Equals(const JToken& other) const { return this == &other; }
size_t JToken::GetHashCode() const { return std::hash<const void*>()(this); }
std::string JToken::ToString() const { return "null"; }

std::string JToken::ToFormatString() const {
  JsonWriter writer;
  writer.SetPrettyPrint(true);
  // Validation stays on for an object or array root and is switched off for a lone leaf, which is
  // written without an enclosing collection.
  if (type_ != JType::Object && type_ != JType::Array) writer.SetValidate(false);
  Write(writer);
  return writer.TakeString();
}

JTokenPtr JToken::GetKey(std::string_view) const { InvalidType("Get[string]"); }
JTokenPtr JToken::GetAt(int32_t) const { InvalidType("Get[int]"); }
void JToken::Set(std::string_view, JTokenPtr) { InvalidType("Set[string]"); }
void JToken::Set(int32_t, JTokenPtr) { InvalidType("Set[int]"); }
// On a leaf the whole path becomes the name of the JNone, whereas the collection version names it
// after the last part alone.
JTokenPtr JToken::Get(std::string_view path) const { return MakeNode<JNone>(std::string(path)); }
int32_t JToken::Count() const { InvalidType("Count"); }

JBox JToken::AsValue() const { InvalidType("AsValue"); }
std::optional<JBox> JToken::GetValue() const { return std::nullopt; }
JBox JToken::OptValue(JBox def) const { return def; }
bool JToken::AsBool() const { InvalidType("AsBool"); }
std::optional<bool> JToken::GetBool() const { return std::nullopt; }
bool JToken::OptBool(bool def) const { return def; }
int32_t JToken::AsInt() const { InvalidType("AsInt"); }
std::optional<int32_t> JToken::GetInt() const { return std::nullopt; }
int32_t JToken::OptInt(int32_t def) const { return def; }
int64_t JToken::AsLong() const { InvalidType("AsLong"); }
std::optional<int64_t> JToken::GetLong() const { return std::nullopt; }
int64_t JToken::OptLong(int64_t def) const { return def; }
float JToken::AsFloat() const { InvalidType("AsFloat"); }
std::optional<float> JToken::GetFloat() const { return std::nullopt; }
float JToken::OptFloat(float def) const { return def; }
double JToken::AsDouble() const { InvalidType("AsDouble"); }
std::optional<double> JToken::GetDouble() const { return std::nullopt; }
double JToken::OptDouble(double def) const { return def; }
std::string JToken::AsString() const { InvalidType("AsString"); }
std::optional<std::string> JToken::GetString() const { return std::nullopt; }
std::string JToken::OptString(std::string def) const { return def; }
JCollectionPtr JToken::AsCollection() const { InvalidType("AsCollection"); }
JCollectionPtr JToken::GetCollection() const { return nullptr; }
JCollectionPtr JToken::OptCollection(JCollectionPtr def) const { return def; }
JArrayPtr JToken::AsArray() const { InvalidType("AsArray"); }
JArrayPtr JToken::GetArray() const { return nullptr; }
JArrayPtr JToken::OptArray(JArrayPtr def) const { return def; }
JObjectPtr JToken::AsObject() const { InvalidType("AsObject"); }
JObjectPtr JToken::GetObject() const { return nullptr; }
JObjectPtr JToken::OptObject(JObjectPtr def) const { return def; }

// The substitute is created anew for each call and is not stored in the tree, so anything added to
// it is lost unless the caller stores it.
JCollectionPtr JToken::OptCollection() const {
  JCollectionPtr r = OptCollection(nullptr);
  return r ? r : MakeNode<JArray>();
}

JArrayPtr JToken::OptArray() const {
  JArrayPtr r = OptArray(nullptr);
  return r ? r : MakeNode<JArray>();
}

JObjectPtr JToken::OptObject() const {
  JObjectPtr r = OptObject(nullptr);
  return r ? r : MakeNode<JObject>();
}

std::string JCollection::ToString() const {
  JsonWriter writer;
  Write(writer);
  return writer.TakeString();
}

JTokenPtr JCollection::Get(std::string_view path) const {
  // Needs a collection already owned by a shared_ptr, otherwise shared_from_this throws. The cast
  // drops the const that this const method puts on the pointer.
  JTokenPtr current = std::const_pointer_cast<JCollection>(shared_from_this());
  size_t start = 0;
  // For "a.0.b" the parts are "a", "0" and "b", each looked up in the result of the one before. An
  // empty path is one lookup of the empty key. Once a step lands on a leaf or a JNone, the later
  // parts just make new JNone nodes.
  for (;;) {
    size_t dot = path.find('.', start);
    std::string_view part = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (current->IsObject() || current->IsArray())
      current = (*current)[part];
    else
      current = MakeNode<JNone>(std::string(part));
    if (dot == std::string_view::npos) return current;
    start = dot + 1;
  }
}

}  // namespace game
