// Text: real glyphs for Vietnamese and Chinese, face choice, wrapping, best fit, truncation, effects.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/render/font.h"
#include "engine/ui/text.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

class TextRenderTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    canvas = MakeCanvas();
    Renderer::Get()->clearColor = Color::Black();
  }
  Text* MakeText(const std::string& s, Vec2 size, float fontSize, FontPtr font = nullptr) {
    GameObject* g = CreateUIObject("Label", canvas->transform());
    static_cast<RectTransform*>(g->transform())->SetSizeDelta(size);
    auto* t = g->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->font = std::move(font);
    t->alignment = TextAnchor::MiddleLeft;
    return t;
  }
  // Widths of the runs of inked columns inside a pixel box (glyphs, roughly).
  static std::vector<int> InkRuns(const PixelBuffer& px, int x0, int y0, int x1, int y1, int* inkPixels) {
    std::vector<int> runs;
    int run = 0;
    *inkPixels = 0;
    for (int x = x0; x < x1; ++x) {
      bool ink = false;
      for (int y = y0; y < y1; ++y)
        if (px.At(x, y).r > 100) {
          ink = true;
          ++*inkPixels;
        }
      if (ink) ++run;
      else if (run) runs.push_back(run), run = 0;
    }
    if (run) runs.push_back(run);
    return runs;
  }
  Canvas* canvas = nullptr;
};

