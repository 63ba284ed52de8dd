// PNG decoding: fixtures written through libpng's writer, decoded and read
// back as the Image natives will see them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "runtime/lcdui/png/PngChunkWalk.h"
#include "runtime/lcdui/png/PngDecoder.h"
#include "runtime/lcdui/raster/ImageConversions.h"
#include "runtime/lcdui/raster/Surface.h"
#include "tests/runtime/png_test_writer.h"
#include "wince/log.h"

using png::DecodedPng;
using png::PngDecodeStatus;

namespace {

// Checks that decodePng returns the expected status and hands back the image whatever that status
// is, so that failing cases can inspect what was left behind.
DecodedPng decode(const std::vector<uint8_t>& bytes, PngDecodeStatus expected = PngDecodeStatus::decoded) {
  DecodedPng image;
  EXPECT_EQ(png::decodePng(bytes.data(), bytes.size(), image), expected);
  return image;
}

// pitch counts bytes and pixels are 16-bit, so a row holds pitch / 2 elements: a pitch of 8 puts
// row 1 at element 4.
uint16_t pixel(const DecodedPng& image, int x, int y) { return image.pixels[size_t(y) * (image.pitch / 2) + x]; }

// Wraps the decoded buffer in a Surface and reads every pixel back through raster::getRGB as ARGB,
// the way the Image natives read it; a return of 0 is expected.
std::vector<uint32_t> readBack(const DecodedPng& image) {
  const raster::Surface surface{image.pixels.get(), image.width, image.height, image.pitch, image.pixelType};
  std::vector<int32_t> argb(size_t(image.width) * image.height);
  EXPECT_EQ(raster::getRGB(surface, argb.data(), argb.size(), 0, image.width, 0, 0, image.width, image.height), 0u);
  return std::vector<uint32_t>(argb.begin(), argb.end());
}

// Searches from byte 8, past the signature, for the chunk type; k + 6 is the third byte of that
// chunk's body, and the loop bound keeps it inside the data.
void corruptByte(std::vector<uint8_t>& bytes, const char* chunkType) {
  for (size_t k = 8; k + 8 < bytes.size(); ++k)
    if (std::equal(chunkType, chunkType + 4, bytes.begin() + k)) {
      bytes[k + 6] ^= 0x55;  // inside the body; its CRC no longer matches
      return;
    }
  FAIL() << chunkType;
}

// One field of /proc/self/status in KiB, 0 when absent.
long statusKibibytes(const char* field) {
  // rfind(field, 0) == 0 tests whether the line starts with the field; stol skips the spaces after
  // the field and stops at the " kB" unit.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return 0;
}

// Sent through a pipe as raw bytes, so it holds plain values only.
struct ChildDecode {
  PngDecodeStatus status;
  long peakGrowthKibibytes;
};

// Decodes in a child process, so that a decoder that balloons cannot take
// the test program's memory with it; the child's peak starts at its size
// at the fork.
ChildDecode decodeInChild(const std::vector<uint8_t>& bytes) {
  int channel[2];
  // A failed pipe is reported as outOfMemory with growth -1, which the caller's checks on status
  // and growth both reject.
  if (pipe(channel) != 0) return {PngDecodeStatus::outOfMemory, -1};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // VmRSS before decoding and VmHWM, the peak resident size, after decoding give the peak
    // growth; _exit leaves without running the test program's exit handlers in the copy.
    const long before = statusKibibytes("VmRSS:");
    DecodedPng image;
    ChildDecode result{png::decodePng(bytes.data(), bytes.size(), image), 0};
    result.peakGrowthKibibytes = statusKibibytes("VmHWM:") - before;
    const bool written = write(channel[1], &result, sizeof result) == ssize_t(sizeof result);
    _exit(written ? 0 : 1);
  }
  close(channel[1]);
  // A failed fork, or a child that dies or writes less than the whole result, leaves outOfMemory
  // with growth -1.
  ChildDecode result{PngDecodeStatus::outOfMemory, -1};
  if (child < 0 || read(channel[0], &result, sizeof result) != ssize_t(sizeof result))
    result = {PngDecodeStatus::outOfMemory, -1};
  close(channel[0]);
  // Reaps the child.
  if (child > 0) waitpid(child, nullptr, 0);
  return result;
}

}  // namespace

