// Keeps an icon beside a centred text: when the text's length changes, the text moves right and the
// icon left by amounts that follow the length and the font size (checked every fixed step).
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui/text.h"

namespace game {

class TextWithIcon : public engine::Component {
 public:
  engine::Ref<engine::Transform> icon;
  engine::Ref<engine::Text> text;
  int _lastLength = -1;
  // Characters as UTF-16 code units.
  static int Utf16Length(const std::string& utf8);
  std::string TypeName() const override { return "TextWithIcon"; }

 protected:
  void FixedUpdate() override;
};

}  // namespace game
