// Golden cases of the drawing kernels: state, fills, lines, arcs, triangles
// and round rectangles on small guarded targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "runtime/lcdui/raster/Blend.h"
#include "runtime/lcdui/raster/Fill.h"
#include "runtime/lcdui/raster/GraphicsState.h"
#include "runtime/lcdui/raster/Line.h"
#include "runtime/lcdui/raster/PixelRows.h"
#include "runtime/lcdui/raster/Shapes.h"
#include "tests/runtime/raster_test_surface.h"

using namespace raster;

namespace {

// Pure red in RGB565: the five red bits set and the green and blue bits clear.
constexpr uint16_t red565 = 0xF800;

// Counts only the visible area, never the guard bands.
int countPixels(const GuardedSurface& canvas, uint16_t value) {
  int count = 0;
  for (int y = 0; y < canvas.surface.height; ++y)
    for (int x = 0; x < canvas.surface.width; ++x) count += canvas.at(x, y) == value;
  return count;
}

// A set lets tests compare exact shapes, and check symmetry by looking up mirrored points.
std::set<std::pair<int, int>> pixelsOf(const GuardedSurface& canvas, uint16_t value) {
  std::set<std::pair<int, int>> pixels;
  for (int y = 0; y < canvas.surface.height; ++y)
    for (int x = 0; x < canvas.surface.width; ++x)
      if (canvas.at(x, y) == value) pixels.insert({x, y});
  return pixels;
}

// A guarded target with a state whose colour is opaque red. Because setColor forces the alpha to
// 0xFF, every kernel draw lands exactly as red565 with no blending.
struct Painter {
  GuardedSurface canvas;
  GraphicsState state;
  explicit Painter(int width = 16, int height = 12, uint16_t fill = 0)
      : canvas(width, height, opaqueRgb565, fill), state(makeGraphicsState(canvas.surface)) {
    setColor(state, 0xFF0000);
  }
  const Surface& target() const { return canvas.surface; }
};

}  // namespace

TEST(RasterState, SetColorForcesAlphaAndReportsEachComponentOutOfRange) {
  GraphicsState state;
  // The top byte of the argument is dropped and replaced by 0xFF.
  setColor(state, 0x12345678);
  EXPECT_EQ(state.colour, 0xFF345678u);
  EXPECT_EQ(setColor(state, 1, 2, 3), 0u);
  EXPECT_EQ(state.colour, 0xFF010203u);
  // Each out-of-range component sets its own flag, and in-range ones such as 1, 2, 3 return 0.
  EXPECT_EQ(setColor(state, 256, -1, 300), colourcheck::red | colourcheck::green | colourcheck::blue);
  // Not masked: components spill as they always did.
  EXPECT_EQ(state.colour, 0xFF000000u | (256u << 16) | (uint32_t(-1) << 8) | 300u);
}

TEST(RasterState, ClipIsBoundedByTheTargetAndReadBackRelativeToTheTranslation) {
  GuardedSurface canvas(20, 10);
  GraphicsState state = makeGraphicsState(canvas.surface);
  // A fresh state has colour 0, so alpha 0; a later test shows that such draws change nothing.
  EXPECT_EQ(state.colour, 0u);
  translate(state, 5, 3);
  // The translation moves the rectangle to x -5, y -7; it is then cut to the target, so x covers
  // 0..20 and y covers 0..1, since -7 + 8 = 1.
  setClip(state, canvas.surface, -10, -10, 100, 8);
  EXPECT_EQ(state.clipX1, 0);
  EXPECT_EQ(state.clipY1, 0);
  EXPECT_EQ(state.clipX2, 20);
  EXPECT_EQ(state.clipY2, 1);
  // The getters subtract the translation: 0 - 5 = -5 and 0 - 3 = -3.
  EXPECT_EQ(getClipX(state), -5);
  EXPECT_EQ(getClipY(state), -3);
  EXPECT_EQ(getClipWidth(state), 20);
  EXPECT_EQ(getClipHeight(state), 1);

  setClip(state, canvas.surface, 0, 0, 10, 5);  // absolute 5..15, 3..8
  clipRect(state, canvas.surface, 2, -1, 20, 3);  // absolute 7..27, 2..5
  // The new rectangle is intersected with the old one: x 7..27 with 5..15 gives 7..15, and y 2..5
  // with 3..8 gives 3..5.
  EXPECT_EQ(state.clipX1, 7);
  EXPECT_EQ(state.clipY1, 3);
  EXPECT_EQ(state.clipX2, 15);
  EXPECT_EQ(state.clipY2, 5);

  // Far values saturate instead of wrapping round to the other side.
  translate(state, 0x7FFFFFF0, 0);
  // The clip lands far to the right of the target, so its width reads as empty.
  setClip(state, canvas.surface, 0x7FFFFFF0, 0, 100, 100);
  EXPECT_LE(getClipWidth(state), 0);
  // resetForPaint restores opaque white, the full clip and no translation.
  resetForPaint(state, canvas.surface);
  EXPECT_EQ(state.colour, 0xFFFFFFFFu);
  EXPECT_EQ(getClipWidth(state), 20);
  EXPECT_EQ(state.translateX, 0);
}

