// The live object tree for the script lines that name objects: taps at an object's centre and the
// checks of what the screen shows (an object active or not, the focus, a label's words).
#pragma once

#include "engine/input/input_script.h"

namespace engine {

class LiveTreeTargets : public ScriptTargets {
 public:
  bool Centre(const std::string& path, Vec2& centre, std::string& why) override;
  bool Check(const ScriptExpect& expect, std::string& why) override;
};

}  // namespace engine
