/*
 * Builds the merge dialog in code, registers it as a template and fills it on each showing. The
 * static Show hands the index to ModMenu under the template's name; OnUIShowArgs then sets the
 * sprites and the level text, starts the clip and sets the rays turning. The clip finds its
 * targets by child name, so the names in MergeClip, in BuildMergePlane and in the Find calls have
 * to change together.
 */
#include "game/screens/merge_plane.h"

#include "engine/registry.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/plane_sprite.h"
#include "game/core/pref_store.h"
#include "game/localization/localized_util.h"
#include "game/widgets/dialog_fit.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/menu_back_btn.h"
#include "game/client/mod_menu.h"
#include "game/widgets/sound.h"

namespace game {
namespace {

using engine::Ease;
using engine::FloatKey;
using engine::Vec3Key;

// Shared by the builder and the clip: the position keys of the two planes overwrite their built
// height, so both have to use the same value.
constexpr float kPlaneY = 80;
// The merging pair holds 1.25 throughout, while the new plane grows from 0 to 1.7.
constexpr float kPlaneScale = 1.25f, kCenterScale = 1.7f;

engine::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& sprite,
                       engine::Vec2 size, engine::Vec2 pos, engine::Color color = engine::Color::White()) {
  auto* image = skin::Box(name, parent, size, pos)->gameObject()->AddComponent<engine::Image>();
  // An empty name leaves the picture without a sprite; the four plane pictures are built this way
  // and ShowPlane fills them later.
  image->sprite = sprite.empty() ? nullptr : skin::UISprite(sprite);
  image->color = color;
  image->raycastTarget = false;
  return image;
}

// Key shorthands: P fixes z at 0, S scales x and y alike and leaves z at 1.
Vec3Key P(float t, float x, float y, Ease e = Ease::Linear) { return {t, {x, y, 0}, e}; }
Vec3Key S(float t, float s, Ease e = Ease::Linear) { return {t, {s, s, 1}, e}; }

// The two planes rush together, the new one bursts out of the flash, rays open behind it and the
// caption, level and button fade in.
engine::AnimationClipPtr MergeClip() {
  // Time 0.55 is the moment of impact: the pair has closed from 330 to 40 on either side, the
  // flash is at its strongest, and the new plane and the rays begin to appear. By 0.62 the pair
  // has faded out just as the new plane is fully opaque. The footer comes last and is complete at
  // 1.25.
  auto clip = std::make_shared<engine::AnimationClip>(MergePlane::kState);
  clip->Position("Left", {P(0, -330, kPlaneY, Ease::InBack), P(0.55f, -40, kPlaneY)})
      .Position("Right", {P(0, 330, kPlaneY, Ease::InBack), P(0.55f, 40, kPlaneY)})
      .Alpha("Left", {{0, 1}, {0.5f, 1}, {0.62f, 0}})
      .Alpha("Right", {{0, 1}, {0.5f, 1}, {0.62f, 0}})
      .Scale("Left", {S(0, kPlaneScale)})
      .Scale("Right", {S(0, kPlaneScale)})
      .Alpha("Hide", {{0, 0}, {0.3f, 0}, {0.55f, 0.95f}, {0.75f, 0}})
      .Scale("Hide", {S(0, 0.8f), S(0.55f, 1.5f, Ease::OutQuad), S(0.75f, 2.1f)})
      .Alpha("Center", {{0, 0}, {0.55f, 0}, {0.62f, 1}})
      .Scale("Center", {S(0, 0), S(0.55f, 0, Ease::OutBack), S(0.95f, kCenterScale)})
      .Alpha("Rays", {{0, 0}, {0.55f, 0, Ease::OutQuad}, {0.9f, 0.9f}})
      .Scale("Rays", {S(0, 0.4f), S(0.55f, 0.4f, Ease::OutCubic), S(1.0f, 1)})
      .Alpha("Glow", {{0, 0.3f}, {0.55f, 1}, {1.1f, 0.75f}})
      .Scale("Glow", {S(0, 0.5f), S(0.55f, 0.5f, Ease::OutCubic), S(0.8f, 1.25f), S(1.2f, 1)})
      .Scale("Title", {S(0, 0), S(0.6f, 0, Ease::OutBack), S(0.9f, 1)})
      .Alpha("Footer", {{0, 0}, {0.85f, 0, Ease::OutQuad}, {1.25f, 1}})
      .Position("Footer", {P(0, 0, -60), P(0.85f, 0, -60, Ease::OutCubic), P(1.25f, 0, 0)});
  // The stars pop up one after another, 0.08 apart, each growing for 0.25: the first from 0.62 to
  // 0.87, the last from 0.86 to 1.11. The count has to agree with the Star0 to Star3 objects made
  // by the builder.
  const float starsAt[] = {0.62f, 0.7f, 0.78f, 0.86f};
  for (int i = 0; i < 4; ++i) {
    float t = starsAt[i];
    clip->Scale("Stars/Star" + std::to_string(i), {S(0, 0), S(t, 0, Ease::OutBack), S(t + 0.25f, 1)});
  }
  return clip;
}

engine::GameObject* BuildMergePlane(engine::Transform* parent) {
  engine::RectTransform* root = skin::Fill("MergePlane", parent);
  auto* dialog = root->gameObject()->AddComponent<MergePlane>();

  auto* shade = skin::Fill("Shade", root)->gameObject()->AddComponent<engine::Image>();
  shade->color = engine::Color(0.05f, 0.03f, 0.12f, 0.45f);
  shade->raycastTarget = false;
  Picture("Rays", root, "RayBurst", {1100, 1100}, {0, kPlaneY}, engine::Color::FromRGB(0xffd76a, 0.6f));
  Picture("Glow", root, "GlowSoft", {860, 860}, {0, kPlaneY}, engine::Color::FromRGB(0xfff3c4));
  engine::RectTransform* stars = skin::Box("Stars", root, {900, 700}, {0, kPlaneY});
  const engine::Vec2 starPos[] = {{-330, 200}, {300, 230}, {-280, -190}, {340, -160}};
  const float starSize[] = {110, 80, 76, 100};
  for (int i = 0; i < 4; ++i)
    Picture("Star" + std::to_string(i), stars, "Star", {starSize[i], starSize[i]}, starPos[i]);

  // The starting x of 330 on either side repeats the first position key of the clip, so the planes
  // do not jump when it starts.
  dialog->left = engine::Ref(Picture("Left", root, "", {256, 160}, {-330, kPlaneY}));
  dialog->right = engine::Ref(Picture("Right", root, "", {256, 160}, {330, kPlaneY}));
  dialog->hide = engine::Ref(Picture("Hide", root, "", {256, 160}, {0, kPlaneY}, engine::Color::FromRGB(0xfffbe8)));
  // The flash gets the same sprite as the new plane, so it already has the outline of what is
  // about to appear.
  dialog->hide->grey = true;
  dialog->center = engine::Ref(Picture("Center", root, "", {256, 160}, {0, kPlaneY}));
  dialog->hideSprites = {skin::UISprite("GlowSoft")};
  dialog->showSprites = {skin::UISprite("RayBurst")};

  engine::RectTransform* ribbon = skin::Box("Title", root, {780, 170}, {0, 600});
  skin::Sliced(ribbon, "HeaderRibbon", engine::Color::FromRGB(0xe8505b))->raycastTarget = false;
  skin::Headline("Label", ribbon, LocalizedUtil::t("MergePlane_Title"), {600, 100}, {0, 14}, 72);

  engine::RectTransform* footer = skin::Fill("Footer", root);
  // The group gives the footer one alpha, which lets the clip fade the badge and the button
  // together with a single track.
  footer->gameObject()->AddComponent<engine::CanvasGroup>();
  engine::RectTransform* badge = skin::Box("LevelBadge", footer, {360, 100}, {0, -300});
  skin::Sliced(badge, "ButtonOrange", engine::Color::FromRGB(0xff9800))->raycastTarget = false;
  // Left empty here because the level is known only on showing; OnUIShowArgs finds this text by
  // its path.
  skin::Headline("Level", badge, "", {300, 70}, {0, 4}, 50);
  engine::Button* claim = skin::TextButton("ClaimButton", footer, LocalizedUtil::t("MergePlane_Great"), "ButtonGreen",
                                           {440, 160}, {0, -560});
  // No click handler is connected in this builder; what the button does comes from this component.
  claim->gameObject()->AddComponent<MenuBackBtn>();
  // On a landscape screen the rays, the title and the button are fitted to the height.
  root->gameObject()->AddComponent<DialogFit>()->content = {-550, -640, 1100, 1325};

  auto* anim = root->gameObject()->AddComponent<engine::Animator>();
  // Unscaled time keeps the celebration running while the game's time scale is zero; the ray tween
  // asks for the same with SetUpdate(true).
  anim->updateMode = engine::Animator::UpdateMode::UnscaledTime;
  anim->AddState("Idle");
  anim->AddState(MergePlane::kState, MergeClip());
  dialog->anim = engine::Ref(anim);
  return root->gameObject();
}


// Without a sprite the picture keeps the 256 by 160 box it was built with; with one it takes the
// size of the sprite.
void ShowPlane(engine::Image* image, int32_t index) {
  if (!image) return;
  image->sprite = PlaneSprite::Ins ? PlaneSprite::Ins->GetSpriteByIndex(index, PlaneType::Side) : nullptr;
  if (image->sprite) image->SetNativeSize();
}

}  // namespace

