// Plugs input into the frame loop: at the start of each frame it replays due --script events, polls
// the platform's events (quit, window size, focus and background → pause, keys, mouse, touch, text),
// and routes the frame's pointer to the UI and 2D colliders (pointer_router.h). Also installs the 2D
// contact step and focus navigation.
#pragma once

#include <string>

#include "engine/input/input_script.h"
#include "engine/options.h"

namespace engine {

// Safe to call again: the hooks are installed once. A --script file that cannot be read or has a
// malformed line stops the run (App::Fail with status 2, naming the file, the line and the reason).
void InstallInput(const Options& options);
// The --script file `file`, already read and checked by the start-up: the next InstallInput whose
// options name that file plays these events instead of reading the file a second time.
void UseLoadedScript(const std::string& file, ScriptParse script);
void ShutdownInput();

}  // namespace engine
