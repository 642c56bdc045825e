/*
 * Lays out a text at real pixel size and draws it line by line from cached textures. Draw derives
 * pixels per local unit from its matrix, has Relayout refresh the shared layout_ when an input
 * changed, then places each line by alignment, with its shadow or outline beneath the fill. The
 * preferred sizes take a separate path: they find the scale through PixelsPerUnit and keep their
 * results in measured_, so measuring leaves the drawn layout alone. Both paths pick the font
 * through EffectiveFont.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/text_cache.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// Relies on TextAnchor listing three columns for each row: LowerCenter is 7, so 7 % 3 = 1 (centre)
// and 7 / 3 = 2 (lower). Reordering the enum breaks both helpers.
int HorizontalIndex(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int VerticalIndex(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower

bool Fits(const TextLayout& l, int w, int h, bool wrap) {
  if (l.width > w) return false;
  if (l.height > h + 0.5f) return false;
  (void)wrap;
  return true;
}

// A Chinese, Japanese or Korean character (or a full-width form) in the text.
// Every such character is a three-byte sequence, so the check reads those in place: it runs for
// each text drawn, every frame, and must not allocate.
bool HasCjk(const std::string& utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  // Testing i + 2 < n, not i < n - 2, keeps texts shorter than three bytes from wrapping the
  // unsigned length.
  for (size_t i = 0, n = utf8.size(); i + 2 < n; ++i) {
    if ((p[i] & 0xF0) != 0xE0 || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80) continue;
    // The bytes E4 B8 AD give 0x4000 + 0xE00 + 0x2D = 0x4E2D, which lies in the first range below.
    uint32_t cp = (uint32_t(p[i] & 0x0F) << 12) | (uint32_t(p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
    if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF))
      return true;
    // With the loop's own ++i this steps over the whole three-byte character.
    i += 2;
  }
  return false;
}

}  // namespace

// Figures and Latin words keep the display font in every language (a coin count, a price, a level
// badge look the same in Chinese); only a text with a Chinese character takes the language's font.
FontPtr Text::EffectiveFont() const {
  if (font) return font;
  if (!HasCjk(text))
    if (FontPtr latin = Fonts::Get("Latin")) return latin;
  return Fonts::Default();
}

float Text::PixelsPerUnit() const {
  const Canvas* canvas = nullptr;
  // Walks up to the root without stopping at the first canvas found, so the outermost one supplies
  // the scale.
  for (const GameObject* g = gameObject(); g;
       g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
    if (auto* c = g->GetComponent<Canvas>()) canvas = c;
  float s = canvas ? canvas->scaleFactor() : Screen::DesignScale();
  const Affine2& m = transform()->LocalToWorld();
  // The length of the transformed y axis, which rotation does not change; Draw sizes its font by
  // the same axis.
  return s * std::sqrt(m.b * m.b + m.d * m.d);
}

void Text::Relayout(Font& f, float k, int widthPx, int heightPx) {
  bool wrap = horizontalOverflow == HorizontalWrap::Wrap;
  int flags = (wrap ? 1 : 0) | (bestFit ? 2 : 0) | (verticalOverflow == VerticalWrap::Truncate ? 4 : 0);
  // Every input that shapes the layout must be compared here and stored below, or a change to it
  // would leave a stale layout. The flags start at -1, which no combination yields, so the first
  // call always lays out.
  if (text == lastText_ && &f == lastFont_ && k == lastPx_ && fontSize == lastSize_ && minSize == lastMin_ &&
      maxSize == lastMax_ && lineSpacing == lastSpacing_ && widthPx == lastW_ && heightPx == lastH_ &&
      flags == lastFlags_)
    return;
  lastText_ = text;
  lastFont_ = &f;
  lastPx_ = k;
  lastSize_ = fontSize;
  lastMin_ = minSize;
  lastMax_ = maxSize;
  lastSpacing_ = lineSpacing;
  lastW_ = widthPx;
  lastH_ = heightPx;
  lastFlags_ = flags;

  int face = f.ChooseFace(text);
  // 0 stands for no wrapping, so a wrapped text in a rectangle of no width gets 1 instead.
  int maxWidth = wrap ? std::max(1, widthPx) : 0;
  if (!bestFit) {
    int px = std::max(1, static_cast<int>(std::lround(fontSize * k)));
    layout_ = LayoutText(f, face, px, text, maxWidth, lineSpacing);
  } else {
    // The largest whole pixel size between the limits at which everything fits.
    int lo = std::max(1, static_cast<int>(std::floor(std::min(minSize, maxSize) * k)));
    // The limits may come in either order. With 10 and 40 at k = 1.26, lo is 12 and hi is 50.
    int hi = std::max(lo, static_cast<int>(std::lround(std::max(minSize, maxSize) * k)));
    layout_ = LayoutText(f, face, lo, text, maxWidth, lineSpacing);
    // When even the smallest size does not fit, that layout is kept and the search is skipped.
    if (Fits(layout_, widthPx, heightPx, wrap)) {
      while (lo < hi) {
        // Rounding up makes the search end: with lo 12 and hi 13, mid is 13, while rounding down
        // would try 12 forever.
        int mid = (lo + hi + 1) / 2;
        TextLayout t = LayoutText(f, face, mid, text, maxWidth, lineSpacing);
        if (Fits(t, widthPx, heightPx, wrap)) {
          lo = mid;
          layout_ = std::move(t);
        } else {
          hi = mid - 1;
        }
      }
      if (layout_.pixelSize != lo) layout_ = LayoutText(f, face, lo, text, maxWidth, lineSpacing);
    }
  }
  if (verticalOverflow == VerticalWrap::Truncate && layout_.lines.size() > 1) {
    // Only whole lines that fit; the first line always shows.
    size_t fit = 1;
    // With a step of 50, a line height of 48 and 100 pixels of room, two lines need 98 and fit;
    // three need 148 and do not.
    while (fit < layout_.lines.size() &&
           layout_.lineStep * static_cast<float>(fit) + static_cast<float>(layout_.lineHeight) <= heightPx + 0.5f)
      ++fit;
    if (fit < layout_.lines.size()) {
      layout_.lines.resize(fit);
      // Draw aligns vertically by this height, so it must cover only the lines kept.
      layout_.height = layout_.lineStep * static_cast<float>(fit - 1) + static_cast<float>(layout_.lineHeight);
      layout_.width = 0;
      for (const auto& l : layout_.lines) layout_.width = std::max(layout_.width, l.width);
    }
  }
  resolvedSize_ = k > 0 ? layout_.pixelSize / k : fontSize;
}

float Text::preferredWidth() {
  FontPtr f = EffectiveFont();
  if (!f || f->empty() || text.empty()) return 0;
  float k = PixelsPerUnit();
  if (k <= 0) return 0;
  int px = std::max(1, static_cast<int>(std::lround(fontSize * k)));
  return MeasuredPixels(0, f, px, 0) / k;
}

float Text::MeasuredPixels(int axis, const FontPtr& f, int px, int wrapWidth) {
  // Width and height have a slot each, so asking for both every frame does not make them evict
  // each other.
  Measured& m = measured_[axis];
  if (m.font != f || m.px != px || m.wrapWidth != wrapWidth || m.spacing != lineSpacing || m.text != text) {
    TextLayout l = LayoutText(*f, f->ChooseFace(text), px, text, wrapWidth, lineSpacing);
    m = {text, f, px, wrapWidth, lineSpacing, axis == 0 ? static_cast<float>(l.width) : l.height};
  }
  return m.pixels;
}

float Text::preferredHeight() {
  FontPtr f = EffectiveFont();
  if (!f || f->empty() || text.empty()) return 0;
  float k = PixelsPerUnit();
  if (k <= 0) return 0;
  int px = std::max(1, static_cast<int>(std::lround(fontSize * k)));
  RectTransform* rt = rectTransform();
  // Wrapping changes the number of lines, so the height depends on the current width; 0 measures
  // the lines unwrapped.
  int w = horizontalOverflow == HorizontalWrap::Wrap && rt ? static_cast<int>(rt->rect().width * k) : 0;
  return MeasuredPixels(1, f, px, w) / k;
}

void Text::Draw(Painter& painter, const UiDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  float alpha = color.a * ctx.groupAlpha;
  if (alpha <= 0) return;
  FontPtr f = EffectiveFont();
  if (!f || f->empty()) return;
  Affine2 m = LocalToPixel(ctx);
  float kx = std::sqrt(m.a * m.a + m.c * m.c), ky = std::sqrt(m.b * m.b + m.d * m.d);
  if (kx <= 1e-6f || ky <= 1e-6f) return;
  Rect r = rt->rect();
  int widthPx = static_cast<int>(std::floor(r.width * kx + 0.5f));
  int heightPx = static_cast<int>(std::floor(r.height * ky + 0.5f));
  // The font follows the vertical scale alone; under uneven scaling glyphs keep their proportions
  // and only the room for wrapping changes.
  Relayout(*f, ky, widthPx, heightPx);
  if (layout_.lines.empty()) return;

  int outline = 0;
  if (effect == TextEffect::Outline)
    outline = std::max(1, static_cast<int>(std::lround(std::fabs(effectDistance.x) * ctx.scaleFactor)));
  Vec2 shadowPx = effectDistance * ctx.scaleFactor;  // pixels, y up

  int h = HorizontalIndex(alignment), v = VerticalIndex(alignment);
  // For a 60 pixel layout in 100 pixels, middle gives 20 and lower 40. A taller layout gives a
  // negative top and sticks out.
  float top = v == 0 ? 0 : v == 1 ? (heightPx - layout_.height) / 2 : heightPx - layout_.height;
  bool axisAligned = std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f;
  Color fill(color.r, color.g, color.b, alpha);
  // The effect fades with the group but not with the text's own alpha.
  Color fx(effectColor.r, effectColor.g, effectColor.b, effectColor.a * ctx.groupAlpha);

  // Offsets within the rectangle in pixels (x right, y down from the top) to local coordinates.
  auto place = [&](float xPx, float yPx, int w, int hgt) -> Rect {
    float lx = r.x + xPx / kx;
    float ly = r.yMax() - yPx / ky;  // the line's top
    if (axisAligned) {
      // Whole pixels keep glyphs crisp.
      float px = std::round(m.a * lx + m.tx), py = std::round(m.d * ly + m.ty);
      lx = (px - m.tx) / m.a;
      ly = (py - m.ty) / m.d;
    }
    // Local y points up and a Rect starts at its bottom edge, hence the line's height is
    // subtracted from its top.
    return {lx, ly - hgt / ky, w / kx, hgt / ky};
  };

  SDL_Renderer* sdl = painter.sdl();
  for (size_t i = 0; i < layout_.lines.size(); ++i) {
    const TextLine& line = layout_.lines[i];
    // A blank line draws nothing but still takes its step, as y comes from the index.
    if (line.text.empty()) continue;
    const LineTexture* tex = TextCache::Get(sdl, *f, layout_.face, layout_.pixelSize, 0, line.text);
    if (!tex) continue;
    // Uses this line's own texture width, so each line is aligned separately.
    float x = h == 0 ? 0 : h == 1 ? (widthPx - tex->width) / 2.f : static_cast<float>(widthPx - tex->width);
    float y = top + layout_.lineStep * static_cast<float>(i);
    Rect src(0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height));
    if (effect == TextEffect::Shadow && fx.a > 0) {
      // place counts y downwards, so the upward offset is subtracted: (2, -2) at scale 1.5 moves
      // the shadow 3 pixels right and 3 down.
      painter.DrawTexture(tex->texture, src, m, place(x + shadowPx.x, y - shadowPx.y, tex->width, tex->height), fx);
    } else if (effect == TextEffect::Outline && fx.a > 0) {
      if (const LineTexture* o = TextCache::Get(sdl, *f, layout_.face, layout_.pixelSize, outline, line.text)) {
        Rect osrc(0, 0, static_cast<float>(o->width), static_cast<float>(o->height));
        // Shifted left and up by the thickness so that the fill lands inside the border.
        painter.DrawTexture(o->texture, osrc, m, place(x - outline, y - outline, o->width, o->height), fx);
      }
    }
    // Drawn last, to cover the shadow or outline.
    painter.DrawTexture(tex->texture, src, m, place(x, y, tex->width, tex->height), fill);
  }
}

}  // namespace engine
