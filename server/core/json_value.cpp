/*
 * Converts between JSON text and a tree of Json values. Parse drives the platform's reader through
 * JsonBuilder, which calls itself for each nested value, and Dump walks the tree the same way into
 * the platform's writer. The factories set the fields that belong to their kind and leave the
 * others at their defaults. Object members sit in a vector, so lookups are linear.
 */
#include "server/core/json_value.h"

#include <cmath>

#include "platform/json/json_exception.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

namespace server {

Json Json::Bool(bool b) {
  Json j;
  j.kind_ = Kind::Bool;
  j.bool_ = b;
  return j;
}

Json Json::Number(double d) {
  Json j;
  j.kind_ = Kind::Number;
  j.number_ = d;
  // A whole double is also kept as an integer, so 60.0 passes IsInteger while 2.5 does not. The
  // bound stays below 2^63, about 9.22e18, which keeps the cast in range; isfinite shuts out
  // infinities and NaN.
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18) {
    j.integral_ = true;
    j.integer_ = static_cast<int64_t>(d);
  }
  return j;
}

Json Json::Integer(int64_t i) {
  Json j;
  j.kind_ = Kind::Number;
  // Beyond 2^53 this copy may be rounded; integer_ keeps the exact value.
  j.number_ = static_cast<double>(i);
  j.integral_ = true;
  j.integer_ = i;
  return j;
}

Json Json::String(std::string s) {
  Json j;
  j.kind_ = Kind::String;
  j.string_ = std::move(s);
  return j;
}

Json Json::Array() {
  Json j;
  j.kind_ = Kind::Array;
  return j;
}

Json Json::Object() {
  Json j;
  j.kind_ = Kind::Object;
  return j;
}

// The pointer refers into members_, so a later Set that adds a member can invalidate it.
const Json* Json::Find(std::string_view name) const {
  for (const auto& [k, v] : members_)
    if (k == name) return &v;
  return nullptr;
}

Json& Json::Set(std::string name, Json value) {
  // A replaced member keeps its place. Parsing {"a":1,"b":2,"a":3} therefore gives a = 3, then b =
  // 2.
  for (auto& [k, v] : members_)
    if (k == name) {
      v = std::move(value);
      return *this;
    }
  members_.emplace_back(std::move(name), std::move(value));
  return *this;
}

class JsonBuilder {
 public:
  explicit JsonBuilder(platform::JsonReader& r) : r_(r) {}

  // Builds the value whose first token is current.
  Json Value() {
    using T = platform::JsonToken;
    // On return the current token is the last one of the value, so the next Read in the caller's
    // loop moves to what follows it.
    switch (r_.Token()) {
      case T::ObjectStart: {
        Json o = Json::Object();
        while (r_.Read() && r_.Token() == T::PropertyName) {
          std::string name(r_.StringValue());
          if (!r_.Read()) throw std::runtime_error("unexpected end of JSON text");
          o.Set(std::move(name), Value());
        }
        // The loop also stops when the text runs out; only the closing token proves that the
        // object is complete.
        if (r_.Token() != T::ObjectEnd) throw std::runtime_error("unexpected end of JSON text");
        return o;
      }
      case T::ArrayStart: {
        Json a = Json::Array();
        while (r_.Read() && r_.Token() != T::ArrayEnd) a.Push(Value());
        if (r_.Token() != T::ArrayEnd) throw std::runtime_error("unexpected end of JSON text");
        return a;
      }
      case T::Int: return Json::Integer(r_.IntValue());
      case T::Long: return Json::Integer(r_.LongValue());
      case T::Float: return Json::Number(r_.FloatValue());
      case T::Double: return Json::Number(r_.DoubleValue());
      case T::String: return Json::String(std::string(r_.StringValue()));
      case T::Boolean: return Json::Bool(r_.BoolValue());
      case T::Null: return Json();
      default: throw std::runtime_error("unexpected JSON token");
    }
  }

 private:
  platform::JsonReader& r_;
};

Json Json::Parse(std::string_view text) {
  try {
    platform::JsonReader r(text);
    r.SetAllowComments(false);
    r.SetAllowSingleQuotedStrings(false);
    if (!r.Read()) throw std::runtime_error("empty JSON text");
    JsonBuilder b(r);
    Json v = b.Value();
    // One more Read must find nothing, otherwise a second value would be silently dropped.
    if (r.Read()) throw std::runtime_error("text after the JSON document");
    return v;
  } catch (const platform::JsonException& e) {
    // Reader errors become the type JsonBuilder throws itself, so callers need only one catch.
    throw std::runtime_error(e.what());
  }
}

namespace {
void WriteValue(platform::JsonWriter& w, const Json& j) {
  switch (j.kind()) {
    case Json::Kind::Null: w.WriteNull(); break;
    case Json::Kind::Bool: w.Write(j.AsBool()); break;
    case Json::Kind::Number:
      // Whole numbers skip the double, which would lose digits beyond 2^53.
      if (j.IsInteger()) w.Write(j.AsInteger());
      else w.Write(j.AsDouble());
      break;
    case Json::Kind::String: w.Write(j.AsString()); break;
    case Json::Kind::Array:
      w.WriteArrayStart();
      for (const auto& v : j.items()) WriteValue(w, v);
      w.WriteArrayEnd();
      break;
    case Json::Kind::Object:
      w.WriteObjectStart();
      for (const auto& [k, v] : j.members()) {
        w.WritePropertyName(k);
        WriteValue(w, v);
      }
      w.WriteObjectEnd();
      break;
  }
}
}  // namespace

std::string Json::Dump() const {
  platform::JsonWriter w;
  WriteValue(w, *this);
  return w.ToString();
}

}  // namespace server
