#include "engine/render/raster.h"

#include <algorithm>
#include <cmath>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
#include <immintrin.h>
#define AERO_RASTER_X86 1
#endif
#if defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#define AERO_RASTER_NEON 1
#endif

namespace engine::raster {
namespace {

using namespace pixels;

IRect Intersect(const IRect& a, const IRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

IRect Drawable(const Target& t, const IRect& clip) { return Intersect(clip, {0, 0, t.width, t.height}); }

// Converts to 16.16 fixed point, so 1.5 becomes 98304. The value has to stay within about ±32768
// to fit an int.
int Fixed(float v) { return static_cast<int>(std::lround(v * 65536.f)); }

bool InPlane(const HalfPlane& p, float x, float y) {
  float g = p.a * x + p.b * y + p.c;
  return g > 0 || (p.inclusive && g == 0);
}

bool Inside(const Region& r, float x, float y) {
  for (int i = 0; i < r.count; ++i)
    if (!InPlane(r.planes[i], x, y)) return false;
  return true;
}

// Calls span(row, x0, x1, y) for the covered pixels [x0, x1) of every row of the region.
template <class Span>
void Rasterize(const Target& t, const IRect& clip, const Region& r, Span&& span) {
  IRect b = Intersect(Drawable(t, clip), r.bounds);
  if (b.empty()) return;
  for (int y = b.y0; y < b.y1; ++y) {
    // Rows are tested at their centre. From here lo and hi are column numbers, both inclusive.
    float yc = y + 0.5f;
    float lo = static_cast<float>(b.x0), hi = static_cast<float>(b.x1 - 1);
    bool empty = false;
    for (int i = 0; i < r.count && !empty; ++i) {
      const HalfPlane& p = r.planes[i];
      float k = p.b * yc + p.c;
      // With a near zero the edge is horizontal: it accepts or rejects the whole row, and dividing
      // by a below would be meaningless.
      if (std::fabs(p.a) < 1e-9f) {
        empty = !(k > 0 || (p.inclusive && k == 0));
        continue;
      }
      // Solves a · (x + 0.5) + k = 0 for x. With a = 2 and k = -9 the result is 4, as the centre
      // of pixel 4 is at 4.5.
      float edge = -k / p.a - 0.5f;  // the pixel whose centre lies on the line
      if (p.a > 0) lo = std::max(lo, edge);
      else hi = std::min(hi, edge);
    }
    // The slack of 2 leaves nearly empty rows to the exact test. Rows that pass also have lo and
    // hi close to the bounds, so the conversions to int below cannot overflow.
    if (empty || lo > hi + 2) continue;
    // The bounds above are close; the exact test settles the pixels at both ends.
    int x0 = std::max(b.x0, static_cast<int>(std::floor(lo)) - 1);
    int x1 = std::min(b.x1 - 1, static_cast<int>(std::ceil(hi)) + 1);
    while (x0 <= x1 && !Inside(r, x0 + 0.5f, yc)) ++x0;
    while (x1 >= x0 && !Inside(r, x1 + 0.5f, yc)) --x1;
    // Testing only the two ends is enough because the region is convex: everything between two
    // covered pixels is covered. The + 1 makes the end exclusive for the callback.
    if (x0 <= x1) span(t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride, x0, x1 + 1, y);
  }
}

enum class TintKind { None, Uniform, Full };

// K is known at compile time. Equal factors allow Scale, which handles two channels per
// multiplication; unequal ones need Apply, channel by channel.
template <TintKind K>
inline uint32_t Tinted(uint32_t s, const Tint& tint) {
  if constexpr (K == TintKind::None) return s;
  else if constexpr (K == TintKind::Uniform) return Scale(s, tint.a);
  else return Apply(s, tint);
}

// Row kernels: n source pixels, tinted when asked, blended over n target pixels. Every kernel gives
// exactly what RowScalar gives. A tint is a multiply of each channel by its factor (the uniform tint
// has all four factors equal to alpha), so the vector kernels treat both kinds alike.
using RowFn = void (*)(uint32_t* dst, const uint32_t* src, int n, const Tint* tint);

// Calls row(dst, src, n) for the non-transparent span of every row of the image part that starts at
// (sx, sy) and lands on the target rectangle d.
template <class Row>
inline void EachBlitRow(const Target& t, const IRect& d, const Image& image, int sx, int sy, Row&& row) {
  const int* begin = image.rowBegin.data() + sy;
  const int* end = image.rowEnd.data() + sy;
  const uint32_t* src = image.Row(sy) + sx - d.x0;  // indexed by target column
  uint32_t* dst = t.pixels + static_cast<std::ptrdiff_t>(d.y0) * t.stride;
  const int shift = d.x0 - sx;  // source column + shift = target column
  for (int y = d.y0; y < d.y1; ++y, ++begin, ++end, src += image.width, dst += t.stride) {
    int x0 = std::max(d.x0, *begin + shift), x1 = std::min(d.x1, *end + shift);
    if (x0 < x1) row(dst + x0, src + x0, x1 - x0);
  }
}

// A whole blit through one path, `tint` null when there is none.
using BlitFn = void (*)(const Target& t, const IRect& d, const Image& image, int sx, int sy, const Tint* tint);

void RowScalar(uint32_t* dst, const uint32_t* src, int n, const Tint* tint) {
  if (!tint)
    for (int i = 0; i < n; ++i) dst[i] = Over(src[i], dst[i]);
  else if (tint->uniform())
    for (int i = 0; i < n; ++i) dst[i] = Over(Scale(src[i], tint->a), dst[i]);
  else
    for (int i = 0; i < n; ++i) dst[i] = Over(Apply(src[i], *tint), dst[i]);
}

// Fill kernels: one premultiplied colour over n target pixels, exactly as FillScalar gives it.
using FillFn = void (*)(uint32_t* dst, int n, uint32_t colour);

void FillScalar(uint32_t* dst, int n, uint32_t c) {
  if ((c >> 24) == 255) std::fill_n(dst, n, c);
  else
    for (int i = 0; i < n; ++i) dst[i] = Over(c, dst[i]);
}

// The vector kernels finish a row's last few pixels in a whole register: they are copied into a
// stack buffer whose lanes past the row stay transparent (so they change nothing), blended there,
// and only the row's own pixels are copied back. Short rows (most sprites are a few dozen pixels
// wide) so stay in the vector kernel.
[[maybe_unused]] inline void CopyPixels(uint32_t* to, const uint32_t* from, int n) {
  for (int k = 0; k < n; ++k) to[k] = from[k];
}

#if AERO_RASTER_X86
// Two pixels a register half, a channel a 16-bit lane: x (at most 255 × 255) over 255, rounded as
// Div255 rounds. For every such x, ((x + 128) + ((x + 128) >> 8)) >> 8 equals (x + 128) · 257 >> 16,
// the high half of one unsigned multiply.
inline __m128i Div255x8(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Each channel of four pixels times its factor (lanes B, G, R, A of two pixels) over 255.
inline __m128i Mul4(__m128i p, __m128i fLo, __m128i fHi) {
  const __m128i z = _mm_setzero_si128();
  __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(p, z), fLo));
  __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(p, z), fHi));
  return _mm_packus_epi16(lo, hi);
}

