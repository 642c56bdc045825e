// Opens and closes the scene dialogs: one current dialog, a stack of the shown ones, and a template
// per DialogType.
//
//   DialogController::instance->ShowYesNoDialog("Title", "Sure?", onYes, onNo, DialogShow::STACK);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"
#include "game/widgets/dialog.h"

namespace game {

class DialogController : public engine::Component {
 public:
  static inline DialogController* instance = nullptr;

  engine::Ref<Dialog> current;  // the dialog on top, or none
  std::vector<engine::Prefab> baseDialogs;  // indexed by DialogType; an empty path for none
  std::function<void()> onDialogsOpened;
  std::function<void()> onDialogsClosed;
  std::vector<engine::Ref<Dialog>> dialogs;  // shown dialogs, the newest last

  // The game's scene dialog templates, by type.
  static std::vector<engine::Prefab> DefaultTemplates();

  // A new dialog of that type (its template holds it), or nullptr (logged) when there is none.
  Dialog* GetDialog(DialogType type);
  void ShowDialog(DialogType type);
  void ShowDialog(DialogType type, DialogShow option);
  void ShowDialog(Dialog* dialog, DialogShow option);
  // A yes/no or OK dialog with those texts and actions; a slot that holds no dialog of that kind is a
  // type error (thrown as std::bad_cast).
  void ShowYesNoDialog(const std::string& title, const std::string& content, std::function<void()> yes,
                       std::function<void()> no, DialogShow option);
  void ShowOkDialog(const std::string& title, const std::string& content, std::function<void()> ok,
                    DialogShow option);
  void CloseCurrentDialog();
  void CloseDialog(DialogType type);
  bool IsDialogShowing() const { return static_cast<bool>(current); }
  bool IsDialogShowing(DialogType type) const { return current && current->dialogType == type; }

  std::string TypeName() const override { return "DialogController"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnDialogOpened(Dialog* dialog) {}
  void OnDialogClosed(Dialog* dialog);
  void Raise(const std::function<void()>& handler);
};

}  // namespace game