TEST(RasterFillRect, ClipsAtTheEdgesAndDrawsNothingForEmptySizes) {
  struct Case {
    int x, y, width, height;
    int expectedPixels;
  };
  // Each case gives the expected pixel count. The 3x4 at (2,2) paints 12; the 4x4 at (-2,-2) is
  // cut to 2x2; the one at (14,0) keeps 2 columns of 2 rows; the one at (0,11) keeps 1 row of 3.
  // The last two have right edges at 0 and beyond int32, and paint nothing.
  const Case cases[] = {
      {2, 2, 3, 4, 12},   {2, 2, 0, 4, 0},     {2, 2, 3, -1, 0},  {-2, -2, 4, 4, 4}, {-5, 0, 5, 5, 0},
      {14, 0, 5, 2, 4},   {16, 0, 5, 5, 0},    {0, 11, 3, 9, 3},  {0, 0, 16, 12, 192},
      {-0x7FFFFFFF, 0, 0x7FFFFFFF, 1, 0},     {0x7FFFFFF0, 0, 0x7FFFFFFF, 1, 0},
  };
  for (const Case& c : cases) {
    Painter painter;
    fillRect(painter.target(), painter.state, c.x, c.y, c.width, c.height);
    EXPECT_EQ(countPixels(painter.canvas, red565), c.expectedPixels) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    EXPECT_TRUE(painter.canvas.guardsIntact());
  }
}

TEST(RasterFillRect, TouchingTheClipsRightEdgeIsCutThere) {
  Painter painter;
  // The clip is set before the translation, so it stays at absolute 2..8 while the fill starts at
  // absolute (1,1). The fill is cut to 6x6, and column 8 stays clear because the clip's right edge
  // is exclusive.
  setClip(painter.state, painter.target(), 2, 2, 6, 6);
  translate(painter.state, 1, 1);
  fillRect(painter.target(), painter.state, 0, 0, 100, 100);
  EXPECT_EQ(pixelsOf(painter.canvas, red565).size(), 36u);
  EXPECT_EQ(painter.canvas.at(7, 7), red565);
  EXPECT_EQ(painter.canvas.at(8, 7), 0);
  EXPECT_EQ(painter.canvas.at(2, 2), red565);
  EXPECT_EQ(painter.canvas.at(1, 1), 0);
}

TEST(RasterFillRect, RunsOfEveryLengthAndAlignmentStopAtTheirEnds) {
  // Widths 1..19 step by 1, then 20, 27 and on up to 139; the start x of 0..3 varies the alignment
  // of each run.
  for (int width = 1; width <= 140; width += width < 20 ? 1 : 7) {
    for (int x = 0; x < 4; ++x) {
      Painter painter(150, 3);
      fillRect(painter.target(), painter.state, x, 1, width, 1);
      ASSERT_EQ(countPixels(painter.canvas, red565), width);
      ASSERT_EQ(painter.canvas.at(x, 1), red565);
      ASSERT_EQ(painter.canvas.at(x + width - 1, 1), red565);
      ASSERT_TRUE(painter.canvas.guardsIntact());
    }
  }
  // A store without padding fills as one run; the words around it stay.
  std::vector<uint16_t> store(2 + 100 * 7 + 2, 0x5555);
  const Surface unpadded{store.data() + 2, 100, 7, 200, opaqueRgb565};
  GraphicsState state = makeGraphicsState(unpadded);
  setColor(state, 0xFF0000);
  fillRect(unpadded, state, 0, 1, 100, 5);
  EXPECT_EQ(std::count(store.begin(), store.end(), red565), 500);
  EXPECT_EQ(store[2 + 100], red565);
  EXPECT_EQ(store[2 + 99], 0x5555);
  EXPECT_EQ(store[2 + 600], 0x5555);
}

