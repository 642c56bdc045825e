/*
 * Reads JSON text one token at a time, for a caller that repeats Read() until it returns false and
 * takes each token's data from Value(). NextLex cuts the text into lexical tokens, skipping white
 * space and comments, and Read checks them against a stack of open objects and arrays whose top
 * entry says what may come next. Numbers are scanned by LexNumber but get their type only in
 * ClassifyNumber. Strings are views into the input or, when they hold escapes, into buffer_. Input
 * that breaks off inside a token sets truncated_, and errors in the text are thrown as
 * JsonException.
 */
#include "platform/json/json_reader.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <iterator>
#include <stdexcept>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/json/json_exception.h"
#include "platform/json/json_utf8.h"

namespace platform {
namespace {

constexpr size_t kQuotedTokenLimit = 64;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsSpaceChar(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// First byte at or after p that is not white space.
const char* SkipSpace(const char* p, const char* end) {
#ifdef __SSE2__
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i four = _mm_set1_epi8(4);
  while (end - p >= 16 && IsSpaceChar(*p)) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i isBlank = _mm_cmpeq_epi8(v, blank);
    __m128i off = _mm_sub_epi8(v, nine);  // 9..13 become 0..4
    // The subtraction wraps, so bytes below 9 become large unsigned values; only an offset in 0..4
    // is left unchanged by the minimum with 4. 'A' gives 56 and fails.
    __m128i isControl = _mm_cmpeq_epi8(_mm_min_epu8(off, four), off);
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(isBlank, isControl)));
    if (mask != 0xFFFF) return p + __builtin_ctz(~mask);
    p += 16;
  }
#endif
  while (p < end && IsSpaceChar(*p)) ++p;
  return p;
}

// First byte at or after p that is the quote, a backslash or not ASCII.
const char* ScanPlain(const char* p, const char* end, char quote) {
#ifdef __SSE2__
  const __m128i q = _mm_set1_epi8(quote);
  const __m128i bs = _mm_set1_epi8('\\');
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(v, q), _mm_cmpeq_epi8(v, bs));
    // movemask collects the top bit of each byte, so or-ing in v itself also stops at bytes from
    // 0x80 up without a third comparison. Control characters such as a raw newline pass as plain.
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(stop, v)));
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  while (p < end && *p != quote && *p != '\\' && static_cast<unsigned char>(*p) < 0x80) ++p;
  return p;
}

constexpr double kExactPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

// Nothing is copied: the characters behind `text` must stay alive and unchanged for as long as the
// reader is used.
JsonReader::JsonReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {
  stack_.reserve(32);
}

JsonReader::JsonReader(const char* text)
    : JsonReader(text != nullptr ? std::string_view(text) : throw std::invalid_argument("text")) {}

JsonReader::JsonReader(std::string&& text) : owned_(std::move(text)) {
  // The pointers are taken from owned_ after the move; a short string may keep its characters
  // inside the string object, so pointers into `text` would not do.
  p_ = owned_.data();
  end_ = owned_.data() + owned_.size();
  stack_.reserve(32);
}

JsonReader::JsonReader(std::istream& source)
    : owned_(std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()) {
  p_ = owned_.data();
  end_ = owned_.data() + owned_.size();
  stack_.reserve(32);
}

void JsonReader::Close() {
  closed_ = true;
  endOfInput_ = true;
  endOfJson_ = true;
  token_ = JsonToken::None;
  p_ = end_;
}

// Strings are copied out because str_ points into the input or into buffer_, which the next
// escaped string overwrites. Null and the structural tokens give std::monostate.
JsonValue JsonReader::Value() const {
  switch (token_) {
    case JsonToken::PropertyName:
    case JsonToken::String: return std::string(str_);
    case JsonToken::Boolean: return bool_;
    case JsonToken::Int: return int_;
    case JsonToken::Long: return long_;
    case JsonToken::Float: return float_;
    case JsonToken::Double: return double_;
    default: return std::monostate{};
  }
}

// Throws, quoting the whole UTF-8 sequence at `at`, or U+FFFD for a malformed one. Callers rely on
// it not returning, and `at` must lie before end_.
void JsonReader::InvalidChar(const char* at) const {
  const auto* u = reinterpret_cast<const unsigned char*>(at);
  std::string ch;
  if (*u < 0x80) {
    ch.assign(at, 1);
  } else {
    uint32_t cp;
    size_t n = json_utf8::Decode(u, reinterpret_cast<const unsigned char*>(end_), cp);
    ch = n ? std::string(at, n) : std::string("\xEF\xBF\xBD");
  }
  throw JsonException("Invalid character '" + ch + "' in input string");
}

