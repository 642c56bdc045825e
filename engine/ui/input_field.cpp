/*
 * Edits a UTF-8 string by whole code points and mirrors it into the text, placeholder and caret
 * objects. SetText, typing and pasting all go through Append, the one place that drops line breaks
 * and enforces the limit, and Refresh then pushes the state to the screen. Update reads keys only
 * between ActivateInputField and DeactivateInputField, which also start and stop platform text
 * entry.
 */
#include "engine/ui/input_field.h"

#include "engine/input/input.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"

namespace engine {
namespace {

// UTF-8 helpers: code point lengths and UTF-16 units.
size_t CodePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A stray continuation byte counts as one byte, so loops stepping by this length still advance
  // on malformed text.
  return 1;
}

// A four-byte code point needs a surrogate pair in UTF-16, so it counts as 2; a two-byte "é"
// counts as 1.
size_t Utf16Units(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += CodePointLength(static_cast<unsigned char>(s[i])))
    n += CodePointLength(static_cast<unsigned char>(s[i])) == 4 ? 2 : 1;
  return n;
}

// Steps back over continuation bytes (10xxxxxx) to the lead byte: "aé" is three bytes, i goes from
// 2 to 1, and "a" remains.
void PopCodePoint(std::string& s) {
  if (s.empty()) return;
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}

}  // namespace

void InputField::SetText(const std::string& t) {
  std::string old = text_;
  text_.clear();
  Append(t);
  // Compared after Append has filtered and cut the text, so input that ends up the same raises
  // nothing. Listeners run before the text component is refreshed.
  if (text_ != old) onValueChanged.Emit(text_);
  Refresh();
}

void InputField::Append(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    size_t len = CodePointLength(static_cast<unsigned char>(utf8[i]));
    std::string cp = utf8.substr(i, len);
    i += len;
    if (cp == "\n" || cp == "\r") continue;
    size_t units = cp.size() == 4 ? 2 : 1;
    // Stops at the first code point that does not fit instead of trying later, shorter ones: with
    // a limit of 3, "ab" plus an emoji (2 units) stays "ab".
    if (characterLimit > 0 && Utf16Units(text_) + units > static_cast<size_t>(characterLimit)) break;
    text_ += cp;
  }
}

std::string InputField::DisplayText() const {
  if (contentType != ContentType::Password) return text_;
  std::string out;
  for (size_t i = 0; i < text_.size(); i += CodePointLength(static_cast<unsigned char>(text_[i]))) out += '*';
  return out;
}

void InputField::ActivateInputField() {
  if (focused_ || !interactable) return;
  focused_ = true;
  focusFrame_ = Time::frameCount();
  blink_ = 0;
  Input::StartTextInput();
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before onEndEdit is raised, so a listener that deactivates the field again returns at
  // once and the event is not repeated.
  focused_ = false;
  Input::StopTextInput();
  Refresh();
  onEndEdit.Emit(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
  if (interactable && CanvasGroup::InteractableOf(gameObject())) ActivateInputField();
}

void InputField::OnEnable() { Refresh(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
  if (!focused_) return;
  // A press anywhere else ends the edit (the click that focused us came after its own press).
  if (Input::GetMouseButtonDown() && Time::frameCount() != focusFrame_) {
    DeactivateInputField();
    return;
  }
  std::string before = text_;
  // The keys of the frame the edit started in were not meant for it (OK from the remote starts it).
  const bool fresh = Time::frameCount() == focusFrame_;
  for (const KeyEvent& k : Input::keyEvents()) {
    if (!k.down || fresh) continue;
    if (k.key == KeyCode::Backspace) PopCodePoint(text_);
    else if (k.key == KeyCode::V && k.control) Append(Input::GetClipboardText());
    else if (k.key == KeyCode::Return) {
      // Raised here because the return skips the check below; listeners get the new value before
      // onEndEdit.
      if (text_ != before) onValueChanged.Emit(text_);
      DeactivateInputField();
      return;
    }
  }
  Append(Input::inputString());
  if (text_ != before) {
    // Restarting the blink keeps the caret lit just after a change.
    blink_ = 0;
    onValueChanged.Emit(text_);
  }
  blink_ += Time::unscaledDeltaTime();
  Refresh();
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) t->SetText(DisplayText());
  if (Graphic* p = placeholder.get()) {
    bool show = text_.empty() && !focused_;
    if (p->gameObject()->activeSelf() != show) p->gameObject()->SetActive(show);
  }
  if (Graphic* c = caret.get()) {
    // The caret is lit for the first half of each period: a rate of 0.85 gives about 1.18 s, lit
    // for 0.59 s. A rate of zero or less gives a period so long that it stays lit.
    float period = caretBlinkRate > 0 ? 1.f / caretBlinkRate : 1e9f;
    bool on = focused_ && std::fmod(blink_, period) < period * 0.5f;
    c->enabled() != on ? c->SetEnabled(on) : void();
    if (Text* t = textComponent.get(); on && t && c->rectTransform() && t->rectTransform()) {
      // At the end of the text (left-aligned text: its left edge plus the text's width).
      Rect r = t->rectTransform()->rect();
      // Capped at the rectangle's width, so the caret stops at the right edge when the text is
      // wider.
      float w = std::min(t->preferredWidth(), r.width);
      Vec3 local = t->rectTransform()->localPosition();
      c->rectTransform()->SetLocalPosition({local.x + r.x + w + 2, local.y + r.center().y, 0});
    }
  }
}

}  // namespace engine
