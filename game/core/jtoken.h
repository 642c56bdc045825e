// JSON document model: a tree of shared nodes rooted in JToken.
//
// Looking up a missing key never fails: it yields a new JNone node named after the key. Every
// typed read comes in three flavours that differ only for a node of the wrong kind: As...()
// raises JInvalidTypeException, Get...() gives an empty optional (or a null pointer), Opt...(def)
// gives the default.
//
//   JObjectPtr o = JObject::OptParse(text);
//   int lives = (*o)["lives"]->OptInt(3);
//   for (auto& plane : *(*o)["planes"]->OptArray()) use(plane->OptString());
//   o->Set("score", JToken::Create(42));
//   std::string compact = o->ToString(), pretty = o->ToFormatString();
//
// Include "game/core/json.h" for the whole model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/json_text.h"

namespace game {

enum class JType : int32_t { None = 0, Null = 1, Bool = 2, Number = 3, String = 4, Object = 5, Array = 6 };

// "None", "Null", "Bool", "Number", "String", "Object", "Array".
const char* JTypeName(JType type);

class JToken;
class JCollection;
class JObject;
class JArray;
using JTokenPtr = std::shared_ptr<JToken>;
using JCollectionPtr = std::shared_ptr<JCollection>;
using JObjectPtr = std::shared_ptr<JObject>;
using JArrayPtr = std::shared_ptr<JArray>;

// The untyped value of a leaf node (std::monostate for a JString holding null).
using JBox = JsonValue;

// Something that serialises itself as a JSON object.
class IToJson {
 public:
  virtual ~IToJson() = default;
  virtual JObjectPtr ToJson() const = 0;
};

class JToken {
 public:
  JToken(const JToken&) = delete;
  JToken& operator=(const JToken&) = delete;
  virtual ~JToken() = default;

  // Parsing (see JsonReader). Parse gives null for text without any token and raises on
  // malformed text; OptParse gives `def` on any error (but null for empty text).
  static JTokenPtr Parse(std::string_view text);
  static JTokenPtr OptParse(std::string_view text, JTokenPtr def);

  // A node for a plain value: nullptr → JNull, a node → itself, bool, int32_t, int64_t, float,
  // double, text (a null const char* → JNull), std::optional (empty → JNull), any range → JArray
  // of its elements; a std::any holding another type raises JInvalidTypeException. Defined in
  // jarray.h.
  template <class T>
  static JTokenPtr Create(const T& value);

  // The key this node was last stored under (empty when none).
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  JType Type() const { return type_; }
  bool Is(JType type) const { return type_ == type; }
  bool IsNone() const { return type_ == JType::None; }
  bool IsNull() const { return type_ == JType::Null; }
  bool IsValid() const { return type_ != JType::None && type_ != JType::Null; }
  bool IsValue() const { return type_ == JType::Bool || type_ == JType::Number || type_ == JType::String; }
  bool IsBool() const { return type_ == JType::Bool; }
  bool IsNumber() const { return type_ == JType::Number; }
  bool IsString() const { return type_ == JType::String; }
  bool IsObject() const { return type_ == JType::Object; }
  bool IsArray() const { return type_ == JType::Array; }

  // Value nodes equal nodes of the same class with an equal value; every JNone equals every
  // JNone, every JNull every JNull; collections equal only themselves.
  virtual bool Equals(const JToken& other) const;
  virtual size_t GetHashCode() const;
  // Collections: compact JSON text. Values: the bare value ("True", "12", text unquoted).
  // JNone and JNull: "null".
  virtual std::string ToString() const;
  // Tab-indented JSON text.
  std::string ToFormatString() const;
  // Appends this node to a writer.
  virtual void Write(JsonWriter& writer) const = 0;

  // Navigation. On an object a missing key gives a new JNone named after it; on an array the key
  // must be an integer; other nodes raise. Out-of-range positions raise JIndexOutOfRangeException.
  JTokenPtr operator[](std::string_view key) const { return GetKey(key); }
  JTokenPtr operator[](int32_t index) const { return GetAt(index); }
  virtual JTokenPtr GetKey(std::string_view key) const;
  virtual JTokenPtr GetAt(int32_t index) const;
  // Stores a node (null becomes a new JNull); on an object the node's Name becomes the key.
  virtual void Set(std::string_view key, JTokenPtr node);
  virtual void Set(int32_t index, JTokenPtr node);
  // Follows a dot-separated path ("a.0.b"); a step that leaves the collections gives a JNone.
  virtual JTokenPtr Get(std::string_view path) const;
  // Children of a collection; raises on other nodes.
  virtual int32_t Count() const;

  // Typed reads.
  virtual JBox AsValue() const;
  virtual std::optional<JBox> GetValue() const;
  virtual JBox OptValue(JBox def) const;
  virtual bool AsBool() const;
  virtual std::optional<bool> GetBool() const;
  virtual bool OptBool(bool def) const;
  virtual int32_t AsInt() const;
  virtual std::optional<int32_t> GetInt() const;
  virtual int32_t OptInt(int32_t def) const;
  virtual int64_t AsLong() const;
  virtual std::optional<int64_t> GetLong() const;
  virtual int64_t OptLong(int64_t def) const;
  virtual float AsFloat() const;
  virtual std::optional<float> GetFloat() const;
  virtual float OptFloat(float def) const;
  virtual double AsDouble() const;
  virtual std::optional<double> GetDouble() const;
  virtual double OptDouble(double def) const;
  virtual std::string AsString() const;
  virtual std::optional<std::string> GetString() const;
  virtual std::string OptString(std::string def) const;
  std::string OptString() const { return OptString(std::string()); }
  virtual JCollectionPtr AsCollection() const;
  virtual JCollectionPtr GetCollection() const;
  virtual JCollectionPtr OptCollection(JCollectionPtr def) const;
  JCollectionPtr OptCollection() const;  // never null: a new empty JArray
  virtual JArrayPtr AsArray() const;
  virtual JArrayPtr GetArray() const;
  virtual JArrayPtr OptArray(JArrayPtr def) const;
  JArrayPtr OptArray() const;  // never null: a new empty JArray
  virtual JObjectPtr AsObject() const;
  virtual JObjectPtr GetObject() const;
  virtual JObjectPtr OptObject(JObjectPtr def) const;
  JObjectPtr OptObject() const;  // never null: a new empty JObject
  // An enumeration stored as its integer (any integer is accepted).
  template <class E>
  E OptEnum(E def) const {
    return static_cast<E>(OptInt(static_cast<int32_t>(def)));
  }

 protected:
  explicit JToken(JType type) : type_(type) {}
  [[noreturn]] void InvalidType(std::string_view operation) const;

 private:
  std::string name_;
  JType type_;
};

// Node equality as described at JToken::Equals (same node, or both null, or Equals).
bool operator==(const JTokenPtr& a, const JTokenPtr& b);

}  // namespace game
