/*
 * Breaks text into measured lines that fit a width and computes the size of the whole block.
 * LayoutText splits at newlines, has Units cut each paragraph into pieces that may end a line, and
 * packs those greedily. A piece too wide for a line is divided between characters. Trailing spaces
 * count neither in the fit test nor in the stored lines.
 */
#include "engine/render/text_layout.h"

#include <cmath>

#include "engine/render/font.h"

namespace engine {
namespace {

// Characters that may break a line on either side (CJK ideographs, kana, hangul, full-width forms).
bool IsBreakableChar(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Closing punctuation that must not start a line.
bool IsClosing(uint32_t cp) {
  switch (cp) {
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1A: case 0xFF1B:
    case 0x300D: case 0x300F: case 0xFF09: case 0x3011: case '!': case '?': case ',': case '.': case ':': case ';':
    case ')':
      return true;
    default:
      return false;
  }
}

size_t Utf8Len(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  // A stray continuation byte counts as one, so the scans that use this always move forward.
  return 1;
}

// Splits a paragraph into units that a line may end after: a word with its trailing spaces, or one
// breakable character.
std::vector<std::string> Units(const std::string& p) {
  std::vector<std::string> out;
  std::string cur;
  size_t i = 0;
  bool inSpaces = false;
  while (i < p.size()) {
    // A sequence cut off by the end of the string is limited to the bytes left.
    size_t len = std::min(Utf8Len(static_cast<unsigned char>(p[i])), p.size() - i);
    std::string ch = p.substr(i, len);
    uint32_t cp = DecodeUtf8(ch).front();
    bool space = cp == ' ' || cp == '\t' || cp == 0x3000;
    if (space) {
      cur += ch;
      inSpaces = true;
    } else if (IsBreakableChar(cp) && !IsClosing(cp)) {
      // The character starts a unit instead of being emitted at once, so that spaces or closing
      // marks can still join it.
      if (!cur.empty()) out.push_back(cur);
      cur = ch;
      inSpaces = false;
    } else {
      // A new unit starts after spaces or after a breakable character, but closing punctuation
      // stays with the character before it. "ab cd" gives "ab " and "cd".
      if (inSpaces || (!cur.empty() && IsBreakableChar(DecodeUtf8(cur).back()) && !IsClosing(cp))) {
        out.push_back(cur);
        cur.clear();
      }
      cur += ch;
      inSpaces = false;
    }
    i += len;
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

std::string TrimRight(const std::string& s) {
  size_t e = s.size();
  while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(0, e);
}

}  // namespace

int MeasureLine(Font& font, int face, int pixelSize, const std::string& line) {
  return font.MeasureWidth(face, pixelSize, line);
}

TextLayout LayoutText(Font& font, int face, int pixelSize, const std::string& text, int maxWidth, float lineSpacing) {
  TextLayout out;
  out.face = face;
  out.pixelSize = pixelSize;
  Font::LineMetrics metrics;
  // Without metrics the result has no lines and only the face and size set.
  if (!font.Metrics(face, pixelSize, metrics)) return out;
  out.lineHeight = metrics.height;
  out.lineStep = static_cast<float>(metrics.lineSkip) * lineSpacing;
  auto push = [&](const std::string& s) {
    std::string t = TrimRight(s);
    out.lines.push_back({t, MeasureLine(font, face, pixelSize, t)});
  };
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // Handles text with CR LF line ends.
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (maxWidth <= 0) {
      push(para);
    } else {
      std::string line;
      for (const std::string& unit : Units(para)) {
        std::string candidate = line + unit;
        // With 10 pixels per character and a maximum of 50, "ab cde fg" becomes three lines: "ab
        // cde" and "cde fg" would each need 60. An empty line accepts any unit, and the loop below
        // splits it if it is too wide.
        if (line.empty() || MeasureLine(font, face, pixelSize, TrimRight(candidate)) <= maxWidth) {
          line = candidate;
        } else {
          push(line);
          line = unit;
        }
        // A unit wider than the line on its own: split it between characters.
        while (MeasureLine(font, face, pixelSize, TrimRight(line)) > maxWidth) {
          std::string head;
          size_t i = 0;
          while (i < line.size()) {
            size_t len = std::min(Utf8Len(static_cast<unsigned char>(line[i])), line.size() - i);
            std::string next = head + line.substr(i, len);
            // The check on `head` lets the first character through whatever its width, so each
            // round consumes something.
            if (!head.empty() && MeasureLine(font, face, pixelSize, TrimRight(next)) > maxWidth) break;
            head = next;
            i += len;
          }
          if (i >= line.size()) break;  // a single character wider than the line
          push(head);
          // The remainder stays the current line, so the next unit may still join it.
          line = line.substr(i);
        }
      }
      // Runs for an empty paragraph too, so "a\n\nb" keeps its blank middle line and a final
      // newline adds an empty one.
      push(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  for (const auto& l : out.lines) out.width = std::max(out.width, l.width);
  size_t n = out.lines.size();
  // The last line adds its full height instead of a step: 3 lines with step 24 and height 20 make
  // 68.
  out.height = n == 0 ? 0 : out.lineStep * static_cast<float>(n - 1) + static_cast<float>(out.lineHeight);
  return out;
}

}  // namespace engine
