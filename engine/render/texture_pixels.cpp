#include "engine/render/texture_pixels.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <map>
#include <memory>
#include <algorithm>
#include <unordered_map>

#include "engine/render/pixel_ops.h"
#include "engine/render/scaled_copies.h"

namespace engine::pixels {
namespace {

// EndFrame looks only every 30 frames, so an unused copy goes when it is between 121 and 150
// frames old.
constexpr uint64_t kKeepFrames = 120;
// About 4.2 million pixels, or 16 MiB per copy. Resampled refuses anything larger.
constexpr int64_t kMaxCopyPixels = 2048 * 2048;

constexpr size_t kMaxCopyBytes = size_t{64} << 20;  // beyond this the least recently used go first

struct Copy {
  Image image;
  uint64_t lastUsed = 0;
};

// `prepared` is borrowed and wins over `premultiplied`, which is owned and made on demand. The
// map's nodes do not move, so a pointer to one copy's image survives the adding of others.
struct Entry {
  SDL_Surface* surface = nullptr;
  const Image* prepared = nullptr;
  std::unique_ptr<Image> premultiplied;
  std::map<CopyKey, Copy> copies;
};

using CopyNode = std::map<CopyKey, Copy>::node_type;

// Copies that aged out, kept (up to a budget) with their pixel buffers for the next copies: a
// turning sprite asks for new angles all the time, and a steady screen then allocates nothing.
constexpr size_t kSpareBytes = size_t{4} << 20;

struct State {
  std::unordered_map<SDL_Texture*, Entry> entries;
  uint64_t frame = 0;
  SDL_Renderer* rasterOnly = nullptr;
  std::vector<CopyNode> spare;
  size_t spareBytes = 0;
};

size_t BytesOf(const Image& image) {
  return (image.argb.capacity() + image.rowBegin.capacity() + image.rowEnd.capacity()) * 4;
}

// Not deleted at exit, so a Forget from a late destructor still works.
State& S() {
  static State* s = new State();
  return *s;
}

// Keeps an aged-out copy for reuse when the budget allows.
void Retire(CopyNode node) {
  State& s = S();
  size_t bytes = BytesOf(node.mapped().image);
  if (s.spareBytes + bytes > kSpareBytes) return;  // the node goes with its buffers
  s.spareBytes += bytes;
  s.spare.push_back(std::move(node));
}

Entry* Find(SDL_Texture* t) {
  auto it = S().entries.find(t);
  return it == S().entries.end() ? nullptr : &it->second;
}

// Texel i of n destination pixels over a source span of m texels starts here (16.16, shifted by
// half a texel so the integer part is the left/upper texel of the pair).
int FixedStart(int m, int n, bool flip, int64_t& step) {
  // k is the number of source texels per destination pixel. For m = 4, n = 2 the step is 2.0 and
  // the start 0.5, so pixel 0 blends texels 0 and 1 evenly. Flipped, the start is 2.5 and the step
  // -2.0, which visits the same positions backwards. The half added or subtracted rounds to
  // nearest, since the cast truncates towards zero.
  double k = static_cast<double>(m) / n;
  step = static_cast<int64_t>(k * 65536.0 + (k >= 0 ? 0.5 : -0.5));
  double first = 0.5 * k - 0.5;
  if (flip) {
    first = m - 0.5 * k - 0.5;
    step = -step;
  }
  return static_cast<int>(first * 65536.0 + (first >= 0 ? 0.5 : -0.5));
}

// The bilinear blend of four texels with the horizontal weight in `wx` (16-bit lanes: 256 - fu four
// times, then fu four times) and the vertical one in `wy` (likewise): the same sums per channel as
// SampleBilinear's Mix calls, four channels at a time.
#if defined(__SSE2__)
inline uint32_t Blend4(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, __m128i wx, __m128i wy) {
  const __m128i zero = _mm_setzero_si128();
  __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p00)),
                                                     _mm_cvtsi32_si128(static_cast<int>(p01))), zero);
  __m128i bottom = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p10)),
                                                        _mm_cvtsi32_si128(static_cast<int>(p11))), zero);
  // The lanes are unsigned 16-bit: the two weights add up to 256, so even the sum of a pair is at
  // most 255 * 256 = 65280 and does not overflow.
  top = _mm_mullo_epi16(top, wx);
  bottom = _mm_mullo_epi16(bottom, wx);
  // Folds the upper four lanes (right texel) onto the lower four (left texel), then divides by
  // 256.
  top = _mm_srli_epi16(_mm_add_epi16(top, _mm_srli_si128(top, 8)), 8);
  bottom = _mm_srli_epi16(_mm_add_epi16(bottom, _mm_srli_si128(bottom, 8)), 8);
  __m128i v = _mm_mullo_epi16(_mm_unpacklo_epi64(top, bottom), wy);
  v = _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_si128(v, 8)), 8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}

