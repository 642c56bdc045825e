/*
 * Installs rendering first, whose failure alone stops startup before the tree dump and audio;
 * shutdown takes audio down before rendering.
 */
#include "engine/modules.h"

#include "engine/audio/audio_module.h"
#include "engine/render/render_module.h"
#include "engine/tree_dump.h"

namespace engine {

bool InstallModules(const Options& options, std::string& error) {
  if (!InstallRender(options, error)) return false;
  InstallTreeDump(options);
  InstallAudio(options);
  return true;
}

void ShutdownModules() {
  ShutdownAudio();
  ShutdownRender();
}

}  // namespace engine
