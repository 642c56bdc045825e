// A small JSON value tree for the platform layer (the desktop plug-in's settings, its reminder file
// and its answers), read and written through platform/json. Numbers keep their literal text so that
// 64-bit values pass through unchanged.
//
//   PlainJson v = PlainJson::Parse(text);           // throws JsonException on malformed text
//   bool ready = v.Member("Ads").Member("VideoReady").AsBool(true);
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class PlainJson {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  PlainJson() = default;
  static PlainJson Bool(bool b);
  static PlainJson Number(double d);
  static PlainJson Integer(int64_t i);
  static PlainJson String(std::string s);
  static PlainJson Array() { PlainJson v; v.kind_ = Kind::Array; return v; }
  static PlainJson Object() { PlainJson v; v.kind_ = Kind::Object; return v; }

  // The document in `text` (an object or an array at the top).
  static PlainJson Parse(std::string_view text);
  // Compact text.
  std::string Write() const;

  Kind kind() const { return kind_; }
  bool IsObject() const { return kind_ == Kind::Object; }
  bool IsNull() const { return kind_ == Kind::Null; }

  // Tolerant reads: the default when the value is of another kind.
  bool AsBool(bool def = false) const;
  double AsNumber(double def = 0) const;
  int64_t AsInteger(int64_t def = 0) const;
  std::string AsString(const std::string& def = {}) const;

  // Object members in their order; a missing member reads as null.
  const PlainJson& Member(std::string_view name) const;
  bool Has(std::string_view name) const;
  void Set(const std::string& name, PlainJson value);
  const std::vector<std::pair<std::string, PlainJson>>& members() const { return members_; }
  // Array items.
  const std::vector<PlainJson>& items() const { return items_; }
  void Append(PlainJson value) { items_.push_back(std::move(value)); }

 private:
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  std::string text_;  // string value, or the number's literal
  std::vector<std::pair<std::string, PlainJson>> members_;
  std::vector<PlainJson> items_;
  friend class PlainJsonBuilder;
};

}  // namespace platform