// Rows are padded to an even pixel count: 3 pixels become 4, giving a pitch of 8 bytes; grey
// 0x808080 packs to (16 << 11) | (32 << 5) | 16 = 0x8410.
TEST(PngDecode, OpaqueImageBecomesRgb565WithAPaddedStore) {
  const std::vector<uint32_t> argb = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
  const DecodedPng image = decode(writePng(truecolourFixture(3, 2, argb, false)));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.pitch, 8);
  EXPECT_EQ(image.pixelType, raster::opaqueRgb565);
  EXPECT_EQ(image.pixels[0], 0xF800);
  EXPECT_EQ(image.pixels[4], 0xFFFF);  // row 1 starts at element 4
  EXPECT_EQ(image.pixels[6], 0x8410);
  EXPECT_EQ(image.pixels[3], 0);  // pad pixel
}

// Only exact 0xFF00FF makes the image keyed; that pixel reads back as 0, while 0xF700FF stays a
// colour, its red coming back as 0xF6 after the round trip through 565.
TEST(PngDecode, ExactMagentaMakesTheImageKeyed) {
  const DecodedPng image = decode(writePng(truecolourFixture(2, 1, {0xFF00FF, 0xF700FF}, false)));
  EXPECT_EQ(image.pixelType, raster::keyedRgb565);
  EXPECT_EQ(readBack(image), (std::vector<uint32_t>{0x00000000, 0xFFF600FF}));
}

// Rows of every width the converter splits differently (pairs of pixels,
// eight-pixel key checks, the tail), with the one magenta pixel, if any, at
// the row's start, its end or inside.
TEST(PngDecode, EveryPixelOfEveryRowWidthConvertsAndAKeyAnywhereIsFound) {
  struct Case {
    int width;
    int magentaAt;  // -1: none
  };
  const Case cases[] = {{1, -1}, {1, 0},  {2, 1},   {3, 2},   {4, -1},  {8, 7},   {9, 8},
                        {11, 10}, {16, 0}, {17, 16}, {17, 9}, {27, 25}, {33, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " wide, magenta at " << c.magentaAt);
    constexpr int height = 3;
    std::vector<uint32_t> argb;
    // Spreads the colours over each pixel; any colour that happens to be exact magenta is nudged
    // to 0xFE00FF, so that only the planted pixel can key the image.
    for (int k = 0; k < c.width * height; ++k) argb.push_back((uint32_t(k) * 2654435761u >> 8) & 0xFFFFFF);
    for (uint32_t& colour : argb)
      if (colour == 0xFF00FF) colour = 0xFE00FF;
    // Element width + magentaAt is column magentaAt of row 1.
    if (c.magentaAt >= 0) argb[size_t(c.width + c.magentaAt)] = 0xFF00FF;  // in the middle row
    const DecodedPng image = decode(writePng(truecolourFixture(c.width, height, argb, false)));
    EXPECT_EQ(image.pixelType, c.magentaAt >= 0 ? raster::keyedRgb565 : raster::opaqueRgb565);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(pixel(image, x, y), raster::argbToRgb565(argb[size_t(y * c.width + x)])) << x << "," << y;
    // Odd widths leave one pad pixel after each row, and it must be 0.
    if (c.width % 2 != 0) {
      for (int y = 0; y < height; ++y) EXPECT_EQ(pixel(image, c.width, y), 0) << "pad of row " << y;
    }
  }
}

