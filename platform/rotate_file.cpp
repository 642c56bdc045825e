/*
 * Shifts the numbered copies from the oldest down, so that each rename finds its target name free:
 * with `keep` 3, ".3" is removed, ".2" becomes ".3", ".1" becomes ".2" and the file itself becomes
 * ".1".
 */
#include "platform/rotate_file.h"

#include <filesystem>

namespace platform {

bool RotateFile(const std::string& path, uint64_t maxBytes, int keep) {
  namespace fs = std::filesystem;
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec || size < maxBytes) return false;
  if (keep < 1) keep = 1;
  auto old = [&](int n) { return path + "." + std::to_string(n); };
  fs::remove(old(keep), ec);
  for (int n = keep - 1; n >= 1; --n)
    if (fs::exists(old(n), ec)) fs::rename(old(n), old(n + 1), ec);
  fs::rename(path, old(1), ec);
  // Holds the outcome of the last rename only; trouble with an older copy does not change the
  // result.
  return !ec;
}

}  // namespace platform
