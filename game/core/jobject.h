// JSON object node: members kept in insertion order; replacing the value of a key keeps its place.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/core/jcollection.h"
#include "game/core/json_node_pool.h"

namespace game {

class JObject final : public JCollection, public IToJson {
 public:
  using Member = std::pair<std::string, JTokenPtr>;
  using Members = std::vector<Member, json_pool::Allocator<Member>>;

  JObject() : JCollection(JType::Object) {}

  // The object of a text, or null when the document is an array; errors propagate.
  static JObjectPtr Parse(std::string_view text);
  // The object of a text, or a new empty object (or `def`) when the text is empty, malformed or
  // not an object.
  static JObjectPtr OptParse(std::string_view text);
  static JObjectPtr OptParse(std::string_view text, JObjectPtr def);

  void Add(std::string_view key, JTokenPtr node) { Set(key, std::move(node)); }
  bool Remove(std::string_view key);
  void Clear();
  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
  // The stored node, or null when the key is absent (no JNone is made).
  JToken* Find(std::string_view key) const;
  std::vector<std::string> Keys() const;
  std::vector<JTokenPtr> Children() const override;
  JObjectPtr ToJson() const override { return std::static_pointer_cast<JObject>(Self()); }

  // Members in order, as (key, node) pairs.
  Members::const_iterator begin() const { return members_.begin(); }
  Members::const_iterator end() const { return members_.end(); }
  void Reserve(size_t n) { members_.reserve(n); }

  using JToken::Set;
  JTokenPtr GetKey(std::string_view key) const override;
  JTokenPtr GetAt(int32_t index) const override;
  void Set(std::string_view key, JTokenPtr node) override;
  void Set(int32_t index, JTokenPtr node) override;
  int32_t Count() const override { return static_cast<int32_t>(members_.size()); }
  void Write(JsonWriter& writer) const override;
  JObjectPtr AsObject() const override { return ToJson(); }
  JObjectPtr GetObject() const override { return ToJson(); }
  JObjectPtr OptObject(JObjectPtr) const override { return ToJson(); }
  using JToken::OptObject;

 private:
  friend class JsonTreeBuilder;
  // Stores under a key: replaces the value of an existing key in place, else appends.
  void Store(std::string&& key, JTokenPtr node);
  // Index of the member with this key, or -1.
  ptrdiff_t IndexOf(std::string_view key) const;
  void RebuildIndex();
  void IndexInsert(uint32_t position);

  Members members_;
  // Open-addressing table of member positions + 1 (0 = empty), used once the object grows.
  std::vector<uint32_t> index_;
};

}  // namespace game
