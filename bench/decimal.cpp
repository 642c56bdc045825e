// Decimal add, multiply and divide against Boost.Multiprecision's decimal float of similar
// precision, on the same operands in the same run. Prints FIGURE decimal_<op>_vs_boost <ratio>
// (their time ÷ ours: above 1 means we are faster).
#include <benchmark/benchmark.h>

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/decimal.h"

namespace {

using platform::Decimal;
using BoostDecimal =
    boost::multiprecision::number<boost::multiprecision::cpp_dec_float<28>, boost::multiprecision::et_off>;

// Amounts as the game holds them (whole coins, prices with cents, large balances) and factors of
// up to seven significant digits, with divisors for display scaling and rates.
const char* const kLeft[] = {"10000",          "1234567",        "987654321012",    "114.49",
                             "5850",           "16777220000",    "79228162514264337593", "250.75",
                             "99999999999999", "31415926535",    "1000000000000000000", "42"};
const char* const kRight[] = {"1.07", "1.17", "1000",     "0.5",  "7",   "1000000",
                              "3",    "2.5",  "1.000001", "12.5", "365", "1.5"};
constexpr size_t kPairs = sizeof(kLeft) / sizeof(kLeft[0]);

template <typename T>
std::vector<T> Load(const char* const* texts) {
  std::vector<T> v;
  for (size_t i = 0; i < kPairs; ++i) {
    if constexpr (std::is_same_v<T, Decimal>) {
      v.push_back(Decimal::Parse(texts[i]));
    } else {
      v.emplace_back(texts[i]);
    }
  }
  return v;
}

template <typename T, typename Op>
void Run(benchmark::State& state, Op op) {
  const std::vector<T> a = Load<T>(kLeft), b = Load<T>(kRight);
  size_t i = 0;
  for (auto _ : state) {
    T r = op(a[i], b[i]);
    benchmark::DoNotOptimize(r);
    if (++i == kPairs) i = 0;
  }
}

template <typename T>
void Add(benchmark::State& s) { Run<T>(s, [](const T& x, const T& y) { return x + y; }); }
template <typename T>
void Mul(benchmark::State& s) { Run<T>(s, [](const T& x, const T& y) { return x * y; }); }
template <typename T>
void Div(benchmark::State& s) { Run<T>(s, [](const T& x, const T& y) { return x / y; }); }

BENCHMARK(Add<Decimal>)->Name("add/ours");
BENCHMARK(Add<BoostDecimal>)->Name("add/boost");
BENCHMARK(Mul<Decimal>)->Name("mul/ours");
BENCHMARK(Mul<BoostDecimal>)->Name("mul/boost");
BENCHMARK(Div<Decimal>)->Name("div/ours");
BENCHMARK(Div<BoostDecimal>)->Name("div/boost");

// Keeps each run's time per iteration while printing the usual console table.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) ns[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  for (const char* op : {"add", "mul", "div"}) {
    double ours = collector.ns[std::string(op) + "/ours"];
    double boost = collector.ns[std::string(op) + "/boost"];
    if (ours > 0 && boost > 0) std::printf("FIGURE decimal_%s_vs_boost %.2f ratio\n", op, boost / ours);
  }
  benchmark::Shutdown();
  return 0;
}
