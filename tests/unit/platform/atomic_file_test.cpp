// Replacing a file whole: the target holds the old bytes until the new ones are complete, and a
// write that fails leaves it as it was, says why, and leaves no temporary behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("aero_atomic_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST_F(AtomicFile, TheTargetChangesOnlyOnceTheNewBytesAreWhole) {
  fs::path file = dir / "state.json";
  std::ofstream(dir / ".state.json.tmp") << "left by a write that was cut off";
  ASSERT_TRUE(platform::WriteFileAtomically(file.string(), std::string("first\0bytes", 11)));
  EXPECT_EQ(Read(file), std::string("first\0bytes", 11));
  std::string seenTarget, seenTemp;
  ASSERT_TRUE(platform::WriteFileAtomically(file.string(), "second", nullptr, [&] {
    seenTarget = Read(file);
    seenTemp = Read(dir / ".state.json.tmp");
  }));
  EXPECT_EQ(seenTarget, std::string("first\0bytes", 11)) << "the old file stays until the rename";
  EXPECT_EQ(seenTemp, "second") << "the temporary is whole before the rename";
  EXPECT_EQ(Read(file), "second");
  EXPECT_EQ(Names(), std::vector<std::string>{"state.json"});
}

// A process killed at the last moment before the rename (its new bytes whole on the disk) leaves
// the old file whole; the next write replaces the temporary it left.
TEST_F(AtomicFile, AWriterKilledBeforeTheRenameLeavesTheOldFile) {
  fs::path file = dir / "ads_state.json";
  ASSERT_TRUE(platform::WriteFileAtomically(file.string(), R"({"PlaySeconds":20})"));
  pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    platform::WriteFileAtomically(file.string(), R"({"PlaySeconds":30})", nullptr, [] { ::raise(SIGKILL); });
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(Read(file), R"({"PlaySeconds":20})");
  EXPECT_EQ(Read(dir / ".ads_state.json.tmp"), R"({"PlaySeconds":30})");
  ASSERT_TRUE(platform::WriteFileAtomically(file.string(), R"({"PlaySeconds":40})"));
  EXPECT_EQ(Read(file), R"({"PlaySeconds":40})");
  EXPECT_EQ(Names(), std::vector<std::string>{"ads_state.json"});
}

TEST_F(AtomicFile, AWriteThatFailsChangesNothingAndSaysWhy) {
  struct Case {
    fs::path target;
    std::string error;
  };
  fs::create_directories(dir / "taken" / "inside");
  const Case cases[] = {
      {dir / "missing" / "state.json", "cannot write " + (dir / "missing" / ".state.json.tmp").string() +
                                           ": No such file or directory"},
      // A folder in the way of the target: the rename is refused.
      {dir / "taken", "cannot replace " + (dir / "taken").string() + ": Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.string());
    std::string error;
    bool called = false;
    EXPECT_FALSE(platform::WriteFileAtomically(c.target.string(), "bytes", &error, [&] { called = true; }));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(called, c.target == dir / "taken");
  }
  EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
  EXPECT_EQ(Names(), std::vector<std::string>{"taken"}) << "no temporary is left";
}

}  // namespace
