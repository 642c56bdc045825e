/*
 * Turns the argument list into an Options record in one pass from left to right, then checks the
 * rules that span two options. Each branch fetches its value through one helper, which also moves
 * the loop past it, and number text goes through the two strict parsers before its range check.
 * The first error ends the parse, so a failed result still carries what was stored up to then. A
 * repeated option overwrites its earlier value.
 */
#include "engine/options.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string>

namespace engine {
namespace {

// The whole text must be one decimal integer: from_chars takes a minus but no plus or leading
// space, and reports empty or overflowing input as an error. For "12a" it stops at the a, so the
// end test fails although out already holds 12.
bool ParseInt(const std::string& s, int64_t& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    out = std::stod(s, &used);
  } catch (...) {
    return false;
  }
  // stod stops quietly at trailing text ("1.5s" uses 3 of 4 characters) and accepts "inf" and
  // "nan", so both tests are needed. A NaN would slip past the callers' range checks, since its
  // comparisons are false.
  return used == s.size() && std::isfinite(out);
}

}  // namespace

// Nothing ties this text to the branches of ParseOptions or the defaults in Options, so a new
// option or a changed default has to be edited in both places.
std::string Usage(const std::string& program) {
  return "Usage: " + program + R"( [options]

  --headless              no window and no audio device (screenshots still work)
  --data-dir DIR          where progress, logs and downloads are kept
                          (default: $XDG_DATA_HOME/aerodrome or ~/.local/share/aerodrome)
  --size WxH              screen size in pixels (default 540x960)
  --frames N              run N frames, then quit
  --seconds S             run S seconds (unscaled by the time scale), then quit
  --dt SECONDS            fixed frame time (deterministic runs)
  --seed N                the random seed of a --dt run (default: a fixed one)
  --screenshot FILE       write a PNG of a frame
  --at SECONDS            ... the frame at this game time (default: the last frame)
  --script FILE           replay timed input events (one JSON object a line)
  --dump-tree FILE        write the live object tree as JSON at exit
  --now UNIX_SECONDS      start the wall clock at this time
  --device-lang CODE      the device language: en, fr, vi, zh, zh-Hant
  --lang CODE             the player's language: en, fr, vi, zh, zht
  --services URL          base address of the publisher services (none: offline)
  --scene NAME            first scene to load
  --help                  show this help
)";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  auto fail = [&](const std::string& msg) {
    r.ok = false;
    r.error = msg;
    return r;
  };
  static const std::set<std::string> kDeviceLangs{"en", "fr", "vi", "zh", "zh-Hant"};
  static const std::set<std::string> kLangs{"en", "fr", "vi", "zh", "zht"};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The next argument is the value, unless it is the next option ("--data-dir --headless" lacks
    // the directory; it must not become a directory named "--headless").
    auto value = [&](std::string& out) -> bool {
      // A single dash passes: in "--frames -5" the -5 is taken as the value and then turned down
      // by the range check.
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return fail("--data-dir needs a directory");
    } else if (a == "--size") {
      if (!value(v)) return fail("--size needs WxH");
      auto x = v.find('x');
      int64_t w = 0, h = 0;
      // The split is at the first x, so "540x960x2" leaves "960x2" for the height and fails. A
      // missing x is tested first because the substr calls rely on a real position, and the limits
      // apply in 64 bits before the narrowing to int.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 8192 || h > 8192)
        return fail("--size expects WxH with each side from 16 to 8192, got \"" + v + "\"");
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      o.sizeGiven = true;
    } else if (a == "--frames") {
      int64_t n = 0;
      if (!value(v) || !ParseInt(v, n) || n < 0) return fail("--frames expects a whole number of frames");
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v) || !ParseDouble(v, s) || s < 0) return fail("--seconds expects a number of seconds");
      o.seconds = s;
    } else if (a == "--dt") {
      double s = 0;
      if (!value(v) || !ParseDouble(v, s) || s <= 0 || s > 1) return fail("--dt expects seconds between 0 and 1");
      o.dt = s;
    } else if (a == "--seed") {
      int64_t n = 0;
      // The limit is the largest uint32_t; without it the cast below would wrap 4294967296 to 0.
      if (!value(v) || !ParseInt(v, n) || n < 0 || n > 4294967295LL)
        return fail("--seed expects a whole number from 0 to 4294967295");
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return fail("--screenshot needs a file name");
    } else if (a == "--at") {
      double s = 0;
      if (!value(v) || !ParseDouble(v, s) || s < 0) return fail("--at expects a game time in seconds");
      o.screenshotAt = s;
    } else if (a == "--script") {
      if (!value(o.script)) return fail("--script needs a file name");
    } else if (a == "--dump-tree") {
      if (!value(o.dumpTree)) return fail("--dump-tree needs a file name");
    } else if (a == "--now") {
      int64_t n = 0;
      // The wall clock counts milliseconds in 64 bits; the year 9999 is far enough.
      constexpr int64_t kLastSecond = 253402300799;  // 9999-12-31 23:59:59 UTC
      if (!value(v) || !ParseInt(v, n) || n < 0 || n > kLastSecond)
        return fail("--now expects Unix seconds up to " + std::to_string(kLastSecond));
      o.now = n;
    } else if (a == "--device-lang") {
      if (!value(o.deviceLang) || !kDeviceLangs.count(o.deviceLang))
        return fail("--device-lang expects one of en, fr, vi, zh, zh-Hant");
    } else if (a == "--lang") {
      if (!value(o.lang) || !kLangs.count(o.lang)) return fail("--lang expects one of en, fr, vi, zh, zht");
    } else if (a == "--services") {
      if (!value(o.services)) return fail("--services needs a URL");
      if (o.services.rfind("http://", 0) != 0 && o.services.rfind("https://", 0) != 0)
        return fail("--services expects an http:// or https:// URL");
    } else if (a == "--scene") {
      if (!value(o.scene)) return fail("--scene needs a scene name");
    } else {
      return fail("unknown option \"" + a + "\"");
    }
  }
  // These checks run after the loop so that the two options may come in either order. They ask
  // whether a value was given, not whether it is nonzero, so "--at 0" and "--seed 0" count too.
  if (o.screenshotAt && o.screenshot.empty()) return fail("--at needs --screenshot");
  if (o.seed && !o.dt) return fail("--seed needs --dt (only a fixed-step run repeats its draws)");
  return r;
}

}  // namespace engine
