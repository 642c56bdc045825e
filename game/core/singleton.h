// Scene singletons: a component reached through T::Ins while it lives.
//
//   class GiftBoxController : public game::Singleton<GiftBoxController> { ... };
//   GiftBoxController::Ins->pause = true;
//
// The component registers itself when it is created (Awake); a later instance replaces an earlier one.
// When it is destroyed it clears Ins only while it is still the registered instance. A derived class
// that overrides Awake or OnDestroy calls the base first.
#pragma once

#include "engine/object.h"

namespace game {

template <class T>
class Singleton : public engine::Component {
 public:
  static inline T* Ins = nullptr;

 protected:
  void Awake() override { Ins = static_cast<T*>(this); }
  void OnDestroy() override {
    if (Ins == static_cast<T*>(this)) Ins = nullptr;
  }
};

}  // namespace game
