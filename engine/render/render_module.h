// Plugs rendering into the application: the window (or the headless surface), drawing each frame,
// screenshots and the language's font.
#pragma once

#include <string>

#include "engine/options.h"

namespace engine {

// Returns false with a message when the window cannot open. Safe to call again.
bool InstallRender(const Options& options, std::string& error);
// Closes the window and frees every renderer resource.
void ShutdownRender();

}  // namespace engine
