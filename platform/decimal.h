// Decimal amount: a 96-bit unsigned integer mantissa, a sign and a scale of 0 to 28 (the number of
// decimal places), so the value is (-1)^sign × mantissa ÷ 10^scale.
//
// The scale is part of the value's identity for printing (1.50 prints "1.50") but not for comparison
// (1.5 == 1.50). Arithmetic results are exact when they fit; otherwise they are rounded to the nearest
// value with at most 28 decimal places whose mantissa fits 96 bits, ties to even. A result whose
// integer part does not fit throws std::overflow_error; division by zero throws std::domain_error.
//
// Text is invariant: an optional sign, digits, an optional '.' with digits, and an optional exponent
// ("1.5e3", "2E-2"). Surrounding ASCII white space is allowed; no digit grouping. Text with more
// digits than fit is rounded like arithmetic results (ties to even). ToString() writes plain notation
// keeping the scale, never an exponent, and never a sign on zero.
//
// A plain 16-byte value type: no heap, trivially copyable.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace platform {

enum class MidpointRounding {
  ToEven,        // 2.5 -> 2, 3.5 -> 4
  AwayFromZero,  // 2.5 -> 3, -2.5 -> -3
};

class Decimal {
 public:
  static constexpr int kMaxScale = 28;

  static const Decimal Zero;
  static const Decimal One;
  static const Decimal MinusOne;
  static const Decimal MaxValue;  //  79228162514264337593543950335
  static const Decimal MinValue;  // -79228162514264337593543950335

  constexpr Decimal() = default;

  // Any integer type converts exactly (every 64-bit integer fits).
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  constexpr Decimal(T value) {  // NOLINT: implicit like an integer literal
    if constexpr (std::is_signed_v<T>) {
      if (value < 0) {
        word_ = kSignBit;
        lo_ = static_cast<uint64_t>(0) - static_cast<uint64_t>(static_cast<int64_t>(value));
        return;
      }
    }
    lo_ = static_cast<uint64_t>(value);
  }

  // Single precision rounded to 7 significant digits, double to 15 (then trailing zeros of the
  // fraction dropped): Decimal(1.07f) is exactly 1.07. Values below 1e-28 in magnitude give zero;
  // NaN, infinities and magnitudes above MaxValue throw std::overflow_error.
  explicit Decimal(float value) : Decimal(FromFloat(value)) {}
  explicit Decimal(double value) : Decimal(FromDouble(value)) {}
  static Decimal FromFloat(float value);
  static Decimal FromDouble(double value);

  // From raw parts: mantissa = hi:mid:lo (32 bits each). scale must be 0..28 (else
  // std::out_of_range).
  static Decimal FromParts(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, int scale);
  // unscaled ÷ 10^scale, e.g. FromScaled(150, 2) is 1.50. scale must be 0..28.
  static Decimal FromScaled(int64_t unscaled, int scale);
  // 10^exponent for exponent 0..28 (else std::out_of_range).
  static Decimal Pow10(int exponent);

  // Text.
  static bool TryParse(std::string_view text, Decimal& out) noexcept;
  // Throws std::invalid_argument for malformed text, std::overflow_error when out of range.
  static Decimal Parse(std::string_view text);
  std::string ToString() const;
  // Writes ToString() into buf (at least kMaxTextLength bytes); returns the length. No allocation.
  static constexpr size_t kMaxTextLength = 32;
  size_t Format(char* buf) const noexcept;
  // Rounded half away from zero to `decimals` places (0..28, else std::out_of_range) and written
  // with exactly that many places: 999.999 -> "1000.00", 1 -> "1.00", with 0 places 999.5 -> "1000".
  std::string ToFixed(int decimals) const;

  // Parts.
  constexpr int Scale() const noexcept { return scale(); }
  constexpr bool IsNegative() const noexcept { return negative() && !IsZero(); }
  constexpr bool IsZero() const noexcept { return lo_ == 0 && hi() == 0; }
  constexpr int Sign() const noexcept { return IsZero() ? 0 : (negative() ? -1 : 1); }
  constexpr uint32_t Lo() const noexcept { return static_cast<uint32_t>(lo_); }
  constexpr uint32_t Mid() const noexcept { return static_cast<uint32_t>(lo_ >> 32); }
  constexpr uint32_t Hi() const noexcept { return hi(); }

  // Conversions out. Integer conversions truncate toward zero and throw std::overflow_error when
  // the truncated value does not fit. ToDouble/ToFloat give the nearest value.
  int32_t ToInt32() const;
  int64_t ToInt64() const;
  double ToDouble() const noexcept;
  float ToFloat() const noexcept;

