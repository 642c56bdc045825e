// Breaks a text into lines that fit a width, in pixels of one font face at one size: line breaks at
// '\n', wrapping after spaces and between CJK characters, overlong words split between characters.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Font;

struct TextLine {
  std::string text;
  int width = 0;  // pixels
};

struct TextLayout {
  std::vector<TextLine> lines;
  int face = -1;
  int pixelSize = 0;
  int lineHeight = 0;   // the face's height (one rendered line)
  float lineStep = 0;   // distance between line tops (line skip × spacing)
  int width = 0;        // widest line
  float height = 0;     // all lines
};

// `maxWidth` <= 0: no wrapping.
TextLayout LayoutText(Font& font, int face, int pixelSize, const std::string& text, int maxWidth, float lineSpacing);
// Width in pixels of one line of text.
int MeasureLine(Font& font, int face, int pixelSize, const std::string& line);

}  // namespace engine
