// What a dialog is told by the pool and by the stack.
//
// A dialog derives from UIBehaviour and overrides the calls it cares about. A dialog that takes show
// arguments derives from UIDialog<Self, Args...> and declares a public OnUIShowArgs(Args...); after
// OnUIShow the stack hands it the show call's arguments, in order, with those types:
//
//   class GiftBoxDialog : public UIDialog<GiftBoxDialog, GiftBox*> {
//    public:
//     void OnUIShowArgs(GiftBox* box);
//   };
//   UIMod<>::Main()->Overlay({"UI/AlphaBG", "UI/GiftBoxDialog"}, {box});
//
// Arguments of another number or type are a programming error: logged (naming the dialog, the expected
// and the given types) and thrown as a UIStackError.
#pragma once

#include <any>
#include <cstddef>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/object.h"
#include "game/widgets/ui_args.h"

namespace game {

// Told when a pooled instance leaves the pool (spawned) and when it goes back (despawned).
class IUIPoolBehaviour {
 public:
  virtual ~IUIPoolBehaviour() = default;
  virtual void OnUISpawned() = 0;
  virtual void OnUIDespawn() = 0;
};

// Told when its group enters and leaves the stack, and when something is laid over it.
class IUIStackBehaviour {
 public:
  virtual ~IUIStackBehaviour() = default;
  virtual void OnUIShow(const UIArgs& args) = 0;
  virtual void OnUIClose() = 0;
  // cover: a whole page was laid over (true) or one group of the same page (false).
  virtual void OnUIPause(bool cover) = 0;
  virtual void OnUIResume(bool fromCover) = 0;
};

// A stack behaviour with a typed OnUIShowArgs: receives the show arguments after OnUIShow.
class IUIShowArgsReceiver {
 public:
  virtual ~IUIShowArgsReceiver() = default;
  virtual void ReceiveShowArgs(const UIArgs& args) = 0;
};

// The base of every dialog: all six calls do nothing here.
class UIBehaviour : public engine::Component, public IUIPoolBehaviour, public IUIStackBehaviour {
 public:
  void OnUISpawned() override {}
  void OnUIDespawn() override {}
  void OnUIShow(const UIArgs& args) override {}
  void OnUIClose() override {}
  void OnUIPause(bool cover) override {}
  void OnUIResume(bool fromCover) override {}
};

namespace detail {
// "(int, std::string)" for the listed types.
template <class... Args>
std::string TypeList() {
  std::string out = "(";
  size_t i = 0;
  ((out += (i++ ? ", " : "") + ReadableTypeName(typeid(Args))), ...);
  return out + ")";
}
std::string GivenTypeList(const UIArgs& args);
[[noreturn]] void FailShowArgs(const engine::Component& dialog, const std::string& dialogType,
                               const std::string& expected, const UIArgs& given);
}  // namespace detail

template <class Derived, class... Args>
class UIDialog : public UIBehaviour, public IUIShowArgsReceiver {
 public:
  void ReceiveShowArgs(const UIArgs& args) final { Deliver(args, std::index_sequence_for<Args...>{}); }

 private:
  template <size_t... I>
  void Deliver(const UIArgs& args, std::index_sequence<I...>) {
    if (args.size() != sizeof...(Args) || !((args[I].type() == typeid(Args)) && ...))
      detail::FailShowArgs(*this, ReadableTypeName(typeid(Derived)), detail::TypeList<Args...>(), args);
    static_cast<Derived*>(this)->OnUIShowArgs(std::any_cast<const Args&>(args[I])...);
  }
};

}  // namespace game