TEST_F(TextRenderTest, VietnameseAndChineseLinesDrawRealGlyphs) {
  struct Case {
    const char* lang;
    const char* text;
  } cases[] = {{"vi", "Máy bay của bạn đã hạ cánh an toàn"}, {"zh", "飞机已安全降落"}, {"zht", "飛機已安全降落"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    World::Get().Reset();
    canvas = MakeCanvas();
    FontPtr font = Fonts::ForLanguage(c.lang);
    ASSERT_TRUE(font && !font->empty());
    Text* t = MakeText(c.text, {1060, 160}, 70, font);
    int face = font->ChooseFace(c.text);
    for (uint32_t cp : DecodeUtf8(c.text)) EXPECT_TRUE(font->FaceHasGlyph(face, cp)) << "U+" << std::hex << cp;
    PixelBuffer px = Frame();
    ASSERT_FALSE(t->layout().lines.empty());
    int ink = 0;
    // The label covers pixels 5..535 × 440..520.
    std::vector<int> runs = InkRuns(px, 5, 440, 535, 520, &ink);
    std::set<int> widths(runs.begin(), runs.end());
    EXPECT_GE(runs.size(), 6u);
    EXPECT_GE(widths.size(), 3u) << "glyphs of one width would be empty boxes";
    EXPECT_GT(ink, 400);
  }
}

TEST_F(TextRenderTest, LatinTextWithGlyphsTheFirstFaceLacksUsesTheNextFace) {
  FontPtr latin = Fonts::ForLanguage("en");
  ASSERT_GE(latin->faces().size(), 2u);
  EXPECT_EQ(latin->ChooseFace("Plain words"), 0);
  // A Chinese word inside a Latin text: only the last face has every glyph.
  int face = latin->ChooseFace("Level 5 飞机");
  for (uint32_t cp : DecodeUtf8("Level 5 飞机")) EXPECT_TRUE(latin->FaceHasGlyph(face, cp));
  // A glyph no face has (a private-use code point) and broken UTF-8 still draw without a crash.
  MakeText("Box \xEE\x80\x80 and \xFF\xFE bad bytes", {1000, 100}, 40);
  PixelBuffer px = Frame();
  EXPECT_GT(px.width, 0);
}

// In Chinese, figures and Latin words keep the display font; a text with a Chinese character takes
// the language's font, and a text with a font of its own keeps it.
TEST_F(TextRenderTest, FiguresKeepTheDisplayFontInChinese) {
  for (const char* lang : {"zh", "zht"}) {
    SCOPED_TRACE(lang);
    Fonts::SetLanguage(lang);
    struct Case {
      const char* text;
      const char* font;
    };
    for (const Case& c : {Case{"38.71B", "Latin"}, Case{"873.81K/1.31M", "Latin"}, Case{"×2", "Latin"},
                          Case{"等级 18", "Chinese"}, Case{"18级", "Chinese"}, Case{"１８", "Chinese"}}) {
      Text* t = MakeText(c.text, {400, 100}, 40);
      EXPECT_EQ(t->EffectiveFont()->name(), c.font) << c.text;
    }
    Text* own = MakeText("42", {400, 100}, 40, Fonts::Get("Chinese"));
    EXPECT_EQ(own->EffectiveFont()->name(), "Chinese");
  }
  Fonts::SetLanguage("en");
}

TEST_F(TextRenderTest, WrapsBestFitsAndTruncates) {
  // Wrapping: a French sentence in a 400-unit box (200 pixels) breaks at spaces.
  Text* wrapped = MakeText("Votre avion a atterri en toute sécurité", {400, 600}, 40);
  // Chinese wraps between characters.
  Text* chinese = MakeText("飞机已安全降落飞机已安全降落", {300, 600}, 40, Fonts::ForLanguage("zh"));
  // Best fit: the same sentence must shrink to fit a short box.
  Text* fitted = MakeText("Votre avion a atterri en toute sécurité", {400, 100}, 60);
  fitted->bestFit = true;
  fitted->minSize = 10;
  fitted->maxSize = 60;
  // Truncation keeps whole lines only.
  Text* truncated = MakeText("one two three four five six seven eight", {200, 110}, 40);
  Frame();
  ASSERT_GE(wrapped->layout().lines.size(), 2u);
  for (const auto& l : wrapped->layout().lines) {
    EXPECT_LE(l.width, 200) << l.text;
    EXPECT_NE(l.text.back(), ' ');
  }
  ASSERT_GE(chinese->layout().lines.size(), 2u);
  for (const auto& l : chinese->layout().lines) EXPECT_LE(l.width, 150) << l.text;
  EXPECT_LT(fitted->resolvedFontSize(), 60);
  EXPECT_GE(fitted->resolvedFontSize(), 10);
  EXPECT_LE(fitted->layout().height, 50.5f);
  for (const auto& l : fitted->layout().lines) EXPECT_LE(l.width, 200);
  EXPECT_LE(truncated->layout().height, 55.5f);
  EXPECT_GE(truncated->layout().lines.size(), 1u);
  // Preferred sizes: the unwrapped width grows with the text.
  Text* shortText = MakeText("Hi", {100, 100}, 40);
  Text* longText = MakeText("Hello there, pilot", {100, 100}, 40);
  EXPECT_GT(longText->preferredWidth(), shortText->preferredWidth() * 3);
  EXPECT_GT(wrapped->preferredHeight(), 80);
}

TEST_F(TextRenderTest, LayoutFiguresAtAnySizeAreThoseOfTheFaceOpenedAtThatSize) {
  // Layout measures on one object per face set to each size; the faces opened per size for drawing
  // must agree with it to the pixel, whatever order the sizes come in.
  FontPtr measured = Font::Create("Measured", Fonts::Get("Latin")->faces());
  FontPtr opened = Font::Create("Opened", Fonts::Get("Latin")->faces());
  const char* texts[] = {"10.00K", "Máy bay của bạn đã hạ cánh", "飞机已安全降落", "Level Up! WAVE fi"};
  for (int face = 0; face < static_cast<int>(measured->faces().size()); ++face)
    for (int size : {24, 9, 25, 60, 17, 13, 24}) {
      SCOPED_TRACE("face " + std::to_string(face) + " at " + std::to_string(size) + " px");
      Font::LineMetrics m;
      ASSERT_TRUE(measured->Metrics(face, size, m));
      TTF_Font* f = opened->Open(face, size);
      ASSERT_TRUE(f);
      EXPECT_EQ(m.height, TTF_FontHeight(f));
      EXPECT_EQ(m.lineSkip, TTF_FontLineSkip(f));
      for (const char* text : texts) {
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(f, text, &w, &h), 0);
        EXPECT_EQ(measured->MeasureWidth(face, size, text), w) << text;
      }
    }
}

TEST_F(TextRenderTest, OutlineAndShadowDrawAroundTheGlyphs) {
  Text* plain = MakeText("IIII", {500, 200}, 120);
  plain->rectTransform()->SetAnchoredPosition({0, 400});
  plain->color = Color(1, 1, 1);
  Text* outlined = MakeText("IIII", {500, 200}, 120);
  outlined->rectTransform()->SetAnchoredPosition({0, -400});
  outlined->color = Color(1, 1, 1);
  outlined->effect = TextEffect::Outline;
  outlined->effectColor = Color(0, 0, 1);
  outlined->effectDistance = {6, -6};
  PixelBuffer px = Frame();
  auto count = [&](int y0, int y1, auto pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 540; ++x) n += pred(px.At(x, y)) ? 1 : 0;
    return n;
  };
  auto blue = [](PixelBuffer::RGBA p) { return p.b > 150 && p.r < 80; };
  auto white = [](PixelBuffer::RGBA p) { return p.r > 200 && p.b > 200; };
  EXPECT_EQ(count(230, 330, blue), 0);
  EXPECT_GT(count(630, 730, blue), 100) << "the outline shows";
  EXPECT_NEAR(count(630, 730, white), count(230, 330, white), count(230, 330, white) / 5) << "fill unchanged";
}

}  // namespace
}  // namespace engine::testing
