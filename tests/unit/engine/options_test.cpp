/*
 * Feeds argument lists, without a program name, to the option parser and checks the values or the
 * error text that come back. One test passes a full valid command line, the other a table of bad
 * ones that must each fail with a message naming the option at fault.
 */
#include <gtest/gtest.h>

#include "engine/options.h"

namespace {

TEST(OptionsTest, ParsesEveryOption) {
  // Given together because some options depend on others: --at needs --screenshot and --seed needs
  // --dt.
  auto r = engine::ParseOptions({"--headless", "--data-dir", "/tmp/x", "--size", "1080x2400", "--frames", "12",
                                 "--dt", "0.02", "--seed", "4294967295", "--screenshot", "a.png", "--at", "1.5", "--now", "1700000000",
                                 "--device-lang", "zh-Hant", "--lang", "zht", "--scene", "Gallery", "--services",
                                 "http://127.0.0.1:8080"});
  // Stops the test on a failed parse, before the optional values below are dereferenced.
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.width, 1080);
  EXPECT_EQ(r.options.height, 2400);
  EXPECT_EQ(*r.options.frames, 12);
  EXPECT_DOUBLE_EQ(*r.options.dt, 0.02);
  // The largest 32-bit value still passes; the table below has 4294967296, one more, refused.
  EXPECT_EQ(*r.options.seed, 4294967295u);
  EXPECT_DOUBLE_EQ(*r.options.screenshotAt, 1.5);
  EXPECT_EQ(*r.options.now, 1700000000);
  EXPECT_EQ(r.options.lang, "zht");
  EXPECT_EQ(r.options.scene, "Gallery");
}

TEST(OptionsTest, RejectsBadInputWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The oversized seed comes with a valid --dt, so its range is the only thing wrong with it.
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--size", "100"}, "--size expects WxH"},
      {{"--size", "0x10"}, "--size expects WxH"},
      {{"--frames", "-1"}, "--frames expects"},
      {{"--frames"}, "--frames expects"},
      {{"--data-dir", "--headless"}, "--data-dir needs a directory"},  // the value is missing
      {{"--screenshot", "--at", "1"}, "--screenshot needs a file name"},
      {{"--dt", "0"}, "--dt expects"},
      {{"--dt", "nan"}, "--dt expects"},
      {{"--lang", "de"}, "--lang expects"},
      {{"--services", "file:///etc"}, "--services expects"},
      {{"--at", "2"}, "--at needs --screenshot"},
      {{"--now", "9223372036854775807"}, "--now expects"},  // milliseconds would overflow
      {{"--dt", "0.05", "--seed", "4294967296"}, "--seed expects"},
      {{"--seed", "7"}, "--seed needs --dt"},
  };
  for (const auto& c : cases) {
    auto r = engine::ParseOptions(c.args);
    EXPECT_FALSE(r.ok) << c.args[0];
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
  EXPECT_NE(engine::Usage("aerodrome").find("--dump-tree"), std::string::npos);
}

}  // namespace
