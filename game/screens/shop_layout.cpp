/*
 * Builds the widgets that the shop shares with other dialogs: the dialog frame, a bar and the
 * plane list's cell, along with the pop-in animation. The builders create boxes under the given
 * parent and return pointers to them. BuildPlaneCell also attaches a PlaneItem and stores the
 * changing widgets in its fields; PlaneItem::UpdateCell then fills them for a row and finds some
 * groups through their children's parents, so the nesting here matters.
 */
#include "game/screens/shop_layout.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/shop_plane_item.h"
#include "game/localization/localized_util.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/menu_back_btn.h"

namespace game {

// No click handler is attached to the close button; the caller adds its own, as BuildShopDialog
// does.
DialogFrame BuildDialogFrame(const std::string& name, engine::Transform* parent, engine::Vec2 size,
                             const std::string& titleText) {
  DialogFrame f;
  f.root = skin::Fill(name, parent);
  // The panel's top stands a fixed way above the centre, so that the title ribbon on it stays
  // below the top bar's balances and earnings rate at every screen shape.
  constexpr float kPanelTop = 660;
  // Taking off half the height turns the fixed top edge into a centre: the shop's 1490-tall panel
  // sits at 660 - 745 = -85.
  f.panel = skin::Box("Panel", f.root, size, {0, kPanelTop - size.y / 2});
  skin::Sliced(f.panel, "PanelLight", engine::Color::FromRGB(0xfff4e0));
  // Touches on the panel stay on the panel; the backdrop around it takes the rest.
  engine::RectTransform* ribbon = skin::Box("Title", f.panel, {640, 150}, {0, size.y / 2 + 10});
  skin::Sliced(ribbon, "HeaderRibbon", engine::Color::FromRGB(0xe8505b));
  f.title = skin::Headline("Label", ribbon, titleText, {460, 90}, {0, 12}, 68);
  // The centre lies 34 inside both edges, so the 124-wide button sticks out of the corner by 62 -
  // 34 = 28.
  f.closeButton = skin::IconButton("CloseButton", f.panel, "IconClose", {124, 124},
                                   {size.x / 2 - 34, size.y / 2 - 34});
  return f;
}

void PopIn(engine::Transform* panel, float seconds) {
  if (!panel) return;
  // An earlier tween on the panel is stopped first; otherwise, on a quick reopening, two tweens
  // would set the scale against each other.
  engine::Tweens::Kill(panel);
  panel->SetLocalScale({0.72f, 0.72f, 1});
  engine::DOScale(panel, 1.f, seconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

engine::RectTransform* BuildBar(const std::string& name, engine::Transform* parent, engine::Vec2 size,
                                engine::Vec2 pos, const std::string& fillSprite) {
  engine::RectTransform* back = skin::Box(name, parent, size, pos);
  skin::Sliced(back, "BarBack", engine::Color::FromRGB(0x4a3f6b));
  // The fill is 8 smaller than the back both ways, which leaves a rim of 4 all round.
  engine::RectTransform* fill = skin::Box("Fill", back, {size.x - 8, size.y - 8});
  // With anchor and pivot both at the left middle, a new width from SetSizeDelta moves only the
  // right end. The 4 below keeps the rim on the left.
  fill->SetAnchors({0, 0.5f}, {0, 0.5f});
  fill->SetPivot({0, 0.5f});
  fill->SetAnchoredPosition({4, 0});
  skin::Sliced(fill, fillSprite, engine::Color::FromRGB(0x7ed957));
  return fill;
}

// Sets up what stays the same from row to row. The list reuses cells, so whatever depends on the
// row belongs in PlaneItem::UpdateCell.
engine::RectTransform* BuildPlaneCell(engine::RectTransform* content) {
  // The list stretches the cell over the content's width (940) and sets its height (the row height).
  engine::RectTransform* cell = skin::Box("PlaneItem", content, {940, 236});
  auto* item = cell->gameObject()->AddComponent<PlaneItem>();
  engine::RectTransform* back = skin::Box("Back", cell, {920, 224});
  skin::Sliced(back, "CellBack", engine::Color::FromRGB(0xfffaf0));

  // The plane, or its silhouette with a lock while it is not for sale yet.
  engine::RectTransform* area = skin::Box("PlaneArea", cell, {270, 200}, {-312, -6});
  engine::RectTransform* glow = skin::Box("Glow", area, {300, 220});
  auto* glowImage = glow->gameObject()->AddComponent<engine::Image>();
  glowImage->sprite = skin::UISprite("GlowSoft");
  glowImage->color = engine::Color::FromRGB(0xffe9a8, 0.55f);
  glowImage->raycastTarget = false;
  auto* planeImage = skin::Box("Plane", area, {256, 160})->gameObject()->AddComponent<engine::Image>();
  planeImage->raycastTarget = false;
  item->plane = engine::Ref(planeImage);
  // UpdateCell shows and hides this box as the parent of planeHui, so planeHui must stay its
  // direct child. The question mark is inside it to come and go along with the silhouette.
  engine::RectTransform* silhouette = skin::Box("Silhouette", area, {256, 160});
  auto* hui = skin::Box("PlaneHui", silhouette, {256, 160})->gameObject()->AddComponent<engine::Image>();
  hui->color = engine::Color::FromRGB(0x3b2f5c, 0.55f);
  hui->grey = true;
  hui->raycastTarget = false;
  item->planeHui = engine::Ref(hui);
  skin::Headline("Unknown", silhouette, "?", {120, 120}, {0, 4}, 96);

  // Level badge in the top left corner.
  engine::RectTransform* badge = skin::Box("LevelBadge", cell, {84, 84}, {-418, 70});
  auto* badgeImage = badge->gameObject()->AddComponent<engine::Image>();
  badgeImage->sprite = skin::UISprite("RoundButtonBlue");
  if (!badgeImage->sprite) badgeImage->color = engine::Color::FromRGB(0x3d8bfd);
  badgeImage->raycastTarget = false;
  item->levelLabel = engine::Ref(skin::OneLine(skin::Headline("Level", badge, "1", {70, 60}, {0, 3}, 40)));

  // Speed and earning bars.
  const float barX = -166 + PlaneItem::kBarWidth / 2 + 4;  // left edge at x = -166
  skin::Label("SpeedLabel", cell, LocalizedUtil::t("ShopDialog_Speed"), {397, 44}, {barX, 74}, 34, skin::kInk,
              engine::TextAnchor::MiddleLeft);
  // The 8 added here is taken off again in BuildBar, so the fill starts at exactly kBarWidth ×
  // kBarHeight, the size UpdateCell gives a value of 1.
  item->speedProgress = engine::Ref(
      BuildBar("SpeedBar", cell, {PlaneItem::kBarWidth + 8, PlaneItem::kBarHeight + 8}, {barX, 34}, "BarFillBlue"));
  skin::Label("EarningLabel", cell, LocalizedUtil::t("ShopDialog_Earning"), {397, 44}, {barX, -22}, 34, skin::kInk,
              engine::TextAnchor::MiddleLeft);
  item->earningProgress = engine::Ref(
      BuildBar("EarningBar", cell, {PlaneItem::kBarWidth + 8, PlaneItem::kBarHeight + 8}, {barX, -62}, "BarFill"));

  // The buy button: the price with its currency, or a lock.
  engine::RectTransform* buy = skin::Box("BuyButton", cell, {212, 132}, {342, -4});
  auto* buyImage = buy->gameObject()->AddComponent<engine::Image>();
  item->greenBtn = skin::UISprite("ButtonGreen");
  item->lockBtn = skin::UISprite("ButtonGrey");
  buyImage->sprite = item->greenBtn;
  buyImage->type = engine::ImageType::Sliced;
  if (!buyImage->sprite) buyImage->color = engine::Color::FromRGB(0x4caf50);
  auto* buyButton = buy->gameObject()->AddComponent<engine::Button>();
  item->buyBtn = engine::Ref(buy->gameObject());
  // UpdateCell reaches this group as the parent of the currency icon. Moving the icon elsewhere
  // would leave the price showing behind the lock.
  engine::RectTransform* priceGroup = skin::Box("PriceGroup", buy, {200, 100}, {0, 6});
  engine::RectTransform* icon = skin::Box("Currency", priceGroup, {96, 96}, {-72, 0});
  // UpdateCell gives the icon its sprite's native size, which replaces the 96 × 96 set above, so
  // the icon is made smaller by scale: a sprite 96 wide shows at about 50.
  icon->SetLocalScale({0.52f, 0.52f, 1});
  auto* iconImage = icon->gameObject()->AddComponent<engine::Image>();
  iconImage->raycastTarget = false;
  item->currency = engine::Ref(iconImage);
  item->coinSprite = skin::UISprite("Coin");
  item->rubySprite = skin::UISprite("Ruby");
  item->price = engine::Ref(skin::OneLine(skin::Headline("Price", priceGroup, "", {134, 70}, {31, 0}, 44)));
  // The lock covers the same spot as the price group; UpdateCell shows one or the other.
  auto* lock = skin::Box("Locked", buy, {76, 76}, {0, 6})->gameObject()->AddComponent<engine::Image>();
  lock->sprite = skin::UISprite("Lock");
  lock->preserveAspect = true;
  lock->raycastTarget = false;
  item->locked = engine::Ref(lock->gameObject());

  engine::Ref<PlaneItem> self(item);
  // The handler captures the item and no row number. BuyPlaneClick reads the index at the time of
  // the click, so a reused cell buys the plane it shows now.
  buyButton->onClick.AddListener([self] {
    if (self) self->BuyPlaneClick();
  });
  return cell;
}

}  // namespace game
