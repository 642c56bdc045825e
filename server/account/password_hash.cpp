#include "server/account/password_hash.h"

#include <argon2.h>
#include <nettle/pbkdf2.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/crypto.h"

namespace server::account {

namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
// Argon2id as current guidance has it for a login: 19 MiB of memory, two passes, one lane.
constexpr uint32_t kMemoryKiB = 19456, kPasses = 2, kLanes = 1;
const std::string kCurrentPrefix = "$argon2id$v=19$m=19456,t=2,p=1$";
const std::string kPbkdf2Prefix = "pbkdf2-sha256$";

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

std::vector<uint8_t> Derive(const std::string& password, const std::vector<uint8_t>& salt, unsigned rounds) {
  std::vector<uint8_t> out(kHashBytes);
  pbkdf2_hmac_sha256(password.size(), reinterpret_cast<const uint8_t*>(password.data()), rounds, salt.size(),
                     salt.data(), out.size(), out.data());
  return out;
}

bool VerifyPbkdf2(const std::string& password, const std::string& stored) {
  size_t a = kPbkdf2Prefix.size(), b = stored.find('$', a), c = b == std::string::npos ? b : stored.find('$', b + 1);
  if (c == std::string::npos) return false;
  unsigned long rounds = std::strtoul(stored.substr(a, b - a).c_str(), nullptr, 10);
  std::vector<uint8_t> salt, want;
  if (rounds == 0 || rounds > 10000000 || !Unhex(stored.substr(b + 1, c - b - 1), salt) ||
      !Unhex(stored.substr(c + 1), want) || want.size() != kHashBytes)
    return false;
  std::vector<uint8_t> got = Derive(password, salt, static_cast<unsigned>(rounds));
  return platform::SameBytes({reinterpret_cast<const char*>(got.data()), got.size()},
                             {reinterpret_cast<const char*>(want.data()), want.size()});
}

bool VerifyArgon2id(const std::string& password, const std::string& stored) {
  // The stored parameters are checked before the library allocates what they ask for: a damaged
  // row must not make a login take gigabytes.
  unsigned version = 0, memory = 0, passes = 0, lanes = 0;
  if (std::sscanf(stored.c_str(), "$argon2id$v=%u$m=%u,t=%u,p=%u$", &version, &memory, &passes, &lanes) != 4 ||
      memory < 8 || memory > (256u << 10) || passes < 1 || passes > 16 || lanes < 1 || lanes > 8)
    return false;
  return argon2id_verify(stored.c_str(), password.data(), password.size()) == ARGON2_OK;
}

}  // namespace

std::string HashPassword(const std::string& password) {
  std::vector<uint8_t> salt(kSaltBytes);
  platform::FillRandom(salt.data(), salt.size());
  std::string encoded(argon2_encodedlen(kPasses, kMemoryKiB, kLanes, kSaltBytes, kHashBytes, Argon2_id), '\0');
  int rc = argon2id_hash_encoded(kPasses, kMemoryKiB, kLanes, password.data(), password.size(), salt.data(),
                                 salt.size(), kHashBytes, encoded.data(), encoded.size());
  if (rc != ARGON2_OK) throw std::runtime_error(std::string("password hash failed: ") + argon2_error_message(rc));
  encoded.resize(std::strlen(encoded.c_str()));
  return encoded;
}

bool VerifyPassword(const std::string& password, const std::string& stored) {
  if (stored.compare(0, kPbkdf2Prefix.size(), kPbkdf2Prefix) == 0) return VerifyPbkdf2(password, stored);
  if (stored.compare(0, 10, "$argon2id$") == 0) return VerifyArgon2id(password, stored);
  return false;
}

bool NeedsRehash(const std::string& stored) { return stored.compare(0, kCurrentPrefix.size(), kCurrentPrefix) != 0; }

}  // namespace server::account