// Entry 0 (alpha 0) becomes the transparent key, entry 1 (alpha 128) is stored opaque, and entry
// 2, which has no alpha entry, keeps alpha 255.
TEST(PngDecode, PaletteTransparencyIsAKeyWhateverItsAlpha) {
  PngFixture fixture;
  fixture.width = 3;
  fixture.colourType = PNG_COLOR_TYPE_PALETTE;
  fixture.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  fixture.paletteAlpha = {0, 128};  // entry 2 keeps alpha 255
  fixture.rows = {{0, 1, 2}};
  const DecodedPng image = decode(writePng(fixture));
  EXPECT_EQ(image.pixelType, raster::keyedRgb565);
  EXPECT_EQ(pixel(image, 0, 0), raster::transparentKey);
  EXPECT_EQ(pixel(image, 1, 0), 0x07E0);  // alpha 128 lands opaque
  EXPECT_EQ(pixel(image, 2, 0), 0x001F);

  // With no palette entry at alpha 0, no entry becomes the key, so the image stays opaque.
  fixture.paletteAlpha = {128};
  EXPECT_EQ(decode(writePng(fixture)).pixelType, raster::opaqueRgb565);
}

// 4444 keeps the top nibble of each channel: 0x80FF4020 gives nibbles 8, F, 4 and 2, that is
// 0x8F42.
TEST(PngDecode, AlphaChannelGivesArgb4444) {
  const DecodedPng image = decode(writePng(truecolourFixture(3, 1, {0xFFFFFFFF, 0x80FF4020, 0x00000000}, true)));
  EXPECT_EQ(image.pixelType, raster::argb4444);
  EXPECT_EQ(pixel(image, 0, 0), 0xFFFF);
  EXPECT_EQ(pixel(image, 1, 0), 0x8F42);
  EXPECT_EQ(readBack(image)[0], 0xFFFFFFFFu);  // nibble 15 reads back as 255
}

TEST(PngDecode, InterlacedEqualsNonInterlaced) {
  std::vector<uint32_t> argb;
  for (uint32_t k = 0; k < 13 * 11; ++k) argb.push_back(0xFF000000u | (k * 2654435761u >> 8));
  PngFixture fixture = truecolourFixture(13, 11, argb, true);
  const DecodedPng plain = decode(writePng(fixture));
  fixture.interlaced = true;
  const DecodedPng interlaced = decode(writePng(fixture));
  ASSERT_EQ(plain.pitch, interlaced.pitch);
  // Width 13 is padded to 14, so 14 * 11 elements cover every row, pads included.
  EXPECT_TRUE(std::equal(plain.pixels.get(), plain.pixels.get() + 14 * 11, interlaced.pixels.get()));
}

// Each row is three pixels; the expected ARGB values are the getRGB read-back after 565 or 4444
// storage, such as 16-bit samples 0x1080, 0x2080 and 0x1080 keeping their high bytes and reading
// back as 0xFF102010.
TEST(PngDecode, GreyAndSixteenBitGoThroughLibpngTransforms) {
  struct Case {
    const char* name;
    int colourType, bitDepth;
    std::vector<uint8_t> row;
    std::vector<uint32_t> argb;  // as getRGB reads it back
    int32_t pixelType;
  };
  const Case cases[] = {
      {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, {0b10100000}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}, raster::opaqueRgb565},
      {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2, {0b11100100}, {0xFFFFFFFF, 0xFFACAAAC, 0xFF525552}, raster::opaqueRgb565},
      {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, {0xF0, 0x80}, {0xFFFFFFFF, 0xFF000000, 0xFF8B898B}, raster::opaqueRgb565},
      {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, {255, 0, 16}, {0xFFFFFFFF, 0xFF000000, 0xFF101010}, raster::opaqueRgb565},
      {"grey alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {255, 255, 0, 0, 255, 136}, {0xFFFFFFFF, 0x00000000, 0x88FFFFFF},
       raster::argb4444},
      {"rgb 16-bit",
       PNG_COLOR_TYPE_RGB,
       16,
       {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0x10, 0x80, 0x20, 0x80, 0x10, 0x80},
       {0xFFFF0000, 0xFF00FF00, 0xFF102010},
       raster::opaqueRgb565},
      {"rgba 16-bit",
       PNG_COLOR_TYPE_RGBA,
       16,
       {0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {0xFFFF0000, 0x00000000, 0x00000000},
       raster::argb4444},
  };
  for (const Case& c : cases) {
    PngFixture fixture;
    fixture.width = 3;
    fixture.colourType = c.colourType;
    fixture.bitDepth = c.bitDepth;
    fixture.rows = {c.row};
    const DecodedPng image = decode(writePng(fixture));
    EXPECT_EQ(image.pixelType, c.pixelType) << c.name;
    EXPECT_EQ(readBack(image), c.argb) << c.name;
  }
}

