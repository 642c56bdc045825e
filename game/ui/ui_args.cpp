/*
 * Turns a C++ type into a readable name and reports dialog stack errors by logging them before
 * throwing.
 */
#include "game/ui/ui_args.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/log.h"

namespace game {

std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter; if it fails, the
  // raw name is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string out = status == 0 && name ? name.get() : type.name();
  // The standard string's full spelling says nothing more to a reader.
  const std::string longString = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
  // The replacement does not contain the long spelling, so the loop ends.
  for (size_t at; (at = out.find(longString)) != std::string::npos;) out.replace(at, longString.size(), "std::string");
  return out;
}

void FailUIStack(const std::string& message) {
  engine::Log::Error(message);
  throw UIStackError(message);
}

}  // namespace game
