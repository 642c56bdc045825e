/*
 * Tests the current language against the list once, at Awake, and gives the one result to each
 * target that is set.
 */
#include "game/localization/show_by_lang.h"

#include <algorithm>

namespace game {

void ShowByLang::Awake() {
  bool listed = std::find(langs.begin(), langs.end(), Localization::Language()) != langs.end();
  bool active = show ? listed : !listed;
  if (Targets.empty()) {
    gameObject()->SetActive(active);
    return;
  }
  for (auto& target : Targets)
    if (target) target->SetActive(active);
}

}  // namespace game