// For Lex::End there is no token to quote. Otherwise the message shows the text from tokStart_ to
// p_, so both must still belong to the refused token.
void JsonReader::Fail(Lex t) const {
  if (t == Lex::End) throw JsonException("Input doesn't evaluate to proper JSON text");
  std::string_view text(tokStart_, static_cast<size_t>(p_ - tokStart_));
  std::string shown(text.substr(0, kQuotedTokenLimit));
  if (text.size() > kQuotedTokenLimit) shown += "...";
  throw JsonException("Invalid token '" + shown + "' in input string");
}

JsonReader::Lex JsonReader::NextLex() {
  for (;;) {
    p_ = SkipSpace(p_, end_);
    if (p_ == end_) {
      endOfInput_ = true;
      return Lex::End;
    }
    tokStart_ = p_;
    char c = *p_;
    switch (c) {
      case '{': ++p_; return Lex::ObjectStart;
      case '}': ++p_; return Lex::ObjectEnd;
      case '[': ++p_; return Lex::ArrayStart;
      case ']': ++p_; return Lex::ArrayEnd;
      case ':': ++p_; return Lex::Colon;
      case ',': ++p_; return Lex::Comma;
      case '"': return LexString('"');
      case '\'':
        if (!allowSingleQuotes_) InvalidChar(p_);
        return LexString('\'');
      case 't': return LexLiteral("true", Lex::True);
      case 'f': return LexLiteral("false", Lex::False);
      case 'n': return LexLiteral("null", Lex::Null);
      case '/': {
        if (!allowComments_) InvalidChar(p_);
        if (p_ + 1 == end_) {  // a lone slash: only "//" and "/*" start comments
          p_ = end_;
          endOfInput_ = true;
          truncated_ = true;
          return Lex::End;
        }
        if (p_[1] == '/') {
          const void* nl = std::memchr(p_ + 2, '\n', static_cast<size_t>(end_ - p_ - 2));
          p_ = nl ? static_cast<const char*>(nl) + 1 : end_;
          continue;
        }
        if (p_[1] == '*') {
          const char* q = p_ + 2;
          for (;;) {
            const void* star = std::memchr(q, '*', static_cast<size_t>(end_ - q));
            if (!star) {
              q = end_;
              break;
            }
            q = static_cast<const char*>(star) + 1;
            if (q < end_ && *q == '/') {
              ++q;
              break;
            }
          }
          p_ = q;
          continue;
        }
        InvalidChar(p_ + 1);
      }
      default:
        if (c == '-' || IsDigit(c)) return LexNumber();
        InvalidChar(p_);
    }
  }
}

// What follows the word is left to the next call: "truex" gives Lex::True first and then fails at
// 'x'. Input that ends early, such as "tru", counts as truncated rather than as a bad character.
JsonReader::Lex JsonReader::LexLiteral(std::string_view word, Lex kind) {
  for (char w : word) {
    if (p_ == end_) {
      endOfInput_ = true;
      truncated_ = true;
      return Lex::End;
    }
    if (*p_ != w) InvalidChar(p_);
    ++p_;
  }
  return kind;
}

