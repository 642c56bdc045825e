// A small JSON value tree for the services' request and reply bodies, read with the platform's
// token reader and written with its writer. Objects keep their members in order.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

class Json {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Json() = default;
  static Json Bool(bool b);
  static Json Number(double d);
  static Json Integer(int64_t i);
  static Json String(std::string s);
  static Json Array();
  static Json Object();

  // Throws std::runtime_error with the reader's message for text that is not one JSON document.
  static Json Parse(std::string_view text);

  Kind kind() const { return kind_; }
  bool IsObject() const { return kind_ == Kind::Object; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsNumber() const { return kind_ == Kind::Number; }
  // A number without a fraction that fits 64 bits.
  bool IsInteger() const { return kind_ == Kind::Number && integral_; }

  bool AsBool() const { return bool_; }
  double AsDouble() const { return number_; }
  int64_t AsInteger() const { return integer_; }
  const std::string& AsString() const { return string_; }

  // Object members (in order) and array items.
  const std::vector<std::pair<std::string, Json>>& members() const { return members_; }
  const std::vector<Json>& items() const { return items_; }
  // The member of that name, or null when absent or when this is not an object.
  const Json* Find(std::string_view name) const;
  Json& Set(std::string name, Json value);  // adds or replaces; returns *this
  void Push(Json value) { items_.push_back(std::move(value)); }

  std::string Dump() const;  // compact text

 private:
  friend class JsonBuilder;
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  bool integral_ = false;
  double number_ = 0;
  int64_t integer_ = 0;
  std::string string_;
  std::vector<std::pair<std::string, Json>> members_;
  std::vector<Json> items_;
};

}  // namespace server
