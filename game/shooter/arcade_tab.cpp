// The way into the arcade mode from the airfield: a tab of the career dialog with the mode's title, a
// picture of it, the best score and the play button that calls ModGame::StartGame().
#include <string>

#include "engine/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/career_dialog.h"
#include "game/localization/localized_util.h"
#include "game/shooter/shooter_art.h"
#include "game/shooter/shooter_data.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/my_button.h"

namespace game {
namespace {

// Shows the stored best score whenever the page shows.
class ArcadeTabInfo : public engine::Component {
 public:
  engine::Ref<engine::Text> best;
  std::string TypeName() const override { return "ArcadeTabInfo"; }

 protected:
  void OnEnable() override {
    if (best) best->SetText(LocalizedUtil::t("Arcade_Best", ModGame::BestScore()));
  }
};

engine::Image* Picture(const std::string& name, engine::Transform* parent, engine::SpritePtr sprite, engine::Vec2 size,
                       engine::Vec2 pos, float rotation = 0) {
  engine::RectTransform* rt = skin::Box(name, parent, size, pos);
  rt->SetLocalRotation(rotation);
  auto* img = rt->gameObject()->AddComponent<engine::Image>();
  img->sprite = std::move(sprite);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

void BuildArcadePage(engine::RectTransform* page) {
  // A window onto the mode: the sea, two enemies coming down, the player's jet firing up at them.
  engine::RectTransform* stage = skin::Box("ArcadeStage", page, {860, 560}, {0, 220});
  skin::Sliced(stage, "PanelDark", engine::Color::FromRGB(0x1d3f6e, 0.95f))->raycastTarget = false;
  Picture("Sky", stage, shooter_art::Sprite("SkyTile", 100), {820, 520}, {0, 0})->preserveAspect = false;
  Picture("EnemyLeft", stage, shooter_art::PlaneTop(22, 100), {150, 150}, {-200, 80}, 180);
  Picture("EnemyRight", stage, shooter_art::PlaneTop(30, 100), {170, 170}, {210, 60}, 180);
  Picture("Blast", stage, shooter_art::Sprite("Fireball", 100), {130, 130}, {-200, 80});
  for (int i = 0; i < 3; ++i) {
    float x = -70.f + 70.f * static_cast<float>(i);
    Picture("Shot", stage, shooter_art::Sprite("Bullet", 100), {30, 72}, {x * 0.9f, -20.f + 40.f * static_cast<float>(i % 2)});
  }
  Picture("Jet", stage, shooter_art::PlaneTop(23, 100), {210, 210}, {0, -150});
  // The name on a dark plate across the top of the sky: readable over clouds, clear of the fight.
  engine::RectTransform* plate = skin::Box("TitlePlate", stage, {580, 112}, {0, 212});
  skin::Sliced(plate, "BarBack", engine::Color::FromRGB(0x1c1838, 0.88f))->raycastTarget = false;
  skin::Headline("Title", plate, LocalizedUtil::t("Arcade_Title"), {540, 96}, {0, 2}, 72)->color =
      engine::Color::FromRGB(0xffe082);

  skin::Label("About", page, LocalizedUtil::t("Arcade_About"), {820, 170}, {0, -160}, 38, engine::Color::FromRGB(0xeae4ff));
  auto* info = page->gameObject()->AddComponent<ArcadeTabInfo>();
  info->best = engine::Ref(skin::Headline("BestScore", page, "", {820, 80}, {0, -280}, 50));
  info->best->color = engine::Color::FromRGB(0xffc629);

  engine::Button* play =
      skin::TextButton("ArcadePlayButton", page, LocalizedUtil::t("Arcade_Play"), "ButtonGreen", {560, 160}, {0, -420});
  play->Keep(play->onClick.Connect([] {
    PlayButtonClick();
    ModGame::StartGame();
  }));
}


}  // namespace
// What this file adds to the engine: see game/shooter/registration.h.
void RegisterArcadeTab(engine::Registry& r) {
  RegisterCareerTab("ArcadeTab", "Arcade_Tab", [](engine::RectTransform* page) { BuildArcadePage(page); });
}

}  // namespace game
