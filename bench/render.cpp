// One frame of 200 world sprites, 100 UI images and 50 text labels drawn by the software renderer
// at 540 × 960 and 1080 × 1920, and the same frame drawn by bare SDL calls at 540 × 960 (the same
// textures, rectangles and pre-rendered text lines, nothing of the engine in between).
#include <map>
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/screen.h"
#include "engine/test_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

constexpr int kSprites = 200, kImages = 100, kLabels = 50;

struct Lcg {
  uint32_t s = 12345;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / 16777216.f;
  }
};

SpritePtr AtlasSprite(const SpriteAtlas::Ptr& atlas, int i) {
  if (!atlas || atlas->spriteCount() == 0) return Sprite::Placeholder();
  auto names = atlas->SpriteNames();
  return atlas->GetSprite(names[static_cast<size_t>(i) % names.size()]);
}

void BuildFrame() {
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->AddComponent<Camera>()->orthographicSize = 9.6f;
  SpriteAtlas::Ptr planes = SpriteAtlas::Load("SidePlane");
  SpriteAtlas::Ptr ui = SpriteAtlas::Load("UI");
  Lcg rnd;
  for (int i = 0; i < kSprites; ++i) {
    GameObject* g = GameObject::Create("Sprite" + std::to_string(i));
    g->transform()->SetPosition({(rnd.Next() - 0.5f) * 10.f, (rnd.Next() - 0.5f) * 18.f, 0});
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
    rt->SetAnchoredPosition({-450.f + (i % 10) * 100.f, 900.f - (i / 10) * 110.f});
    g->AddComponent<Image>()->sprite = AtlasSprite(ui, i);
  }
  for (int i = 0; i < kLabels; ++i) {
    GameObject* g = CreateUIObject("Label" + std::to_string(i), canvas->transform());
    auto* rt = static_cast<RectTransform*>(g->transform());
    rt->SetSizeDelta({500, 40});
    rt->SetAnchoredPosition({-260.f + (i % 2) * 520.f, -100.f - (i / 2) * 34.f});
    auto* t = g->AddComponent<Text>();
    t->text = "Level " + std::to_string(i + 1) + "  earns 1.5K a lap";
    t->fontSize = 30;
  }
}

double TimeFrames(int frames, const std::function<void()>& draw) {
  for (int i = 0; i < 10; ++i) draw();  // warm the caches
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) draw();
  auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
}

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
  World::Get().Reset();
  Renderer::Shutdown();
  return us;
}

// The same frame with nothing but SDL: copies of the same textures to the same rectangles, and the
// same text lines rendered once beforehand.
double BareFrame(int frames) {
  TestHarness harness;
  Options o;
  o.headless = true;
  std::string error;
  if (!Renderer::Install(o, error)) return -1;
  BuildFrame();
  harness.Step();
  SDL_Renderer* r = Renderer::Get()->sdl();
  struct Copy {
    SDL_Texture* tex;
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
  };
  std::vector<Copy> copies;
  // Bare SDL textures made from the same pixels (the engine's own SDL textures may be stand-ins when
  // it draws headless through its rasterizer).
  std::map<const Texture*, SDL_Texture*> bareTextures;
  auto bare = [&](const std::shared_ptr<Texture>& t) {
    SDL_Texture*& tex = bareTextures[t.get()];
    if (!tex) {
      tex = SDL_CreateTextureFromSurface(r, t->surface());
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    return tex;
  };
  Camera* cam = Camera::main();
  Affine2 w2p = cam->WorldToPixel();
  // Gather what the engine would draw, then draw it directly.
  for (GameObject* g : World::Get().activeScene()->roots()) {
    if (auto* sr = g->GetComponent<SpriteRenderer>()) {
      Rect lr = sr->LocalRect();
      Vec2 c = w2p.Apply(g->transform()->LocalToWorld().Apply(lr.center()));
      float k = cam->PixelsPerUnit();
      const Rect& s = sr->sprite->rect();
      copies.push_back({bare(sr->sprite->texture()),
                        {int(s.x), int(s.y), int(s.width), int(s.height)},
                        {c.x - lr.width * k / 2, c.y - lr.height * k / 2, lr.width * k, lr.height * k},
                        -g->transform()->rotation()});
    }
  }
  Canvas* canvas = Canvas::RootCanvases().front();
  std::vector<std::pair<SDL_Texture*, SDL_FRect>> texts;
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", 15);
  for (Transform* t : canvas->transform()->children()) {
    auto* rt = static_cast<RectTransform*>(t);
    Rect wr = rt->WorldRect();
    Vec2 p = canvas->CanvasToPixel({wr.x, wr.yMax()});
    float s = canvas->scaleFactor();
    if (auto* img = t->gameObject()->GetComponent<Image>()) {
      const Rect& sr = img->sprite->rect();
      copies.push_back({bare(img->sprite->texture()), {int(sr.x), int(sr.y), int(sr.width), int(sr.height)},
                        {p.x, p.y, wr.width * s, wr.height * s}, 0});
    } else if (auto* txt = t->gameObject()->GetComponent<Text>()) {
      SDL_Surface* surf = TTF_RenderUTF8_Blended(font, txt->text.c_str(), SDL_Color{255, 255, 255, 255});
      SDL_Texture* tex = SDL_CreateTextureFromSurface(r, surf);
      texts.push_back({tex, {p.x, p.y + (wr.height * s - surf->h) / 2, float(surf->w), float(surf->h)}});
      SDL_FreeSurface(surf);
    }
  }
  double us = TimeFrames(frames, [&] {
    SDL_SetRenderDrawColor(r, 30, 42, 58, 255);
    SDL_RenderClear(r);
    for (const Copy& c : copies) {
      if (c.angle != 0) SDL_RenderCopyExF(r, c.tex, &c.src, &c.dst, c.angle, nullptr, SDL_FLIP_NONE);
      else SDL_RenderCopyF(r, c.tex, &c.src, &c.dst);
    }
    for (auto& [tex, dst] : texts) SDL_RenderCopyF(r, tex, nullptr, &dst);
  });
  for (auto& [tex, dst] : texts) SDL_DestroyTexture(tex);
  for (auto& [t, tex] : bareTextures) SDL_DestroyTexture(tex);
  TTF_CloseFont(font);
  World::Get().Reset();
  Renderer::Shutdown();
  return us;
}

}  // namespace

int main() {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  double small = EngineFrame(540, 960, 200);
  double large = EngineFrame(1080, 1920, 100);
  double bare = BareFrame(200);
  std::printf("FIGURE render_540_us %.0f us\n", small);
  std::printf("FIGURE render_1080_us %.0f us\n", large);
  std::printf("FIGURE render_bare_sdl_540_us %.0f us\n", bare);
  if (bare > 0) std::printf("engine / bare SDL at 540 x 960: %.2f\n", small / bare);
  return 0;
}
