// Fixed-size unsigned integers for the intermediate results of decimal arithmetic: little-endian
// 32-bit limbs, no heap. Internal to the decimal implementation.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

namespace platform::decimal_detail {

using u32 = uint32_t;
using u64 = uint64_t;
using u128 = unsigned __int128;

// 10^9 is the largest power of ten below 2^32, which is why MulPow10 works in steps of nine
// digits.
inline constexpr u32 kPow10U32[10] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};

// 10^0 .. 10^38 (all that fit 128 bits).
struct Pow10Table {
  u128 v[39];
  constexpr Pow10Table() : v() {
    v[0] = 1;
    for (int i = 1; i < 39; ++i) v[i] = v[i - 1] * 10;
  }
};
inline constexpr Pow10Table kPow10U128{};

// Number of decimal digits of v (0 for 0).
inline int DigitCount(u128 v) {
  // Counts the powers of ten that are at most v: 999 passes 1, 10 and 100 and stops at 1000,
  // giving 3. The bound is tested first, so values from 10^38 up give 39 without reading past the
  // table.
  int d = 0;
  while (d < 39 && v >= kPow10U128.v[d]) ++d;
  return d;
}

// Limbs at and above n hold no defined value and must be written before they are read. Methods
// that grow the number store to w[n++] without a bounds check, so callers must keep results within
// 12 limbs (384 bits).
struct Wide {
  static constexpr int kLimbs = 12;
  u32 w[kLimbs];
  int n = 0;  // limbs in use; w[n-1] != 0 unless n == 0

  Wide() = default;
  explicit Wide(u128 v) {
    n = 0;
    while (v != 0) {
      w[n++] = static_cast<u32>(v);
      v >>= 32;
    }
  }
  bool IsZero() const { return n == 0; }
  bool FitsU128() const { return n <= 4; }
  bool Fits96() const { return n <= 3; }
  // Needs FitsU128(): with more than four limbs the upper ones are shifted out and lost.
  u128 ToU128() const {
    u128 v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 32) | w[i];
    return v;
  }
  int BitLength() const { return n == 0 ? 0 : 32 * (n - 1) + (32 - std::countl_zero(w[n - 1])); }
  void Trim() {
    while (n > 0 && w[n - 1] == 0) --n;
  }
  void MulSmall(u32 m) {
    u64 carry = 0;
    for (int i = 0; i < n; ++i) {
      // Cannot overflow: the largest case is (2^32 − 1)^2 + (2^32 − 1), below 2^64.
      u64 p = static_cast<u64>(w[i]) * m + carry;
      w[i] = static_cast<u32>(p);
      carry = p >> 32;
    }
    if (carry != 0) w[n++] = static_cast<u32>(carry);
    // A zero factor leaves only zero limbs; n is reset so that w[n-1] != 0 still holds.
    if (m == 0) n = 0;
  }
  void MulPow10(int k) {
    // k = 20 multiplies by 10^9 twice and then by 10^2.
    while (k >= 9) {
      MulSmall(kPow10U32[9]);
      k -= 9;
    }
    if (k > 0) MulSmall(kPow10U32[k]);
  }
  // Divides in place, returns the remainder. d != 0.
  u32 DivSmall(u32 d) {
    u64 rem = 0;
    for (int i = n - 1; i >= 0; --i) {
      // rem is below d, so cur / d fits one limb.
      u64 cur = (rem << 32) | w[i];
      w[i] = static_cast<u32>(cur / d);
      rem = cur % d;
    }
    Trim();
    return static_cast<u32>(rem);
  }
  void AddSmall(u32 a) {
    u64 carry = a;
    for (int i = 0; i < n && carry != 0; ++i) {
      u64 s = static_cast<u64>(w[i]) + carry;
      w[i] = static_cast<u32>(s);
      carry = s >> 32;
    }
    if (carry != 0) w[n++] = static_cast<u32>(carry);
  }
  void Add(const Wide& b) {
    int m = std::max(n, b.n);
    u64 carry = 0;
    for (int i = 0; i < m; ++i) {
      u64 s = carry + (i < n ? w[i] : 0u) + (i < b.n ? b.w[i] : 0u);
      w[i] = static_cast<u32>(s);
      carry = s >> 32;
    }
    n = m;
    if (carry != 0) w[n++] = static_cast<u32>(carry);
  }
  // *this -= b; requires *this >= b.
  void Sub(const Wide& b) {
    int64_t borrow = 0;
    for (int i = 0; i < n; ++i) {
      // A negative difference means this limb borrows from the next; the cast to u32 wraps it to
      // the correct limb value.
      int64_t d = static_cast<int64_t>(w[i]) - (i < b.n ? b.w[i] : 0u) - borrow;
      borrow = d < 0 ? 1 : 0;
      w[i] = static_cast<u32>(d);
    }
    Trim();
  }
  void ShiftLeft1() {
    u32 carry = 0;
    for (int i = 0; i < n; ++i) {
      u32 next = w[i] >> 31;
      w[i] = (w[i] << 1) | carry;
      carry = next;
    }
    if (carry != 0) w[n++] = carry;
  }
};

