// Leaf nodes of the JSON document model: the value nodes (JBool, JInt, JLong, JFloat, JDouble,
// JString), JNull (an explicit null) and JNone (nothing there).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "game/core/jtoken.h"

namespace game {

class JValue : public JToken {
 public:
  // The value, untyped.
  virtual JBox Value() const = 0;
  JBox AsValue() const override { return Value(); }
  std::optional<JBox> GetValue() const override { return Value(); }
  JBox OptValue(JBox) const override { return Value(); }

 protected:
  using JToken::JToken;
};

class JBool final : public JValue {
 public:
  explicit JBool(bool value) : JValue(JType::Bool), value(value) {}
  bool value;

  JBox Value() const override { return value; }
  bool Equals(const JToken& other) const override;
  size_t GetHashCode() const override;
  std::string ToString() const override { return value ? "True" : "False"; }
  void Write(JsonWriter& writer) const override;
  bool AsBool() const override { return value; }
  std::optional<bool> GetBool() const override { return value; }
  bool OptBool(bool) const override { return value; }
  std::string OptString(std::string) const override { return ToString(); }
  using JToken::OptString;
};

// The four number nodes share their conversions: integer to floating widens, 64-bit to 32-bit
// keeps the low 32 bits, floating to integer drops the fraction (NaN gives 0 and values beyond
// the integer range saturate).
template <class Self, class T>
class JNumber : public JValue {
 public:
  T value;

  JBox Value() const override { return value; }
  bool Equals(const JToken& other) const override {
    auto* o = dynamic_cast<const Self*>(&other);
    return o != nullptr && o->value == value;
  }
  size_t GetHashCode() const override { return std::hash<T>()(value); }
  std::string ToString() const override;
  void Write(JsonWriter& writer) const override;
  int32_t AsInt() const override { return To<int32_t>(); }
  std::optional<int32_t> GetInt() const override { return To<int32_t>(); }
  int32_t OptInt(int32_t) const override { return To<int32_t>(); }
  int64_t AsLong() const override { return To<int64_t>(); }
  std::optional<int64_t> GetLong() const override { return To<int64_t>(); }
  int64_t OptLong(int64_t) const override { return To<int64_t>(); }
  float AsFloat() const override { return static_cast<float>(value); }
  std::optional<float> GetFloat() const override { return static_cast<float>(value); }
  float OptFloat(float) const override { return static_cast<float>(value); }
  double AsDouble() const override { return static_cast<double>(value); }
  std::optional<double> GetDouble() const override { return static_cast<double>(value); }
  double OptDouble(double) const override { return static_cast<double>(value); }
  std::string OptString(std::string) const override { return ToString(); }
  using JToken::OptString;

 protected:
  explicit JNumber(T v) : JValue(JType::Number), value(v) {}

 private:
  // Defined here, not in the source file: a caller that sees the exact node type inlines the
  // reads above and needs this body wherever it is compiled.
  template <class I>
  I To() const {
    if constexpr (std::is_integral_v<T>) {
      return static_cast<I>(value);  // 64 to 32 bits keeps the low bits
    } else {
      if (std::isnan(value)) return 0;
      double t = std::trunc(static_cast<double>(value));
      if (t >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
      if (t <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
      return static_cast<I>(t);
    }
  }
};

class JInt final : public JNumber<JInt, int32_t> {
 public:
  explicit JInt(int32_t v) : JNumber(v) {}
};
class JLong final : public JNumber<JLong, int64_t> {
 public:
  explicit JLong(int64_t v) : JNumber(v) {}
};
class JFloat final : public JNumber<JFloat, float> {
 public:
  explicit JFloat(float v) : JNumber(v) {}
};
class JDouble final : public JNumber<JDouble, double> {
 public:
  explicit JDouble(double v) : JNumber(v) {}
};

class JString final : public JValue {
 public:
  explicit JString(std::string v) : JValue(JType::String), value(std::move(v)) {}
  // A string node holding null text: written as null, read as empty text.
  static std::shared_ptr<JString> Null();

  std::string value;
  bool isNull = false;

  JBox Value() const override;
  bool Equals(const JToken& other) const override;
  size_t GetHashCode() const override;
  std::string ToString() const override { return value; }
  void Write(JsonWriter& writer) const override;
  // Text reads give the text; number and boolean reads parse it (Opt only).
  std::string AsString() const override { return value; }
  std::optional<std::string> GetString() const override;
  std::string OptString(std::string) const override { return value; }
  using JToken::OptString;
  bool OptBool(bool def) const override;
  int32_t OptInt(int32_t def) const override;
  int64_t OptLong(int64_t def) const override;
  float OptFloat(float def) const override;
  double OptDouble(double def) const override;
};

class JNull final : public JToken {
 public:
  JNull() : JToken(JType::Null) {}
  bool Equals(const JToken& other) const override { return other.Type() == JType::Null; }
  size_t GetHashCode() const override { return 0; }
  std::string ToString() const override { return "null"; }
  void Write(JsonWriter& writer) const override;
};

class JNone final : public JToken {
 public:
  // `name`: the key or path part that was not found.
  explicit JNone(std::string name = {}) : JToken(JType::None) { SetName(std::move(name)); }
  bool Equals(const JToken& other) const override { return other.Type() == JType::None; }
  size_t GetHashCode() const override { return 0; }
  std::string ToString() const override { return "null"; }
  void Write(JsonWriter& writer) const override;
};

extern template class JNumber<JInt, int32_t>;
extern template class JNumber<JLong, int64_t>;
extern template class JNumber<JFloat, float>;
extern template class JNumber<JDouble, double>;

}  // namespace game
