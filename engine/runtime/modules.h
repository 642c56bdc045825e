// Installs the engine's modules (renderer, input, audio, tweens, triggers …) for a run of the game
// or a test. Each module contributes one call in modules.cpp.
#pragma once

#include <string>

#include "engine/options.h"

namespace engine {

// Returns false with a clear message in `error` when a module cannot start (no display for a window,
// …). Safe to call again: modules install once.
bool InstallModules(const Options& options, std::string& error);
// Shuts every module down (windows closed, audio device released).
void ShutdownModules();

}  // namespace engine
