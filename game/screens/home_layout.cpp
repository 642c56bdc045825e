#include "game/screens/home_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/client/mod_menu.h"
#include "game/screens/field_art.h"
#include "game/screens/main_camera.h"
#include "game/screens/plane.h"
#include "game/widgets/dialog_skin.h"
#include "platform/screen_shape.h"

namespace game {
namespace {

// Where each control stands in its column (design units from the column's centre, before the
// column's enlargement). The left column holds the balances, the right one the buttons.
struct Spot {
  const char* name;
  engine::Vec2 at;
};
constexpr Spot kSpots[] = {
    {"LevelBadge", {-165, 250}},   {"LevelBar", {50, 250}},        {"CoinBalance", {20, 80}},
    {"EarningRate", {20, -10}},    {"RubyBalance", {-20, -140}},   {"BuyButton", {0, 264}},
    {"ShopButton", {-120, -6}},    {"SpeedButton", {120, -6}},     {"CareerButton", {-120, -296}},
    {"DeleteBinSlot", {120, -296}},
};
// The dark panel behind the balances.
constexpr engine::Vec2 kPanelAt{0, 60}, kPanelSize{475, 540};
// The field's width in world units, with room for the planes at its sides.
constexpr float kFieldWidth = 7.2f;
// The phone layout's camera on a landscape screen shows 11 world units: the field is about 7.6 of them.
constexpr float kFieldHeight = 8.8f;

engine::Vec2 SpotOf(const std::string& name) {
  for (const Spot& s : kSpots)
    if (name == s.name) return s.at;
  return {0, 0};
}

// The first descendant of that name, depth first.
engine::Transform* Named(engine::Transform* t, const std::string& name) {
  for (engine::Transform* c : t->children()) {
    if (c->gameObject()->name() == name) return c;
    if (engine::Transform* f = Named(c, name)) return f;
  }
  return nullptr;
}

void SetBadgeScales(bool wide) {
  for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Plane"))
    if (auto* p = g->GetComponent<Plane>()) p->ScaleBadge(wide);
}

}  // namespace

float HomeLayout::WideCameraSize(int width, int height) {
  if (width <= 0 || height <= 0) return kFieldHeight / 2;
  const float W = static_cast<float>(width), H = static_cast<float>(height);
  // The canvas keeps 1920 design units over the height; a column's width in pixels follows.
  const float unit = H / 1920.f;
  const float column = kColumnWidth * kColumnScale * unit + platform::kOverscan * W;
  const float middle = std::max(W - 2 * column, W * 0.2f);
  return std::max(kFieldHeight / 2, kFieldWidth * H / (2 * middle));
}

void HomeLayout::OnDestroy() {
  if (shape_ == 2) wide_ = false;
}

void HomeLayout::Capture() {
  if (!placed_.empty() || !gameArea) return;
  auto add = [&](const std::string& name, bool left) {
    auto* rt = dynamic_cast<engine::RectTransform*>(Named(gameArea.get(), name));
    if (!rt) return;
    Placement p;
    p.rt = engine::Ref(rt);
    p.left = left;
    p.wideAt = SpotOf(name);
    placed_.push_back(p);
  };
  for (const std::string& n : leftNames) add(n, true);
  for (const std::string& n : rightNames) add(n, false);
  if (topBack) {
    Placement p;
    p.rt = topBack;
    p.left = true;
    p.wideAt = kPanelAt;
    placed_.insert(placed_.begin(), p);
  }
  for (Placement& p : placed_) {
    engine::RectTransform* rt = p.rt.get();
    p.parent = rt->parent();
    p.sibling = rt->GetSiblingIndex();
    p.anchorMin = rt->anchorMin();
    p.anchorMax = rt->anchorMax();
    p.pivot = rt->pivot();
    p.position = rt->anchoredPosition();
    p.size = rt->sizeDelta();
    p.scale = rt->localScale();
  }
  // The two columns, each anchored to its side of the game area inside the overscan margin.
  for (bool left : {true, false}) {
    engine::RectTransform* c = skin::Box(left ? "LeftColumn" : "RightColumn", gameArea.get(),
                                         {kColumnWidth, kColumnHeight}, {0, 0});
    c->SetAnchors({left ? 0.f : 1.f, 0.5f}, {left ? 0.f : 1.f, 0.5f});
    c->SetPivot({left ? 0.f : 1.f, 0.5f});
    c->SetLocalScale({kColumnScale, kColumnScale, 1});
    c->gameObject()->SetActive(false);
    (left ? leftColumn_ : rightColumn_) = engine::Ref(c);
  }
}

void HomeLayout::Apply() {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  if (w == shownW_ && h == shownH_ && shape_ != 0) return;
  shownW_ = w;
  shownH_ = h;
  Capture();
  auto* cam = camera ? camera->GetComponent<engine::Camera>() : nullptr;
  // The size a portrait screen starts from is the camera's as built: one started on a tall screen
  // already shows the tall rule's size, which a screen of ordinary shape must not get back.
  if (shape_ == 0 && cam) {
    auto* rule = camera->GetComponent<MainCamera>();
    phoneCameraSize_ = rule && rule->builtSize() > 0 ? rule->builtSize() : cam->orthographicSize;
  }
  if (platform::IsLandscape(w, h)) {
    ToWide();
    if (cam) cam->orthographicSize = WideCameraSize(w, h);
    WideGround(WideCameraSize(w, h), static_cast<float>(w) / static_cast<float>(h));
    shape_ = 2;
  } else if (shape_ == 2) {
    ToPhone();
    if (cam) {
      cam->orthographicSize = phoneCameraSize_;
      MainCamera::Apply(w, h, cam, nullptr);
    }
    shape_ = 1;
  } else {
    shape_ = 1;
  }
  wide_ = shape_ == 2;
  if (!wide_) PlaceVersionInTopBar();
  if (ground) ground->SetActive(shape_ != 2);
  if (wideGround_) wideGround_->SetActive(shape_ == 2);
  SetBadgeScales(wide_);
}

void HomeLayout::ToWide() {
  if (!leftColumn_ || !rightColumn_ || !gameArea) return;
  const engine::Vec2 area = gameArea->size();
  const float insetX = platform::kOverscan * area.x;
  leftColumn_->SetAnchoredPosition({insetX, 0});
  rightColumn_->SetAnchoredPosition({-insetX, 0});
  leftColumn_->gameObject()->SetActive(true);
  rightColumn_->gameObject()->SetActive(true);
  for (Placement& p : placed_) {
    engine::RectTransform* rt = p.rt.get();
    if (!rt) continue;
    rt->SetParent((p.left ? leftColumn_ : rightColumn_).get(), false);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetLocalScale({1, 1, 1});
    if (rt == topBack.get()) rt->SetSizeDelta(kPanelSize);
    rt->SetAnchoredPosition(p.wideAt);
  }
  if (topBack) topBack->SetAsFirstSibling();
  // The version in the top right corner of the safe area, above the right column.
  if (ModMenu::Ins && ModMenu::Ins->versionLabel)
    static_cast<engine::RectTransform*>(ModMenu::Ins->versionLabel->transform())
        ->SetAnchoredPosition({-insetX, -platform::kOverscan * area.y});
}

// Portrait: the version in the top bar's lower right corner, under the ruby counter and right of the
// earning rate, where no counter, effect or dialog title reaches it.
void HomeLayout::PlaceVersionInTopBar() {
  if (!ModMenu::Ins || !ModMenu::Ins->versionRoot || !ModMenu::Ins->versionLabel || !gameArea) return;
  auto* label = static_cast<engine::RectTransform*>(ModMenu::Ins->versionLabel->transform());
  auto* root = dynamic_cast<engine::RectTransform*>(label->parent());
  if (!root) return;
  engine::Vec3 corners[4];
  gameArea->GetWorldCorners(corners);
  engine::Vec3 topRight = root->InverseTransformPoint(corners[2]);
  engine::Rect r = root->rect();
  label->SetAnchoredPosition({topRight.x - r.xMax() - 30, topRight.y - r.yMax() - 150});
}

void HomeLayout::ToPhone() {
  for (Placement& p : placed_) {
    engine::RectTransform* rt = p.rt.get();
    if (!rt || !p.parent) continue;
    rt->SetParent(p.parent, false);
    rt->SetSiblingIndex(p.sibling);
    rt->SetAnchors(p.anchorMin, p.anchorMax);
    rt->SetPivot(p.pivot);
    rt->SetSizeDelta(p.size);
    rt->SetLocalScale(p.scale);
    rt->SetAnchoredPosition(p.position);
  }
  if (leftColumn_) leftColumn_->gameObject()->SetActive(false);
  if (rightColumn_) rightColumn_->gameObject()->SetActive(false);
}

// Grass tiles over everything the landscape camera shows, on the phone grass's grid.
void HomeLayout::WideGround(float cameraSize, float aspect) {
  if (!field) return;
  if (wideGround_) engine::Destroy(wideGround_.get());
  const int cols = static_cast<int>(std::ceil(cameraSize * aspect / field_art::kGrassTile)) + 1;
  const int rows = static_cast<int>(std::ceil(cameraSize / field_art::kGrassTile)) + 1;
  wideGround_ = engine::Ref(field_art::Grass(field.get(), "WideGround", cols, rows));
}

}  // namespace game
