/*
 * Tests login text byte by byte, after a length test in bytes, and stops at the first byte outside
 * the allowed set.
 */
#include "platform/login_rules.h"

#include <cctype>

namespace platform {

bool ValidUsername(const std::string& name) {
  if (name.size() < 6 || name.size() > 16) return false;
  // The loop variable is unsigned because isalnum has undefined behaviour for negative values.
  for (unsigned char ch : name)
    if (!std::isalnum(ch) && ch != '_') return false;
  return true;
}

bool ValidPassword(const std::string& password) {
  if (password.size() < 6 || password.size() > 16) return false;
  for (unsigned char ch : password) {
    bool ok = (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= '=' && ch <= '_') || ch == '+' ||
              ch == '.' || ch == ',' || ch == '<';
    if (!ok) return false;
  }
  return true;
}

}  // namespace platform
