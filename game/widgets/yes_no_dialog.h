// A scene dialog with a question and two answers.
#pragma once

#include <functional>
#include <string>

#include "game/widgets/dialog.h"

namespace game {

class YesNoDialog : public Dialog {
 public:
  std::function<void()> onYesClick;
  std::function<void()> onNoClick;
  engine::Ref<engine::GameObject> title;    // holds the title's text
  engine::Ref<engine::GameObject> message;  // holds the question's text

  // The answer's action when set, the button click, then the dialog closes.
  virtual void OnYesClick();
  virtual void OnNoClick();

  std::string TypeName() const override { return "YesNoDialog"; }

 protected:
  void Start() override;
};

}  // namespace game
