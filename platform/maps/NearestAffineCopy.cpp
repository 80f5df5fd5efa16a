#include "platform/maps/NearestAffineCopy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

// Source coordinates in fixed point with 16 fraction bits. Along a row a
// coordinate is start + x * step, exact in integers, so it moves one way only
// and a span whose two ends read inside the source reads inside it throughout.
constexpr double kOne = 65536.0;
using Fixed = std::int64_t;

// Bounds that keep every coordinate of a span, and the index made from it,
// well inside 32 bits: sources, rows and steps beyond them are not a picture
// worth drawing.
constexpr int kMaxSide = 8192;
constexpr int kMaxStride = 32767;
constexpr double kMaxStep = 1024.0;  // source pixels a target pixel
constexpr double kReach = 1e6;       // source pixels off the source at a row's start

Fixed fixed(double value) {
  return static_cast<Fixed>(std::floor(value * kOne));
}

// The x range in which start + x * step lies within [0, limit), as doubles:
// a little wider than exact, the ends are checked in fixed point after.
void narrowTo(double start, double step, double limit, double& low, double& high) {
  if (step == 0.0) {
    if (start < 0.0 || start >= limit) high = low;
    return;
  }
  double a = (0.0 - start) / step;
  double b = (limit - start) / step;
  if (a > b) std::swap(a, b);
  low = std::max(low, std::floor(a) - 1.0);
  high = std::min(high, std::ceil(b) + 1.0);
}

// The pixels of a target row whose centres fall inside the source, and the
// source coordinates of the row's pixel 0.
struct Span {
  int first = 0;
  int end = 0;
  Fixed u = 0;
  Fixed v = 0;
};

// Copies `count` pixels along a row from (u, v) in steps of (stepU, stepV),
// all of them inside the source.
void copyRun(const PixelRows& source, std::uint32_t* out, int count, Fixed u, Fixed v, Fixed stepU, Fixed stepV) {
  const std::uint32_t* pixels = source.pixels;
  const std::ptrdiff_t stride = source.stride;
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time: both coordinates of four pixels step together,
  // and one multiply-add of their whole parts (u + v * stride, both under
  // 2^15) gives the four indices.
  if (count >= 4) {
    alignas(16) std::int32_t index[4];
    const auto u32 = static_cast<std::int32_t>(u);
    const auto v32 = static_cast<std::int32_t>(v);
    const auto du = static_cast<std::int32_t>(stepU);
    const auto dv = static_cast<std::int32_t>(stepV);
    __m128i us = _mm_setr_epi32(u32, u32 + du, u32 + 2 * du, u32 + 3 * du);
    __m128i vs = _mm_setr_epi32(v32, v32 + dv, v32 + 2 * dv, v32 + 3 * dv);
    const __m128i du4 = _mm_set1_epi32(4 * du);
    const __m128i dv4 = _mm_set1_epi32(4 * dv);
    const __m128i weights = _mm_set1_epi32(static_cast<std::int32_t>(stride) << 16 | 1);
    for (; x + 4 <= count; x += 4) {
      const __m128i wholeU = _mm_srli_epi32(us, 16);
      const __m128i wholeV = _mm_and_si128(vs, _mm_set1_epi32(static_cast<std::int32_t>(0xffff0000u)));
      _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_madd_epi16(_mm_or_si128(wholeU, wholeV), weights));
      const __m128i four =
          _mm_setr_epi32(static_cast<std::int32_t>(pixels[index[0]]), static_cast<std::int32_t>(pixels[index[1]]),
                         static_cast<std::int32_t>(pixels[index[2]]), static_cast<std::int32_t>(pixels[index[3]]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), four);
      us = _mm_add_epi32(us, du4);
      vs = _mm_add_epi32(vs, dv4);
    }
    u += x * stepU;
    v += x * stepV;
  }
#endif
  for (; x < count; ++x) {
    out[x] = pixels[(v >> 16) * stride + (u >> 16)];
    u += stepU;
    v += stepV;
  }
}

}  // namespace

void copyNearestAffine(const PixelRows& source, const PixelRows& target, const cairo_matrix_t& targetToSource) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  const cairo_matrix_t& m = targetToSource;
  const bool usable = source.pixels && source.width > 0 && source.height > 0 && source.width <= kMaxSide &&
                      source.height <= kMaxSide && source.stride >= source.width && source.stride <= kMaxStride &&
                      target.width <= kMaxSide && target.height <= kMaxSide && std::isfinite(m.xx) &&
                      std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy) && std::isfinite(m.x0) &&
                      std::isfinite(m.y0) && std::abs(m.xx) < kMaxStep && std::abs(m.yx) < kMaxStep &&
                      std::abs(m.xy) < kMaxStep && std::abs(m.yy) < kMaxStep;
  const Fixed stepU = usable ? fixed(m.xx) : 0;
  const Fixed stepV = usable ? fixed(m.yx) : 0;
  // A turned row reads across many source rows. The target is walked in
  // blocks of a band of rows by a few dozen pixels, so the source rows one
  // block reads stay in the caches (and their pages in the TLB) while the
  // band's rows read them again.
  constexpr int kBandRows = 32;
  constexpr int kBlockWidth = 32;
  Span spans[kBandRows];
  for (int top = 0; top < target.height; top += kBandRows) {
    const int rows = std::min(kBandRows, target.height - top);
    for (int i = 0; i < rows; ++i) {
      const int y = top + i;
      std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
      Span& span = spans[i];
      span = Span{};
      if (usable) {
        // The centre of pixel (0, y).
        const double u = m.xx * 0.5 + m.xy * (y + 0.5) + m.x0;
        const double v = m.yx * 0.5 + m.yy * (y + 0.5) + m.y0;
        double low = 0.0;
        double high = target.width;
        narrowTo(u, m.xx, source.width, low, high);
        narrowTo(v, m.yx, source.height, low, high);
        if (low < high && std::abs(u) < kReach && std::abs(v) < kReach) {
          span.u = fixed(u);
          span.v = fixed(v);
          auto inside = [&](int x) {
            const Fixed su = (span.u + x * stepU) >> 16;
            const Fixed sv = (span.v + x * stepV) >> 16;
            return su >= 0 && su < source.width && sv >= 0 && sv < source.height;
          };
          span.first = static_cast<int>(low);
          span.end = static_cast<int>(high);
          while (span.first < span.end && !inside(span.first)) ++span.first;
          while (span.end > span.first && !inside(span.end - 1)) --span.end;
        }
      }
      if (span.first > 0) std::memset(row, 0, static_cast<std::size_t>(span.first) * 4);
      if (span.end < target.width) {
        std::memset(row + span.end, 0, static_cast<std::size_t>(target.width - span.end) * 4);
      }
    }
    for (int left = 0; left < target.width; left += kBlockWidth) {
      const int right = std::min(target.width, left + kBlockWidth);
      for (int i = 0; i < rows; ++i) {
        const Span& span = spans[i];
        const int first = std::max(left, span.first);
        const int end = std::min(right, span.end);
        if (first >= end) continue;
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(top + i) * target.stride;
        copyRun(source, row + first, end - first, span.u + first * stepU, span.v + first * stepV, stepU, stepV);
      }
    }
  }
}

}  // namespace platform
