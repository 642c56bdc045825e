/*
 * Turns doubles and floats into decimal text, and text back into numbers and booleans.
 * FormatGeneral settles NaN, infinities and zero first, then has ExactDigits compute the rounded
 * digits in 128-bit integers and WriteDigits lay them out; values too large or small for that go
 * through FormatSlow to std::to_chars. FormatFloat tries a shorter path in double arithmetic and
 * falls back on FormatGeneral. The numeric parsers share ParseWith, which accepts a text only when
 * std::from_chars consumes all that is left after trimming.
 */
#include "platform/json/json_number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace platform::json_text {
namespace {

using u128 = unsigned __int128;

// Powers of ten up to 10^22 are exact in a double, because 5^22 is below 2^53; 10^23 would already
// be rounded.
constexpr double kExactPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr uint64_t kPow10[20] = {1ULL,
                                 10ULL,
                                 100ULL,
                                 1000ULL,
                                 10000ULL,
                                 100000ULL,
                                 1000000ULL,
                                 10000000ULL,
                                 100000000ULL,
                                 1000000000ULL,
                                 10000000000ULL,
                                 100000000000ULL,
                                 1000000000000ULL,
                                 10000000000000ULL,
                                 100000000000000ULL,
                                 1000000000000000ULL,
                                 10000000000000000ULL,
                                 100000000000000000ULL,
                                 1000000000000000000ULL,
                                 10000000000000000000ULL};

// For k = 22 the loop takes out one 10^19 and the table supplies 10^3. 10^38 is the largest power
// below 2^128.
u128 Pow10Wide(int k) {  // k in 0..38
  u128 r = 1;
  while (k >= 19) {
    r *= kPow10[19];
    k -= 19;
  }
  return r * kPow10[k];
}

// v must not be 0, for which __builtin_clzll is undefined; FormatGeneral returns early for zero,
// so ExactDigits meets this.
int BitLength(uint64_t v) { return 64 - __builtin_clzll(v); }

// Scaled digits of |value|: `digits` has exactly `precision` digits and value ≈ digits × 10^(exp
// - precision + 1). Exact with 128-bit integers in the common range; false elsewhere.
bool ExactDigits(double value, int precision, uint64_t& digits, int& exp10) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  int biased = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t m = bits & ((1ULL << 52) - 1);
  int e2;
  if (biased == 0) {
    e2 = -1074;
  } else {
    m |= 1ULL << 52;
    e2 = biased - 1075;
  }
  // Estimate of floor(log10(value)); corrected below when one off.
  int d = static_cast<int>(std::floor((e2 + BitLength(m) - 1) * 0.30102999566398120));
  // The estimate starts from the power of two at or below the value, so it can be one too small:
  // 10 gives floor(3 × 0.301) = 0, t reaches `high`, and the second attempt runs with d = 1.
  const uint64_t low = kPow10[precision - 1];
  const uint64_t high = kPow10[precision];
  for (int attempt = 0; attempt < 3; ++attempt) {
    int k = precision - 1 - d;  // value × 10^k has `precision` digits before the point
    u128 t, rem, half2;         // integer part, remainder, and the divisor (2·rem vs half2)
    bool haveRem;
    if (k >= 0) {
      // m is below 2^53 and 10^22 below 2^74, so the product stays under 2^127; a larger k could
      // overflow.
      if (k > 22) return false;
      u128 num = static_cast<u128>(m) * Pow10Wide(k);
      if (e2 >= 0) {
        if (e2 > 20) return false;
        t = num << e2;
        rem = 0;
        half2 = 1;
        haveRem = false;
      } else {
        int s = -e2;
        if (s >= 127) return false;
        t = num >> s;
        rem = num & ((static_cast<u128>(1) << s) - 1);
        half2 = static_cast<u128>(1) << s;
        haveRem = true;
      }
    } else {
      int kk = -k;
      if (kk > 22) return false;
      u128 div = Pow10Wide(kk);
      u128 num = m;
      if (e2 >= 0) {
        // m has at most 53 bits, so a shift by up to 74 keeps num within 127 bits.
        if (e2 > 74) return false;
        num <<= e2;
      } else {
        div <<= -e2;
      }
      t = num / div;
      rem = num % div;
      half2 = div;
      haveRem = true;
    }
    if (t >= high) {
      ++d;
      continue;
    }
    if (t < low) {
      --d;
      continue;
    }
    uint64_t n = static_cast<uint64_t>(t);
    if (haveRem) {
      u128 twice = rem * 2;  // rem < half2 <= 2^127, no overflow
      if (twice > half2 || (twice == half2 && (n & 1))) ++n;
    }
    // Rounding can carry into one more digit: 999.9 with precision 3 gives t = 999, then n = 1000,
    // which becomes 100 with d = 3 and prints as "1E+03".
    if (n == high) {
      n = low;
      ++d;
    }
    digits = n;
    exp10 = d;
    return true;
  }
  return false;
}