TEST(RasterFillRect, TranslucentColoursBlendByTheFillFormula) {
  struct Case {
    uint32_t colour;
    uint16_t before;
    uint16_t after;
  };
  // The fill blends each destination field as d * (256 - a) >> 8 plus the 8-bit colour component *
  // a, shifted right 11 for 5-bit fields and 10 for the 6-bit green. In the last case red gives 16
  // * 192 >> 8 = 12, plus 0x10 * 64 >> 11 = 0, so 12.
  const Case cases[] = {
      {0x00FFFFFF, 0x1234, 0x1234},                    // alpha 0: untouched
      {0x80FFFFFF, 0x0000, (15 << 11) | (31 << 5) | 15},  // 255 * 128 >> 11 = 15
      {0x80FFFFFF, 0xFFFF, (30 << 11) | (62 << 5) | 30},  // 15 + 15, 31 + 31
      {0xFEFFFFFF, 0x0000, (31 << 11) | (63 << 5) | 31},
      {0xFE000000, 0xFFFF, 0x0000},
      {0x40102030, 0x8410, ((16 * 192 >> 8) + (0x10 * 64 >> 11)) << 11 | ((32 * 192 >> 8) + (0x20 * 64 >> 10)) << 5 |
                               ((16 * 192 >> 8) + (0x30 * 64 >> 11))},
  };
  for (const Case& c : cases) {
    Painter painter(4, 4, c.before);
    painter.state.colour = c.colour;
    fillRect(painter.target(), painter.state, 0, 0, 4, 4);
    EXPECT_EQ(painter.canvas.at(3, 3), c.after) << std::hex << c.colour;
    EXPECT_EQ(countPixels(painter.canvas, c.after), 16);
  }
}

TEST(RasterBlend, FormulasAtTheEndsAndMidpoints) {
  // Lines and drawRGB: d + floor((s - d) * a / 256), floor rounding down.
  EXPECT_EQ(blendTowardsRgb565(0x0000, 0xFFFF, 128), (15 << 11) | (31 << 5) | 15);
  EXPECT_EQ(blendTowardsRgb565(0xFFFF, 0x0000, 128), (15 << 11) | (31 << 5) | 15);  // 31 - 16
  // Shifting a negative difference rounds down, so a move of less than one step still moves the
  // field by one.
  EXPECT_EQ(blendTowardsRgb565(0x0841, 0x0000, 1), 0x0020);  // -1 * 1 >> 8 = -1, -2 * 1 >> 8 = -1
  EXPECT_EQ(blendTowardsRgb565(0x1234, 0xFFFF, 0), 0x1234);
  EXPECT_EQ(blendTowardsRgb565(0x0000, 0xFFFF, 255), (30 << 11) | (62 << 5) | 30);
  // ARGB4444: opaque white over black lands short of white.
  EXPECT_EQ(blendArgb4444(0x0000, 0xFFFF), (29 << 11) | (59 << 5) | 29);
  // A source whose top nibble is 0 leaves the target as it was.
  EXPECT_EQ(blendArgb4444(0x1234, 0x0FFF), 0x1234);
  EXPECT_EQ(blendArgb4444(0xFFFF, 0x8000), ((31 + ((0 - 31) * 136 >> 8)) << 11) | ((63 + ((0 - 63) * 136 >> 8)) << 5) |
                                               (31 + ((0 - 31) * 136 >> 8)));
}