struct Weights {
  __m128i lanes;
  explicit Weights(uint32_t f) {
    const short a = static_cast<short>(256 - f), b = static_cast<short>(f);
    // The arguments run from the highest lane down, so 256 - f lands in the low four lanes, where
    // Blend4 puts the left or top texel.
    lanes = _mm_set_epi16(b, b, b, b, a, a, a, a);
  }
  Weights() : Weights(0) {}
};
#endif

void Resample(const Image& from, const IRect& src, int w, int h, bool flipX, bool flipY, Image& out) {
  out.width = w;
  out.height = h;
  out.argb.resize(static_cast<size_t>(w) * h);  // every pixel is written below
  int64_t du = 0, dv = 0;
  int u0 = FixedStart(src.width(), w, flipX, du);
  int v0 = FixedStart(src.height(), h, flipY, dv);
  // Coordinates relative to the part, so the clamps are the part's own edges.
  const uint32_t* base = from.data() + static_cast<std::ptrdiff_t>(src.y0) * from.width + src.x0;
  int xm = src.width() - 1, ym = src.height() - 1;
  // The two columns every destination column blends and its weight are the same on every row: found
  // once, as SampleBilinear would find them.
  // The lists are kept from copy to copy for their room (every entry is written below).
#if defined(__SSE2__)
  using Weight = Weights;
#else
  using Weight = uint32_t;
#endif
  struct Columns {
    std::vector<int> left, right;
    std::vector<Weight> weight;
  };
  thread_local Columns columns;
  columns.left.resize(static_cast<size_t>(w));
  columns.right.resize(static_cast<size_t>(w));
  columns.weight.resize(static_cast<size_t>(w));
  std::vector<int>& left = columns.left;
  std::vector<int>& right = columns.right;
  std::vector<Weight>& weight = columns.weight;
  for (int x = 0; x < w; ++x) {
    int u = static_cast<int>(u0 + du * x), iu = u >> 16;
    left[static_cast<size_t>(x)] = std::clamp(iu, 0, xm);
    right[static_cast<size_t>(x)] = std::clamp(iu + 1, 0, xm);
    uint32_t fu = static_cast<uint32_t>(u >> 8) & 0xFF;
#if defined(__SSE2__)
    weight[static_cast<size_t>(x)] = Weights(fu);
#else
    weight[static_cast<size_t>(x)] = fu;
#endif
  }
  for (int y = 0; y < h; ++y) {
    int v = static_cast<int>(v0 + dv * y), iv = v >> 16;
    uint32_t fv = static_cast<uint32_t>(v >> 8) & 0xFF;
    const uint32_t* ra = base + static_cast<std::ptrdiff_t>(std::clamp(iv, 0, ym)) * from.width;
    const uint32_t* rb = base + static_cast<std::ptrdiff_t>(std::clamp(iv + 1, 0, ym)) * from.width;
    uint32_t* row = out.argb.data() + static_cast<size_t>(y) * w;
#if defined(__SSE2__)
    const __m128i wy = Weights(fv).lanes;
#endif
    for (int x = 0; x < w; ++x) {
      int a = left[static_cast<size_t>(x)], b = right[static_cast<size_t>(x)];
      uint32_t p00 = ra[a], p01 = ra[b], p10 = rb[a], p11 = rb[b];
      if ((p00 | p01 | p10 | p11) == 0) {
        row[x] = 0;
        continue;
      }
#if defined(__SSE2__)
      row[x] = Blend4(p00, p01, p10, p11, weight[static_cast<size_t>(x)].lanes, wy);
#else
      uint32_t fu = weight[static_cast<size_t>(x)];
      row[x] = Mix(Mix(p00, p01, fu), Mix(p10, p11, fu), fv);
#endif
    }
  }
  ComputeRowSpans(out);
}

}  // namespace

void Premultiply(const uint32_t* straight, int width, int height, int pitchPixels, Image& out) {
  out.width = width;
  out.height = height;
  out.argb.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const uint32_t* in = straight + static_cast<std::ptrdiff_t>(y) * pitchPixels;
    uint32_t* o = out.argb.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      uint32_t p = in[x], a = p >> 24;
      // Fully transparent pixels become 0 whatever colour they carried, which the row spans depend
      // on. For partial alpha the mask discards the scaled top byte and the real alpha is put
      // back.
      o[x] = a == 255 ? p : a == 0 ? 0 : (a << 24) | (Scale(p, a) & 0x00FFFFFFu);
    }
  }
  ComputeRowSpans(out);
}

void ComputeRowSpans(Image& image) {
  image.rowBegin.assign(static_cast<size_t>(image.height), 0);
  image.rowEnd.assign(static_cast<size_t>(image.height), 0);
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* r = image.Row(y);
    // A row 0, 0, p, 0 gives the span [2, 3). In an empty row b runs up to the width and e stays
    // there, so the two are equal.
    int b = 0, e = image.width;
    while (b < e && r[b] == 0) ++b;
    while (e > b && r[e - 1] == 0) --e;
    image.rowBegin[static_cast<size_t>(y)] = b;
    image.rowEnd[static_cast<size_t>(y)] = e;
  }
}

