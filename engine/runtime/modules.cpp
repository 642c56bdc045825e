/*
 * Starts the renderer first, as it is the one step here that can report failure: when it does,
 * none of the others are installed. Shutdown kills the tweens before any module closes and leaves
 * the renderer until last.
 */
#include "engine/runtime/modules.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_module.h"
#include "engine/runtime/input_module.h"
#include "engine/ui/layout_element.h"
#include "engine/render/render_module.h"
#include "engine/runtime/tree_dump.h"
#include "engine/tween/tween.h"

namespace engine {

bool InstallModules(const Options& options, std::string& error) {
  if (!InstallRender(options, error)) return false;
  InstallTreeDump(options);
  InstallAudio(options);
  InstallInput(options);
  InstallAnimation();
  InstallLayout();
  Tweens::Install();
  return true;
}

void ShutdownModules() {
  Tweens::KillAll();
  ShutdownAudio();
  ShutdownInput();
  ShutdownAnimation();
  ShutdownLayout();
  ShutdownRender();
}

}  // namespace engine