inline int Compare(const Wide& a, const Wide& b) {
  // Deciding by limb count works only because both operands are trimmed.
  if (a.n != b.n) return a.n < b.n ? -1 : 1;
  for (int i = a.n - 1; i >= 0; --i) {
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  }
  return 0;
}

inline Wide Multiply(const Wide& a, const Wide& b) {
  Wide r;
  if (a.n == 0 || b.n == 0) return r;
  // a.n + b.n must not exceed kLimbs, even if the top limb turns out to be zero and is trimmed.
  r.n = a.n + b.n;
  std::fill(r.w, r.w + r.n, 0u);
  for (int i = 0; i < a.n; ++i) {
    u64 carry = 0;
    for (int j = 0; j < b.n; ++j) {
      u64 t = static_cast<u64>(a.w[i]) * b.w[j] + r.w[i + j] + carry;
      r.w[i + j] = static_cast<u32>(t);
      carry = t >> 32;
    }
    r.w[i + b.n] = static_cast<u32>(carry);
  }
  r.Trim();
  return r;
}

// q = u / v, r = u % v (long division with normalised divisor). v != 0.
inline void DivMod(const Wide& u, const Wide& v, Wide& q, Wide& r) {
  // The general path reads vn[n - 2], so a one-limb divisor has to be handled here.
  if (v.n == 1) {
    q = u;
    r = Wide(q.DivSmall(v.w[0]));
    return;
  }
  if (Compare(u, v) < 0) {
    // q is cleared before u is copied, so q must not be the same object as u.
    q = Wide();
    r = u;
    return;
  }
  const int m = u.n;
  const int n = v.n;
  // Shifting both numbers left by s sets the divisor's top bit, which keeps each quotient estimate
  // at most two too large. The s != 0 tests avoid a shift by 32, undefined for a 32-bit limb.
  const int s = std::countl_zero(v.w[n - 1]);
  u32 vn[Wide::kLimbs];
  u32 un[Wide::kLimbs + 1];
  for (int i = n - 1; i > 0; --i) {
    vn[i] = (v.w[i] << s) | (s != 0 ? v.w[i - 1] >> (32 - s) : 0u);
  }
  vn[0] = v.w[0] << s;
  un[m] = s != 0 ? u.w[m - 1] >> (32 - s) : 0u;
  for (int i = m - 1; i > 0; --i) {
    un[i] = (u.w[i] << s) | (s != 0 ? u.w[i - 1] >> (32 - s) : 0u);
  }
  un[0] = u.w[0] << s;

  q.n = m - n + 1;
  constexpr u64 kBase = u64{1} << 32;
  for (int j = m - n; j >= 0; --j) {
    u64 num = (static_cast<u64>(un[j + n]) << 32) | un[j + n - 1];
    u64 qhat = num / vn[n - 1];
    u64 rhat = num % vn[n - 1];
    // Lowers the estimate using the divisor's second limb. Once rhat reaches 2^32 the test could
    // not succeed again, and rhat << 32 would lose bits.
    while (qhat >= kBase || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
      --qhat;
      rhat += vn[n - 1];
      if (rhat >= kBase) break;
    }
    int64_t k = 0;
    int64_t t = 0;
    for (int i = 0; i < n; ++i) {
      u64 p = qhat * vn[i];
      t = static_cast<int64_t>(un[i + j]) - k - static_cast<int64_t>(p & 0xFFFFFFFFu);
      un[i + j] = static_cast<u32>(t);
      k = static_cast<int64_t>(p >> 32) - (t >> 32);
    }
    t = static_cast<int64_t>(un[j + n]) - k;
    un[j + n] = static_cast<u32>(t);
    // The estimate was still one too large: add the divisor back once, the final carry cancelling
    // the borrow in the top limb.
    if (t < 0) {
      --qhat;
      u64 c = 0;
      for (int i = 0; i < n; ++i) {
        u64 sum = static_cast<u64>(un[i + j]) + vn[i] + c;
        un[i + j] = static_cast<u32>(sum);
        c = sum >> 32;
      }
      un[j + n] += static_cast<u32>(c);
    }
    q.w[j] = static_cast<u32>(qhat);
  }
  q.Trim();
  r.n = n;
  for (int i = 0; i < n; ++i) {
    // The remainder is left in the low n limbs of un, still scaled by 2^s, so it is shifted back.
    r.w[i] = (un[i] >> s) | (s != 0 ? un[i + 1] << (32 - s) : 0u);
  }
  r.Trim();
}

}  // namespace platform::decimal_detail
