// Shows or hides objects by the current language when its object is created: with `show`, the
// targets are active exactly in the languages of `langs`; without, exactly in the others. No targets
// means the component's own object.
#pragma once

#include <vector>

#include "engine/object.h"
#include "game/localization/localization.h"

namespace game {

class ShowByLang : public engine::Component {
 public:
  std::vector<LanguageEnum> langs;
  bool show = true;
  std::vector<engine::Ref<engine::GameObject>> Targets;

  std::string TypeName() const override { return "ShowByLang"; }

 protected:
  void Awake() override;
};

}  // namespace game