void MergePlane::Show(int32_t index) { ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/MergePlane"}, {index}); }

// The index counts from 0 and levels from 1. With fromIndex 3, two level 4 planes fly in, the
// picture at index 4 bursts out, and the caption is given 3 + 2 = 5, the new level.
void MergePlane::OnUIShowArgs(int32_t fromIndex) {
  if (Sound::instance) Sound::instance->Play(Sound::Others::MergeNew, 1);
  ShowPlane(left.get(), fromIndex);
  ShowPlane(right.get(), fromIndex);
  ShowPlane(hide.get(), fromIndex + 1);
  ShowPlane(center.get(), fromIndex + 1);
  if (engine::Transform* level = transform()->Find("Footer/LevelBadge/Level"))
    if (auto* text = level->gameObject()->GetComponent<engine::Text>())
      text->SetText(LocalizedUtil::t("MergePlane_Level", fromIndex + 2));
  if (anim) anim->Play(kState);
  if (engine::Transform* rays = transform()->Find("Rays")) {
    // The spin never ends by itself, so one left from an earlier showing has to go first, or two
    // tweens would drive the same rotation.
    engine::Tweens::Kill(rays);
    rays->SetLocalRotation(0);
    // One turn takes 9 seconds, 40 degrees a second. The restart from -360 to 0 is the same angle,
    // so the loop shows no jump.
    engine::Tweens::To<float>(rays, [rays] { return rays->localRotation(); },
                              [rays](float a) { rays->SetLocalRotation(a); }, -360.f, 9.f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetUpdate(true);
  }
  PrefStore::Save();
}

// What this file adds to the engine: see game/screens/registration.h.
void RegisterMergePlane(engine::Registry& r) {
  // The name has to equal the one Show passes to Overlay.
  r.Template("UI/MergePlane", BuildMergePlane);
}

}  // namespace game