// The row kernel takes wide steps and finishes a ragged end with eight
// pixels that overlap its last step; every pixel must still be blended
// exactly once, by the pixel formula, and nothing past the row touched.
TEST(RasterBlend, Argb4444RowsMatchThePixelFormulaAtEveryLengthAndStart) {
  // make builds source pixel k; only the pattern kind uses k, making runs of five that alternate
  // between holes and opaque pixels.
  struct Sources {
    const char* name;
    uint16_t (*make)(std::mt19937&, size_t);
  };
  const Sources kinds[] = {
      {"alpha 0", [](std::mt19937& random, size_t) { return uint16_t(random() & 0x0FFF); }},
      {"alpha 15", [](std::mt19937& random, size_t) { return uint16_t(0xF000 | (random() & 0x0FFF)); }},
      {"one translucent colour", [](std::mt19937&, size_t) { return uint16_t(0x8369); }},
      {"mixed", [](std::mt19937& random, size_t) { return uint16_t(random()); }},
      {"holes and opaque runs",
       [](std::mt19937& random, size_t k) { return uint16_t((k / 5 % 2 ? 0xF000 : 0) | (random() & 0x0FFF)); }},
  };
  std::mt19937 random(11);
  // Both buffers carry 40 extra pixels after the run; they are compared too, so a write past count
  // shows up as a mismatch.
  constexpr size_t guard = 40;
  for (const Sources& kind : kinds) {
    for (size_t count = 0; count <= 100; ++count) {
      // Starting 0..2 pixels in shifts the alignment of both pointers.
      for (size_t start = 0; start < 3; ++start) {
        std::vector<uint16_t> source(start + count + guard), target(start + count + guard);
        for (size_t k = 0; k < source.size(); ++k) source[k] = kind.make(random, k);
        for (uint16_t& pixel : target) pixel = uint16_t(random());
        std::vector<uint16_t> expected = target;
        for (size_t k = start; k < start + count; ++k) expected[k] = blendArgb4444(target[k], source[k]);
        blendArgb4444Pixels(target.data() + start, source.data() + start, count);
        ASSERT_EQ(target, expected) << kind.name << ", " << count << " pixels from " << start;
      }
    }
  }
}

TEST(RasterLine, OnePointAndZeroSizedRectangleSetOnePixel) {
  Painter painter;
  drawLine(painter.target(), painter.state, 3, 4, 3, 4);
  // A zero-length line still sets its one point, and a 0x0 rectangle sets one pixel.
  EXPECT_EQ(pixelsOf(painter.canvas, red565), (std::set<std::pair<int, int>>{{3, 4}}));
  Painter rectangle;
  drawRect(rectangle.target(), rectangle.state, 5, 6, 0, 0);
  EXPECT_EQ(pixelsOf(rectangle.canvas, red565), (std::set<std::pair<int, int>>{{5, 6}}));
}

TEST(RasterLine, BresenhamWalksTheMajorAxisAndTiesWalkAlongX) {
  Painter painter;
  // From (0,0) to (5,2), x is the major axis, with one pixel per column; y rises at the columns
  // where 0.4 per step rounds up, at x 2 and x 4.
  drawLine(painter.target(), painter.state, 0, 0, 5, 2);
  EXPECT_EQ(pixelsOf(painter.canvas, red565),
            (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}));
  Painter steep;
  // Here y is the major axis, giving one pixel per row, 6 in all, and both end points included.
  drawLine(steep.target(), steep.state, 2, 5, 0, 0);
  EXPECT_EQ(pixelsOf(steep.canvas, red565).size(), 6u);
  EXPECT_EQ(steep.canvas.at(2, 5), red565);
  EXPECT_EQ(steep.canvas.at(0, 0), red565);
  Painter diagonal;
  // Equal steps form the tie case; it still gives exactly one pixel per column, 4 in all.
  drawLine(diagonal.target(), diagonal.state, 0, 3, 3, 0);
  EXPECT_EQ(pixelsOf(diagonal.canvas, red565), (std::set<std::pair<int, int>>{{0, 3}, {1, 2}, {2, 1}, {3, 0}}));
}

TEST(RasterLine, DrawRectCoversOneMorePixelEachWay) {
  Painter painter;
  // Width 3 and height 2 paint columns 1..4 and rows 1..3: four top, four bottom and two side
  // pixels.
  drawRect(painter.target(), painter.state, 1, 1, 3, 2);
  EXPECT_EQ(pixelsOf(painter.canvas, red565),
            (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}));
}

TEST(RasterLine, TranslucentLineMovesEachFieldTowardsTheColour) {
  Painter painter(8, 4, 0x0000);
  painter.state.colour = 0x80FFFFFF;
  drawLine(painter.target(), painter.state, 0, 0, 7, 0);
  // Every pixel is blended once from black towards white at 128, giving 15, 31, 15.
  EXPECT_EQ(countPixels(painter.canvas, (15 << 11) | (31 << 5) | 15), 8);
}

