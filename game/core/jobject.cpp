/*
 * Keeps the members of a JSON object in a vector, in insertion order, and finds them by key. Small
 * objects are scanned; larger ones use index_, a hash table of positions in members_. An empty
 * index_ is what tells IndexOf to scan, so each change to members_ has to leave index_ either
 * empty or in step with it.
 */
#include "game/core/jobject.h"

#include <functional>

#include "game/core/json_text.h"
#include "game/core/jvalue.h"

namespace game {
namespace {

// Objects up to this size are searched linearly; larger ones keep a hash index.
constexpr size_t kLinearLimit = 8;

size_t HashKey(std::string_view key) { return std::hash<std::string_view>()(key); }

}  // namespace

ptrdiff_t JObject::IndexOf(std::string_view key) const {
  if (index_.empty()) {
    for (size_t i = 0; i < members_.size(); ++i)
      if (members_[i].first == key) return static_cast<ptrdiff_t>(i);
    return -1;
  }
  // The table size is a power of two, so this mask wraps the probe: with 32 slots, 31 is followed
  // by 0. The table is at most half full, so the probe always meets an empty slot and ends.
  size_t mask = index_.size() - 1;
  for (size_t slot = HashKey(key) & mask;; slot = (slot + 1) & mask) {
    uint32_t entry = index_[slot];
    if (entry == 0) return -1;
    if (members_[entry - 1].first == key) return static_cast<ptrdiff_t>(entry - 1);
  }
}

// The member must already be in members_ and its key not yet in the table, since no duplicate
// check is made here.
void JObject::IndexInsert(uint32_t position) {
  size_t mask = index_.size() - 1;
  size_t slot = HashKey(members_[position].first) & mask;
  while (index_[slot] != 0) slot = (slot + 1) & mask;
  index_[slot] = position + 1;
}

void JObject::RebuildIndex() {
  index_.clear();
  if (members_.size() <= kLinearLimit) return;
  // Doubles until at least half the slots are free: 9 members need 18, so 16 becomes 32.
  size_t capacity = 16;
  while (capacity < members_.size() * 2) capacity *= 2;
  index_.assign(capacity, 0);
  for (size_t i = 0; i < members_.size(); ++i) IndexInsert(static_cast<uint32_t>(i));
}

JToken* JObject::Find(std::string_view key) const {
  ptrdiff_t i = IndexOf(key);
  // The pointer is borrowed; replacing or removing the member can end its life.
  return i < 0 ? nullptr : members_[static_cast<size_t>(i)].second.get();
}

JTokenPtr JObject::GetKey(std::string_view key) const {
  ptrdiff_t i = IndexOf(key);
  if (i >= 0) return members_[static_cast<size_t>(i)].second;
  // The JNone is made for this call and not added to the object, so reading an absent key changes
  // nothing.
  return MakeNode<JNone>(std::string(key));
}

// The index is used as key text, not as a position: 2 looks up the key "2", not the third member.
JTokenPtr JObject::GetAt(int32_t index) const { return GetKey(std::to_string(index)); }

void JObject::Set(std::string_view key, JTokenPtr node) {
  if (!node) node = MakeNode<JNull>();
  Store(std::string(key), std::move(node));
}

void JObject::Store(std::string&& key, JTokenPtr node) {
  // Must come before the key is moved into members_ below. The node itself is renamed, so any
  // other holder of it sees the new name.
  node->SetName(key);
  ptrdiff_t i = IndexOf(key);
  if (i >= 0) {
    members_[static_cast<size_t>(i)].second = std::move(node);
    return;
  }
  members_.emplace_back(std::move(key), std::move(node));
  if (members_.size() > kLinearLimit) {
    // The 9th member finds an empty table (18 > 0) and builds one of 32 slots; the 10th to 16th
    // are inserted singly, and the 17th (34 > 32) rebuilds it at 64.
    if (members_.size() * 2 > index_.size())
      RebuildIndex();
    else
      IndexInsert(static_cast<uint32_t>(members_.size() - 1));
  }
}

void JObject::Set(int32_t index, JTokenPtr node) { Set(std::to_string(index), std::move(node)); }

bool JObject::Remove(std::string_view key) {
  ptrdiff_t i = IndexOf(key);
  if (i < 0) return false;
  members_.erase(members_.begin() + i);
  // Erasing shifts later members down by one, which makes their stored positions stale. Going from
  // 9 members to 8 drops the table and returns to scanning.
  RebuildIndex();
  return true;
}

void JObject::Clear() {
  members_.clear();
  // Entries left here would point past the end of the emptied members_.
  index_.clear();
}

std::vector<std::string> JObject::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(members_.size());
  for (const auto& m : members_) keys.push_back(m.first);
  return keys;
}

std::vector<JTokenPtr> JObject::Children() const {
  std::vector<JTokenPtr> nodes;
  nodes.reserve(members_.size());
  for (const auto& m : members_) nodes.push_back(m.second);
  return nodes;
}

void JObject::Write(JsonWriter& writer) const {
  writer.WriteObjectStart();
  for (const auto& m : members_) {
    writer.WritePropertyName(m.first);
    m.second->Write(writer);
  }
  writer.WriteObjectEnd();
}

}  // namespace game
