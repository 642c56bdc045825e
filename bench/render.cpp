// One frame of 200 world sprites, 100 UI images and 50 text labels drawn by the software renderer
// at 540 × 960 and 1080 × 1920, and the same frame drawn two other ways with nothing of the engine in
// between (the same textures, rectangles and pre-rendered text lines): by bare SDL calls at 540 × 960,
// and composited with pixman, the standard software compositor (bilinear scaling, premultiplied
// source-over), at both sizes, which is the yardstick that matters.
#include <map>
#include <SDL.h>
#include <SDL_ttf.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/image_files.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/screen.h"
#include "tests/support/test_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// The layouts in BuildFrame are fitted to these counts: 100 images fill a grid of 10 by 10 and 50
// labels fill two columns of 25 rows.
constexpr int kSprites = 200, kImages = 100, kLabels = 50;

// A linear congruential generator whose unsigned arithmetic wraps modulo 2^32. The fixed seed
// gives each BuildFrame call the same positions, so all the measurements draw the same scene.
struct Lcg {
  uint32_t s = 12345;
  float Next() {
    s = s * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly; dividing by 2^24 gives a
    // value from 0 up to, but not including, 1.
    return (s >> 8) / 16777216.f;
  }
};

// Indices past the end wrap around, so a small atlas still serves any number of objects. The early
// return also keeps the modulo from dividing by zero when the atlas is empty.
SpritePtr AtlasSprite(const SpriteAtlas::Ptr& atlas, int i) {
  if (!atlas || atlas->spriteCount() == 0) return Sprite::Placeholder();
  auto names = atlas->SpriteNames();
  return atlas->GetSprite(names[static_cast<size_t>(i) % names.size()]);
}

// Fills the active scene that EngineFrame, BareFrame and PixmanFrame measure. Each of them calls
// it after Renderer::Install and then steps the harness once before drawing or gathering. Sprites
// are scene roots and UI objects direct children of the canvas, which is the flat shape
// GatherFrame walks.
void BuildFrame() {
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->AddComponent<Camera>()->orthographicSize = 9.6f;
  SpriteAtlas::Ptr planes = SpriteAtlas::Load("SidePlane");
  SpriteAtlas::Ptr ui = SpriteAtlas::Load("UI");
  Lcg rnd;
  for (int i = 0; i < kSprites; ++i) {
    GameObject* g = GameObject::Create("Sprite" + std::to_string(i));
    // Positions fall in -5..5 across and -9..9 up. The braces guarantee that x is drawn from the
    // generator before y.
    g->transform()->SetPosition({(rnd.Next() - 0.5f) * 10.f, (rnd.Next() - 0.5f) * 18.f, 0});
    // Every fourth sprite, 50 of the 200, is turned by 30 degrees. Setting the variable leaves all
    // upright, which shows what rotation costs.
    if (i % 4 == 0 && !std::getenv("AERO_BENCH_NO_ROTATION")) g->transform()->SetRotation(30);
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = AtlasSprite(planes, i);
    sr->sortingOrder = i % 3;
  }
  GameObject* canvas = CreateUIObject("Canvas");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < kImages; ++i) {
    GameObject* g = CreateUIObject("Image" + std::to_string(i), canvas->transform());
    auto* rt = static_cast<RectTransform*>(g->transform());
    rt->SetSizeDelta({96, 96});
    // For example, i = 23 is column 3 of row 2, at x = -450 + 300 = -150 and y = 900 - 220 = 680.
    rt->SetAnchoredPosition({-450.f + (i % 10) * 100.f, 900.f - (i / 10) * 110.f});
    g->AddComponent<Image>()->sprite = AtlasSprite(ui, i);
  }
  for (int i = 0; i < kLabels; ++i) {
    GameObject* g = CreateUIObject("Label" + std::to_string(i), canvas->transform());
    auto* rt = static_cast<RectTransform*>(g->transform());
    rt->SetSizeDelta({500, 40});
    // The columns are centred on -260 and 260. Rows are 34 apart but 40 high, so neighbouring
    // boxes overlap by 6 units; the last label, i = 49, sits at y = -100 - 24 * 34 = -916.
    rt->SetAnchoredPosition({-260.f + (i % 2) * 520.f, -100.f - (i / 2) * 34.f});
    auto* t = g->AddComponent<Text>();
    t->text = "Level " + std::to_string(i + 1) + "  earns 1.5K a lap";
    t->fontSize = 30;
  }
}

