// Scene dialogs, the older mechanism beside the dialog stack: a dialog object with an animator whose
// states are "Idle", "show" and "hide", opened and closed through the DialogController.
#pragma once

#include <cstdint>
#include <string>

#include "engine/animation/animator.h"
#include "engine/object.h"
#include "engine/ui/ui_event.h"

namespace game {

enum class DialogType : int32_t {
  PromoteQuit = 0,
  PromotePopup = 1,
  QuitGame = 2,
  Pause = 3,
  Settings = 4,
  YesNo = 5,
  Ok = 6,
  Shop = 7,
  InviteFriends = 8,
  RateGame = 9,
};
inline constexpr int kDialogTypeCount = 10;

enum class DialogShow : int32_t {
  DONT_SHOW_IF_OTHERS_SHOWING = 0,
  REPLACE_CURRENT = 1,
  STACK = 2,
  SHOW_PREVIOUS = 3,
  OVER_CURRENT = 4,
};

class Dialog : public engine::Component {
 public:
  engine::Animator* anim = nullptr;          // the animator on the same object unless set
  engine::AnimationClipPtr hidingAnimation;  // its length is the delay before a closed dialog goes
  engine::UIEvent<Dialog*> onDialogOpened;
  engine::UIEvent<Dialog*> onDialogClosed;
  engine::UIEvent<> onDialogCompleteClosed;
  DialogType dialogType = DialogType::YesNo;
  bool enableEscape = true;
  engine::AnimatorStateInfo info;  // the animator state last read
  bool isShowing = false;

  // Activates the dialog; only an animator at rest ("Idle") lets it open (trigger "show").
  virtual void Show();
  // Closes a showing dialog: plays "hide" when it can, then destroys it.
  virtual void Close();
  virtual void OnDialogCompleteClosed() {}
  // Deactivates it without closing.
  void Hide();
  bool IsIdle();
  bool IsShowing() const { return isShowing; }

  std::string TypeName() const override { return "Dialog"; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FinishClose();
};

}  // namespace game
