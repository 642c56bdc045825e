// JSON array node, and JToken::Create (which builds arrays from ranges).
#pragma once

#include <any>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "game/core/jcollection.h"
#include "game/core/json_node_pool.h"
#include "game/core/jvalue.h"

namespace game {

class JArray final : public JCollection {
 public:
  using List = std::vector<JTokenPtr, json_pool::Allocator<JTokenPtr>>;

  JArray() : JCollection(JType::Array) {}
  // Each element through JToken::Create.
  template <std::ranges::range R>
  explicit JArray(const R& sequence) : JCollection(JType::Array) {
    AddRange(sequence);
  }

  // The array of a text, or null when the document is an object; errors propagate.
  static JArrayPtr Parse(std::string_view text);
  static JArrayPtr OptParse(std::string_view text);
  static JArrayPtr OptParse(std::string_view text, JArrayPtr def);

  void Add(JTokenPtr node);  // null becomes a new JNull; the node's Name is kept
  template <std::ranges::range R>
  void AddRange(const R& sequence) {
    for (const auto& element : sequence) Add(JToken::Create(element));
  }
  // Index outside 0..Count (Insert) or 0..Count-1 (RemoveAt) throws std::out_of_range.
  void Insert(int32_t index, JTokenPtr node);
  void RemoveAt(int32_t index);
  // These use node equality (JToken::Equals).
  bool Remove(const JTokenPtr& node);
  int32_t IndexOf(const JTokenPtr& node) const;
  bool Contains(const JTokenPtr& node) const { return IndexOf(node) >= 0; }
  void Clear() { list_.clear(); }
  // Copies the elements into target from position `start`; throws std::out_of_range when they
  // do not fit.
  void CopyTo(std::span<JTokenPtr> target, size_t start) const;
  JTokenPtr First() const { return list_.empty() ? nullptr : list_.front(); }
  JTokenPtr Last() const { return list_.empty() ? nullptr : list_.back(); }
  bool IsReadOnly() const { return false; }
  void Reserve(size_t n) { list_.reserve(n); }

  List::const_iterator begin() const { return list_.begin(); }
  List::const_iterator end() const { return list_.end(); }
  std::vector<JTokenPtr> Children() const override { return {list_.begin(), list_.end()}; }

  using JToken::Set;
  JTokenPtr GetKey(std::string_view key) const override;
  JTokenPtr GetAt(int32_t index) const override;
  void Set(std::string_view key, JTokenPtr node) override;
  void Set(int32_t index, JTokenPtr node) override;
  int32_t Count() const override { return static_cast<int32_t>(list_.size()); }
  void Write(JsonWriter& writer) const override;
  JArrayPtr AsArray() const override { return std::static_pointer_cast<JArray>(Self()); }
  JArrayPtr GetArray() const override { return AsArray(); }
  JArrayPtr OptArray(JArrayPtr) const override { return AsArray(); }
  using JToken::OptArray;

 private:
  friend class JsonTreeBuilder;
  void CheckIndex(int32_t index) const;
  List list_;
};

// Raises "Can not cast from {type} to JToken!".
[[noreturn]] void ThrowCannotCreate(const std::type_info& type);
// JToken::Create of the value inside a std::any.
JTokenPtr CreateFromAny(const std::any& value);

template <class T>
JTokenPtr JToken::Create(const T& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<V, std::nullptr_t>) {
    return MakeNode<JNull>();
  } else if constexpr (std::is_convertible_v<const V&, JTokenPtr>) {
    if (!value) return MakeNode<JNull>();
    return JTokenPtr(value);
  } else if constexpr (std::is_same_v<V, bool>) {
    return MakeNode<JBool>(value);
  } else if constexpr (std::is_same_v<V, int32_t>) {
    return MakeNode<JInt>(value);
  } else if constexpr (std::is_same_v<V, int64_t>) {
    return MakeNode<JLong>(value);
  } else if constexpr (std::is_same_v<V, float>) {
    return MakeNode<JFloat>(value);
  } else if constexpr (std::is_same_v<V, double>) {
    return MakeNode<JDouble>(value);
  } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
    if (value == nullptr) return MakeNode<JNull>();
    return MakeNode<JString>(std::string(value));
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    return MakeNode<JString>(std::string(std::string_view(value)));
  } else if constexpr (std::is_same_v<V, std::any>) {
    return CreateFromAny(value);
  } else if constexpr (requires { value.has_value(); *value; }) {
    if (!value.has_value()) return MakeNode<JNull>();
    return Create(*value);
  } else if constexpr (std::ranges::range<V>) {
    return MakeNode<JArray>(value);
  } else {
    static_assert(sizeof(V) == 0, "JToken::Create: no node kind for this type");
  }
}

}  // namespace game
