/*
 * Builds the busy indicator and runs its show and hide cycle. Show activates the transparent
 * object and starts a routine that waits and then fades it in; Hide deactivates it and cancels
 * whatever is pending. The routine id and the canvas group's alpha are the shared state: both are
 * reset on disable, so every Show after a Hide starts again from a transparent indicator.
 */
#include "game/widgets/wait_tip.h"

#include <cmath>
#include <string>

#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/widgets/dialog_skin.h"

namespace game {
namespace {

engine::GameObject* BuildWaitTip(engine::Transform* parent) {
  engine::RectTransform* root = skin::Fill("WaitTip", parent);
  // Created hidden: Awake deactivates it, and the group starts transparent.
  auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
  group->alpha = 0;
  auto* tip = root->gameObject()->AddComponent<WaitTip>();
  tip->CanvasGroup = group;
  // The whole screen takes touches while a request runs.
  auto* shade = root->gameObject()->AddComponent<engine::Image>();
  shade->color = engine::Color(0.04f, 0.03f, 0.10f, 0.35f);

  engine::RectTransform* card = skin::Box("Card", root, {240, 240});
  // The card and the dots ignore touches, leaving them to the full-screen shade.
  skin::Sliced(card, "PanelDark", engine::Color(0.08f, 0.06f, 0.16f, 0.88f))->raycastTarget = false;
  // A ring of eight dots fading round, turned by the spinner.
  engine::RectTransform* ring = skin::Box("Ring", card, {150, 150});
  for (int i = 0; i < 8; ++i) {
    // 0.785398 radians is 45 degrees, so eight dots close the circle; dot 2, at 90 degrees, lands
    // at about (0, 58).
    float angle = static_cast<float>(i) * 0.785398f;
    engine::RectTransform* dot =
        skin::Box("Dot" + std::to_string(i), ring, {46, 46}, {58 * std::cos(angle), 58 * std::sin(angle)});
    auto* img = dot->gameObject()->AddComponent<engine::Image>();
    img->sprite = skin::UISprite("GlowSoft");
    img->raycastTarget = false;
    // Opacity climbs from 0.25 at dot 0 to 1.0 at dot 7, which gives the ring its fading tail.
    img->color = engine::Color(1.f, 0.84f, 0.31f, 0.25f + 0.75f * static_cast<float>(i) / 7.f);
  }
  ring->gameObject()->AddComponent<Spinner>();
  return root->gameObject();
}


}  // namespace

void WaitTip::Awake() {
  Singleton<WaitTip>::Awake();
  gameObject()->SetActive(false);
}

void WaitTip::Show() {
  if (!Ins) return;
  // The object is active from this moment, still at alpha 0; the delay holds back only its
  // appearance.
  Ins->gameObject()->SetActive(true);
  // Repeated calls restart the wait. Without this, two routines would run while reveal_ remembered
  // only the newer, and Hide could not stop the other.
  Ins->StopReveal();
  Ins->reveal_ = Ins->StartRoutine(Ins->Reveal());
}

void WaitTip::Hide() {
  if (!Ins) return;
  Ins->gameObject()->SetActive(false);
  // Does nothing when reveal_ is already 0, so it does not matter whether OnDisable has cleared it
  // first.
  Ins->StopReveal();
  if (Ins->CanvasGroup) engine::Tweens::Kill(Ins->CanvasGroup);
}

engine::Routine WaitTip::Reveal() {
  co_await engine::WaitForSecondsRealtime(kRevealDelay);
  // The wait is over and the routine is about to finish, so its id is dropped and StopReveal will
  // not try to stop it later.
  reveal_ = 0;
  gameObject()->SetActive(true);
  if (engine::CanvasGroup* group = CanvasGroup)
    engine::Tweens::To<float>(group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.f,
                              kFadeIn)
        .SetUpdate(true);
}

void WaitTip::StopReveal() {
  if (reveal_) StopRoutine(reveal_);
  reveal_ = 0;
}

void WaitTip::OnDisable() {
  StopReveal();
  if (CanvasGroup) {
    // The fade is stopped before the reset, or it would go on raising alpha and the next Show
    // would not start transparent.
    engine::Tweens::Kill(CanvasGroup);
    CanvasGroup->alpha = 0;
  }
}

void Spinner::Update() {
  // At the default 300 degrees per second a full turn takes 1.2 seconds, and unscaled time keeps
  // it turning while game time is paused.
  transform()->SetLocalRotation(transform()->localRotation() + degreesPerSecond * engine::Time::unscaledDeltaTime());
}

// What this file adds to the engine: see game/widgets/registration.h.
void RegisterWaitTip(engine::Registry& r) {
  r.Template("UI/WaitTip", BuildWaitTip);
}

}  // namespace game
