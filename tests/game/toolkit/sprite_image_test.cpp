// Image data: the four palette formats, the eight pixel encodings byte by
// byte, palettes and their alpha operations, the caches and their pools,
// and cGame::loadSprite over a pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/toolkit/SpritePixelDecoding.h"
#include "platform/javax_microedition_lcdui/javax_microedition_lcdui_Image.h"
#include "runtime/lcdui/raster/Surface.h"
#include "tests/game/toolkit/sprite_test_support.h"
#include "wince/log.h"

namespace {

using tools::SpriteDescription;

// Image tests share the sprite fixture's loaders.
class SpriteImageTest : public SpriteFixture {};

// One w x h image module with its palettes and bytes as given.
std::vector<uint8_t> imageBlock(int w, int h, uint16_t paletteFormat, int paletteCount, int coloursByte,
                                const std::vector<uint8_t>& paletteBytes, uint16_t encoding,
                                const std::vector<uint8_t>& moduleBytes) {
  // Writes a header with flag 0x1000000 and one kind-0 module of w x h, then four zero counts for
  // the other tables. Then come the palette format, the palette count, the colours per palette (0
  // stands for 256), the palette bytes, the encoding, and the module's byte length followed by its
  // bytes.
  std::vector<uint8_t> b = {0, 0};
  putU32(b, 0x1000000);
  putU16(b, 1);
  b.insert(b.end(), {0, static_cast<uint8_t>(w), static_cast<uint8_t>(h)});
  for (int table = 0; table < 4; ++table) putU16(b, 0);
  putU16(b, paletteFormat);
  b.push_back(static_cast<uint8_t>(paletteCount));
  b.push_back(static_cast<uint8_t>(coloursByte));
  b.insert(b.end(), paletteBytes.begin(), paletteBytes.end());
  putU16(b, encoding);
  putU16(b, static_cast<uint32_t>(moduleBytes.size()));
  b.insert(b.end(), moduleBytes.begin(), moduleBytes.end());
  return b;
}

// Colour i is 0xFF0000i0 + i: every index shows in the pixel.
std::vector<uint8_t> indexPalette(int colours) {
  std::vector<uint8_t> bytes;
  // For example, i = 5 gives 0xFF000055, so each index decodes to a distinct colour.
  for (int i = 0; i < colours; ++i) putU32(bytes, 0xFF000000u | static_cast<uint32_t>(i) << 4 | static_cast<uint32_t>(i));
  return bytes;
}
constexpr uint32_t colourOf(uint32_t i) { return 0xFF000000u | i << 4 | i; }

// decodeModuleRGB fills a shared buffer that may be longer than the module. Only width x height
// entries are copied, and a failed decode gives an empty vector.
std::vector<uint32_t> decodedPixels(ASprite* sprite, int32_t module) {
  IntArray* pixels = sprite->decodeModuleRGB(module);
  if (pixels == nullptr) return {};
  const int32_t n = sprite->getModuleWidth(module) * sprite->getModuleHeight(module);
  return std::vector<uint32_t>(reinterpret_cast<uint32_t*>(pixels->elements()),
                               reinterpret_cast<uint32_t*>(pixels->elements()) + n);
}

struct PaletteCase {
  uint16_t format;
  uint32_t stored;
  uint32_t argb;
  bool transparency;
  bool alpha;
};

TEST_F(SpriteImageTest, PaletteFormatsGiveTheirColoursAndFlags) {
  // For example, 0x4444 repeats each 4-bit channel, so 0xF123 reads as 0xFF112233. 0x7123 keeps
  // alpha 0x77 and sets both hasTransparency and hasAlpha, while an alpha of 0 sets only
  // hasTransparency.
  const PaletteCase cases[] = {
      {0x5515, 0x7C1F, 0x00FF00FF, true, false},  {0x5515, 0xFC1F, 0xFFF800F8, false, false},
      {0x5515, 0x8000 | 0x421, 0xFF080808, false, false}, {0x6505, 0xF81F, 0x00FF00FF, true, false},
      {0x6505, 0x07E0, 0xFF00FC00, false, false}, {0x4444, 0xF123, 0xFF112233, false, false},
      {0x4444, 0x7123, 0x77112233, true, true},   {0x4444, 0x0FFF, 0x00FFFFFF, true, false},
      {0x8888, 0x80123456, 0x80123456, true, true}, {0x8888, 0x00FF00FF, 0x00FF00FF, true, false},
      {0x8888, 0xFF010203, 0xFF010203, false, false},
  };
  for (const PaletteCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.format << " " << c.stored);
    std::vector<uint8_t> palette;
    // 0x8888 entries are 32 bits; the other formats store 16.
    if (c.format == 0x8888)
      putU32(palette, c.stored);
    else
      putU16(palette, c.stored);
    // A 1 x 1 module with byte encoding 0x5602 and the single byte 0, so its pixel is palette
    // entry 0.
    ASprite* sprite = loadSpriteBytes(imageBlock(1, 1, c.format, 1, 1, palette, 0x5602, {0}));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(static_cast<IntArray*>(sprite->palettes->get(0))->get(0)), c.argb);
    EXPECT_EQ(sprite->hasTransparency != 0, c.transparency);
    EXPECT_EQ(sprite->hasAlpha != 0, c.alpha);
    EXPECT_EQ(decodedPixels(sprite, 0), std::vector<uint32_t>{c.argb});
  }
}