// Checks the grammar and keeps the parts for ClassifyNumber, where the value is mantissa ×
// 10^numberExp10_: 12.5e3 leaves mantissa 125, one fraction digit and exponent 3, so numberExp10_
// is 2.
JsonReader::Lex JsonReader::LexNumber() {
  const char* p = p_;
  auto atEnd = [&] {
    p_ = end_;
    endOfInput_ = true;
    truncated_ = true;
    return Lex::End;
  };
  // Up to 19 significant digits are gathered for the fast conversions below.
  uint64_t mantissa = 0;
  int significant = 0;
  bool exact = true;  // every significant digit is in `mantissa`
  int fractionDigits = 0;
  auto digit = [&](char c) {
    if (mantissa == 0 && c == '0') return;
    if (significant < 19) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      ++significant;
    } else {
      exact = false;
    }
  };
  bool negative = *p == '-';
  if (negative) ++p;
  if (p == end_) return atEnd();
  if (*p == '0') {
    ++p;
    if (p < end_ && IsDigit(*p)) InvalidChar(p);
  } else if (IsDigit(*p)) {
    while (p < end_ && IsDigit(*p)) digit(*p++);
  } else {
    InvalidChar(p);
  }
  bool decimal = false;
  if (p < end_ && *p == '.') {
    ++p;
    if (p == end_) return atEnd();
    if (!IsDigit(*p)) InvalidChar(p);
    while (p < end_ && IsDigit(*p)) {
      // Counts just the digits that `digit` has room for, zeros after the point included, so
      // 0.00125 ends with mantissa 125 and numberExp10_ -5.
      if (significant < 19) ++fractionDigits;
      digit(*p++);
    }
    decimal = true;
  }
  int exponent = 0;
  if (p < end_ && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p == end_) return atEnd();
    bool negExp = false;
    if (*p == '+' || *p == '-') negExp = *p++ == '-';
    if (p == end_) return atEnd();
    if (!IsDigit(*p)) InvalidChar(p);
    while (p < end_ && IsDigit(*p)) {
      // The cap keeps the int from overflowing on a very long exponent; numberText_ still holds
      // the full digits for from_chars.
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
      ++p;
    }
    if (negExp) exponent = -exponent;
    decimal = true;
  }
  numberText_ = std::string_view(p_, static_cast<size_t>(p - p_));
  numberIsDecimal_ = decimal;
  numberMantissa_ = mantissa;
  // 18 digits fit int64_t with either sign, 19 need not; a decimal is converted to double instead
  // and may use all 19.
  numberExact_ = exact && significant <= (decimal ? 19 : 18);
  numberNegative_ = negative;
  numberExp10_ = exponent - fractionDigits;
  p_ = p;
  return Lex::Number;
}

// Without a backslash str_ points straight into the input and nothing is copied. Non-ASCII
// sequences are decoded only to check them; the code point is not used.
JsonReader::Lex JsonReader::LexString(char quote) {
  const char* start = p_ + 1;
  const char* p = start;
  while (p < end_) {
    p = ScanPlain(p, end_, quote);
    if (p == end_) break;
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == static_cast<unsigned char>(quote)) {
      str_ = std::string_view(start, static_cast<size_t>(p - start));
      p_ = p + 1;
      return Lex::String;
    }
    if (c == '\\') return LexStringSlow(start, p, quote);
    if (c < 0x80) {
      ++p;
      continue;
    }
    uint32_t cp;
    size_t n = json_utf8::Decode(reinterpret_cast<const unsigned char*>(p),
                                 reinterpret_cast<const unsigned char*>(end_), cp);
    if (n == 0) InvalidChar(p);
    p += n;
  }
  p_ = end_;
  endOfInput_ = true;
  truncated_ = true;
  return Lex::End;
}

// The rest of a string from its first backslash, decoded into buffer_.
JsonReader::Lex JsonReader::LexStringSlow(const char* start, const char* p, char quote) {
  buffer_.assign(start, static_cast<size_t>(p - start));
  auto atEnd = [&] {
    p_ = end_;
    endOfInput_ = true;
    truncated_ = true;
    return Lex::End;
  };
  // Reads four hex digits at q; -1 when the input ends first.
  auto hex4 = [&](const char*& q) -> int32_t {
    int32_t v = 0;
    for (int i = 0; i < 4; ++i, ++q) {
      if (q == end_) return -1;
      int h = HexValue(*q);
      if (h < 0) InvalidChar(q);
      v = v * 16 + h;
    }
    return v;
  };
  while (p < end_) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == static_cast<unsigned char>(quote)) {
      // This view lasts until the next string with an escape reuses buffer_.
      str_ = buffer_;
      p_ = p + 1;
      return Lex::String;
    }
    if (c == '\\') {
      ++p;
      if (p == end_) return atEnd();
      char e = *p++;
      switch (e) {
        case '"': buffer_.push_back('"'); break;
        case '\'': buffer_.push_back('\''); break;
        case '\\': buffer_.push_back('\\'); break;
        case '/': buffer_.push_back('/'); break;
        case 'b': buffer_.push_back('\b'); break;
        case 'f': buffer_.push_back('\f'); break;
        case 'n': buffer_.push_back('\n'); break;
        case 'r': buffer_.push_back('\r'); break;
        case 't': buffer_.push_back('\t'); break;
        case 'u': {
          int32_t unit = hex4(p);
          if (unit < 0) return atEnd();
          uint32_t cp = static_cast<uint32_t>(unit);
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate joins a directly following low one; alone it is U+FFFD.
            if (end_ - p >= 2 && p[0] == '\\' && p[1] == 'u') {
              const char* q = p + 2;
              int32_t low = hex4(q);
              if (low < 0) return atEnd();
              if (low >= 0xDC00 && low <= 0xDFFF) {
                // For D83D followed by DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
                p = q;
              } else {
                // p stays just after the first escape, so the second is decoded again on its own:
                // D83D followed by 0041 gives U+FFFD and then 'A'.
                cp = 0xFFFD;
              }
            } else {
              cp = 0xFFFD;
            }
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
          }
          json_utf8::Append(buffer_, cp);
          break;
        }
        default: InvalidChar(p - 1);
      }
      continue;
    }
    if (c < 0x80) {
      buffer_.push_back(static_cast<char>(c));
      ++p;
      continue;
    }
    uint32_t cp;
    size_t n = json_utf8::Decode(reinterpret_cast<const unsigned char*>(p),
                                 reinterpret_cast<const unsigned char*>(end_), cp);
    if (n == 0) InvalidChar(p);
    buffer_.append(p, n);
    p += n;
  }
  return atEnd();
}

