// The log file keeps to its size: at the cap it goes on in a new file, keeping a few older ones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log.h"

namespace {

namespace fs = std::filesystem;

TEST(LogFile, RotatesAtItsCapKeepingTheNewestLines) {
  fs::path dir = fs::temp_directory_path() / ("aero_log_rot_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path path = dir / "aerodrome.log";
  std::ofstream(path) << std::string(3000, 'x') << "\n";  // an earlier run left a full log
  engine::Log::SetEcho(false);
  ASSERT_TRUE(engine::Log::OpenFile(path.string(), 2000, 2));
  for (int i = 0; i < 100; ++i) engine::Log::Info("line " + std::to_string(i) + std::string(30, '.'));
  engine::Log::CloseFile();
  engine::Log::SetEcho(true);

  std::vector<std::string> names;
  std::string all;
  for (const auto& f : fs::directory_iterator(dir)) {
    names.push_back(f.path().filename().string());
    EXPECT_LE(fs::file_size(f.path()), 2100u) << names.back();
    std::ifstream in(f.path());
    all += std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"aerodrome.log", "aerodrome.log.1", "aerodrome.log.2"}));
  EXPECT_EQ(all.find("xxx"), std::string::npos);      // the earlier run's log went first
  EXPECT_EQ(all.find("line 0."), std::string::npos);  // then the oldest lines of this one
  EXPECT_NE(all.find("line 99."), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
