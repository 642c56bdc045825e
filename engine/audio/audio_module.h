// Plugs the audio system into the application: opens the device (silent when headless or when no
// device opens), steps it once a frame, follows the application's pause, and closes it at shutdown.
#pragma once

#include "engine/options.h"

namespace engine {

// Safe to call again: the hooks are installed once.
void InstallAudio(const Options& options);
// Closes the device and removes the hooks.
void ShutdownAudio();

}  // namespace engine
