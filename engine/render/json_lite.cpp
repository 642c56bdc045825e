/*
 * Turns JSON text into a tree of Values, looks up members with fallbacks, and writes quoted
 * strings. Parse moves the reader to the first token, Build recurses through the document, and a
 * last read checks that nothing follows. Reader exceptions end in Parse, which returns no value.
 */
#include "engine/render/json_lite.h"

#include <cstdio>
#include <cstdlib>

#include "platform/json/json_exception.h"
#include "platform/json/json_reader.h"

namespace engine::jsonlite {
namespace {

using platform::JsonReader;
using platform::JsonToken;

// Builds the value of the token the reader stands on (a start token reads up to its end).
void Build(JsonReader& r, Value& v) {
  // On return the reader stands on the last token of this value, so the caller's next Read moves
  // to what follows. Recursion goes as deep as the document nests.
  switch (r.Token()) {
    case JsonToken::ObjectStart:
      v.kind = Value::Kind::Object;
      while (r.Read() && r.Token() != JsonToken::ObjectEnd) {
        std::string key(r.StringValue());
        r.Read();
        Value member;
        Build(r, member);
        // Members keep document order and duplicates are kept too; Find returns the first, so
        // {"a":1,"a":2} gives 1 for "a".
        v.object.emplace_back(std::move(key), std::move(member));
      }
      break;
    case JsonToken::ArrayStart:
      v.kind = Value::Kind::Array;
      while (r.Read() && r.Token() != JsonToken::ArrayEnd) {
        v.array.emplace_back();
        Build(r, v.array.back());
      }
      break;
    case JsonToken::Int: v.kind = Value::Kind::Number; v.number = r.IntValue(); break;
    // A double is exact for integers only up to 2^53, so 9007199254740993 becomes
    // 9007199254740992.
    case JsonToken::Long: v.kind = Value::Kind::Number; v.number = static_cast<double>(r.LongValue()); break;
    case JsonToken::Float:
    case JsonToken::Double:
      v.kind = Value::Kind::Number;
      v.number = std::strtod(std::string(r.NumberText()).c_str(), nullptr);
      break;
    case JsonToken::String: v.kind = Value::Kind::String; v.string = std::string(r.StringValue()); break;
    case JsonToken::Boolean: v.kind = Value::Kind::Bool; v.boolean = r.BoolValue(); break;
    default: v.kind = Value::Kind::Null; break;
  }
}

}  // namespace

const Value* Value::Find(const std::string& key) const {
  for (const auto& [k, v] : object)
    if (k == key) return &v;
  return nullptr;
}

double Value::NumberOr(const std::string& key, double fallback) const {
  const Value* v = Find(key);
  // A member of another kind counts as missing: the string "5" gives the fallback.
  return v && v->kind == Kind::Number ? v->number : fallback;
}

std::string Value::StringOr(const std::string& key, const std::string& fallback) const {
  const Value* v = Find(key);
  return v && v->kind == Kind::String ? v->string : fallback;
}

std::optional<Value> Parse(const std::string& text, std::string* error) {
  try {
    JsonReader r{std::string_view(text)};
    if (!r.Read()) {
      if (error) *error = "no JSON document";
      return std::nullopt;
    }
    Value v;
    Build(r, v);
    if (r.Read()) {
      if (error) *error = "trailing characters after the document";
      return std::nullopt;
    }
    return v;
  } catch (const platform::JsonException& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

void AppendQuoted(std::string& out, const std::string& s) {
  out += '"';
  // Unsigned, so that UTF-8 bytes from 0x80 up are copied unchanged; as negative chars they would
  // pass the c < 0x20 test.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

}  // namespace engine::jsonlite
