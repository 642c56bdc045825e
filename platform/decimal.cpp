/*
 * Does decimal arithmetic on a sign, a 96-bit whole mantissa and a scale of 0 to 28, the value
 * being mantissa ÷ 10^scale. Operations compute in 128 bits where a size check shows that to be
 * enough, and otherwise in Wide. Results that may have too many digits end in Fit, which drops
 * digits, rounds once to even and reports overflow; a Tail tells it what was already lost below
 * the last digit. Rounding to chosen places goes through RoundTo instead. Output to text and to
 * binary floating point starts from Format.
 */
#include "platform/decimal.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <stdexcept>

#include "platform/decimal_wide.h"

namespace platform {

using namespace decimal_detail;

namespace {

constexpr u128 kMantissaLimit = u128{1} << 96;

// What was discarded below the last kept digit, relative to half of that digit's unit.
enum class Tail { Exact, Below, Half, Above };

enum class Status { Ok, Format, Overflow };

[[noreturn]] void ThrowOverflow() { throw std::overflow_error("Value was either too large or too small for a Decimal."); }

}  // namespace

struct DecimalAccess {
  static Decimal Make(u128 mantissa, int scale, bool negative) {
    return Decimal(static_cast<u64>(mantissa), static_cast<u32>(mantissa >> 64), scale, negative);
  }
  static u128 Mantissa(const Decimal& d) { return (static_cast<u128>(d.hi()) << 64) | d.lo_; }
  static bool Negative(const Decimal& d) { return d.negative(); }

  // Rounds q ÷ 10^scale (with `tail` below q's last digit) to a decimal: at most 28 places, a
  // 96-bit mantissa, ties to even. False when the integer part does not fit.
  static bool Fit(Wide q, int scale, Tail tail, bool negative, Decimal& out) {
    // Digits are dropped in portions until scale and mantissa both fit, and only then is the
    // result rounded. Rounding after each portion could turn a value just under a half into a
    // half, so tail carries the earlier losses along.
    for (;;) {
      while (scale > Decimal::kMaxScale || !q.Fits96()) {
        int need = scale > Decimal::kMaxScale ? scale - Decimal::kMaxScale : 1;
        // 77/256 is just under log10(2), so the estimate from the excess bits does not drop more
        // digits than needed: 128 bits give 32 * 77 / 256 = 9. The loop removes what is left.
        if (!q.Fits96()) need = std::max(need, (q.BitLength() - 96) * 77 / 256);
        // Nine at most, because 10^9 is the largest power of ten in 32 bits, and no more than
        // scale, since only fraction digits may go. With none left to drop, the whole part is too
        // large.
        need = std::min({need, scale, 9});
        if (need <= 0) return false;
        u32 r = q.DivSmall(kPow10U32[need]);
        u32 half = 5 * kPow10U32[need - 1];
        // An exact half counts as a tie only if nothing was lost before. Dropping two digits of
        // 1250 leaves 12 and Half; any earlier loss makes that Above.
        if (r > half) {
          tail = Tail::Above;
        } else if (r < half) {
          tail = (r == 0 && tail == Tail::Exact) ? Tail::Exact : Tail::Below;
        } else {
          tail = tail == Tail::Exact ? Tail::Half : Tail::Above;
        }
        scale -= need;
      }
      if (tail == Tail::Above || (tail == Tail::Half && q.n > 0 && (q.w[0] & 1) != 0)) {
        q.AddSmall(1);
        if (!q.Fits96()) {  // 2^96: one more digit must go
          tail = Tail::Below;
          continue;
        }
      }
      out = Make(q.ToU128(), scale, negative);
      return true;
    }
  }

  static Decimal FitOrThrow(const Wide& q, int scale, Tail tail, bool negative) {
    Decimal out;
    if (!Fit(q, scale, tail, negative, out)) ThrowOverflow();
    return out;
  }

