#include "game/widgets/ui_args.h"

#include "engine/log.h"
#include "game/core/json_type_name.h"

namespace game {

std::string ReadableTypeName(const std::type_info& type) {
  std::string out = JsonTypeName(type);
  // The standard string's full spelling says nothing more to a reader.
  const std::string longString = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
  for (size_t at; (at = out.find(longString)) != std::string::npos;) out.replace(at, longString.size(), "std::string");
  return out;
}

void FailUIStack(const std::string& message) {
  engine::Log::Error(message);
  throw UIStackError(message);
}

}  // namespace game
