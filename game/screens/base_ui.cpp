// The home screen "UI/BaseUI": the merge field in the world (grass, the parking grid, the runway with
// its slots and finish line, the lap path "Road", the delete bin, the merge hint's finger, the camera)
// and the screen's bars over it (level and experience, coins, rubies, earning rate; the buy button,
// the shop with its red dot, the speed boost, the career, the delete bin's place).
#include <string>

#include "engine/registry.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "game/client/client.h"
#include "game/widgets/player_level_view.h"
#include "game/widgets/currency_display.h"
#include "game/economy/game_data.h"
#include "game/economy/plane_sprite.h"
#include "game/economy/player_level.h"
#include "game/screens/field_art.h"
#include "game/screens/feature_layout.h"
#include "game/screens/field_effects.h"
#include "game/screens/field_focus.h"
#include "game/screens/fly_plane.h"
#include "game/screens/gift_box_controller.h"
#include "game/screens/guide_manager.h"
#include "game/screens/home_controller.h"
#include "game/screens/home_layout.h"
#include "game/screens/main_camera.h"
#include "game/screens/parking_manager.h"
#include "game/screens/run_slot_manager.h"
#include "game/screens/speed_button.h"
#include "game/localization/localized_util.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/screen_fit.h"
#include "game/widgets/music.h"
#include "game/widgets/sound.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// World layout of the field (camera orthographic size 5.5: 11 units tall on a 16:9 screen).
constexpr float kCameraSize = 5.5f;
constexpr Vec3 kParkingAt{-0.45f, 0.35f, 0};
constexpr float kRunwayX = 2.3f;
constexpr float kRunwayBottom = -3.45f, kRunwayTop = 3.8f;
constexpr Vec3 kRunSlotsAt{kRunwayX, 0.2f, 0};
constexpr float kStartY = -3.3f;   // where each lap starts (the runway's first child)
constexpr float kFinishY = 3.5f;   // the finish line

engine::SpriteRenderer* Sprite(const std::string& name, engine::Transform* parent, const std::string& sprite, float ppu,
                               int order, Vec3 at, Color color = Color::White()) {
  engine::GameObject* g = engine::GameObject::Create(name, parent);
  g->transform()->SetLocalPosition(at);
  auto* r = g->AddComponent<engine::SpriteRenderer>();
  r->sprite = field_art::UI(sprite, ppu);
  r->sortingOrder = order;
  r->color = color;
  return r;
}

// A piece of an atlas sprite (rows `y0`..`y1` of its pixels) at a scale.
engine::SpritePtr Piece(const std::string& sprite, float y0, float y1, float ppu) {
  engine::SpritePtr s = field_art::UI(sprite, ppu);
  if (!s) return nullptr;
  engine::Rect r = s->rect();
  return engine::Sprite::Create(s->texture(), {r.x, r.y + y0, r.width, y1 - y0}, {0.5f, 0.5f}, ppu, {}, sprite);
}

void BuildRunway(engine::Transform* field) {
  engine::GameObject* area = engine::GameObject::Create("RunwayStrip", field);
  area->transform()->SetLocalPosition({kRunwayX, 0, 3});
  const float ppu = 128;
  float capH = 30.f / ppu;
  float height = kRunwayTop - kRunwayBottom;
  auto* top = Sprite("Top", area->transform(), "RunwayStrip", ppu, field_art::kOrderRunway, {0, kRunwayTop - capH / 2, 0});
  top->sprite = Piece("RunwayStrip", 0, 30, ppu);
  auto* bottom = Sprite("Bottom", area->transform(), "RunwayStrip", ppu, field_art::kOrderRunway,
                        {0, kRunwayBottom + capH / 2, 0});
  bottom->sprite = Piece("RunwayStrip", 98, 128, ppu);
  auto* middle = Sprite("Middle", area->transform(), "RunwayStrip", ppu, field_art::kOrderRunway,
                        {0, (kRunwayTop + kRunwayBottom) / 2, 0});
  middle->sprite = Piece("RunwayStrip", 30, 98, ppu);
  middle->transform()->SetLocalScale({1, (height - 2 * capH) / (68.f / ppu), 1});
  for (float y = kRunwayBottom + 0.45f; y < kRunwayTop - 0.3f; y += 0.62f)
    Sprite("Dash", area->transform(), "RunwayDash", 150, field_art::kOrderRunway + 1, {0, y, 0}, {1, 1, 1, 0.55f});
  int i = 0;
  for (float y = kRunwayBottom + 0.25f; y < kRunwayTop - 0.1f; y += 0.75f, ++i)
    for (float x : {-0.44f, 0.44f})
      Sprite("Light", area->transform(), i % 2 ? "RunwayLightOff" : "RunwayLightOn", 260, field_art::kOrderRunway + 2,
             {x, y, 0});
}

