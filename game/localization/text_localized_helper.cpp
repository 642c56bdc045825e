#include "game/localization/text_localized_helper.h"

#include "engine/log.h"
#include "engine/ui/text.h"
#include "game/localization/localized_util.h"

namespace game {

void TextLocalizedHelper::Awake() {
  // The game runs as the Android build: iOS-only texts stay as they are.
  if (Platform != LocalTextPlatform::All && Platform != LocalTextPlatform::Android) return;
  auto* text = GetComponent<engine::Text>();
  if (!text) {
    engine::Log::Error("没有找到Text组件");
    return;
  }
  text->SetText(LocalizedUtil::ToLocalized(Key));
}

}  // namespace game
