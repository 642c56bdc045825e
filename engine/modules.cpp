#include "engine/modules.h"

#include "engine/audio/audio_module.h"

namespace engine {

bool InstallModules(const Options& options, std::string& error) {
  (void)error;
  InstallAudio(options);
  return true;
}

void ShutdownModules() { ShutdownAudio(); }

}  // namespace engine