TEST_F(SpriteImageTest, PaletteWriterAndReaderAgree) {
  // 0xFF8844CC loses low channel bits in the 16-bit formats. In 0x5515, 0x44 becomes 0x40 and 0xCC
  // becomes 0xC8. In 0x6505, green keeps 0x44 while blue becomes 0xC8.
  const std::pair<int, uint32_t> formats[] = {
      {0x8888, 0xFF8844CC}, {0x4444, 0xFF8844CC}, {0x5515, 0xFF8840C8}, {0x6505, 0xFF8844C8}};
  for (const auto& [format, opaque] : formats) {
    SCOPED_TRACE(format);
    SpriteDescription s;
    s.flags = 0x1000000;
    s.modules = {imageModule(2, 1, {0, 1})};
    s.paletteFormat = format;
    // Entry 0, 0x00FF00FF, reads back unchanged in every format and sets hasTransparency.
    s.palettes = {{0x00FF00FF, 0xFF8844CC}};
    ASprite* sprite = loadSpriteDescription(s);
    ASSERT_NE(sprite, nullptr);
    const std::vector<uint32_t> pixels = decodedPixels(sprite, 0);
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[0], 0x00FF00FFu);
    EXPECT_EQ(pixels[1], opaque) << std::hex << pixels[1];
    EXPECT_TRUE(sprite->hasTransparency != 0);
  }
}

struct EncodingCase {
  const char* name;
  uint16_t encoding;
  int colours;  // 256 is stored as 0
  int w, h;
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> indices;  // expected palette indices; 0xFFFF = transparent key
  std::vector<uint32_t> alphas;   // expected alpha per pixel when not 0xFF
};

// An expected index of key means the pixel is 0x00FF00FF.
constexpr uint32_t key = 0xFFFF;

TEST_F(SpriteImageTest, EveryEncodingDecodesItsBytes) {
  // In "4 bits past the colours", 0x1F gives index 1 and then 15, which is past 4 colours and
  // reads as the key. In "single or run", 3 is one pixel, 0x83 is three pixels of the next byte 1,
  // and then 2 follows. In "run or literals", 2, 7 is two 7s and 0x82 introduces two literals.
  // Packed runs keep the index in as many low bits as the colours need and count extra copies in
  // the rest: with 16 colours, 0x35 gives four 5s.
  const EncodingCase cases[] = {
      {"1 bit, ten pixels", 0x0200, 2, 10, 1, {0b10110000, 0b01000000}, {1, 0, 1, 1, 0, 0, 0, 0, 0, 1}, {}},
      {"2 bits", 0x0400, 4, 5, 1, {0b00011011, 0b11000000}, {0, 1, 2, 3, 3}, {}},
      {"4 bits", 0x1600, 16, 3, 1, {0x5A, 0x30}, {5, 10, 3}, {}},
      {"4 bits past the colours", 0x1600, 4, 2, 1, {0x1F}, {1, key}, {}},
      {"bytes", 0x5602, 3, 3, 1, {2, 0, 1}, {2, 0, 1}, {}},
      {"bytes past the colours", 0x5602, 3, 2, 1, {3, 255}, {key, key}, {}},
      {"single or run", 0x27F1, 4, 5, 1, {3, 0x83, 1, 2}, {3, 1, 1, 1, 2}, {}},
      {"single or run, clipped", 0x27F1, 4, 2, 1, {0x8A, 1}, {1, 1}, {}},
      {"run or literals", 0x56F2, 8, 2, 2, {2, 7, 0x82, 1, 3}, {7, 7, 1, 3}, {}},
      {"run or literals, clipped", 0x56F2, 8, 3, 1, {1, 2, 0x84, 4, 5, 6, 7}, {2, 4, 5}, {}},
      {"packed runs, 16 colours", 0x64F0, 16, 5, 1, {0x35, 0x02}, {5, 5, 5, 5, 2}, {}},
      {"packed runs, 256 colours", 0x64F0, 256, 2, 1, {0x35, 0xFF}, {0x35, 0xFF}, {}},
      {"packed runs, 2 colours", 0x64F0, 2, 4, 1, {0x05, 0x00}, {1, 1, 1, 0}, {}},
      {"packed runs, 1 colour", 0x64F0, 1, 3, 1, {0x02}, {0, 0, 0}, {}},
      {"alpha runs", 0xA256, 4, 3, 1, {0x83, 1, 2, 3, 254, 3, 128}, {1, 2, 3}, {128, 128, 128}},
      {"alpha singles and a run", 0xA256, 4, 4, 1, {4, 1, 10, 254, 3, 0}, {1, 1, 1, 1}, {10, 0, 0, 0}},
  };
  // For the alpha encoding, bytes follow the index pass. 254, 3, 128 gives three pixels alpha 128.
  // In the second case, 10 sets one pixel and 254, 3, 0 sets the next three to 0.
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASprite* sprite = loadSpriteBytes(
        imageBlock(c.w, c.h, 0x8888, 1, c.colours & 0xFF, indexPalette(c.colours), c.encoding, c.bytes));
    ASSERT_NE(sprite, nullptr);
    // Stale pixels past the module stay as they were.
    IntArray* buffer = ASprite::getPixelBuffer(nullptr, 0, 0);
    for (int32_t i = 0; i < 16; ++i) buffer->set(i, 0x12345678);
    const std::vector<uint32_t> pixels = decodedPixels(sprite, 0);
    ASSERT_EQ(pixels.size(), c.indices.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
      uint32_t expected = c.indices[i] == key ? 0x00FF00FFu : colourOf(c.indices[i]);
      // Alpha cases replace only the top byte of the palette colour.
      if (!c.alphas.empty()) expected = (expected & 0xFFFFFF) | c.alphas[i] << 24;
      EXPECT_EQ(pixels[i], expected) << i;
    }
    EXPECT_EQ(buffer->get(static_cast<int32_t>(pixels.size())), 0x12345678);
  }
}

