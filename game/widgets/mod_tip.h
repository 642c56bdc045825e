// A second dialog root, apart from the game's ModMenu; it adds nothing of its own.
#pragma once

#include <string>

#include "game/widgets/ui_mod.h"

namespace game {

class ModTip : public UIMod<> {
 public:
  std::string TypeName() const override { return "ModTip"; }
};

}  // namespace game
