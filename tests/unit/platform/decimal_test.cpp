/*
 * Checks a decimal number made of a 96-bit mantissa, a sign and a scale of 0 to 28 places. The
 * table tests build operands from text with D, run them through Apply or a conversion, and mostly
 * compare the printed result, because printing shows the scale while == ignores it. Later tests
 * walk through coin displays, price rises and level rewards as chains of the same operations. The
 * last two draw operands from fixed seeds: one checks printing, parsing and ordering against each
 * other, the other checks sums against ExactSumText, which works on digit strings and leaves the
 * rounding to the parser.
 */
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

namespace {

using platform::Decimal;
using platform::MidpointRounding;

// Parse throws on bad text, so a mistyped literal in a table fails the test instead of passing as
// some other number.
Decimal D(const char* text) { return Decimal::Parse(text); }

struct TextCase {
  const char* in;
  const char* out;
};

// An exponent shifts the scale: 1.5E-2 is 15 with 1 + 2 = 3 places, so 0.015, and 2.50e+1 is 250
// with 2 - 1 = 1 place, so 25.0. The scale cannot go below zero, so 1e3 becomes the mantissa 1000.
// Zero loses its minus but keeps its places.
TEST(Decimal, ParseAndPrintKeepTheScale) {
  const TextCase cases[] = {
      {"1.50", "1.50"},
      {"0", "0"},
      {"-0", "0"},
      {"-0.00", "0.00"},
      {"007", "7"},
      {"0.001", "0.001"},
      {".5", "0.5"},
      {"1.", "1"},
      {"+3", "3"},
      {"-12.340", "-12.340"},
      {" \t12\n", "12"},
      {"1e3", "1000"},
      {"1.5E-2", "0.015"},
      {"2.50e+1", "25.0"},
      {"0e10", "0"},
      {"79228162514264337593543950335", "79228162514264337593543950335"},
      {"-79228162514264337593543950335", "-79228162514264337593543950335"},
      {"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
      {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
      // More digits than fit: rounded to nearest, ties to even.
      {"0.00000000000000000000000000001", "0.0000000000000000000000000000"},
      {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
      {"0.000000000000000000000000000051", "0.0000000000000000000000000001"},
      {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
      {"1.00000000000000000000000000005", "1.0000000000000000000000000000"},
      {"1.00000000000000000000000000015", "1.0000000000000000000000000002"},
      {"9.00000000000000000000000000001", "9.000000000000000000000000000"},
      {"79228162514264337593543950334.5", "79228162514264337593543950334"},
      {"79228162514264337593543950334.50000000000000000000000000000000000000000000001",
       "79228162514264337593543950335"},
      {"1e-100000", "0.0000000000000000000000000000"},
  };
  // TryParse and Parse are held to the same expected text, so the two entry points cannot drift
  // apart.
  for (const auto& c : cases) {
    Decimal d;
    ASSERT_TRUE(Decimal::TryParse(c.in, d)) << c.in;
    EXPECT_EQ(d.ToString(), c.out) << c.in;
    EXPECT_EQ(Decimal::Parse(c.in).ToString(), c.out) << c.in;
  }
}

TEST(Decimal, RejectsMalformedAndOutOfRangeText) {
  // Malformed text must raise invalid_argument, which keeps it apart from well-formed text that is
  // too large. A sign, a point or an exponent mark without digits counts as malformed, and so does
  // anything left over after the number.
  const char* malformed[] = {"",   " ",   "abc",  "1.2.3", "--1", "+-1", "1e",  "1e+", "0x10",
                             "1,000", "1 2", ".",  "-",     "+.",  "NaN", "inf", "1e5x", "\xff"};
  for (const char* s : malformed) {
    // Starts at a non-zero value so that a parser which clears its output before failing would be
    // noticed.
    Decimal d = Decimal::One;
    EXPECT_FALSE(Decimal::TryParse(s, d)) << s;
    EXPECT_EQ(d, Decimal::One) << "output untouched on failure";
    EXPECT_THROW(Decimal::Parse(s), std::invalid_argument) << s;
  }
  // The first entry is 2^96, one past the largest mantissa. The one ending in 335.5 is a tie: the
  // last digit 5 is odd, so rounding to even goes up to 2^96, which no longer fits.
  const char* tooLarge[] = {"79228162514264337593543950336", "-79228162514264337593543950336",
                            "79228162514264337593543950335.5", "1e29", "123456789012345678901234567890",
                            "1e100000"};
  for (const char* s : tooLarge) {
    Decimal d;
    EXPECT_FALSE(Decimal::TryParse(s, d)) << s;
    EXPECT_THROW(Decimal::Parse(s), std::overflow_error) << s;
  }
}

struct OpCase {
  const char* a;
  // One of + - * / or %, turned into the real operator by Apply.
  char op;
  const char* b;
  const char* result;  // nullptr: overflow
};

// Lets one table drive five operators. The default branch is the remainder, so an unknown
// character in a table would run as % and not be reported.
Decimal Apply(const Decimal& a, char op, const Decimal& b) {
  switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '/': return a / b;
    default: return a % b;
  }
}

// Sums take the larger scale: 1.5 + 1.50 is 150 + 150 = 300 at two places, so 3.00. Products add
// the scales: 107 * 1.07 is 11449 at two places, so 114.49. When the exact mantissa passes 96 bits
// or the scale passes 28, places are dropped with ties to even, and overflow is left for results
// whose whole part does not fit.
TEST(Decimal, ArithmeticMatchesKnownResults) {
  // This is 2^96 - 1, the largest mantissa. Adding 0.4 rounds back to it, while adding 0.5 is a
  // tie that rounds up from the odd last digit and overflows.
  const char* max = "79228162514264337593543950335";
  const OpCase cases[] = {
      {"1.5", '+', "1.50", "3.00"},
      {"0.1", '+', "0.2", "0.3"},
      {"1", '-', "1", "0"},
      {"1.0", '-', "1", "0.0"},
      {"-1.5", '+', "1.5", "0.0"},
      {"-2", '-', "-5", "3"},
      {"1", '+', "0.0000000000000000000000000001", "1.0000000000000000000000000001"},
      {"9", '+', "0.0000000000000000000000000001", "9.000000000000000000000000000"},
      {"10000000000000000000000000000", '+', "0.1", "10000000000000000000000000000"},
      {max, '+', "0.4", max},
      {max, '+', "0.5", nullptr},
      {max, '+', "1", nullptr},
      {"-79228162514264337593543950335", '-', "1", nullptr},
      {max, '-', max, "0"},
      // Carries and borrows across the low 64 bits, and a negative difference.
      {"18446744073709551615", '+', "1", "18446744073709551616"},
      {"4294967295.9999999999", '+', "0.0000000001", "4294967296.0000000000"},
      {"18446744073709551616", '-', "1", "18446744073709551615"},
      {"1", '-', "18446744073709551616", "-18446744073709551615"},
      // Scales brought together: past 64 bits, 19 and 20 places apart, past 96 bits (rounded,
      // ties to even), and a 96-bit operand.
      {"18446744073709551615", '+', "0.1", "18446744073709551615.1"},
      {"18446744073709551615", '-', "0.1", "18446744073709551614.9"},
      {"1", '+', "0.0000000000000000001", "1.0000000000000000001"},
      {"1", '+', "0.00000000000000000001", "1.00000000000000000001"},
      {"18446744073709551615", '+', "0.0000000000000000001", "18446744073709551615.000000000"},
      {"18446744073709551614", '+', "0.0000000005", "18446744073709551614.000000000"},
      {"18446744073709551614", '+', "0.0000000015", "18446744073709551614.000000002"},
      {"18446744073709551614", '-', "0.0000000005", "18446744073709551614.000000000"},
      {"7922816251426433759354395033", '+', "0.15", "7922816251426433759354395033.2"},
      {"79228162514264337593", '+', "0.5", "79228162514264337593.5"},
      // Signs with coin amounts, and zeros that keep the larger scale.
      {"0.5", '-', "12345.67", "-12345.17"},
      {"-3", '+', "2.25", "-0.75"},
      {"12345.67", '+', "-0.5", "12345.17"},
      {"-12345.67", '-', "0.5", "-12346.17"},
      {"-0.5", '-', "-12345.67", "12345.17"},
      {"-0.0", '+', "0.00", "0.00"},
      {"0", '-', "0.000", "0.000"},
      {"5", '-', "5.00", "0.00"},
      {"-0.5", '-', "-0.50", "0.00"},
      {"2.5", '*', "1.5", "3.75"},
      {"1.10", '*', "2", "2.20"},
      {"107", '*', "1.07", "114.49"},
      {"-0.1", '*', "0.1", "-0.01"},
      {"1.0000000000000000000000000001", '*', "1.0000000000000000000000000001",
       "1.0000000000000000000000000002"},
      {max, '*', "0.1", "7922816251426433759354395033.5"},
      {max, '*', "1.1", nullptr},
      {max, '*', max, nullptr},
      {"0.0000000000000000000000000001", '*', "0.1", "0.0000000000000000000000000000"},
      {"0.0000000000000000000000000005", '*', "0.1", "0.0000000000000000000000000000"},
      {"0.0000000000000000000000000015", '*', "0.1", "0.0000000000000000000000000002"},
      {"18446744073709551615", '*', "4294967296", "79228162514264337589248983040"},
      {"18446744073709551616", '*', "4294967296", nullptr},
      {"1844674407370955161.5", '*', "8589934592", "15845632502852867517849796608"},
      {"18446744073709551615", '*', "8589934592", nullptr},
      {"-2.5", '*', "-1.5", "3.75"},
      {"4294967296", '*', "4294967296", "18446744073709551616"},
      {"0.00000000000001", '*', "0.00000000000001", "0.0000000000000000000000000001"},
      {"0.00000000000001", '*', "0.000000000000001", "0.0000000000000000000000000000"},
      {"-0.5", '*', "0", "0.0"},
      {"1", '/', "3", "0.3333333333333333333333333333"},
      {"2", '/', "3", "0.6666666666666666666666666667"},
      {"10", '/', "3", "3.3333333333333333333333333333"},
      {"20", '/', "3", "6.6666666666666666666666666667"},
      {"100", '/', "3", "33.333333333333333333333333333"},
      {"1", '/', "7", "0.1428571428571428571428571429"},
      {"-1", '/', "7", "-0.1428571428571428571428571429"},
      {"10", '/', "4", "2.5"},
      {"1", '/', "4", "0.25"},
      {"1.00", '/', "1", "1.00"},
      {"1", '/', "1.00", "1"},
      {"100", '/', "1.0", "100"},
      {"999999", '/', "1000", "999.999"},
      {max, '/', "100000000000000000000000000", "792.28162514264337593543950335"},
      {max, '/', max, "1"},
      {max, '/', "0.1", nullptr},
      {"1", '/', max, "0.0000000000000000000000000000"},
      {"2", '/', "0.0000000000000000000000000001", "20000000000000000000000000000"},
      {"5", '%', "3", "2"},
      {"-5", '%', "3", "-2"},
      {"5.5", '%', "2", "1.5"},
      {"1", '%', "0.3", "0.1"},
  };
  for (const auto& c : cases) {
    const Decimal a = D(c.a), b = D(c.b);
    // Names the failing row, since the loop reports the same source line for the whole table.
    std::string what = std::string(c.a) + " " + c.op + " " + c.b;
    if (c.result == nullptr) {
      EXPECT_THROW(Apply(a, c.op, b), std::overflow_error) << what;
    } else {
      // Compared as text so that a wrong scale fails too; 3.0 and 3.00 would be equal as values.
      EXPECT_EQ(Apply(a, c.op, b).ToString(), c.result) << what;
    }
  }
}

// Division by zero has its own exception type, so callers can tell it from a quotient that is too
// large. A zero that carries a scale, such as 0.00, must be caught as well.
TEST(Decimal, DivisionByZeroThrows) {
  EXPECT_THROW(Decimal(1) / Decimal::Zero, std::domain_error);
  EXPECT_THROW(Decimal(1) / D("0.00"), std::domain_error);
  EXPECT_THROW(Decimal(1) % Decimal::Zero, std::domain_error);
}

// The running value goes 10, 10.5, 9.5, 19.0, 4.75. The plain integers on the right rely on the
// implicit conversion to Decimal.
TEST(Decimal, CompoundAssignmentAndUnaryMinus) {
  Decimal d = 10;
  d += D("0.5");
  d -= 1;
  d *= 2;
  d /= 4;
  EXPECT_EQ(d.ToString(), "4.75");
  EXPECT_EQ((-d).ToString(), "-4.75");
  // Negating zero must not print a minus sign.
  EXPECT_EQ((-Decimal::Zero).ToString(), "0");
  ++d;
  EXPECT_EQ(d, D("5.75"));
}

// Equality and ordering look at the numeric value, so 1.5 and 1.50 are equivalent although they
// print differently. That is why tests that care about the scale compare ToString.
TEST(Decimal, ComparesByValueNotScale) {
  EXPECT_EQ(D("1.5"), D("1.50"));
  EXPECT_EQ(D("0"), D("-0.000"));
  EXPECT_EQ(D("1.5") <=> D("1.50"), std::weak_ordering::equivalent);
  EXPECT_LT(D("-1"), D("0.5"));
  EXPECT_LT(D("-2"), D("-1.99"));
  EXPECT_LT(Decimal::MinValue, Decimal::MaxValue);
  EXPECT_GT(D("1.0000000000000000000000000001"), Decimal::One);
  // The right operand has 27 nines after the point and still fits in 96 bits, so it stays just
  // below 10.
  EXPECT_GT(D("10"), D("9.999999999999999999999999999"));
  // With 28 nines the mantissa would be 10^29 - 1, which is over the limit. One place is dropped
  // and the carry runs through to 10 with 27 places.
  EXPECT_EQ(D("9.9999999999999999999999999999").ToString(), "10.000000000000000000000000000");
  // Smallest positive against largest value: bringing both to 28 places would need a mantissa of
  // about 189 bits, so the comparison has to cope with more than 96.
  EXPECT_LT(D("0.0000000000000000000000000001"), D("79228162514264337593543950335"));
  // Six literals but three values: 1.5, 0 and 100. The set merges them only if equal values also
  // hash alike, so the hash must not depend on the scale.
  std::unordered_set<Decimal> set = {D("1.5"), D("1.50"), D("0"), D("-0.00"), D("100"), D("1E2")};
  EXPECT_EQ(set.size(), 3u);
}

TEST(Decimal, ConstantsAndIntegers) {
  EXPECT_EQ(Decimal::MaxValue.ToString(), "79228162514264337593543950335");
  EXPECT_EQ(Decimal::MinValue.ToString(), "-79228162514264337593543950335");
  EXPECT_EQ(Decimal::Zero.ToString(), "0");
  EXPECT_EQ(Decimal::One.ToString(), "1");
  EXPECT_EQ(Decimal::Pow10(26).ToString(), "100000000000000000000000000");
  // The first argument is the whole mantissa and the second the number of places: -150 with 2
  // gives -1.50.
  EXPECT_EQ(Decimal::FromScaled(-150, 2).ToString(), "-1.50");
  // The arguments are the low, middle and high 32-bit words of the mantissa, then the negative
  // flag and the scale. 28 is the largest scale accepted; 29 throws.
  EXPECT_EQ(Decimal::FromParts(1, 0, 0, true, 28).ToString(), "-0.0000000000000000000000000001");
  EXPECT_THROW(Decimal::FromParts(1, 0, 0, false, 29), std::out_of_range);

  // The magnitude of the minimum is 2^63, one more than int64_t can hold as a positive number, so
  // converting it in either direction must not negate it as a signed value.
  const int64_t i64min = std::numeric_limits<int64_t>::min();
  const int64_t i64max = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(Decimal(i64min).ToString(), "-9223372036854775808");
  EXPECT_EQ(Decimal(std::numeric_limits<uint64_t>::max()).ToString(), "18446744073709551615");
  EXPECT_EQ(Decimal(i64min).ToInt64(), i64min);
  // The fraction is cut off before the range check, so 9223372036854775807.9 still converts while
  // 9223372036854775808 throws. The cut goes toward zero, which turns -2.7 into -2.
  EXPECT_EQ(D("9223372036854775807.9").ToInt64(), i64max);
  EXPECT_EQ(D("-9223372036854775808.5").ToInt64(), i64min);
  EXPECT_EQ(D("-2.7").ToInt64(), -2);
  EXPECT_THROW(D("9223372036854775808").ToInt64(), std::overflow_error);
  EXPECT_THROW(D("-9223372036854775809").ToInt64(), std::overflow_error);
  // The 32-bit limits follow the same rule: 2147483647.99 fits once its fraction is gone, and
  // 2147483648 does not.
  EXPECT_EQ(D("2147483647.99").ToInt32(), 2147483647);
  EXPECT_EQ(D("-2147483648").ToInt32(), std::numeric_limits<int32_t>::min());
  EXPECT_THROW(D("2147483648").ToInt32(), std::overflow_error);
  EXPECT_THROW(D("-2147483649").ToInt32(), std::overflow_error);
  EXPECT_THROW(Decimal::MaxValue.ToInt64(), std::overflow_error);
}

// A float is rounded to seven significant digits, which hides its binary error: the float nearest
// 1.07 is not exactly 1.07 but converts to it. The same rule costs digits in large numbers, so
// 16777216 becomes 16777220.
TEST(Decimal, FromFloatKeepsSevenSignificantDigits) {
  const std::pair<float, const char*> cases[] = {
      {1.07f, "1.07"},
      {1.17f, "1.17"},
      {0.1f, "0.1"},
      {1.5f, "1.5"},
      {-2.5f, "-2.5"},
      {100.0f, "100"},
      {16777216.0f, "16777220"},
      {123456789.0f, "123456800"},
      {0.3333333f, "0.3333333"},
      {7.9e28f, "79000000000000000000000000000"},
      {1e-28f, "0.0000000000000000000000000001"},
      {1.2345678e-27f, "0.0000000000000000000000000012"},
      {1e-29f, "0"},
      {-0.0f, "0"},
  };
  for (const auto& [f, text] : cases) EXPECT_EQ(Decimal(f).ToString(), text) << f;
  // Values past the largest decimal, NaN and the infinities share one exception type.
  EXPECT_THROW(Decimal(3.4e38f), std::overflow_error);
  EXPECT_THROW(Decimal(std::numeric_limits<float>::quiet_NaN()), std::overflow_error);
  EXPECT_THROW(Decimal(-std::numeric_limits<float>::infinity()), std::overflow_error);
}

// Doubles keep fifteen digits. 0.1 + 0.2 is 0.30000000000000004 in binary arithmetic and comes out
// as 0.3, while 123456789012345678 is rounded to 123456789012346000.
TEST(Decimal, FromDoubleKeepsFifteenSignificantDigits) {
  const std::pair<double, const char*> cases[] = {
      {0.1 + 0.2, "0.3"},
      {1.07, "1.07"},
      {1.0 / 3.0, "0.333333333333333"},
      {123456789012345678.0, "123456789012346000"},
      {1e-28, "0.0000000000000000000000000001"},
      {-2.5, "-2.5"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(Decimal(v).ToString(), text) << v;
  EXPECT_THROW(Decimal(1e29), std::overflow_error);
  EXPECT_THROW(Decimal(std::nan("")), std::overflow_error);
}

// These comparisons are exact, with no tolerance, so a result one step away from the nearest
// double fails. 2^96 - 1 has too many bits for a double, and both sides of that check round to
// 2^96.
TEST(Decimal, ToDoubleAndFloatGiveTheNearestValue) {
  EXPECT_EQ(D("0.1").ToDouble(), 0.1);
  EXPECT_EQ(D("1.50").ToDouble(), 1.5);
  EXPECT_EQ(D("-114.49").ToDouble(), -114.49);
  EXPECT_EQ(Decimal::MaxValue.ToDouble(), 79228162514264337593543950335.0);
  EXPECT_EQ(D("1.07").ToFloat(), 1.07f);
}

TEST(Decimal, TruncateFloorCeilingRound) {
  struct Case {
    const char* in;
    const char* trunc;
    const char* floor;
    const char* ceil;
    // Expected from Round with its default mode, where ties go to the even neighbour: 2.5 gives 2
    // and 3.5 gives 4.
    const char* even;
    // Expected when ties go away from zero: 2.5 gives 3 and -2.5 gives -3.
    const char* away;
  };
  const Case cases[] = {
      {"2.7", "2", "2", "3", "3", "3"},
      {"-2.7", "-2", "-3", "-2", "-3", "-3"},
      {"2.5", "2", "2", "3", "2", "3"},
      {"3.5", "3", "3", "4", "4", "4"},
      {"-2.5", "-2", "-3", "-2", "-2", "-3"},
      {"114.49", "114", "114", "115", "114", "114"},
      {"1.50", "1", "1", "2", "2", "2"},
      {"-0.4", "0", "-1", "0", "0", "0"},
      {"12", "12", "12", "12", "12", "12"},
      {"79228162514264337593543950335", "79228162514264337593543950335", "79228162514264337593543950335",
       "79228162514264337593543950335", "79228162514264337593543950335", "79228162514264337593543950335"},
  };
  // The results carry no places, so 1.50 truncates to 1, and -0.4 rounded to zero prints without a
  // minus.
  for (const auto& c : cases) {
    Decimal d = D(c.in);
    EXPECT_EQ(Decimal::Truncate(d).ToString(), c.trunc) << c.in;
    EXPECT_EQ(Decimal::Floor(d).ToString(), c.floor) << c.in;
    EXPECT_EQ(Decimal::Ceiling(d).ToString(), c.ceil) << c.in;
    EXPECT_EQ(Decimal::Round(d).ToString(), c.even) << c.in;
    EXPECT_EQ(Decimal::Round(d, 0, MidpointRounding::AwayFromZero).ToString(), c.away) << c.in;
  }
  // 2.345 is an exact tie at two places. Away from zero gives 2.35, while the default keeps 2.34
  // because 4 is even.
  EXPECT_EQ(Decimal::Round(D("2.345"), 2, MidpointRounding::AwayFromZero).ToString(), "2.35");
  EXPECT_EQ(Decimal::Round(D("2.345"), 2).ToString(), "2.34");
  // Asking for more places than the value has leaves it unchanged; Round does not pad with zeros
  // the way ToFixed does.
  EXPECT_EQ(Decimal::Round(D("1.5"), 3).ToString(), "1.5");
  EXPECT_THROW(Decimal::Round(D("1.5"), 29), std::out_of_range);
  // Normalize strips trailing zeros after the point only, so 100 keeps its zeros and 0.000 becomes
  // 0.
  EXPECT_EQ(Decimal::Normalize(D("1.500")).ToString(), "1.5");
  EXPECT_EQ(Decimal::Normalize(D("100")).ToString(), "100");
  EXPECT_EQ(Decimal::Normalize(D("0.000")).ToString(), "0");
}

TEST(Decimal, FixedPlacesRoundHalfAwayFromZero) {
  // ToFixed both pads and rounds: 1 becomes 1.00 and 1.235 becomes 1.24. A carry may lengthen the
  // whole part, as in 999.999 to 1000.00, and a negative value that rounds to zero loses its sign.
  const std::tuple<const char*, int, const char*> cases[] = {
      {"999.999", 2, "1000.00"}, {"1", 2, "1.00"},     {"999.5", 0, "1000"}, {"999", 0, "999"},
      {"1.234", 2, "1.23"},      {"1.235", 2, "1.24"}, {"-1.235", 2, "-1.24"}, {"0", 2, "0.00"},
      {"-0.001", 2, "0.00"},     {"2.5", 1, "2.5"},
  };
  for (const auto& [in, places, out] : cases) EXPECT_EQ(D(in).ToFixed(places), out) << in;
}

// The coin display divides by a power of 1000 (or 10^26) and shows two places.
TEST(Decimal, CoinDisplayAmounts) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"1000", 3, "1.00"},        {"1234", 3, "1.23"},       {"1235", 3, "1.24"},
      {"10000", 3, "10.00"},      {"999999", 3, "1000.00"},  {"1500000", 6, "1.50"},
      {"123456789", 6, "123.46"}, {"1000000000000", 12, "1.00"}, {"50000000000000000000000000", 24, "50.00"},
      {"100000000000000000000000000", 26, "1.00"}, {"79228162514264337593543950335", 26, "792.28"},
      {"1500", 3, "1.50"},
  };
  for (const auto& [coin, exponent, shown] : cases) {
    // These quotients are exact, so the one rounding happens in ToFixed. 1235 / 1000 is 1.235, a
    // tie that must show as 1.24.
    EXPECT_EQ((D(coin) / Decimal::Pow10(exponent)).ToFixed(2), shown) << coin;
  }
  EXPECT_EQ(D("999.5").ToFixed(0), "1000");
  EXPECT_EQ(D("0").ToFixed(0), "0");
}

// A price rises by a single-precision factor, truncated to whole coins after each purchase.
TEST(Decimal, PriceRiseSequences) {
  struct Case {
    int base;
    // Kept as a float on purpose, since the seven-digit conversion decides the outcome. The float
    // for 1.17 lies slightly below 1.17, so truncating its exact product with 1000 would give 1169
    // where the table wants 1170.
    float rate;
    std::vector<const char*> prices;
  };
  const Case cases[] = {
      {100, 1.07f, {"107", "114", "121", "129"}},
      {5000, 1.17f, {"5850", "6844", "8007"}},
      {1000, 1.07f, {"1070", "1144", "1224"}},
      {1000, 1.17f, {"1170"}},
  };
  for (const auto& c : cases) {
    Decimal price = c.base;
    for (const char* expected : c.prices) {
      // The truncated price feeds the next step, so dropped fractions add up: 107 * 1.07 = 114.49
      // gives 114, then 114 * 1.07 = 121.98 gives 121. Truncating only at the end would give other
      // prices.
      price = Decimal::Truncate(price * Decimal(c.rate));
      EXPECT_EQ(price.ToString(), expected) << c.base << " x " << c.rate;
    }
  }
  // The products before truncation, which show that the factor came through as exactly two places:
  // 5850 * 117 = 684450, so 6844.50.
  EXPECT_EQ((Decimal(107) * Decimal(1.07f)).ToString(), "114.49");
  EXPECT_EQ((Decimal(5850) * Decimal(1.17f)).ToString(), "6844.50");
}

// Level-up coin rewards: 1000 × 2^(level − 1), the power formed in single precision.
TEST(Decimal, LevelUpRewards) {
  // Level 25 shows the seven-digit limit: 2^24 is 16777216, which converts to 16777220 and then
  // becomes 16777220000. The smaller powers listed have at most five digits and come through
  // exactly.
  const std::pair<int, const char*> cases[] = {{3, "4000"},     {5, "16000"},      {9, "256000"},
                                               {13, "4096000"}, {15, "16384000"}, {25, "16777220000"}};
  for (const auto& [level, coins] : cases) {
    // A power of two in this range is exact in a float, so any lost digits come from the
    // conversion to Decimal.
    float power = std::pow(2.0f, static_cast<float>(level - 1));
    EXPECT_EQ((Decimal(1000) * Decimal(power)).ToString(), coins) << level;
  }
}

// Random values survive printing and parsing bit for bit, and ordering agrees with subtraction.
TEST(Decimal, RandomRoundTripAndOrdering) {
  std::mt19937_64 rng(20240601);
  // Builds a value from raw words. The low part is shifted by 0 to 63 bits to vary its length, and
  // the scale stays within 0 to 28 so that FromParts accepts it.
  auto random = [&] {
    uint32_t hi = static_cast<uint32_t>(rng() >> (rng() % 33));
    // Clears the high word about a third of the time; otherwise mantissas of 64 bits or fewer
    // would hardly occur.
    if (rng() % 3 == 0) hi = 0;
    uint64_t lo = rng() >> (rng() % 64);
    return Decimal::FromParts(static_cast<uint32_t>(lo), static_cast<uint32_t>(lo >> 32), hi, rng() % 2 == 0,
                              static_cast<int>(rng() % 29));
  };
  for (int i = 0; i < 20000; ++i) {
    Decimal a = random();
    Decimal b = random();
    Decimal back = Decimal::Parse(a.ToString());
    ASSERT_EQ(back.ToString(), a.ToString());
    // The scale is checked apart from the text because value equality would not notice a lost
    // trailing zero.
    ASSERT_EQ(back.Scale(), a.Scale());
    // Both operands are divided by 4, so their difference is at most half the largest value. The
    // division may round, which is why the ordering check below compares the quotients and not a
    // and b.
    Decimal half_a = a / 4;  // the difference of quarters never overflows
    Decimal half_b = b / 4;
    int sign = (half_a - half_b).Sign();
    // Compare must return the same number as Sign, not just one with the same sign.
    ASSERT_EQ(Decimal::Compare(half_a, half_b), sign) << half_a << " vs " << half_b;
    // std::stod on the printed text serves as an independent reference for the conversion, again
    // without tolerance.
    ASSERT_EQ(a.ToDouble(), std::stod(a.ToString()));
  }
}


// a ± b worked out exactly on the printed digits, written as text.
std::string ExactSumText(const Decimal& a, const Decimal& b, bool subtract) {
  // Sign and magnitude are kept apart so that the column arithmetic below works on plain digits.
  struct Digits {
    bool negative = false;
    std::string digits;  // the mantissa without sign or point
  };
  // Dropping the point leaves the mantissa, so -12.34 becomes negative with 1234. The leading zero
  // of a value such as 0.05 stays and does no harm, because both strings are padded with zeros
  // later.
  auto split = [](const Decimal& d) {
    Digits n;
    for (char c : d.ToString()) {
      if (c == '-') {
        n.negative = true;
      } else if (c != '.') {
        n.digits += c;
      }
    }
    return n;
  };
  Digits x = split(a), y = split(b);
  // Turns a - b into a + (-b) by flipping the second sign, so from here on there is only addition
  // of signed numbers.
  y.negative = y.negative != subtract;
  const int scale = std::max(a.Scale(), b.Scale());
  // Zeros on the right bring both mantissas to the same scale: for 1.5 + 2.25 the digits 15 become
  // 150 and line up with 225.
  x.digits.append(static_cast<size_t>(scale - a.Scale()), '0');
  y.digits.append(static_cast<size_t>(scale - b.Scale()), '0');
  // The extra column takes a carry out of the top digit, as in 99 + 1 = 100.
  const size_t width = std::max(x.digits.size(), y.digits.size()) + 1;
  x.digits.insert(0, width - x.digits.size(), '0');
  y.digits.insert(0, width - y.digits.size(), '0');
  // With equal lengths, comparing the strings compares the numbers. Putting the larger magnitude
  // in x means the subtraction ends without a borrow and the result takes the sign of x.
  if (x.negative != y.negative && x.digits < y.digits) std::swap(x, y);  // subtract the smaller
  std::string r(width, '0');
  int carry = 0;
  // Goes from the last digit to the first; testing before the decrement lets the unsigned index
  // stop after 0 without wrapping.
  for (size_t i = width; i-- > 0;) {
    int d = x.negative == y.negative ? (x.digits[i] - '0') + (y.digits[i] - '0') + carry
                                     : (x.digits[i] - '0') - (y.digits[i] - '0') - carry;
    // Serves as carry or borrow depending on the signs. A sum of 13 writes 3 and carries 1, and a
    // difference of -3 writes 7 and borrows 1.
    carry = d >= 10 ? 1 : (d < 0 ? 1 : 0);
    r[i] = static_cast<char>('0' + (d + 10) % 10);
  }
  // The text may have leading zeros or a minus on zero, such as -00.00. Both are harmless because
  // the parser drops them.
  std::string text = x.negative ? "-" : "";
  text += r.substr(0, width - static_cast<size_t>(scale));
  if (scale > 0) text += "." + r.substr(width - static_cast<size_t>(scale));
  return text;
}

// Sums and differences of operands near the edges (around 2^64 and 2^96, powers of ten, zeros of
// any scale, scales equal or up to 20 places apart, equal magnitudes) equal the exact result
// rounded like parsed text, or overflow exactly when that text does.
TEST(Decimal, SumsAndDifferencesMatchExactDigitArithmetic) {
  using u128 = unsigned __int128;
  std::mt19937_64 rng(20240917);
  auto pow10 = [](int k) {
    u128 v = 1;
    while (k-- > 0) v *= 10;
    return v;
  };
  // Picks among eight equally likely kinds, the default branch covering two, so that edge values
  // turn up far more often than in uniform draws.
  auto mantissa = [&]() -> u128 {
    // Ranges from -2 to 2, to land on or just beside a power of ten or of two.
    const int nudge = static_cast<int>(rng() % 5) - 2;
    switch (rng() % 8) {
      case 0: return 0;
      case 1: return rng() % 100000;
      case 2: return pow10(static_cast<int>(rng() % 29)) + nudge;
      case 3: return (u128{1} << (1 + rng() % 96)) + nudge;
      case 4: return rng() >> (rng() % 64);
      case 5: return ((u128{1} << 96) - 1) - rng() % 1000;
      default: return (static_cast<u128>(rng() & 0xFFFFFFFFu) << 64 | rng()) >> (rng() % 96);
    }
  };
  auto make = [&](u128 m, int scale) {
    // Cuts the mantissa to 96 bits. A nudge can take 10^0 below zero, which wraps, or take 2^96
    // past the limit; the mask turns both into valid mantissas.
    m &= (u128{1} << 96) - 1;
    return Decimal::FromParts(static_cast<uint32_t>(m), static_cast<uint32_t>(m >> 32),
                              static_cast<uint32_t>(m >> 64), rng() % 2 == 0, scale);
  };
  for (int i = 0; i < 20000; ++i) {
    const u128 ma = mantissa();
    // Repeats the first mantissa at least one time in eight, so that equal digits meet with equal
    // or different signs and scales.
    const u128 mb = rng() % 8 == 0 ? ma : mantissa();
    const int sa = static_cast<int>(rng() % 29);
    int sb = static_cast<int>(rng() % 29);
    if (rng() % 3 == 0) sb = sa;
    // Moves the second scale at most 20 places from the first. The cast to int comes before the
    // subtraction, since unsigned arithmetic would wrap instead of going negative.
    if (rng() % 3 == 0) sb = std::clamp(sa + static_cast<int>(rng() % 41) - 20, 0, Decimal::kMaxScale);
    const Decimal a = make(ma, sa), b = make(mb, sb);
    for (bool subtract : {false, true}) {
      const std::string exact = ExactSumText(a, b, subtract);
      const std::string what = a.ToString() + (subtract ? " - " : " + ") + b.ToString() + " = " + exact;
      Decimal expected;
      // The parser applies the rounding to the exact text. That text is well formed, so a failure
      // here means the result is out of range and the operator must throw as well.
      if (!Decimal::TryParse(exact, expected)) {
        ASSERT_THROW(subtract ? a - b : a + b, std::overflow_error) << what;
        continue;
      }
      const Decimal r = subtract ? a - b : a + b;
      ASSERT_EQ(r.ToString(), expected.ToString()) << what;
      // Checked separately because the text of a zero shows no sign.
      ASSERT_EQ(r.Sign(), expected.Sign()) << what;
    }
  }
}

}  // namespace
