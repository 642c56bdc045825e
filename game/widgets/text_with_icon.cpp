/*
 * Estimates the text's width from its character count and shifts text and icon to opposite sides,
 * only when that count changes.
 */
#include "game/widgets/text_with_icon.h"

namespace game {

int TextWithIcon::Utf16Length(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    n += c >= 0xF0 ? 2 : 1;            // four-byte sequences are surrogate pairs
  }
  return n;
}

void TextWithIcon::FixedUpdate() {
  if (!text || !icon) return;
  int length = Utf16Length(text->text);
  if (length == _lastLength) return;
  _lastLength = length;
  // Ten characters at size 40 give a = 210: text at 70, icon at -140, so they stand 210 apart.
  float a = length * text->fontSize * 0.5f + 10;
  text->transform()->SetLocalPosition({a / 3, 0, 0});
  icon->SetLocalPosition({-a / 1.5f, 0, 0});
}

}  // namespace game
