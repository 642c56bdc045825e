/*
 * Fills a plane cell from its row's data and handles its buy button. UpdateCell stores the index,
 * visibility and currency, and clicks and price updates work from those fields afterwards.
 * Listeners on the coin and ruby balances, added in Awake and removed in OnDestroy, rewrite the
 * price and its colour when a balance changes.
 */
#include "game/screens/shop_plane_item.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/coin_format.h"
#include "game/economy/currency_controller.h"
#include "game/economy/plane_sprite.h"
#include "game/economy/pricing.h"
#include "game/screens/shop_home_calls.h"
#include "game/screens/shop_rules.h"
#include "game/core/utils.h"
#include "game/widgets/dialog_skin.h"

namespace game {

std::string ShopPriceText(int32_t index, bool useRuby) {
  if (useRuby) return std::to_string(Pricing::GetPriceRuby(index));
  return CoinFormat::FormatCoin(Pricing::GetPrice(index), 2);
}

namespace {

void ShowSprite(engine::Image* image, const engine::SpritePtr& sprite) {
  if (!image) return;
  // A null sprite is assigned too, so a reused cell does not keep the last row's picture; just the
  // size stays.
  image->sprite = sprite;
  if (sprite) image->SetNativeSize();
}

void SetActive(engine::GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

engine::GameObject* ParentOf(engine::Component* c) {
  if (!c || !c->transform()->parent()) return nullptr;
  return c->transform()->parent()->gameObject();
}

}  // namespace

void PlaneItem::UpdateCell(engine::RectTransform*, const PlaneInfo& data) {
  index = data.Index;
  visible = data.Visible;
  engine::SpritePtr side = PlaneSprite::Ins ? PlaneSprite::Ins->GetSpriteByIndex(index, PlaneType::Side) : nullptr;
  ShowSprite(plane.get(), side);
  ShowSprite(planeHui.get(), side);
  if (plane) SetActive(plane->gameObject(), visible);
  SetActive(ParentOf(planeHui.get()), !visible);

  // The currency must be settled before WritePrice, which reads `useRuby` for both the amount and
  // the colour.
  useRuby = ShopPlaneUsesRuby(index, home_calls::NowPlaneMaxLevel());
  WritePrice();
  SetActive(ParentOf(currency.get()), visible);
  ShowSprite(currency.get(), useRuby ? rubySprite : coinSprite);

  SetActive(locked.get(), !visible);
  if (buyBtn)
    if (auto* image = buyBtn->GetComponent<engine::Image>()) image->sprite = visible ? greenBtn : lockBtn;
  if (levelLabel) levelLabel->SetText(std::to_string(index + 1));

  // The values are fractions of a full bar: 0.5 fills half of kBarWidth. They are not clamped
  // here.
  if (speedProgress) speedProgress->SetSizeDelta({data.Speed * kBarWidth, kBarHeight});
  if (earningProgress) earningProgress->SetSizeDelta({data.Earnings * kBarWidth, kBarHeight});
}

void PlaneItem::BuyPlaneClick() {
  // UpdateCell only swaps the button's sprite for a locked plane and leaves it clickable, so the
  // click is refused here.
  if (!visible) return;
  home_calls::PlayBuySound();
  home_calls::BuyBoxedPlane(index, useRuby);
  WritePrice();  // a coin purchase raises the price
}

void PlaneItem::WritePrice() {
  if (!price) return;
  price->SetText(ShopPriceText(index, useRuby));
  // A balance equal to the price is enough.
  bool affordable = useRuby ? CurrencyController::GetRuby() >= Pricing::GetPriceRuby(index)
                            : CurrencyController::GetTotalCoin() >= Pricing::GetPrice(index);
  price->color = affordable ? engine::Color::White() : skin::kUnaffordable;
}

void PlaneItem::Awake() {
  engine::Ref<PlaneItem> self(this);
  auto rewrite = [self] {
    if (self) self->WritePrice();
  };
  coinListener_ = CurrencyController::CoinChanged.Add(rewrite);
  rubyListener_ = CurrencyController::RubyChanged.Add(rewrite);
}

void PlaneItem::OnDestroy() {
  if (coinListener_) CurrencyController::CoinChanged.Remove(coinListener_);
  if (rubyListener_) CurrencyController::RubyChanged.Remove(rubyListener_);
  coinListener_ = rubyListener_ = 0;
}

}  // namespace game
