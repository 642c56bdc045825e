// Every test program runs without a display or a sound card: SDL uses its dummy drivers unless the
// environment asks for others.
#include <cstdlib>

namespace {
struct DummyDrivers {
  DummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} g_dummyDrivers;
}  // namespace
