// JSON parse and compact write of the three standard documents, side by side with RapidJSON's DOM
// and nlohmann::json in the same run. Prints, per document, FIGURE json_parse_<doc>_vs_<lib> and
// json_write_<doc>_vs_<lib> as their time ÷ our time (above 1: we are faster), and our own times.
// The data directory is AERO_BENCH_DATA (compile definition; the environment variable of the same
// name overrides it); the documents are read from its json/ folder.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/json.h"

namespace {

std::string DataDir() {
  if (const char* env = std::getenv("AERO_BENCH_DATA"); env && *env) return env;
  return AERO_BENCH_DATA;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

size_t sink = 0;  // keeps results alive

// Median time of one call in milliseconds, over batches filling about `budget` seconds.
double TimeMs(const std::function<void()>& f, double budget = 0.6) {
  using Clock = std::chrono::steady_clock;
  f();  // warm up
  std::vector<double> samples;
  auto start = Clock::now();
  while (samples.size() < 5 || (std::chrono::duration<double>(Clock::now() - start).count() < budget &&
                                samples.size() < 2000)) {
    auto t0 = Clock::now();
    f();
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

}  // namespace

int main() {
  const std::string dir = DataDir() + "/json/";
  int status = 0;
  for (const char* doc : {"canada", "citm_catalog", "twitter"}) {
    std::string text;
    if (!ReadFile(dir + doc + ".json", text)) {
      std::fprintf(stderr, "json bench: cannot read %s%s.json\n", dir.c_str(), doc);
      status = 1;
      continue;
    }

    double oursParse = TimeMs([&] { sink += game::JToken::Parse(text) ? 1 : 0; });
    double rapidParse = TimeMs([&] {
      rapidjson::Document d;
      d.Parse(text.data(), text.size());
      sink += d.HasParseError() ? 0 : 1;
    });
    double nlohmannParse = TimeMs([&] { sink += nlohmann::json::parse(text).size(); });

    game::JTokenPtr ours = game::JToken::Parse(text);
    rapidjson::Document rapid;
    rapid.Parse(text.data(), text.size());
    nlohmann::json nl = nlohmann::json::parse(text);
    double oursWrite = TimeMs([&] { sink += ours->ToString().size(); });
    double rapidWrite = TimeMs([&] {
      rapidjson::StringBuffer buffer;
      rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
      rapid.Accept(writer);
      sink += buffer.GetSize();
    });
    double nlohmannWrite = TimeMs([&] { sink += nl.dump().size(); });

    std::printf("json %-13s parse: ours %.3f ms, rapidjson %.3f ms, nlohmann %.3f ms\n", doc, oursParse, rapidParse,
                nlohmannParse);
    std::printf("json %-13s write: ours %.3f ms, rapidjson %.3f ms, nlohmann %.3f ms\n", doc, oursWrite, rapidWrite,
                nlohmannWrite);
    std::printf("FIGURE json_parse_%s_ms %.3f ms\n", doc, oursParse);
    std::printf("FIGURE json_write_%s_ms %.3f ms\n", doc, oursWrite);
    std::printf("FIGURE json_parse_%s_vs_nlohmann %.2f ratio\n", doc, nlohmannParse / oursParse);
    std::printf("FIGURE json_parse_%s_vs_rapidjson %.2f ratio\n", doc, rapidParse / oursParse);
    std::printf("FIGURE json_write_%s_vs_nlohmann %.2f ratio\n", doc, nlohmannWrite / oursWrite);
    std::printf("FIGURE json_write_%s_vs_rapidjson %.2f ratio\n", doc, rapidWrite / oursWrite);
  }
  if (sink == 0) std::printf("(nothing measured)\n");
  return status;
}