// Decodes follow one another through the same few palettes: each must see
// the palette as it is now, whatever the one before used.
TEST(SpritePixelDecoding, EachDecodeUsesThePaletteAsItIsNow) {
  const uint8_t bytes[] = {0x84, 0, 1, 2, 3};  // four literals, indices 0..3
  // The palette pointer and colour count are passed on every call. The steps change which palette
  // is used, its contents, and how many colours count.
  const SpritePixelSource source{bytes, sizeof bytes, spriteencoding::runOrLiterals, 0, 0};
  std::vector<int32_t> first = {10, 11, 12, 13}, second = {20, 21, 22, 23};
  struct Step {
    const char* name;
    std::vector<int32_t>* palette;
    int32_t colours;
    int32_t changeAt;  // -1: none; else palette[changeAt] becomes 99 before the decode
    std::array<int32_t, 4> expected;
  };
  // Indices at or above the colour count read as this key. With 2 colours, indices 2 and 3 give
  // the key; with 0 colours, every pixel does.
  const int32_t key = spriteTransparentKey;
  const Step steps[] = {
      {"first palette", &first, 4, -1, {10, 11, 12, 13}},
      {"another palette", &second, 4, -1, {20, 21, 22, 23}},
      {"the first again", &first, 4, -1, {10, 11, 12, 13}},
      {"the same palette changed in place", &first, 4, 2, {10, 11, 99, 13}},
      {"fewer colours of it", &first, 2, -1, {10, 11, key, key}},
      {"all its colours again", &first, 4, -1, {10, 11, 99, 13}},
      {"no colours", &first, 0, -1, {key, key, key, key}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // The pointer stays the same but an entry changes before the decode, and the result must show
    // the 99.
    if (step.changeAt >= 0) (*step.palette)[size_t(step.changeAt)] = 99;
    std::array<int32_t, 4> out{};
    ASSERT_TRUE(decodeSpritePixels(source, step.palette->data(), step.colours, out.data(), 4));
    EXPECT_EQ(out, step.expected);
  }
}

// A remembered decode is only reused for the same bytes and colours: bytes
// or colours changed in place, two palettes taking turns, and more modules
// than the memory holds must each give what a plain decode gives.
TEST(SpritePixelDecoding, RememberedDecodesGiveWhatDecodingGives) {
  // 0x84 introduces four literals, then 0x03 is a run of three of index 1, for seven pixels in
  // all.
  std::vector<uint8_t> bytes = {0x84, 0, 1, 2, 3, 0x03, 1};  // four literals, then a run of three
  std::vector<int32_t> first = {10, 11, 12, 13}, second = {20, 21, 22, 23};
  constexpr int32_t count = 7;
  auto check = [&](const char* step, const std::vector<uint8_t>& from, const std::vector<int32_t>& palette,
                   int32_t colours) {
    SCOPED_TRACE(step);
    const SpritePixelSource source{from.data(), from.size(), spriteencoding::runOrLiterals, 0, 0};
    // Two extra -7 entries catch writes past count. Comparing the whole vectors checks them too.
    std::vector<int32_t> plain(count + 2, -7), remembered(count + 2, -7);
    ASSERT_TRUE(decodeSpritePixels(source, palette.data(), colours, plain.data(), count));
    ASSERT_TRUE(decodeSpritePixelsRemembered(source, palette.data(), colours, remembered.data(), count));
    EXPECT_EQ(remembered, plain);
  };
  check("first decode", bytes, first, 4);
  check("the same again", bytes, first, 4);
  check("another palette", bytes, second, 4);
  check("the first palette again", bytes, first, 4);
  check("fewer colours", bytes, first, 2);
  first[1] = 99;
  check("a colour changed in place", bytes, first, 4);
  bytes[6] = 3;
  check("a byte changed in place", bytes, first, 4);
  const std::vector<uint8_t> moved = bytes;
  // An equal copy at a different address.
  check("the bytes elsewhere", moved, first, 4);
  // Many big modules, each decoded twice: the oldest are let go to stay in
  // bounds, and what is kept is still right.
  std::vector<std::vector<uint8_t>> modules;
  // Each module is two runs of 127, 254 pixels in all. 300 of them, each decoded twice, exceed
  // what the memory keeps.
  for (int m = 0; m < 300; ++m) modules.push_back({0x7F, uint8_t(m % 4), 0x7F, uint8_t((m + 1) % 4)});
  std::vector<int32_t> plain(254), remembered(254);
  for (int round = 0; round < 2; ++round) {
    for (const std::vector<uint8_t>& module : modules) {
      const SpritePixelSource source{module.data(), module.size(), spriteencoding::runOrLiterals, 0, 0};
      ASSERT_TRUE(decodeSpritePixels(source, second.data(), 4, plain.data(), 254));
      ASSERT_TRUE(decodeSpritePixelsRemembered(source, second.data(), 4, remembered.data(), 254));
      ASSERT_EQ(remembered, plain);
    }
  }
  // Bytes that end too soon fail as they always did, and are never kept.
  const std::vector<uint8_t> shortBytes = {0x84, 0, 1};
  const SpritePixelSource cut{shortBytes.data(), shortBytes.size(), spriteencoding::runOrLiterals, 0, 0};
  // Both attempts must fail, so a failed decode is never remembered as a result.
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_FALSE(decodeSpritePixelsRemembered(cut, first.data(), 4, remembered.data(), 4));
}

// Runs of every length from 1 to 12 and two long ones, with the module
// ending inside and right after runs: each pixel as a plain expansion gives
// it, and nothing past the module written.
TEST(SpritePixelDecoding, RunsOfEveryLengthMatchAPlainExpansion) {
  const std::vector<int32_t> palette = {100, 101, 102, 103};
  std::vector<uint8_t> bytes;
  std::vector<int32_t> plain;
  // Each (run, run % 4) pair adds run copies of palette[run % 4]. The total is 1 + … + 12 = 78,
  // plus 37 + 100 + 9 + 3, which is 227 pixels.
  for (int run : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 37, 100, 9, 3}) {
    bytes.push_back(uint8_t(run));
    bytes.push_back(uint8_t(run % 4));
    plain.insert(plain.end(), size_t(run), palette[size_t(run % 4)]);
  }
  const SpritePixelSource runs{bytes.data(), bytes.size(), spriteencoding::runOrLiterals, 0, 0};
  // The runs end at 1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 66, 78, 115, 215, 224 and 227. So counts
  // 1, 3, 10, 15, 215 and 227 end right after a run, and 9, 40, 77, 80, 100 and 150 end inside
  // one.
  for (int32_t count : {1, 3, 9, 10, 15, 40, 77, 80, 100, 150, 215, int32_t(plain.size())}) {
    SCOPED_TRACE(count);
    std::vector<int32_t> out(plain.size() + 8, -7);
    ASSERT_TRUE(decodeSpritePixels(runs, palette.data(), 4, out.data(), count));
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + count, plain.begin()));
    // Everything from count onward must still be -7.
    EXPECT_TRUE(std::all_of(out.begin() + count, out.end(), [](int32_t p) { return p == -7; }));
  }
}

