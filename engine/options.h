// The executable's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Options {
  bool headless = false;
  std::string dataDir;              // empty: the default data directory
  int width = 540, height = 960;    // screen size in pixels
  bool sizeGiven = false;
  std::optional<int64_t> frames;    // run that many frames, then quit
  std::optional<double> seconds;    // run that long (unscaled time), then quit
  std::optional<double> dt;         // fixed frame time
  std::optional<uint32_t> seed;     // the random seed of a fixed-step run (default: a fixed one)
  std::string screenshot;           // PNG of the frame at `screenshotAt` (or the last frame)
  std::optional<double> screenshotAt;
  std::string script;               // timed input events
  std::string dumpTree;             // the live object tree as JSON at exit
  std::optional<int64_t> now;       // wall clock start (Unix seconds)
  std::string deviceLang;           // en, fr, vi, zh, zh-Hant
  std::string lang;                 // player's language choice: en, fr, vi, zh, zht
  std::string services;             // base URL of the publisher services
  std::string scene;                // first scene
  bool help = false;
};

struct ParseResult {
  bool ok = true;
  std::string error;  // set when !ok
  Options options;
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage(const std::string& program);

}  // namespace engine
