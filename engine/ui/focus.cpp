#include "engine/ui/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/app.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {
namespace {

// The ring's look comes from this template when the game registers one (an object with a
// RectTransform that is stretched over the focused rectangle plus kRingMargin).
constexpr const char* kRingTemplate = "UI/FocusRing";
constexpr float kRingMargin = 12;  // canvas units around the focused rectangle
constexpr int kLayerOrder = 32000;

struct Memory {
  Ref<GameObject> scope, focus;
};

struct State {
  Connection inputHook, lateHook;
  bool remote = false, enabled = true;
  Ref<GameObject> focus, scope;
  std::vector<Memory> memory;
  std::string onlyGroup;
  std::vector<std::string> mainNames;
  std::vector<std::pair<int, std::function<bool()>>> backHandlers;
  int nextBack = 1;
  // The last move, to come back the same way.
  Ref<GameObject> cameFrom;
  Vec2 lastDir;
  // A move that waits for a scroll view to make its next rows (taken at the end of the frame).
  bool pendingMove = false;
  Vec2 pendingDir;
  Ref<GameObject> layer, ring;
  // A focused control in a recycling list's cell: the row it stands for, so that the focus stays
  // with the row (or the nearest row shown) when the list reuses the cell for another row.
  Ref<RecyclingList> list;
  int listRow = -1;
  std::string listName;
};

State& S() {
  static State s;
  // Input::Reset forgets the focus too (FocusNavigator::Reset keeps what it says it keeps).
  static Connection reset = Input::onReset().Connect([] { FocusNavigator::Reset(); });
  return s;
}

struct Candidate {
  GameObject* object;
  GameObject* scope;
  int scopeIndex;
};

template <class T>
T* Enabled(GameObject* g) {
  T* c = g->GetComponent<T>();
  return c && c->enabled() && !c->IsDestroying() ? c : nullptr;
}

bool IsCandidate(GameObject* g) {
  const State& s = S();
  if (auto* f = Enabled<Focusable>(g)) return s.onlyGroup.empty() || f->group == s.onlyGroup;
  if (!s.onlyGroup.empty()) return false;
  if (!CanvasGroup::BlocksRaycastsOf(g) || CanvasGroup::AlphaOf(g) < 0.05f) return false;
  if (auto* b = Enabled<Button>(g)) return b->IsInteractable();
  if (auto* f = Enabled<InputField>(g)) return f->interactable && CanvasGroup::InteractableOf(g);
  // Anything else a tap clicks: a click handler on an element that takes pointer hits.
  if (!FindHandlerOn<IPointerClickHandler>(g) || !CanvasGroup::InteractableOf(g)) return false;
  for (const auto& c : g->components())
    if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->raycastTarget && gr->enabled()) return true;
  return false;
}