  static Status ParseImpl(std::string_view s, Decimal& out);
  static Decimal FromBinary(double magnitude, bool negative, int significantDigits);
  static Decimal AddSigned(const Decimal& a, const Decimal& b, bool negateB);
  static Decimal RoundTo(const Decimal& d, int decimals, int mode);
  static bool DivideBy64(const Decimal& a, u64 d, int base, bool negative, Decimal& out);
};

namespace {

using A = DecimalAccess;

int BitLength(u128 v) {
  u64 hi = static_cast<u64>(v >> 64);
  if (hi != 0) return 128 - std::countl_zero(hi);
  return 64 - std::countl_zero(static_cast<u64>(v));
}

// Bit lengths of 10^0 .. 10^38.
struct Pow10Bits {
  // The bit lengths of two factors add up to an upper bound for the length of their product, so
  // callers can test for overflow before multiplying. 10^2 = 100 has 7 bits.
  int v[39];
  constexpr Pow10Bits() : v() {
    for (int i = 0; i < 39; ++i) {
      u128 p = kPow10U128.v[i];
      int n = 0;
      while (p != 0) {
        ++n;
        p >>= 1;
      }
      v[i] = n;
    }
  }
};
constexpr Pow10Bits kPow10Bits{};

// (hi:lo) ÷ d with hi < d; the remainder goes to rem.
inline u64 DivRem128(u64 hi, u64 lo, u64 d, u64& rem) {
#if defined(__x86_64__)
  u64 q;
  // divq traps when the quotient needs more than 64 bits; hi < d rules that out.
  __asm__("divq %[d]" : "=a"(q), "=d"(rem) : [d] "r"(d), "a"(lo), "d"(hi) : "cc");
  return q;
#else
  u128 n = (static_cast<u128>(hi) << 64) | lo;
  rem = static_cast<u64>(n % d);
  return static_cast<u64>(n / d);
#endif
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Writes the digits of v into the end of buf[0..40), returns the start index.
int WriteDigits(u128 v, char* buf) {
  int pos = 40;
  if (v == 0) {
    buf[--pos] = '0';
    return pos;
  }
  constexpr u64 k1e19 = 10000000000000000000ull;
  // Splitting at 10^19, the largest power of ten in 64 bits, lets the digit loops use 64-bit
  // division. A mantissa below 2^96 leaves a high part under 10^10.
  u64 low = static_cast<u64>(v % k1e19);
  u64 high = static_cast<u64>(v / k1e19);
  if (high == 0) {
    while (low != 0) {
      buf[--pos] = static_cast<char>('0' + low % 10);
      low /= 10;
    }
    return pos;
  }
  // With a high part present the low part needs all 19 places, zeros included: 10^19 + 5 is a 1,
  // eighteen zeros and a 5.
  for (int i = 0; i < 19; ++i) {
    buf[--pos] = static_cast<char>('0' + low % 10);
    low /= 10;
  }
  while (high != 0) {
    buf[--pos] = static_cast<char>('0' + high % 10);
    high /= 10;
  }
  return pos;
}

// Aligns both mantissas to the larger scale.
void Align(const Decimal& a, const Decimal& b, Wide& wa, Wide& wb, int& scale) {
  wa = Wide(A::Mantissa(a));
  wb = Wide(A::Mantissa(b));
  scale = std::max(a.Scale(), b.Scale());
  if (a.Scale() < scale) wa.MulPow10(scale - a.Scale());
  if (b.Scale() < scale) wb.MulPow10(scale - b.Scale());
}

}  // namespace

// ---- construction ----------------------------------------------------------------------------

Decimal Decimal::FromParts(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, int scale) {
  if (scale < 0 || scale > kMaxScale) throw std::out_of_range("Decimal scale must be 0 to 28");
  return Decimal((static_cast<u64>(mid) << 32) | lo, hi, scale, negative);
}

Decimal Decimal::FromScaled(int64_t unscaled, int scale) {
  if (scale < 0 || scale > kMaxScale) throw std::out_of_range("Decimal scale must be 0 to 28");
  // A whole number starts with its scale bits at 0, so the scale can be ORed in: 1234 with scale 2
  // is 12.34.
  Decimal d(unscaled);
  d.word_ |= static_cast<uint64_t>(scale) << Decimal::kScaleShift;
  return d;
}

Decimal Decimal::Pow10(int exponent) {
  if (exponent < 0 || exponent > kMaxScale) throw std::out_of_range("Decimal power of ten must be 0 to 28");
  return A::Make(kPow10U128.v[exponent], 0, false);
}

Decimal DecimalAccess::FromBinary(double magnitude, bool negative, int significantDigits) {
  if (magnitude == 0) return Decimal();
  // Scientific text with the wanted digits is correctly rounded from the exact binary value.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                           significantDigits - 1);
  *res.ptr = '\0';
  const char* e = std::strchr(buf, 'e');
  int exp10 = std::atoi(e + 1);
  u64 digits = 0;
  for (const char* p = buf; p < e; ++p) {
    if (*p != '.') digits = digits * 10 + static_cast<u64>(*p - '0');
  }
  // The digits are read as one integer: 0.1f at 7 digits is 1.000000e-01, so digits is 1000000 and
  // the scale 6 + 1 = 7. Dropping zeros below leaves 1 at scale 1.
  int scale = significantDigits - 1 - exp10;
  if (scale > Decimal::kMaxScale) {
    // Too small for all digits: round once, at the 28th place.
    res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, Decimal::kMaxScale);
    Decimal d;
    ParseImpl(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), d);
    d = Decimal::Normalize(d);
    if (d.IsZero()) return Decimal();
    d.word_ = (d.word_ & ~Decimal::kSignBit) | (negative ? Decimal::kSignBit : 0);
    return d;
  }
  while (scale > 0 && digits % 10 == 0) {
    digits /= 10;
    --scale;
  }
  Wide w(digits);
  // A scale cannot be negative, so missing zeros go into the mantissa: 1e20 at 15 digits has scale
  // 14 - 20 = -6.
  if (scale < 0) {
    w.MulPow10(-scale);
    scale = 0;
  }
  if (!w.Fits96()) ThrowOverflow();
  return Make(w.ToU128(), scale, negative);
}

