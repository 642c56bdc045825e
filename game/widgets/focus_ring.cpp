// The look of remote play's focus ring ("UI/FocusRing", the engine's focus layer builds it): the gold
// "FocusRing" outline of the UI atlas with its dark edges, breathing softly in unscaled time, and the
// focused control grown a little; and the names of the controls that count as a dialog's main action,
// focused when it opens.
#include <cmath>

#include "engine/registry.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/focus.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/resources.h"
#include "game/widgets/dialog_skin.h"

namespace game {
namespace {

// How much the focused control grows.
constexpr float kFocusGrowth = 1.04f;

class FocusRingGlow : public engine::Component {
 public:
  engine::Image* image = nullptr;
  std::string TypeName() const override { return "FocusRingGlow"; }

 protected:
  void Update() override {
    if (!image) return;
    time_ += engine::Time::unscaledDeltaTime();
    float wave = 0.5f + 0.5f * std::sin(time_ * 5.2f);
    image->color.a = 0.8f + 0.2f * wave;
  }
  // The ring shows only while it is active: the focused control grows while it does.
  void LateUpdate() override { Grow(engine::FocusNavigator::remoteMode() ? engine::FocusNavigator::current() : nullptr); }
  void OnDisable() override { Grow(nullptr); }
  void OnDestroy() override { Grow(nullptr); }

 private:
  void Grow(engine::GameObject* focus) {
    engine::Transform* now = focus && dynamic_cast<engine::RectTransform*>(focus->transform()) ? focus->transform() : nullptr;
    engine::Transform* was = grown_ ? grown_->transform() : nullptr;
    // Someone else set its scale meanwhile (a press effect, a layout): that scale stands.
    if (was && was->localScale() != grownScale_) {
      grown_ = {};
      was = nullptr;
    }
    if (now == was) return;
    if (was) was->SetLocalScale(restScale_);
    grown_ = {};
    if (!now || engine::Tweens::IsTweening(now) || engine::Tweens::IsTweening(focus)) return;
    // A row of a clipped list stays its size: grown, it would be cut at the list's edges.
    for (engine::Transform* t = now->parent(); t; t = t->parent())
      if (t->gameObject()->GetComponent<engine::RectMask2D>()) return;
    restScale_ = now->localScale();
    grownScale_ = {restScale_.x * kFocusGrowth, restScale_.y * kFocusGrowth, restScale_.z};
    now->SetLocalScale(grownScale_);
    grown_ = engine::Ref(focus);
  }

  float time_ = 0;
  engine::Ref<engine::GameObject> grown_;
  engine::Vec3 restScale_{1, 1, 1}, grownScale_{1, 1, 1};
};

engine::GameObject* BuildFocusRing(engine::Transform* parent) {
  engine::RectTransform* rt = skin::Box("FocusRing", parent, {100, 100});
  engine::Image* img = skin::Sliced(rt, "FocusRing", engine::Color::FromRGB(0xffffff, 0.9f));
  img->raycastTarget = false;
  rt->gameObject()->AddComponent<FocusRingGlow>()->image = img;
  return rt->gameObject();
}


// Dialogs open on what the player most likely wants: claim, accept, confirm, then buy.
struct MainActions {
  MainActions() {
    engine::FocusNavigator::SetMainActionNames({"ClaimButton", "ReceiveButton", "OkButton", "YesButton",
                                                "ConfirmButton", "LoginButton", "BuyButton"});
  }
} g_mainActions;

}  // namespace
// What this file adds to the engine: see game/widgets/registration.h.
void RegisterFocusRing(engine::Registry& r) {
  r.Template("UI/FocusRing", BuildFocusRing);
}

}  // namespace game
