/*
 * Turns JSON text into a tree of PlainJson values and back. Parse hands the reader to
 * PlainJsonBuilder, which recurses through objects and arrays; Write walks the tree the same way
 * into a JsonWriter. Numbers stay as text in between and are converted only when read or written.
 * Reads of the wrong kind or of a missing member yield defaults instead of errors.
 */
#include "platform/native/plain_json.h"

#include <charconv>
#include <cstdlib>

#include "platform/json/json_exception.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

namespace platform {

class PlainJsonBuilder {
 public:
  // Reads the value whose first token the reader has just read.
  static PlainJson Value(JsonReader& r) {
    PlainJson v;
    switch (r.Token()) {
      case JsonToken::ObjectStart:
        v.kind_ = PlainJson::Kind::Object;
        // Each nested Value call consumes its tokens up to its own end token, so the next Read
        // here yields the following name or this object's end.
        while (r.Read() && r.Token() == JsonToken::PropertyName) {
          std::string name(r.StringValue());
          r.Read();
          // Set replaces an existing member, so for a repeated name the last value wins, in the
          // first one's place.
          v.Set(name, Value(r));
        }
        break;
      case JsonToken::ArrayStart:
        v.kind_ = PlainJson::Kind::Array;
        while (r.Read() && r.Token() != JsonToken::ArrayEnd) v.items_.push_back(Value(r));
        break;
      case JsonToken::Int: case JsonToken::Long: case JsonToken::Float: case JsonToken::Double:
        v.kind_ = PlainJson::Kind::Number;
        v.text_ = std::string(r.NumberText());
        break;
      case JsonToken::String:
        v.kind_ = PlainJson::Kind::String;
        v.text_ = std::string(r.StringValue());
        break;
      case JsonToken::Boolean:
        v.kind_ = PlainJson::Kind::Bool;
        v.bool_ = r.BoolValue();
        break;
      // Null lands here, as does any token not listed above; v stays Kind::Null.
      default:
        break;
    }
    return v;
  }

  static void Write(const PlainJson& v, JsonWriter& w) {
    switch (v.kind_) {
      case PlainJson::Kind::Null: w.WriteNull(); break;
      case PlainJson::Kind::Bool: w.Write(v.bool_); break;
      case PlainJson::Kind::Number: {
        int64_t i = 0;
        auto [end, ec] = std::from_chars(v.text_.data(), v.text_.data() + v.text_.size(), i);
        // Text that is an integer to its last character goes out as int64_t, since a double would
        // round 9007199254740993. "1.5" and "1e3" stop early and go through strtod.
        if (ec == std::errc() && end == v.text_.data() + v.text_.size()) w.Write(i);
        else w.Write(std::strtod(v.text_.c_str(), nullptr));
        break;
      }
      case PlainJson::Kind::String: w.Write(v.text_); break;
      case PlainJson::Kind::Array:
        w.WriteArrayStart();
        for (const auto& i : v.items_) Write(i, w);
        w.WriteArrayEnd();
        break;
      case PlainJson::Kind::Object:
        w.WriteObjectStart();
        for (const auto& [k, m] : v.members_) {
          w.WritePropertyName(k);
          Write(m, w);
        }
        w.WriteObjectEnd();
        break;
    }
  }
};

PlainJson PlainJson::Bool(bool b) {
  PlainJson v;
  v.kind_ = Kind::Bool;
  v.bool_ = b;
  return v;
}

PlainJson PlainJson::Number(double d) {
  PlainJson v;
  v.kind_ = Kind::Number;
  char buf[64];
  // This form of to_chars gives the shortest text that reads back as the same double.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  v.text_.assign(buf, ec == std::errc() ? end : buf);
  if (v.text_.empty()) v.text_ = "0";
  return v;
}

PlainJson PlainJson::Integer(int64_t i) {
  PlainJson v;
  v.kind_ = Kind::Number;
  v.text_ = std::to_string(i);
  return v;
}

PlainJson PlainJson::String(std::string s) {
  PlainJson v;
  v.kind_ = Kind::String;
  v.text_ = std::move(s);
  return v;
}

PlainJson PlainJson::Parse(std::string_view text) {
  JsonReader r(text);
  if (!r.Read()) throw JsonException("empty text");
  return PlainJsonBuilder::Value(r);
}

std::string PlainJson::Write() const {
  // Only an object or an array can be the top of a document; any other kind is written as an empty
  // object.
  if (kind_ != Kind::Object && kind_ != Kind::Array) return Object().Write();
  JsonWriter w;
  PlainJsonBuilder::Write(*this, w);
  return w.ToString();
}

bool PlainJson::AsBool(bool def) const { return kind_ == Kind::Bool ? bool_ : def; }

double PlainJson::AsNumber(double def) const {
  return kind_ == Kind::Number ? std::strtod(text_.c_str(), nullptr) : def;
}

int64_t PlainJson::AsInteger(int64_t def) const {
  if (kind_ != Kind::Number) return def;
  int64_t i = 0;
  auto [end, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), i);
  // A literal such as "12.9" is not wholly consumed, so it falls through to strtod and is cut to
  // 12.
  if (ec == std::errc() && end == text_.data() + text_.size()) return i;
  return static_cast<int64_t>(std::strtod(text_.c_str(), nullptr));
}

std::string PlainJson::AsString(const std::string& def) const { return kind_ == Kind::String ? text_ : def; }

const PlainJson& PlainJson::Member(std::string_view name) const {
  // Static, so the reference returned for a missing name stays valid and lookups can be chained
  // through absent members.
  static const PlainJson kNull;
  for (const auto& [k, v] : members_)
    if (k == name) return v;
  return kNull;
}

bool PlainJson::Has(std::string_view name) const {
  for (const auto& m : members_)
    if (m.first == name) return true;
  return false;
}

// Leaves kind_ alone, so a value meant as an object must start as Object(). Adding a member may
// move the others, which ends references obtained from Member.
void PlainJson::Set(const std::string& name, PlainJson value) {
  for (auto& [k, v] : members_)
    if (k == name) {
      v = std::move(value);
      return;
    }
  members_.emplace_back(name, std::move(value));
}

}  // namespace platform