TEST(RasterLine, FreshGraphicsHasAlphaZeroAndChangesNothing) {
  GuardedSurface canvas(8, 8, opaqueRgb565, 0x1234);
  const GuardedSurface before = canvas;
  const GraphicsState state = makeGraphicsState(canvas.surface);
  fillRect(canvas.surface, state, 0, 0, 8, 8);
  drawLine(canvas.surface, state, 0, 0, 7, 7);
  fillArc(canvas.surface, state, 0, 0, 8, 8, 0, 360);
  fillTriangle(canvas.surface, state, 0, 0, 7, 0, 0, 7);
  // Alpha 0 must leave every pixel as it was, through fills, lines, arcs and triangles alike.
  EXPECT_TRUE(canvas == before);
}

TEST(RasterLine, FarAwayEndPointsTerminateAndStayInsideTheClip) {
  std::mt19937 random(9116);
  const int32_t far[] = {INT32_MIN, INT32_MIN + 1, -1000000000, -70000, -1, 0, 1, 5, 70000, 1000000000, INT32_MAX};
  auto coordinate = [&]() -> int32_t {
    // Half the coordinates are extremes, including both ends of int32; the rest lie in -10..29.
    return (random() & 1) ? far[random() % std::size(far)] : int32_t(random() % 40) - 10;
  };
  for (int trial = 0; trial < 20000; ++trial) {
    Painter painter(24, 16);
    // The clip lies fully inside the 24x16 target and may be empty, so the check below needs no
    // clamping.
    const int clipX = random() % 10, clipY = random() % 8, clipW = random() % 12, clipH = random() % 8;
    setClip(painter.state, painter.target(), clipX, clipY, clipW, clipH);
    translate(painter.state, int32_t(random() % 2000) - 1000, int32_t(random() % 2000) - 1000);
    drawLine(painter.target(), painter.state, coordinate(), coordinate(), coordinate(), coordinate());
    ASSERT_TRUE(painter.canvas.guardsIntact());
    for (const auto& [x, y] : pixelsOf(painter.canvas, red565))
      ASSERT_TRUE(x >= clipX && x < clipX + clipW && y >= clipY && y < clipY + clipH) << trial;
  }
}