  // Rounding. Results keep the sign; Truncate/Floor/Ceiling give scale 0.
  static Decimal Truncate(const Decimal& d) noexcept;  // toward zero: 2.7 -> 2, -2.7 -> -2
  static Decimal Floor(const Decimal& d) noexcept;     // toward -inf
  static Decimal Ceiling(const Decimal& d) noexcept;   // toward +inf
  // To `decimals` places (0..28, else std::out_of_range); a value with fewer places is returned
  // unchanged (Round(1.5, 3) stays 1.5).
  static Decimal Round(const Decimal& d, int decimals = 0,
                       MidpointRounding mode = MidpointRounding::ToEven);
  // Same value with the fewest decimal places (1.500 -> 1.5, 100 stays 100).
  static Decimal Normalize(const Decimal& d) noexcept;
  static Decimal Abs(const Decimal& d) noexcept {
    Decimal r = d;
    r.word_ &= ~kSignBit;
    return r;
  }

  // Arithmetic.
  static Decimal Add(const Decimal& a, const Decimal& b) { return AddSigned(a, b, false); }
  static Decimal Subtract(const Decimal& a, const Decimal& b) { return AddSigned(a, b, true); }
  static Decimal Multiply(const Decimal& a, const Decimal& b) {
    // Mantissas below 2^64 whose product fits 96 bits at no more than 28 places stay inline.
    if (((a.word_ | b.word_) & kHiMask) == 0) {
      __extension__ typedef unsigned __int128 u128;
      const u128 p = static_cast<u128>(a.lo_) * b.lo_;
      const uint64_t hi = static_cast<uint64_t>(p >> 64);
      // At most 56 places, so the sum stays in the scale's 8 bits.
      const uint64_t scale = (a.word_ & kScaleMask) + (b.word_ & kScaleMask);
      if ((hi >> 32) == 0 && scale <= static_cast<uint64_t>(kMaxScale) << kScaleShift) {
        return Decimal(static_cast<uint64_t>(p), hi | scale | ((a.word_ ^ b.word_) & kSignBit), Raw{});
      }
    }
    return MultiplySlow(a, b);
  }
  static Decimal Divide(const Decimal& a, const Decimal& b);
  // a − b × Truncate(a ÷ b), the sign of a; scale is the larger of the two.
  static Decimal Remainder(const Decimal& a, const Decimal& b);
  // -1, 0, 1; scale ignored.
  static int Compare(const Decimal& a, const Decimal& b) noexcept;

  constexpr Decimal operator-() const noexcept {
    Decimal r = *this;
    r.word_ ^= kSignBit;
    return r;
  }
  constexpr Decimal operator+() const noexcept { return *this; }
  friend Decimal operator+(const Decimal& a, const Decimal& b) { return Add(a, b); }
  friend Decimal operator-(const Decimal& a, const Decimal& b) { return Subtract(a, b); }
  friend Decimal operator*(const Decimal& a, const Decimal& b) { return Multiply(a, b); }
  friend Decimal operator/(const Decimal& a, const Decimal& b) { return Divide(a, b); }
  friend Decimal operator%(const Decimal& a, const Decimal& b) { return Remainder(a, b); }
  Decimal& operator+=(const Decimal& b) { return *this = Add(*this, b); }
  Decimal& operator-=(const Decimal& b) { return *this = Subtract(*this, b); }
  Decimal& operator*=(const Decimal& b) { return *this = Multiply(*this, b); }
  Decimal& operator/=(const Decimal& b) { return *this = Divide(*this, b); }
  Decimal& operator%=(const Decimal& b) { return *this = Remainder(*this, b); }
  Decimal& operator++() { return *this = Add(*this, One); }
  Decimal& operator--() { return *this = Subtract(*this, One); }

