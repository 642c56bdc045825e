#include "game/widgets/dialog_fit.h"

#include <algorithm>

#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "platform/screen_shape.h"

namespace game {
namespace {

// A child's rectangle in its parent's space (its own scale left out: a panel popping in is measured
// at its resting size).
engine::Rect InParent(const engine::RectTransform* rt) {
  engine::Rect r = rt->rect();
  const engine::Vec3 p = rt->localPosition();
  return {r.x + p.x, r.y + p.y, r.width, r.height};
}

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
  const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
}

}  // namespace

engine::Rect DialogFit::Extent() const {
  if (!panel) return content;
  const engine::Rect outer = InParent(panel.get());
  engine::Rect r = outer;
  for (engine::Transform* c : panel->children()) {
    auto* rt = dynamic_cast<engine::RectTransform*>(c);
    if (!rt || !c->gameObject()->activeSelf()) continue;
    engine::Rect inner = InParent(rt);
    r = Union(r, {inner.x + outer.center().x, inner.y + outer.center().y, inner.width, inner.height});
  }
  return r;
}

void DialogFit::LateUpdate() {
  if (engine::Screen::width() != shownW_ || engine::Screen::height() != shownH_) Apply();
  // Rows a list makes later (or moves in) are read at the same least size.
  else if (wide_ && (engine::Text::Made() != textsMade_ || engine::GameObject::ReparentVersion() != reparents_))
    RaiseTexts(least_);
}

void DialogFit::Apply() {
  auto* root = dynamic_cast<engine::RectTransform*>(transform());
  auto* canvas = GetComponentInParent<engine::Canvas>();
  // Nothing to fit until the panel or the content is named.
  if (!root || !canvas || (!panel && (content.width <= 0 || content.height <= 0))) return;
  const int w = engine::Screen::width(), h = engine::Screen::height();
  shownW_ = w;
  shownH_ = h;
  if (!platform::IsLandscape(w, h)) {
    if (wide_) {
      root->SetLocalScale(phoneScale_);
      root->SetAnchoredPosition(phonePosition_);
      RestoreTexts();
      wide_ = false;
    }
    scale_ = 1;
    return;
  }
  if (!wide_) {
    phoneScale_ = root->localScale();
    phonePosition_ = root->anchoredPosition();
    wide_ = true;
  }
  // The band the dialog may use: inside the overscan margins and above the banner strip.
  const engine::Vec2 size = canvas->size();
  const float top = size.y / 2 - platform::kOverscan * size.y,
              bottom = -size.y / 2 + platform::kOverscan * size.y + kBannerRoom;
  const float halfWidth = size.x / 2 - platform::kOverscan * size.x;
  const engine::Rect extent = Extent();
  float s = kMaxScale;
  if (extent.height > 0) s = std::min(s, (top - bottom) / extent.height);
  if (extent.width > 0) s = std::min(s, 2 * halfWidth / extent.width);
  scale_ = s;
  root->SetLocalScale({s, s, 1});
  root->SetAnchoredPosition({phonePosition_.x - s * extent.center().x, (top + bottom) / 2 - s * extent.center().y});
  RestoreTexts();
  least_ = kMinTextShare * size.y / s;
  RaiseTexts(least_);
}

void DialogFit::RaiseTexts(float least) {
  textsMade_ = engine::Text::Made();
  reparents_ = engine::GameObject::ReparentVersion();
  for (engine::Text* t : gameObject()->GetComponentsInChildren<engine::Text>(true)) {
    if (!seen_.insert(t->InstanceId()).second) continue;
    if (t->fontSize >= least || t->fontSize <= 0) continue;
    auto* rt = dynamic_cast<engine::RectTransform*>(t->transform());
    Raised r{engine::Ref(t), t->fontSize, t->minSize, t->maxSize, rt ? rt->sizeDelta() : engine::Vec2{}};
    raised_.push_back(r);
    const float k = least / t->fontSize;
    t->fontSize = least;
    t->minSize *= k;
    t->maxSize *= k;
    // A box of a fixed height grows with its text, so that no line of it is cut.
    if (rt && rt->anchorMin().y == rt->anchorMax().y) rt->SetSizeDelta({r.sizeDelta.x, r.sizeDelta.y * k});
  }
}

void DialogFit::RestoreTexts() {
  for (Raised& r : raised_) {
    engine::Text* t = r.text.get();
    if (!t) continue;
    t->fontSize = r.fontSize;
    t->minSize = r.minSize;
    t->maxSize = r.maxSize;
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t->transform());
        rt && rt->anchorMin().y == rt->anchorMax().y)
      rt->SetSizeDelta(r.sizeDelta);
  }
  raised_.clear();
  seen_.clear();
}

}  // namespace game
