/*
 * Turns a template and typed arguments into text. CompositeFormat scans the template once, copies
 * literal characters, hands each item's format string to the chosen argument's Format and pads
 * what comes back. Format returns texts as they are; for numbers it reads the specifier through
 * ParseSpec and picks a routine by letter and kind. No state is kept between calls, and a
 * malformed template throws FormatError instead of returning partial text.
 */
#include "game/localization/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game {
namespace {

struct NumberSpec {
  char letter = 0;     // 0: the plain text
  int precision = -1;  // -1: none given
};

NumberSpec ParseSpec(std::string_view fmt) {
  NumberSpec s;
  if (fmt.empty()) return s;
  char c = fmt[0];
  bool known = std::string_view("DdFfGgNnXx").find(c) != std::string_view::npos;
  // One letter and at most two digits pass, so a given precision lies in 0 to 99. "N0" yields
  // precision 0, while "N" leaves it at -1 for Format to choose a default.
  if (!known || fmt.size() > 3) throw FormatError("Format specifier was invalid: \"" + std::string(fmt) + "\"");
  s.letter = c;
  if (fmt.size() > 1) {
    int p = 0;
    for (char d : fmt.substr(1)) {
      if (d < '0' || d > '9') throw FormatError("Format specifier was invalid: \"" + std::string(fmt) + "\"");
      p = p * 10 + (d - '0');
    }
    s.precision = p;
  }
  return s;
}

// "-1234567.5" -> "-1,234,567.5"
std::string Group(const std::string& plain) {
  size_t start = (!plain.empty() && plain[0] == '-') ? 1 : 0;
  size_t dot = plain.find('.');
  size_t intEnd = dot == std::string::npos ? plain.size() : dot;
  std::string out = plain.substr(0, start);
  size_t digits = intEnd - start;
  for (size_t i = 0; i < digits; ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three: for 1234567 that
    // is before i = 1 (six left) and i = 4 (three left).
    if (i > 0 && (digits - i) % 3 == 0) out += ',';
    out += plain[start + i];
  }
  out += plain.substr(intEnd);
  return out;
}

std::string Zeros(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), '0'); }

// Shortest text that reads back to the same double, fixed notation for exponents -4 … 14,
// otherwise "1.5E+20".
std::string DoubleText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-∞" : "∞";
  // Negative zero compares equal to 0 too, so it prints without a sign.
  if (v == 0) return "0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, r.ptr);
  bool negative = sci[0] == '-';
  if (negative) sci.erase(0, 1);
  size_t e = sci.find('e');
  std::string digits = sci.substr(0, e);
  // Digits without their point, plus the exponent, are enough to rebuild either notation: 1234.5
  // arrives as "1.2345e+03", giving "12345" and 3, and the point goes back after four digits.
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  int exponent = std::atoi(sci.c_str() + e + 1);
  std::string out;
  if (exponent >= -4 && exponent < 15) {
    // For 0.05 the exponent is -2, so one zero goes between "0." and the digit 5.
    if (exponent < 0) {
      out = "0." + Zeros(-exponent - 1) + digits;
    } else if (static_cast<int>(digits.size()) <= exponent + 1) {
      out = digits + Zeros(exponent + 1 - static_cast<int>(digits.size()));
    } else {
      out = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
  } else {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out.append(1, '.').append(digits, 1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += exp;
  }
  return negative ? "-" + out : out;
}

std::string FixedDouble(double v, int places) {
  if (std::isnan(v) || std::isinf(v)) return DoubleText(v);
  std::vector<char> buf(400);
  int n = std::snprintf(buf.data(), buf.size(), "%.*f", places, v);
  std::string s(buf.data(), static_cast<size_t>(std::max(n, 0)));
  // No sign on a value that rounds to zero.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string FixedDecimal(const platform::Decimal& d, int places) {
  // Decimal is asked for no more than kMaxScale places; further places are filled with zeros as
  // text.
  int inside = std::min(places, platform::Decimal::kMaxScale);
  std::string s = d.ToFixed(inside);
  if (places > inside) s += Zeros(places - inside);
  return s;
}

// Counts UTF-16 units in UTF-8 text, the measure used for alignment widths. Continuation bytes are
// skipped, and a four-byte character counts as two because it needs a surrogate pair.
size_t Utf16Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) == 0x80) continue;
    n += (c >= 0xF0) ? 2 : 1;
  }
  return n;
}

}  // namespace

