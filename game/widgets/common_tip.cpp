/*
 * Builds and shows the one-line tip. Show reuses the live tip or instantiates the template and
 * places it under the canvas, then Play sets the text, sizes the panel and runs the fade. The tip
 * ends by deactivating itself, which leaves it ready for the next call.
 */
#include "game/widgets/common_tip.h"

#include <algorithm>

#include "engine/registry.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/u_resources.h"
#include "game/widgets/dialog_skin.h"
#include "game/widgets/ui_mod.h"

namespace game {
namespace {

// Sizes are in the tip's own units, before the wide-screen scale. kPadding is the total for both
// sides of the line.
constexpr float kMinWidth = 420, kMaxWidth = 980, kHeight = 132, kPadding = 72;
// The line sits in the lower part of the screen, clear of a dialog's title and message.
constexpr float kPanelY = -600;
// A screen wider than tall (a TV) shows it larger, still above the banner strip.
constexpr float kWideScale = 1.2f, kWidePanelY = -650 / kWideScale;

// The root carries the CommonTip component and the group whose alpha fades everything below it.
// The panel and the label are stored in the component because Play and FitPanel resize and move
// them later.
engine::GameObject* BuildCommonTip(engine::Transform* parent) {
  engine::RectTransform* root = skin::Box("CommonTip", parent, {kMaxWidth, kHeight});
  auto* tip = root->gameObject()->AddComponent<CommonTip>();
  tip->CanvasGroup = root->gameObject()->AddComponent<engine::CanvasGroup>();
  tip->CanvasGroup->blocksRaycasts = false;  // a tip never takes a touch
  tip->CanvasGroup->interactable = false;

  tip->panel = skin::Box("Panel", root, {kMaxWidth, kHeight}, {0, kPanelY});
  engine::Image* back = skin::Sliced(tip->panel, "PanelDark", engine::Color(0.08f, 0.06f, 0.16f, 0.88f));
  back->raycastTarget = false;
  tip->Content = skin::Label("Content", tip->panel, "", {kMaxWidth - kPadding, kHeight - 36}, {0, 2}, 46,
                             engine::Color::White());
  tip->Content->horizontalOverflow = engine::HorizontalWrap::Wrap;
  return root->gameObject();
}


engine::Tween FadeGroup(engine::CanvasGroup* group, float to, float duration) {
  return engine::Tweens::To<float>(group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; },
                                   to, duration);
}

}  // namespace

void CommonTip::Show(const std::string& text) {
  CommonTip* tip = Ins;
  if (!tip) {
    engine::GameObject* made = UResources::Instantiate("UI/CommonTip");
    // Inside a scene's build the new tip registers itself only when the build ends.
    tip = made ? made->GetComponent<CommonTip>() : nullptr;
    if (!tip) {
      engine::Log::Error("CommonTip: the template \"UI/CommonTip\" gave no tip");
      // An object without the component could not be found or reused as a tip, so it is removed
      // before giving up.
      if (made) engine::Destroy(made);
      return;
    }
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas && UIMod<>::Main()) canvas = UIMod<>::Main()->gameObject();
    if (canvas) made->transform()->SetParent(canvas->transform(), true);
    else engine::Log::Warning("CommonTip: no object named \"Canvas\" to show the tip on");
    // Set after SetParent, so that both values are relative to the new parent.
    made->transform()->SetLocalScale({1, 1, 1});
    made->transform()->SetLocalPosition({0, 0, 0});
  }
  tip->Play(text);
}

void CommonTip::Play(const std::string& text) {
  transform()->SetAsLastSibling();
  gameObject()->SetActive(true);
  if (Content) Content->SetText(text);
  FitPanel();
  const bool wide = engine::Screen::width() > engine::Screen::height();
  const float scale = wide ? kWideScale : 1.f;
  transform()->SetLocalScale({scale, scale, 1});
  // The root's scale also multiplies this offset, so the wide value is divided by it beforehand:
  // about -541.7 times 1.2 gives -650.
  if (panel) panel->SetAnchoredPosition({0, wide ? kWidePanelY : kPanelY});
  if (!CanvasGroup) return;
  CanvasGroup->alpha = 0;
  // The previous sequence has to go first, or its last callback would deactivate the object in the
  // middle of the new tip.
  se.Kill();
  se = engine::Tweens::Sequence();
  // The steps run one after another: 0.2 s in, 1.2 s held, 0.6 s out, 2 s in total.
  se.Append(FadeGroup(CanvasGroup, 1, kFadeIn))
      .AppendInterval(kHold)
      .Append(FadeGroup(CanvasGroup, 0, kFadeOut))
      .AppendCallback([go = engine::Ref<engine::GameObject>(gameObject())] {
        if (go) go->SetActive(false);
      });
  se.SetTarget(gameObject());
}

void CommonTip::FitPanel() {
  if (!panel || !Content) return;
  float width = std::clamp(Content->preferredWidth() + kPadding, kMinWidth, kMaxWidth);
  panel->SetSizeDelta({width, kHeight});
  if (auto* rt = dynamic_cast<engine::RectTransform*>(Content->transform()))
    rt->SetSizeDelta({width - kPadding, kHeight - 36});
}

// What this file adds to the engine: see game/widgets/registration.h.
void RegisterCommonTip(engine::Registry& r) {
  // The path must match the one Show instantiates.
  r.Template("UI/CommonTip", BuildCommonTip);
}

}  // namespace game
