// The kernels against the literal reference, bit for bit, over random
// sizes, clips, translations, colours, anchors, transforms and pixel types,
// on guarded surfaces whose guard bands must stay as they were.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/lcdui/raster/DrawRegion.h"
#include "runtime/lcdui/raster/DrawRgb.h"
#include "runtime/lcdui/raster/Fill.h"
#include "runtime/lcdui/raster/Line.h"
#include "runtime/lcdui/raster/Shapes.h"
#include "tests/runtime/raster_reference.h"
#include "tests/runtime/raster_test_surface.h"

namespace {

// Every random choice in a run comes from this one seeded mt19937. Each case draws a varying
// number of values, so a failing case number can only be reproduced by replaying all the cases
// before it in the same order.
class Randomness {
 public:
  explicit Randomness(uint32_t seed) : m_engine(seed) {}
  // Inclusive at both ends, as uniform_int_distribution is, and low must not exceed high;
  // between(0, 5) can return 0 or 5.
  int32_t between(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(m_engine); }
  // True with probability 1/n, when the draw from 0..n-1 is 0; n must be at least 1.
  bool oneIn(int n) { return between(0, n - 1) == 0; }
  uint32_t word() { return uint32_t(m_engine()); }
  // Mostly near the target, now and then anywhere at all.
  int32_t coordinate(int32_t low, int32_t high) {
    // One time in twelve, take an extreme from the table: both ends of int32, values a few steps
    // inside them, and ±100000. These push the kernels' arithmetic towards overflow.
    if (oneIn(12)) {
      static const int32_t far[] = {INT32_MIN, INT32_MIN + 7, -100000, 100000, INT32_MAX - 3, INT32_MAX};
      return far[between(0, 5)];
    }
    return between(low, high);
  }
  // One time in four the alpha is a fully random byte. Otherwise it comes from the table, where
  // 0xFF fills three of eight entries and the rest sit at the edges 0x00, 0x01, 0x7F, 0x80 and
  // 0xFE. The low 24 bits always come from a fresh word.
  uint32_t colour() {
    static const uint32_t alphas[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF, 0xFF, 0xFF};
    const uint32_t alpha = oneIn(4) ? word() >> 24 : alphas[between(0, 7)];
    return alpha << 24 | (word() & 0xFFFFFF);
  }
  uint16_t pixel(int32_t pixelType) {
    // On keyed surfaces a third of the pixels are the transparent key, so keyed sources have
    // holes.
    if (pixelType == raster::keyedRgb565 && oneIn(3)) return raster::transparentKey;
    return uint16_t(word());
  }

