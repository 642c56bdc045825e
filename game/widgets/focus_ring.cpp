// The look of remote play's focus ring ("UI/FocusRing", the engine's focus layer builds it): the gold
// "FocusRing" outline of the UI atlas, breathing softly in unscaled time; and the names of the
// controls that count as a dialog's main action, focused when it opens.
#include <cmath>

#include "engine/registry.h"
#include "engine/time.h"
#include "engine/ui/focus.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/resources.h"
#include "game/widgets/dialog_skin.h"

namespace game {
namespace {

class FocusRingGlow : public engine::Component {
 public:
  engine::Image* image = nullptr;
  std::string TypeName() const override { return "FocusRingGlow"; }

 protected:
  void Update() override {
    if (!image) return;
    time_ += engine::Time::unscaledDeltaTime();
    float wave = 0.5f + 0.5f * std::sin(time_ * 5.2f);
    image->color.a = 0.75f + 0.25f * wave;
  }

 private:
  float time_ = 0;
};

engine::GameObject* BuildFocusRing(engine::Transform* parent) {
  engine::RectTransform* rt = skin::Box("FocusRing", parent, {100, 100});
  engine::Image* img = skin::Sliced(rt, "FocusRing", engine::Color::FromRGB(0xffc107, 0.5f));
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
