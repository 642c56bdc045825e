/*
 * Redraws the level number and the experience bar from Utils, once at start and again on each
 * signal from the level model.
 */
#include "game/widgets/player_level_view.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/utils.h"
#include "game/economy/player_level.h"

namespace game {

void PlayerLevelView::Awake() { Keep(PlayerLevel::Shown().Connect([this] { Refresh(); })); }

void PlayerLevelView::Start() { Refresh(); }

void PlayerLevelView::Refresh() {
  if (levelTxt) levelTxt->SetText(std::to_string(Utils::GetPlayerLevel()));
  // Width is the share of the points reached: 50 of 200 gives 0.25 * 263 = 65.75 units.
  if (levelProgress)
    levelProgress->SetSizeDelta(
        {static_cast<float>(Utils::GetXPPoint()) / static_cast<float>(Utils::GetPassLevelPoint()) * kBarWidth,
         kBarHeight});
}

}  // namespace game
