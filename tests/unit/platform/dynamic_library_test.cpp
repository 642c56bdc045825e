// Libraries opened while the program runs: what a missing library or function reports, a bound
// function that works, and problems the platform layer reports landing in the engine log.
#include "platform/dynamic_library.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"

namespace platform {
namespace {

TEST(DynamicLibraryTest, OpensTheFirstNameThatLoadsAndBindsItsFunctions) {
  DynamicLibrary lib;
  std::string error;
  ASSERT_TRUE(lib.Open({"libaero-no-such-library.so.9", "libm.so.6"}, error)) << error;
  EXPECT_EQ(lib.Name(), "libm.so.6");
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(lib.Bind(cosine, "cos", error)) << error;
  EXPECT_DOUBLE_EQ(cosine(0.5), std::cos(0.5));
  EXPECT_TRUE(error.empty());
}

TEST(DynamicLibraryTest, FailuresNameWhatIsMissing) {
  struct Case {
    std::initializer_list<const char*> names;
    const char* symbol;  // looked up after opening (nullptr: the open must fail)
    std::vector<std::string> mentioned;
  } cases[] = {
      {{"libaero-gone.so.1", "libaero-gone-too.so"}, nullptr, {"libaero-gone.so.1", "libaero-gone-too.so"}},
      {{"libm.so.6"}, "aero_no_such_function", {"libm.so.6", "aero_no_such_function"}},
  };
  for (const Case& c : cases) {
    DynamicLibrary lib;
    std::string error;
    bool opened = lib.Open(c.names, error);
    EXPECT_EQ(opened, c.symbol != nullptr);
    if (c.symbol) {
      void (*fn)() = reinterpret_cast<void (*)()>(1);
      EXPECT_FALSE(lib.Bind(fn, c.symbol, error));
      EXPECT_EQ(fn, nullptr);
    } else {
      EXPECT_FALSE(lib.IsOpen());
    }
    for (const std::string& m : c.mentioned) EXPECT_NE(error.find(m), std::string::npos) << error;
  }
}

TEST(DynamicLibraryTest, ReportedProblemsAreLoggedAsErrors) {
  engine::LogCapture log;
  engine::Log::SetEcho(false);
  ReportProblem("HTTP: transport unavailable (test)");
  engine::Log::SetEcho(true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "HTTP: transport unavailable (test)"));
}

}  // namespace
}  // namespace platform
