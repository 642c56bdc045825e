/*
 * Edits and reads the elements of a JSON array node, and converts std::any values into nodes. The
 * methods that store a node here put a new JNull in place of a null pointer, which lets Write call
 * each element without a check. Range errors come in two kinds: Insert, RemoveAt and CopyTo throw
 * std::out_of_range, while GetAt and Set go through CheckIndex and throw
 * JIndexOutOfRangeException. String keys are parsed as integers and passed to the index forms.
 */
#include "game/core/jarray.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "game/core/json_exception.h"
#include "game/core/json_text.h"
#include "game/core/json_type_name.h"
#include "game/core/json_node_pool.h"

namespace game {

void JArray::Add(JTokenPtr node) {
  if (!node) node = MakeNode<JNull>();
  list_.push_back(std::move(node));
}

void JArray::Insert(int32_t index, JTokenPtr node) {
  // An index equal to Count() is allowed and appends: with 3 elements, 0 to 3 are valid.
  if (index < 0 || index > Count()) throw std::out_of_range("index");
  if (!node) node = MakeNode<JNull>();
  list_.insert(list_.begin() + index, std::move(node));
}

void JArray::RemoveAt(int32_t index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("index");
  list_.erase(list_.begin() + index);
}

int32_t JArray::IndexOf(const JTokenPtr& node) const {
  for (size_t i = 0; i < list_.size(); ++i)
    if (list_[i] == node) return static_cast<int32_t>(i);
  return -1;
}

// Removes only the first match; further equal elements stay.
bool JArray::Remove(const JTokenPtr& node) {
  int32_t i = IndexOf(node);
  if (i < 0) return false;
  list_.erase(list_.begin() + i);
  return true;
}

void JArray::CopyTo(std::span<JTokenPtr> target, size_t start) const {
  // The first test keeps the subtraction from wrapping below zero, and subtracting avoids an
  // overflow in start + size. With a target of 5 and start 3, two elements fit and three throw.
  if (start > target.size() || target.size() - start < list_.size()) throw std::out_of_range("start");
  std::copy(list_.begin(), list_.end(), target.begin() + static_cast<ptrdiff_t>(start));
}

void JArray::CheckIndex(int32_t index) const {
  if (index < 0 || index >= Count())
    throw JIndexOutOfRangeException("Index " + std::to_string(index) + " out of array range! (count=" +
                                    std::to_string(Count()) + ",name=\"" + Name() + "\")");
}

JTokenPtr JArray::GetAt(int32_t index) const {
  CheckIndex(index);
  return list_[static_cast<size_t>(index)];
}

void JArray::Set(int32_t index, JTokenPtr node) {
  CheckIndex(index);
  if (!node) node = MakeNode<JNull>();
  list_[static_cast<size_t>(index)] = std::move(node);
}

JTokenPtr JArray::GetKey(std::string_view key) const {
  std::optional<int32_t> index = json_text::ParseInt(key);
  // InvalidType must not return here, because the next line reads the optional. A key such as "2"
  // reaches element 2 and still gets the range check.
  if (!index) InvalidType("Get[string]");
  return GetAt(*index);
}

void JArray::Set(std::string_view key, JTokenPtr node) {
  std::optional<int32_t> index = json_text::ParseInt(key);
  if (!index) InvalidType("Set[string]");
  Set(*index, std::move(node));
}

void JArray::Write(JsonWriter& writer) const {
  writer.WriteArrayStart();
  for (const auto& node : list_) node->Write(writer);
  writer.WriteArrayEnd();
}

void ThrowCannotCreate(const std::type_info& type) {
  throw JInvalidTypeException("Can not cast from " + JsonTypeName(type) + " to JToken!");
}

JTokenPtr CreateFromAny(const std::any& value) {
  if (!value.has_value()) return MakeNode<JNull>();
  // The type must match exactly, as std::any does no conversions: an int32_t is accepted, but a
  // short or a std::string_view falls through to the throw at the end. A node has to be held as a
  // JTokenPtr itself, not as a pointer to a derived node.
  const std::type_info& t = value.type();
  if (t == typeid(std::nullptr_t)) return MakeNode<JNull>();
  if (t == typeid(JTokenPtr)) return JToken::Create(std::any_cast<const JTokenPtr&>(value));
  if (t == typeid(std::string)) return JToken::Create(std::any_cast<const std::string&>(value));
  if (t == typeid(const char*)) return JToken::Create(std::any_cast<const char*>(value));
  if (t == typeid(bool)) return JToken::Create(std::any_cast<bool>(value));
  if (t == typeid(int32_t)) return JToken::Create(std::any_cast<int32_t>(value));
  if (t == typeid(float)) return JToken::Create(std::any_cast<float>(value));
  if (t == typeid(int64_t)) return JToken::Create(std::any_cast<int64_t>(value));
  if (t == typeid(double)) return JToken::Create(std::any_cast<double>(value));
  // Builds a JArray whose AddRange brings each element back to this function, so nested lists
  // convert recursively and one unsupported element makes the whole conversion throw.
  if (t == typeid(std::vector<std::any>)) return JToken::Create(std::any_cast<const std::vector<std::any>&>(value));
  ThrowCannotCreate(t);
}

}  // namespace game
