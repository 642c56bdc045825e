// The dialog stack: pages of groups of dialog instances. Only the top page is visible; the groups of a
// page are shown together, each newer one over the older ones.
//
//   Overlay(templates, args)  lays a new group over the top page (the newest group is paused)
//   Cover(templates, ...)     hides the top page and starts a new page with one group
//   Back(destroy)             removes the newest group of the top page (instances pooled or destroyed)
//
// Every dialog is told, in order: OnUISpawned, OnUIShow(args), its typed OnUIShowArgs(...);
// OnUIPause(false) / OnUIResume(false) around each group laid over it in its page, OnUIPause(true) /
// OnUIResume(true) around a page covering it; OnUIClose and OnUIDespawn when its group is removed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"
#include "game/widgets/ui_args.h"
#include "game/widgets/ui_behaviour.h"
#include "game/widgets/ui_pool.h"

namespace game {

class UIStack;

// One dialog instance in the stack.
struct UIItem {
  engine::Prefab Template;
  engine::Ref<engine::GameObject> Instance;
  // Every stack behaviour on the instance, captured when the item was made, in component order.
  struct Behaviour {
    engine::Ref<engine::Component> component;
    IUIStackBehaviour* behaviour = nullptr;
  };
  std::vector<Behaviour> UiStackBehaviours;
};

// The items shown together by one call, usually the backdrop and the dialog.
struct UIGroup {
  std::vector<UIItem> items;
  engine::Ref<engine::GameObject> gameObject;  // the "Group" container, when the stack makes one
  UIStack* Stack = nullptr;

  void SendEnterStack(const UIArgs& args);
  void SendLeaveStack();
  void SendBeenOverlay();
  void SendDeOverlay();
  // True when `object` is one of the group's instances or lies inside one.
  bool Contains(const engine::GameObject* object) const;
};

using UIGroupPtr = std::shared_ptr<UIGroup>;

// Groups visible at the same time, oldest first.
struct UIPage {
  std::vector<UIGroupPtr> groups;

  void SendBeenCover();
  void SendDeCover();
  void SetInstancesActive(bool active);
};

class UIStack : public UIPool {
 public:
  // Each group gets its own stretched "Group" container object.
  bool CreateGroupObject = true;
  // The pages, oldest first; the last one is on top.
  std::vector<UIPage> Pages;

  UIGroupPtr Overlay(const std::vector<engine::Prefab>& templates, const UIArgs& args = {});
  // The covered page is kept (hidden) until the new page goes back.
  UIGroupPtr Cover(const std::vector<engine::Prefab>& templates, const UIArgs& args = {});
  void Back(bool destroy);

  // The newest group of the top page, or null.
  UIGroupPtr TopGroup() const;
  // The group (of any page) whose instances hold `object`, or null.
  UIGroupPtr GroupOf(const engine::GameObject* object) const;
  size_t TopPageGroupCount() const { return Pages.empty() ? 0 : Pages.back().groups.size(); }

  std::string TypeName() const override { return "UIStack"; }

 protected:
  // Called once a group is made, before it enters the stack.
  virtual void OnUIGroupCreated(UIGroup& group) {}

 private:
  UIGroupPtr MakeGroup(const std::vector<engine::Prefab>& templates);
};

}  // namespace game
