// A JSON value tree over the reader and writer beside it, for the engine's data files, the desktop
// plug-in, the services and the real-time peer. Objects keep their members in order (a key stored
// again keeps its place). A number keeps the form it was read or made in — an integer, a float or a
// double — and is written back in that form: an integer literal reads as an integer, a decimal
// literal as a double with the literal's precision (or, with JsonParseOptions::floats, as the
// reader classifies it: a float within the float range, as the game's document model keeps it).
//
//   Json doc = Json::Parse(text);                    // throws JsonException on malformed text
//   int64_t version = doc.Get("Version").AsInteger(-1);
//   for (const auto& [name, entry] : doc.Get("Patches").members()) use(name, entry);
//   Json reply = Json::Object();
//   reply.Set("Type", Json::Integer(2)).Set("Info", Json::String("notice"));
//   std::string text = reply.Write();                // {"Type":2,"Info":"notice"}
//
// Every failure, of the text or of the writer, is a JsonException.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class JsonReader;
class JsonWriter;

struct JsonParseOptions {
  // Standard JSON only: no comments and no single-quoted strings (the reader accepts both).
  bool strict = false;
  // Nothing but white space may follow the document; otherwise the rest of the text is not read.
  bool wholeText = false;
  // Decimal literals within the float range read as floats and are written back with 7 significant
  // digits (the reader's classification); otherwise they read as doubles, written with 15.
  bool floats = false;
};

class Json {
 public:
  enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };
  // How a number is written: an integer, a float (7 significant digits) or a double (15).
  enum class Form : uint8_t { Integer, Float, Double };
  using Member = std::pair<std::string, Json>;

  Json() = default;  // null
  static Json Bool(bool b);
  static Json Integer(int64_t i);
  // A whole value that fits 64 bits is kept as an integer; anything else as a double.
  static Json Number(double d);
  static Json Float(float f);
  static Json Double(double d);
  static Json String(std::string s);
  static Json Array();
  static Json Object();

  // The first document of `text` (an object or an array, as the reader requires). Text without a
  // document raises "empty JSON text"; with options.wholeText, a second document raises "text after
  // the JSON document".
  static Json Parse(std::string_view text, JsonParseOptions options = {});
  // The value whose first token the reader has just read (a start token is read up to its end);
  // `floats` as in JsonParseOptions.
  static Json Read(JsonReader& reader, bool floats = false);
  // Compact text. The top level must be an object or an array.
  std::string Write() const;
  void Write(JsonWriter& writer) const;

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsBool() const { return kind_ == Kind::Bool; }
  bool IsNumber() const { return kind_ == Kind::Number; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsArray() const { return kind_ == Kind::Array; }
  bool IsObject() const { return kind_ == Kind::Object; }
  // A number without a fraction that fits 64 bits, in whatever form it was read.
  bool IsInteger() const;
  Form form() const { return form_; }

  // Reads that give `def` for a value of another kind. A number reads in any of its types: a
  // fraction is dropped towards zero (and saturates at the integer range); a float read from text
  // reads as a double with the literal's precision.
  bool AsBool(bool def = false) const { return kind_ == Kind::Bool ? bool_ : def; }
  int64_t AsInteger(int64_t def = 0) const;
  double AsDouble(double def = 0) const;
  float AsFloat(float def = 0) const;
  // The text of a string; empty for every other kind.
  const std::string& AsString() const { return string_; }
  std::string AsString(const std::string& def) const { return kind_ == Kind::String ? string_ : def; }

  // Object members in order, and array items.
  const std::vector<Member>& members() const { return members_; }
  const std::vector<Json>& items() const { return items_; }
  // The member of that name, or null when absent or when this is not an object.
  const Json* Find(std::string_view name) const;
  // The member of that name, or a null value when absent.
  const Json& Get(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Adds a member, or replaces the value of that name in its place; returns *this.
  Json& Set(std::string name, Json value);
  Json& Push(Json value);

 private:
  friend class JsonTreeReader;
  Kind kind_ = Kind::Null;
  Form form_ = Form::Integer;
  bool bool_ = false;
  float float_ = 0;
  int64_t integer_ = 0;
  double double_ = 0;
  std::string string_;
  std::vector<Member> members_;
  std::vector<Json> items_;
};

}  // namespace platform
