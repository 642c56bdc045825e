// A one-line text input. A click focuses it (text entry starts); typing appends at the end,
// Backspace deletes the last character, Ctrl+V pastes (line breaks dropped), Return or a press
// elsewhere ends the edit. characterLimit counts UTF-16 units (0: no limit). A password field shows
// one '*' per character. The placeholder shows while the text is empty and the field is not focused;
// the caret (a child graphic, optional) blinks at the end of the text while focused.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "engine/signal.h"

namespace engine {

class InputField : public Component, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, Password };
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;
  bool interactable = true;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  Ref<Graphic> caret;
  float caretBlinkRate = 0.85f;  // blinks per second
  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Sets the text (cut to the limit) and raises onValueChanged when it changed.
  void SetText(const std::string& t);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // What the text component shows ('*' per character for passwords).
  std::string DisplayText() const;

  void OnPointerClick(PointerEventData& e) override;
  std::string TypeName() const override { return "InputField"; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Append(const std::string& utf8);
  void Refresh();
  std::string text_;
  bool focused_ = false;
  uint64_t focusFrame_ = 0;
  float blink_ = 0;
};

}  // namespace engine