// The tRNS grey level 7 matches pixel 0 only, so that pixel becomes the key and the image is
// keyed.
TEST(PngDecode, GreyWithATransparentShadeIsKeyed) {
  PngFixture fixture;
  fixture.width = 2;
  fixture.colourType = PNG_COLOR_TYPE_GRAY;
  fixture.hasTransparentColour = true;
  fixture.transparentColour.gray = 7;
  fixture.rows = {{7, 200}};
  const DecodedPng image = decode(writePng(fixture));
  EXPECT_EQ(image.pixelType, raster::keyedRgb565);
  EXPECT_EQ(pixel(image, 0, 0), raster::transparentKey);
}

// Even on a libpng error the image keeps its 8 by 8 store, filled black; cutting only the last 12
// bytes, the IEND chunk, still decodes the full white image.
TEST(PngDecode, DamagedDataLeavesABlackImageAndSaysWhy) {
  std::vector<uint32_t> argb(8 * 8, 0xFFFFFFFF);
  const std::vector<uint8_t> good = writePng(truecolourFixture(8, 8, argb, false));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    PngDecodeStatus status;
  };
  std::vector<uint8_t> badCrc = good;
  corruptByte(badCrc, "IDAT");
  // 33 bytes are the 8-byte signature and the 25-byte IHDR chunk; arbitrary bytes follow them.
  std::vector<uint8_t> garbageAfterHeader(good.begin(), good.begin() + 33);
  for (int k = 0; k < 200; ++k) garbageAfterHeader.push_back(uint8_t(k * 37 + 11));
  const Case cases[] = {
      {"truncated in the image data", std::vector<uint8_t>(good.begin(), good.end() - 30), PngDecodeStatus::libpngError},
      {"truncated before IEND", std::vector<uint8_t>(good.begin(), good.end() - 12), PngDecodeStatus::decoded},
      {"corrupt CRC", badCrc, PngDecodeStatus::libpngError},
      {"garbage after the header", garbageAfterHeader, PngDecodeStatus::libpngError},
  };
  for (const Case& c : cases) {
    wince::LogCapture log;
    const DecodedPng image = decode(c.bytes, c.status);
    ASSERT_TRUE(image.pixels) << c.name;
    EXPECT_EQ(image.width, 8);
    const uint16_t expected = c.status == PngDecodeStatus::decoded ? 0xFFFF : 0x0000;
    for (int k = 0; k < 64; ++k) ASSERT_EQ(pixel(image, k % 8, k / 8), expected) << c.name;
    if (c.status != PngDecodeStatus::decoded) {
      EXPECT_TRUE(log.contains("libpng error: ")) << c.name;
    }
  }
}