Decimal Decimal::FromFloat(float value) {
  // Anything at or above 2^96 overflows, as does NaN.
  if (!(std::fabs(value) < 79228162514264337593543950336.0)) ThrowOverflow();
  // Widening to double is exact, and 7 digits keep the binary noise out: 0.1f gives 0.1 and not
  // 0.100000001490116.
  return A::FromBinary(std::fabs(static_cast<double>(value)), std::signbit(value), 7);
}

Decimal Decimal::FromDouble(double value) {
  if (!(std::fabs(value) < 79228162514264337593543950336.0)) ThrowOverflow();
  return A::FromBinary(std::fabs(value), std::signbit(value), 15);
}

// ---- text ------------------------------------------------------------------------------------

Status DecimalAccess::ParseImpl(std::string_view s, Decimal& out) {
  // Accepts outer white space, a sign, digits with at most one point, and an exponent, so ".5" and
  // "5." are numbers. A second point or a stray character ends the digit loop and leads to Format.
  size_t i = 0;
  size_t end = s.size();
  while (i < end && IsSpace(s[i])) ++i;
  while (end > i && IsSpace(s[end - 1])) --end;
  bool negative = false;
  if (i < end && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

  // Up to kKeep significant digits are kept exactly; later ones only mark the tail non-zero
  // (rounding always drops far more digits than that, so their exact value cannot matter).
  constexpr int kKeep = 40;
  Wide mant;
  int kept = 0;
  int scale = 0;  // decimal places of mant, before the exponent
  bool tailNonZero = false;
  bool anyDigit = false;
  bool inFraction = false;
  for (; i < end; ++i) {
    char c = s[i];
    if (c == '.' && !inFraction) {
      inFraction = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    anyDigit = true;
    u32 d = static_cast<u32>(c - '0');
    // Leading zeros use none of the kept places: "0.05" gives mant 5 and scale 2.
    if (kept == 0 && d == 0) {
      if (inFraction) ++scale;
      continue;
    }
    if (kept < kKeep) {
      mant.MulSmall(10);
      mant.AddSmall(d);
      ++kept;
      if (inFraction) ++scale;
    } else {
      tailNonZero |= d != 0;
      // A whole digit that is not stored leaves mant ten times too small; the lower scale makes up
      // for it.
      if (!inFraction) --scale;
    }
  }
  if (!anyDigit) return Status::Format;
  if (i < end && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < end && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    if (i >= end || s[i] < '0' || s[i] > '9') return Status::Format;
    int exp = 0;
    for (; i < end && s[i] >= '0' && s[i] <= '9'; ++i) {
      // Stops growing at six digits so that the int cannot overflow, while further digits are
      // still consumed.
      if (exp < 100000) exp = exp * 10 + (s[i] - '0');
    }
    // "1.5e3" has mant 15 and scale 1 - 3 = -2, that is 1500.
    scale += expNegative ? exp : -exp;
  }
  if (i != end) return Status::Format;

  if (mant.IsZero()) {
    out = Make(0, std::clamp(scale, 0, Decimal::kMaxScale), negative);
    return Status::Ok;
  }
  if (scale < 0) {
    // kept - scale is the count of whole digits. The largest mantissa has 29, so "1e29" with 30
    // stops here, before the multiplication.
    if (kept - scale > 29) return Status::Overflow;
    mant.MulPow10(-scale);
    scale = 0;
  }
  if (scale - kept > Decimal::kMaxScale + 1) {  // below half of 10^-28
    out = Make(0, Decimal::kMaxScale, negative);
    return Status::Ok;
  }
  return Fit(mant, scale, tailNonZero ? Tail::Below : Tail::Exact, negative, out) ? Status::Ok
                                                                                   : Status::Overflow;
}

bool Decimal::TryParse(std::string_view text, Decimal& out) noexcept {
  // A local takes the result so that out keeps its value when parsing fails.
  Decimal d;
  if (A::ParseImpl(text, d) != Status::Ok) return false;
  out = d;
  return true;
}

Decimal Decimal::Parse(std::string_view text) {
  Decimal d;
  switch (A::ParseImpl(text, d)) {
    case Status::Ok:
      return d;
    case Status::Overflow:
      ThrowOverflow();
    case Status::Format:
      break;
  }
  throw std::invalid_argument("Input string was not in a correct format: \"" + std::string(text.substr(0, 64)) +
                              "\"");
}

size_t Decimal::Format(char* out) const noexcept {
  // Writes no terminator and returns the length. The longest text is a sign, 29 digits and a
  // point, and out must have room for it.
  char buf[40];
  int start = WriteDigits(A::Mantissa(*this), buf);
  int len = 40 - start;
  size_t n = 0;
  // A zero with its sign bit set prints without the minus.
  if (negative() && !IsZero()) out[n++] = '-';
  const int scale = Scale();
  if (scale == 0) {
    std::memcpy(out + n, buf + start, static_cast<size_t>(len));
    return n + static_cast<size_t>(len);
  }
  // The digits all lie behind the point: mantissa 5 at scale 3 has one digit and gets two zeros,
  // 0.005.
  if (len <= scale) {
    out[n++] = '0';
    out[n++] = '.';
    for (int i = len; i < scale; ++i) out[n++] = '0';
    std::memcpy(out + n, buf + start, static_cast<size_t>(len));
    return n + static_cast<size_t>(len);
  }
  int intLen = len - scale;
  std::memcpy(out + n, buf + start, static_cast<size_t>(intLen));
  n += static_cast<size_t>(intLen);
  out[n++] = '.';
  std::memcpy(out + n, buf + start + intLen, static_cast<size_t>(scale));
  return n + static_cast<size_t>(scale);
}

std::string Decimal::ToString() const {
  char buf[kMaxTextLength];
  return std::string(buf, Format(buf));
}

std::string Decimal::ToFixed(int decimals) const {
  Decimal r = Round(*this, decimals, MidpointRounding::AwayFromZero);
  std::string s = r.ToString();
  // Round adds no places, so short results are padded: 2.5 to two places gets one zero, 3 gets a
  // point and two zeros.
  if (r.scale() < decimals) {
    if (r.scale() == 0) s += '.';
    s.append(static_cast<size_t>(decimals - r.scale()), '0');
  }
  return s;
}

std::ostream& operator<<(std::ostream& os, const Decimal& d) {
  char buf[Decimal::kMaxTextLength];
  return os.write(buf, static_cast<std::streamsize>(d.Format(buf)));
}

// ---- conversions out -------------------------------------------------------------------------

int64_t Decimal::ToInt64() const {
  // Whole-number division cuts the fraction towards zero, so -2.9 gives -2.
  u128 m = A::Mantissa(*this) / kPow10U128.v[scale()];
  bool neg = negative() && m != 0;
  if (neg ? m > (u128{1} << 63) : m > static_cast<u128>(INT64_MAX)) ThrowOverflow();
  // The negative range reaches one further, to -2^63. The negation is done unsigned because 2^63
  // has no int64_t form.
  return neg ? static_cast<int64_t>(0 - static_cast<u64>(m)) : static_cast<int64_t>(m);
}

int32_t Decimal::ToInt32() const {
  u128 m = A::Mantissa(*this) / kPow10U128.v[scale()];
  bool neg = negative() && m != 0;
  if (neg ? m > (u128{1} << 31) : m > static_cast<u128>(INT32_MAX)) ThrowOverflow();
  return neg ? static_cast<int32_t>(0 - static_cast<u32>(m)) : static_cast<int32_t>(m);
}

double Decimal::ToDouble() const noexcept {
  char buf[kMaxTextLength];
  // Going through text lets from_chars round once to the nearest double; converting the mantissa
  // and then dividing by a power of ten could round twice.
  size_t n = Format(buf);
  double v = 0;
  std::from_chars(buf, buf + n, v);
  return v;
}

float Decimal::ToFloat() const noexcept {
  char buf[kMaxTextLength];
  size_t n = Format(buf);
  float v = 0;
  std::from_chars(buf, buf + n, v);
  return v;
}

// ---- rounding --------------------------------------------------------------------------------

namespace {
constexpr int kModeTruncate = 0, kModeFloor = 1, kModeCeiling = 2, kModeEven = 3, kModeAway = 4;
}

Decimal DecimalAccess::RoundTo(const Decimal& d, int decimals, int mode) {
  // Values with fewer places stay as they are. Beyond this line at least one digit goes, so q + 1
  // cannot reach 2^96.
  if (d.scale() <= decimals) return d;
  u128 m = Mantissa(d);
  u128 p = kPow10U128.v[d.scale() - decimals];
  u128 q = m / p;
  u128 r = m - q * p;
  bool up = false;
  // Modes act on the magnitude, so Floor of -1.2 raises 1 to 2 and yields -2. For 2.5 to no
  // places, q is 2 and r * 2 equals p = 10: Even stays at 2, Away gives 3.
  switch (mode) {
    case kModeTruncate: break;
    case kModeFloor: up = r != 0 && d.negative(); break;
    case kModeCeiling: up = r != 0 && !d.negative(); break;
    case kModeEven: up = r * 2 > p || (r * 2 == p && (q & 1) != 0); break;
    case kModeAway: up = r * 2 >= p; break;
  }
  return Make(q + (up ? 1 : 0), decimals, d.negative());
}

Decimal Decimal::Truncate(const Decimal& d) noexcept { return A::RoundTo(d, 0, kModeTruncate); }
Decimal Decimal::Floor(const Decimal& d) noexcept { return A::RoundTo(d, 0, kModeFloor); }
Decimal Decimal::Ceiling(const Decimal& d) noexcept { return A::RoundTo(d, 0, kModeCeiling); }

Decimal Decimal::Round(const Decimal& d, int decimals, MidpointRounding mode) {
  if (decimals < 0 || decimals > kMaxScale) throw std::out_of_range("Decimal places must be 0 to 28");
  return A::RoundTo(d, decimals, mode == MidpointRounding::ToEven ? kModeEven : kModeAway);
}

Decimal Decimal::Normalize(const Decimal& d) noexcept {
  u128 m = A::Mantissa(d);
  int scale = d.scale();
  if (m == 0) return A::Make(0, 0, d.negative());
  // Only fraction zeros go: 1.500 becomes 1.5, while 100 at scale 0 stays.
  while (scale > 0 && m % 10 == 0) {
    m /= 10;
    --scale;
  }
  return A::Make(m, scale, d.negative());
}

size_t Decimal::Hash() const noexcept {
  // Equal values must hash alike, so 1.0 and 1.00 are reduced to one form first, and a negative
  // zero is not inverted below.
  Decimal n = Normalize(*this);
  u64 h = n.lo_ * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<u64>(n.hi()) << 8 | n.scale()) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  if (n.negative() && !n.IsZero()) h = ~h;
  return static_cast<size_t>(h);
}

// ---- arithmetic ------------------------------------------------------------------------------

int Decimal::Compare(const Decimal& a, const Decimal& b) noexcept {
  int sa = a.Sign();
  int sb = b.Sign();
  if (sa != sb) return sa < sb ? -1 : 1;
  if (sa == 0) return 0;
  int mag;
  if (a.scale() == b.scale()) {
    u128 ma = A::Mantissa(a);
    u128 mb = A::Mantissa(b);
    mag = ma == mb ? 0 : (ma < mb ? -1 : 1);
  } else {
    Wide wa, wb;
    int scale;
    Align(a, b, wa, wb, scale);
    mag = decimal_detail::Compare(wa, wb);
  }
  return sa < 0 ? -mag : mag;
}

Decimal DecimalAccess::AddSigned(const Decimal& a, const Decimal& b, bool negateB) {
  const bool na = a.negative();
  // Subtraction is addition with b's sign turned: 1.5 - 0.25 takes 150 and 25 at scale 2, sees
  // unlike signs and gives 125, that is 1.25.
  const bool nb = b.negative() != negateB;
  u128 ma = Mantissa(a);
  u128 mb = Mantissa(b);
  int scale = a.scale();
  if (a.scale() != b.scale()) {
    // Bring the operand with fewer places to the other's scale; in 128 bits when that fits.
    const int diff = a.scale() > b.scale() ? a.scale() - b.scale() : b.scale() - a.scale();
    u128& up = a.scale() < b.scale() ? ma : mb;
    scale = std::max(a.scale(), b.scale());
    // A limit of 127 bits leaves room for the carry when the two mantissas are added.
    if (BitLength(up) + kPow10Bits.v[diff] > 127) {
      Wide wa, wb;
      Align(a, b, wa, wb, scale);
      if (na == nb) {
        wa.Add(wb);
        return FitOrThrow(wa, scale, Tail::Exact, na);
      }
      int c = decimal_detail::Compare(wa, wb);
      if (c == 0) return Make(0, scale, false);
      if (c > 0) {
        wa.Sub(wb);
        return FitOrThrow(wa, scale, Tail::Exact, na);
      }
      wb.Sub(wa);
      return FitOrThrow(wb, scale, Tail::Exact, nb);
    }
    up *= kPow10U128.v[diff];
  }
  if (na == nb) {
    u128 sum = ma + mb;  // both below 2^127
    if (sum < kMantissaLimit) return Make(sum, scale, na);
    return FitOrThrow(Wide(sum), scale, Tail::Exact, na);
  }
  if (ma >= mb) {
    u128 d = ma - mb;
    if (d < kMantissaLimit) return Make(d, scale, d == 0 ? false : na);
    return FitOrThrow(Wide(d), scale, Tail::Exact, na);
  }
  u128 d = mb - ma;
  if (d < kMantissaLimit) return Make(d, scale, nb);
  return FitOrThrow(Wide(d), scale, Tail::Exact, nb);
}

Decimal Decimal::AddSlow(const Decimal& a, const Decimal& b, bool negateB) { return A::AddSigned(a, b, negateB); }

Decimal Decimal::MultiplySlow(const Decimal& a, const Decimal& b) {
  const bool neg = a.negative() != b.negative();
  // Scales add: 1.5 * 0.25 is 15 * 25 = 375 at scale 3. The sum can reach 56, and Fit brings it
  // back to 28.
  const int scale = a.scale() + b.scale();
  if (a.hi() == 0 && b.hi() == 0) {
    u128 p = static_cast<u128>(a.lo_) * b.lo_;
    if (p < kMantissaLimit && scale <= kMaxScale) return A::Make(p, scale, neg);
    return A::FitOrThrow(Wide(p), scale, Tail::Exact, neg);
  }
  Wide p = decimal_detail::Multiply(Wide(A::Mantissa(a)), Wide(A::Mantissa(b)));
  return A::FitOrThrow(p, scale, Tail::Exact, neg);
}

// Division by a divisor below 2^64 whose dividend fits 128 bits once scaled: every step is one
// 128-by-64-bit division. False when the general path must take over.
bool DecimalAccess::DivideBy64(const Decimal& a, u64 d, int base, bool negative, Decimal& out) {
  u128 num = Mantissa(a);
  if (base < 0) {
    // A divisor with more places scales the dividend up: 5 / 0.25 becomes 500 / 25. Returning
    // false leaves the work to the Wide path in Divide.
    if (BitLength(num) + kPow10Bits.v[-base] > 128) return false;
    num *= kPow10U128.v[-base];
    base = 0;
  }
  u64 r;
  // Long division in two words: the high word's remainder is below d, as DivRem128 requires.
  u64 qHi = static_cast<u64>(num >> 64) / d;
  u64 q0 = DivRem128(static_cast<u64>(num >> 64) % d, static_cast<u64>(num), d, r);
  u128 q = (static_cast<u128>(qHi) << 64) | q0;
  int scale = base;
  if (r != 0) {
    // About 29 significant digits (or 28 places), 19 digits per step.
    int digits = q == 0 ? 0 : DigitCount(q);
    int extra = std::min(Decimal::kMaxScale - base, 29 - digits);
    while (extra > 0 && r != 0) {
      int step = std::min(extra, 19);
      // Each step draws the next digits from the remainder. As r < d and 10^19 < 2^64, the upper
      // word of t stays below d. For 1 / 3 the steps take 19 and 9 digits and leave 28 threes with
      // r = 1.
      u128 t = static_cast<u128>(r) * static_cast<u64>(kPow10U128.v[step]);
      u64 part = DivRem128(static_cast<u64>(t >> 64), static_cast<u64>(t), d, r);
      q = q * static_cast<u64>(kPow10U128.v[step]) + part;
      scale += step;
      extra -= step;
    }
    if (r == 0) {
      // Exact after all: drop trailing zeros down to the natural scale.
      while (scale > base && (q >> 64) != 0 && q % 10 == 0) {
        q /= 10;
        --scale;
      }
      // Once the high word is empty, 64-bit division does the rest. 1 / 8 arrives as 125 followed
      // by sixteen zeros at scale 19 and ends as 0.125.
      u64 small = static_cast<u64>(q);
      if ((q >> 64) == 0) {
        while (scale > base && small % 10 == 0) {
          small /= 10;
          --scale;
        }
        q = small;
      }
    }
  }
  // Compares r with d - r because 2 * r could overflow 64 bits.
  Tail tail = r == 0 ? Tail::Exact : (r < d - r ? Tail::Below : (r == d - r ? Tail::Half : Tail::Above));
  if (q < kMantissaLimit && scale <= Decimal::kMaxScale) {
    if (tail == Tail::Above || (tail == Tail::Half && (q & 1) != 0)) ++q;
    if (q < kMantissaLimit) {
      out = Make(q, scale, negative);
      return true;
    }
    // Takes the increment back, since Fit must round the unrounded quotient with tail itself.
    --q;
  }
  if (!Fit(Wide(q), scale, tail, negative, out)) ThrowOverflow();
  return true;
}

Decimal Decimal::Divide(const Decimal& a, const Decimal& b) {
  if (b.IsZero()) throw std::domain_error("Attempted to divide by zero.");
  const bool neg = a.negative() != b.negative();
  if (b.hi() == 0) {
    Decimal out;
    if (A::DivideBy64(a, b.lo_, a.scale() - b.scale(), neg, out)) return out;
  }
  int base = a.scale() - b.scale();
  Wide num(A::Mantissa(a));
  const Wide den(A::Mantissa(b));
  if (base < 0) {
    num.MulPow10(-base);
    base = 0;
  }
  Wide q, r;
  DivMod(num, den, q, r);
  if (r.IsZero()) return A::FitOrThrow(q, base, Tail::Exact, neg);

  // Not exact at this scale: extend to about 29 significant digits (or 28 places).
  int digits = q.Fits96() ? DigitCount(q.ToU128()) : 30;
  int extra = std::min(kMaxScale - base, 29 - digits);
  Tail tail;
  int scale = base;
  if (extra > 0) {
    // Only the remainder is divided further, which yields the next extra digits; q is scaled up to
    // make room for them.
    r.MulPow10(extra);
    Wide q2, r2;
    DivMod(r, den, q2, r2);
    q.MulPow10(extra);
    q.Add(q2);
    scale += extra;
    r = r2;
  }
  if (r.IsZero()) {
    tail = Tail::Exact;
    // Exact with fewer places than computed: drop the trailing zeros down to the natural scale.
    while (scale > base) {
      // Works on a copy because DivSmall changes it; q stays as it is once a non-zero digit would
      // be lost.
      Wide t = q;
      if (t.DivSmall(10) != 0) break;
      q = t;
      --scale;
    }
  } else {
    Wide twice = r;
    twice.ShiftLeft1();
    int c = decimal_detail::Compare(twice, den);
    tail = c < 0 ? Tail::Below : (c == 0 ? Tail::Half : Tail::Above);
  }
  return A::FitOrThrow(q, scale, tail, neg);
}

Decimal Decimal::Remainder(const Decimal& a, const Decimal& b) {
  if (b.IsZero()) throw std::domain_error("Attempted to divide by zero.");
  Wide wa, wb;
  int scale;
  // At a common scale the whole-number remainder is the answer: 5.5 and 2 become 55 and 20,
  // leaving 15, that is 1.5. It takes the sign of a, so -7 and 3 give -1.
  Align(a, b, wa, wb, scale);
  Wide q, r;
  DivMod(wa, wb, q, r);
  return A::FitOrThrow(r, scale, Tail::Exact, a.negative());
}

}  // namespace platform
