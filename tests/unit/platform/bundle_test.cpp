// Resource bundles: what is written reads back, and damaged bytes are refused rather than misread.
#include <gtest/gtest.h>

#include "platform/bundle.h"

namespace {

TEST(BundleTest, RoundTripAndRefusals) {
  platform::Bundle b;
  ASSERT_TRUE(b.Add("Planes.atlas.json", R"({"image":"Planes.png"})"));
  // The explicit length keeps the zero byte inside the data; a plain literal would end there.
  ASSERT_TRUE(b.Add("Planes.png", std::string("\x89PNG\0\x01", 6)));
  ASSERT_TRUE(b.Add("empty.txt", ""));
  EXPECT_FALSE(b.Add("Planes.png", "again")) << "names are unique";
  for (const char* bad : {"", ".", "..", "a/b", "a\\b"}) EXPECT_FALSE(b.Add(bad, "x")) << bad;
  EXPECT_FALSE(b.Add(std::string("a\0b", 3), "x"));

  std::string bytes = b.Write();
  // The header is the 8-byte mark followed by the entry count in four bytes, lowest first: three
  // entries give 3, 0, 0, 0.
  EXPECT_EQ(bytes.substr(0, 12), std::string("AEROBND1\x03\0\0\0", 12));
  auto back = platform::Bundle::Read(bytes);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->entries.size(), 3u);
  EXPECT_EQ(*back->Find("Planes.png"), std::string("\x89PNG\0\x01", 6));
  EXPECT_EQ(*back->Find("empty.txt"), "");

  struct Case {
    const char* what;
    std::string bytes;
  };
  // Two well-formed entries that share the name "a". Each takes 8 bytes: a 2-byte name length, the
  // name, a 4-byte data length and one byte of data. Only the repetition is wrong, so Read has to
  // enforce unique names as Add does.
  std::string repeated = std::string("AEROBND1\x02\0\0\0", 12) + std::string("\x01\0a\x01\0\0\0x", 8) +
                         std::string("\x01\0a\x01\0\0\0y", 8);
  for (const Case& c : std::vector<Case>{
           {"plain text", "hello world"},
           {"truncated", bytes.substr(0, bytes.size() - 1)},
           {"trailing bytes", bytes + "!"},
           {"huge count", std::string("AEROBND1\xff\xff\xff\xff", 12)},
           {"length past the end", std::string("AEROBND1\x01\0\0\0\x01\0a\xff\xff\xff\x7f", 18)},
           {"repeated name", repeated},
       }) {
    std::string error;
    EXPECT_FALSE(platform::Bundle::Read(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