inline __m128i Over4(__m128i s, __m128i d) {
  __m128i a = _mm_srli_epi32(s, 24);
  a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
  const __m128i full = _mm_set1_epi16(255);
  __m128i invLo = _mm_sub_epi16(full, _mm_unpacklo_epi32(a, a));
  __m128i invHi = _mm_sub_epi16(full, _mm_unpackhi_epi32(a, a));
  return _mm_add_epi32(s, Mul4(d, invLo, invHi));
}

// Four pixels at `out` blended with four from `in` (tinted by the factors f when asked).
template <bool Tinted>
inline void Blend4Sse2(uint32_t* out, const uint32_t* in, __m128i f) {
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm_setzero_si128();
  __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  if constexpr (Tinted) s = Mul4(s, f, f);
  auto* o = reinterpret_cast<__m128i*>(out);
  // Opaque pixels replace, transparent ones leave the target as it is.
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), alpha)) == 0xFFFF) {
    _mm_storeu_si128(o, s);
    return;
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) return;
  _mm_storeu_si128(o, Over4(s, _mm_loadu_si128(o)));
}

template <bool Tinted>
void RowSse2T(uint32_t* dst, const uint32_t* src, int n, const Tint* tint) {
  __m128i f = _mm_setzero_si128();
  if constexpr (Tinted) {
    auto a = static_cast<short>(tint->a), r = static_cast<short>(tint->r), g = static_cast<short>(tint->g),
         b = static_cast<short>(tint->b);
    f = _mm_set_epi16(a, r, g, b, a, r, g, b);
  }
  int i = 0;
  for (; i + 4 <= n; i += 4) Blend4Sse2<Tinted>(dst + i, src + i, f);
  if (i == n) return;
  alignas(16) uint32_t s4[4] = {}, d4[4] = {};
  CopyPixels(s4, src + i, n - i);
  CopyPixels(d4, dst + i, n - i);
  Blend4Sse2<Tinted>(d4, s4, f);
  CopyPixels(dst + i, d4, n - i);
}