// Each module decodes from its own bytes only: a module that lacks bytes
// fails rather than run on into the next one's, and a module stored without
// bytes reads those of the module that follows it, as it always has.
TEST_F(SpriteImageTest, ModulesDecodeFromTheirOwnBytes) {
  // Modules 2 x 1 each, run-or-literal bytes: 0 two pixels of 1; 1 none;
  // 2 one pixel of a needed two; 3 two of 3; then ten more of 2.
  const std::vector<std::vector<uint8_t>> moduleBytes = {{2, 1}, {}, {1, 2}, {2, 3}, {2, 2}, {2, 2}, {2, 2},
                                                         {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}};
  std::vector<uint8_t> b = {0, 0};
  putU32(b, 0x1000000);
  putU16(b, uint32_t(moduleBytes.size()));
  // Each module record is kind 0, width 2, height 1.
  for (size_t m = 0; m < moduleBytes.size(); ++m) b.insert(b.end(), {0, 2, 1});
  for (int table = 0; table < 4; ++table) putU16(b, 0);
  putU16(b, 0x8888);
  // One palette of four colours.
  b.insert(b.end(), {1, 4});
  const std::vector<uint8_t> palette = indexPalette(4);
  b.insert(b.end(), palette.begin(), palette.end());
  putU16(b, 0x56F2);
  for (const std::vector<uint8_t>& bytes : moduleBytes) {
    // Each module's bytes are prefixed by their 16-bit length. Module 1's length is 0.
    putU16(b, uint32_t(bytes.size()));
    b.insert(b.end(), bytes.begin(), bytes.end());
  }
  ASprite* sprite = loadSpriteBytes(b);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(decodedPixels(sprite, 0), (std::vector<uint32_t>{colourOf(1), colourOf(1)}));
  wince::LogCapture log;
  EXPECT_EQ(sprite->decodeModuleRGB(1), nullptr);  // module 2's bytes: one pixel
  EXPECT_EQ(sprite->decodeModuleRGB(2), nullptr);
  EXPECT_EQ(decodedPixels(sprite, 3), (std::vector<uint32_t>{colourOf(3), colourOf(3)}));
  for (int32_t m = 4; m < 13; ++m) EXPECT_EQ(decodedPixels(sprite, m), (std::vector<uint32_t>{colourOf(2), colourOf(2)}));
}