  friend bool operator==(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) == 0; }
  // Weak: 1.5 and 1.50 are equivalent but print differently.
  friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept {
    int c = Compare(a, b);
    return c < 0 ? std::weak_ordering::less
                 : (c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
  }

  // Equal values hash alike whatever their scale.
  size_t Hash() const noexcept;

  friend std::ostream& operator<<(std::ostream& os, const Decimal& d);

 private:
  // The word above the low 64 bits of the mantissa: its high 32 bits, the scale and the sign.
  static constexpr uint64_t kHiMask = 0xFFFFFFFFull;
  static constexpr int kScaleShift = 32;
  static constexpr uint64_t kScaleMask = uint64_t{0xFF} << kScaleShift;
  static constexpr uint64_t kSignBit = uint64_t{1} << 63;
  static constexpr uint64_t Word(uint32_t hi, int scale, bool negative) {
    return hi | static_cast<uint64_t>(scale) << kScaleShift | (negative ? kSignBit : 0);
  }
  struct Raw {};
  constexpr Decimal(uint64_t lo, uint64_t word, Raw) : lo_(lo), word_(word) {}
  constexpr Decimal(uint64_t lo, uint32_t hi, int scale, bool negative)
      : lo_(lo), word_(Word(hi, scale, negative)) {}
  constexpr uint32_t hi() const { return static_cast<uint32_t>(word_); }
  constexpr int scale() const { return static_cast<int>((word_ & kScaleMask) >> kScaleShift); }
  constexpr bool negative() const { return (word_ & kSignBit) != 0; }
  friend struct DecimalAccess;

  // Sums and differences whose operands have the same scale, or mantissas below 2^64 and scales
  // at most 19 places apart, and whose result needs no rounding, stay inline in 64-bit steps; the
  // rest go out of line.
  static Decimal AddSlow(const Decimal& a, const Decimal& b, bool negateB);
  static Decimal MultiplySlow(const Decimal& a, const Decimal& b);
  static Decimal AddSigned(const Decimal& a, const Decimal& b, bool negateB) {
    __extension__ typedef unsigned __int128 u128;
    static constexpr uint64_t kPow10[20] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull,
                                            10000000000000000000ull};
    const uint64_t wa = a.word_;
    const uint64_t wb = b.word_ ^ (negateB ? kSignBit : 0);
    // Both operands as 128-bit hi:lo, at the result's scale; `word` holds that scale and a's sign.
    uint64_t alo = a.lo_, ahi = wa & kHiMask;
    uint64_t blo = b.lo_, bhi = wb & kHiMask;
    uint64_t word = wa & ~kHiMask;
    if (((wa ^ wb) & kScaleMask) != 0) {
      if ((ahi | bhi) != 0) return AddSlow(a, b, negateB);
      const int sa = a.scale(), sb = b.scale();
      if (sa < sb) {
        if (sb - sa > 19) return AddSlow(a, b, negateB);
        const u128 p = static_cast<u128>(alo) * kPow10[sb - sa];  // below 2^64 · 10^19
        alo = static_cast<uint64_t>(p);
        ahi = static_cast<uint64_t>(p >> 64);
        word = (wb & kScaleMask) | (wa & kSignBit);
      } else {
        if (sa - sb > 19) return AddSlow(a, b, negateB);
        const u128 p = static_cast<u128>(blo) * kPow10[sa - sb];
        blo = static_cast<uint64_t>(p);
        bhi = static_cast<uint64_t>(p >> 64);
      }
    }
    uint64_t lo, hi;
    if (((wa ^ wb) & kSignBit) == 0) {
      // Cannot wrap: both high parts are below 2^32, or one is 0 and the other below 10^19.
      hi = ahi + bhi + __builtin_add_overflow(alo, blo, &lo);
    } else {
      const bool borrow = __builtin_sub_overflow(alo, blo, &lo);
      if (__builtin_sub_overflow(ahi, bhi + borrow, &hi)) {
        // b is the larger: negate the wrapped difference, the result takes b's sign.
        lo = 0 - lo;
        hi = ~hi + (lo == 0);
        word ^= kSignBit;
      } else if ((lo | hi) == 0) {
        word &= ~kSignBit;  // x - x is +0
      }
    }
    if ((hi >> 32) != 0) return AddSlow(a, b, negateB);
    return Decimal(lo, word | hi, Raw{});
  }

  uint64_t lo_ = 0;    // low 64 bits of the mantissa
  uint64_t word_ = 0;  // high 32 bits of the mantissa, then the scale (8 bits), the sign in bit 63
};

inline constexpr Decimal Decimal::Zero{};
inline constexpr Decimal Decimal::One{1};
inline constexpr Decimal Decimal::MinusOne{-1};
inline constexpr Decimal Decimal::MaxValue{~uint64_t{0}, ~uint32_t{0}, 0, false};
inline constexpr Decimal Decimal::MinValue{~uint64_t{0}, ~uint32_t{0}, 0, true};

}  // namespace platform

template <>
struct std::hash<platform::Decimal> {
  size_t operator()(const platform::Decimal& d) const noexcept { return d.Hash(); }
};
