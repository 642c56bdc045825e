// A whole file read into memory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The bytes of the file, or nothing when it cannot be opened or a read fails.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace platform
