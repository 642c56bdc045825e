// libFuzzer target: decimal text parsing, printing and arithmetic on whatever parses.
// Input: one number, or two separated by a line feed. Invariants that fail trap.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/decimal.h"

namespace {

using platform::Decimal;

// Traps rather than asserts, so a broken invariant also stops a build with NDEBUG set, and
// libFuzzer reports the input that caused it.
void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Parse agrees with TryParse and throws only the documented exceptions.
bool ParseBoth(std::string_view text, Decimal& out) {
  bool ok = Decimal::TryParse(text, out);
  try {
    Decimal p = Decimal::Parse(text);
    Check(ok && p.ToString() == out.ToString());
  } catch (const std::invalid_argument&) {
    Check(!ok);
  } catch (const std::overflow_error&) {
    Check(!ok);
  }
  return ok;
}

void Single(const Decimal& a) {
  std::string text = a.ToString();
  Check(text.size() <= Decimal::kMaxTextLength);
  Decimal back;
  Check(Decimal::TryParse(text, back));
  Check(back.ToString() == text && back.Scale() == a.Scale() && back == a);
  Check(Decimal::Normalize(a) == a && a.Hash() == Decimal::Normalize(a).Hash());
  Check(a + Decimal::Zero == a && a * Decimal::One == a && (a - a).IsZero() && -(-a) == a);
  if (!a.IsZero()) Check(a / a == Decimal::One);
  Decimal t = Decimal::Truncate(a);
  // Truncation drops the fraction towards zero: -2.7 gives -2, whose size is no larger and whose
  // distance of 0.7 stays below one.
  Check(Decimal::Abs(t) <= Decimal::Abs(a) && Decimal::Abs(a - t) < Decimal::One);
  Check(Decimal::Floor(a) <= a && a <= Decimal::Ceiling(a));
  for (int places = 0; places <= Decimal::kMaxScale; places += 3) {
    Decimal r = Decimal::Round(a, places, platform::MidpointRounding::AwayFromZero);
    Check(r.Scale() <= places || r.Scale() == a.Scale());
    std::string fixed = a.ToFixed(places);
    Check(!fixed.empty());
  }
  (void)a.ToDouble();
  (void)a.ToFloat();
  try {
    (void)a.ToInt64();
  } catch (const std::overflow_error&) {
  }
  try {
    // Going through double may round a value near the limit up past it, so overflow is an accepted
    // outcome here.
    Decimal d(a.ToDouble());
    (void)d;
  } catch (const std::overflow_error&) {
  }
}

// Runs one operation and requires its result to survive a trip through text. Overflow and domain
// errors count as valid outcomes, so Pair can pass large operands and a zero divisor.
template <typename Op>
void Guarded(Op op) {
  try {
    Decimal r = op();
    Decimal back;
    Check(Decimal::TryParse(r.ToString(), back) && back == r && r.Scale() <= Decimal::kMaxScale);
  } catch (const std::overflow_error&) {
  } catch (const std::domain_error&) {
  }
}

void Pair(const Decimal& a, const Decimal& b) {
  Guarded([&] { return a + b; });
  Guarded([&] { return a - b; });
  Guarded([&] { return a * b; });
  Guarded([&] { return a / b; });
  Guarded([&] { return a % b; });
  // Ordering agrees with the sign of the difference of the quarters (which cannot overflow).
  Decimal ha = a / 4, hb = b / 4;
  int c = Decimal::Compare(ha, hb);
  Decimal diff = ha - hb;
  // Demands the same number, not just the same sign. Quartering may round close neighbours
  // together, so equality of the full values is checked separately below.
  Check(c == diff.Sign());
  Check((a == b) == (Decimal::Compare(a, b) == 0));
  if (a == b) Check(a.Hash() == b.Hash());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t nl = input.find('\n');
  Decimal a, b;
  bool okA = ParseBoth(input.substr(0, nl), a);
  if (okA) Single(a);
  if (nl == std::string_view::npos) {
    if (okA) {
      // A lone number still gets arithmetic: a fixed partner, then the largest value on the left
      // to push sums towards overflow.
      Pair(a, Decimal::Parse("1.07"));
      Pair(Decimal::MaxValue, a);
    }
    return 0;
  }
  // Splits at the first line feed only: an input of 1, 2 and 3 on separate lines gives "1" and
  // then "2", line feed, "3".
  bool okB = ParseBoth(input.substr(nl + 1), b);
  if (okB) Single(b);
  if (okA && okB) Pair(a, b);
  return 0;
}
