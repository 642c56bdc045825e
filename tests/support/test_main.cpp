// The main of every test program: SDL on its dummy drivers unless the environment asks for others,
// then the templates and scenes of the layers the program links (AERO_TEST_REGISTER, set by
// tests/CMakeLists.txt: 0 none, 1 widgets, 2 client, 3 screens, 4 the whole game, 5 and the demos).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/registry.h"
#if AERO_TEST_REGISTER >= 1
#include "game/widgets/registration.h"
#endif
#if AERO_TEST_REGISTER >= 2
#include "game/client/registration.h"
#endif
#if AERO_TEST_REGISTER >= 3
#include "game/screens/registration.h"
#endif
#if AERO_TEST_REGISTER >= 4
#include "game/game_startup.h"
#endif
#if AERO_TEST_REGISTER >= 5
#include "game/demo/registration.h"
#endif

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  [[maybe_unused]] engine::Registry registry;
#if AERO_TEST_REGISTER >= 4
  game::RegisterGame(registry);
#else
#if AERO_TEST_REGISTER >= 1
  game::RegisterWidgets(registry);
#endif
#if AERO_TEST_REGISTER >= 2
  game::RegisterClient(registry);
#endif
#if AERO_TEST_REGISTER >= 3
  game::RegisterScreens(registry);
#endif
#endif
#if AERO_TEST_REGISTER >= 5
  game::RegisterDemos(registry);
#endif
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