 private:
  std::mt19937 m_engine;
};

// Writes only the visible width by height through at(), so the guard bands keep whatever the
// surface was built with.
void fillRandomly(GuardedSurface& canvas, Randomness& random) {
  for (int y = 0; y < canvas.surface.height; ++y)
    for (int x = 0; x < canvas.surface.width; ++x) canvas.at(x, y) = random.pixel(canvas.surface.pixelType);
}

// The values index operationNames, so both lists must keep the same order. operationCount must
// stay last, because runCase picks between(0, operationCount - 1).
enum Operation { fillRectOp, drawLineOp, drawRectOp, drawArcOp, fillArcOp, fillTriangleOp, drawRgbOp, drawRegionOp,
                 drawImageOp, selfDrawOp, operationCount };

const char* const operationNames[] = {"fillRect", "drawLine", "drawRect", "drawArc", "fillArc", "fillTriangle",
                                      "drawRGB", "drawRegion", "drawImage", "drawRegion into itself"};

// One random case: the same call on two copies of one target.
void runCase(Randomness& random, int caseNumber) {
  // Now and then wide enough for the long-run paths of fills and copies.
  const int width = random.oneIn(10) ? random.between(60, 150) : random.between(1, 33);
  const int height = random.between(1, 20);
  const int operation = random.between(0, operationCount - 1);
  // Only drawRGB is ever aimed at an ARGB4444 target, one time in three; every other operation
  // draws into opaque RGB565.
  const int32_t targetType = operation == drawRgbOp && random.oneIn(3) ? raster::argb4444 : raster::opaqueRgb565;
  GuardedSurface fast(width, height, targetType);
  fillRandomly(fast, random);
  // The copy is taken after the random fill, so both targets start with identical pixels and
  // identical guards.
  GuardedSurface literal(fast);
  // The state is built from fast's surface and then used for both calls. The two surfaces have the
  // same size, so the clip it computes fits literal as well.
  raster::GraphicsState state = raster::makeGraphicsState(fast.surface);
  // Three cases in four set a random clip, which may start off the surface or have a negative
  // size; the rest keep the clip that makeGraphicsState gave.
  if (!random.oneIn(4))
    raster::setClip(state, fast.surface, random.between(-5, width), random.between(-5, height),
                    random.between(-2, width + 5), random.between(-2, height + 5));
  raster::translate(state, random.between(-20, 20), random.between(-20, 20));
  // Assigned directly rather than through setColor, so the alpha can take any value, including 0
  // and partial ones.
  state.colour = random.colour();

  // These stay 0 for operations whose results are not compared. For drawRGB, drawImage and
  // drawRegion they hold the returned check flags, which must agree.
  uint32_t fastChecks = 0, literalChecks = 0;
  const raster::Surface& a = fast.surface;
  const raster::Surface& b = literal.surface;
  switch (operation) {
    case fillRectOp: {
      const int32_t x = random.coordinate(-30, width + 10), y = random.coordinate(-30, 30);
      const int32_t w = random.coordinate(-3, width + 20), h = random.coordinate(-3, 30);
      raster::fillRect(a, state, x, y, w, h);
      reference::fillRect(b, state, x, y, w, h);
      break;
    }
    case drawLineOp: {
      const int32_t x1 = random.coordinate(-40, 70), y1 = random.coordinate(-40, 60);
      const int32_t x2 = random.coordinate(-40, 70), y2 = random.coordinate(-40, 60);
      raster::drawLine(a, state, x1, y1, x2, y2);
      reference::drawLine(b, state, x1, y1, x2, y2);
      break;
    }
    case drawRectOp: {
      const int32_t x = random.coordinate(-30, 40), y = random.coordinate(-30, 30);
      // Unlike fillRect, the sizes come from between, so they never take the extreme values;
      // negatives go down only to -5.
      const int32_t w = random.between(-5, 40), h = random.between(-5, 30);
      raster::drawRect(a, state, x, y, w, h);
      reference::drawRect(b, state, x, y, w, h);
      break;
    }
    case drawArcOp:
    case fillArcOp: {
      const int32_t x = random.between(-30, 40), y = random.between(-30, 30);
      const int32_t w = random.between(-6, 70), h = random.between(-6, 60);
      // Half the time the angle is a multiple of 90 between -450 and 450, so it lands exactly on
      // quadrant edges; otherwise it is any whole angle in ±800.
      const int32_t start = random.oneIn(2) ? 90 * random.between(-5, 5) : random.between(-800, 800);
      const int32_t arc = random.oneIn(2) ? 90 * random.between(-5, 5) : random.between(-800, 800);
      const bool filled = operation == fillArcOp;
      if (filled)
        raster::fillArc(a, state, x, y, w, h, start, arc);
      else
        raster::drawArc(a, state, x, y, w, h, start, arc);
      // The reference takes a filled flag, so one literal routine checks both kernels.
      reference::drawArc(b, state, x, y, w, h, start, arc, filled);
      break;
    }
    case fillTriangleOp: {
      int32_t v[6];
      for (int32_t& value : v) value = random.between(-60, 80);
      raster::fillTriangle(a, state, v[0], v[1], v[2], v[3], v[4], v[5]);
      reference::fillTriangle(b, state, v[0], v[1], v[2], v[3], v[4], v[5]);
      break;
    }
    case drawRgbOp: {
      // The array's length, 0..300, is chosen apart from w, h, scan and offset, so the requested
      // area can run past the data.
      std::vector<int32_t> data(size_t(random.between(0, 300)));
      for (int32_t& element : data) element = int32_t(random.colour());
      const int32_t w = random.between(-2, 30), h = random.between(-2, 20);
      // Usually scan is w to w + 3. One time in eight it is arbitrary: possibly negative, smaller
      // than w, or extreme.
      const int32_t scan = random.oneIn(8) ? random.coordinate(-40, 40) : w + random.between(0, 3);
      const int32_t offset = random.oneIn(6) ? random.coordinate(-50, 300) : random.between(0, 20);
      const int32_t x = random.coordinate(-20, 30), y = random.coordinate(-20, 20);
      const bool processAlpha = random.oneIn(2);
      // One time in fifty the pointer is null while the size passed stays the vector's length.
      const int32_t* rgb = random.oneIn(50) ? nullptr : data.data();
      fastChecks = raster::drawRGB(a, state, rgb, data.size(), offset, scan, x, y, w, h, processAlpha);
      literalChecks = reference::drawRGB(b, state, rgb, data.size(), offset, scan, x, y, w, h, processAlpha);
      break;
    }
    case drawRegionOp:
    case drawImageOp:
    case selfDrawOp: {
      const int32_t sourceType = random.between(0, 2);
      GuardedSurface source(random.oneIn(10) ? random.between(60, 150) : random.between(1, 21), random.between(1, 21),
                            sourceType);
      fillRandomly(source, random);
      // A fixed table of anchor bit masks, from no bits to four set, one of which is uniformly
      // chosen.
      static const int32_t anchors[] = {0, 1 | 2, 8 | 32, 4 | 16, 1 | 32, 8 | 2, 1 | 8 | 2 | 32, 64};
      const int32_t anchor = anchors[random.between(0, 7)];
      const int32_t x = random.coordinate(-25, width + 10), y = random.coordinate(-25, 35);
      // drawImage is checked against the reference drawRegion of the whole source with transform
      // 0. With a null source the expected flag is regioncheck::nullSource, and literal is not
      // drawn on, so the kernel must leave fast unchanged.
      if (operation == drawImageOp) {
        const bool none = random.oneIn(50);
        fastChecks = raster::drawImage(a, state, none ? nullptr : &source.surface, x, y, anchor);
        literalChecks = none ? raster::regioncheck::nullSource
                             : reference::drawRegion(b, state, &source.surface, 0, 0, source.surface.width,
                                                     source.surface.height, 0, x, y, anchor);
        break;
      }
      const bool self = operation == selfDrawOp;
      // Both copies switch to the random source type together, so they stay equal before the draw.
      if (self) {
        fast.surface.pixelType = literal.surface.pixelType = sourceType;
      }
      // In the self case each call reads from the very surface it writes, so source and
      // destination overlap.
      const raster::Surface& sourceA = self ? a : source.surface;
      const raster::Surface& sourceB = self ? b : source.surface;
      // One time in forty the transform is drawn from -2..12, which includes values outside 0..7.
      const int32_t transform = random.oneIn(40) ? random.between(-2, 12) : random.between(0, 7);
      // Four times in five the origin lies inside the source; otherwise it may lie anywhere,
      // including the extremes.
      const int32_t xs = random.oneIn(5) ? random.coordinate(-10, 25) : random.between(0, sourceA.width - 1);
      const int32_t ys = random.oneIn(5) ? random.coordinate(-10, 25) : random.between(0, sourceA.height - 1);
      const int32_t w = random.oneIn(8) ? random.coordinate(-3, 30) : random.between(1, sourceA.width);
      const int32_t h = random.oneIn(8) ? random.coordinate(-3, 30) : random.between(1, sourceA.height);
      const bool none = random.oneIn(50);
      fastChecks = raster::drawRegion(a, state, none ? nullptr : &sourceA, xs, ys, w, h, transform, x, y, anchor);
      literalChecks = reference::drawRegion(b, state, none ? nullptr : &sourceB, xs, ys, w, h, transform, x, y, anchor);
      break;
    }
  }
  // ASSERT_* in this void helper returns only from runCase, which is why the test checks
  // HasFatalFailure after each call. Guards are checked first, so an overrun is reported before
  // any pixel mismatch.
  ASSERT_TRUE(fast.guardsIntact()) << "case " << caseNumber << " " << operationNames[operation];
  ASSERT_EQ(fastChecks, literalChecks) << "case " << caseNumber << " " << operationNames[operation];
  ASSERT_TRUE(fast == literal) << "case " << caseNumber << " " << operationNames[operation] << "\nkernel:\n"
                               << fast.dump() << "reference:\n" << literal.dump();
}

}  // namespace

