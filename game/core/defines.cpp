/*
 * Turns the build setting into a constant; without it the build stops here.
 */
#include "game/core/defines.h"

#ifndef AERO_ORVANE_CENTER_APPID
#error "AERO_ORVANE_CENTER_APPID is a build setting (game/CMakeLists.txt)"
#endif

namespace game {

const char* const Defines::ORVANE_CENTER_APPID = AERO_ORVANE_CENTER_APPID;

}  // namespace game