std::string FormatArg::Format(std::string_view fmt) const {
  if (kind_ == Kind::Text) return text_;
  NumberSpec s = ParseSpec(fmt);
  char letter = static_cast<char>(s.letter & ~0x20);  // upper case
  auto integerOnly = [&] {
    if (kind_ != Kind::Int) throw FormatError("Format specifier was invalid: \"" + std::string(fmt) + "\"");
  };
  switch (s.letter == 0 ? 0 : letter) {
    case 0:
      if (kind_ == Kind::Int) return std::to_string(int_);
      // Float arguments were widened to double on construction, so 0.1f prints as
      // 0.10000000149011612.
      if (kind_ == Kind::Double) return DoubleText(double_);
      return decimal_.ToString();
    case 'D': {
      integerOnly();
      // Negating as unsigned keeps the smallest int64_t well defined, since its magnitude does not
      // fit in the signed type.
      uint64_t magnitude = int_ < 0 ? 0ULL - static_cast<uint64_t>(int_) : static_cast<uint64_t>(int_);
      std::string digits = std::to_string(magnitude);
      // Precision counts digits without the sign: -5 under "D3" gives "-005".
      if (s.precision > static_cast<int>(digits.size())) digits = Zeros(s.precision - static_cast<int>(digits.size())) + digits;
      return (int_ < 0 ? "-" : "") + digits;
    }
    case 'X': {
      integerOnly();
      char buf[32];
      // Negative values print as 64-bit two's complement, whatever the width of the original
      // integer: -1 under "x" gives sixteen f's.
      std::snprintf(buf, sizeof buf, s.letter == 'x' ? "%llx" : "%llX",
                    static_cast<unsigned long long>(static_cast<uint64_t>(int_)));
      std::string hex = buf;
      if (s.precision > static_cast<int>(hex.size())) hex = Zeros(s.precision - static_cast<int>(hex.size())) + hex;
      return hex;
    }
    case 'F':
    case 'N': {
      int places = s.precision < 0 ? 2 : s.precision;
      std::string plain;
      // Integers are written from their own digits instead of through double, so values beyond
      // 2^53 stay exact.
      if (kind_ == Kind::Int) {
        plain = std::to_string(int_);
        if (places > 0) plain.append(1, '.').append(static_cast<size_t>(places), '0');
      }
      else if (kind_ == Kind::Double) plain = FixedDouble(double_, places);
      else plain = FixedDecimal(decimal_, places);
      // NaN and infinity contain no digits and are returned ungrouped.
      return letter == 'N' && plain.find_first_of("0123456789") != std::string::npos ? Group(plain) : plain;
    }
    case 'G': {
      // The empty format leads to the plain-text case, so this call recurses only once.
      if (s.precision <= 0) return Format("");
      double v = kind_ == Kind::Int ? static_cast<double>(int_)
                 : kind_ == Kind::Double ? double_ : decimal_.ToDouble();
      char buf[64];
      std::snprintf(buf, sizeof buf, s.letter == 'g' ? "%.*g" : "%.*G", s.precision, v);
      return buf;
    }
  }
  throw FormatError("Format specifier was invalid: \"" + std::string(fmt) + "\"");
}

std::string CompositeFormat(std::string_view format, const FormatArgs& args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0, n = format.size();
  auto bad = [&] { return FormatError("Input string was not in a correct format: \"" + std::string(format) + "\""); };
  auto skipSpaces = [&] {
    while (i < n && format[i] == ' ') ++i;
  };
  while (i < n) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      throw bad();
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    // Doubled braces are tested before an item is parsed, so "{{0}}" yields the literal "{0}" and
    // uses no argument.
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    ++i;
    // {index[,alignment][:format]}
    if (i >= n || format[i] < '0' || format[i] > '9') throw bad();
    size_t index = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      index = index * 10 + static_cast<size_t>(format[i] - '0');
      // Checking after each digit stops a long run of digits before the index can overflow; the
      // alignment loop does the same.
      if (index > 1000000) throw bad();
      ++i;
    }
    // Spaces may follow the index and surround the alignment, but not precede the index: "{0 , 6}"
    // parses and "{ 0}" throws.
    skipSpaces();
    int alignment = 0;
    if (i < n && format[i] == ',') {
      ++i;
      skipSpaces();
      bool left = false;
      if (i < n && format[i] == '-') {
        left = true;
        ++i;
      }
      if (i >= n || format[i] < '0' || format[i] > '9') throw bad();
      while (i < n && format[i] >= '0' && format[i] <= '9') {
        alignment = alignment * 10 + (format[i] - '0');
        if (alignment > 1000000) throw bad();
        ++i;
      }
      if (left) alignment = -alignment;
      skipSpaces();
    }
    std::string fmt;
    if (i < n && format[i] == ':') {
      ++i;
      // The first '}' ends the format, so in "{0:N0}}}" the format is "N0" and the remaining pair
      // prints one brace.
      while (i < n && format[i] != '}') {
        if (format[i] == '{') throw bad();
        fmt += format[i++];
      }
    }
    if (i >= n || format[i] != '}') throw bad();
    ++i;
    if (index >= args.size())
      throw FormatError("Index (zero based) must be greater than or equal to zero and less than the size of the argument list: \"" +
                        std::string(format) + "\"");
    std::string text = args[index].Format(fmt);
    size_t width = static_cast<size_t>(std::abs(alignment));
    size_t len = Utf16Length(text);
    // Width is a minimum, and longer text is never cut. "abc" under "{0,6}" gets three spaces in
    // front, under "{0,-6}" three behind.
    if (len < width) {
      std::string pad(width - len, ' ');
      text = alignment < 0 ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

}  // namespace game
