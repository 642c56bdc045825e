// Preference store: latency of one committed write, as the game makes them during play (coin text,
// counters, a few hundred keys), measured one by one over a long run in a fresh data directory.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs_store.h"

int main(int argc, char** argv) {
  int writes = 20000;
  if (argc > 1) writes = std::max(100, std::atoi(argv[1]));
  std::string tmpl = (std::filesystem::temp_directory_path() / "aero_bench_prefs_XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = tmpl;
  std::string error;
  auto db = engine::PrefsDatabase::Open(dir + "/prefs.db", &error);
  if (!db) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> keys;
  for (int i = 0; i < 300; ++i) keys.push_back("plane_price_" + std::to_string(i));

  // Warm-up: create the keys so that the run measures updates and inserts alike.
  for (const auto& k : keys) db->SetString(k, "0");

  using Clock = std::chrono::steady_clock;
  std::vector<double> us;
  us.reserve(writes);
  std::string coins = "10000";
  for (int i = 0; i < writes; ++i) {
    auto t0 = Clock::now();
    switch (i % 4) {
      case 0: db->SetString("TotalCoin", coins); break;
      case 1: db->SetInt("e_point", i); break;
      case 2: db->SetString(keys[i % keys.size()], std::to_string(1000003LL * i)); break;
      default: db->SetInt(std::string("k").append(std::to_string(i % 1000)), i); break;
    }
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    coins += (i % 7 == 0) ? "1" : "";
    if (coins.size() > 28) coins = "10000";
  }
  std::error_code ec;
  auto walBytes = std::filesystem::file_size(dir + "/prefs.db-wal", ec);
  auto t0 = Clock::now();
  bool saved = db->Save();
  double saveMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  db.reset();
  std::filesystem::remove_all(dir);

  std::sort(us.begin(), us.end());
  auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
  std::printf("writes %d, max %.1f us, log before save %.1f MiB, save %.2f ms%s\n", writes,
              us.back(), walBytes / 1048576.0, saveMs, saved ? "" : " (failed)");
  std::printf("FIGURE prefs_write_median_us %.2f us\n", at(0.5));
  std::printf("FIGURE prefs_write_p99_us %.2f us\n", at(0.99));
  return 0;
}
