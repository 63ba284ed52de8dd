// The sprite block read back through every accessor, for each flag that
// changes the layout; hand-written blocks pin the format the writer and the
// reader share; damaged blocks are refused.
#include <gtest/gtest.h>

#include "tests/game/toolkit/sprite_test_support.h"
#include "wince/log.h"

namespace {

using tools::SpriteDescription;
using tools::SpriteModule;

// Groups the format tests under the shared sprite fixture. Each test builds a sprite either from a
// description with loadSpriteDescription or from raw bytes with loadSpriteBytes.
class SpriteFormatTest : public SpriteFixture {};

// Three frames (one naming another), two animations, shapes of every kind
// that stores something different, values that need the wide forms when
// the flags give them.
SpriteDescription sampleSprite(uint32_t flags) {
  // Each flag picks a wider form of one field, and the values below are chosen so that only the
  // wide form can hold them. Frame-module x -300 and y 1000 appear only with 0x400, image width
  // 300 and filled height 1000 only with 0x10, and aframe x 500 and y -900 only with 0x40000.
  // Without those flags the values are -20, 100, 12, 25, -100 and 127.
  const bool wideOffsets = (flags & 0x400) != 0;
  const bool wideSizes = (flags & 0x10) != 0;
  const bool wideAFrames = (flags & 0x40000) != 0;
  SpriteDescription s;
  s.flags = flags;
  SpriteModule image = imageModule(wideSizes ? 300 : 12, 5);
  // Flag 0x20 gives the image a negative x; otherwise x is 200. expectSpriteReadsAs compares x and
  // y only for kind-0 modules, and only when a bit of 0x22 is set.
  image.x = (flags & 0x20) != 0 ? -7 : 200;
  image.y = 17;
  // Keeps the image within 20480 pixels, the limit the writer enforces. With widths 12 or 300 and
  // height 5 this never fires.
  if (image.width * image.height > 20480) image.height = 2;
  image.indices.assign(static_cast<size_t>(image.width * image.height), 1);
  SpriteModule filled;
  filled.kind = 2;
  filled.colour = 0x80FF0000;
  filled.width = 9;
  filled.height = wideSizes ? 1000 : 25;
  SpriteModule arc;
  arc.kind = 3;
  arc.colour = 0xFF00FF00;
  arc.width = 6;
  arc.height = 4;
  // Parameters go into the shared moduleParameters table, which the reader indexes from
  // getModuleParameterStart.
  arc.parameters = {30, -270};
  SpriteModule triangle;
  triangle.kind = 7;
  triangle.colour = 0xFF0000FF;
  // Kind 7 carries no width or height, so expectSpriteReadsAs expects 0 for both. Only its colour
  // and four parameters are compared.
  triangle.parameters = {5, 0, -3, 8};
  SpriteModule box;
  // Kind 5 stores no colour, so the read-back never compares one.
  box.kind = 5;
  box.width = 3;
  box.height = 2;
  s.modules = {image, filled, arc, triangle, box};
  s.frames.resize(3);
  // Frame-module entries are {module index, x, y, palette, flags}.
  s.frames[0].modules = {{0, wideOffsets ? -300 : -20, 4, 1, 0}, {1, 3, wideOffsets ? 1000 : 100, 0, 5}};
  s.frames[0].collisionRects = {{1, 2, 30, 40}, {-3, -4, 5, 6}};
  s.frames[1].modules = {{4, 0, 0, 2, 2}, {0, 10, 0, 0, 12}};
  s.frames[1].collisionRects = {{0, 0, 8, 8}};
  // Flag 0x10 makes index 0 name frame 0 instead of module 0, so frame 2 nests frame 0.
  s.frames[2].modules = {{0, 5, -5, 0, 0x10}, {2, 1, 1, 0, 0}};
  // Stored rects are {f - 2, -f, 20 + f, 30}: frame 0 gets {-2, 0, 20, 30} and frame 2 gets {0,
  // -2, 22, 30}. With 0x1000 the reader measures the frames instead, and these stored rects are
  // ignored.
  for (int f = 0; f < 3; ++f) s.frames[static_cast<size_t>(f)].rect = {f - 2, -f, 20 + f, 30};
  s.anims.resize(2);
  // Aframe entries are {frame, time, x, y, flags}. Time 255 is the top of a byte.
  s.anims[0].aframes = {{2, 255, wideAFrames ? 500 : -100, 3, 1}, {0, 4, 0, wideAFrames ? -900 : 127, 6}};
  s.anims[1].aframes = {{1, 7, 1, 1, 0}};
  // Flag 0x1000000 adds image data: two two-colour palettes in format 0x8888 and encoding 0x5602.
  // The image's indices, all 1, pick each palette's second colour.
  if ((flags & 0x1000000) != 0) {
    s.palettes = {{0x00FF00FF, 0xFF102030}, {0x00FF00FF, 0xFF405060}};
    s.paletteFormat = 0x8888;
    s.encoding = 0x5602;
  }
  return s;
}

// Works out from the flags what each accessor must return, then compares. Module x and y are
// checked only for kind 0 under 0x22. Frame-module palettes are checked only under 0x4000 and
// collision rects only under 0x8000. Frame rects are measured under 0x1000. The counts are checked
// with ASSERT, so a wrong count stops the test before it indexes past a description table.
void expectSpriteReadsAs(const ASprite& sprite, const SpriteDescription& s) {
  const uint32_t flags = s.flags;
  ASSERT_EQ(sprite.getModuleCount(), static_cast<int32_t>(s.modules.size()));
  for (int32_t m = 0; m < sprite.getModuleCount(); ++m) {
    const SpriteModule& d = s.modules[static_cast<size_t>(m)];
    SCOPED_TRACE(m);
    EXPECT_EQ(sprite.getModuleKind(m), d.kind);
    const bool hasSize = d.kind != 6 && d.kind != 7;
    EXPECT_EQ(sprite.getModuleWidth(m), hasSize ? d.width : 0);
    EXPECT_EQ(sprite.getModuleHeight(m), hasSize ? d.height : 0);
    const bool positioned = d.kind == 0 && (flags & 0x22) != 0;
    EXPECT_EQ(sprite.getModuleX(m), positioned ? d.x : 0);
    EXPECT_EQ(sprite.getModuleY(m), positioned ? d.y : 0);
    if (d.kind != 0 && d.kind != 5) {
      EXPECT_EQ(static_cast<uint32_t>(sprite.getModuleColour(m)), d.colour);
    }
    const int32_t start = sprite.getModuleParameterStart(m);
    // A module with parameters must report a start of at least 0, and one without must report a
    // negative start.
    ASSERT_EQ(start >= 0, !d.parameters.empty());
    for (size_t i = 0; i < d.parameters.size(); ++i)
      EXPECT_EQ(sprite.moduleParameters->get(start + static_cast<int32_t>(i)), d.parameters[i]);
  }
  ASSERT_EQ(sprite.getFrameCount(), static_cast<int32_t>(s.frames.size()));
  for (int32_t f = 0; f < sprite.getFrameCount(); ++f) {
    SCOPED_TRACE(f);
    const auto& frame = s.frames[static_cast<size_t>(f)];
    ASSERT_EQ(sprite.getFModuleCount(f), static_cast<int32_t>(frame.modules.size()));
    for (int32_t i = 0; i < sprite.getFModuleCount(f); ++i) {
      const auto& fm = frame.modules[static_cast<size_t>(i)];
      EXPECT_EQ(sprite.getFModuleModule(f, i), fm.index);
      EXPECT_EQ(sprite.getFModuleValue(f, i), fm.x);
      EXPECT_EQ(sprite.getFModuleY(f, i), fm.y);
      EXPECT_EQ(sprite.getFModuleFlags(f, i), fm.flags);
      // The global form indexes the table shared by all frames. For example, frame 1's first entry
      // follows frame 0's two, so it is global entry 2.
      const int32_t global = sprite.frameFirstModule->get(f) + i;
      EXPECT_EQ(sprite.getFModuleX(global), fm.x);
      EXPECT_EQ(sprite.getFModulePalette(global), (flags & 0x4000) != 0 ? fm.palette : 0);
    }
    // Under 0x1000 the expected rect comes from tools::computeFrameRect, the toolkit's own
    // measurement.
    const auto rect = (flags & 0x1000) != 0 ? tools::computeFrameRect(s, f) : frame.rect;
    EXPECT_EQ(sprite.getFrameX(f), rect[0]);
    EXPECT_EQ(sprite.getFrameY(f), rect[1]);
    EXPECT_EQ(sprite.getFrameWidth(f), rect[2]);
    EXPECT_EQ(sprite.getFrameHeight(f), rect[3]);
    const bool collision = (flags & 0x8000) != 0;
    ASSERT_EQ(sprite.getFrameCollisionRectCount(f), collision ? static_cast<int32_t>(frame.collisionRects.size()) : 0);
    for (int32_t r = 0; r < sprite.getFrameCollisionRectCount(f); ++r)
      for (int32_t v = 0; v < 4; ++v)
        EXPECT_EQ(sprite.getCollisionRectValue(f, r, v), frame.collisionRects[static_cast<size_t>(r)][static_cast<size_t>(v)]);
  }
  ASSERT_EQ(sprite.getAnimCount(), static_cast<int32_t>(s.anims.size()));
  for (int32_t a = 0; a < sprite.getAnimCount(); ++a) {
    SCOPED_TRACE(a);
    const auto& anim = s.anims[static_cast<size_t>(a)];
    ASSERT_EQ(sprite.getAFrameCount(a), static_cast<int32_t>(anim.aframes.size()));
    for (int32_t i = 0; i < sprite.getAFrameCount(a); ++i) {
      const auto& af = anim.aframes[static_cast<size_t>(i)];
      EXPECT_EQ(sprite.getAFrameFrame(a, i), af.frame);
      EXPECT_EQ(sprite.getAFrameTime(a, i), af.time);
      EXPECT_EQ(sprite.getAFrameOffsetX(a, i), af.x);
      EXPECT_EQ(sprite.getAFrameOffsetY(a, i), af.y);
      EXPECT_EQ(sprite.getAFrameFlags(a, i), af.flags);
    }
  }
}

// Runs the full read-back once for each flag value listed in the instantiation below.
class SpriteFlagTable : public SpriteFormatTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(SpriteFlagTable, EveryAccessorReadsBackTheDescription) {
  const SpriteDescription description = sampleSprite(GetParam());
  ASprite* sprite = loadSpriteDescription(description);
  ASSERT_NE(sprite, nullptr);
  expectSpriteReadsAs(*sprite, description);
  // The loaded sprite keeps the header flags unchanged.
  EXPECT_EQ(sprite->flags, static_cast<int32_t>(GetParam()));
}

// Covers each layout flag alone, the 0x2/0x20 and 0x400/0x1000 pairs, and image data on its own
// and combined with 0x80, 0x8 and 0x1000.
INSTANTIATE_TEST_SUITE_P(Flags, SpriteFlagTable,
                         ::testing::Values(0u, 0x2u, 0x20u, 0x22u, 0x10u, 0x400u, 0x1000u, 0x1400u, 0x4000u, 0x8000u,
                                           0x8400u, 0x40000u, 0x1000000u, 0x1000080u, 0x1000008u | 0x1000u),
                         [](const auto& info) {
                           char name[16];
                           // Produces names such as flags_0 or flags_1001008. The longest is 13
                           // characters, which fits the 16-byte buffer.
                           snprintf(name, sizeof name, "flags_%x", info.param);
                           return std::string(name);
                         });

// Uses 1024 modules and 1024 frames, so indices 768 to 1023 need bits beyond a byte. Only the low
// six flag bits are compared. Module 1023's width, 1023 % 7 + 1 = 2, is read from the far end of
// the table.
TEST_F(SpriteFormatTest, IndexBitsReachModulesAndFrames768To1023) {
  SpriteDescription s;
  for (int m = 0; m < 1024; ++m) {
    SpriteModule box;
    box.kind = 5;
    box.width = m % 7 + 1;
    box.height = 1;
    s.modules.push_back(box);
  }
  s.frames.resize(1024);
  s.frames[0].modules = {{1023, 0, 0, 0, 0}, {768, 1, 0, 0, 1}, {300, 0, 0, 0, 0}};
  s.frames[1000].modules = {{0, 0, 0, 0, 0x10}};
  s.anims.resize(1);
  s.anims[0].aframes = {{1000, 1, 0, 0, 0}, {799, 1, 0, 0, 2}};
  ASprite* sprite = loadSpriteDescription(s);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getFModuleModule(0, 0), 1023);
  EXPECT_EQ(sprite->getFModuleModule(0, 1), 768);
  EXPECT_EQ(sprite->getFModuleFlags(0, 1) & 0x3F, 1);
  EXPECT_EQ(sprite->getFModuleModule(0, 2), 300);
  EXPECT_EQ(sprite->getFModuleModule(1000, 0), 0);
  EXPECT_EQ(sprite->getAFrameFrame(0, 0), 1000);
  EXPECT_EQ(sprite->getAFrameFrame(0, 1), 799);
  EXPECT_EQ(sprite->getModuleWidth(1023), 1023 % 7 + 1);
}

