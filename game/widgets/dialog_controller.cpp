/*
 * Creates dialogs from templates and tracks which one is in front. ShowDialog applies the chosen
 * option to the current dialog, then makes the new one current, listens to it and appends it to
 * the dialogs list. When the current dialog closes, OnDialogClosed drops the last entry and shows
 * the one below, so the list works as a stack. The yes/no and OK variants fill in texts and
 * callbacks before taking the same path.
 */
#include "game/widgets/dialog_controller.h"

#include <algorithm>
#include <typeinfo>

#include "engine/log.h"
#include "engine/ui/text.h"
#include "game/core/u_resources.h"
#include "game/widgets/ok_dialog.h"
#include "game/widgets/yes_no_dialog.h"

namespace game {
namespace {

// A missing holder or text component is skipped silently, so a layout may leave out the title or
// the message.
void WriteText(const engine::Ref<engine::GameObject>& holder, const std::string& text) {
  if (!holder) return;
  if (auto* t = holder->GetComponent<engine::Text>()) t->SetText(text);
}

}  // namespace

std::vector<engine::Prefab> DialogController::DefaultTemplates() {
  // Slots are indexed by the DialogType value, so Pause fills slot 3. Five of the ten are set here
  // and the rest stay default-constructed.
  std::vector<engine::Prefab> out(kDialogTypeCount);
  out[static_cast<int>(DialogType::QuitGame)] = {"UI/QuitGameDialog"};
  out[static_cast<int>(DialogType::Pause)] = {"UI/PauseDialog"};
  out[static_cast<int>(DialogType::YesNo)] = {"UI/YesNoDialog"};
  out[static_cast<int>(DialogType::Ok)] = {"UI/OkDialog"};
  out[static_cast<int>(DialogType::RateGame)] = {"UI/RateDialog"};
  return out;
}

void DialogController::Awake() { instance = this; }

void DialogController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

Dialog* DialogController::GetDialog(DialogType type) {
  auto index = static_cast<size_t>(type);
  // The cast to size_t turns a negative type into a huge index, which the same check catches.
  if (index >= baseDialogs.size() || !baseDialogs[index]) {
    engine::Log::Error("DialogController: no dialog template for type " + std::to_string(static_cast<int>(type)));
    return nullptr;
  }
  engine::GameObject* made = UResources::Instantiate(baseDialogs[index].path);
  Dialog* dialog = made ? made->GetComponent<Dialog>() : nullptr;
  if (!dialog) {
    engine::Log::Error("DialogController: the template \"" + baseDialogs[index].path + "\" holds no dialog");
    if (made) engine::Destroy(made);
    return nullptr;
  }
  // CloseDialog compares against this value, so it has to match the requested type whatever the
  // template had set.
  dialog->dialogType = type;
  made->transform()->SetPosition(transform()->position());
  made->transform()->SetRotation(transform()->rotation());
  return dialog;
}

void DialogController::ShowDialog(DialogType type) { ShowDialog(type, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING); }

void DialogController::ShowDialog(DialogType type, DialogShow option) { ShowDialog(GetDialog(type), option); }

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
  if (!dialog) return;
  if (current) {
    switch (option) {
      // The hidden dialog stays in the list and is shown again once the one above it closes.
      case DialogShow::STACK: current->Hide(); break;
      // A showing dialog raises onDialogClosed inside Close, so OnDialogClosed has already run by
      // the time the new dialog is recorded.
      case DialogShow::REPLACE_CURRENT: current->Close(); break;
      // The new dialog has already been instantiated at this point, so it must be destroyed, not
      // just ignored.
      case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING: engine::Destroy(dialog->gameObject()); return;
      case DialogShow::SHOW_PREVIOUS:
      case DialogShow::OVER_CURRENT: break;
    }
  }
  current = engine::Ref(dialog);
  // This option adds neither listeners nor a list entry, so a dialog that is already tracked is
  // not registered twice.
  if (option == DialogShow::SHOW_PREVIOUS) {
    dialog->Show();
    Raise(onDialogsOpened);
    return;
  }
  engine::Ref<DialogController> self(this);
  // Both listeners go on before Show, which raises onDialogOpened during the call.
  dialog->onDialogOpened.AddListener([self](Dialog* d) {
    if (self) self->OnDialogOpened(d);
  });
  dialog->onDialogClosed.AddListener([self](Dialog* d) {
    if (self) self->OnDialogClosed(d);
  });
  dialogs.emplace_back(dialog);
  dialog->Show();
  Raise(onDialogsOpened);
}

void DialogController::OnDialogClosed(Dialog* dialog) {
  // A dialog that is no longer current is ignored, because pop_back below removes the last entry
  // no matter which dialog was passed.
  if (!dialog || current.get() != dialog) return;
  current = nullptr;
  if (!dialogs.empty()) dialogs.pop_back();
  if (dialogs.empty()) {
    Raise(onDialogsClosed);
    return;
  }
  // With A showing and B stacked on it the list is A, B. Closing B leaves A, which becomes current
  // and is shown again.
  current = dialogs.back();
  if (current) current->Show();
  Raise(onDialogsOpened);
}

void DialogController::ShowYesNoDialog(const std::string& title, const std::string& content, std::function<void()> yes,
                                       std::function<void()> no, DialogShow option) {
  Dialog* made = GetDialog(DialogType::YesNo);
  auto* dialog = dynamic_cast<YesNoDialog*>(made);
  if (!dialog) {
    if (made) engine::Destroy(made->gameObject());
    // A missing template and one of the wrong class both end here, so callers see the same
    // exception for either. A wrong object is destroyed first and does not stay in the scene.
    throw std::bad_cast();
  }
  // Texts and callbacks are set before ShowDialog, which may destroy the dialog if another one is
  // showing.
  WriteText(dialog->title, title);
  WriteText(dialog->message, content);
  dialog->onYesClick = std::move(yes);
  dialog->onNoClick = std::move(no);
  ShowDialog(dialog, option);
}

void DialogController::ShowOkDialog(const std::string& title, const std::string& content, std::function<void()> ok,
                                    DialogShow option) {
  Dialog* made = GetDialog(DialogType::Ok);
  auto* dialog = dynamic_cast<OkDialog*>(made);
  if (!dialog) {
    if (made) engine::Destroy(made->gameObject());
    throw std::bad_cast();
  }
  WriteText(dialog->title, title);
  WriteText(dialog->message, content);
  dialog->onOkClick = std::move(ok);
  ShowDialog(dialog, option);
}

void DialogController::CloseCurrentDialog() {
  if (current) current->Close();
}

void DialogController::CloseDialog(DialogType type) {
  // Only the front dialog is compared; one of this type lower in the list stays open.
  if (current && current->dialogType == type) current->Close();
}

void DialogController::Raise(const std::function<void()>& handler) {
  if (handler) handler();
}

}  // namespace game