void RowSse2(uint32_t* dst, const uint32_t* src, int n, const Tint* tint) {
  if (tint) RowSse2T<true>(dst, src, n, tint);
  else RowSse2T<false>(dst, src, n, tint);
}

void FillSse2(uint32_t* dst, int n, uint32_t c) {
  if ((c >> 24) == 255) return FillScalar(dst, n, c);
  const __m128i s = _mm_set1_epi32(static_cast<int>(c));
  const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - (c >> 24)));
  auto fill4 = [&](uint32_t* p) {
    auto* out = reinterpret_cast<__m128i*>(p);
    _mm_storeu_si128(out, _mm_add_epi32(s, Mul4(_mm_loadu_si128(out), inv, inv)));
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) fill4(dst + i);
  if (i == n) return;
  alignas(16) uint32_t d4[4] = {};
  CopyPixels(d4, dst + i, n - i);
  fill4(d4);
  CopyPixels(dst + i, d4, n - i);
}

#define AERO_AVX2 __attribute__((target("avx2")))

AERO_AVX2 inline __m256i Div255x16(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// As Mul4 for eight pixels (the unpacks and the pack work within each 128-bit half, so the pixel
// order comes back as it went in).
AERO_AVX2 inline __m256i Mul8(__m256i p, __m256i fLo, __m256i fHi) {
  const __m256i z = _mm256_setzero_si256();
  __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, z), fLo));
  __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, z), fHi));
  return _mm256_packus_epi16(lo, hi);
}

AERO_AVX2 inline __m256i Over8(__m256i s, __m256i d) {
  // 255 − alpha is the alpha byte of ~s, spread to the four channel lanes of its pixel (within each
  // 128-bit half, as the unpacks of Mul8 pair them).
  __m256i inv = _mm256_xor_si256(s, _mm256_set1_epi32(-1));
  const __m256i lo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                      3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i hi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                      11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  return _mm256_add_epi32(s, Mul8(d, _mm256_shuffle_epi8(inv, lo), _mm256_shuffle_epi8(inv, hi)));
}

template <bool Tinted>
AERO_AVX2 inline void RowAvx2T(uint32_t* dst, const uint32_t* src, int n, const Tint* tint) {
  __m256i f = _mm256_setzero_si256();
  if constexpr (Tinted) {
    auto a = static_cast<short>(tint->a), r = static_cast<short>(tint->r), g = static_cast<short>(tint->g),
         b = static_cast<short>(tint->b);
    f = _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b);
  }
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    if constexpr (Tinted) s = Mul8(s, f, f);
    auto* out = reinterpret_cast<__m256i*>(dst + i);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alpha), alpha)) == -1) {
      _mm256_storeu_si256(out, s);
      continue;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(s, zero)) == -1) continue;
    _mm256_storeu_si256(out, Over8(s, _mm256_loadu_si256(out)));
  }
  if (i == n) return;
  // The last one to seven pixels through a lane mask: lanes past the row read as transparent and are
  // never written, so short rows (most sprites are narrow) stay in this kernel.
  const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), lanes);
  if constexpr (Tinted) s = Mul8(s, f, f);
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(s, zero)) == -1) return;
  int* out = reinterpret_cast<int*>(dst + i);
  _mm256_maskstore_epi32(out, lanes, Over8(s, _mm256_maskload_epi32(out, lanes)));
}

