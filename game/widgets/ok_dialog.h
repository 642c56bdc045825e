// A scene dialog with a message and one button.
#pragma once

#include <functional>
#include <string>

#include "game/widgets/dialog.h"

namespace game {

class OkDialog : public Dialog {
 public:
  std::function<void()> onOkClick;
  engine::Ref<engine::GameObject> title;
  engine::Ref<engine::GameObject> message;

  // The button click, the action when set, the click once more, then the dialog closes.
  virtual void OnOkClick();

  std::string TypeName() const override { return "OkDialog"; }

 protected:
  void Start() override;
};

}  // namespace game
