// "DialogDemo": a stand-in home screen with a dialog over it and a tip above both, for looking at the
// dialog look on any screen shape:
//   aerodrome --headless --scene DialogDemo --size 1080x2400 --seconds 1 --screenshot /tmp/dialog.png
#include <string>

#include "engine/registry.h"
#include "engine/render/sprite_atlas.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/button.h"
#include "game/widgets/common_tip.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/menu_back_btn.h"
#include "game/client/mod_menu.h"
#include "game/widgets/screen_fit.h"
#include "game/widgets/tween_on_ui_show.h"
#include "game/widgets/tween_transforms.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

engine::Image* Picture(const std::string& name, engine::Transform* parent, engine::SpritePtr sprite, Vec2 size,
                       Vec2 pos, Color tint = Color::White()) {
  auto* img = skin::Box(name, parent, size, pos)->gameObject()->AddComponent<engine::Image>();
  img->sprite = std::move(sprite);
  img->preserveAspect = true;
  img->color = tint;
  img->raycastTarget = false;
  return img;
}

// The screen under the dialog: sky, clouds, a coin bar, parked planes and the bottom buttons.
engine::GameObject* BuildDemoBase(engine::Transform* parent) {
  engine::RectTransform* root = skin::Fill("DemoBase", parent);
  root->gameObject()->AddComponent<engine::Image>()->color = Color::FromRGB(0x7ec8f2);
  engine::RectTransform* ground = skin::Fill("Ground", root);
  ground->SetAnchors({0, 0}, {1, 0.58f});
  ground->gameObject()->AddComponent<engine::Image>()->color = Color::FromRGB(0x8ccf6a);

  Picture("Cloud0", root, skin::UISprite("Cloud"), {300, 164}, {-300, 700});
  Picture("Cloud1", root, skin::UISprite("Cloud"), {220, 120}, {320, 560});

  engine::RectTransform* bar = skin::Box("CoinBar", root, {520, 110}, {-180, 0});
  bar->SetAnchors({0.5f, 1}, {0.5f, 1});
  bar->SetAnchoredPosition({-180, -140});
  skin::Sliced(bar, "PanelDark", Color(0, 0, 0, 0.4f));
  Picture("Coin", bar, skin::UISprite("Coin"), {86, 86}, {-200, 0});
  skin::Headline("Amount", bar, "12.5K", {360, 90}, {40, 2}, 56);

  engine::SpriteAtlas::Ptr planes = engine::SpriteAtlas::Load("SidePlane");
  for (int i = 0; i < 12; ++i) {
    Vec2 at{-340.f + 340.f * static_cast<float>(i % 3), 100.f - 230.f * static_cast<float>(i / 3)};
    Picture("ParkingSlot" + std::to_string(i), root, skin::UISprite("ParkingSlot"), {220, 160}, at);
    if (planes && i % 4 != 3) {
      std::string name = "plane0" + std::to_string(i % 7);
      Picture("Plane" + std::to_string(i), root, planes->GetSprite(name), {230, 144}, {at.x, at.y + 20});
    }
  }
  const char* icons[] = {"IconShop", "IconCareer", "IconSpeed"};
  for (int i = 0; i < 3; ++i) {
    engine::RectTransform* b = skin::Box(std::string(icons[i]) + "Button", root, {150, 150});
    b->SetAnchors({0.5f, 0}, {0.5f, 0});
    b->SetAnchoredPosition({-380.f + 380.f * static_cast<float>(i), 170});
    Picture("Back", b, skin::UISprite("RoundButtonBlue"), {150, 150}, {});
    Picture("Icon", b, skin::UISprite(icons[i]), {96, 96}, {});
  }
  return root->gameObject();
}

// A reward dialog as the game's feature dialogs look: ribbon title, picture, message, claim and close.
engine::GameObject* BuildDemoDialog(engine::Transform* parent) {
  engine::RectTransform* root = skin::Fill("DemoDialog", parent);
  engine::RectTransform* panel = skin::Box("Panel", root, {900, 900}, {0, 40});
  skin::Sliced(panel, "PanelLight", Color::FromRGB(0xfff6e5));
  // Pops in on every show: a scale tween replayed by TweenOnUIShow.
  auto* pop = root->gameObject()->AddComponent<TweenScale>();
  pop->from = {0.6f, 0.6f, 1};
  pop->to = {1, 1, 1};
  pop->duration = 0.3f;
  pop->easeType = EaseType::easeOutBack;
  root->gameObject()->AddComponent<TweenOnUIShow>();

  engine::RectTransform* ribbon = skin::Box("Ribbon", panel, {640, 136}, {0, 440});
  skin::Sliced(ribbon, "HeaderRibbon", Color::FromRGB(0xff8f3d));
  skin::Headline("Title", ribbon, "Gift Box", {540, 90}, {0, 8}, 58);

  Picture("Glow", panel, skin::UISprite("RayBurst"), {460, 460}, {0, 150}, Color(1, 0.9f, 0.5f, 0.55f));
  Picture("GiftBox", panel, skin::UISprite("GiftBox"), {250, 250}, {0, 150});
  skin::Label("Message", panel, "A gift box landed on your field! Open it to get a new plane.", {760, 180}, {0, -110},
              46);
  skin::TextButton("ClaimButton", panel, "Open", "ButtonGreen", {420, 150}, {0, -320});
  engine::Button* close = skin::IconButton("CloseButton", panel, "IconClose", {110, 110}, {410, 410});
  close->gameObject()->AddComponent<MenuBackBtn>();
  return root->gameObject();
}


// Bars outside the game area on very tall or very wide screens, on a canvas above everything.
void AddScreenBars(engine::Canvas* layout) {
  engine::GameObject* root = engine::CreateUIObject("ScreenBars");
  root->AddComponent<engine::Canvas>()->sortingOrder = 100;
  auto* fit = root->AddComponent<ScreenFit>();
  fit->Canvas = engine::Ref(layout);
  fit->GameArea = engine::Ref(skin::Box("GameArea", root->transform(), {1080, 1920}));
  fit->MakeEdges(root->transform(), Color::FromRGB(0x141022));
}


}  // namespace
// What this file adds to the engine: see game/demo/registration.h.
void RegisterDialogDemoScene(engine::Registry& r) {
  r.Template("UI/DemoBase", BuildDemoBase);
  r.Template("UI/DemoDialog", BuildDemoDialog);
  r.Scene("DialogDemo", [] {
    ModMenu* menu = ModMenu::Ins ? ModMenu::Ins : ModMenu::Create();
    AddScreenBars(menu->GetComponent<engine::Canvas>());
    menu->Overlay({"UI/DemoBase"});
    menu->Overlay({"UI/AlphaBG", "UI/DemoDialog"});
    CommonTip::Show("Not enough coins");
  });
}

}  // namespace game