RunSlotManager* BuildRunSlots(engine::Transform* field) {
  engine::GameObject* g = engine::GameObject::Create("Runway", field);
  g->transform()->SetLocalPosition(kRunSlotsAt);
  // The first child marks where laps start; the runway slots follow it.
  engine::GameObject* start = engine::GameObject::Create("StartMarker", g->transform());
  start->transform()->SetPosition({kRunwayX, kStartY, 0});
  auto* manager = g->AddComponent<RunSlotManager>();
  manager->slotTemplate = {"UI/RunSlot"};

  engine::SpriteRenderer* goal =
      Sprite("FinishGoal", field, "finish1", 300, field_art::kOrderRunway + 4, {kRunwayX, kFinishY, 0});
  goal->gameObject()->SetTag("FinishGoal");
  auto* line = goal->gameObject()->AddComponent<engine::BoxCollider2D>();
  line->size = {1.0f, 0.24f};
  line->isTrigger = true;
  auto clip = std::make_shared<engine::AnimationClip>("ReachToGoal");
  clip->Scale("", {{0, {1, 1, 1}, engine::Ease::OutQuad}, {0.12f, {1.22f, 1.35f, 1}, engine::Ease::InOutQuad},
                   {0.3f, {1, 1, 1}}});
  auto* anim = goal->gameObject()->AddComponent<engine::Animator>();
  anim->AddState("Idle");
  anim->AddState("ReachToGoal", clip);
  anim->AddExitTransition("ReachToGoal", "Idle");
  manager->goal = goal;
  for (int level = 1; level <= 6; ++level) manager->goalSprites.push_back(field_art::UI("finish" + std::to_string(level), 300));
  return manager;
}

void BuildRoad(engine::Transform* field) {
  engine::GameObject* g = engine::GameObject::Create("Road", field);
  auto* road = g->AddComponent<RoadPath>();
  // One lap, counter-clockwise: up the runway over the finish line, left along the top, down the
  // left side, right along the bottom and back onto the runway.
  road->points = {{kRunwayX, -1.6f, 0},  {kRunwayX, 2.4f, 0},   {kRunwayX - 0.1f, 3.45f, 0}, {1.4f, 3.85f, 0},
                  {-1.6f, 3.85f, 0},      {-2.6f, 3.2f, 0},      {-2.75f, 1.2f, 0},           {-2.75f, -1.8f, 0},
                  {-2.45f, -3.1f, 0},     {-1.2f, -3.4f, 0},     {1.2f, -3.4f, 0},            {1.95f, -3.55f, 0},
                  {kRunwayX, kStartY, 0}};
}

// ---------------------------------------------------------------- the bars

engine::RectTransform* Anchored(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 size, Vec2 pos) {
  engine::RectTransform* rt = skin::Box(name, parent, size, pos);
  rt->SetAnchors(anchor, anchor);
  return rt;
}