TEST(RasterDifferential, KernelsMatchTheLiteralRulesBitForBit) {
  constexpr int caseCount = 200000;
  // A fixed seed gives the same 200000 cases on every run.
  Randomness random(20261210);
  for (int caseNumber = 0; caseNumber < caseCount; ++caseNumber) {
    runCase(random, caseNumber);
    if (HasFatalFailure()) return;
  }
}

// drawRegion's block and row paths with each vector width: every transform
// of sources just under, at and over the block sizes, whole or in part,
// clipped on each side, against the literal walk. Keyed sources have holes.
TEST(RasterDifferential, DrawRegionBlockPathsMatchTheLiteralWalk) {
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{1, 1}, {7, 9}, {8, 8}, {9, 17}, {15, 16}, {16, 8}, {17, 23}, {32, 32}, {33, 31}, {47, 20}};
  struct Insets {
    int left, top, right, bottom;  // of the clip from the drawn rectangle; negative ones leave room around it
  };
  // The first inset leaves four pixels of clip around the drawn rectangle; the others cut into it
  // from one, two or all sides.
  const Insets clips[] = {{-4, -4, -4, -4}, {3, 1, 0, 0}, {0, 0, 5, 2}, {2, 3, 4, 1}, {9, 0, 0, 9}};
  // The destructor switches wide blits back on even when an ASSERT leaves the test early, so later
  // tests never run with them off.
  struct WideBlitsBack {
    ~WideBlitsBack() { raster::allowWideBlits(true); }
  } wideBlitsBack;
  Randomness random(1117);
  for (const bool wide : {true, false}) {
    raster::allowWideBlits(wide);
    for (const Size& size : sizes) {
      for (int32_t pixelType = 0; pixelType < 3; ++pixelType) {
        GuardedSurface source(size.width, size.height, pixelType);
        fillRandomly(source, random);
        for (int32_t transform = 0; transform < 8; ++transform) {
          for (const Insets& inset : clips) {
            for (const bool part : {false, true}) {
              // A part starts one pixel in, so its rows do not start where the store's do.
              const int32_t xs = part ? 1 : 0, ys = part ? 1 : 0;
              // For the 1x1 source the part is 0x0, and the next line skips it.
              const int32_t w = size.width - xs, h = size.height - ys;
              if (w < 1 || h < 1) continue;
              // Transforms 4..7 swap the drawn sides. A 9x17 source taken in part gives w 8 and h
              // 16, which draw 16 wide and 8 tall.
              const int32_t drawnWidth = transform < 4 ? w : h, drawnHeight = transform < 4 ? h : w;
              // Anchor 0 is passed with this fixed point. The 61x60 target has room for the
              // largest drawn side, 47, plus the 4-pixel clip margin, whichever way round.
              constexpr int32_t x = 6, y = 5;
              GuardedSurface fast(61, 60);
              fillRandomly(fast, random);
              GuardedSurface literal(fast);
              raster::GraphicsState state = raster::makeGraphicsState(fast.surface);
              // The clip is the drawn rectangle moved in by the insets. For a 16-wide draw with
              // inset {2, 3, 4, 1}, it starts at x 8 and is 10 wide.
              raster::setClip(state, fast.surface, x + inset.left, y + inset.top,
                              drawnWidth - inset.left - inset.right, drawnHeight - inset.top - inset.bottom);
              const uint32_t fastChecks =
                  raster::drawRegion(fast.surface, state, &source.surface, xs, ys, w, h, transform, x, y, 0);
              const uint32_t literalChecks =
                  reference::drawRegion(literal.surface, state, &source.surface, xs, ys, w, h, transform, x, y, 0);
              const std::string where = "wide " + std::to_string(wide) + ", " + std::to_string(w) + "x" +
                                        std::to_string(h) + ", type " + std::to_string(pixelType) + ", transform " +
                                        std::to_string(transform) + ", clip inset " + std::to_string(inset.left) +
                                        "," + std::to_string(inset.top) + "," + std::to_string(inset.right) + "," +
                                        std::to_string(inset.bottom);
              ASSERT_EQ(fastChecks, literalChecks) << where;
              ASSERT_TRUE(fast.guardsIntact()) << where;
              ASSERT_TRUE(fast == literal) << where << "\nkernel:\n" << fast.dump() << "reference:\n" << literal.dump();
            }
          }
        }
      }
    }
  }
}
