// Dialog roots that show dialogs by resource path ("UI/ShopDialog"), and the typed root with a static
// Ins. UIMod<> is the plain root; UIMod<T> keeps T::Ins while the component lives:
//
//   class ModMenu : public UIMod<ModMenu> { ... };
//   ModMenu::Ins->Overlay({"UI/AlphaBG", "UI/GiftBoxDialog"}, {giftBox});
//   ModMenu::Ins->Back(true);
//
// The operations by path hide the stack's operations by template; call those as
// root->UIStack::Overlay(templates, args).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "game/widgets/ui_stack.h"

namespace game {

template <class T = void>
class UIMod;

template <>
class UIMod<void> : public UIStack {
 public:
  // Every name is turned into its template first, in order; a name without a template is an error
  // (logged and thrown as UIStackError) and leaves the stack untouched.
  UIGroupPtr Overlay(const std::vector<std::string>& names, const UIArgs& args = {});
  // `destroyBefore` is the callers' wish to drop the covered page; the page is kept all the same, so
  // that going back always finds it.
  UIGroupPtr Cover(const std::vector<std::string>& names, bool destroyBefore = false, const UIArgs& args = {});
  // An instance of the named template from the pool, outside the stack.
  engine::GameObject* Spawn(const std::string& name);
  // The template for a resource path, looked up in the current language's folder first.
  std::optional<engine::Prefab> GetTemplate(const std::string& name) const;

  std::string TypeName() const override { return "UIMod"; }

  // The game's dialog root, which the widgets show and go back through (the boot menu makes itself
  // the main root while it lives), or nullptr.
  static UIMod<void>* Main() { return main_; }

 protected:
  void SetMain(bool main) {
    if (main) main_ = this;
    else if (main_ == this) main_ = nullptr;
  }

 private:
  static inline UIMod<void>* main_ = nullptr;
  std::vector<engine::Prefab> Templates(const std::vector<std::string>& names) const;
};

template <class T>
class UIMod : public UIMod<void> {
 public:
  static inline T* Ins = nullptr;

 protected:
  void Awake() override {
    UIMod<void>::Awake();
    Ins = static_cast<T*>(this);
  }
  void OnDestroy() override {
    if (Ins == static_cast<T*>(this)) Ins = nullptr;
    UIMod<void>::OnDestroy();
  }
};

}  // namespace game
