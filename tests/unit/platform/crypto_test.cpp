/*
 * Holds hashing, base64, AES-CBC, DES-CBC, byte comparison, random ids and QR matrices to known
 * answers, round trips and refusals. Binary vectors are written in hex, so they pass through Unhex
 * on the way in and Hex on the way out. Round trips use lengths on both sides of a block edge,
 * where the padding changes. The ciphers, the base64 decoder and the QR encoder return an empty
 * optional for input they refuse. The tests share no state and can run in any order.
 */
#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/base64.h"
#include "platform/qr_code.h"
#include "platform/uuid.h"

namespace {

using namespace platform;

// The loop variable is unsigned so that both nibbles index within 0 to 15; a signed 0xff would
// shift to a negative index. The byte 0xc5 gives "c5".
std::string Hex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

// Reads two digits per byte. An odd last digit is dropped, so "0fa" gives the single byte 0x0f,
// and a pair such as "zz" makes std::stoi throw.
std::string Unhex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

// The last input is 80 bytes, longer than MD5's 64-byte block, so the state has to carry over from
// one block to the next.
TEST(Crypto, Md5KnownAnswers) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [in, digest] : cases) EXPECT_EQ(Md5Hex(in), digest) << in;
}

// The plain texts grow from 0 to 6 bytes, so each remainder modulo 3 occurs, with two, one and no
// '=' signs.
TEST(Crypto, Base64KnownAnswersAndRejections) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(plain), encoded);
    EXPECT_EQ(Base64Decode(encoded), plain);
  }
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end.
  std::string binary("\0\xff\x10 x", 5);
  EXPECT_EQ(Base64Decode(Base64Encode(binary)), binary);
  // Line breaks and a trailing blank are skipped by the decoder; other foreign characters are
  // refused below.
  EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy "), "foobar");
  // Covers missing or excess padding, a character outside the alphabet, '=' before the end, data
  // after the padding, padding alone and non-ASCII bytes.
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!", "Zm=v", "Zg==Zg==", "====", "Zm9vYg=\xc3\xa9"}) {
    EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
  }
}

