/*
 * Copies a file's stream buffer into a string stream, in binary mode so that no line ending is
 * translated.
 */
#include "platform/read_file.h"

#include <fstream>
#include <sstream>

namespace platform {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file sets the fail bit on `text`, not on `in`, so it gives an empty string and not
  // nullopt.
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

}  // namespace platform
