// Start-up of the whole game process, headless, to its first frame of the home screen, beside a bare
// SDL2 program that opens a software renderer and draws one frame. The two programs take turns, run
// by run, so that load on the machine falls on both alike; the figures are the median wall time from
// spawn to exit and the largest peak resident set (getrusage of the child through wait4). The game
// runs on a fresh data directory each time, as on a first start.
//
//   bench_startup [runs]     (finds <build>/bin/aerodrome and <build>/bench/bare_sdl_frame)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
  double ms = -1;
  double rssMb = 0;
};

Run Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Run run;
  pid_t pid = 0;
  auto t0 = std::chrono::steady_clock::now();
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    return run;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s did not exit cleanly (status %d)\n", argv[0], status);
    return run;
  }
  auto t1 = std::chrono::steady_clock::now();
  run.ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
  run.rssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return run;
}

struct Summary {
  double medianMs = -1;
  double peakRssMb = 0;
};

struct Tally {
  std::vector<double> ms;
  Summary summary;
  bool failed = false;
  void Add(const Run& r) {
    if (r.ms < 0) failed = true;
    ms.push_back(r.ms);
    summary.peakRssMb = std::max(summary.peakRssMb, r.rssMb);
  }
  Summary Done() {
    if (failed || ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    summary.medianMs = ms[ms.size() / 2];
    return summary;
  }
};

// `runs` of each program, alternating (which goes first alternates too), after one warm-up of each.
void MeasureAlternating(int runs, const std::function<std::vector<std::string>()>& a,
                        const std::function<std::vector<std::string>()>& b, Summary& aOut, Summary& bOut) {
  Spawn(a());  // warm the page cache
  Spawn(b());
  Tally ta, tb;
  for (int i = 0; i < runs; ++i) {
    if (i % 2 == 0) {
      ta.Add(Spawn(a()));
      tb.Add(Spawn(b()));
    } else {
      tb.Add(Spawn(b()));
      ta.Add(Spawn(a()));
    }
  }
  aOut = ta.Done();
  bOut = tb.Done();
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 9;
  fs::path self = fs::canonical("/proc/self/exe").parent_path();
  fs::path game = self.parent_path() / "bin" / "aerodrome";
  fs::path bare = self / "bare_sdl_frame";
  for (const fs::path& p : {game, bare})
    if (!fs::exists(p)) {
      std::fprintf(stderr, "missing %s (build the targets aerodrome and bare_sdl_frame)\n", p.c_str());
      return 1;
    }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  fs::path data = fs::temp_directory_path() / ("aero_startup_" + std::to_string(::getpid()));
  int n = 0;
  Summary gameRun, bareRun;
  MeasureAlternating(
      runs,
      [&] {
        fs::path dir = data / std::to_string(n++);
        fs::remove_all(dir);
        fs::create_directories(dir);
        return std::vector<std::string>{game.string(), "--headless", "--frames", "1", "--data-dir", dir.string()};
      },
      [&] { return std::vector<std::string>{bare.string()}; }, gameRun, bareRun);
  fs::remove_all(data);
  if (gameRun.medianMs < 0 || bareRun.medianMs < 0) return 1;

  std::printf("game start-up to the first frame: median %.1f ms of %d runs, peak RSS %.1f MB\n", gameRun.medianMs,
              runs, gameRun.peakRssMb);
  std::printf("bare SDL program: median %.1f ms, peak RSS %.1f MB; ratio %.2f\n", bareRun.medianMs, bareRun.peakRssMb,
              gameRun.medianMs / bareRun.medianMs);
  std::printf("FIGURE startup_ms %.1f ms\n", gameRun.medianMs);
  std::printf("FIGURE peak_rss_mb %.1f MB\n", gameRun.peakRssMb);
  std::printf("FIGURE startup_bare_sdl_ms %.1f ms\n", bareRun.medianMs);
  return 0;
}
