// Errors of the JSON text reader and writer (the document model above derives its own from it).
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class JsonException : public std::runtime_error {
 public:
  explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