bool OnScreen(const Rect& r) {
  if (r.width <= 0 || r.height <= 0) return false;
  return r.Overlaps(Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
}

bool InScrollView(GameObject* g) { return g->GetComponentInParent<ScrollRect>() != nullptr; }

struct Walked {
  std::vector<Candidate> candidates;
  // The last FocusScope drawn: it holds the focus even before its controls show (a dialog fading in).
  GameObject* lastScope = nullptr;
  int lastScopeIndex = -1;
};

void Walk(GameObject* g, GameObject* scope, int scopeIndex, int& nextScope, Walked& w) {
  if (!g->activeInHierarchy() || g->IsDestroying()) return;
  std::vector<Candidate>& out = w.candidates;
  if (Enabled<FocusScope>(g)) {
    scope = g;
    scopeIndex = nextScope++;
    w.lastScope = g;
    w.lastScopeIndex = scopeIndex;
  }
  if (IsCandidate(g)) {
    Rect r = FocusNavigator::PixelRect(g);
    if (OnScreen(r) || (r.width > 0 && InScrollView(g))) out.push_back({g, scope, scopeIndex});
  }
  for (Transform* child : g->transform()->children()) Walk(child->gameObject(), scope, scopeIndex, nextScope, w);
}

// Every candidate of the top scope, in drawing order.
std::vector<GameObject*> TopCandidates(GameObject** scopeOut) {
  Walked w;
  int nextScope = 0;
  for (Canvas* c : Canvas::RootCanvases()) {
    if (c->gameObject() == S().layer.get()) continue;
    int index = nextScope++;
    Walk(c->gameObject(), c->gameObject(), index, nextScope, w);
  }
  const std::vector<Candidate>& all = w.candidates;
  int top = w.lastScopeIndex;
  GameObject* topScope = w.lastScope;
  for (const Candidate& c : all)
    if (c.scopeIndex > top) {
      top = c.scopeIndex;
      topScope = c.scope;
    }
  std::vector<GameObject*> out;
  for (const Candidate& c : all)
    if (c.scopeIndex == top) out.push_back(c.object);
  if (scopeOut) *scopeOut = topScope;
  return out;
}

// Not scrolled out of its scroll view's sight.
bool InSight(GameObject* g) {
  auto* scroll = g->GetComponentInParent<ScrollRect>();
  if (!scroll) return true;
  GameObject* view = scroll->viewport ? scroll->viewport->gameObject() : scroll->gameObject();
  return FocusNavigator::PixelRect(g).Overlaps(FocusNavigator::PixelRect(view));
}

// A control that closes or goes back (Button::isBackControl) is not a scope's main action.
bool IsBackControl(GameObject* g) {
  auto* b = g->GetComponent<Button>();
  return b && b->isBackControl;
}

GameObject* DefaultOf(const std::vector<GameObject*>& list) {
  for (GameObject* g : list)
    if (auto* f = Enabled<Focusable>(g); f && f->isDefault) return g;
  // Of several controls with the name (a list's buy buttons), the one highest up, then leftmost.
  for (const std::string& name : S().mainNames) {
    GameObject* best = nullptr;
    Rect bestRect;
    for (GameObject* g : list) {
      if (g->name() != name || !InSight(g)) continue;
      Rect r = FocusNavigator::PixelRect(g);
      if (!best || r.y < bestRect.y - 0.5f || (std::abs(r.y - bestRect.y) <= 0.5f && r.x < bestRect.x)) {
        best = g;
        bestRect = r;
      }
    }
    if (best) return best;
  }
  for (GameObject* g : list)
    if (!IsBackControl(g) && InSight(g)) return g;
  return list.empty() ? nullptr : list.front();
}

bool Contains(const std::vector<GameObject*>& list, const GameObject* g) {
  return g && std::find(list.begin(), list.end(), g) != list.end();
}

template <class F>
void EachHandler(GameObject* g, F&& fn) {
  if (!g) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : g->components())
    if (c->enabled() && dynamic_cast<IFocusHandler*>(c.get())) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.get()) fn(*dynamic_cast<IFocusHandler*>(c));
}

void Remember(GameObject* scope, GameObject* focus) {
  State& s = S();
  std::erase_if(s.memory, [](const Memory& m) { return !m.scope; });
  for (Memory& m : s.memory)
    if (m.scope.get() == scope) {
      m.focus = Ref(focus);
      return;
    }
  s.memory.push_back({Ref(scope), Ref(focus)});
}

GameObject* Remembered(GameObject* scope) {
  for (const Memory& m : S().memory)
    if (m.scope.get() == scope) return m.focus.get();
  return nullptr;
}

// The cell of a recycling list that holds `g`, and the list.
RectTransform* CellOf(GameObject* g, RecyclingList** listOut) {
  auto* list = g->GetComponentInParent<RecyclingList>();
  if (listOut) *listOut = list;
  if (!list || !list->content) return nullptr;
  for (Transform* t = g->transform(); t; t = t->parent())
    if (t->parent() == list->content.get()) return dynamic_cast<RectTransform*>(t);
  return nullptr;
}

GameObject* FindNamed(Transform* t, const std::string& name) {
  if (t->gameObject()->name() == name) return t->gameObject();
  for (Transform* c : t->children())
    if (GameObject* g = FindNamed(c, name)) return g;
  return nullptr;
}

void NoteRow(GameObject* g) {
  State& s = S();
  RecyclingList* list = nullptr;
  RectTransform* cell = g ? CellOf(g, &list) : nullptr;
  s.list = Ref(cell ? list : nullptr);
  s.listRow = cell ? list->RowOfCell(cell) : -1;
  s.listName = g ? g->name() : "";
}

// Keeps a focused control of a scroll view inside its view.
void ScrollIntoView(GameObject* g) {
  auto* rt = dynamic_cast<RectTransform*>(g->transform());
  if (!rt) return;
  if (auto* scroll = g->GetComponentInParent<ScrollRect>()) scroll->ScrollToShow(rt);
}

void ChangeFocus(GameObject* next) {
  State& s = S();
  GameObject* old = s.focus.get();
  if (old == next) return;
  if (old) {
    if (auto* f = Enabled<InputField>(old); f && f->isFocused()) f->DeactivateInputField();
    EachHandler(old, [](IFocusHandler& h) { h.OnFocusExit(); });
  }
  s.focus = Ref(next);
  NoteRow(next);
  if (next) {
    if (s.scope) Remember(s.scope.get(), next);
    ScrollIntoView(next);
    EachHandler(next, [](IFocusHandler& h) { h.OnFocusEnter(); });
  }
}