// The block written byte by byte, against the writer and the reader.
TEST_F(SpriteFormatTest, HandWrittenBlockMatchesTheWriterAndReadsBack) {
  // The block starts with two bytes, then the flags as 32 bits. Multi-byte values are
  // little-endian, as the low-byte count test relies on.
  std::vector<uint8_t> bytes = {1, 0};
  putU32(bytes, 0x8002);  // byte positions, collision rects
  putU16(bytes, 3);       // modules
  // Under 0x2 an image module record is kind, x, y, width and height, one byte each.
  bytes.insert(bytes.end(), {0, 4, 5, 10, 20});  // image at (4, 5), 10 x 20
  bytes.push_back(254);                          // filled rectangle
  putU32(bytes, 0xFF123456);
  bytes.insert(bytes.end(), {7, 8});
  bytes.push_back(249);  // filled triangle: colour, no size, four values
  putU32(bytes, 0xFF000000);
  for (int v : {1, -2, 3, -4}) putU16(bytes, static_cast<uint16_t>(v));
  putU16(bytes, 2);                                        // frame modules
  // A frame-module record is index, x, y and flags, one byte each. 0xFE reads as -2.
  bytes.insert(bytes.end(), {0, 0xFE, 3, 0x01});            // module 0 at (-2, 3), mirrored
  bytes.insert(bytes.end(), {1, 1, 0xFF, 0x04});            // module 1 at (1, -1), rotated
  putU16(bytes, 1);                                        // collision rects
  bytes.insert(bytes.end(), {1, 2, 3, 4});
  putU16(bytes, 1);  // frames
  putU16(bytes, 2);  // two frame modules
  // A frame record is its module count, its first module index, a collision-rect count byte
  // (present under 0x8000) and the rect bytes.
  putU16(bytes, 0);
  bytes.push_back(1);                                   // one collision rect
  bytes.insert(bytes.end(), {0xFE, 0xFF, 12, 22});      // frame rect
  putU16(bytes, 1);                                     // aframes
  // An aframe record is frame, time, x, y and flags. 0xFD reads as -3.
  bytes.insert(bytes.end(), {0, 200, 0xFD, 4, 0x02});   // frame 0, time 200, (-3, 4), flipped
  putU16(bytes, 1);                                     // anims
  // An anim record is its aframe count and its first aframe index.
  putU16(bytes, 1);
  putU16(bytes, 0);

  // The same sprite as a description. The writer must emit exactly the bytes above.
  SpriteDescription s;
  s.flags = 0x8002;
  SpriteModule image = imageModule(10, 20);
  image.x = 4;
  image.y = 5;
  SpriteModule filled;
  filled.kind = 2;
  filled.colour = 0xFF123456;
  filled.width = 7;
  filled.height = 8;
  SpriteModule triangle;
  triangle.kind = 7;
  triangle.colour = 0xFF000000;
  triangle.parameters = {1, -2, 3, -4};
  s.modules = {image, filled, triangle};
  s.frames.resize(1);
  s.frames[0].modules = {{0, -2, 3, 0, 1}, {1, 1, -1, 0, 4}};
  s.frames[0].collisionRects = {{1, 2, 3, 4}};
  s.frames[0].rect = {-2, -1, 12, 22};
  s.anims.resize(1);
  s.anims[0].aframes = {{0, 200, -3, 4, 2}};
  std::vector<uint8_t> written = tools::writeSprite(s);
  EXPECT_EQ(written, bytes);

  ASprite* sprite = loadSpriteBytes(bytes);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getModuleX(0), 4);
  EXPECT_EQ(sprite->getModuleY(0), 5);
  EXPECT_EQ(sprite->getModuleWidth(0), 10);
  EXPECT_EQ(sprite->getModuleHeight(0), 20);
  EXPECT_EQ(sprite->getModuleKind(1), 2);
  EXPECT_EQ(static_cast<uint32_t>(sprite->getModuleColour(1)), 0xFF123456u);
  EXPECT_EQ(sprite->getModuleKind(2), 7);
  EXPECT_EQ(sprite->moduleParameters->get(3), -4);
  EXPECT_EQ(sprite->getFModuleCount(0), 2);
  EXPECT_EQ(sprite->getFModuleValue(0, 0), -2);
  EXPECT_EQ(sprite->getFModuleY(0, 1), -1);
  EXPECT_EQ(sprite->getFrameX(0), -2);
  EXPECT_EQ(sprite->getFrameY(0), -1);
  EXPECT_EQ(sprite->getFrameWidth(0), 12);
  EXPECT_EQ(sprite->getCollisionRectValue(0, 0, 3), 4);
  EXPECT_EQ(sprite->getAFrameCount(0), 1);
  EXPECT_EQ(sprite->getAFrameTime(0, 0), 200);
  EXPECT_EQ(sprite->getAFrameOffsetX(0, 0), -3);
  EXPECT_EQ(sprite->getAFrameFlags(0, 0), 2);
  expectSpriteReadsAs(*sprite, s);
}

