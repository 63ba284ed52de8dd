#include "runtime/lcdui/raster/PixelRows.h"

#include <cstring>
#include <cwchar>

#include "runtime/lcdui/raster/Blend.h"
#include "runtime/lcdui/raster/EightPixels.h"
#include "runtime/lcdui/raster/Surface.h"
#include "runtime/lcdui/raster/WideVectors.h"

namespace raster {
namespace {

constexpr size_t longRun = 64;

}  // namespace

void fillPixels(uint16_t* destination, size_t count, uint16_t value) {
  if (count < 8) {
    for (size_t i = 0; i < count; ++i) destination[i] = value;
    return;
  }
  // Long runs go to the C library's wide fill, which picks the widest
  // stores the processor has; pixels go in pairs from a 4-byte boundary.
  static_assert(sizeof(wchar_t) == 4);
  if (count >= longRun) {
    if (reinterpret_cast<uintptr_t>(destination) & 2) {
      *destination++ = value;
      --count;
    }
    std::wmemset(reinterpret_cast<wchar_t*>(destination), wchar_t(uint32_t(value) * 0x10001u), count / 2);
    if (count & 1) destination[count - 1] = value;
    return;
  }
  const EightPixels pattern = EightPixels{} + value;
  uint16_t* const end = destination + count;
  while (end - destination >= 32) {
    store(destination, pattern);
    store(destination + 8, pattern);
    store(destination + 16, pattern);
    store(destination + 24, pattern);
    destination += 32;
  }
  while (end - destination >= 8) {
    store(destination, pattern);
    destination += 8;
  }
  // Filling twice is harmless, so the tail is one overlapping store.
  if (destination != end) store(end - 8, pattern);
}

// Thirty-two pixels a step (four registers of SSE2, two of AVX2, one of
// AVX-512).
using WidePixels = uint16_t __attribute__((vector_size(64)));
using WideFields = int16_t __attribute__((vector_size(64)));

[[gnu::always_inline]] inline void blendWide(uint16_t* destination, const uint16_t* from) {
  WidePixels source, target;
  std::memcpy(&source, from, sizeof source);
  std::memcpy(&target, destination, sizeof target);
  blendLanes<WidePixels, WideFields>(target, source);
  std::memcpy(destination, &target, sizeof target);
}

WITH_WIDE_VECTORS void blendArgb4444Pixels(uint16_t* destination, const uint16_t* source, size_t count) {
  if (count < 8) {
    for (size_t i = 0; i < count; ++i) destination[i] = blendArgb4444(destination[i], source[i]);
    return;
  }
  // A ragged end is the last eight pixels blended from the target as it is
  // now, stored after the loop: the pixels it shares with the loop's last
  // step come out the same, since each pixel's blend reads only itself.
  const size_t whole = count & ~size_t(7);
  EightPixels last{};
  if (whole != count) last = blendStep(load(destination + count - 8), load(source + count - 8));
  size_t i = 0;
  for (; i + 32 <= whole; i += 32) blendWide(destination + i, source + i);
  for (; i != whole; i += 8) store(destination + i, blendStep(load(destination + i), load(source + i)));
  if (whole != count) store(destination + count - 8, last);
}

}  // namespace raster