// Makes sure the focus is a candidate of the top scope: a new scope on top gets its main action, a
// scope back on top gets what it had.
std::vector<GameObject*> Validate() {
  State& s = S();
  GameObject* scope = nullptr;
  std::vector<GameObject*> list = TopCandidates(&scope);
  bool scopeChanged = scope != s.scope.get();
  s.scope = Ref(scope);
  if (!Contains(list, s.focus.get()) || scopeChanged) {
    GameObject* next = nullptr;
    if (GameObject* back = Remembered(scope); Contains(list, back)) next = back;
    else if (Contains(list, s.focus.get())) next = s.focus.get();
    else next = DefaultOf(list);
    ChangeFocus(next);
  }
  return list;
}

GameObject* EditingField() {
  GameObject* g = S().focus.get();
  if (!g) return nullptr;
  auto* f = Enabled<InputField>(g);
  return f && f->isFocused() ? g : nullptr;
}

bool ScrollOneStep(GameObject* from, Vec2 dir) {
  auto* scroll = from->GetComponentInParent<ScrollRect>();
  auto* rt = dynamic_cast<RectTransform*>(from->transform());
  if (!scroll || !rt) return false;
  // Canvas units: y up.
  Rect r = rt->WorldRect();
  Vec2 step{dir.x * r.width, -dir.y * r.height};
  return scroll->ScrollBy(step);
}

void RunBack() {
  State& s = S();
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  auto handlers = s.backHandlers;
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
    if (it->second && it->second()) {
      Input::ConsumeKey(KeyCode::Escape);
      return;
    }
}

void InputStep() {
  State& s = S();
  if (Input::GetMouseButtonDown()) s.remote = false;
  if (!s.enabled) return;
  for (const KeyEvent& k : std::vector<KeyEvent>(Input::keyEvents())) {
    if (!k.down) continue;
    Vec2 dir;
    switch (k.key) {
      case KeyCode::Left: dir = {-1, 0}; break;
      case KeyCode::Right: dir = {1, 0}; break;
      case KeyCode::Up: dir = {0, -1}; break;
      case KeyCode::Down: dir = {0, 1}; break;
      default: break;
    }
    bool press = (k.key == KeyCode::Return || k.key == KeyCode::Space) && !k.repeat;
    bool back = k.key == KeyCode::Escape && !k.repeat;
    if (dir == Vec2{} && !press && !back) continue;
    if (GameObject* editing = EditingField()) {
      // The field keeps Return, Space, Left/Right; Up and Down end the edit and move on.
      if (dir.y == 0) continue;
      if (auto* f = editing->GetComponent<InputField>()) f->DeactivateInputField();
    }
    if (back) {
      s.remote = true;
      continue;
    }
    if (!s.remote) {
      s.remote = true;  // this press only shows where the focus is
      Validate();
      continue;
    }
    if (press) FocusNavigator::Submit();
    else FocusNavigator::Move(dir);
  }
  RunBack();
}

// ------------------------------------------------------------------ the ring

Canvas* LayerCanvas() {
  State& s = S();
  if (!s.layer) {
    GameObject* g = CreateUIObject("FocusLayer");
    auto* c = g->AddComponent<Canvas>();
    c->sortingOrder = kLayerOrder;
    s.layer = Ref(g);
    GameObject* ring = nullptr;
    if (Resources::HasTemplate(kRingTemplate)) ring = Resources::Instantiate(kRingTemplate, g->transform());
    if (!ring) {
      ring = CreateUIObject("FocusRing", g->transform());
      auto* img = ring->AddComponent<Image>();
      img->color = Color{1, 0.85f, 0.2f, 0.45f};
      img->raycastTarget = false;
    }
    ring->SetName("FocusRing");
    s.ring = Ref(ring);
  }
  return s.layer->GetComponent<Canvas>();
}