// Returns the mean wall time of one call in microseconds. The ten warm-up calls are not timed, and
// `frames` must be above zero because it is the divisor.
double TimeFrames(int frames, const std::function<void()>& draw) {
  for (int i = 0; i < 10; ++i) draw();  // warm the caches
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) draw();
  auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
}

// Measures the engine's own Draw in a world and renderer of its own, and returns -1 when the
// renderer cannot be installed. Building and stepping the scene stay outside the timing.
double EngineFrame(int w, int h, int frames) {
  TestHarness harness;
  Options o;
  o.headless = true;
  o.width = w;
  o.height = h;
  std::string error;
  if (!Renderer::Install(o, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return -1;
  }
  BuildFrame();
  harness.Step();
  double us = TimeFrames(frames, [] { Renderer::Get()->Draw(); });
  // Saved after the timing, so reading back pixels does not count. The width test keeps the larger
  // run from overwriting the picture.
  if (const char* out = std::getenv("AERO_BENCH_ENGINE_PNG"); out && w == 540) Renderer::Get()->ReadPixels().SavePng(out);
  World::Get().Reset();
  Renderer::Shutdown();
  return us;
}

// What the engine would draw for the frame: each sprite's pixels, source rectangle, destination
// rectangle and angle, and the text lines rendered once.
struct DrawCopy {
  // Borrowed from the sprite's texture: not freed here, and valid only while the scene keeps that
  // texture.
  SDL_Surface* pixels;
  SDL_Rect src;
  // The upright rectangle in output pixels; the angle, in degrees, turns it about its centre.
  SDL_FRect dst;
  double angle;
};
struct DrawText {
  SDL_Surface* image;  // owned
  SDL_FRect dst;
};

// Appends sprites first, then UI images, and collects text separately, so both users draw text
// last. Needs a main camera and at least one root canvas. The caller must free the text surfaces.
void GatherFrame(std::vector<DrawCopy>& copies, std::vector<DrawText>& texts) {
  auto pixels = [](const std::shared_ptr<Texture>& t) { return t->surface(); };
  Camera* cam = Camera::main();
  Affine2 w2p = cam->WorldToPixel();
  // Gather what the engine would draw, then draw it directly.
  for (GameObject* g : World::Get().activeScene()->roots()) {
    if (auto* sr = g->GetComponent<SpriteRenderer>()) {
      Rect lr = sr->LocalRect();
      Vec2 c = w2p.Apply(g->transform()->LocalToWorld().Apply(lr.center()));
      float k = cam->PixelsPerUnit();
      const Rect& s = sr->sprite->rect();
      // The rectangle is centred on c: with k = 50, a 1 × 1 sprite at (270, 480) gives {245, 455,
      // 50, 50}. Only the local size is scaled, so a scale on the transform would not show. The
      // angle is negated because world y points up and pixel y down.
      copies.push_back({pixels(sr->sprite->texture()),
                        {int(s.x), int(s.y), int(s.width), int(s.height)},
                        {c.x - lr.width * k / 2, c.y - lr.height * k / 2, lr.width * k, lr.height * k},
                        -g->transform()->rotation()});
    }
  }
  Canvas* canvas = Canvas::RootCanvases().front();
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", 15);
  for (Transform* t : canvas->transform()->children()) {
    auto* rt = static_cast<RectTransform*>(t);
    Rect wr = rt->WorldRect();
    // Canvas y points up, so the corner (x, yMax) is the top left one, where SDL rectangles start.
    Vec2 p = canvas->CanvasToPixel({wr.x, wr.yMax()});
    float s = canvas->scaleFactor();
    if (auto* img = t->gameObject()->GetComponent<Image>()) {
      const Rect& sr = img->sprite->rect();
      copies.push_back({pixels(img->sprite->texture()), {int(sr.x), int(sr.y), int(sr.width), int(sr.height)},
                        {p.x, p.y, wr.width * s, wr.height * s}, 0});
    } else if (auto* txt = t->gameObject()->GetComponent<Text>()) {
      SDL_Surface* surf = TTF_RenderUTF8_Blended(font, txt->text.c_str(), SDL_Color{255, 255, 255, 255});
      texts.push_back({surf, {p.x, p.y + (wr.height * s - surf->h) / 2, float(surf->w), float(surf->h)}});
    }
  }
  // The rendered surfaces do not depend on the font, so it can be closed before they are drawn.
  TTF_CloseFont(font);
}

// The same frame with nothing but SDL: copies of the same textures to the same rectangles, and the
// same text lines rendered once beforehand.
double BareFrame(int frames) {
  TestHarness harness;
  Options o;
  // Width and height keep the defaults of Options. The result is printed as the 540 × 960 figure,
  // so those defaults must stay at that size.
  o.headless = true;
  std::string error;
  if (!Renderer::Install(o, error)) return -1;
  BuildFrame();
  harness.Step();
  SDL_Renderer* r = Renderer::Get()->sdl();
  std::vector<DrawCopy> copies;
  std::vector<DrawText> texts;
  GatherFrame(copies, texts);
  // Bare SDL textures made from the same pixels (the engine's own SDL textures may be stand-ins when
  // it draws headless through its rasterizer).
  std::map<const SDL_Surface*, SDL_Texture*> bareTextures;
  // Returns the one texture kept for a surface. A new key starts as a null pointer, and the
  // reference into the map lets the texture be stored in place; sprites of one atlas share it.
  auto bare = [&](SDL_Surface* s) {
    SDL_Texture*& tex = bareTextures[s];
    if (!tex) {
      tex = SDL_CreateTextureFromSurface(r, s);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    return tex;
  };
  // Creates every texture before the timing, so the timed frames only look them up.
  for (const DrawCopy& c : copies) bare(c.pixels);
  for (const DrawText& t : texts) bare(t.image);
  double us = TimeFrames(frames, [&] {
    SDL_SetRenderDrawColor(r, 30, 42, 58, 255);
    SDL_RenderClear(r);
    for (const DrawCopy& c : copies) {
      // A null centre makes SDL turn the copy about the middle of its destination, as DrawCopy
      // expects.
      if (c.angle != 0) SDL_RenderCopyExF(r, bare(c.pixels), &c.src, &c.dst, c.angle, nullptr, SDL_FLIP_NONE);
      else SDL_RenderCopyF(r, bare(c.pixels), &c.src, &c.dst);
    }
    for (const DrawText& t : texts) SDL_RenderCopyF(r, bare(t.image), nullptr, &t.dst);
  });
  // The textures belong to the engine's SDL renderer, so they go before Renderer::Shutdown.
  for (auto& [s, tex] : bareTextures) SDL_DestroyTexture(tex);
  for (DrawText& t : texts) SDL_FreeSurface(t.image);
  World::Get().Reset();
  Renderer::Shutdown();
  return us;
}

// Premultiplied a8r8g8b8 copy of a surface, as pixman composites it.
struct PixmanPixels {
  std::vector<uint32_t> bits;
  int width = 0, height = 0;
};

// pixman's OVER expects colours already multiplied by alpha: red 255 at alpha 128 becomes about
// 128. The surface passed in stays the caller's.
PixmanPixels Premultiplied(SDL_Surface* s) {
  PixmanPixels out;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  out.width = argb->w;
  out.height = argb->h;
  // Rows are packed without padding, whatever the pitch of the surface, so users pass width * 4 as
  // the stride.
  out.bits.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
  SDL_PremultiplyAlpha(argb->w, argb->h, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch,
                       SDL_PIXELFORMAT_ARGB8888, out.bits.data(), argb->w * 4);
  SDL_FreeSurface(argb);
  return out;
}

// The same frame composited with pixman into a w × h image: every sprite is a view of its
// atlas' pixels (so scaling never samples a neighbour), drawn with a bilinear filter through the
// transform from the destination to its source rectangle; text lines are drawn unscaled.
double PixmanFrame(int w, int h, int frames, double& prescaledUs) {
  TestHarness harness;
  Options o;
  o.headless = true;
  o.width = w;
  o.height = h;
  std::string error;
  if (!Renderer::Install(o, error)) return -1;
  BuildFrame();
  harness.Step();
  std::vector<DrawCopy> copies;
  std::vector<DrawText> texts;
  GatherFrame(copies, texts);

  // One copy per texture. The pixman images point into these buffers instead of copying them, so
  // the map must outlive every draw.
  std::map<const SDL_Surface*, PixmanPixels> pixels;
  for (const DrawCopy& c : copies)
    if (!pixels.count(c.pixels)) pixels[c.pixels] = Premultiplied(c.pixels);
  struct Draw {
    pixman_image_t* src;
    int x, y, w, h;  // destination box
  };
  std::vector<Draw> draws;
  for (const DrawCopy& c : copies) {
    PixmanPixels& p = pixels[c.pixels];
    // The view starts at the sprite's first pixel but keeps the atlas stride: in an atlas 1024
    // wide, source (32, 2) is pixel 2 * 1024 + 32 = 2080.
    uint32_t* first = p.bits.data() + static_cast<size_t>(c.src.y) * static_cast<size_t>(p.width) + c.src.x;
    pixman_image_t* view =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, c.src.w, c.src.h, first, p.width * 4);
    // pixman maps destination pixels back to the source, so this is the inverse of the drawing:
    // undo the turn about the centre, then scale by source size over destination size. Upright,
    // with a 200 wide source drawn 100 wide at x = 50, kx = 2 and the offset is 100 - 2 * 100 =
    // -100, so 50 maps to 0 and 150 to 200.
    double rad = c.angle * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    double cx = c.dst.x + c.dst.w / 2.0, cy = c.dst.y + c.dst.h / 2.0;
    double kx = c.src.w / static_cast<double>(c.dst.w), ky = c.src.h / static_cast<double>(c.dst.h);
    double a = cs * kx, b = sn * kx, d = -sn * ky, e = cs * ky;
    pixman_transform_t t = {{{pixman_double_to_fixed(a), pixman_double_to_fixed(b),
                              pixman_double_to_fixed(c.src.w / 2.0 - (a * cx + b * cy))},
                             {pixman_double_to_fixed(d), pixman_double_to_fixed(e),
                              pixman_double_to_fixed(c.src.h / 2.0 - (d * cx + e * cy))},
                             {0, 0, pixman_fixed_1}}};
    pixman_image_set_transform(view, &t);
    pixman_image_set_filter(view, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Samples outside the source are transparent, so the corners of a turned sprite's box leave
    // the background as it was.
    pixman_image_set_repeat(view, PIXMAN_REPEAT_NONE);
    // Half the size of the box around the turned rectangle: 100 × 60 at 30 degrees gives hx =
    // (86.6 + 30) / 2 = 58.3. Rounding outwards below keeps partly covered edge pixels.
    double hx = (std::fabs(cs) * c.dst.w + std::fabs(sn) * c.dst.h) / 2.0;
    double hy = (std::fabs(sn) * c.dst.w + std::fabs(cs) * c.dst.h) / 2.0;
    int x0 = static_cast<int>(std::floor(cx - hx)), y0 = static_cast<int>(std::floor(cy - hy));
    int x1 = static_cast<int>(std::ceil(cx + hx)), y1 = static_cast<int>(std::ceil(cy + hy));
    draws.push_back({view, x0, y0, x1 - x0, y1 - y0});
  }
  // The images made below point into these buffers too, so they must live until the last draw.
  std::vector<PixmanPixels> textPixels;
  textPixels.reserve(texts.size());
  for (const DrawText& tx : texts) {
    textPixels.push_back(Premultiplied(tx.image));
    PixmanPixels& p = textPixels.back();
    pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, p.width, p.height, p.bits.data(), p.width * 4);
    int x = static_cast<int>(std::lround(tx.dst.x)), y = static_cast<int>(std::lround(tx.dst.y));
    pixman_transform_t shift;
    // Lets text take destination coordinates as sprites do: at x = 100 the shift of -100 reads
    // source column 0.
    pixman_transform_init_translate(&shift, pixman_int_to_fixed(-x), pixman_int_to_fixed(-y));
    pixman_image_set_transform(img, &shift);
    draws.push_back({img, x, y, p.width, p.height});
  }

  const int W = w, H = h;
  std::vector<uint32_t> frame(static_cast<size_t>(W) * H);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, W, H, frame.data(), W * 4);
  // pixman colours have 16 bits a channel; multiplying by 257 maps 0..255 onto 0..65535 exactly.
  // The colour is the one BareFrame clears to.
  pixman_color_t back = {30 * 257, 42 * 257, 58 * 257, 0xffff};
  pixman_image_t* fill = pixman_image_create_solid_fill(&back);
  double us = TimeFrames(frames, [&] {
    pixman_image_composite32(PIXMAN_OP_SRC, fill, nullptr, dst, 0, 0, 0, 0, 0, 0, W, H);
    // Source and destination offsets are equal because each image's transform starts from frame
    // coordinates.
    for (const Draw& d : draws)
      pixman_image_composite32(PIXMAN_OP_OVER, d.src, nullptr, dst, d.x, d.y, 0, 0, d.x, d.y, d.w, d.h);
  });
  // The same with every scaled or turned sprite resampled once beforehand, as our renderer keeps
  // resampled copies: each frame then only blends.
  std::vector<PixmanPixels> prescaled(draws.size());
  std::vector<Draw> blends;
  for (size_t i = 0; i < draws.size(); ++i) {
    const Draw& d = draws[i];
    PixmanPixels& p = prescaled[i];
    p.width = d.w;
    p.height = d.h;
    p.bits.assign(static_cast<size_t>(d.w) * static_cast<size_t>(d.h), 0);
    pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, d.w, d.h, p.bits.data(), d.w * 4);
    // SRC stores the resampled pixels, transparency included, instead of blending them. Reading
    // starts at the box's place in the frame and writing at 0, 0, so the copy needs no transform
    // and is blended from its own origin.
    pixman_image_composite32(PIXMAN_OP_SRC, d.src, nullptr, img, d.x, d.y, 0, 0, 0, 0, d.w, d.h);
    blends.push_back({img, d.x, d.y, d.w, d.h});
  }
  prescaledUs = TimeFrames(frames, [&] {
    pixman_image_composite32(PIXMAN_OP_SRC, fill, nullptr, dst, 0, 0, 0, 0, 0, 0, W, H);
    for (const Draw& d : blends)
      pixman_image_composite32(PIXMAN_OP_OVER, d.src, nullptr, dst, 0, 0, 0, 0, d.x, d.y, d.w, d.h);
  });
  for (const Draw& d : blends) pixman_image_unref(d.src);
  // The buffer now holds the last prescaled frame. Each call rewrites the file, so the 1080 × 1920
  // picture of the final round remains.
  if (const char* out = std::getenv("AERO_BENCH_PIXMAN_PNG")) {  // to look at the frame
    // The surface only wraps `frame`, so freeing it leaves the buffer alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), W, H, 32, W * 4, SDL_PIXELFORMAT_ARGB8888);
    image_files::SavePng(s, out);
    SDL_FreeSurface(s);
  }
  pixman_image_unref(fill);
  pixman_image_unref(dst);
  for (const Draw& d : draws) pixman_image_unref(d.src);
  for (DrawText& t : texts) SDL_FreeSurface(t.image);
  World::Get().Reset();
  Renderer::Shutdown();
  return us;
}

