// The close button of a dialog in the stack: a click, or the device back key (Escape) released, closes
// the newest dialog group with the main dialog root's Back(destroy).
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"

namespace game {

class MenuBackBtn : public engine::Component {
 public:
  bool destroy = true;                 // closed dialogs are destroyed rather than kept in the pool
  bool dontRespondToEscapeKey = false;

  std::string TypeName() const override { return "MenuBackBtn"; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Close();
  bool OnTopOfStack() const;
  int listener_ = 0;
  // The root and frame whose back-key release was used.
  static inline engine::Ref<engine::Component> escapeRoot_;
  static inline uint64_t escapeFrame_ = 0;
};

}  // namespace game