TEST_F(SpriteFormatTest, OnlyTheLowByteOfFrameModuleAndAFrameCountsCounts) {
  SpriteDescription s;
  s.modules = {imageModule(1, 1)};
  s.frames.resize(1);
  s.frames[0].modules.resize(5);
  s.anims.resize(1);
  s.anims[0].aframes.resize(5);
  std::vector<uint8_t> bytes = tools::writeSprite(s);
  // Frame record: after the module and frame-module tables.
  const size_t frameRecord = 6 + 2 + 3 + 2 + 5 * 4 + 2;
  ASSERT_EQ(bytes[frameRecord], 5);
  // If both bytes counted, the count would read 0x0105 = 261. The reader must still see 5.
  bytes[frameRecord + 1] = 0x01;
  // Animation record: after the frame record, its rect and the aframes.
  const size_t animRecord = frameRecord + 4 + 4 + 2 + 5 * 5 + 2;
  ASSERT_EQ(bytes[animRecord], 5);
  bytes[animRecord + 1] = 0x01;
  ASprite* sprite = loadSpriteBytes(bytes);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getFModuleCount(0), 5);
  EXPECT_EQ(sprite->getAFrameCount(0), 5);
}

TEST_F(SpriteFormatTest, ComputedRectsMeasureTheFrameAndAnEmptyFrameIsEmpty) {
  SpriteDescription s;
  s.flags = 0x1000;
  s.modules = {imageModule(16, 6), imageModule(4, 8)};
  s.frames.resize(2);
  s.frames[0].modules = {{0, 0, -4, 0, 0}, {1, 2, 2, 0, 0}};  // x 0..15, y -4..9
  ASprite* sprite = loadSpriteDescription(s);
  ASSERT_NE(sprite, nullptr);
  IntArray* bounds = newIntArray(4);
  // Bounds come back as left, top, right, bottom, with right and bottom one past the edge. Module
  // 0 covers x 0..15 and y -4..1, and module 1 covers x 2..5 and y 2..9, so the result is {0, -4,
  // 16, 10}. The frame height is then 10 - (-4) = 14.
  sprite->getFrameBounds(bounds, 0, 0, 0, 0);
  EXPECT_EQ(std::vector<int32_t>(bounds->elements(), bounds->elements() + 4), (std::vector<int32_t>{0, -4, 16, 10}));
  EXPECT_EQ(sprite->getFrameX(0), 0);
  EXPECT_EQ(sprite->getFrameY(0), -4);
  EXPECT_EQ(sprite->getFrameWidth(0), 16);
  EXPECT_EQ(sprite->getFrameHeight(0), 14);
  // Frame 1 has no modules, so its four stored rect bytes, at positions 4 to 7, stay zero.
  for (int32_t v = 0; v < 4; ++v) EXPECT_EQ(static_cast<ByteArray*>(sprite->frameRects)->get(4 + v), 0);
  // Mirrored, the module of width 16 at 0 lands at -16.
  sprite->getFrameBounds(bounds, 0, 100, 0, 1);
  EXPECT_EQ(bounds->get(0), 100 - 16);
  EXPECT_EQ(bounds->get(2), 100);
}

