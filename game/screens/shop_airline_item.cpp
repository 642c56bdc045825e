/*
 * Paints one airline row for a given state: the state picks which widget shows and which sprite
 * the button wears, while the row's sibling position picks its price.
 */
#include "game/screens/shop_airline_item.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/const.h"

namespace game {

int32_t AirlineItem::AirlineIndex() const { return transform()->GetSiblingIndex(); }

void AirlineItem::UpdateAirlineItem(int32_t type) {
  if (currency) currency->gameObject()->SetActive(type == 1);
  if (locked) locked->SetActive(type == 2);
  if (owned) owned->SetActive(type == 0);
  auto a = static_cast<size_t>(AirlineIndex());
  // Index 0 holds the price of level 2. A row past the table's end keeps its old text.
  if (price && a < Const::AIRLINE_LEVEL_PRICES.size()) price->SetText(std::to_string(Const::AIRLINE_LEVEL_PRICES[a]));
  if (buyBtn) {
    buyBtn->SetInteractable(type == 1);
    if (auto* image = buyBtn->GetComponent<engine::Image>())
      if (type >= 0 && type < static_cast<int32_t>(buttonSprites.size()) && buttonSprites[static_cast<size_t>(type)])
        image->sprite = buttonSprites[static_cast<size_t>(type)];
  }
}

}  // namespace game