// Compares all ten ints in order; those a key leaves out are zero and compare equal.
bool CopyKey::operator<(const CopyKey& o) const { return std::lexicographical_compare(v, v + 10, o.v, o.v + 10); }

Image* CachedCopy(SDL_Texture* texture, const CopyKey& key, bool& fresh) {
  Entry* e = Find(texture);
  if (!e) return nullptr;
  State& s = S();
  auto it = e->copies.find(key);
  fresh = it == e->copies.end();
  if (fresh && !s.spare.empty()) {
    CopyNode node = std::move(s.spare.back());
    s.spare.pop_back();
    s.spareBytes -= BytesOf(node.mapped().image);
    node.key() = key;
    node.mapped().image.view = nullptr;  // the caller fills the rest
    it = e->copies.insert(std::move(node)).position;
  } else if (fresh) {
    it = e->copies.try_emplace(key).first;
  }
  it->second.lastUsed = s.frame;
  return &it->second.image;
}

void Register(SDL_Texture* texture, SDL_Surface* surface, const Image* premultiplied) {
  if (!texture || !surface) return;
  Entry& e = S().entries[texture];
  // Discards whatever was derived for an earlier registration under the same pointer, so old
  // pixels cannot show up for the new surface.
  e = Entry{};
  e.surface = surface;
  e.prepared = premultiplied;
}

void Forget(SDL_Texture* texture) {
  S().entries.erase(texture);
  scaled::Forget(texture);
}

SDL_Surface* SourceOf(SDL_Texture* texture) {
  Entry* e = Find(texture);
  return e ? e->surface : nullptr;
}

const Image* Premultiplied(SDL_Texture* texture) {
  Entry* e = Find(texture);
  if (!e) return nullptr;
  if (e->prepared) return e->prepared;
  if (e->premultiplied) return e->premultiplied.get();
  SDL_Surface* s = e->surface;
  // A converted surface is a temporary of this function and is freed below; the registered one is
  // never freed here.
  SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return nullptr;
  auto image = std::make_unique<Image>();
  if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
  Premultiply(static_cast<const uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch / 4, *image);
  if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
  if (argb != s) SDL_FreeSurface(argb);
  // Kept until Forget, Clear or a new Register; EndFrame does not drop it. Later changes to the
  // surface's pixels do not reach it.
  e->premultiplied = std::move(image);
  return e->premultiplied.get();
}

const Image* Resampled(SDL_Texture* texture, const IRect& src, int w, int h, bool flipX, bool flipY) {
  // The product is taken in 64 bits: 65536 × 65536 would overflow an int and could slip under the
  // limit.
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kMaxCopyPixels || src.empty()) return nullptr;
  const Image* from = Premultiplied(texture);
  // Resample clamps only to the edges of `src`, so a part reaching outside the image would read
  // outside its pixels.
  if (!from || src.x0 < 0 || src.y0 < 0 || src.x1 > from->width || src.y1 > from->height) return nullptr;
  CopyKey key{{0, src.x0, src.y0, src.x1, src.y1, w, h, flipX, flipY}};
  bool fresh = false;
  Image* copy = CachedCopy(texture, key, fresh);
  if (fresh) Resample(*from, src, w, h, flipX, flipY, *copy);
  return copy;
}

void EndFrame() {
  State& s = S();
  ++s.frame;
  if (s.frame % 30 != 0) return;
  size_t bytes = 0;
  static std::vector<uint64_t> ages;  // kept for its capacity
  ages.clear();
  for (auto& [tex, e] : s.entries)
    for (auto it = e.copies.begin(); it != e.copies.end();) {
      if (s.frame - it->second.lastUsed > kKeepFrames) {
        auto next = std::next(it);
        Retire(e.copies.extract(it));
        it = next;
        continue;
      }
      bytes += it->second.image.argb.size() * 4;
      ages.push_back(it->second.lastUsed);
      ++it;
    }
  if (bytes <= kMaxCopyBytes) return;
  // Over budget (many angles of turning sprites): drop the older half.
  std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(ages.size() / 2), ages.end());
  uint64_t cut = ages[ages.size() / 2];
  for (auto& [tex, e] : s.entries)
    for (auto it = e.copies.begin(); it != e.copies.end();) {
      if (it->second.lastUsed < cut) it = e.copies.erase(it);
      else ++it;
    }
}

void Clear() {
  S().entries.clear();
  S().spare.clear();
  S().spareBytes = 0;
}

void SetRasterOnly(SDL_Renderer* renderer) { S().rasterOnly = renderer; }
// The null test matters while no raster-only renderer is set: a null renderer would otherwise
// match.
bool IsRasterOnly(SDL_Renderer* renderer) { return renderer && renderer == S().rasterOnly; }

}  // namespace engine::pixels
