/*
 * Turns JSON tokens into a value tree and walks such a tree back into text. Parse sets up a
 * reader, checks that it yields a first token and hands it to JsonTreeReader, which recurses into
 * nested values while advancing that one shared reader. A number carries a form tag beside its
 * integer, float and double fields: Write and AsInteger choose by the tag, while AsDouble and
 * AsFloat read their field directly, so the number factories must fill both floating fields.
 */
#include "platform/json/json_tree.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "platform/json/json_exception.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

namespace platform {

namespace {

// Whole values below this magnitude convert to int64_t exactly.
constexpr double kIntegerLimit = 9.2e18;

// The finite test is needed because floor leaves an infinity unchanged. The limit lies below 2^63,
// so a cast to int64_t is defined: 3.0 passes, 3.5 and 1e19 do not.
bool Whole(double d) { return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < kIntegerLimit; }

// Objects up to this size drop repeated keys by a linear search; larger ones through a table.
constexpr size_t kLinearMembers = 8;

}  // namespace

// Builds values from the reader's tokens. Recursion is bounded by the reader's nesting limit.
class JsonTreeReader {
 public:
  JsonTreeReader(JsonReader& r, bool floats) : r_(r), floats_(floats) {}

  // Expects the reader to stand on the value's first token and leaves it on the last one, so a
  // container's loop can step on with Next.
  Json Value() {
    JsonReader& r = r_;
    switch (r.Token()) {
      case JsonToken::ObjectStart: return ObjectValue();
      case JsonToken::ArrayStart: {
        Json a = Json::Array();
        while (Next() != JsonToken::ArrayEnd) a.items_.push_back(Value());
        return a;
      }
      case JsonToken::Int: return Json::Integer(r.IntValue());
      case JsonToken::Long: return Json::Integer(r.LongValue());
      case JsonToken::Float: {
        // The literal's own double, without the float's rounding.
        std::string_view text = r.NumberText();
        double d;
        // from_chars leaves d unset when it fails, for instance on an out-of-range literal; strtod
        // then supplies the value and needs the copy for its terminating zero.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        if (ec != std::errc() || end != text.data() + text.size()) d = std::strtod(std::string(text).c_str(), nullptr);
        if (!floats_) return Json::Double(d);
        // float_ decides the written text, while double_ takes the reparsed literal: for 0.1,
        // AsDouble gives 0.1 and not the widened 0.10000000149011612.
        Json f = Json::Float(r.FloatValue());
        f.double_ = d;
        return f;
      }
      case JsonToken::Double: return Json::Double(r.DoubleValue());
      case JsonToken::String: return Json::String(std::string(r.StringValue()));
      case JsonToken::Boolean: return Json::Bool(r.BoolValue());
      case JsonToken::Null: return Json();
      default: throw JsonException("unexpected JSON token");
    }
  }

 private:
  JsonToken Next() {
    if (!r_.Read()) throw JsonException("unexpected end of JSON text");
    return r_.Token();
  }