void PlaceRing() {
  State& s = S();
  GameObject* focus = s.focus.get();
  bool show = s.remote && s.enabled && focus && focus->activeInHierarchy();
  if (!show) {
    if (s.ring && s.ring->activeSelf()) s.ring->SetActive(false);
    return;
  }
  Canvas* canvas = LayerCanvas();
  Rect px = FocusNavigator::PixelRect(focus);
  auto* rt = s.ring ? dynamic_cast<RectTransform*>(s.ring->transform()) : nullptr;
  if (!canvas || !rt || px.width <= 0) return;
  if (!s.ring->activeSelf()) s.ring->SetActive(true);
  canvas->Refresh();
  Vec2 a = canvas->PixelToCanvas({px.x, px.y}), b = canvas->PixelToCanvas({px.xMax(), px.yMax()});
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetSizeDelta({std::abs(b.x - a.x) + 2 * kRingMargin, std::abs(b.y - a.y) + 2 * kRingMargin});
  rt->SetPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
}

// The list showed another row in the focused cell (it scrolled by itself, or was reloaded): the focus
// goes to the same control in the row's cell, or in the nearest row that has one.
void FollowRow() {
  State& s = S();
  GameObject* g = s.focus.get();
  RecyclingList* list = s.list.get();
  if (!g || !list || s.listRow < 0) return;
  RectTransform* cell = CellOf(g, nullptr);
  int now = cell ? list->RowOfCell(cell) : -1;
  if (now == s.listRow) return;
  RectTransform* target = nullptr;
  int best = 1 << 30;
  for (int r = 0; r < list->rowCount(); ++r)
    if (RectTransform* c = list->CellForRow(r); c && std::abs(r - s.listRow) < best) {
      best = std::abs(r - s.listRow);
      target = c;
    }
  GameObject* next = target ? FindNamed(target, s.listName) : nullptr;
  if (next && IsCandidate(next)) ChangeFocus(next);
  else NoteRow(g);
}

void LateStep() {
  State& s = S();
  if (s.enabled && s.remote) {
    Validate();
    if (s.pendingMove) {
      s.pendingMove = false;
      FocusNavigator::Move(s.pendingDir);
    }
    FollowRow();
  }
  PlaceRing();
}

}  // namespace

void FocusNavigator::Install() {
  State& s = S();
  if (s.inputHook) return;
  // After the input module's frame step (order -100): keys act before any Update, as clicks do.
  s.inputHook = App::OnPhase(Phase::Input).Connect(InputStep, -90);
  // After the tweens and animators have moved things this frame.
  s.lateHook = App::OnPhase(Phase::Late).Connect(LateStep, 100);
}

void FocusNavigator::Shutdown() {
  State& s = S();
  s.inputHook.Disconnect();
  s.lateHook.Disconnect();
}

void FocusNavigator::Reset() {
  State& s = S();
  Connection a = std::move(s.inputHook), b = std::move(s.lateHook);
  std::vector<std::string> names = std::move(s.mainNames);
  s = State{};
  s.inputHook = std::move(a);
  s.lateHook = std::move(b);
  s.mainNames = std::move(names);
}

bool FocusNavigator::remoteMode() { return S().remote; }
void FocusNavigator::SetRemoteMode(bool on) { S().remote = on; }
void FocusNavigator::SetEnabled(bool on) { S().enabled = on; }
bool FocusNavigator::enabled() { return S().enabled; }
GameObject* FocusNavigator::current() { return S().focus.get(); }

void FocusNavigator::SetFocus(GameObject* target) {
  Validate();
  if (target && Contains(TopCandidates(nullptr), target)) ChangeFocus(target);
}

std::vector<GameObject*> FocusNavigator::Candidates() { return TopCandidates(nullptr); }

GameObject* FocusNavigator::activeScope() {
  GameObject* scope = nullptr;
  TopCandidates(&scope);
  return scope;
}

void FocusNavigator::SetOnlyGroup(const std::string& group) {
  State& s = S();
  if (s.onlyGroup == group) return;
  s.onlyGroup = group;
  s.cameFrom.reset();
  if (s.remote) Validate();
}

void FocusNavigator::SetMainActionNames(std::vector<std::string> names) { S().mainNames = std::move(names); }

int FocusNavigator::AddBackHandler(std::function<bool()> handler) {
  State& s = S();
  s.backHandlers.push_back({s.nextBack, std::move(handler)});
  return s.nextBack++;
}

void FocusNavigator::RemoveBackHandler(int id) {
  std::erase_if(S().backHandlers, [id](const auto& h) { return h.first == id; });
}