// EachBlitRow's walk with the kernel in one function, so that the kernel is inlined and its tint set
// up once a blit rather than once a row (most sprites are a few dozen pixels wide).
template <bool Tinted>
AERO_AVX2 void BlitAvx2T(const Target& t, const IRect& d, const Image& image, int sx, int sy, const Tint* tint) {
  const int* begin = image.rowBegin.data() + sy;
  const int* end = image.rowEnd.data() + sy;
  const uint32_t* src = image.Row(sy) + sx - d.x0;
  uint32_t* dst = t.pixels + static_cast<std::ptrdiff_t>(d.y0) * t.stride;
  const int shift = d.x0 - sx;
  for (int y = d.y0; y < d.y1; ++y, ++begin, ++end, src += image.width, dst += t.stride) {
    int x0 = std::max(d.x0, *begin + shift), x1 = std::min(d.x1, *end + shift);
    if (x0 < x1) RowAvx2T<Tinted>(dst + x0, src + x0, x1 - x0, tint);
  }
}

AERO_AVX2 void BlitAvx2(const Target& t, const IRect& d, const Image& image, int sx, int sy, const Tint* tint) {
  if (tint) BlitAvx2T<true>(t, d, image, sx, sy, tint);
  else BlitAvx2T<false>(t, d, image, sx, sy, tint);
}

AERO_AVX2 void FillAvx2(uint32_t* dst, int n, uint32_t c) {
  if ((c >> 24) == 255) return FillScalar(dst, n, c);
  const __m256i s = _mm256_set1_epi32(static_cast<int>(c));
  const __m256i inv = _mm256_set1_epi16(static_cast<short>(255 - (c >> 24)));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    auto* out = reinterpret_cast<__m256i*>(dst + i);
    _mm256_storeu_si256(out, _mm256_add_epi32(s, Mul8(_mm256_loadu_si256(out), inv, inv)));
  }
  if (i == n) return;
  const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  int* out = reinterpret_cast<int*>(dst + i);
  _mm256_maskstore_epi32(out, lanes, _mm256_add_epi32(s, Mul8(_mm256_maskload_epi32(out, lanes), inv, inv)));
}

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
#endif

#if AERO_RASTER_NEON
// x (at most 255 × 255) over 255, rounded as Div255 rounds: x + ((x + 128) >> 8), then + 128 and
// >> 8, which is ((x + 128) + ((x + 128) >> 8)) >> 8 in two rounding shifts.
inline uint8x8_t Div255x8(uint16x8_t x) { return vrshrn_n_u16(vrsraq_n_u16(x, x, 8), 8); }

// The channel factors of a tint (B, G, R, A in memory order).
struct NeonTint {
  uint8x8_t f[4];
};

// Eight pixels at `out` blended with eight from `in`, split into their channels (B, G, R, A in
// memory order). A premultiplied channel never exceeds its alpha, so channel sums stay within a byte
// as in the portable path.
template <bool Tinted>
inline void Blend8Neon(uint8_t* out, const uint8_t* in, const NeonTint& t) {
  uint8x8x4_t s = vld4_u8(in);
  if constexpr (Tinted)
    for (int c = 0; c < 4; ++c) s.val[c] = Div255x8(vmull_u8(s.val[c], t.f[c]));
  // Opaque pixels replace, transparent ones leave the target as it is.
  if (vminv_u8(s.val[3]) == 255) {
    vst4_u8(out, s);
    return;
  }
  if (vmaxv_u8(vorr_u8(vorr_u8(s.val[0], s.val[1]), vorr_u8(s.val[2], s.val[3]))) == 0) return;
  uint8x8x4_t d = vld4_u8(out);
  uint8x8_t inv = vmvn_u8(s.val[3]);
  for (int c = 0; c < 4; ++c) d.val[c] = vadd_u8(s.val[c], Div255x8(vmull_u8(d.val[c], inv)));
  vst4_u8(out, d);
}

template <bool Tinted>
void RowNeonT(uint32_t* dst, const uint32_t* src, int n, const Tint* tint) {
  NeonTint t{};
  if constexpr (Tinted) {
    t.f[0] = vdup_n_u8(static_cast<uint8_t>(tint->b));
    t.f[1] = vdup_n_u8(static_cast<uint8_t>(tint->g));
    t.f[2] = vdup_n_u8(static_cast<uint8_t>(tint->r));
    t.f[3] = vdup_n_u8(static_cast<uint8_t>(tint->a));
  }
  int i = 0;
  for (; i + 8 <= n; i += 8)
    Blend8Neon<Tinted>(reinterpret_cast<uint8_t*>(dst + i), reinterpret_cast<const uint8_t*>(src + i), t);
  if (i == n) return;
  uint32_t s8[8] = {}, d8[8] = {};
  CopyPixels(s8, src + i, n - i);
  CopyPixels(d8, dst + i, n - i);
  Blend8Neon<Tinted>(reinterpret_cast<uint8_t*>(d8), reinterpret_cast<const uint8_t*>(s8), t);
  CopyPixels(dst + i, d8, n - i);
}