engine::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& sprite, Vec2 size, Vec2 pos) {
  auto* img = skin::Box(name, parent, size, pos)->gameObject()->AddComponent<engine::Image>();
  img->sprite = skin::UISprite(sprite);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

engine::Button* RoundButton(const std::string& name, engine::Transform* bar, const std::string& back, const std::string& icon,
                            float x) {
  engine::RectTransform* rt = Anchored(name, bar, {0.5f, 0}, {156, 156}, {x, 150});
  auto* img = rt->gameObject()->AddComponent<engine::Image>();
  img->sprite = skin::UISprite(back);
  Picture("Icon", rt, icon, {96, 96}, {0, 4});
  return rt->gameObject()->AddComponent<engine::Button>();
}

struct Hud {
  engine::RectTransform* deleteBinSlot = nullptr;
  engine::Transform* buyButton = nullptr;
};

// The top bar spans the game area: the level group keeps to the left edge, the coins to the centre
// and the rubies to the right edge, so a wider screen spreads them instead of leaving a gap.
engine::RectTransform* BuildTopBar(engine::Transform* area, HomeController* home, PlayerLevel* level) {
  engine::RectTransform* bar = skin::Box("TopBar", area, {0, 250}, {0, 0});
  bar->SetAnchors({0, 1}, {1, 1});
  bar->SetPivot({0.5f, 1});
  bar->SetSizeDelta({0, 250});
  engine::RectTransform* back = skin::Box("Back", bar, {0, 0}, {0, 0});
  back->Stretch(-40, 0, -40, -60);
  skin::Sliced(back, "PanelDark", Color::FromRGB(0x2a2450))->raycastTarget = false;

  // Level: a star with the number and the experience bar beside it, its numbers written on it.
  engine::RectTransform* badge = Anchored("LevelBadge", bar, {0, 1}, {132, 132}, {86, -112});
  badge->gameObject()->AddComponent<engine::Image>()->sprite = skin::UISprite("Star");
  engine::Text* levelTxt = skin::OneLine(skin::Headline("LevelText", badge, "1", {110, 70}, {0, -4}, 46));
  engine::RectTransform* barBack = Anchored("LevelBar", bar, {0, 1}, {286, 80}, {300, -112});
  skin::Sliced(barBack, "BarBack", Color::FromRGB(0x1c1838));
  engine::RectTransform* fill = skin::Box("LevelProgress", barBack, {0, 64}, {11, 0});
  fill->SetAnchors({0, 0.5f}, {0, 0.5f});
  fill->SetPivot({0, 0.5f});
  skin::Sliced(fill, "BarFillBlue", Color::FromRGB(0x4fc3f7));
  engine::Text* xpTxt = skin::OneLine(skin::Headline("ExperienceText", barBack, "0/10", {260, 56}, {0, 0}, 34));
  xpTxt->gameObject()->AddComponent<ExperienceLabel>()->label = engine::Ref(xpTxt);
  auto* levelView = level->gameObject()->AddComponent<PlayerLevelView>();
  levelView->levelTxt = engine::Ref(levelTxt);
  levelView->levelProgress = engine::Ref(fill);

  // Coins and the earning rate under them.
  engine::RectTransform* coin = Anchored("CoinBalance", bar, {0.5f, 1}, {310, 84}, {95, -86});
  skin::Sliced(coin, "BarBack", Color::FromRGB(0x1c1838));
  home->coinIcon = engine::Ref(static_cast<engine::RectTransform*>(Picture("CoinIcon", coin, "Coin", {96, 96}, {-140, 0})->transform()));
  engine::Text* coinTxt = skin::OneLine(skin::Headline("CoinText", coin, "0", {220, 70}, {24, 0}, 48));
  coinTxt->gameObject()->AddComponent<CurrencyCoin>();
  engine::RectTransform* rate = Anchored("EarningRate", bar, {0.5f, 1}, {280, 54}, {95, -172});
  skin::Sliced(rate, "BarBack", Color::FromRGB(0x1c1838));
  engine::Text* rateTxt =
      skin::OneLine(skin::Label("EarningRateText", rate, "0/s", {260, 50}, {0, 0}, 36, Color::FromRGB(0xffe082)));
  home->earningPerSecTxt = rateTxt;

  // Rubies.
  engine::RectTransform* ruby = Anchored("RubyBalance", bar, {1, 1}, {206, 84}, {-133, -86});
  skin::Sliced(ruby, "BarBack", Color::FromRGB(0x1c1838));
  Picture("RubyIcon", ruby, "Ruby", {88, 88}, {-92, 0});
  engine::Text* rubyTxt = skin::OneLine(skin::Headline("RubyText", ruby, "0", {120, 70}, {6, 0}, 48));
  rubyTxt->gameObject()->AddComponent<CurrencyRuby>();
  // The whole balance opens the ruby screen; a plus disc at its end says so.
  engine::RectTransform* open = skin::Fill("RubyShopButton", ruby);
  open->gameObject()->AddComponent<engine::Image>()->color = Color(1, 1, 1, 0);
  home->Keep(open->gameObject()->AddComponent<engine::Button>()->onClick.Connect([home] { home->ShowShopRuby(); }));
  engine::Image* plus = Picture("Plus", open, "RoundButtonGreen", {62, 62}, {100, 0});
  plus->preserveAspect = false;
  skin::Headline("Label", plus->transform(), "+", {56, 56}, {0, 3}, 50);
  return back;
}

// The banner the field asks for at start lies along the bottom of the screen (120 design units): the
// bottom bar stands above it whenever the client host that shows it runs.
constexpr float kBannerBand = 120;

Hud BuildBottomBar(engine::Transform* area, HomeController* home, GameData* data) {
  Hud hud;
  engine::RectTransform* bar = skin::Box("BottomBar", area, {0, 330}, {0, 0});
  bar->SetAnchors({0, 0}, {1, 0});
  bar->SetPivot({0.5f, 0});
  bar->SetSizeDelta({0, 330});
  bar->SetAnchoredPosition({0, Client::Ins() ? kBannerBand : 0.f});

  // The delete bin's place: the bin itself is a world object that follows this rectangle.
  hud.deleteBinSlot = Anchored("DeleteBinSlot", bar, {0.5f, 0}, {150, 150}, {-432, 150});

  engine::Button* shop = RoundButton("ShopButton", bar, "RoundButtonOrange", "IconShop", -272);
  home->Keep(shop->onClick.Connect([home] { home->ShowShopDialog(); }));
  engine::Image* dot = Picture("ShopRedDot", shop->transform(), "RedDot", {46, 46}, {52, 52});
  dot->gameObject()->SetActive(false);
  // Handed to the catalogue component itself: the screen is built before its components wake, so
  // GameData::Ins may not be set yet.
  home->redPoint = engine::Ref(dot->gameObject());
  data->redPoint = engine::Ref(dot->gameObject());

  engine::Button* speed = RoundButton("SpeedButton", bar, "RoundButtonBlue", "IconSpeed", 272);
  home->Keep(speed->onClick.Connect([home] { home->ShowSpeedX2Dialog(); }));
  // Under the icon: the boost's countdown while it runs, "x2" otherwise.
  auto* speedState = speed->gameObject()->AddComponent<SpeedButton>();
  engine::RectTransform* timePill = Anchored("TimePill", speed->transform(), {0.5f, 0.5f}, {172, 58}, {0, -84});
  skin::Sliced(timePill, "BarBack", Color::FromRGB(0x1c1838))->raycastTarget = false;
  speedState->timeText = skin::Headline("Time", timePill, "00:00", {160, 50}, {0, 1}, 38);
  speedState->timeText->color = Color::FromRGB(0xffe082);
  engine::RectTransform* idle = Anchored("Idle", speed->transform(), {0.5f, 0.5f}, {172, 58}, {0, -84});
  skin::Sliced(idle, "ButtonOrange", Color::FromRGB(0xff9800))->raycastTarget = false;
  // Clear of the pill's round ends and with room for stacked accents ("Tăng tốc"): best fit shrinks
  // a longer word.
  skin::Headline("Label", idle, LocalizedUtil::t("MainBaseDialog_Speed"), {136, 42}, {0, 3}, 34);
  speedState->text = engine::Ref(idle->gameObject());
  speedState->timeBack = engine::Ref(timePill->gameObject());
  engine::Button* career = RoundButton("CareerButton", bar, "RoundButtonGreen", "IconCareer", 432);
  home->Keep(career->onClick.Connect([home] { home->ShowCareerDialog(); }));

  // The buy button: the offered plane and its price.
  engine::RectTransform* buy = Anchored("BuyButton", bar, {0.5f, 0}, {380, 220}, {0, 150});
  skin::Sliced(buy, "ButtonGreen", Color::FromRGB(0x43a047));
  auto* buyButton = buy->gameObject()->AddComponent<engine::Button>();
  home->Keep(buyButton->onClick.Connect([home] { home->OnBuyClick(); }));
  engine::Image* plane = Picture("BuyPlane", buy, "Coin", {256, 160}, {0, 36});
  plane->transform()->SetLocalScale({0.78f, 0.78f, 1});
  home->buyImage = plane;
  home->buyBadge = feature_layout::MakeLevelBadge(buy, {64, 64}, {-140, 66}, nullptr);
  engine::RectTransform* row = skin::Box("PriceRow", buy, {340, 70}, {0, -58});
  auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  layout->spacing = 6;
  layout->childControlWidth = true;
  layout->childControlHeight = false;
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  engine::Image* coin = Picture("PriceCoin", row, "Coin", {58, 58}, {0, 0});
  auto* coinSize = coin->gameObject()->AddComponent<engine::LayoutElement>();
  coinSize->preferredWidth = 58;
  engine::Text* price = skin::OneLine(skin::Headline("BuyPrice", row, "0", {260, 66}, {0, 0}, 50));
  price->bestFit = false;
  price->horizontalOverflow = engine::HorizontalWrap::Overflow;
  home->buyPrice = price;
  home->hLayout = layout;
  hud.buyButton = buy;

  // The buy hint's finger, pulsing over the button.
  engine::Image* finger = Picture("FingerBuy", buy, "Finger", {120, 150}, {120, -80});
  finger->rectTransform()->SetPivot({0.183f, 0.907f});
  home->fingerBuy = engine::Ref(finger->gameObject());
  return hud;
}

// Screen fitting of the home screen: the game area keeps a shape between 3:4 and the tallest phones,
// with dark bars beyond it (drawn over the field, under the dialogs).
void FitToScreen(engine::GameObject* root, engine::RectTransform* area, engine::Transform* parent) {
  auto* fit = root->AddComponent<ScreenFit>();
  fit->FillLandscape = true;
  fit->Canvas = engine::Ref(parent ? parent->GetComponentInParent<engine::Canvas>() : nullptr);
  fit->GameArea = engine::Ref(area);
  fit->MakeEdges(root->transform(), Color::FromRGB(0x141022));
  fit->Fit();
}

engine::GameObject* BuildBaseUI(engine::Transform* parent) {
  engine::GameObject* root = engine::CreateUIObject("BaseUI", parent);
  static_cast<engine::RectTransform*>(root->transform())->Stretch();

  // The screen's players and the plane tables come first: the controller reads them.
  engine::GameObject* audio = engine::GameObject::Create("Audio", root->transform());
  audio->AddComponent<Sound>();
  audio->AddComponent<Music>();
  root->AddComponent<PlaneSprite>();
  auto* data = root->AddComponent<GameData>();

  // The world: camera, ground, runway, slots, road, bin, finger.
  engine::GameObject* field = engine::GameObject::Create("Field", root->transform());
  engine::GameObject* camObj = engine::GameObject::Create("MainCamera", field->transform());
  camObj->SetTag("MainCamera");
  camObj->transform()->SetLocalPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->orthographicSize = kCameraSize;
  cam->backgroundColor = Color::FromRGB(0x6fb64a);
  engine::GameObject* bg = field_art::Grass(field->transform(), "Background", 2, 3);
  BuildRunway(field->transform());

  engine::GameObject* parkingObj = engine::GameObject::Create("Parking", field->transform());
  parkingObj->transform()->SetLocalPosition(kParkingAt);
  auto* parking = parkingObj->AddComponent<ParkingManager>();
  parking->placeTemplate = {"UI/ParkingSlot"};
  BuildRunSlots(field->transform());
  BuildRoad(field->transform());

  engine::SpriteRenderer* bin = Sprite("DeleteBin", field->transform(), "RoundButtonOrange", 200,
                                       field_art::kOrderSlot, {0, -4.5f, 0}, Color::FromRGB(0xff8a80));
  Sprite("Icon", bin->transform(), "IconBin", 170, field_art::kOrderSlot + 1, {0, 0.02f, 0});
  engine::SpriteRenderer* finger =
      Sprite("FingerTip", field->transform(), "Finger", 200, field_art::kOrderHint, {0, 0, -1});

  auto* home = root->AddComponent<HomeController>();
  home->music = static_cast<int32_t>(Music::Type::MainMusic);
  home->flyLayer = field->transform();
  home->deleteBin = engine::Ref(bin->gameObject());
  home->fingerTip = engine::Ref(finger->gameObject());
  auto* level = root->AddComponent<PlayerLevel>();
  root->AddComponent<FieldFocus>();  // remote play on the field
  root->AddComponent<GiftBoxController>();

  // The bars live in the game area that the screen fitting sizes; bars fill what lies outside it.
  engine::RectTransform* area = skin::Box("GameArea", root->transform(), {1080, 1920}, {0, 0});
  engine::RectTransform* topBack = BuildTopBar(area, home, level);
  Hud hud = BuildBottomBar(area, home, data);
  bin->gameObject()->AddComponent<WorldAnchor>()->anchor = engine::Ref(hud.deleteBinSlot);
  BuildGuideLayer(root->transform(), hud.buyButton);
  FitToScreen(root, area, parent);

  auto* rule = camObj->AddComponent<MainCamera>();
  rule->bg = engine::Ref(bg);

  // On a landscape screen the controls move into two columns beside the field.
  auto* layout = root->AddComponent<HomeLayout>();
  layout->gameArea = engine::Ref(area);
  layout->camera = engine::Ref(camObj);
  layout->ground = engine::Ref(bg);
  layout->field = engine::Ref(field->transform());
  layout->topBack = engine::Ref(topBack);
  layout->leftNames = {"LevelBadge", "LevelBar", "CoinBalance", "EarningRate", "RubyBalance"};
  layout->rightNames = {"BuyButton", "ShopButton", "SpeedButton", "CareerButton", "DeleteBinSlot"};
  layout->Apply();
  return root;
}


}  // namespace
// What this file adds to the engine: see game/screens/registration.h.
void RegisterBaseUi(engine::Registry& r) {
  r.Template("UI/BaseUI", BuildBaseUI);
}

}  // namespace game