// Writes `n` (exactly `precision` digits) scaled to decimal exponent d in the general format.
char* WriteDigits(char* p, uint64_t n, int d, int precision) {
  char digits[20];
  int len = precision;
  for (int i = precision - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  while (len > 1 && digits[len - 1] == '0') --len;
  // With precision 7, n = 1200000 keeps the digits "12": d = 3 prints "1200", d = -3 prints
  // "0.0012" and d = -5 prints "1.2E-05".
  if (d >= -4 && d < precision) {
    if (d >= 0) {
      int intDigits = d + 1;
      for (int i = 0; i < intDigits; ++i) *p++ = i < len ? digits[i] : '0';
      if (len > intDigits) {
        *p++ = '.';
        for (int i = intDigits; i < len; ++i) *p++ = digits[i];
      }
    } else {
      *p++ = '0';
      *p++ = '.';
      for (int i = 0; i < -d - 1; ++i) *p++ = '0';
      for (int i = 0; i < len; ++i) *p++ = digits[i];
    }
  } else {
    *p++ = digits[0];
    if (len > 1) {
      *p++ = '.';
      for (int i = 1; i < len; ++i) *p++ = digits[i];
    }
    *p++ = 'E';
    *p++ = d < 0 ? '-' : '+';
    int e = d < 0 ? -d : d;
    if (e >= 100) {
      *p++ = static_cast<char>('0' + e / 100);
      e %= 100;
    }
    *p++ = static_cast<char>('0' + e / 10);
    *p++ = static_cast<char>('0' + e % 10);
  }
  return p;
}

// std::to_chars writes the sign itself and chooses between plain and scientific notation by the
// same rule as WriteDigits, so only the exponent letter has to change.
size_t FormatSlow(double value, int precision, char* buf) {
  auto r = std::to_chars(buf, buf + kNumberBufferSize, value, std::chars_format::general, precision);
  size_t len = static_cast<size_t>(r.ptr - buf);
  for (size_t i = 0; i < len; ++i)
    if (buf[i] == 'e') buf[i] = 'E';
  return len;
}

}  // namespace

size_t FormatGeneral(double value, int precision, char* buf) {
  if (std::isnan(value)) {
    std::memcpy(buf, "NaN", 3);
    return 3;
  }
  if (std::isinf(value)) {
    if (value < 0) {
      std::memcpy(buf, "-Infinity", 9);
      return 9;
    }
    std::memcpy(buf, "Infinity", 8);
    return 8;
  }
  char* p = buf;
  if (std::signbit(value)) *p++ = '-';
  double a = std::fabs(value);
  if (a == 0) {
    *p++ = '0';
    return static_cast<size_t>(p - buf);
  }
  uint64_t n;
  int d;
  // FormatSlow starts again at buf with the signed value, so a '-' written above is overwritten
  // rather than doubled.
  if (!ExactDigits(a, precision, n, d)) return FormatSlow(value, precision, buf);
  return static_cast<size_t>(WriteDigits(p, n, d, precision) - buf);
}

size_t FormatFloat(float value, char* buf) {
  // A float has 24 significant bits and 10^k for k <= 12 at most 52 - 24 bits of odd part, so
  // value × 10^k is exact in double precision and rounding it to an integer is exact too.
  float a = std::fabs(value);
  if (a >= 1e-6f && a < 1e7f) {
    int d = static_cast<int>(std::floor(std::ilogb(a) * 0.30102999566398120));
    // 0.1f shows the correction below: ilogb gives -4, so d = -2 and k = 8, and t is about
    // 10000000.1, one digit too many; k = 7 and d = -1 then give 1000000 and the text "0.1".
    int k = 6 - d;
    double t = static_cast<double>(a) * kExactPow10[k];
    if (t >= 1e7 && k > 0) {
      --k;
      ++d;
      t = static_cast<double>(a) * kExactPow10[k];
    } else if (t < 1e6 && k < 22) {
      ++k;
      --d;
      t = static_cast<double>(a) * kExactPow10[k];
    }
    if (k >= 0 && k <= 12 && t >= 1e6 && t < 1e7) {
      auto n = static_cast<uint64_t>(std::nearbyint(t));  // ties to even
      // 0.01f is slightly below 0.01, so t is about 9999999.8 and rounds up to eight digits; n =
      // 1000000 with d = -2 prints "0.01".
      if (n == 10000000) {
        n = 1000000;
        ++d;
      }
      char* p = buf;
      if (value < 0) *p++ = '-';
      return static_cast<size_t>(WriteDigits(p, n, d, 7) - buf);
    }
  }
  return FormatGeneral(value, 7, buf);
}

std::string FloatText(float value) {
  char buf[kNumberBufferSize];
  return std::string(buf, FormatFloat(value, buf));
}

// FormatDouble keeps 15 digits, so 0.1 + 0.2 prints as "0.3", and two neighbouring doubles can
// give the same text.
std::string DoubleText(double value) {
  char buf[kNumberBufferSize];
  return std::string(buf, FormatDouble(value, buf));
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

namespace {

// Trims and drops a leading '+' (std::from_chars takes only '-').
bool PrepareNumber(std::string_view& text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this check "+-5" would lose its plus and be read as -5.
    if (!text.empty() && text.front() == '-') return false;
  }
  return !text.empty();
}

// Only a sign, digits, a fraction and an exponent: std::from_chars also takes "inf", "nan" and
// "infinity", which are no numbers of the document model.
bool PlainNumberChars(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  return true;
}

template <class T>
std::optional<T> ParseWith(std::string_view text) {
  if (!PrepareNumber(text)) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!PlainNumberChars(text)) return std::nullopt;
  T v{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so the end pointer matters as much as
  // the error code: "12abc", or "1.5" for an integer, gives nothing, as does a value that
  // overflows T.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<int32_t> ParseInt(std::string_view text) { return ParseWith<int32_t>(text); }
std::optional<int64_t> ParseLong(std::string_view text) { return ParseWith<int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseWith<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseWith<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  // Setting bit 0x20 turns 'T' (0x54) into 't' (0x74) and leaves lower-case letters alone; `word`
  // must therefore be lower-case letters, which only their own two cases can match.
  auto equalsNoCase = [&](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if ((text[i] | 0x20) != word[i]) return false;
    return true;
  };
  if (equalsNoCase("true")) return true;
  if (equalsNoCase("false")) return false;
  return std::nullopt;
}

}  // namespace platform::json_text
