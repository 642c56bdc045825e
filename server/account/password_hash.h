// Passwords are kept only as salted Argon2id hashes in their usual encoded form
// ("$argon2id$v=19$m=19456,t=2,p=1$<salt>$<hash>": 19 MiB, two passes, one lane). Hashes of the
// service's first years, "pbkdf2-sha256$<rounds>$<salt hex>$<hash hex>", are still read; the login
// that proves such a password replaces its hash (NeedsRehash). Tokens are random and kept only as
// their SHA-256.
#pragma once

#include <string>

#include "platform/crypto.h"

namespace server::account {

using platform::RandomHex;  // tokens and account ids, from the kernel's generator
using platform::Sha256Hex;  // how tokens are kept

std::string HashPassword(const std::string& password);
// Constant-time comparison against a stored hash of either form; false for anything else.
bool VerifyPassword(const std::string& password, const std::string& stored);
// True when `stored` is not a hash of the current form and parameters.
bool NeedsRehash(const std::string& stored);

}  // namespace server::account
