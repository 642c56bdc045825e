// The frame loop: runs the phases of a frame (engine/app.h lists them and holds the hooks that
// modules add to each) around the world's own steps, and runs frames for the length of a run.
#pragma once

namespace engine {

class FrameLoop {
 public:
  // Runs one frame of `unscaledDelta` seconds.
  static void Frame(float unscaledDelta);

  // Runs frames until quit (or the --frames/--seconds limit of App::options()). Returns the process
  // exit status.
  static int Run();
};

}  // namespace engine