// Signature, a whole IHDR, then a chunk header that claims 2 GiB: 41 bytes.
// libpng would size and clear the chunk's buffer before reading its body.
TEST(PngDecode, AChunkClaimingMoreThanTheDataIsRefusedBeforeAnyAllocation) {
  // The decode runs in a child process; growth of 16 MiB (16 << 10 KiB) or more fails the test,
  // and a growth of 0 or more also rejects the -1 that a failed child reports.
  const std::vector<uint8_t> good = writePng(truecolourFixture(1, 1, {0}, false));
  for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "eXIf"}) {
    std::vector<uint8_t> bytes(good.begin(), good.begin() + 33);
    bytes.insert(bytes.end(), {0x7F, 0xFF, 0xFF, 0xFF});
    bytes.insert(bytes.end(), type, type + 4);
    ASSERT_EQ(bytes.size(), 41u);
    const ChildDecode result = decodeInChild(bytes);
    EXPECT_EQ(result.status, PngDecodeStatus::libpngError) << type;
    EXPECT_GE(result.peakGrowthKibibytes, 0) << type;
    EXPECT_LT(result.peakGrowthKibibytes, 16 << 10) << type;
  }
}

TEST(PngDecode, NoImageWithoutAHeaderOrWithAnAbsurdSize) {
  const std::vector<uint8_t> good = writePng(truecolourFixture(2, 2, {0, 0, 0, 0}, false));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    PngDecodeStatus status;
  };
  // IHDR's width and height are big-endian at bytes 16 to 19 and 20 to 23, just after the
  // signature and IHDR's length and type.
  auto withSize = [&](uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = good;
    for (int k = 0; k < 4; ++k) {
      bytes[16 + k] = uint8_t(width >> (24 - 8 * k));
      bytes[20 + k] = uint8_t(height >> (24 - 8 * k));
    }
    return bytes;
  };
  // An IHDR needs 33 bytes in all, so 30 bytes give noHeader; zero width, width 16384 and 4096 by
  // 4096 are all refused.
  const Case cases[] = {
      {"empty", {}, PngDecodeStatus::noHeader},
      {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8), PngDecodeStatus::noHeader},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30), PngDecodeStatus::noHeader},
      {"zero width", withSize(0, 2), PngDecodeStatus::sizeRefused},
      {"too wide", withSize(16384, 1), PngDecodeStatus::sizeRefused},
      {"too many pixels", withSize(4096, 4096), PngDecodeStatus::sizeRefused},
      {"far too many", withSize(0xFFFFFFFF, 0xFFFFFFFF), PngDecodeStatus::sizeRefused},
  };
  for (const Case& c : cases) {
    const DecodedPng image = decode(c.bytes, c.status);
    EXPECT_FALSE(image.pixels) << c.name;
  }
}

// A palette image with a tRNS chunk: the walk must report the header's fields and note that a
// transparency chunk is present.
TEST(PngChunkWalk, FindsTheHeaderAndStopsAtTheDataEnd) {
  PngFixture fixture;
  fixture.width = 2;
  fixture.colourType = PNG_COLOR_TYPE_PALETTE;
  fixture.palette = {{1, 2, 3}};
  fixture.paletteAlpha = {0};
  fixture.rows = {{0, 0}};
  const std::vector<uint8_t> bytes = writePng(fixture);
  const png::PngHeader header = png::walkPngChunks(bytes.data(), bytes.size());
  EXPECT_TRUE(header.found);
  EXPECT_EQ(header.width, 2u);
  EXPECT_EQ(header.height, 1u);
  EXPECT_EQ(header.colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_TRUE(header.transparencyChunk);
  // A chunk length that points far past the end ends the walk.
  std::vector<uint8_t> lying = bytes;
  // Byte 33 is the top byte of the length of the chunk after IHDR; 0x7F points that length past
  // the end, so the walk stops there, having found the header but no tRNS.
  lying[33] = 0x7F;
  EXPECT_TRUE(png::walkPngChunks(lying.data(), lying.size()).found);
  EXPECT_FALSE(png::walkPngChunks(lying.data(), lying.size()).transparencyChunk);
  // With IHDR's own length overrunning the data, the walk ends before any header is read.
  lying[8] = 0xFF;  // IHDR's own length
  EXPECT_FALSE(png::walkPngChunks(lying.data(), lying.size()).found);
}
