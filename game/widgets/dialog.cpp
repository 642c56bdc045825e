/*
 * Runs one dialog's life from opening to destruction. Show opens it only from the idle animator
 * state; Close plays the hide animation when it can and leaves the destruction to a timer, or else
 * finishes at once. The events tell listeners about each stage, and isShowing guards against
 * closing twice.
 */
#include "game/widgets/dialog.h"

#include <memory>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/timer.h"
#include "engine/ui/canvas.h"

namespace game {

void Dialog::Awake() {
  if (!anim) anim = GetComponent<engine::Animator>();
}

void Dialog::Start() {
  // Told once when the close finishes: the listener takes itself off again.
  auto id = std::make_shared<int>(0);
  engine::Ref<Dialog> self(this);
  *id = onDialogCompleteClosed.AddListener([self, id] {
    if (!self) return;
    // The id is shared through a pointer because AddListener returns it only after this lambda has
    // been built.
    self->onDialogCompleteClosed.RemoveListener(*id);
    self->OnDialogCompleteClosed();
  });
  if (auto* canvas = GetComponentInParent<engine::Canvas>()) canvas->worldCamera = engine::Camera::main();
}

void Dialog::Update() {
  if (enableEscape && engine::Input::GetKeyDown(engine::KeyCode::Escape)) Close();
}

bool Dialog::IsIdle() {
  if (!anim) return false;
  info = anim->GetCurrentAnimatorStateInfo(0);
  return info.IsName("Idle");
}

void Dialog::Show() {
  gameObject()->SetActive(true);
  if (anim && IsIdle()) {
    isShowing = true;
    anim->SetTrigger("show");
    onDialogOpened.Invoke(this);
  }
}

void Dialog::Close() {
  if (!isShowing) return;
  // Cleared before anything else, so another Escape press during the hide animation does not start
  // a second close.
  isShowing = false;
  if (anim && IsIdle() && hidingAnimation) {
    anim->SetTrigger("hide");
    engine::Ref<Dialog> self(this);
    engine::Timer::Schedule(this, hidingAnimation->length(), [self] {
      if (self) self->FinishClose();
    });
  } else {
    FinishClose();
  }
  // With the animation this is raised while the dialog is still on its way out, before
  // onDialogCompleteClosed. Without it, FinishClose has already raised that event.
  onDialogClosed.Invoke(this);
}

void Dialog::FinishClose() {
  engine::Destroy(gameObject());
  // The event belongs to the dialog being destroyed, so this relies on Destroy leaving the object
  // usable until the call returns.
  onDialogCompleteClosed.Invoke();
}

void Dialog::Hide() {
  gameObject()->SetActive(false);
  isShowing = false;
}

}  // namespace game