TEST_F(SpriteImageTest, EncodingsSetTheirIndexBitsAndFlags) {
  // A colours byte of 0 means 256 colours, which gives 8 index bits and mask 255. The next load,
  // with 16 colours, gives 4 bits and mask 15.
  ASprite* sprite = loadSpriteBytes(imageBlock(1, 1, 0x8888, 1, 0, indexPalette(256), 0x64F0, {0}));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->coloursPerPalette, 256);
  EXPECT_EQ(sprite->indexBits, 8);
  EXPECT_EQ(sprite->indexMask, 255);
  sprite = loadSpriteBytes(imageBlock(1, 1, 0x8888, 1, 16, indexPalette(16), 0xA640, {0}));
  EXPECT_EQ(sprite->indexBits, 4);
  EXPECT_EQ(sprite->indexMask, 15);
  // Loading a block in encoding 0xA256 sets both flags before any decode.
  sprite = loadSpriteBytes(imageBlock(1, 1, 0x8888, 1, 2, indexPalette(2), 0xA256, {1, 0, 0xFF}));
  EXPECT_TRUE(sprite->hasTransparency != 0 && sprite->hasAlpha != 0);
}

TEST_F(SpriteImageTest, DamagedOrUnknownPixelDataDecodesToNothing) {
  struct Case {
    const char* name;
    uint16_t encoding;
    std::vector<uint8_t> bytes;
  };
  // In "packed bytes end early", a 2 x 2 module at 4 bits needs two bytes and gets one. In "run
  // without its index", 2, 1 covers two pixels, then 2 starts a run with no index. In "runs end
  // early", with 2 colours, 0x00 and 0x01 give one pixel each of the four needed.
  const Case cases[] = {
      {"unknown encoding", 0x1234, {0, 0, 0, 0}},
      {"encoding without a decoding", 0xA640, {0, 0, 0, 0}},
      {"packed bytes end early", 0x1600, {0xFF}},
      {"literals end early", 0x56F2, {0x84, 1, 1}},
      {"run without its index", 0x56F2, {2, 1, 2}},
      {"alpha pass ends early", 0xA256, {4, 1, 254, 3}},
      {"runs end early", 0x64F0, {0x00, 0x01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each block loads. The failure must come at decode time, with a log line.
    ASprite* sprite = loadSpriteBytes(imageBlock(2, 2, 0x8888, 1, 2, indexPalette(2), c.encoding, c.bytes));
    ASSERT_NE(sprite, nullptr);
    wince::LogCapture log;
    EXPECT_EQ(sprite->decodeModuleRGB(0), nullptr);
    EXPECT_TRUE(log.contains("cannot be decoded")) << log.text();
  }
}

TEST_F(SpriteImageTest, WriterAndReaderAgreeOnEveryEncoding) {
  std::vector<uint8_t> indices(13 * 7);
  std::vector<uint8_t> alpha(indices.size());
  for (size_t i = 0; i < indices.size(); ++i) {
    // 13 x 7 = 91 pixels. Index 1 repeats for i % 11 < 5, giving runs, and (i * 7) % 4 elsewhere
    // gives mixed literals. Alpha is mostly 0xFF, with 254 at every ninth pixel.
    indices[i] = static_cast<uint8_t>(i % 11 < 5 ? 1 : (i * 7) % 4);
    alpha[i] = static_cast<uint8_t>(i % 9 < 4 ? 0xFF : i % 9 == 6 ? 254 : i * 13);
  }
  for (int encoding : {0x0200, 0x0400, 0x1600, 0x5602, 0x27F1, 0x56F2, 0x64F0, 0xA256}) {
    SCOPED_TRACE(encoding);
    SpriteDescription s;
    s.flags = 0x1000000;
    // The 1-bit encoding can only hold indices 0 and 1, so it gets all 1s.
    s.modules = {imageModule(13, 7, encoding == 0x0200 ? std::vector<uint8_t>(indices.size(), 1) : indices)};
    if (encoding == 0xA256) s.modules[0].alpha = alpha;
    s.encoding = encoding;
    s.palettes = {{0xFF000000, 0xFF111111, 0xFF222222, 0xFF333333}};
    ASprite* sprite = loadSpriteDescription(s);
    ASSERT_NE(sprite, nullptr);
    const std::vector<uint32_t> pixels = decodedPixels(sprite, 0);
    ASSERT_EQ(pixels.size(), indices.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
      // The expected colour is the palette entry for the index, with the alpha byte replaced under
      // 0xA256.
      uint32_t expected = s.palettes[0][s.modules[0].indices[i]];
      if (encoding == 0xA256) expected = (expected & 0xFFFFFF) | static_cast<uint32_t>(alpha[i]) << 24;
      ASSERT_EQ(pixels[i], expected) << i;
    }
  }
}

TEST_F(SpriteImageTest, DamagedImageDataIsRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* logged;
  };
  std::vector<uint8_t> sizeWithoutBytes = imageBlock(1, 1, 0x8888, 1, 1, indexPalette(1), 0x5602, {});
  // This is the size's high byte, so the module claims 0x0500 bytes while the block ends there.
  sizeWithoutBytes.back() = 5;
  std::vector<uint8_t> negativeSize = imageBlock(1, 1, 0x8888, 1, 1, indexPalette(1), 0x5602, {0});
  negativeSize[negativeSize.size() - 2] = 0x80;  // the size's high byte: 16-bit sizes are signed
  // Under flag 0x10, width and height are 16 bits. No tables or image data follow.
  const auto bigModule = [](uint16_t width, uint16_t height) {
    std::vector<uint8_t> bytes = {0, 0};
    putU32(bytes, 0x1000010);
    putU16(bytes, 1);
    bytes.push_back(0);
    putU16(bytes, width);
    putU16(bytes, height);
    for (int table = 0; table < 4; ++table) putU16(bytes, 0);
    return bytes;
  };
  // 46341² = 2,147,488,281, just past 2³¹ - 1, so it is negative as int32. 65535² is -131071 as
  // int32. Both must be refused, like 161 x 128 = 20608.
  const Case cases[] = {
      {"17 palettes", imageBlock(1, 1, 0x8888, 17, 1, indexPalette(17), 0x5602, {0}), "more than 16 palettes"},
      {"module bytes past the end", sizeWithoutBytes, "past the end"},
      {"negative module size", negativeSize, "negative module size"},
      {"palettes past the end", imageBlock(1, 1, 0x8888, 2, 1, indexPalette(1), 0x5602, {}), "past the end"},
      {"module of 161 x 128", bigModule(161, 128), "larger than the pixel buffer"},
      // Products that wrap in 32 bits to a small or negative size.
      {"module of 46341 x 46341", bigModule(46341, 46341), "larger than the pixel buffer"},
      {"module of 65535 x 65535", bigModule(65535, 65535), "larger than the pixel buffer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wince::LogCapture log;
    EXPECT_EQ(loadSpriteBytes(c.bytes), nullptr);
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
  }
}

// There are three palettes, so setPalette ignores -1 and 3. Palette 2 stays current and the pixel
// decodes green.
TEST_F(SpriteImageTest, SetPaletteKeepsToExistingPalettes) {
  SpriteDescription s;
  s.flags = 0x1000000;
  s.modules = {imageModule(1, 1)};
  s.palettes = {{0xFF000000}, {0xFF0000FF}, {0xFF00FF00}};
  ASprite* sprite = loadSpriteDescription(s);
  ASSERT_NE(sprite, nullptr);
  sprite->setPalette(2);
  EXPECT_EQ(sprite->getPalette(), 2);
  sprite->setPalette(-1);
  sprite->setPalette(3);
  EXPECT_EQ(sprite->getPalette(), 2);
  EXPECT_EQ(decodedPixels(sprite, 0), std::vector<uint32_t>{0xFF00FF00});
}

TEST_F(SpriteImageTest, PaletteAlphaOperations) {
  SpriteDescription s;
  s.flags = 0x1000000;
  s.modules = {imageModule(1, 1)};
  const std::vector<uint32_t> colours = {0x00FF00FF, 0xFF102030, 0x80405060, 0x00123456};
  s.palettes = {colours, colours, {0xFF000000, 0xFF400000, 0xFF800000, 0xFFC00000}};
  ASprite* sprite = loadSpriteDescription(s);
  ASSERT_NE(sprite, nullptr);
  auto palette = [&](int32_t p) {
    auto* a = static_cast<IntArray*>(sprite->palettes->get(p));
    return std::vector<uint32_t>(reinterpret_cast<uint32_t*>(a->elements()),
                                 reinterpret_cast<uint32_t*>(a->elements()) + a->length());
  };
  // Scaling makes each alpha alpha * 0x80 / 256. So 0xFF becomes 0x7F and 0x80 becomes 0x40, while
  // 0 stays 0.
  sprite->setPaletteAlpha(0, 0x80, false, true);  // scaled
  EXPECT_EQ(palette(0), (std::vector<uint32_t>{0x00FF00FF, 0x7F102030, 0x40405060, 0x00123456}));
  // With true, alpha-0 entries keep 0 and all other entries become 0x60.
  sprite->setPaletteAlpha(1, 0x60, true, false);  // the transparent ones stay
  EXPECT_EQ(palette(1), (std::vector<uint32_t>{0x00FF00FF, 0x60102030, 0x60405060, 0x00123456}));
  // With false, even the transparent entry 0 takes 0x20.
  sprite->setPaletteAlpha(1, 0x20, false, false);
  EXPECT_EQ(palette(1)[0], 0x20FF00FFu);
  sprite->hasAlpha = 0;
  s.palettes[0] = colours;
  // A fresh sprite, with palette 0 back to the original colours.
  sprite = loadSpriteDescription(s);
  sprite->applyAlphaPalette(0);  // the last palette's red is the alpha
  // Entries 1 and 2 take 0x40 and 0x80 from the reds of the last palette's entries 1 and 2.
  // Entries with alpha 0 keep it, even where that red is 0xC0.
  EXPECT_EQ(palette(0), (std::vector<uint32_t>{0x00FF00FF, 0x40102030, 0x80405060, 0x00123456}));
  EXPECT_TRUE(sprite->hasTransparency != 0 && sprite->hasAlpha != 0);
}

class SpriteCacheTest : public SpriteFixture {
 protected:
  // Two image modules and a shape, two palettes.
  static SpriteDescription cachedSprite() {
    // Module 0 is 3 x 2 with two key pixels, module 1 is 2 x 2 and opaque, and module 2 is a
    // filled shape. Frame 0 draws module 1 with palette 1.
    SpriteDescription s;
    s.flags = 0x1000000;
    s.modules = {imageModule(3, 2, {1, 1, 1, 0, 0, 1}), imageModule(2, 2, {1, 1, 1, 1})};
    tools::SpriteModule box;
    box.kind = 2;
    box.width = box.height = 4;
    s.modules.push_back(box);
    s.palettes = {{0x00FF00FF, 0xFF204060}, {0x00FF00FF, 0xFF604020}};
    s.frames.resize(1);
    s.frames[0].modules = {{1, 0, 0, 1, 0}};
    return s;
  }
};

TEST_F(SpriteCacheTest, RgbModeCachesExactPixelArraysPerPalette) {
  ASprite* sprite = loadSpriteDescription(cachedSprite());
  sprite->setRGBMode(true);
  // In RGB mode, int arrays are cached instead of images, here for palette 1 only. Pixel 0 is
  // index 1 in palette 1, so 0xFF604020, and pixel 3 is index 0, the key.
  sprite->buildModuleCache(1, 0, -1, -1);
  IntArray* pixels = sprite->getModulePixels(0, 1);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(pixels->length(), 6);
  EXPECT_EQ(static_cast<uint32_t>(pixels->get(0)), 0xFF604020u);
  EXPECT_EQ(static_cast<uint32_t>(pixels->get(3)), 0x00FF00FFu);
  EXPECT_EQ(sprite->getModulePixels(2, 1), nullptr);  // shapes are not cached
  EXPECT_EQ(sprite->getModulePixels(0, 0), nullptr);
  EXPECT_EQ(sprite->getPalette(), 0);
  // Rebuilding reuses the arrays.
  sprite->buildModuleCache(1, 0, 0, -1);
  // Rebuilding must hand back the same array object.
  EXPECT_EQ(sprite->getModulePixels(0, 1), pixels);
}

TEST_F(SpriteCacheTest, CopyFromSharesTheOtherPalettesImages) {
  ASprite* sprite = loadSpriteDescription(cachedSprite());
  sprite->buildModuleCache(0, 0, -1, -1);
  // Palette 0 is built first. With 0 as the last argument, palette 1 takes palette 0's images, so
  // the pointers are equal.
  sprite->buildModuleCache(1, 0, -1, 0);
  ASSERT_NE(sprite->getModuleImage(0, 0), nullptr);
  EXPECT_EQ(sprite->getModuleImage(0, 1), sprite->getModuleImage(0, 0));
  EXPECT_EQ(sprite->getModuleImage(1, 1), sprite->getModuleImage(1, 0));
  EXPECT_EQ(sprite->getModuleImage(0, 0)->getWidth(), 3);
}

TEST_F(SpriteCacheTest, StalePixelsPastAModuleNeverMakeItsImageTranslucent) {
  ASprite* sprite = loadSpriteDescription(cachedSprite());
  IntArray* buffer = ASprite::getPixelBuffer(nullptr, 0, 0);
  // Fills the shared buffer with translucent 0x40FFFFFF beyond any module. Module 1's four pixels
  // are opaque, so its image must be opaque: only the module's own pixels decide.
  for (int32_t i = 0; i < 64; ++i) buffer->set(i, 0x40FFFFFF);
  sprite->buildModuleCache(0, 1, 1, -1);
  ASSERT_NE(sprite->getModuleImage(1, 0), nullptr);
  EXPECT_EQ(sprite->getModuleImage(1, 0)->m_pixelType, raster::opaqueRgb565);
}

TEST_F(SpriteCacheTest, FrameAndAnimCachesBuildWhatTheFramesUse) {
  SpriteDescription s = cachedSprite();
  // Flag 0x4000 gives frame modules palettes. Frame 1 nests frame 0, which draws module 1 in
  // palette 1, and then draws module 0 in palette 0.
  s.flags |= 0x4000;
  s.frames.resize(2);
  s.frames[1].modules = {{0, 0, 0, 0, 0x10}, {0, 1, 1, 0, 0}};  // frame 0 (module 1, palette 1), module 0
  s.anims.resize(1);
  s.anims[0].aframes = {{1, 1, 0, 0, 0}};
  ASprite* sprite = loadSpriteDescription(s);
  // Anim 0 shows frame 1 only, so module 1 in palette 1 and module 0 in palette 0 are built, but
  // not module 1 in palette 0.
  sprite->buildAnimCache(0, 0);
  EXPECT_NE(sprite->getModuleImage(1, 1), nullptr);  // the frame module's own palette
  EXPECT_NE(sprite->getModuleImage(0, 0), nullptr);
  EXPECT_EQ(sprite->getModuleImage(1, 0), nullptr);
}

TEST_F(SpriteCacheTest, PoolsEvictTheOldestImageRoundRobin) {
  ASprite::initCachePools(7);
  // Pool 3 holds 20 images. Both sprites below are put in it.
  ASprite::initCachePool(3, 20);
  SpriteDescription glyphs = cachedSprite();
  glyphs.modules.assign(21, imageModule(1, 1));
  glyphs.frames.clear();
  ASprite* font = loadSpriteDescription(glyphs);
  ASprite* other = loadSpriteDescription(glyphs);
  ASprite::setCachePool(font, 3);
  ASprite::setCachePool(other, 3);
  auto* image = javax_microedition_lcdui_Image::createImage(1, 1);
  auto cachedModules = [](ASprite* sprite) {
    std::string held;
    for (int32_t m = 0; m < 21; ++m) held += sprite->getModuleImage(m, sprite->getPalette()) != nullptr ? '1' : '0';
    return held;
  };
  // Twenty images fill the pool exactly.
  for (int32_t m = 0; m < 20; ++m) ASprite::cacheModuleImage(font, m, image);
  EXPECT_EQ(cachedModules(font), "111111111111111111110");
  ASprite::cacheModuleImage(font, 20, image);  // the 21st evicts the first
  EXPECT_EQ(cachedModules(font), "011111111111111111111");
  ASprite::cacheModuleImage(font, 5, image);  // already cached: nothing moves
  EXPECT_EQ(cachedModules(font), "011111111111111111111");
  // The other sprite's module 0 evicts font's module 1, the oldest entry left.
  ASprite::cacheModuleImage(other, 0, image);  // pools are shared between sprites
  EXPECT_EQ(cachedModules(font), "001111111111111111111");
  EXPECT_EQ(cachedModules(other), "100000000000000000000");
  font->setPalette(1);  // entries remember their palette
  // Cached under palette 1, this entry evicts module 2. Under palette 1 only module 0 shows; under
  // palette 0, modules 3 to 20 remain.
  ASprite::cacheModuleImage(font, 0, image);
  EXPECT_EQ(cachedModules(font), "100000000000000000000");
  font->setPalette(0);
  EXPECT_EQ(cachedModules(font), "000111111111111111111");
}

TEST_F(SpriteCacheTest, LoadSpriteFromAPackBuildsCachesAndDropsTheData) {
  tools::PackWriter writer;
  // Entry 0 is a valid sprite. Entry 1 has 26 zero bytes and is refused. Entry 2 has 27 and loads,
  // like the empty block above.
  writer.add(1, tools::writeSprite(cachedSprite()));
  writer.add(1, std::vector<uint8_t>(26, 0));
  writer.add(1, std::vector<uint8_t>(27, 0));
  install(writer.write("s"));
  cGame::openPack(newObject<String>("s"));
  // Mask 0x3 builds images for palettes 0 and 1, then drops the image data and palettes. Decoding
  // then fails, the cached images remain, and the sprite joins no pool.
  ASprite* sprite = cGame::loadSprite(0, 0x3, 0, 0, true, true, false);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->moduleImageData, nullptr);
  EXPECT_EQ(sprite->palettes, nullptr);
  EXPECT_EQ(sprite->decodeModuleRGB(0), nullptr);
  EXPECT_NE(sprite->getModuleImage(0, 0), nullptr);
  EXPECT_NE(sprite->getModuleImage(1, 1), nullptr);
  EXPECT_EQ(sprite->cachePool, -1);
  {
    wince::LogCapture log;
    EXPECT_EQ(cGame::loadSprite(1, 1, 0, 0, false, false, false), nullptr);
    EXPECT_TRUE(log.contains("not a sprite")) << log.text();
  }
  EXPECT_NE(cGame::loadSprite(2, 1, 0, 0, false, false, false), nullptr);
  // RGB mode with alpha applied to palette 1 only.
  sprite = cGame::loadSprite(0, 0x2, 1, 0x80, true, false, true);
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->rgbMode());
  EXPECT_EQ(static_cast<uint32_t>(sprite->getModulePixels(0, 1)->get(0)), 0x80604020u);
  EXPECT_EQ(sprite->getModulePixels(0, 0), nullptr);
  EXPECT_NE(sprite->moduleImageData, nullptr);
}

}  // namespace