  // A key given twice keeps its first place and its last value.
  Json ObjectValue() {
    Json o = Json::Object();
    auto& members = o.members_;
    std::unordered_map<std::string, size_t> index;  // filled once the object has grown
    while (Next() == JsonToken::PropertyName) {
      // Copied before Next, since the reader's view of the name lasts only until the next Read.
      std::string name(r_.StringValue());
      Next();
      Json value = Value();
      // An index equal to the size means a new key; the searches below lower it when the name is
      // already stored.
      size_t at = members.size();
      if (members.size() < kLinearMembers) {
        for (size_t i = 0; i < members.size(); ++i)
          if (members[i].first == name) at = i;
      } else {
        // Built once, when a key arrives with eight members stored; new keys are then added below,
        // which keeps it in step with members.
        if (index.empty())
          for (size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
        if (auto it = index.find(name); it != index.end()) at = it->second;
      }
      if (at < members.size()) {
        members[at].second = std::move(value);
        continue;
      }
      // Must come before name is moved away, and while size() is still the new member's position.
      if (!index.empty()) index.emplace(name, members.size());
      members.emplace_back(std::move(name), std::move(value));
    }
    return o;
  }

  JsonReader& r_;
  bool floats_;
};

Json Json::Bool(bool b) {
  Json j;
  j.kind_ = Kind::Bool;
  j.bool_ = b;
  return j;
}

// Above 2^53 double_ may be rounded, but integer_ stays exact and is what Write and AsInteger use.
Json Json::Integer(int64_t i) {
  Json j;
  j.kind_ = Kind::Number;
  j.form_ = Form::Integer;
  j.integer_ = i;
  j.double_ = static_cast<double>(i);
  j.float_ = static_cast<float>(i);
  return j;
}

// Number(5.0) is written as 5, Double(5.0) as 5.0. NaN and infinities are not whole and stay
// doubles.
Json Json::Number(double d) { return Whole(d) ? Integer(static_cast<int64_t>(d)) : Double(d); }

Json Json::Float(float f) {
  Json j;
  j.kind_ = Kind::Number;
  j.form_ = Form::Float;
  j.float_ = f;
  j.double_ = f;
  return j;
}

Json Json::Double(double d) {
  Json j;
  j.kind_ = Kind::Number;
  j.form_ = Form::Double;
  j.double_ = d;
  j.float_ = static_cast<float>(d);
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

Json Json::Parse(std::string_view text, JsonParseOptions options) {
  JsonReader r(text);
  if (options.strict) {
    r.SetAllowComments(false);
    r.SetAllowSingleQuotedStrings(false);
  }
  if (!r.Read()) throw JsonException("empty JSON text");
  Json v = JsonTreeReader(r, options.floats).Value();
  if (options.wholeText && r.Read()) throw JsonException("text after the JSON document");
  return v;
}

// Afterwards the reader stands on the value's last token, so the caller's next Read continues
// behind it.
Json Json::Read(JsonReader& reader, bool floats) { return JsonTreeReader(reader, floats).Value(); }

std::string Json::Write() const {
  JsonWriter w;
  Write(w);
  return w.TakeString();
}

void Json::Write(JsonWriter& w) const {
  switch (kind_) {
    case Kind::Null: w.WriteNull(); break;
    case Kind::Bool: w.Write(bool_); break;
    case Kind::Number:
      switch (form_) {
        case Form::Integer: w.Write(integer_); break;
        case Form::Float: w.Write(float_); break;
        case Form::Double: w.Write(double_); break;
      }
      break;
    case Kind::String: w.Write(std::string_view(string_)); break;
    case Kind::Array:
      w.WriteArrayStart();
      for (const Json& item : items_) item.Write(w);
      w.WriteArrayEnd();
      break;
    case Kind::Object:
      w.WriteObjectStart();
      for (const auto& [name, value] : members_) {
        w.WritePropertyName(name);
        value.Write(w);
      }
      w.WriteObjectEnd();
      break;
  }
}

bool Json::IsInteger() const { return kind_ == Kind::Number && (form_ == Form::Integer || Whole(double_)); }

int64_t Json::AsInteger(int64_t def) const {
  if (kind_ != Kind::Number) return def;
  if (form_ == Form::Integer) return integer_;
  if (std::isnan(double_)) return 0;
  double t = std::trunc(double_);
  // The int64_t maximum rounds up to 2^63 as a double, so >= catches the first value that does not
  // fit. Infinities end in these two branches too.
  if (t >= static_cast<double>(std::numeric_limits<int64_t>::max())) return std::numeric_limits<int64_t>::max();
  if (t <= static_cast<double>(std::numeric_limits<int64_t>::min())) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(t);
}

double Json::AsDouble(double def) const { return kind_ == Kind::Number ? double_ : def; }

float Json::AsFloat(float def) const { return kind_ == Kind::Number ? float_ : def; }

const Json* Json::Find(std::string_view name) const {
  for (const auto& [k, v] : members_)
    if (k == name) return &v;
  return nullptr;
}

// The shared null lives until the program ends, so lookups can be chained: Get("a").Get("b") gives
// null when "a" is absent.
const Json& Json::Get(std::string_view name) const {
  static const Json kNull;
  const Json* v = Find(name);
  return v ? *v : kNull;
}

// Leaves kind_ alone, so start from Object(): Write emits members for that kind only.
Json& Json::Set(std::string name, Json value) {
  for (auto& [k, v] : members_)
    if (k == name) {
      v = std::move(value);
      return *this;
    }
  members_.emplace_back(std::move(name), std::move(value));
  return *this;
}

Json& Json::Push(Json value) {
  items_.push_back(std::move(value));
  return *this;
}

}  // namespace platform
