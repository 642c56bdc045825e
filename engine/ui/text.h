// A UI text: one font (the current language's unless set), a size in canvas units, a colour, one of
// nine alignments, wrapping or overflow, optional best fit between a minimum and a maximum size, line
// spacing and an outline or shadow. Lines are rendered at the actual pixel size and cached.
#pragma once

#include <string>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };
enum class TextEffect { None, Shadow, Outline };

class Text : public Graphic {
 public:
  Text() {
    raycastTarget = false;
    ++made_;
  }
  // How many texts have been made so far: what keeps a list of a subtree's texts can tell from it
  // that a new one may have joined.
  static uint64_t Made() { return made_; }

  std::string text;
  FontPtr font;  // null: the current language's font
  float fontSize = 40;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Truncate;
  bool bestFit = false;
  float minSize = 10, maxSize = 40;  // best fit range, canvas units
  float lineSpacing = 1;
  TextEffect effect = TextEffect::None;
  Color effectColor = Color(0, 0, 0, 0.5f);
  Vec2 effectDistance{2, -2};  // canvas units; an outline uses |x| as its thickness

  void SetText(const std::string& t) { text = t; }
  const std::string& GetText() const { return text; }

  // Size the text wants in canvas units at fontSize: the widest line unwrapped, and the height of
  // the lines wrapped to the current width.
  float preferredWidth();
  float preferredHeight();
  // The font size used in the last drawing (best fit may shrink it), canvas units.
  float resolvedFontSize() const { return resolvedSize_; }
  // The lines of the last drawing.
  const TextLayout& layout() const { return layout_; }
  // The font it draws with: its own, else the "Latin" display font for a text without a Chinese
  // character (figures look the same in every language), else the current language's font.
  FontPtr EffectiveFont() const;

  void Draw(Painter& painter, const UiDrawContext& ctx) override;
  std::string TypeName() const override { return "Text"; }

 private:
  static inline uint64_t made_ = 0;
  float PixelsPerUnit() const;  // at the current canvas scale and this object's scale
  void Relayout(Font& f, float pxPerUnit, int widthPx, int heightPx);
  TextLayout layout_;
  float resolvedSize_ = 0;
  // Inputs of the cached layout.
  std::string lastText_;
  const Font* lastFont_ = nullptr;
  float lastPx_ = -1, lastSize_ = -1, lastMin_ = -1, lastMax_ = -1, lastSpacing_ = -1;
  int lastW_ = -1, lastH_ = -1;
  int lastFlags_ = -1;
  // The last preferred width (0) and height (1) and what they were measured from: layout asks for them
  // every frame.
  struct Measured {
    std::string text;
    FontPtr font;
    int px = -1, wrapWidth = -1;
    float spacing = -1, pixels = 0;
  };
  Measured measured_[2];
  float MeasuredPixels(int axis, const FontPtr& f, int px, int wrapWidth);
};

}  // namespace engine
