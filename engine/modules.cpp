#include "engine/modules.h"

namespace engine {

bool InstallModules(const Options& options, std::string& error) {
  (void)options;
  (void)error;
  return true;
}

void ShutdownModules() {}

}  // namespace engine
