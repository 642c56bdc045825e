// The scene dialogs' templates: a canvas of their own over the screen, a dimmed backdrop, a light panel
// with a ribbon title, and an animator that pops the panel in ("show") and out ("hide").
#include <memory>
#include <string>

#include "engine/registry.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/localization/localized_util.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/ok_dialog.h"
#include "game/widgets/quit_game_dialog.h"
#include "game/widgets/rate_dialog.h"
#include "game/widgets/yes_no_dialog.h"

namespace game {
namespace {

using engine::Ease;
using engine::Vec2;
using engine::Vec3;

constexpr int kSceneDialogSortingOrder = 20;  // above the dialog stack's canvas
// The ribbon and the buttons take their vertical offsets from this height, so they follow when it
// changes: buttons sit at -640 / 2 + 120 = -200.
constexpr Vec2 kPanelSize{880, 640};

// The panel overshoots: it grows from 0.6 to 1.06 in 0.18 s and settles at 1 by 0.28 s, while the
// alpha track is already full at 0.15 s. The track's path must match the name Frame gives the
// panel.
engine::AnimationClipPtr ShowClip() {
  auto clip = std::make_shared<engine::AnimationClip>("show");
  clip->Scale("Panel", {{0, {0.6f, 0.6f, 1}, Ease::OutQuad}, {0.18f, {1.06f, 1.06f, 1}, Ease::InOutSine},
                        {0.28f, {1, 1, 1}}});
  clip->Alpha("", {{0, 0, Ease::OutQuad}, {0.15f, 1}});
  return clip;
}

// Starts from the scale and alpha at which ShowClip ends, so nothing jumps. Both tracks end
// together at 0.2 s, with alpha at 0.
engine::AnimationClipPtr HideClip() {
  auto clip = std::make_shared<engine::AnimationClip>("hide");
  clip->Scale("Panel", {{0, {1, 1, 1}, Ease::InBack}, {0.2f, {0.75f, 0.75f, 1}}});
  clip->Alpha("", {{0, 1, Ease::InQuad}, {0.2f, 0}});
  return clip;
}

// The shared frame: returns the panel; `dialog` gets its animator and hide clip.
engine::RectTransform* Frame(engine::GameObject* root, Dialog* dialog, const std::string& title,
                             const std::string& message) {
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = kSceneDialogSortingOrder;
  root->AddComponent<engine::CanvasGroup>();
  auto* shade = skin::Fill("Shade", root->transform())->gameObject()->AddComponent<engine::Image>();
  shade->color = skin::kBackdrop;

  // Object names are part of the contract: the clips animate "Panel", the builders look up
  // "Ribbon/Title" and "Message", and OkDialog::Start searches "Panel/OkButton". Renaming one
  // means changing those paths too.
  engine::RectTransform* panel = skin::Box("Panel", root->transform(), kPanelSize);
  skin::Sliced(panel, "PanelLight", engine::Color::FromRGB(0xfff6e5));
  // Placed at 640 / 2 - 10 = 310, ten units below the panel's top edge at 320, so the ribbon
  // straddles that edge.
  engine::RectTransform* ribbon = skin::Box("Ribbon", panel, {620, 130}, {0, kPanelSize.y / 2 - 10});
  skin::Sliced(ribbon, "HeaderRibbon", engine::Color::FromRGB(0xff8f3d));
  skin::Headline("Title", ribbon, title, {520, 90}, {0, 8}, 54);
  skin::Label("Message", panel, message, {740, 260}, {0, 40}, 46);

  auto* anim = root->AddComponent<engine::Animator>();
  // Unscaled time lets the dialog animate in and out even while game time is stopped.
  anim->updateMode = engine::Animator::UpdateMode::UnscaledTime;
  // The resting state, without a clip. "show" returns here when its clip ends, which is what makes
  // "hide" reachable afterwards; "hide" gets no way out, since it ends the dialog's appearance.
  anim->AddState("Idle");
  anim->AddState("show", ShowClip());
  // Kept in a variable because the animator state and the dialog's hidingAnimation must refer to
  // the same clip.
  engine::AnimationClipPtr hide = HideClip();
  anim->AddState("hide", hide);
  anim->AddTransition("Idle", "show", "show");
  anim->AddExitTransition("show", "Idle");
  anim->AddTransition("Idle", "hide", "hide");
  dialog->anim = anim;
  dialog->hidingAnimation = hide;
  return panel;
}

// Texts are localized when an instance is built, so each copy speaks the current language.
template <class D>
engine::GameObject* BuildYesNo(engine::Transform* parent, const char* name, const std::string& title,
                               const std::string& message, const std::string& yes, const std::string& no) {
  engine::GameObject* root = engine::CreateUIObject(name, parent);
  // The dialog component has to exist before Frame runs, because Frame writes the animator and the
  // hide clip into it.
  auto* dialog = root->AddComponent<D>();
  engine::RectTransform* panel = Frame(root, dialog, title, message);
  // "No" stands on the left although the yes text comes first in the parameters. With centres at
  // -190 and 190 and a width of 330, the inner edges are at -25 and 25, a gap of 50.
  skin::TextButton("NoButton", panel, no, "ButtonGrey", {330, 140}, {-190, -kPanelSize.y / 2 + 120});
  skin::TextButton("YesButton", panel, yes, "ButtonGreen", {330, 140}, {190, -kPanelSize.y / 2 + 120});
  // These paths start at the panel, so they lack the "Panel/" prefix that lookups from the root
  // need.
  dialog->title = engine::Ref(panel->Find("Ribbon/Title")->gameObject());
  dialog->message = engine::Ref(panel->Find("Message")->gameObject());
  return root;
}

// The one-button counterpart of BuildYesNo: same frame and same order of steps, but a fixed
// OkDialog type and a single button in the middle.
engine::GameObject* BuildOk(engine::Transform* parent, const char* name, const std::string& title,
                            const std::string& message, const std::string& ok) {
  engine::GameObject* root = engine::CreateUIObject(name, parent);
  auto* dialog = root->AddComponent<OkDialog>();
  engine::RectTransform* panel = Frame(root, dialog, title, message);
  skin::TextButton("OkButton", panel, ok, "ButtonGreen", {380, 140}, {0, -kPanelSize.y / 2 + 120});
  dialog->title = engine::Ref(panel->Find("Ribbon/Title")->gameObject());
  dialog->message = engine::Ref(panel->Find("Message")->gameObject());
  return root;
}

using T = LocalizedUtil;


}  // namespace
// What this file adds to the engine: see game/widgets/registration.h.
void RegisterSceneDialogTemplates(engine::Registry& r) {
  r.Template("UI/YesNoDialog", [](engine::Transform* p) {
    return BuildYesNo<YesNoDialog>(p, "YesNoDialog", "", "", T::t("Common_Yes"), T::t("Common_No"));
  });
  r.Template("UI/QuitGameDialog", [](engine::Transform* p) {
    engine::GameObject* root = BuildYesNo<QuitGameDialog>(p, "QuitGameDialog", T::t("QuitGameDialog_Title"),
                                                          T::t("QuitGameDialog_Message"), T::t("Common_Yes"),
                                                          T::t("Common_No"));
    // A remote's OK pressed twice must not quit: the focus opens on staying.
    root->transform()->Find("Panel/NoButton")->gameObject()->AddComponent<engine::Focusable>()->isDefault = true;
    return root;
  });
  // "Rate" goes on the yes button and "Later" on the no button, so RateDialog::OnYesClick runs for
  // rating.
  r.Template("UI/RateDialog", [](engine::Transform* p) {
    return BuildYesNo<RateDialog>(p, "RateDialog", T::t("RateDialog_Title"), T::t("RateDialog_Message"),
                                  T::t("RateDialog_Rate"), T::t("RateDialog_Later"));
  });
  r.Template("UI/OkDialog", [](engine::Transform* p) {
    return BuildOk(p, "OkDialog", "", "", T::t("Common_Ok"));
  });
  // Pausing has no class of its own: this is an OkDialog under another object name, with its texts
  // filled in.
  r.Template("UI/PauseDialog", [](engine::Transform* p) {
    return BuildOk(p, "PauseDialog", T::t("PauseDialog_Title"), T::t("PauseDialog_Message"), T::t("PauseDialog_Resume"));
  });
}

}  // namespace game
