// Sets the text widget on its object to the localized text of `Key` when the object is created.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"

namespace game {

enum class LocalTextPlatform : int32_t { All = 0, Android = 1, Ios = 2 };

class TextLocalizedHelper : public engine::Component {
 public:
  std::string Key;
  LocalTextPlatform Platform = LocalTextPlatform::All;

  std::string TypeName() const override { return "TextLocalizedHelper"; }

 protected:
  void Awake() override;
};

}  // namespace game
