// Files that grow line by line (the log, the analytics sink) kept to a size: at the cap the file
// becomes "<name>.1", the older copies move one further ("<name>.2", ...) and the oldest beyond the
// few kept is dropped.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Rotates `path` when it holds `maxBytes` or more, keeping `keep` old copies (at least one).
// Returns true when it rotated; a file that cannot be moved stays where it is.
bool RotateFile(const std::string& path, uint64_t maxBytes, int keep);

}  // namespace platform
