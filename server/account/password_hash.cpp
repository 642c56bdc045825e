/*
 * Turns passwords into self-describing hash strings and checks them, and makes random and SHA-256
 * hex text. HashPassword draws a new salt, runs it through Derive and writes the round count and
 * salt beside the hash. VerifyPassword reads both back and repeats the same derivation, so hashes
 * made with different round counts can be checked side by side. The functions share no state.
 */
#include "server/account/password_hash.h"

#include <nettle/pbkdf2.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace server::account {

namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

std::string Hex(const uint8_t* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out(n * 2, '0');
  for (size_t i = 0; i < n; ++i) {
    // High half first: 0x3f gives '3' (0x3f >> 4) and then 'f' (0x3f & 15).
    out[2 * i] = digits[p[i] >> 4];
    out[2 * i + 1] = digits[p[i] & 15];
  }
  return out;
}

// Reverses Hex and takes lower-case digits only. After false, `out` may hold the bytes read so
// far, so use it only after true; an empty string is valid and gives no bytes.
bool Unhex(const std::string& s, std::vector<uint8_t>& out) {
  if (s.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < s.size(); i += 2) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      char c = s[i + k];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
    out.push_back(static_cast<uint8_t>(v));
  }
  return true;
}

std::vector<uint8_t> Random(size_t n) {
  std::vector<uint8_t> out(n);
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked, so each pass continues after those already
  // received.
  while (got < n) {
    ssize_t r = getrandom(out.data() + got, n - got, 0);
    if (r <= 0) throw std::runtime_error("no random bytes from the kernel");
    got += static_cast<size_t>(r);
  }
  return out;
}

std::vector<uint8_t> Derive(const std::string& password, const std::vector<uint8_t>& salt, unsigned rounds) {
  std::vector<uint8_t> out(kHashBytes);
  pbkdf2_hmac_sha256(password.size(), reinterpret_cast<const uint8_t*>(password.data()), rounds, salt.size(),
                     salt.data(), out.size(), out.data());
  return out;
}

}  // namespace

std::string HashPassword(const std::string& password, unsigned rounds) {
  std::vector<uint8_t> salt = Random(kSaltBytes);
  std::vector<uint8_t> hash = Derive(password, salt, rounds);
  return "pbkdf2-sha256$" + std::to_string(rounds) + "$" + Hex(salt.data(), salt.size()) + "$" +
         Hex(hash.data(), hash.size());
}

bool VerifyPassword(const std::string& password, const std::string& stored) {
  const std::string prefix = "pbkdf2-sha256$";
  if (stored.compare(0, prefix.size(), prefix) != 0) return false;
  // For 60000 rounds and a 16-byte salt, a = 14, b = 19 and c = 52. A missing separator of either
  // kind leaves c at npos, so one test covers both.
  size_t a = prefix.size(), b = stored.find('$', a), c = b == std::string::npos ? b : stored.find('$', b + 1);
  if (c == std::string::npos) return false;
  unsigned long rounds = std::strtoul(stored.substr(a, b - a).c_str(), nullptr, 10);
  std::vector<uint8_t> salt, want;
  // Zero also catches text strtoul cannot read. The upper bound limits the work a stored string
  // can demand, and the size check lets the loop below index `want`.
  if (rounds == 0 || rounds > 10000000 || !Unhex(stored.substr(b + 1, c - b - 1), salt) ||
      !Unhex(stored.substr(c + 1), want) || want.size() != kHashBytes)
    return false;
  std::vector<uint8_t> got = Derive(password, salt, static_cast<unsigned>(rounds));
  uint8_t diff = 0;
  // Differences are gathered without an early exit, so the time taken does not show where the
  // first one lies.
  for (size_t i = 0; i < kHashBytes; ++i) diff |= got[i] ^ want[i];
  return diff == 0;
}

std::string RandomHex(size_t bytes) {
  std::vector<uint8_t> r = Random(bytes);
  return Hex(r.data(), r.size());
}

std::string Sha256Hex(const std::string& text) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  return Hex(digest, sizeof digest);
}

}  // namespace server::account