TEST_F(SpriteFormatTest, FramesNamingEachOtherMeasureInPartWithALogLine) {
  SpriteDescription s;
  SpriteModule box;
  box.kind = 5;
  box.width = box.height = 2;
  s.modules = {box};
  s.frames.resize(2);
  // Frame 0 holds frame 1, which holds frame 0 again, so nesting never ends. Measuring must stop,
  // log, and keep the box it already reached.
  s.frames[0].modules = {{1, 1, 1, 0, 0x10}, {0, 0, 0, 0, 0}};
  s.frames[1].modules = {{0, 1, 1, 0, 0x10}};
  ASprite* sprite = loadSpriteDescription(s);
  ASSERT_NE(sprite, nullptr);
  IntArray* bounds = newIntArray(4);
  wince::LogCapture log;
  sprite->getFrameBounds(bounds, 0, 0, 0, 0);
  EXPECT_TRUE(log.contains("nests frames deeper")) << log.text();
  // The left edge 0 comes from the box at (0, 0) that frame 0 draws directly.
  EXPECT_EQ(bounds->get(0), 0);
  sprite->buildFrameCache(0, 0);  // returns
}

TEST_F(SpriteFormatTest, AbsentTablesReadAsEmpty) {
  // 27 zero bytes load as a sprite with every count zero. On those empty tables each accessor
  // returns 0 or null instead of failing.
  std::vector<uint8_t> bytes(27, 0);
  ASprite* sprite = loadSpriteBytes(bytes);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getModuleCount(), 0);
  EXPECT_EQ(sprite->getFrameCount(), 0);
  EXPECT_EQ(sprite->getAnimCount(), 0);
  wince::LogCapture log;  // the arrays log the reads that miss
  EXPECT_EQ(sprite->getFModuleCount(0), 0);
  EXPECT_EQ(sprite->getAFrameCount(0), 0);
  EXPECT_EQ(sprite->getModuleWidth(0), 0);
  EXPECT_EQ(sprite->getFrameWidth(0), 0);
  EXPECT_EQ(sprite->getFrameCollisionRectCount(0), 0);
  EXPECT_EQ(sprite->decodeModuleRGB(0), nullptr);
}

