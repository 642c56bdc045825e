// JSON text writer: compact or tab-indented text, with validation that refuses sequences that do
// not form one valid document (the top level must be an object or an array).
//
//   JsonWriter w;                 // owns its text; JsonWriter(&sink) appends to a caller's string
//   w.WriteObjectStart();
//   w.WritePropertyName("a"); w.Write(1);
//   w.WriteObjectEnd();
//   w.ToString();                 // {"a":1}
//
// Strings are UTF-8 in memory; the output escapes every UTF-16 code unit outside 0x20..0x7E as
// \uXXXX (upper-case hex; characters beyond the BMP as surrogate pairs). Bytes that are not valid
// UTF-8 are written as \uFFFD. Floats carry 7 significant digits and doubles 15, with ".0" added
// to integral values; NaN and infinities are written as null so the text stays valid JSON.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/decimal.h"

namespace platform {

// Appends `text` as a JSON string literal, quotes included, escaped as the writer escapes its
// strings. With `keepUtf8` the characters beyond ASCII stay as they are (UTF-8, for files a person
// reads) and only quotes, backslashes and control characters are escaped.
void AppendJsonString(std::string& out, std::string_view text, bool keepUtf8 = false);

struct WriterContext {
  int32_t Count = 0;
  bool InArray = false;
  bool InObject = false;
  bool ExpectingValue = false;
};

class JsonWriter {
 public:
  enum class Condition : int32_t { InArray = 0, InObject = 1, NotAProperty = 2, Property = 3, Value = 4 };

  JsonWriter();
  // Appends to *sink, which must outlive the writer; a null sink throws std::invalid_argument
  // ("writer").
  explicit JsonWriter(std::string* sink);
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void WriteObjectStart();
  void WriteObjectEnd();
  void WriteArrayStart();
  void WriteArrayEnd();
  void WritePropertyName(std::string_view name);

  void Write(bool value);
  void Write(const platform::Decimal& value);
  void Write(float value);
  void Write(double value);
  void Write(int32_t value);
  void Write(int64_t value);
  void Write(uint64_t value);
  void Write(std::string_view text);
  void Write(const std::string& text) { Write(std::string_view(text)); }
  void Write(const char* text);  // nullptr writes null
  void WriteNull();

  // Clears the context stack, the completion flag, the indentation and the own text.
  void Reset();
  // The own text; empty when writing to a caller's sink.
  std::string ToString() const;
  // Moves the own text out (the writer should be Reset() before reuse).
  std::string TakeString();

  bool PrettyPrint() const { return prettyPrint_; }
  void SetPrettyPrint(bool on) { prettyPrint_ = on; }
  int32_t IndentValue() const { return indentValue_; }
  void SetIndentValue(int32_t units);
  bool Validate() const { return validate_; }
  void SetValidate(bool on) { validate_ = on; }
  std::string* TextWriter() const { return out_; }

 private:
  void DoValidation(Condition condition);
  void PutNewline(bool addComma);
  void PutIndent();
  void Put(std::string_view text);
  void PutString(std::string_view text);
  void WriteNumberText(std::string_view text);
  void WriteFloating(const char* buf, size_t len, bool finite);

  std::string own_;
  std::string* out_;
  size_t start_;  // length of the sink when this writer began (is anything written yet?)
  std::vector<WriterContext> stack_;
  bool hasReachedEnd_ = false;
  int32_t indentation_ = 0;
  int32_t indentValue_ = 1;
  bool prettyPrint_ = false;
  bool validate_ = true;
};

}  // namespace platform
