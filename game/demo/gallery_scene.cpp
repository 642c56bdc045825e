/*
 * Lays out one fixed page of atlas grids, sample widgets, a scrolling list and multilingual texts
 * under a 1080 × 1920 root. Coordinates are canvas units from the parent's top left with y down,
 * as gallery::Box takes them. Each section loads the atlases it needs and falls back to a
 * placeholder or a flat colour when art is absent, so the page still builds. After building,
 * AutoScroll is the one part here that moves anything.
 */
#include "game/demo/gallery_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "game/demo/gallery_widgets.h"

namespace game {

using namespace engine;

namespace {


const Color kPanel = Color::FromRGB(0x2C3E5C, 0.92f);
// Alternates with a darker blue on the list's rows.
const Color kPanelLight = Color::FromRGB(0x3D5478);
const Color kInk = Color::FromRGB(0xFFF8E7);
const Color kGold = Color::FromRGB(0xFFC93C);

// One page of an atlas: its name and every sprite in a grid that fits the panel.
void AtlasPage(Transform* parent, const std::string& atlasName, const Rect& r) {
  RectTransform* panel = gallery::Box("Atlas" + atlasName, parent, r);
  gallery::Fill(panel, kPanel);
  SpriteAtlas::Ptr atlas = SpriteAtlas::Load(atlasName);
  size_t n = atlas ? atlas->spriteCount() : 0;
  gallery::Label(panel, "Title", atlasName + "  (" + std::to_string(n) + ")", {14, 6, r.width - 28, 44}, 30,
                 TextAnchor::MiddleLeft, kGold);
  // Leaves 56 units for the title and a 12-unit margin on the other sides: a 522 × 484 page gets a
  // 498 × 416 grid.
  Rect grid{12, 56, r.width - 24, r.height - 68};
  // A failed load and an empty atlas both stop here, before the code below dereferences the atlas;
  // the note tells the two apart.
  if (!atlas || n == 0) {
    RectTransform* missing = gallery::Box("Missing", panel, {grid.x, grid.y, 96, 96});
    missing->gameObject()->AddComponent<Image>()->sprite = Sprite::Placeholder();
    gallery::Label(panel, "Note", atlas ? "no sprites yet" : "atlas not found", {124, 80, grid.width - 124, 48}, 26,
                   TextAnchor::MiddleLeft, kInk);
    return;
  }
  // The largest square cell that shows every sprite.
  float cell = 8;
  // Tries sizes downwards, so the first fit is the largest. With 40 sprites in 498 × 416, 70 gives
  // 7 columns and 6 rows, 420 high and too tall; 69 gives the same grid at 414 and is taken. If
  // nothing fits, the cell stays 8 and the rows run past the panel.
  for (float s = std::min(grid.width, grid.height); s >= 8; s -= 1) {
    int cols = static_cast<int>(grid.width / s);
    if (cols < 1) continue;
    // Rounds up so that a partly filled last row counts: (40 + 6) / 7 = 6.
    int rows = static_cast<int>((n + cols - 1) / static_cast<size_t>(cols));
    if (rows * s <= grid.height) {
      cell = s;
      break;
    }
  }
  // Repeats the division of the search, so the placement uses the column count that was found to
  // fit.
  int cols = std::max(1, static_cast<int>(grid.width / cell));
  std::vector<std::string> names = atlas->SpriteNames();
  for (size_t i = 0; i < names.size(); ++i) {
    float x = grid.x + static_cast<float>(i % static_cast<size_t>(cols)) * cell;
    float y = grid.y + static_cast<float>(i / static_cast<size_t>(cols)) * cell;
    // The 2-unit inset on each side leaves a 4-unit gap between neighbours.
    RectTransform* c = gallery::Box(names[i], panel, {x + 2, y + 2, cell - 4, cell - 4});
    auto* img = c->gameObject()->AddComponent<Image>();
    img->sprite = atlas->GetSprite(names[i]);
    img->preserveAspect = true;
    img->raycastTarget = false;
  }
}

// The x positions are fixed for a panel 1056 wide: buttons and bar on the left, the radial from
// 560, the planes from 730 to 1050. A narrower rectangle would not move them.
void Widgets(Transform* parent, const Rect& r) {
  RectTransform* panel = gallery::Box("Widgets", parent, r);
  gallery::Fill(panel, kPanel);
  gallery::Label(panel, "Title", "Widgets", {14, 6, 300, 44}, 30, TextAnchor::MiddleLeft, kGold);

  SpriteAtlas::Ptr ui = SpriteAtlas::Load("UI");
  SpriteAtlas::Ptr planes = SpriteAtlas::Load("SidePlane");
  // Buttons: two live ones and a disabled one drawn grey.
  const char* labels[3] = {"Buy", "Shop", "Locked"};
  const char* sprites[3] = {"ButtonGreen", "ButtonBlue", "ButtonOrange"};
  const Color flat[3] = {Color::FromRGB(0x4CC66A), Color::FromRGB(0x3E9BE8), Color::FromRGB(0xF39A2B)};
  for (int i = 0; i < 3; ++i) {
    RectTransform* b = gallery::Box(std::string(labels[i]) + "Button", panel, {20.f + i * 175.f, 60, 160, 84});
    auto* img = b->gameObject()->AddComponent<Image>();
    img->sprite = ui ? ui->GetSprite(sprites[i]) : nullptr;
    img->type = ImageType::Sliced;
    // The flat colour is set just when the sprite is missing, so that it doesn't tint real art.
    if (!img->sprite) img->color = flat[i];
    img->grey = i == 2;
    // The label is 80 high in an 84-high button, which puts the text 2 units above the button's
    // centre.
    Text* t = gallery::Label(b, "Label", labels[i], {0, 0, 160, 80}, 34, TextAnchor::MiddleCenter, Color::White());
    t->effect = TextEffect::Outline;
    t->effectColor = Color(0, 0, 0, 0.45f);
    t->effectDistance = {2, -2};
  }

  // A horizontal fill bar and a radial cooldown.
  RectTransform* barBack = gallery::Box("BarBack", panel, {20, 166, 500, 40});
  if (SpritePtr back = ui ? ui->GetSprite("BarBack") : nullptr) {
    auto* img = barBack->gameObject()->AddComponent<Image>();
    img->sprite = back;
    img->type = ImageType::Sliced;
  } else {
    gallery::Fill(barBack, Color::FromRGB(0x1A2438));
  }
  // Inset by 6 units on each side of the 500 × 40 back, hence 488 × 28.
  RectTransform* bar = gallery::Box("BarFill", barBack, {6, 6, 488, 28});
  auto* fill = bar->gameObject()->AddComponent<Image>();
  fill->color = kGold;
  fill->type = ImageType::Filled;
  fill->fillMethod = FillMethod::Horizontal;
  // The "65%" label below is a separate literal; change both together.
  fill->fillAmount = 0.65f;
  gallery::Label(barBack, "Value", "65%", {0, 0, 500, 40}, 26, TextAnchor::MiddleCenter, Color::White())->effect =
      TextEffect::Shadow;

  RectTransform* radialBack = gallery::Box("RadialBack", panel, {560, 56, 150, 150});
  gallery::Fill(radialBack, Color::FromRGB(0x1A2438));
  RectTransform* radial = gallery::Box("RadialFill", radialBack, {10, 10, 130, 130});
  auto* rf = radial->gameObject()->AddComponent<Image>();
  rf->sprite = ui ? ui->GetSprite("Coin") : nullptr;
  if (!rf->sprite) rf->color = Color::FromRGB(0xFF7A59);
  rf->preserveAspect = true;
  rf->type = ImageType::Filled;
  rf->fillMethod = FillMethod::Radial360;
  rf->fillOrigin = FillOrigin::RadialTop;
  rf->fillAmount = 0.7f;

  // A plane in colour, the same plane grey, and at half alpha through a canvas group.
  SpritePtr plane = planes ? planes->GetSprite("plane20") : nullptr;
  // One sprite serves all three variants, so they differ by effect alone.
  if (!plane) plane = Sprite::Placeholder();
  const char* names[3] = {"Colour", "Grey", "Faded"};
  for (int i = 0; i < 3; ++i) {
    RectTransform* cellRt = gallery::Box(std::string("Plane") + names[i], panel, {730.f + i * 110.f, 60, 100, 100});
    auto* img = cellRt->gameObject()->AddComponent<Image>();
    img->sprite = plane;
    img->preserveAspect = true;
    img->grey = i == 1;
    if (i == 2) cellRt->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    gallery::Label(panel, std::string(names[i]) + "Label", names[i], {730.f + i * 110.f, 160, 100, 36}, 22,
                   TextAnchor::MiddleCenter, kInk);
  }
}

// Three nested boxes do the scrolling: the viewport clips, the content holds all 40 rows at full
// height, and AutoScroll shifts the content inside the viewport.
void ScrollingList(Transform* parent, const Rect& r) {
  RectTransform* panel = gallery::Box("ListPanel", parent, r);
  gallery::Fill(panel, kPanel);
  gallery::Label(panel, "Title", "Scrolling list", {14, 6, 400, 44}, 30, TextAnchor::MiddleLeft, kGold);
  RectTransform* viewport = gallery::Box("Viewport", panel, {12, 56, r.width - 24, r.height - 68});
  gallery::Fill(viewport, Color::FromRGB(0x1A2438));
  viewport->gameObject()->AddComponent<RectMask2D>();
  // 40 rows of 64 make 2560 units. In a panel 340 high the viewport is 272, which leaves 2288 to
  // travel, about 38 seconds each way at speed 60.
  RectTransform* content = gallery::Box("Content", viewport, {0, 0, r.width - 24, 40 * 64.f});
  SpriteAtlas::Ptr planes = SpriteAtlas::Load("SidePlane");
  for (int i = 0; i < 40; ++i) {
    // Each 56-high row sits 4 units into its 64-unit step, so rows are 8 apart. The step must
    // match the one in the content height.
    RectTransform* row = gallery::Box("Row" + std::to_string(i), content, {6, i * 64.f + 4, r.width - 36, 56});
    gallery::Fill(row, i % 2 ? kPanelLight : Color::FromRGB(0x34496A));
    char name[32];
    // Two digits with a leading zero: row 0 asks for "plane00" and is labelled "Level 1". The
    // modulo keeps the number at two digits.
    std::snprintf(name, sizeof name, "plane%02d", i % 100);
    RectTransform* icon = gallery::Box("Icon", row, {8, 2, 90, 52});
    auto* img = icon->gameObject()->AddComponent<Image>();
    img->sprite = planes ? planes->GetSprite(name) : nullptr;
    if (!img->sprite) img->sprite = Sprite::Placeholder();
    img->preserveAspect = true;
    gallery::Label(row, "Level", "Level " + std::to_string(i + 1), {112, 0, 400, 56}, 28, TextAnchor::MiddleLeft, kInk);
  }
  // The scroller measures its travel against its direct parent, so it belongs on the content and
  // the content directly under the viewport.
  content->gameObject()->AddComponent<gallery::AutoScroll>()->speed = 60;
}

void SampleTexts(Transform* parent, const Rect& r) {
  RectTransform* panel = gallery::Box("Texts", parent, r);
  gallery::Fill(panel, kPanel);
  struct Sample {
    const char* name;
    const char* lang;
    const char* text;
  };
  const Sample samples[] = {
      {"English", "en", "Your plane has landed safely"},
      {"French", "fr", "Votre avion a atterri en toute sécurité"},
      {"Vietnamese", "vi", "Máy bay của bạn đã hạ cánh an toàn"},
      {"ChineseSimplified", "zh", "飞机已安全降落"},
      {"ChineseTraditional", "zht", "飛機已安全降落"},
  };
  float y = 10;
  for (const Sample& s : samples) {
    Text* t = gallery::Label(panel, s.name, s.text, {20, y, r.width - 40, 46}, 36, TextAnchor::MiddleLeft, kInk);
    // Each line takes the font of its own language, since the samples mix accented Latin with both
    // Chinese scripts.
    t->font = Fonts::ForLanguage(s.lang);
    // Lets a long translation shrink from 36 down to 18 to stay in its box.
    t->bestFit = true;
    t->minSize = 18;
    t->maxSize = 36;
    t->effect = TextEffect::Shadow;
    t->effectColor = Color(0, 0, 0, 0.6f);
    // Five steps of 48 from 10 end at 250, inside the 256-high panel; a sixth sample would need a
    // taller one.
    y += 48;
  }
}

}  // namespace

void BuildGallery() {
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = Color::FromRGB(0x1B2638);

  GameObject* canvasObj = CreateUIObject("GalleryCanvas");
  canvasObj->AddComponent<Canvas>();
  // The design area (1080 × 1920) in the middle of whatever shape the screen has.
  GameObject* rootObj = CreateUIObject("Gallery", canvasObj->transform());
  auto* root = static_cast<RectTransform*>(rootObj->transform());
  root->SetSizeDelta({1080, 1920});

  gallery::Label(root, "Heading", "Aerodrome art and widgets", {0, 8, 1080, 64}, 44, TextAnchor::MiddleCenter, kGold)
      ->effect = TextEffect::Outline;
  const char* atlases[4] = {"SidePlane", "UpPlane", "UI", "Avatars"};
  // Two columns and two rows: i = 3 lands at x 546, y 574 and ends at 1068, 1058, clear of the
  // widgets at 1072.
  for (int i = 0; i < 4; ++i)
    AtlasPage(root, atlases[i], {12.f + (i % 2) * 534.f, 80.f + (i / 2) * 494.f, 522, 484});
  // The three strips end at 1292, 1642 and 1908, each 10 units before the next and 12 before the
  // bottom edge. Changing one height means moving those below it.
  Widgets(root, {12, 1072, 1056, 220});
  ScrollingList(root, {12, 1302, 1056, 340});
  SampleTexts(root, {12, 1652, 1056, 256});
}

// What this file adds to the engine: see game/demo/registration.h.
void RegisterGalleryScene(engine::Registry& r) {
  r.Scene("Gallery", [] { BuildGallery(); });
}

}  // namespace game