TEST_F(SpriteFormatTest, NegativeCountsAreEmptyTables) {
  std::vector<uint8_t> bytes = {0, 0, 0, 0, 0, 0};
  // 0x8000 is negative as a signed 16-bit count. Every one of the five counts gets it, the tables
  // must come out empty, and moduleWidth is never allocated.
  for (int table = 0; table < 5; ++table) putU16(bytes, 0x8000);
  ASprite* sprite = loadSpriteBytes(bytes);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getModuleCount(), 0);
  EXPECT_EQ(sprite->moduleWidth, nullptr);
}

// A damage case has a name for the trace, a function that spoils a copy of a good block, and text
// the log must then contain.
struct DamageCase {
  const char* name;
  void (*damage)(std::vector<uint8_t>&);
  const char* logged;
};

// Offsets in the block of sampleSprite(0): modules start at 6.
const DamageCase damageCases[] = {
    {"unknown kind byte", [](std::vector<uint8_t>& b) { b[8] = 17; }, "module kind"},
    {"module count past 1024", [](std::vector<uint8_t>& b) { b[6] = 0x01, b[7] = 0x04; }, "module count"},
    {"truncated in the tables", [](std::vector<uint8_t>& b) { b.resize(40); }, "past the end"},
};

TEST_F(SpriteFormatTest, DamagedBlocksAreRefusedWithALogLine) {
  const std::vector<uint8_t> good = tools::writeSprite(sampleSprite(0));
  // The undamaged block must load first, so each refusal below comes from its damage alone.
  ASSERT_NE(loadSpriteBytes(good), nullptr);
  for (const DamageCase& c : damageCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    // Bytes 6 and 7 hold the module count, so 0x01, 0x04 makes it 0x0401 = 1025, one past 1024.
    // Byte 8 is the first module's kind byte.
    c.damage(bytes);
    wince::LogCapture log;
    EXPECT_EQ(loadSpriteBytes(bytes), nullptr);
    EXPECT_TRUE(log.contains("damaged sprite data")) << log.text();
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
  }
}

