#include "runtime/lcdui/raster/DrawRegion.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "runtime/lcdui/raster/Blend.h"
#include "runtime/lcdui/raster/Clip.h"
#include "runtime/lcdui/raster/EightPixels.h"
#include "runtime/lcdui/raster/PixelRows.h"

namespace raster {
namespace {

// A half-open range of offsets.
struct Span {
  int64_t first, end;
  bool isEmpty() const { return end <= first; }
};

// Offset k within a run of `size` counted from the other end.
Span mirrored(Span span, int64_t size) { return {size - span.end, size - span.first}; }

// Destination offset (i, j) inside the drawn rectangle and source offset
// (u, v) inside the region: bit 2 of the transform swaps the axes (i runs
// along v), bit 1 reverses u and bit 0 reverses v.
struct Mapping {
  bool swapsAxes, reversesU, reversesV;
  int64_t width, height;  // of the source region

  Span uFromDestination(Span i, Span j) const {
    const Span along = swapsAxes ? j : i;
    return reversesU ? mirrored(along, width) : along;
  }
  Span vFromDestination(Span i, Span j) const {
    const Span along = swapsAxes ? i : j;
    return reversesV ? mirrored(along, height) : along;
  }
  Span iFromSource(Span u, Span v) const {
    return swapsAxes ? (reversesV ? mirrored(v, height) : v) : (reversesU ? mirrored(u, width) : u);
  }
  Span jFromSource(Span u, Span v) const {
    return swapsAxes ? (reversesU ? mirrored(u, width) : u) : (reversesV ? mirrored(v, height) : v);
  }
};

// Sixteen pixels in one AVX2 register. The keyed and opaque blits have a
// copy of their loops built for it, taken on x86 processors that have it.
// The helpers that take and return such registers are always inlined, so
// no call ever passes one and GCC's note on their calling convention does
// not apply.
using SixteenPixels = uint16_t __attribute__((vector_size(32)));
#pragma GCC diagnostic ignored "-Wpsabi"

template <class Pixels>
constexpr size_t lanes = sizeof(Pixels) / sizeof(uint16_t);

template <class Pixels>
[[gnu::always_inline]] inline Pixels loadAs(const uint16_t* at) {
  Pixels pixels;
  std::memcpy(&pixels, at, sizeof pixels);
  return pixels;
}

template <class Pixels>
[[gnu::always_inline]] inline void storeAs(uint16_t* at, Pixels pixels) {
  std::memcpy(at, &pixels, sizeof pixels);
}

// The pixels ending at `last`, in reverse order.
template <class Pixels>
[[gnu::always_inline]] inline Pixels loadReversedAs(const uint16_t* last) {
  if constexpr (lanes<Pixels> == 8) {
    return loadReversed(last);
  } else {
    const SixteenPixels pixels = loadAs<SixteenPixels>(last - 15);
    return __builtin_shufflevector(pixels, pixels, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  }
}

// The pixel operations. An idempotent one may redo pixels it has done, so
// its loops end on one overlapping step instead of a pixel-by-pixel tail.
struct OpaqueCopy {
  static constexpr bool idempotent = true;
  static void pixel(uint16_t& target, uint16_t source) { target = source; }
  template <class Pixels>
  [[gnu::always_inline]] static Pixels step(Pixels, Pixels source) {
    return source;
  }
  template <class Pixels>
  [[gnu::always_inline]] static void row(uint16_t* target, const uint16_t* source, size_t count) {
    copyPixels(target, source, count);
  }
};

struct KeyedCopy {
  static constexpr bool idempotent = true;
  static void pixel(uint16_t& target, uint16_t source) {
    if (source != transparentKey) target = source;
  }
  template <class Pixels>
  [[gnu::always_inline]] static Pixels step(Pixels target, Pixels source) {
    return source == transparentKey ? target : source;
  }
  template <class Pixels>
  [[gnu::always_inline]] static void row(uint16_t* target, const uint16_t* source, size_t count) {
    constexpr size_t n = lanes<Pixels>;
    if (count >= n) {
      size_t k = 0;
      for (; k + n <= count; k += n) storeAs(target + k, step(loadAs<Pixels>(target + k), loadAs<Pixels>(source + k)));
      if (k != count) {
        const size_t last = count - n;
        storeAs(target + last, step(loadAs<Pixels>(target + last), loadAs<Pixels>(source + last)));
      }
      return;
    }
    if constexpr (n > 8) {
      if (count >= 8) return row<EightPixels>(target, source, count);
    }
    for (size_t k = 0; k < count; ++k) pixel(target[k], source[k]);
  }
};

// Only ever eight lanes wide.
struct Argb4444Blend {
  static constexpr bool idempotent = false;
  static void pixel(uint16_t& target, uint16_t source) { target = blendArgb4444(target, source); }
  static EightPixels step(EightPixels target, EightPixels source) { return blendStep(target, source); }
  template <class Pixels>
  [[gnu::always_inline]] static void row(uint16_t* target, const uint16_t* source, size_t count) {
    blendArgb4444Pixels(target, source, count);
  }
};

// A mirrored row: target[k] takes sourceFirst[-k], a register a step.
template <class Operation, class Pixels>
[[gnu::always_inline]] inline void reversedRow(uint16_t* target, const uint16_t* sourceFirst, size_t count) {
  constexpr size_t n = lanes<Pixels>;
  size_t k = 0;
  for (; k + n <= count; k += n)
    storeAs(target + k, Operation::step(loadAs<Pixels>(target + k), loadReversedAs<Pixels>(sourceFirst - k)));
  if (k == count) return;
  if constexpr (Operation::idempotent) {
    if (count >= n) {
      const size_t last = count - n;
      storeAs(target + last,
              Operation::step(loadAs<Pixels>(target + last), loadReversedAs<Pixels>(sourceFirst - last)));
      return;
    }
    if constexpr (n > 8) {
      if (count >= 8) return reversedRow<Operation, EightPixels>(target, sourceFirst, count);
    }
  }
  for (; k < count; ++k) Operation::pixel(target[k], *(sourceFirst - k));
}

// Everything a blit needs once clipping is done: the drawn rectangle's
// corner on the target, the region's corner on the source, and the
// destination offsets left to draw.
struct Blit {
  const Surface& target;
  const Surface& source;
  Mapping mapping;
  int64_t targetX, targetY;
  int64_t sourceX, sourceY;
  Span i, j;

  uint16_t* targetPixel(int64_t di, int64_t dj) const { return target.row(int32_t(targetY + dj)) + (targetX + di); }
  const uint16_t* sourcePixel(int64_t u, int64_t v) const { return source.row(int32_t(sourceY + v)) + (sourceX + u); }
};

// Transforms 0..3 map target rows to source rows. Pointers and steps are
// worked out once: the row calls would otherwise make the loop reload them.
template <class Operation, class Pixels>
[[gnu::always_inline]] inline void blitRows(const Blit& blit) {
  const Mapping& map = blit.mapping;
  const size_t count = size_t(blit.i.end - blit.i.first);
  const int64_t rows = blit.j.end - blit.j.first;
  const ptrdiff_t targetRowStep = blit.target.pitch >> 1;
  const ptrdiff_t sourceRowStep = map.reversesV ? -(blit.source.pitch >> 1) : blit.source.pitch >> 1;
  const int64_t firstV = map.reversesV ? map.height - 1 - blit.j.first : blit.j.first;
  uint16_t* const target = blit.targetPixel(blit.i.first, blit.j.first);
  if (!map.reversesU) {
    const uint16_t* const source = blit.sourcePixel(blit.i.first, firstV);
    for (int64_t k = 0; k < rows; ++k)
      Operation::template row<Pixels>(target + k * targetRowStep, source + k * sourceRowStep, count);
  } else {
    const uint16_t* const source = blit.sourcePixel(map.width - 1 - blit.i.first, firstV);
    for (int64_t k = 0; k < rows; ++k)
      reversedRow<Operation, Pixels>(target + k * targetRowStep, source + k * sourceRowStep, count);
  }
}

// Transforms 4..7 map target rows to source columns: pixel by pixel down
// a column over the given part of the drawn rectangle.
template <class Operation>
void blitColumnsOneByOne(const Blit& blit, Span i, Span j) {
  if (i.isEmpty() || j.isEmpty()) return;
  const Mapping& map = blit.mapping;
  const ptrdiff_t sourceRowStep = blit.source.pitch >> 1;
  const ptrdiff_t step = map.reversesV ? -sourceRowStep : sourceRowStep;
  const int64_t firstV = map.reversesV ? map.height - 1 - i.first : i.first;
  const size_t count = size_t(i.end - i.first);
  for (int64_t dj = j.first; dj < j.end; ++dj) {
    const int64_t u = map.reversesU ? map.width - 1 - dj : dj;
    const uint16_t* source = blit.sourcePixel(u, firstV);
    uint16_t* target = blit.targetPixel(i.first, dj);
    for (size_t k = 0; k < count; ++k) Operation::pixel(target[k], source[ptrdiff_t(k) * step]);
  }
}

// One 8x8 block of a turned blit: eight source rows of eight pixels, one
// sourceRowStep apart, land as the block's eight columns; source column t
// lands in target row t (7 - t with reverseRows).
template <class Operation>
[[gnu::always_inline]] inline void turnedBlock(uint16_t* target, ptrdiff_t targetRowStep, const uint16_t* source,
                                               ptrdiff_t sourceRowStep, bool reverseRows) {
  EightPixels r0 = load(source), r1 = load(source + sourceRowStep), r2 = load(source + 2 * sourceRowStep),
              r3 = load(source + 3 * sourceRowStep), r4 = load(source + 4 * sourceRowStep),
              r5 = load(source + 5 * sourceRowStep), r6 = load(source + 6 * sourceRowStep),
              r7 = load(source + 7 * sourceRowStep);
  transpose(r0, r1, r2, r3, r4, r5, r6, r7);
  const ptrdiff_t step = reverseRows ? -targetRowStep : targetRowStep;
  uint16_t* row = reverseRows ? target + 7 * targetRowStep : target;
  // Unrolled, so that the columns stay in registers.
#pragma GCC unroll 8
  for (EightPixels column : {r0, r1, r2, r3, r4, r5, r6, r7}) {
    store(row, Operation::step(load(row), column));
    row += step;
  }
}

// Two 8x8 blocks side by side on the target, transposed together: each
// register holds a row of the first block's source in its low half and the
// same row of the second's in its high half, and the interleaving rounds
// of AVX2 stay within halves, so each result is a 16-pixel target row.
[[gnu::always_inline]] inline void transposeHalves(SixteenPixels& r0, SixteenPixels& r1, SixteenPixels& r2,
                                                   SixteenPixels& r3, SixteenPixels& r4, SixteenPixels& r5,
                                                   SixteenPixels& r6, SixteenPixels& r7) {
  using EightPairs = uint32_t __attribute__((vector_size(32)));
  using FourQuads = uint64_t __attribute__((vector_size(32)));
#define LOW_PIXELS 0, 16, 1, 17, 2, 18, 3, 19, 8, 24, 9, 25, 10, 26, 11, 27
#define HIGH_PIXELS 4, 20, 5, 21, 6, 22, 7, 23, 12, 28, 13, 29, 14, 30, 15, 31
  const EightPairs p0 = EightPairs(__builtin_shufflevector(r0, r1, LOW_PIXELS));
  const EightPairs p1 = EightPairs(__builtin_shufflevector(r0, r1, HIGH_PIXELS));
  const EightPairs p2 = EightPairs(__builtin_shufflevector(r2, r3, LOW_PIXELS));
  const EightPairs p3 = EightPairs(__builtin_shufflevector(r2, r3, HIGH_PIXELS));
  const EightPairs p4 = EightPairs(__builtin_shufflevector(r4, r5, LOW_PIXELS));
  const EightPairs p5 = EightPairs(__builtin_shufflevector(r4, r5, HIGH_PIXELS));
  const EightPairs p6 = EightPairs(__builtin_shufflevector(r6, r7, LOW_PIXELS));
  const EightPairs p7 = EightPairs(__builtin_shufflevector(r6, r7, HIGH_PIXELS));
#undef LOW_PIXELS
#undef HIGH_PIXELS
  const FourQuads q0 = FourQuads(__builtin_shufflevector(p0, p2, 0, 8, 1, 9, 4, 12, 5, 13));
  const FourQuads q1 = FourQuads(__builtin_shufflevector(p0, p2, 2, 10, 3, 11, 6, 14, 7, 15));
  const FourQuads q2 = FourQuads(__builtin_shufflevector(p1, p3, 0, 8, 1, 9, 4, 12, 5, 13));
  const FourQuads q3 = FourQuads(__builtin_shufflevector(p1, p3, 2, 10, 3, 11, 6, 14, 7, 15));
  const FourQuads q4 = FourQuads(__builtin_shufflevector(p4, p6, 0, 8, 1, 9, 4, 12, 5, 13));
  const FourQuads q5 = FourQuads(__builtin_shufflevector(p4, p6, 2, 10, 3, 11, 6, 14, 7, 15));
  const FourQuads q6 = FourQuads(__builtin_shufflevector(p5, p7, 0, 8, 1, 9, 4, 12, 5, 13));
  const FourQuads q7 = FourQuads(__builtin_shufflevector(p5, p7, 2, 10, 3, 11, 6, 14, 7, 15));
  r0 = SixteenPixels(__builtin_shufflevector(q0, q4, 0, 4, 2, 6));
  r1 = SixteenPixels(__builtin_shufflevector(q0, q4, 1, 5, 3, 7));
  r2 = SixteenPixels(__builtin_shufflevector(q1, q5, 0, 4, 2, 6));
  r3 = SixteenPixels(__builtin_shufflevector(q1, q5, 1, 5, 3, 7));
  r4 = SixteenPixels(__builtin_shufflevector(q2, q6, 0, 4, 2, 6));
  r5 = SixteenPixels(__builtin_shufflevector(q2, q6, 1, 5, 3, 7));
  r6 = SixteenPixels(__builtin_shufflevector(q3, q7, 0, 4, 2, 6));
  r7 = SixteenPixels(__builtin_shufflevector(q3, q7, 1, 5, 3, 7));
}

// turnedBlock for a 16x8 target block: source rows k and k + 8 make up
// register k.
template <class Operation>
[[gnu::always_inline]] inline void turnedBlockPair(uint16_t* target, ptrdiff_t targetRowStep, const uint16_t* source,
                                                   ptrdiff_t sourceRowStep, bool reverseRows) {
  const uint16_t* const second = source + 8 * sourceRowStep;
  const auto rowPair = [&](ptrdiff_t k) {
    return __builtin_shufflevector(load(source + k * sourceRowStep), load(second + k * sourceRowStep), 0, 1, 2, 3,
                                   4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  };
  SixteenPixels r0 = rowPair(0), r1 = rowPair(1), r2 = rowPair(2), r3 = rowPair(3), r4 = rowPair(4),
                r5 = rowPair(5), r6 = rowPair(6), r7 = rowPair(7);
  transposeHalves(r0, r1, r2, r3, r4, r5, r6, r7);
  const ptrdiff_t step = reverseRows ? -targetRowStep : targetRowStep;
  uint16_t* row = reverseRows ? target + 7 * targetRowStep : target;
  // Unrolled, so that the columns stay in registers.
#pragma GCC unroll 8
  for (SixteenPixels column : {r0, r1, r2, r3, r4, r5, r6, r7}) {
    storeAs(row, Operation::step(loadAs<SixteenPixels>(row), column));
    row += step;
  }
}

// Whole 8x8 blocks go through a register transpose, stepping along the
// source by whole blocks; the ragged right and bottom edges one pixel at a
// time.
template <class Operation>
[[gnu::always_inline]] inline void blitColumns(const Blit& blit) {
  const Mapping& map = blit.mapping;
  const ptrdiff_t targetRowStep = blit.target.pitch >> 1;
  // One step along i is one source row, upwards when v runs backwards.
  const ptrdiff_t sourceRowStep = map.reversesV ? -(blit.source.pitch >> 1) : blit.source.pitch >> 1;
  const int64_t blocksAlongI = (blit.i.end - blit.i.first) / 8;
  const int64_t blockEndI = blit.i.first + blocksAlongI * 8;
  const int64_t blockEndJ = blit.j.first + (blit.j.end - blit.j.first) / 8 * 8;
  const int64_t firstV = map.reversesV ? map.height - 1 - blit.i.first : blit.i.first;
  for (int64_t dj = blit.j.first; dj < blockEndJ; dj += 8) {
    // The eight target rows read source columns u .. u + 7 (reversed when u runs backwards).
    const int64_t firstU = map.reversesU ? map.width - 1 - (dj + 7) : dj;
    const uint16_t* source = blit.sourcePixel(firstU, firstV);
    uint16_t* target = blit.targetPixel(blit.i.first, dj);
    for (int64_t block = 0; block < blocksAlongI; ++block)
      turnedBlock<Operation>(target + 8 * block, targetRowStep, source + 8 * block * sourceRowStep, sourceRowStep,
                             map.reversesU);
    blitColumnsOneByOne<Operation>(blit, {blockEndI, blit.i.end}, {dj, dj + 8});
  }
  blitColumnsOneByOne<Operation>(blit, blit.i, {blockEndJ, blit.j.end});
}

// One band of eight target rows, `across` (8 or more) wide, in blocks the
// last of which may overlap the one before.
template <class Operation, class Pixels>
[[gnu::always_inline]] inline void turnedBand(uint16_t* target, ptrdiff_t targetRowStep, const uint16_t* source,
                                              ptrdiff_t sourceRowStep, int64_t across, bool reverseRows) {
  if constexpr (lanes<Pixels> == 16) {
    if (across >= 16) {
      for (int64_t k = 0;; k = std::min(k + 16, across - 16)) {
        turnedBlockPair<Operation>(target + k, targetRowStep, source + k * sourceRowStep, sourceRowStep, reverseRows);
        if (k == across - 16) return;
      }
    }
  }
  for (int64_t k = 0;; k = std::min(k + 8, across - 8)) {
    turnedBlock<Operation>(target + k, targetRowStep, source + k * sourceRowStep, sourceRowStep, reverseRows);
    if (k == across - 8) return;
  }
}

// blitColumns for an operation that may redo pixels: once the drawn
// rectangle is 8 or more each way, the last band of rows and the last
// block of each band overlap the ones before, so no pixel is left for a
// one-by-one edge.
template <class Operation, class Pixels>
[[gnu::always_inline]] inline void blitColumnsOverlapping(const Blit& blit) {
  const int64_t across = blit.i.end - blit.i.first, down = blit.j.end - blit.j.first;
  if (across < 8 || down < 8) return blitColumnsOneByOne<Operation>(blit, blit.i, blit.j);
  const Mapping& map = blit.mapping;
  const ptrdiff_t targetRowStep = blit.target.pitch >> 1;
  const ptrdiff_t sourceRowStep = map.reversesV ? -(blit.source.pitch >> 1) : blit.source.pitch >> 1;
  const int64_t firstV = map.reversesV ? map.height - 1 - blit.i.first : blit.i.first;
  for (int64_t band = 0;; band = std::min(band + 8, down - 8)) {
    const int64_t dj = blit.j.first + band;
    const int64_t firstU = map.reversesU ? map.width - 1 - (dj + 7) : dj;
    const uint16_t* const source = blit.sourcePixel(firstU, firstV);
    uint16_t* const target = blit.targetPixel(blit.i.first, dj);
    turnedBand<Operation, Pixels>(target, targetRowStep, source, sourceRowStep, across, map.reversesU);
    if (band == down - 8) break;
  }
}

template <class Operation, class Pixels>
[[gnu::always_inline]] inline void blitUnshared(const Blit& blit) {
  if (!blit.mapping.swapsAxes)
    blitRows<Operation, Pixels>(blit);
  else if constexpr (Operation::idempotent)
    blitColumnsOverlapping<Operation, Pixels>(blit);
  else
    blitColumns<Operation>(blit);
}

// An image drawn into itself: pixel by pixel in the source's own order, as
// a walk over the source region always went, so overlapping areas read
// what earlier steps wrote.
template <class Operation>
void blitInSourceOrder(const Blit& blit) {
  const Mapping& map = blit.mapping;
  const Span u = map.uFromDestination(blit.i, blit.j), v = map.vFromDestination(blit.i, blit.j);
  for (int64_t sv = v.first; sv < v.end; ++sv) {
    for (int64_t su = u.first; su < u.end; ++su) {
      const Span oneU{su, su + 1}, oneV{sv, sv + 1};
      const int64_t di = map.iFromSource(oneU, oneV).first, dj = map.jFromSource(oneU, oneV).first;
      Operation::pixel(*blit.targetPixel(di, dj), *blit.sourcePixel(su, sv));
    }
  }
}

bool storesOverlap(const Surface& a, const Surface& b) {
  const uint16_t* aEnd = a.pixels + a.elementCount();
  const uint16_t* bEnd = b.pixels + b.elementCount();
  return a.pixels < bEnd && b.pixels < aEnd;
}

void opaqueBlit(const Blit& blit) { blitUnshared<OpaqueCopy, EightPixels>(blit); }
void keyedBlit(const Blit& blit) { blitUnshared<KeyedCopy, EightPixels>(blit); }
void blendBlit(const Blit& blit) { blitUnshared<Argb4444Blend, EightPixels>(blit); }

bool wideBlitsAllowed = true;

#if defined(__x86_64__)
[[gnu::target("avx2")]] void opaqueBlitWide(const Blit& blit) { blitUnshared<OpaqueCopy, SixteenPixels>(blit); }
[[gnu::target("avx2")]] void keyedBlitWide(const Blit& blit) { blitUnshared<KeyedCopy, SixteenPixels>(blit); }

bool useWideBlits() {
  static const bool processorHasThem = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return wideBlitsAllowed && processorHasThem;
}
#else
void opaqueBlitWide(const Blit& blit) { opaqueBlit(blit); }
void keyedBlitWide(const Blit& blit) { keyedBlit(blit); }
bool useWideBlits() { return false; }
#endif

template <class Operation>
void runBlit(const Blit& blit) {
  if (storesOverlap(blit.target, blit.source))
    blitInSourceOrder<Operation>(blit);
  else if constexpr (std::is_same_v<Operation, OpaqueCopy>)
    useWideBlits() ? opaqueBlitWide(blit) : opaqueBlit(blit);
  else if constexpr (std::is_same_v<Operation, KeyedCopy>)
    useWideBlits() ? keyedBlitWide(blit) : keyedBlit(blit);
  else
    blendBlit(blit);
}

}  // namespace

uint32_t drawRegion(const Surface& target, const GraphicsState& state, const Surface* source, int32_t xSource,
                    int32_t ySource, int32_t width, int32_t height, int32_t transform, int32_t xDest, int32_t yDest,
                    int32_t anchor) {
  if (transform < 0 || transform > 7) return regioncheck::badTransform;
  const ClipBounds clip = effectiveClip(target, state);
  if (clip.isEmpty()) return 0;
  const Mapping mapping{(transform & 4) != 0, (transform & 2) != 0, (transform & 1) != 0, width, height};
  const int64_t drawnWidth = mapping.swapsAxes ? height : width;
  const int64_t drawnHeight = mapping.swapsAxes ? width : height;
  int64_t x = int64_t(xDest) + state.translateX, y = int64_t(yDest) + state.translateY;
  if (anchor & anchor::HCENTER)
    x -= drawnWidth >> 1;
  else if (anchor & anchor::RIGHT)
    x -= drawnWidth;
  if (anchor & anchor::VCENTER)
    y -= drawnHeight >> 1;
  else if (anchor & anchor::BOTTOM)
    y -= drawnHeight;

  Span i{std::max<int64_t>(0, clip.x1 - x), std::min<int64_t>(drawnWidth, clip.x2 - x)};
  Span j{std::max<int64_t>(0, clip.y1 - y), std::min<int64_t>(drawnHeight, clip.y2 - y)};
  if (i.isEmpty() || j.isEmpty()) return 0;
  if (!source || !source->isUsable()) return regioncheck::nullSource;

  // The region as the clip left it, checked against the source.
  Span u = mapping.uFromDestination(i, j), v = mapping.vFromDestination(i, j);
  uint32_t checks = 0;
  if (xSource + u.first < 0 || xSource + u.end > source->width) checks |= regioncheck::sourceX;
  if (ySource + v.first < 0 || ySource + v.end > source->height) checks |= regioncheck::sourceY;
  const int32_t pixelType = source->pixelType;
  if (pixelType != opaqueRgb565 && pixelType != keyedRgb565 && pixelType != argb4444)
    return checks | regioncheck::badPixelType;

  // Only what exists in the source is drawn.
  u = {std::max<int64_t>(u.first, -int64_t(xSource)), std::min<int64_t>(u.end, int64_t(source->width) - xSource)};
  v = {std::max<int64_t>(v.first, -int64_t(ySource)), std::min<int64_t>(v.end, int64_t(source->height) - ySource)};
  if (u.isEmpty() || v.isEmpty()) return checks;
  const Blit blit{target, *source, mapping, x, y, xSource, ySource, mapping.iFromSource(u, v), mapping.jFromSource(u, v)};
  if (pixelType == opaqueRgb565)
    runBlit<OpaqueCopy>(blit);
  else if (pixelType == keyedRgb565)
    runBlit<KeyedCopy>(blit);
  else
    runBlit<Argb4444Blend>(blit);
  return checks;
}

void allowWideBlits(bool allowed) { wideBlitsAllowed = allowed; }

uint32_t drawImage(const Surface& target, const GraphicsState& state, const Surface* image, int32_t x, int32_t y,
                   int32_t anchor) {
  if (!image) return regioncheck::nullSource;
  return drawRegion(target, state, image, 0, 0, image->width, image->height, transform::TRANS_NONE, x, y, anchor);
}

}  // namespace raster