void RowNeon(uint32_t* dst, const uint32_t* src, int n, const Tint* tint) {
  if (tint) RowNeonT<true>(dst, src, n, tint);
  else RowNeonT<false>(dst, src, n, tint);
}

// As Blend8Neon with the same source for every pixel (a premultiplied colour: byte sums as there).
inline void Fill8Neon(uint8_t* out, const uint8x8_t (&s)[4], uint8x8_t inv) {
  uint8x8x4_t d = vld4_u8(out);
  for (int k = 0; k < 4; ++k) d.val[k] = vadd_u8(s[k], Div255x8(vmull_u8(d.val[k], inv)));
  vst4_u8(out, d);
}

void FillNeon(uint32_t* dst, int n, uint32_t c) {
  if ((c >> 24) == 255) return FillScalar(dst, n, c);
  uint8x8_t s[4];
  for (int k = 0; k < 4; ++k) s[k] = vdup_n_u8(static_cast<uint8_t>(c >> (8 * k)));
  const uint8x8_t inv = vdup_n_u8(static_cast<uint8_t>(255 - (c >> 24)));
  int i = 0;
  for (; i + 8 <= n; i += 8) Fill8Neon(reinterpret_cast<uint8_t*>(dst + i), s, inv);
  if (i == n) return;
  uint32_t d8[8] = {};
  CopyPixels(d8, dst + i, n - i);
  Fill8Neon(reinterpret_cast<uint8_t*>(d8), s, inv);
  CopyPixels(dst + i, d8, n - i);
}
#endif

FillFn FillKernelOf(Path p) {
  switch (p) {
#if AERO_RASTER_X86
    case Path::Sse2: return FillSse2;
    case Path::Avx2: return HasAvx2() ? FillAvx2 : FillSse2;
#endif
#if AERO_RASTER_NEON
    case Path::Neon: return FillNeon;
#endif
    default: return FillScalar;
  }
}

Path BestPath() { return AvailablePaths().back(); }

// The other paths walk the rows here and call their kernel for each.
template <RowFn Row>
void BlitEachRow(const Target& t, const IRect& d, const Image& image, int sx, int sy, const Tint* tint) {
  EachBlitRow(t, d, image, sx, sy, [tint](uint32_t* dst, const uint32_t* src, int n) { Row(dst, src, n, tint); });
}

BlitFn BlitOf(Path p) {
  switch (p) {
#if AERO_RASTER_X86
    case Path::Sse2: return BlitEachRow<RowSse2>;
    case Path::Avx2: return HasAvx2() ? BlitAvx2 : BlitEachRow<RowSse2>;
#endif
#if AERO_RASTER_NEON
    case Path::Neon: return BlitEachRow<RowNeon>;
#endif
    default: return BlitEachRow<RowScalar>;
  }
}

struct Chosen {
  Path path = BestPath();
  BlitFn blit = BlitOf(path);
  FillFn fill = FillKernelOf(path);
};

Chosen& Current() {
  static Chosen chosen;
  return chosen;
}

