// JSON token reader. Pulls tokens from a text: the top level of each document must be an object
// or an array; several documents may follow one another. Two tolerant extensions are on by
// default: comments (// to the end of the line, /* ... */) and single-quoted strings.
//
//   JsonReader r(text);           // text must outlive r; JsonReader(std::move(s)) keeps a copy
//   while (r.Read()) {            // false at the end of input between documents
//     if (r.Token() == JsonToken::PropertyName) use(r.StringValue());
//   }
//
// Numbers are classified by their text: a literal with '.', 'e' or 'E' is a Float when it is
// within the float range, else a Double; an integer literal is an Int, else a Long, and beyond
// 64 bits a Double (nearest value). A literal beyond the double range raises "Invalid token".
// \u escapes decode to UTF-8 with surrogate pairs joined; a lone surrogate becomes U+FFFD.
// Text must be UTF-8: an invalid byte raises "Invalid character". Nesting deeper than kMaxDepth
// levels raises a JsonException, so hostile input cannot exhaust the stack of tree builders.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

enum class JsonToken : int32_t {
  None = 0,
  ObjectStart = 1,
  PropertyName = 2,
  ObjectEnd = 3,
  ArrayStart = 4,
  ArrayEnd = 5,
  Int = 6,
  Long = 7,
  Float = 8,
  Double = 9,
  String = 10,
  Boolean = 11,
  Null = 12,
};

// An untyped value: nothing, a boolean, one of the four number kinds, or text.
using JsonValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

class JsonReader {
 public:
  static constexpr size_t kMaxDepth = 512;

  explicit JsonReader(std::string_view text);
  // A null text throws std::invalid_argument ("text").
  explicit JsonReader(const char* text);
  explicit JsonReader(std::string&& text);
  explicit JsonReader(std::istream& source);
  JsonReader(const JsonReader&) = delete;
  JsonReader& operator=(const JsonReader&) = delete;

  bool Read();
  JsonToken Token() const { return token_; }
  // The current token's value: key text, string text, boolean or number; nothing otherwise.
  JsonValue Value() const;
  // Typed views of the value; valid for the matching token until the next Read.
  std::string_view StringValue() const { return str_; }
  bool BoolValue() const { return bool_; }
  int32_t IntValue() const { return int_; }
  int64_t LongValue() const { return long_; }
  float FloatValue() const { return float_; }
  double DoubleValue() const { return double_; }
  // The literal text of the current number token.
  std::string_view NumberText() const { return numberText_; }

  bool AllowComments() const { return allowComments_; }
  void SetAllowComments(bool on) { allowComments_ = on; }
  bool AllowSingleQuotedStrings() const { return allowSingleQuotes_; }
  void SetAllowSingleQuotedStrings(bool on) { allowSingleQuotes_ = on; }
  bool SkipNonMembers() const { return skipNonMembers_; }
  void SetSkipNonMembers(bool on) { skipNonMembers_ = on; }

  bool EndOfInput() const { return endOfInput_; }
  bool EndOfJson() const { return endOfJson_; }
  void Close();

 private:
  enum class Lex : uint8_t { End, ObjectStart, ObjectEnd, ArrayStart, ArrayEnd, Colon, Comma,
                             String, Number, True, False, Null };
  enum class State : uint8_t { ObjFirst, ObjKey, ObjColon, ObjNext, ArrFirst, ArrNext };

  Lex NextLex();
  Lex LexString(char quote);
  Lex LexStringSlow(const char* start, const char* p, char quote);
  Lex LexNumber();
  Lex LexLiteral(std::string_view word, Lex kind);
  bool ReadValue(Lex t);
  bool Close(JsonToken kind);
  void Push(State s);
  void ClassifyNumber();
  [[noreturn]] void Fail(Lex t) const;
  [[noreturn]] void InvalidChar(const char* at) const;

  std::string owned_;
  const char* p_;
  const char* end_;
  const char* tokStart_ = nullptr;
  std::vector<State> stack_;
  std::string buffer_;  // decoded text of a string with escapes
  std::string_view str_;
  std::string_view numberText_;
  bool numberIsDecimal_ = false;
  bool numberExact_ = false;  // the fast conversions apply
  bool numberNegative_ = false;
  uint64_t numberMantissa_ = 0;
  int32_t numberExp10_ = 0;
  Lex pending_ = Lex::End;
  const char* pendingStart_ = nullptr;
  bool hasPending_ = false;
  JsonToken token_ = JsonToken::None;
  bool bool_ = false;
  int32_t int_ = 0;
  int64_t long_ = 0;
  float float_ = 0;
  double double_ = 0;
  bool allowComments_ = true;
  bool allowSingleQuotes_ = true;
  bool skipNonMembers_ = true;
  bool endOfInput_ = false;
  bool endOfJson_ = false;
  bool truncated_ = false;  // the input ended inside a token
  bool closed_ = false;
};

}  // namespace platform