// Every prefix of a block with image data is refused or read without its
// image data, never past its end (the sanitizer build watches the reads).
TEST_F(SpriteFormatTest, EveryTruncationIsRefusedOrReadSafely) {
  // These flags add collision rects, frame-module palettes and image data after the tables. The
  // cuts therefore fall in every part of the block.
  const std::vector<uint8_t> good = tools::writeSprite(sampleSprite(0x1000000 | 0x8000 | 0x4000));
  wince::LogCapture log;
  for (size_t length = 0; length < good.size(); ++length) {
    std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    ASprite* sprite = loadSpriteBytes(bytes);
    // A block that ends right after its tables has no image data to read.
    if (sprite != nullptr) {
      // A cut inside the image data must not leave a loaded sprite with part of that data. The
      // block is either refused or loaded without image data.
      EXPECT_EQ(sprite->moduleImageData, nullptr) << length;
    }
  }
}

TEST_F(SpriteFormatTest, ReferencesToMissingEntriesAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* logged;
  };
  // Builds a header with flags 0 and one module: kind byte 253 and a 2 x 2 box. The tail follows.
  // For example, {1, 0, 1, 0, 0, 0} is one frame module naming module 1 when only module 0 exists.
  auto block = [](std::initializer_list<uint8_t> tail) {
    std::vector<uint8_t> b = {0, 0, 0, 0, 0, 0};
    putU16(b, 1);
    b.insert(b.end(), {253, 2, 2});  // one empty box
    b.insert(b.end(), tail);
    return b;
  };
  const Case cases[] = {
      {"frame module names module 1", block({1, 0, 1, 0, 0, 0}), "missing module"},
      {"frame module names a missing frame", block({1, 0, 0, 0, 0, 0x10, 0, 0}), "missing frame"},
      {"frame past the frame modules", block({1, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0}), "missing frame modules"},
      {"aframe names a missing frame", block({0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0}), "missing frame"},
      {"animation past the aframes", block({0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}), "missing aframes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wince::LogCapture log;
    std::vector<uint8_t> bytes = c.bytes;
    // Pads short cases with zeros to the 27 bytes a minimal block has, so the only fault left is
    // the bad reference.
    bytes.resize(std::max<size_t>(bytes.size(), 27), 0);
    EXPECT_EQ(loadSpriteBytes(bytes), nullptr);
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
  }
}