template <TintKind K>
void TexturedSpans(const Target& t, const IRect& clip, const Region& region, const Image& image,
                   const Affine2& m, const IRect& part, const Tint& tint) {
  // SampleBilinear clamps to inclusive limits, hence the - 1. The part must not be empty, or the
  // lower limit would exceed the upper one.
  const int cx0 = part.x0, cy0 = part.y0, cx1 = part.x1 - 1, cy1 = part.y1 - 1;
  // Along a row only x changes, so each pixel adds a constant step. Rounding that step costs at
  // most half of 1/65536 texel per pixel, and each span starts again from the exact mapping, so
  // the error does not build up from row to row.
  const int du = Fixed(m.a), dv = Fixed(m.c);
  const uint32_t* px = image.data();
  const int stride = image.width;
  Rasterize(t, clip, region, [&](uint32_t* row, int x0, int x1, int y) {
    float xc = x0 + 0.5f, yc = y + 0.5f;
    // The half texel taken off makes texel centres whole numbers: a position of 3.5 becomes 3.0
    // and reads texel 3 unmixed.
    int u = Fixed(m.a * xc + m.b * yc + m.tx - 0.5f);
    int v = Fixed(m.c * xc + m.d * yc + m.ty - 0.5f);
    for (int x = x0; x < x1; ++x, u += du, v += dv) {
      uint32_t s = SampleBilinear(px, stride, u, v, cx0, cy0, cx1, cy1);
      if (s == 0) continue;
      row[x] = Over(Tinted<K>(s, tint), row[x]);
    }
  });
}

}  // namespace

// For r = 200, g = 100, b = 0, a = 128 the channels become 100, 50 and 0. No channel exceeds
// alpha, which Over relies on: its plain addition would otherwise carry into the neighbouring
// channel.
uint32_t Premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return (uint32_t{a} << 24) | (Div255(uint32_t{r} * a) << 16) | (Div255(uint32_t{g} * a) << 8) | Div255(uint32_t{b} * a);
}