TEST(Crypto, AesKnownAnswers) {
  // Single blocks of the AES standard's examples (CBC with a zero IV is one plain block cipher call),
  // then a two-block CBC chain from the block-cipher-modes recommendation.
  const std::string zeroIv(16, '\0');
  // Exactly 16 bytes, so zero padding adds nothing and decrypting gives the text back without
  // stripping.
  const std::string plain = Unhex("00112233445566778899aabbccddeeff");
  // The keys are 16, 24 and 32 bytes long, one for each AES key size.
  const std::pair<const char*, const char*> cases[] = {
      {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
  };
  for (const auto& [key, cipher] : cases) {
    auto c = AesCbcZeroEncrypt(plain, Unhex(key), zeroIv);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(Hex(*c), cipher);
    EXPECT_EQ(AesCbcZeroDecrypt(*c, Unhex(key), zeroIv), plain);
  }
  // The second block is mixed with the first block's cipher text before encryption, so its half of
  // the answer matches only if the chaining works.
  auto chain = AesCbcZeroEncrypt(Unhex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"),
                                 Unhex("2b7e151628aed2a6abf7158809cf4f3c"),
                                 Unhex("000102030405060708090a0b0c0d0e0f"));
  EXPECT_EQ(Hex(chain.value()), "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
}

TEST(Crypto, AesZeroPaddingRoundTrip) {
  const std::string key = "0123456789abcdef", iv = "fedcba9876543210";
  for (size_t n : {0u, 1u, 15u, 16u, 17u, 100u}) {
    std::string plain(n, 'x');
    auto c = AesCbcZeroEncrypt(plain, key, iv);
    ASSERT_TRUE(c.has_value());
    // Rounds up to whole blocks: 17 gives 32, 16 stays 16 and 0 stays 0, with no extra block for
    // aligned text.
    EXPECT_EQ(c->size(), (n + 15) / 16 * 16) << n;
    auto p = AesCbcZeroDecrypt(*c, key, iv);
    ASSERT_TRUE(p.has_value());
    // Decrypting leaves the padding on and StripTrailingZeros takes it off. A text that itself
    // ended in zero bytes would lose them too, which is why the text here is all 'x'.
    EXPECT_EQ(p->size(), c->size());
    EXPECT_EQ(StripTrailingZeros(*p), plain);
  }
  // Neither a 9-byte key nor an 8-byte IV is accepted, and cipher text has to be whole 16-byte
  // blocks, so 15 bytes are refused.
  EXPECT_FALSE(AesCbcZeroEncrypt("x", "short key", iv).has_value());
  EXPECT_FALSE(AesCbcZeroEncrypt("x", key, "short iv").has_value());
  EXPECT_FALSE(AesCbcZeroDecrypt(std::string(15, 'a'), key, iv).has_value());
}

TEST(Crypto, DesKnownAnswers) {
  // The classic worked example, and the CBC example of the DES modes of operation.
  auto one = DesCbcEncrypt(Unhex("0123456789abcdef"), Unhex("133457799bbcdff1"), std::string(8, '\0'));
  ASSERT_TRUE(one.has_value());
  // Only the first block is compared, because the second holds nothing but padding.
  EXPECT_EQ(Hex(one->substr(0, 8)), "85e813540f0ab405");
  EXPECT_EQ(one->size(), 16u) << "an aligned text gets a whole padding block";

  auto cbc = DesCbcEncrypt("Now is the time for all ", Unhex("0123456789abcdef"), Unhex("1234567890abcdef"));
  ASSERT_TRUE(cbc.has_value());
  // The text is 24 bytes, three whole blocks; the cut leaves out the padding block that follows
  // them.
  EXPECT_EQ(Hex(cbc->substr(0, 24)), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
}

TEST(Crypto, DesRoundTripAndBadInput) {
  const std::string key = "k3y!AbCd", iv = "iv_12345";
  for (size_t n : {0u, 1u, 7u, 8u, 9u, 200u}) {
    std::string plain(n, '\x42');
    auto c = DesCbcEncrypt(plain, key, iv);
    ASSERT_TRUE(c.has_value());
    // At least one padding byte is added, so 7 bytes give 8, while 8 give 16 and 0 give 8. The
    // decryptor removes the padding itself, unlike the AES one.
    EXPECT_EQ(c->size(), (n / 8 + 1) * 8);
    EXPECT_EQ(DesCbcDecrypt(*c, key, iv), plain);
  }
  // This text is 15 bytes and encrypts to 16, so cutting off one byte below leaves a partial
  // block.
  auto c = DesCbcEncrypt("{\"TVMode\":true}", key, iv).value();
  EXPECT_FALSE(DesCbcDecrypt("", key, iv).has_value());
  EXPECT_FALSE(DesCbcDecrypt(c.substr(0, c.size() - 1), key, iv).has_value());
  EXPECT_FALSE(DesCbcDecrypt(c, "wrongkey", iv).has_value());  // garbage padding
  // Two whole blocks, so the length alone does not get this refused.
  EXPECT_FALSE(DesCbcDecrypt(std::string(16, '\0'), key, iv).has_value());
  EXPECT_FALSE(DesCbcEncrypt("x", "short", iv).has_value());
  EXPECT_FALSE(DesCbcEncrypt("x", key, "short").has_value());
  EXPECT_FALSE(DesCbcEncrypt("x", Unhex("0101010101010101"), iv).has_value()) << "weak key";
}

// Equal only when every byte is; a common prefix, a difference in the last byte or in a high bit,
// embedded zero bytes and a different length all count.
TEST(Crypto, SameBytesComparesWholeStrings) {
  using namespace std::string_literals;
  // The s suffix keeps embedded zero bytes in the string; without it "a\0c" would shrink to "a".
  // The pair 0x80 and 0x00 differs in the top bit alone, so a comparison that dropped that bit
  // would fail here.
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      {"", "", true},
      {"abc", "abc", true},
      {"a\0c"s, "a\0c"s, true},
      {"abc", "abd", false},
      {"abc", "ab", false},
      {"ab", "abc", false},
      {"a\0c"s, "a\0d"s, false},
      {"\x80", "\x00"s, false},
      {"xbc", "abc", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::SameBytes(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(Crypto, Sha256KnownAnswers) {
  EXPECT_EQ(platform::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(platform::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// The argument counts bytes and each one becomes two digits, so 16 gives 32. With 128 random bits
// a repeat among 50 draws is practically impossible, so one would mean the generator is not
// producing fresh values.
TEST(Crypto, RandomHexIsLowerHexOfTheLengthAndDiffers) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string r = platform::RandomHex(16);
    ASSERT_EQ(r.size(), 32u);
    EXPECT_EQ(r.find_first_not_of("0123456789abcdef"), std::string::npos) << r;
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_EQ(platform::RandomHex(0), "");
}

// The id has no hyphens, so the version digit is at index 12 and the variant digit at 16. The
// variant fixes the top two bits to 10, which leaves 8, 9, a or b.
TEST(Crypto, UuidIsRandomLowerHex) {
  std::string a = NewUuidHex(), b = NewUuidHex();
  EXPECT_NE(a, b);
  ASSERT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(a[12], '4') << "version 4";
  EXPECT_NE(std::string("89ab").find(a[16]), std::string::npos) << "RFC 4122 variant";
}

// Checks the three 7×7 finder patterns and the timing patterns every QR symbol carries.
void ExpectQrStructure(const QrMatrix& m, int offset, int size) {
  // A finder is a dark border, a light band and a dark 3×3 core: (0,0) is dark, (1,1) light and
  // (2,2) dark. A failed ASSERT leaves only this lambda, so the other corners are still checked.
  auto finder = [&](int fx, int fy) {
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 7; ++x) {
        bool ring = x == 0 || y == 0 || x == 6 || y == 6;
        bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
        ASSERT_EQ(m.Dark(offset + fx + x, offset + fy + y), ring || core) << fx << "," << fy << " " << x << "," << y;
      }
    }
  };
  finder(0, 0);
  finder(size - 7, 0);
  finder(0, size - 7);
  // Row 6 and column 6 alternate between the finders, dark at even positions. Starting at 8 skips
  // the finder and its light separator; for size 21 this covers 8 to 12.
  for (int i = 8; i < size - 8; ++i) {
    EXPECT_EQ(m.Dark(offset + i, offset + 6), i % 2 == 0);
    EXPECT_EQ(m.Dark(offset + 6, offset + i), i % 2 == 0);
  }
}

TEST(Crypto, QrCodeMatrix) {
  auto small = EncodeQr("HELLO WORLD");
  ASSERT_TRUE(small.has_value());
  EXPECT_EQ(small->size, 21) << "version 1 holds 17 bytes at level L";
  ExpectQrStructure(*small, 0, 21);

  auto url = EncodeQr("https://accounts.example.test/user/find.html?data=%7B%22appid%22%3A%2212%22%7D");
  ASSERT_TRUE(url.has_value());
  // A version v symbol is 17 + 4v modules wide, so version 4 gives 33. The address fills that
  // version exactly.
  EXPECT_EQ(url->size, 25 + 4 * 2) << "78 bytes need version 4 at level L";
  ExpectQrStructure(*url, 0, url->size);

  QrMatrix framed = WithQuietZone(*small);
  // Four light modules on each side: 21 + 2 * 4 = 29, which moves the symbol to offset 4.
  EXPECT_EQ(framed.size, 29);
  ExpectQrStructure(framed, 4, 21);
  for (int i = 0; i < framed.size; ++i) {
    for (int j = 0; j < 4; ++j) {
      EXPECT_FALSE(framed.Dark(i, j));
      EXPECT_FALSE(framed.Dark(j, i));
      EXPECT_FALSE(framed.Dark(i, framed.size - 1 - j));
      EXPECT_FALSE(framed.Dark(framed.size - 1 - j, i));
    }
  }
  // 2953 bytes is the most the largest symbol, version 40, holds at level L; one more is refused,
  // as is an empty text.
  EXPECT_TRUE(EncodeQr(std::string(2953, 'a')).has_value());
  EXPECT_FALSE(EncodeQr(std::string(2954, 'a')).has_value());
  EXPECT_FALSE(EncodeQr("").has_value());
}

}  // namespace