// Integers become Int, else Long, else Double. Decimals, 1e2 included, become Float even when
// digits are lost, and Double only above the float range. The scanned mantissa is used where it
// settles the result; otherwise the number's text is parsed again.
void JsonReader::ClassifyNumber() {
  const char* first = numberText_.data();
  const char* last = first + numberText_.size();
  if (numberExact_) {
    if (!numberIsDecimal_) {
      int64_t v = numberNegative_ ? -static_cast<int64_t>(numberMantissa_) : static_cast<int64_t>(numberMantissa_);
      if (v >= INT32_MIN && v <= INT32_MAX) {
        token_ = JsonToken::Int;
        int_ = static_cast<int32_t>(v);
      } else {
        token_ = JsonToken::Long;
        long_ = v;
      }
      return;
    }
    // Zero is settled before the exponent is looked at, so "0e999" is no range error, and "-0.0"
    // keeps its sign, unlike the integer "-0".
    if (numberMantissa_ == 0) {
      token_ = JsonToken::Float;
      float_ = numberNegative_ ? -0.0f : 0.0f;
      return;
    }
    if (numberExp10_ >= -22 && numberExp10_ <= 22) {
      // At most two roundings in double precision; the float rounding of that result is the
      // correct one unless it lies within a few units of a float rounding boundary.
      double d = static_cast<double>(numberMantissa_);
      d = numberExp10_ < 0 ? d / kExactPow10[-numberExp10_] : d * kExactPow10[numberExp10_];
      if (d >= static_cast<double>(FLT_MIN) && d <= static_cast<double>(FLT_MAX)) {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        // A float drops the low 29 bits of a double, and 2^28 marks the midpoint between two
        // floats. 16777217.0 lies exactly there, between 16777216 and 16777218, so its distance is
        // 0 and from_chars rounds it instead; 0.1 is far from a midpoint and is taken at once.
        uint64_t low = bits & ((uint64_t{1} << 29) - 1);
        uint64_t half = uint64_t{1} << 28;
        if ((low > half ? low - half : half - low) > 4) {
          token_ = JsonToken::Float;
          float_ = static_cast<float>(numberNegative_ ? -d : d);
          return;
        }
      }
    }
  }
  if (numberIsDecimal_) {
    float f;
    auto rf = std::from_chars(first, last, f);
    if (rf.ec == std::errc()) {
      token_ = JsonToken::Float;
      float_ = f;
      return;
    }
    // A range error from the float parse can mean too large or too small: 1e39 becomes a Double,
    // 1e-50 a Float of 0.
    double d;
    auto rd = std::from_chars(first, last, d);
    if (rd.ec == std::errc()) {
      if (std::fabs(d) <= FLT_MAX) {  // below the float range: it underflows to a float
        token_ = JsonToken::Float;
        float_ = static_cast<float>(d);
      } else {
        token_ = JsonToken::Double;
        double_ = d;
      }
      return;
    }
    // Outside the double range: a tiny value reads as zero, a huge one is refused.
    std::string copy(numberText_);
    // strtod needs a terminated string, hence the copy, and its result tells the two range errors
    // apart: 1e400 gives infinity, 1e-400 gives 0.
    double v = std::strtod(copy.c_str(), nullptr);
    if (std::isinf(v)) Fail(Lex::Number);
    token_ = JsonToken::Float;
    float_ = static_cast<float>(v);
    return;
  }
  auto ri = std::from_chars(first, last, int_);
  if (ri.ec == std::errc()) {
    token_ = JsonToken::Int;
    return;
  }
  // 9223372036854775807 still fits a Long; 9223372036854775808 goes on to Double.
  auto rl = std::from_chars(first, last, long_);
  if (rl.ec == std::errc()) {
    token_ = JsonToken::Long;
    return;
  }
  auto rd = std::from_chars(first, last, double_);
  if (rd.ec != std::errc()) Fail(Lex::Number);
  token_ = JsonToken::Double;
}