// Takes the larger of min(a, b) and min(max(a, b), c): for 3, 1, 2 that is max(1, min(3, 2)) = 2.
double Median3(double a, double b, double c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

}  // namespace

int main() {
  // Overwrites a value already set in the environment, and must come before the first
  // Renderer::Install.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The engine and pixman take turns, three rounds of each size, so that load on the machine falls
  // on both alike; each figure is the median of its three rounds.
  double small[3], large[3], pixman[3], prescaled[3], pixmanLarge[3], prescaledLarge[3];
  // The large size runs 40 frames instead of 100; TimeFrames divides by the count, so the figures
  // remain times per frame.
  for (int round = 0; round < 3; ++round) {
    small[round] = EngineFrame(540, 960, 100);
    pixman[round] = PixmanFrame(540, 960, 100, prescaled[round]);
    large[round] = EngineFrame(1080, 1920, 40);
    pixmanLarge[round] = PixmanFrame(1080, 1920, 40, prescaledLarge[round]);
  }
  auto median = [](const double* v) { return Median3(v[0], v[1], v[2]); };
  // Measured once, after the rounds, so unlike the others this figure is no median.
  double bare = BareFrame(200);
  std::printf("FIGURE render_540_us %.0f us\n", median(small));
  std::printf("FIGURE render_1080_us %.0f us\n", median(large));
  std::printf("FIGURE render_bare_sdl_540_us %.0f us\n", bare);
  std::printf("FIGURE render_pixman_540_us %.0f us\n", median(pixman));
  std::printf("FIGURE render_pixman_prescaled_540_us %.0f us\n", median(prescaled));
  std::printf("FIGURE render_pixman_1080_us %.0f us\n", median(pixmanLarge));
  std::printf("FIGURE render_pixman_prescaled_1080_us %.0f us\n", median(prescaledLarge));
  // In these ratios a value below 1 means the engine took less time.
  std::printf("engine / bare SDL at 540 x 960: %.2f\n", median(small) / bare);
  std::printf("engine / pixman at 540 x 960: %.2f\n", median(small) / median(pixman));
  std::printf("engine / pixman blending prescaled copies: %.2f at 540 x 960, %.2f at 1080 x 1920\n",
              median(small) / median(prescaled), median(large) / median(prescaledLarge));
  return 0;
}