TEST_F(SpriteFormatTest, TheWriterRefusesWhatTheReaderWouldNamingTheFault) {
  // Messages are built only when a check fails: each still names its value.
  const auto refusal = [](const SpriteDescription& sprite) -> std::string {
    try {
      tools::writeSprite(sprite);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "written";
  };
  SpriteDescription tooManyModules;
  // 1025 modules is one more than the limit.
  tooManyModules.modules.resize(1025, imageModule(1, 1));
  EXPECT_EQ(refusal(tooManyModules), "sprite: more than 1024 modules");
  SpriteDescription bigModule;
  bigModule.flags = 0x1000010;
  bigModule.modules = {imageModule(161, 128)};
  bigModule.palettes = {{0xFF000000}};
  // 161 x 128 = 20608 pixels, which is over 20480. The 160 x 128 = 20480 module below is written
  // without error.
  EXPECT_EQ(refusal(bigModule), "sprite: module 0 larger than 20480 pixels");
  bigModule.modules = {imageModule(160, 128)};
  bigModule.flags |= 0x80;
  EXPECT_NO_THROW(tools::writeSprite(bigModule));
  SpriteDescription tooManyPalettes = bigModule;
  tooManyPalettes.palettes.assign(17, {0xFF000000});
  EXPECT_EQ(refusal(tooManyPalettes), "sprite: 1 to 16 palettes");
  SpriteDescription pastThePalette = bigModule;
  // The single palette has one colour, so index 1 lies past it.
  pastThePalette.modules[0].indices[5] = 1;
  EXPECT_EQ(refusal(pastThePalette), "sprite: module 0 index past the palette");
  SpriteDescription narrowOffset;
  narrowOffset.modules = {imageModule(1, 1)};
  narrowOffset.frames.resize(1);
  narrowOffset.frames[0].modules = {{0, 200, 0, 0, 0}};
  // Without 0x400, frame-module x is one byte, and 200 does not fit.
  EXPECT_EQ(refusal(narrowOffset), "sprite: frame-module x 200 does not fit a byte");
  SpriteDescription wideRect = sampleSprite(0x1000);
  wideRect.frames[0].modules[1].y = 127;  // y -127..152: 279 high, past a byte
  wideRect.frames[0].modules[0].y = -127;
  EXPECT_EQ(refusal(wideRect), "sprite: frame 0 measures past the byte form of frame rects (flag 0x400)");
  SpriteDescription longFrame;
  longFrame.modules = {imageModule(1, 1)};
  longFrame.frames.resize(1);
  // 256 entries is one more than the frame's module-count byte can hold.
  longFrame.frames[0].modules.resize(256);
  EXPECT_EQ(refusal(longFrame), "sprite: more than 255 modules in a frame");
}

}  // namespace
