// Passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes, "pbkdf2-sha256$<rounds>$<salt hex>$<hash hex>";
// tokens are random and kept only as their SHA-256.
#pragma once

#include <string>

namespace server::account {

inline constexpr unsigned kPasswordRounds = 60000;

std::string HashPassword(const std::string& password, unsigned rounds = kPasswordRounds);
// Constant-time comparison against a stored hash; false for a hash of another form.
bool VerifyPassword(const std::string& password, const std::string& stored);
// `bytes` random bytes as lower-case hex (from the kernel's generator).
std::string RandomHex(size_t bytes);
std::string Sha256Hex(const std::string& text);

}  // namespace server::account