// Each plane is one side of the part written in pixel coordinates through m; the first, for
// instance, says that the texel x is at least part.x. The inverse mapping serves only to find the
// bounds.
Region QuadRegion(const Affine2& m, const Rect& part) {
  Region r;
  r.count = 4;
  r.planes[0] = {m.a, m.b, m.tx - part.x, true};
  r.planes[1] = {-m.a, -m.b, part.xMax() - m.tx, false};
  r.planes[2] = {m.c, m.d, m.ty - part.y, true};
  r.planes[3] = {-m.c, -m.d, part.yMax() - m.ty, false};
  Affine2 toPixel = m.Inverse();
  Vec2 c[4] = {toPixel.Apply({part.x, part.y}), toPixel.Apply({part.xMax(), part.y}),
               toPixel.Apply({part.x, part.yMax()}), toPixel.Apply({part.xMax(), part.yMax()})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // Clamp before converting: a degenerate mapping can send corners far away.
  auto clampi = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
  // The maximum is exclusive. Bounds that are a little too large do no harm, because the planes
  // decide what is covered.
  r.bounds = {clampi(std::floor(x0)), clampi(std::floor(y0)), clampi(std::ceil(x1)) + 1, clampi(std::ceil(y1)) + 1};
  return r;
}

Region TriangleRegion(Vec2 p0, Vec2 p1, Vec2 p2) {
  Region r;
  // Twice the signed area. Swapping two corners when it is negative puts the inside on the
  // positive side of all three edges.
  float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
  if (area == 0) return r;  // empty bounds: nothing drawn
  if (area < 0) std::swap(p1, p2);
  const Vec2 v[3] = {p0, p1, p2};
  r.count = 3;
  for (int i = 0; i < 3; ++i) {
    Vec2 a = v[i], b = v[(i + 1) % 3];
    // Of two triangles sharing this edge (walked in opposite directions) exactly one owns it: the
    // line is computed from its endpoints in one fixed order, so the other triangle's test is its
    // exact negation, and ties go to one side only.
    bool swapped = b.x < a.x || (b.x == a.x && b.y < a.y);
    Vec2 p = swapped ? b : a, q = swapped ? a : b;
    Vec2 d = q - p;
    // The plane's value is the cross product of d and the vector from p to the pixel, so its sign
    // tells the side of the line.
    HalfPlane h{-d.y, d.x, d.y * p.x - d.x * p.y, d.y > 0 || (d.y == 0 && d.x < 0)};
    if (swapped) h = {-h.a, -h.b, -h.c, !h.inclusive};
    r.planes[i] = h;
  }
  float x0 = std::min({p0.x, p1.x, p2.x}), x1 = std::max({p0.x, p1.x, p2.x});
  float y0 = std::min({p0.y, p1.y, p2.y}), y1 = std::max({p0.y, p1.y, p2.y});
  auto clampi = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
  r.bounds = {clampi(std::floor(x0)), clampi(std::floor(y0)), clampi(std::ceil(x1)) + 1, clampi(std::ceil(y1)) + 1};
  return r;
}

// Goes through edge coordinates: the inverse of fromBary expresses a pixel as p[0] plus shares of
// the two edges, and toUv applies the same shares to the texel triangle. When the result is false,
// toTexel is left untouched.
bool TriangleMapping(const Vec2 p[3], const Vec2 uv[3], Affine2& toTexel) {
  Vec2 e1 = p[1] - p[0], e2 = p[2] - p[0];
  float det = e1.x * e2.y - e1.y * e2.x;
  if (std::fabs(det) < 1e-9f) return false;
  Affine2 fromBary{e1.x, e2.x, e1.y, e2.y, p[0].x, p[0].y};
  Vec2 f1 = uv[1] - uv[0], f2 = uv[2] - uv[0];
  Affine2 toUv{f1.x, f2.x, f1.y, f2.y, uv[0].x, uv[0].y};
  toTexel = toUv * fromBary.Inverse();
  return true;
}

// Overwrites without blending. Rows are filled one by one because stride may exceed width, and the
// pixels past width are left alone.
void Clear(const Target& t, uint32_t argb) {
  for (int y = 0; y < t.height; ++y) std::fill_n(t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride, t.width, argb);
}

void FillRect(const Target& t, const IRect& clip, const IRect& rect, uint32_t c) {
  IRect d = Intersect(Drawable(t, clip), rect);
  if (d.empty() || c == 0) return;
  FillFn fill = Current().fill;
  for (int y = d.y0; y < d.y1; ++y) fill(t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride + d.x0, d.x1 - d.x0, c);
}

void FillRegion(const Target& t, const IRect& clip, const Region& region, uint32_t c) {
  if (c == 0) return;
  FillFn fill = Current().fill;
  Rasterize(t, clip, region, [c, fill](uint32_t* row, int x0, int x1, int) { fill(row + x0, x1 - x0, c); });
}

void Blit(const Target& t, const IRect& clip, const Image& image, const IRect& src, int dx, int dy, const Tint& tint) {
  IRect s = Intersect(src, {0, 0, image.width, image.height});
  if (s.empty() || tint.a == 0) return;
  // The target rectangle of the whole part, then what of it is drawable.
  IRect whole{dx + (s.x0 - src.x0), dy + (s.y0 - src.y0), 0, 0};
  whole.x1 = whole.x0 + s.width();
  whole.y1 = whole.y0 + s.height();
  IRect d = Intersect(Drawable(t, clip), whole);
  if (d.empty()) return;
  int sx = s.x0 + (d.x0 - whole.x0), sy = s.y0 + (d.y0 - whole.y0);
  Current().blit(t, d, image, sx, sy, tint.none() ? nullptr : &tint);
}

void FillTextured(const Target& t, const IRect& clip, const Region& region, const Image& image, const Affine2& m,
                  const IRect& part, const Tint& tint) {
  // Keeps the sampling limits inside the image, so mappings that point outside it repeat edge
  // texels instead of reading past the pixels.
  IRect p = Intersect(part, {0, 0, image.width, image.height});
  if (p.empty() || tint.a == 0) return;
  if (tint.none()) TexturedSpans<TintKind::None>(t, clip, region, image, m, p, tint);
  else if (tint.uniform()) TexturedSpans<TintKind::Uniform>(t, clip, region, image, m, p, tint);
  else TexturedSpans<TintKind::Full>(t, clip, region, image, m, p, tint);
}

std::vector<Path> AvailablePaths() {
  std::vector<Path> paths{Path::Scalar};
#if AERO_RASTER_X86
  paths.push_back(Path::Sse2);
  if (HasAvx2()) paths.push_back(Path::Avx2);
#endif
#if AERO_RASTER_NEON
  paths.push_back(Path::Neon);
#endif
  return paths;
}

void UsePath(Path path) {
  auto paths = AvailablePaths();
  if (std::find(paths.begin(), paths.end(), path) == paths.end()) path = BestPath();
  Current().path = path;
  Current().blit = BlitOf(path);
  Current().fill = FillKernelOf(path);
}

Path CurrentPath() { return Current().path; }

const char* PathName(Path path) {
  switch (path) {
    case Path::Sse2: return "sse2";
    case Path::Avx2: return "avx2";
    case Path::Neon: return "neon";
    default: return "scalar";
  }
}

}  // namespace engine::raster
