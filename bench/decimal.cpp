// Decimal add, multiply and divide against Boost.Multiprecision's decimal float of similar
// precision, on the same operands in the same run. Prints FIGURE decimal_<op>_vs_boost <ratio>
// (their time ÷ ours: above 1 means we are faster).
//
// Each side is timed in batches that sweep the whole operand table many times; the batches of the
// two sides alternate (which side goes first swaps every round), so both see the same load of a
// shared machine, and the ratio is taken between the median batches of each side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <chrono>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "platform/decimal.h"

namespace {

using platform::Decimal;
using BoostDecimal =
    boost::multiprecision::number<boost::multiprecision::cpp_dec_float<28>, boost::multiprecision::et_off>;
using Clock = std::chrono::steady_clock;

// Amounts as the game holds them (whole coins, prices with cents, large balances) and factors of
// up to seven significant digits, with divisors for display scaling and rates.
const char* const kLeft[] = {"10000",          "1234567",        "987654321012",    "114.49",
                             "5850",           "16777220000",    "79228162514264337593", "250.75",
                             "99999999999999", "31415926535",    "1000000000000000000", "42"};
const char* const kRight[] = {"1.07", "1.17", "1000",     "0.5",  "7",   "1000000",
                              "3",    "2.5",  "1.000001", "12.5", "365", "1.5"};
constexpr size_t kPairs = sizeof(kLeft) / sizeof(kLeft[0]);

template <typename T>
struct Operands {
  std::vector<T> a, b;
  Operands() {
    for (size_t i = 0; i < kPairs; ++i) {
      if constexpr (std::is_same_v<T, Decimal>) {
        a.push_back(Decimal::Parse(kLeft[i]));
        b.push_back(Decimal::Parse(kRight[i]));
      } else {
        a.emplace_back(kLeft[i]);
        b.emplace_back(kRight[i]);
      }
    }
  }
};

// One batch: `sweeps` passes over every operand pair, every result kept. Nanoseconds per operation.
template <typename T, typename Op>
double Batch(const Operands<T>& in, Op op, long sweeps) {
  const T* const a = in.a.data();
  const T* const b = in.b.data();
  const auto start = Clock::now();
  for (long s = 0; s < sweeps; ++s) {
    for (size_t i = 0; i < kPairs; ++i) {
      T r = op(a[i], b[i]);
      benchmark::DoNotOptimize(r);
    }
  }
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  return ns / static_cast<double>(sweeps * static_cast<long>(kPairs));
}

// Sweeps per batch so that one batch takes at least `ns` nanoseconds.
template <typename T, typename Op>
long Calibrate(const Operands<T>& in, Op op, double ns) {
  long sweeps = 16;
  while (Batch(in, op, sweeps) * static_cast<double>(sweeps * static_cast<long>(kPairs)) < ns) sweeps *= 2;
  return sweeps;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Result {
  double ours, boost;
};

// Median batch time of each side, batches alternating, about `budget` seconds in all.
template <typename Op>
Result Compare(Op op, double budget = 0.8) {
  const Operands<Decimal> ours;
  const Operands<BoostDecimal> boost;
  constexpr double kBatchNs = 2e5;  // far above the clock's resolution, short against load changes
  const long oursSweeps = Calibrate(ours, op, kBatchNs);
  const long boostSweeps = Calibrate(boost, op, kBatchNs);
  std::vector<double> o, b;
  const auto start = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  for (int round = 0; round < 21 || (round < 4001 && elapsed() < budget); ++round) {
    if (round % 2 == 0) {
      o.push_back(Batch(ours, op, oursSweeps));
      b.push_back(Batch(boost, op, boostSweeps));
    } else {
      b.push_back(Batch(boost, op, boostSweeps));
      o.push_back(Batch(ours, op, oursSweeps));
    }
  }
  return {Median(o), Median(b)};
}

}  // namespace

int main() {
  const Result add = Compare([](const auto& x, const auto& y) { return x + y; });
  const Result mul = Compare([](const auto& x, const auto& y) { return x * y; });
  const Result div = Compare([](const auto& x, const auto& y) { return x / y; });
  const struct {
    const char* name;
    Result r;
  } ops[] = {{"add", add}, {"mul", mul}, {"div", div}};
  for (const auto& op : ops) {
    std::printf("decimal %s: ours %.2f ns, boost %.2f ns\n", op.name, op.r.ours, op.r.boost);
  }
  for (const auto& op : ops) {
    std::printf("FIGURE decimal_%s_vs_boost %.2f ratio\n", op.name, op.r.boost / op.r.ours);
  }
  return 0;
}