TEST(RasterArc, QuadrantsFollowStartAndEnd) {
  struct Case {
    int32_t start, arc;
    uint32_t quadrants;
  };
  // Bit q stands for the quadrant from 90q to 90q + 90 degrees: {0, 90} gives 1 and {270, 90}
  // gives 8. A sweep that covers only part of a quadrant, such as {0, 89}, sets no bit for it; the
  // extremes {INT32_MIN, INT32_MIN} give 0.
  const Case cases[] = {
      {0, 360, 0xF}, {90, 360, 0},   {0, 90, 1},     {0, 89, 0},      {0, 180, 3},    {90, 90, 2},
      {180, 180, 0xC}, {270, 90, 8}, {45, 180, 2},   {0, 720, 0xF},   {360, 360, 0},  {450, 90, 2},
      // Clockwise sweeps are the same arcs taken the other way round.
      {0, -180, 0xC},  {0, -360, 0xF}, {360, -90, 8}, {-90, 90, 8},   {-360, 360, 0xF}, {INT32_MIN, INT32_MIN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(arcQuadrants(c.start, c.arc), c.quadrants) << c.start << " " << c.arc;
}

TEST(RasterArc, WholeEllipseIsSymmetricAndTouchesItsBox) {
  Painter painter(24, 20);
  drawArc(painter.target(), painter.state, 2, 3, 16, 10, 0, 360);  // a = 8, b = 5, centre (10, 8)
  const auto pixels = pixelsOf(painter.canvas, red565);
  EXPECT_TRUE(pixels.count({10, 3}));
  EXPECT_TRUE(pixels.count({10, 13}));
  EXPECT_TRUE(pixels.count({2, 8}));
  EXPECT_TRUE(pixels.count({18, 8}));
  for (const auto& [x, y] : pixels) {
    // The box spans x 2..18 and y 3..13, so mirror images about the centre (10, 8) are 20 - x and
    // 16 - y.
    EXPECT_TRUE(pixels.count({20 - x, y})) << x << "," << y;
    EXPECT_TRUE(pixels.count({x, 16 - y})) << x << "," << y;
  }
  Painter nothing(24, 20);
  // A start of 90 with a sweep of 360 draws nothing, which matches arcQuadrants(90, 360) being 0.
  drawArc(nothing.target(), nothing.state, 2, 3, 16, 10, 90, 360);
  EXPECT_EQ(countPixels(nothing.canvas, red565), 0);
}

TEST(RasterArc, ClockwiseHalfIsTheMirrorOfTheAnticlockwiseOne) {
  Painter upper(24, 20), lower(24, 20);
  fillArc(upper.target(), upper.state, 2, 2, 16, 12, 0, 180);
  fillArc(lower.target(), lower.state, 2, 2, 16, 12, 0, -180);
  const auto top = pixelsOf(upper.canvas, red565), bottom = pixelsOf(lower.canvas, red565);
  ASSERT_FALSE(top.empty());
  ASSERT_EQ(top.size(), bottom.size());
  // The box spans y 2..14, so the centre row is 8 and the mirror of y is 16 - y.
  for (const auto& [x, y] : top) EXPECT_TRUE(bottom.count({x, 16 - y})) << x << "," << y;  // centre row 8
}

TEST(RasterArc, FilledQuadrantSpansRunFromTheCentre) {
  Painter painter(24, 20);
  fillArc(painter.target(), painter.state, 0, 0, 10, 10, 0, 90);  // quadrant 0 only, centre (5, 5)
  const auto pixels = pixelsOf(painter.canvas, red565);
  // Quadrant 0 lies right of and above the centre. Each painted row runs from column 5 out to the
  // curve with no gaps, and nothing lies left of the centre column.
  for (const auto& [x, y] : pixels) {
    EXPECT_GE(x, 5);
    EXPECT_LE(y, 5);
    for (int between = 5; between < x; ++between) EXPECT_TRUE(pixels.count({between, y}));
  }
  EXPECT_TRUE(pixels.count({10, 5}));
  EXPECT_TRUE(pixels.count({5, 0}));
  EXPECT_FALSE(pixels.count({4, 5}));
}

TEST(RasterArc, CurvesTooLargeToWalkAreRefused) {
  Painter painter;
  // A refused curve returns shapecheck::tooLarge, and the count below shows it painted nothing.
  EXPECT_EQ(fillArc(painter.target(), painter.state, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 360),
            shapecheck::tooLarge);
  EXPECT_EQ(drawArc(painter.target(), painter.state, 0, 0, 10, INT32_MAX, 0, 360), shapecheck::tooLarge);
  EXPECT_EQ(fillRoundRect(painter.target(), painter.state, -5, -5, INT32_MAX, INT32_MAX, INT32_MAX, 0),
            shapecheck::tooLarge);
  EXPECT_EQ(drawRoundRect(painter.target(), painter.state, -5, -5, INT32_MAX, INT32_MAX, INT32_MAX, 0),
            shapecheck::tooLarge);
  EXPECT_EQ(countPixels(painter.canvas, red565), 0);
  // The largest walked ellipse still draws where it crosses the target.
  const int32_t size = int32_t(2 * maximumCurveRadius);
  // This is twice maximumCurveRadius, set so the ellipse's left end lands 8 columns into the
  // target. A return of 0 means no flag, and the curve still paints where it crosses.
  EXPECT_EQ(drawArc(painter.target(), painter.state, -size / 2 + 8, 4, size, 8, 0, 360), 0u);
  EXPECT_GT(countPixels(painter.canvas, red565), 0);
  EXPECT_TRUE(painter.canvas.guardsIntact());
}

TEST(RasterTriangle, RowsAreHalfOpenSpansBetweenTheEdges) {
  Painter painter;
  fillTriangle(painter.target(), painter.state, 0, 0, 0, 4, 4, 4);
  // Slopes 0 and 256: rows 0..3 span [0, y), row 4 spans [0, 4).
  std::set<std::pair<int, int>> expected;
  // Row y covers [0, min(y, 4)): row 0 is empty and row 4 holds four pixels, 10 pixels in all.
  for (int y = 0; y <= 4; ++y)
    for (int x = 0; x < std::min(y, 4); ++x) expected.insert({x, y});
  EXPECT_EQ(pixelsOf(painter.canvas, red565), expected);
}

TEST(RasterTriangle, FlatTopStartsAtBothUpperVertices) {
  Painter painter;
  // Row 1 holds both upper vertices and covers [2, 8): column 8 is left clear by the half-open
  // span.
  fillTriangle(painter.target(), painter.state, 8, 1, 2, 1, 5, 4);
  EXPECT_EQ(painter.canvas.at(2, 1), red565);
  EXPECT_EQ(painter.canvas.at(7, 1), red565);
  EXPECT_EQ(painter.canvas.at(8, 1), 0);
  EXPECT_EQ(painter.canvas.at(1, 1), 0);
}

TEST(RasterTriangle, FarVerticesOnlyCostTheRowsInsideTheClip) {
  Painter near(16, 12), far(16, 12);
  fillTriangle(near.target(), near.state, 4, -10, -6, 30, 20, 30);
  translate(far.state, 0, -1000000000);
  // The same triangle is moved down 10^9 rows and translated back, and must paint identical
  // pixels. The all-extremes triangle is checked only for untouched guards.
  fillTriangle(far.target(), far.state, 4, 999999990, -6, 1000000030, 20, 1000000030);
  EXPECT_TRUE(near.canvas == far.canvas);
  EXPECT_GT(countPixels(near.canvas, red565), 50);
  Painter huge(16, 12);
  fillTriangle(huge.target(), huge.state, 0, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX);
  EXPECT_TRUE(huge.canvas.guardsIntact());
}

TEST(RasterRoundRect, NoRadiusIsAPlainRectangle) {
  Painter round, square;
  // These corner sizes are expected to give no rounding, so each call must match its plain
  // rectangle pixel for pixel.
  drawRoundRect(round.target(), round.state, 1, 1, 8, 6, 2, 99);
  drawRect(square.target(), square.state, 1, 1, 8, 6);
  EXPECT_TRUE(round.canvas == square.canvas);
  Painter filledRound, filledSquare;
  fillRoundRect(filledRound.target(), filledRound.state, 1, 1, 8, 6, 3, 0);
  fillRect(filledSquare.target(), filledSquare.state, 1, 1, 8, 6);
  EXPECT_TRUE(filledRound.canvas == filledSquare.canvas);
}

TEST(RasterRoundRect, CornersAreCutSymmetricallyAndEachPixelIsPaintedOnce) {
  Painter outline(20, 16, 0);
  outline.state.colour = 0x80FFFFFF;  // a second blend would show as a brighter pixel
  // The outline spans x 2..14 and y 2..12, one pixel more each way than its size, so mirror images
  // are 16 - x and 14 - y.
  drawRoundRect(outline.target(), outline.state, 2, 2, 12, 10, 8, 0);  // radius 3
  const uint16_t once = blendTowardsRgb565(0, 0xFFFF, 128);
  const auto pixels = pixelsOf(outline.canvas, once);
  // Every pixel is either untouched black or blended exactly once; a pixel painted twice would fit
  // neither count.
  EXPECT_EQ(countPixels(outline.canvas, 0) + int(pixels.size()), 20 * 16);
  EXPECT_FALSE(pixels.count({2, 2}));
  EXPECT_TRUE(pixels.count({5, 2}));
  EXPECT_TRUE(pixels.count({2, 5}));
  for (const auto& [x, y] : pixels) {
    EXPECT_TRUE(pixels.count({16 - x, y}));
    EXPECT_TRUE(pixels.count({x, 14 - y}));
  }

  Painter filled(20, 16, 0);
  filled.state.colour = 0x80FFFFFF;
  // Fills do not take the extra pixel, so the area spans x 2..13 and y 2..11; mirrors are 15 - x
  // and 13 - y, and column 14 stays clear.
  fillRoundRect(filled.target(), filled.state, 2, 2, 12, 10, 8, 0);
  // blendFill gives the fill formula's value, which is not the same as blendTowardsRgb565's.
  const uint16_t fillOnce = blendFill(0, 0x80FFFFFF, 128);
  const auto area = pixelsOf(filled.canvas, fillOnce);
  EXPECT_EQ(countPixels(filled.canvas, 0) + int(area.size()), 20 * 16);
  EXPECT_FALSE(area.count({2, 2}));
  EXPECT_TRUE(area.count({2, 6}));
  EXPECT_TRUE(area.count({13, 6}));
  EXPECT_FALSE(area.count({14, 6}));
  for (const auto& [x, y] : area) {
    EXPECT_TRUE(area.count({15 - x, y}));
    EXPECT_TRUE(area.count({x, 13 - y}));
  }
}