void JsonReader::Push(State s) {
  if (stack_.size() >= kMaxDepth)
    throw JsonException("Input nests deeper than " + std::to_string(kMaxDepth) + " levels");
  stack_.push_back(s);
}

// The parent's state was already advanced when the child was opened, so popping is enough to go on
// in the parent.
bool JsonReader::Close(JsonToken kind) {
  stack_.pop_back();
  token_ = kind;
  if (stack_.empty()) {
    endOfJson_ = true;
    // One token of look-ahead after a document: it must be lexically valid.
    const char* start = tokStart_;
    // Bad text after the document, as in "{} x", thus throws already at the closing brace, while a
    // valid token such as the 1 in "{} 1" waits in pending_ for the next Read() to refuse.
    pending_ = NextLex();
    hasPending_ = true;
    pendingStart_ = tokStart_;
    tokStart_ = start;
  }
  return true;
}

bool JsonReader::ReadValue(Lex t) {
  switch (t) {
    case Lex::ObjectStart:
      Push(State::ObjFirst);
      token_ = JsonToken::ObjectStart;
      return true;
    case Lex::ArrayStart:
      Push(State::ArrFirst);
      token_ = JsonToken::ArrayStart;
      return true;
    case Lex::String: token_ = JsonToken::String; return true;
    case Lex::Number: ClassifyNumber(); return true;
    case Lex::True:
      token_ = JsonToken::Boolean;
      bool_ = true;
      return true;
    case Lex::False:
      token_ = JsonToken::Boolean;
      bool_ = false;
      return true;
    case Lex::Null: token_ = JsonToken::Null; return true;
    default: Fail(t);
  }
}

// Delivers one token per call, taking colons and commas along the way. For {"a":[1]} the calls
// give ObjectStart, PropertyName, ArrayStart, Int, ArrayEnd and ObjectEnd, and the seventh returns
// false. Another object or array after the document starts a new one.
bool JsonReader::Read() {
  if (closed_) return false;
  Lex t;
  if (hasPending_) {
    t = pending_;
    hasPending_ = false;
    tokStart_ = pendingStart_;
  } else {
    t = NextLex();
  }
  if (stack_.empty()) {
    endOfJson_ = false;
    switch (t) {
      case Lex::End:
        // Input that ends inside a token ("tru", "-", an open string) is not an empty text.
        if (truncated_) Fail(t);
        token_ = JsonToken::None;
        return false;
      case Lex::ObjectStart:
      case Lex::ArrayStart: return ReadValue(t);
      // Only an object or an array may stand at the top level, so a text of just 5 is refused
      // here.
      default: Fail(t);
    }
  }
  switch (stack_.back()) {
    case State::ObjFirst:
      if (t == Lex::ObjectEnd) return Close(JsonToken::ObjectEnd);
      [[fallthrough]];
    case State::ObjKey:
      if (t != Lex::String) Fail(t);
      stack_.back() = State::ObjColon;
      token_ = JsonToken::PropertyName;
      return true;
    case State::ObjColon:
      if (t != Lex::Colon) Fail(t);
      // Set before the value is read: if that opens a container, Push puts a new state on top, and
      // this entry must already say what follows once it is popped.
      stack_.back() = State::ObjNext;
      return ReadValue(NextLex());
    case State::ObjNext:
      if (t == Lex::ObjectEnd) return Close(JsonToken::ObjectEnd);
      if (t != Lex::Comma) Fail(t);
      t = NextLex();
      // A comma must be followed by a name, so {"a":1,} fails here.
      if (t != Lex::String) Fail(t);
      stack_.back() = State::ObjColon;
      token_ = JsonToken::PropertyName;
      return true;
    case State::ArrFirst:
      if (t == Lex::ArrayEnd) return Close(JsonToken::ArrayEnd);
      stack_.back() = State::ArrNext;
      return ReadValue(t);
    case State::ArrNext:
      if (t == Lex::ArrayEnd) return Close(JsonToken::ArrayEnd);
      if (t != Lex::Comma) Fail(t);
      // A ']' after the comma reaches ReadValue and fails there, so trailing commas are refused in
      // arrays as well.
      return ReadValue(NextLex());
  }
  return false;
}

}  // namespace platform
