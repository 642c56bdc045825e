// Block ciphers and digests over nettle. Byte strings travel in std::string (binary-safe); every
// operation that can fail on its input returns std::nullopt instead of throwing or crashing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// DES in CBC mode with PKCS#7 padding. key and iv are 8 bytes each; a wrong length or one of the
// weak DES keys gives nullopt. Decryption also gives nullopt when the input is empty, is not a
// whole number of blocks, or does not end in valid padding.
std::optional<std::string> DesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
std::optional<std::string> DesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

// AES in CBC mode with zero padding: the plain text is filled up with zero bytes to a whole number
// of 16-byte blocks (nothing is added when it already is one, so empty stays empty). The key size
// picks AES-128, AES-192 or AES-256 (16, 24 or 32 bytes); iv is 16 bytes; anything else gives
// nullopt. Decryption returns the padded plain text as it is (zero padding cannot be told apart
// from trailing zero bytes of the text; see StripTrailingZeros) and gives nullopt when the input is
// not a whole number of blocks.
std::optional<std::string> AesCbcZeroEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
std::optional<std::string> AesCbcZeroDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

// The text without its trailing zero bytes.
std::string_view StripTrailingZeros(std::string_view data);

// Bytes as lower-case hexadecimal digits, two a byte.
std::string HexOf(const uint8_t* bytes, size_t n);

// Whether two byte strings are equal, in a time that depends only on their lengths (not on where
// they first differ): for comparing secrets.
bool SameBytes(std::string_view a, std::string_view b);

// Fills `out` with `n` bytes from the kernel's random generator; throws std::runtime_error when it
// gives none.
void FillRandom(uint8_t* out, size_t n);
// `bytes` random bytes as lower-case hex.
std::string RandomHex(size_t bytes);

// SHA-256 digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view data);

// MD5 digest as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view data);

}  // namespace platform