void FocusNavigator::Move(Vec2 dir) {
  State& s = S();
  std::vector<GameObject*> list = Validate();
  GameObject* from = s.focus.get();
  if (!from) return;
  // Straight back the way we came.
  if (s.cameFrom && dir == -s.lastDir && Contains(list, s.cameFrom.get())) {
    GameObject* back = s.cameFrom.get();
    s.cameFrom = Ref(from);
    s.lastDir = dir;
    ChangeFocus(back);
    return;
  }
  std::vector<Rect> rects;
  for (GameObject* g : list) rects.push_back(g == from ? Rect{} : PixelRect(g));
  int best = Nearest(PixelRect(from), rects, dir);
  GameObject* next = best >= 0 ? list[static_cast<size_t>(best)] : nullptr;
  auto* scroll = from->GetComponentInParent<ScrollRect>();
  bool leavesScroll = scroll && (!next || next->GetComponentInParent<ScrollRect>() != scroll);
  if (leavesScroll && !s.pendingMove && ScrollOneStep(from, dir)) {
    // The view moved on: the rows it shows now are looked at once its cells are laid out.
    s.pendingMove = true;
    s.pendingDir = dir;
    return;
  }
  if (!next) return;
  s.cameFrom = Ref(from);
  s.lastDir = dir;
  ChangeFocus(next);
}

void FocusNavigator::Submit() {
  Validate();
  GameObject* g = S().focus.get();
  if (!g) return;
  Ref<GameObject> keep(g);
  bool handled = false;
  EachHandler(g, [&](IFocusHandler& h) {
    if (!handled) handled = h.OnSubmit();
  });
  if (handled || !keep) return;
  if (auto* f = Enabled<Focusable>(g); f && !f->onSubmit.empty()) {
    f->onSubmit.Emit();
    return;
  }
  // As a tap on it: every click handler of the object hears the click (a button's click and its
  // sound, a text field's edit, a list entry's choice).
  PointerEventData d;
  Rect r = PixelRect(g);
  d.position = d.pressPosition = r.center();
  d.pointerEnter = d.pointerPress = d.rawPointerPress = g;
  d.eligibleForClick = true;
  d.clickCount = 1;
  ExecuteOn<IPointerClickHandler>(g, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
}

Rect FocusNavigator::PixelRect(GameObject* g) {
  if (!g) return {};
  if (auto* rt = dynamic_cast<RectTransform*>(g->transform())) {
    Canvas* canvas = g->GetComponentInParent<Canvas>();
    if (!canvas) return {};
    Rect w = rt->WorldRect();
    Vec2 a = canvas->CanvasToPixel({w.x, w.yMax()}), b = canvas->CanvasToPixel({w.xMax(), w.y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  Camera* cam = Camera::main();
  if (!cam) return {};
  Rect box;
  auto* f = g->GetComponent<Focusable>();
  if (f && (f->worldSize.x > 0 || f->worldSize.y > 0)) {
    Vec3 p = g->transform()->position();
    box = {p.x + f->worldOffset.x - f->worldSize.x / 2, p.y + f->worldOffset.y - f->worldSize.y / 2, f->worldSize.x,
           f->worldSize.y};
  } else if (auto* r = g->GetComponent<SpriteRenderer>()) {
    box = r->WorldBounds();
  } else {
    return {};
  }
  float h = static_cast<float>(Screen::height());
  Vec3 a = cam->WorldToScreenPoint({box.x, box.y, 0}), b = cam->WorldToScreenPoint({box.xMax(), box.yMax(), 0});
  return {std::min(a.x, b.x), h - std::max(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

int FocusNavigator::Nearest(const Rect& from, const std::vector<Rect>& rects, Vec2 dir) {
  const bool horizontal = dir.x != 0;
  Vec2 c0 = from.center();
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (size_t i = 0; i < rects.size(); ++i) {
    const Rect& r = rects[i];
    if (r.width <= 0 && r.height <= 0) continue;
    Vec2 d = r.center() - c0;
    float along = d.x * dir.x + d.y * dir.y;
    if (along < 1) continue;  // not that way
    // The gap between the facing edges, and how far apart the two are across the direction.
    float gap, across, offset;
    if (horizontal) {
      gap = dir.x > 0 ? r.x - from.xMax() : from.x - r.xMax();
      across = std::max(0.f, std::max(r.y, from.y) - std::min(r.yMax(), from.yMax()));
      offset = std::abs(d.y);
    } else {
      gap = dir.y > 0 ? r.y - from.yMax() : from.y - r.yMax();
      across = std::max(0.f, std::max(r.x, from.x) - std::min(r.xMax(), from.xMax()));
      offset = std::abs(d.x);
    }
    // Outside the beam only within 45 degrees of the direction; anything in the beam comes first.
    if (across > 0 && offset > along) continue;
    float score = std::max(0.f, gap) + 0.1f * offset + (across > 0 ? 1e6f + 2 * across : 0.f);
    if (score < bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace engine
