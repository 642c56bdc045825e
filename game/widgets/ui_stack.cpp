/*
 * Keeps the stack of dialog pages and tells dialogs about each change. Overlay and Cover build a
 * group through MakeGroup, which spawns the instances from the inherited pool, push it and then
 * announce it; Back undoes the newest step. Dialogs may open or close others from inside these
 * notifications, so the order of stack changes and calls matters, and groups are held by shared
 * pointers while they are being told.
 */
#include "game/widgets/ui_stack.h"

#include "engine/log.h"
#include "engine/ui/focus.h"
#include "engine/ui/rect_transform.h"
#include "game/widgets/dialog_fit.h"

namespace game {
namespace {

// Calls `call` on every stack behaviour of every live item, in order.
template <class F>
void Visit(const std::vector<UIItem>& items, F call) {
  for (const UIItem& item : items) {
    // Checked again for each item and behaviour, since an earlier call may have destroyed a later
    // receiver.
    if (!IsLive(item.Instance)) continue;
    for (const UIItem::Behaviour& b : item.UiStackBehaviours)
      if (b.component) call(*b.behaviour);
  }
}

}  // namespace

void UIGroup::SendEnterStack(const UIArgs& args) {
  for (const UIItem& item : items) {
    if (!IsLive(item.Instance)) continue;
    for (const UIItem::Behaviour& b : item.UiStackBehaviours) {
      if (!b.component) continue;
      b.behaviour->OnUIShow(args);
      // Checked a second time because OnUIShow may have destroyed the component. The cast goes
      // sideways to another interface of the same object; behaviours that lack it only get the
      // untyped call.
      if (b.component)
        if (auto* typed = dynamic_cast<IUIShowArgsReceiver*>(b.behaviour)) typed->ReceiveShowArgs(args);
    }
  }
}

void UIGroup::SendLeaveStack() { Visit(items, [](IUIStackBehaviour& b) { b.OnUIClose(); }); }
void UIGroup::SendBeenOverlay() { Visit(items, [](IUIStackBehaviour& b) { b.OnUIPause(false); }); }
void UIGroup::SendDeOverlay() { Visit(items, [](IUIStackBehaviour& b) { b.OnUIResume(false); }); }

bool UIGroup::Contains(const engine::GameObject* object) const {
  if (!object) return false;
  for (const UIItem& item : items) {
    engine::GameObject* ins = item.Instance.get();
    if (ins && (ins == object || object->transform()->IsChildOf(ins->transform()))) return true;
  }
  return false;
}

// The page-level calls walk a copy of the group list: a dialog may open or close another while told.
void UIPage::SendBeenCover() {
  std::vector<UIGroupPtr> copy = groups;
  for (auto& g : copy) Visit(g->items, [](IUIStackBehaviour& b) { b.OnUIPause(true); });
}

void UIPage::SendDeCover() {
  std::vector<UIGroupPtr> copy = groups;
  for (auto& g : copy) Visit(g->items, [](IUIStackBehaviour& b) { b.OnUIResume(true); });
}

void UIPage::SetInstancesActive(bool active) {
  // Only the dialog instances are switched; the group containers keep their state.
  for (auto& g : groups)
    for (UIItem& item : g->items)
      if (IsLive(item.Instance)) item.Instance->SetActive(active);
}

UIGroupPtr UIStack::MakeGroup(const std::vector<engine::Prefab>& templates) {
  auto group = std::make_shared<UIGroup>();
  group->Stack = this;
  if (CreateGroupObject) {
    engine::GameObject* container = engine::CreateUIObject("Group", transform());
    if (auto* rect = dynamic_cast<engine::RectTransform*>(container->transform())) rect->Stretch();
    container->AddComponent<engine::FocusScope>();  // the group keeps the remote's focus while on top
    group->gameObject = engine::Ref(container);
  }
  for (const engine::Prefab& templ : templates) {
    engine::GameObject* ins = Spawn(templ);
    if (!ins) {
      // Undoes the half-made group: instances already built are destroyed, not pooled, then the
      // container goes. FailUIStack must not return, since ins is null and used just below.
      for (UIItem& made : group->items) Despawn(made.Instance.get(), true);
      if (group->gameObject) engine::Destroy(group->gameObject.get());
      FailUIStack("UI: the template \"" + templ.path + "\" could not be built");
    }
    if (group->gameObject) ins->transform()->SetParent(group->gameObject->transform(), true);
    // A dialog with a panel is sized for the screen's shape.
    if (!ins->GetComponent<DialogFit>())
      for (engine::Transform* c : ins->transform()->children())
        if (c->gameObject()->name() == "Panel")
          if (auto* panel = dynamic_cast<engine::RectTransform*>(c)) {
            // A reused instance still carries its DialogFit, so this happens once per instance.
            // Only direct children count, and the first "Panel" with a RectTransform wins.
            ins->AddComponent<DialogFit>()->panel = engine::Ref(panel);
            break;
          }
    UIItem item;
    item.Template = templ;
    item.Instance = engine::Ref(ins);
    // The raw interface pointer may be used only while the component reference beside it is alive;
    // that is why both are stored.
    for (IUIStackBehaviour* b : ins->GetComponents<IUIStackBehaviour>())
      item.UiStackBehaviours.push_back({engine::Ref(dynamic_cast<engine::Component*>(b)), b});
    group->items.push_back(std::move(item));
  }
  // The group is not in Pages yet, so TopGroup and GroupOf do not find it during this call.
  OnUIGroupCreated(*group);
  return group;
}

UIGroupPtr UIStack::Overlay(const std::vector<engine::Prefab>& templates, const UIArgs& args) {
  if (Pages.empty()) Pages.emplace_back();
  // The group being covered is paused before the new one is built, so its dialogs hear
  // OnUIPause(false) ahead of any OnUISpawned of the newcomers.
  if (UIGroupPtr top = TopGroup()) top->SendBeenOverlay();
  UIGroupPtr group = MakeGroup(templates);
  // Pushed before OnUIShow, so a dialog can already find its own group, or go back, from inside
  // that call.
  Pages.back().groups.push_back(group);
  group->SendEnterStack(args);
  return group;
}

UIGroupPtr UIStack::Cover(const std::vector<engine::Prefab>& templates, const UIArgs& args) {
  if (!Pages.empty()) {
    // Told while still active, then hidden; Back reverses this by activating first and resuming
    // second. Example: with groups A and B on the page, covering with C pauses both with true, and
    // going back from C resumes both with true.
    Pages.back().SendBeenCover();
    Pages.back().SetInstancesActive(false);
  }
  Pages.emplace_back();
  UIGroupPtr group = MakeGroup(templates);
  Pages.back().groups.push_back(group);
  group->SendEnterStack(args);
  return group;
}

void UIStack::Back(bool destroy) {
  if (Pages.empty()) {
    engine::Log::Error("没有任何界面可以回退");
    return;
  }
  // The page is held by index: a dialog told that it closes may open another one.
  const size_t pageIndex = Pages.size() - 1;
  UIGroupPtr group = Pages[pageIndex].groups.empty() ? nullptr : Pages[pageIndex].groups.back();
  if (group) {
    // Popped before its dialogs hear OnUIClose, so during that call TopGroup no longer returns
    // this group and a nested Back cannot remove it twice. The local pointer keeps it alive until
    // the end.
    Pages[pageIndex].groups.pop_back();
    group->SendLeaveStack();
    for (UIItem& item : group->items) Despawn(item.Instance.get(), destroy);
    // Comes after the Despawn loop, which has moved pooled instances out of this container.
    if (group->gameObject) engine::Destroy(group->gameObject.get());
  }
  // A closing dialog may have gone back itself and removed this page, leaving the index past the
  // end.
  if (pageIndex >= Pages.size()) return;
  if (Pages[pageIndex].groups.empty()) {
    Pages.erase(Pages.begin() + static_cast<std::ptrdiff_t>(pageIndex));
    if (!Pages.empty()) {
      Pages.back().SetInstancesActive(true);
      Pages.back().SendDeCover();
    }
  } else {
    // A local shared pointer, so the group survives if a resumed dialog closes it.
    UIGroupPtr newest = Pages[pageIndex].groups.back();
    newest->SendDeOverlay();
  }
}

UIGroupPtr UIStack::TopGroup() const {
  if (Pages.empty() || Pages.back().groups.empty()) return nullptr;
  return Pages.back().groups.back();
}

UIGroupPtr UIStack::GroupOf(const engine::GameObject* object) const {
  for (const UIPage& page : Pages)
    for (const UIGroupPtr& g : page.groups)
      if (g->Contains(object)) return g;
  return nullptr;
}

}  // namespace game
