/*
 * Serializes a SpriteDescription into a sprite entry in a fixed order: a header, then modules,
 * frame modules, frames, animation frames, animations and, optionally, image data. Every field
 * goes through a LittleEndian wrapper that throws when a value does not fit its field. The
 * sprite's flags pick field widths throughout (byte or short positions, sizes, offsets, rect
 * forms), so each section reads them again. Frames and animations are stored as counts plus first
 * indices into the flat frame-module and animation-frame tables; these are accumulated in the same
 * order the flat tables are written. Measure replays the painter's flip and rotate arithmetic to
 * find a frame's bounds when the game computes frame rects itself.
 */
#include "tools/writers/SpriteWriter.h"

#include <climits>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/toolkit/SpriteLimits.h"
#include "tools/writers/LittleEndianWriter.h"
#include "tools/writers/SpriteCheck.h"

namespace tools {

namespace {

constexpr uint32_t moduleXYBytes = 0x2, moduleSizeShorts = 0x10, moduleXYShorts = 0x20, imageSizesU32 = 0x80,
                   offsetsShorts = 0x400, computeFrameRects = 0x1000, fmodulePalettes = 0x4000,
                   collisionRects = 0x8000, aframeOffsetsShorts = 0x40000, imageData = 0x1000000;
constexpr int maxIndex = spritelimit::maxIndex;
constexpr int minEntryBytes = spritelimit::minEntryBytes;

using spritecheck::need;

// Writes that refuse a value the field cannot hold.
class LittleEndian {
 public:
  LittleEndianWriter writer;

  static void fits(bool ok, int value, const char* what, const char* room) {
    // The message is built only on failure, through need's callable form.
    need(ok, [&] { return std::string(what) + " " + std::to_string(value) + " does not fit " + room; });
  }

  void u8(int value, const char* what) {
    fits(value >= 0 && value <= 0xFF, value, what, "a byte");
    writer.writeByte(static_cast<uint8_t>(value));
  }
  void s8(int value, const char* what) {
    fits(value >= -128 && value <= 127, value, what, "a byte");
    writer.writeByte(static_cast<uint8_t>(value));
  }
  // Read back as a signed byte or, for widths, as an unsigned one.
  void anyByte(int value, const char* what) {
    fits(value >= -128 && value <= 255, value, what, "a byte");
    writer.writeByte(static_cast<uint8_t>(value));
  }
  void s16(int value, const char* what) {
    fits(value >= -32768 && value <= 32767, value, what, "16 bits");
    writer.writeShort(static_cast<uint16_t>(value));
  }
  // Writes the low 16 bits without any range check.
  void u16raw(uint32_t value) { writer.writeShort(static_cast<uint16_t>(value)); }
  void u32(uint32_t value) { writer.writeInt(value); }
  void value(int v, bool wide, const char* what) {
    if (wide)
      s16(v, what);
    else
      s8(v, what);
  }
};

int kindByte(int kind) {
  // Kind 0 is stored as 0, and kinds 1 to 7 as bytes from 249 to 255 in the table's order.
  static constexpr int bytes[] = {0, 255, 254, 252, 251, 253, 250, 249};
  need(kind >= 0 && kind <= 7, [&] { return "unknown module kind " + std::to_string(kind); });
  return bytes[kind];
}

// Kinds 3 and 4 take 2 extra values, kinds 6 and 7 take 4, and all others take none.
int extraValues(int kind) { return kind == 3 || kind == 4 ? 2 : kind == 6 || kind == 7 ? 4 : 0; }

// The index's low byte; its bits 8 and 9 go to the flags' bits 6 and 7.
int withIndexBits(int flags, int index, const char* what) {
  need(index >= 0 && index < maxIndex,
       [&] { return std::string(what) + " index " + std::to_string(index) + " past 1023"; });
  need((flags & 0xC0) == 0, [&] { return std::string(what) + " flags carry index bits of their own"; });
  // For index 700 (0x2BC), the low byte 0xBC is written separately and 700 >> 8 = 2 adds 0x80 to
  // the flags; this is why caller flags must leave bits 6 and 7 clear.
  return flags | (index >> 8) << 6;
}

void writeModules(LittleEndian& out, const SpriteDescription& sprite) {
  const size_t count = sprite.modules.size();
  need(count <= maxIndex, "more than 1024 modules");
  out.s16(static_cast<int>(count), "module count");
  const bool xyShorts = (sprite.flags & moduleXYShorts) != 0;
  // Short positions win when both flags are set; with neither flag, kind-0 modules store no
  // position at all.
  const bool xyBytes = !xyShorts && (sprite.flags & moduleXYBytes) != 0;
  const bool sizeShorts = (sprite.flags & moduleSizeShorts) != 0;
  for (const SpriteModule& module : sprite.modules) {
    out.u8(kindByte(module.kind), "module kind");
    // Kinds 0 and 5 store no colour; every other kind stores a 32-bit colour.
    if (module.kind != 0 && module.kind != 5) out.u32(module.colour);
    if (module.kind == 0) {
      if (xyShorts) {
        out.s16(module.x, "module x");
        out.s16(module.y, "module y");
      } else if (xyBytes) {
        out.u8(module.x, "module x");
        out.u8(module.y, "module y");
      }
    }
    // Kinds 6 and 7 store no size, only their four parameters.
    if (module.kind != 6 && module.kind != 7) {
      if (sizeShorts) {
        out.s16(module.width, "module width");
        out.s16(module.height, "module height");
      } else {
        out.u8(module.width, "module width");
        out.u8(module.height, "module height");
      }
    }
    need(module.parameters.size() == static_cast<size_t>(extraValues(module.kind)),
         [&] {
           return "module of kind " + std::to_string(module.kind) + " needs " +
                  std::to_string(extraValues(module.kind)) + " parameters";
         });
    for (int value : module.parameters) out.s16(value, "module parameter");
  }
}

void writeFModules(LittleEndian& out, const SpriteDescription& sprite) {
  size_t count = 0;
  // The total is written first, then every frame's modules back to back in frame order;
  // writeFrames' running first index relies on this same order.
  for (const SpriteFrame& frame : sprite.frames) count += frame.modules.size();
  out.s16(static_cast<int>(count), "frame-module count");
  const bool wide = (sprite.flags & offsetsShorts) != 0;
  for (const SpriteFrame& frame : sprite.frames) {
    need(frame.modules.size() <= 255, "more than 255 modules in a frame");
    for (const SpriteFModule& fm : frame.modules) {
      // Flag 0x10 makes the entry name a frame rather than a module, so the index is checked
      // against the frame count.
      const size_t limit = (fm.flags & 0x10) != 0 ? sprite.frames.size() : sprite.modules.size();
      need(fm.index >= 0 && static_cast<size_t>(fm.index) < limit,
           [&] { return "frame module names missing " + std::string((fm.flags & 0x10) != 0 ? "frame " : "module ") +
               std::to_string(fm.index); });
      const int flags = withIndexBits(fm.flags, fm.index, "frame-module");
      out.u8(fm.index & 0xFF, "frame-module index");
      out.value(fm.x, wide, "frame-module x");
      out.value(fm.y, wide, "frame-module y");
      if ((sprite.flags & fmodulePalettes) != 0) out.u8(fm.palette, "frame-module palette");
      out.u8(flags, "frame-module flags");
    }
  }
}

void writeFrames(LittleEndian& out, const SpriteDescription& sprite) {
  const bool wide = (sprite.flags & offsetsShorts) != 0;
  const bool withCollision = (sprite.flags & collisionRects) != 0;
  // Collision rects come before the frame count: first their total, then every rect in frame
  // order, with each frame later recording its own count as a signed byte.
  if (withCollision) {
    size_t total = 0;
    for (const SpriteFrame& frame : sprite.frames) total += frame.collisionRects.size();
    out.s16(static_cast<int>(total), "collision rect count");
    for (const SpriteFrame& frame : sprite.frames)
      for (const auto& rect : frame.collisionRects)
        for (int value : rect) wide ? out.s16(value, "collision rect") : out.anyByte(value, "collision rect");
  }
  need(sprite.frames.size() <= maxIndex, "more than 1024 frames");
  out.s16(static_cast<int>(sprite.frames.size()), "frame count");
  int first = 0;
  for (const SpriteFrame& frame : sprite.frames) {
    // The per-frame module count was already limited to 255 in writeFModules, which runs first.
    out.u16raw(static_cast<uint32_t>(frame.modules.size()));
    out.s16(first, "first frame module");
    if (withCollision) out.s8(static_cast<int>(frame.collisionRects.size()), "collision rects of a frame");
    first += static_cast<int>(frame.modules.size());
  }
  if ((sprite.flags & computeFrameRects) != 0) {
    // The game stores what it measures in the form the flags choose.
    for (size_t f = 0; f < sprite.frames.size() && !wide; ++f) {
      const auto rect = computeFrameRect(sprite, static_cast<int>(f));
      need(rect[0] >= -128 && rect[0] <= 127 && rect[1] >= -128 && rect[1] <= 127 && rect[2] <= 255 && rect[3] <= 255,
           [&] { return "frame " + std::to_string(f) + " measures past the byte form of frame rects (flag 0x400)"; });
    }
    return;
  }
  for (const SpriteFrame& frame : sprite.frames)
    for (int value : frame.rect) wide ? out.s16(value, "frame rect") : out.anyByte(value, "frame rect");
}

void writeAFrames(LittleEndian& out, const SpriteDescription& sprite) {
  size_t count = 0;
  for (const SpriteAnim& anim : sprite.anims) count += anim.aframes.size();
  need(count <= maxIndex, "more than 1024 animation frames");
  out.s16(static_cast<int>(count), "aframe count");
  const bool wide = (sprite.flags & aframeOffsetsShorts) != 0;
  for (const SpriteAnim& anim : sprite.anims) {
    // This limit keeps each animation's count within what writeAnims stores.
    need(anim.aframes.size() <= 255, "more than 255 frames in an animation");
    for (const SpriteAFrame& aframe : anim.aframes) {
      need(aframe.frame >= 0 && static_cast<size_t>(aframe.frame) < sprite.frames.size(),
           [&] { return "animation frame names missing frame " + std::to_string(aframe.frame); });
      const int flags = withIndexBits(aframe.flags, aframe.frame, "animation frame");
      out.u8(aframe.frame & 0xFF, "aframe frame");
      out.u8(aframe.time, "aframe time");
      out.value(aframe.x, wide, "aframe x");
      out.value(aframe.y, wide, "aframe y");
      out.u8(flags, "aframe flags");
    }
  }
}

void writeAnims(LittleEndian& out, const SpriteDescription& sprite) {
  out.s16(static_cast<int>(sprite.anims.size()), "animation count");
  // First indices accumulate in the same order writeAFrames wrote the animation frames.
  int first = 0;
  for (const SpriteAnim& anim : sprite.anims) {
    out.u16raw(static_cast<uint32_t>(anim.aframes.size()));
    out.s16(first, "first aframe");
    first += static_cast<int>(anim.aframes.size());
  }
}

void writeImageData(LittleEndian& out, const SpriteDescription& sprite) {
  const auto& palettes = sprite.palettes;
  // All palettes must share one colour count: from 1 to 16 palettes, each with 1 to 256 colours.
  need(!palettes.empty() && palettes.size() <= 16, "1 to 16 palettes");
  const size_t colours = palettes[0].size();
  need(colours >= 1 && colours <= 256, "1 to 256 colours per palette");
  for (const auto& palette : palettes) need(palette.size() == colours, "palettes of one size");
  out.u16raw(static_cast<uint32_t>(sprite.paletteFormat));
  out.u8(static_cast<int>(palettes.size()), "palette count");
  // A count of 256 is stored as 0.
  out.u8(static_cast<int>(colours & 0xFF), "colours");
  for (const auto& palette : palettes) {
    for (uint32_t colour : palette) {
      const uint32_t stored = encodePaletteColour(sprite.paletteFormat, colour);
      // Colours take 32 bits in argb8888 and 16 bits in every other format.
      if (sprite.paletteFormat == spriteformat::argb8888)
        out.u32(stored);
      else
        out.u16raw(stored);
    }
  }
  out.u16raw(static_cast<uint32_t>(sprite.encoding));
  const bool wideSizes = (sprite.flags & imageSizesU32) != 0;
  for (size_t m = 0; m < sprite.modules.size(); ++m) {
    const SpriteModule& module = sprite.modules[m];
    std::vector<uint8_t> pixels;
    // Only kind-0 modules with a positive size carry pixels; every other module records size 0 and
    // no bytes.
    if (module.kind == 0 && module.width > 0 && module.height > 0) {
      need(module.width * module.height <= spriteformat::maxModulePixels,
           [&] { return "module " + std::to_string(m) + " larger than 20480 pixels"; });
      need(module.indices.size() == static_cast<size_t>(module.width * module.height),
           [&] { return "module " + std::to_string(m) + " needs width x height pixels"; });
      for (uint8_t index : module.indices)
        need(index < colours, [&] { return "module " + std::to_string(m) + " index past the palette"; });
      pixels = encodeModulePixels(sprite.encoding, module.indices, module.alpha, static_cast<int>(colours));
    }
    if (wideSizes) {
      out.u32(static_cast<uint32_t>(pixels.size()));
    } else {
      // Without flag 0x80, sizes are 16-bit and capped at 0x7FFF.
      need(pixels.size() <= 0x7FFF, [&] { return "module " + std::to_string(m) + " needs 32-bit sizes (flag 0x80)"; });
      out.u16raw(static_cast<uint32_t>(pixels.size()));
    }
    out.writer.writeBytes(pixels);
  }
}

// The game's painter arithmetic, measuring only.
struct Measure {
  const SpriteDescription& sprite;
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;

  // Maps the low three transform bits through the table and keeps the higher bits; flipX sends 0
  // to 1, so an untransformed module becomes an x-flipped one.
  static int composed(const int (&table)[8], int f) { return table[f & 7] | (f & ~7); }

  // Visits a frame's modules under the transform flags of the placement that names it, recursing
  // into nested frames up to depth 16 and widening the bounds with each module's placed rectangle.
  void frame(int index, int x, int y, int flags, int depth) {
    static constexpr int flipX[8] = {1, 0, 3, 2, 6, 7, 4, 5};
    static constexpr int flipY[8] = {2, 3, 0, 1, 5, 4, 7, 6};
    static constexpr int rotate[8] = {4, 5, 6, 7, 3, 2, 1, 0};
    need(depth <= 16, "frames nest deeper than 16");
    for (const SpriteFModule& fm : sprite.frames.at(static_cast<size_t>(index)).modules) {
      int f = fm.flags & 0xFF;
      const bool namesFrame = (f & 0x10) != 0;
      // Nested frames count as zero size when their offsets are mirrored.
      int w = namesFrame ? 0 : sprite.modules.at(static_cast<size_t>(fm.index)).width;
      int h = namesFrame ? 0 : sprite.modules.at(static_cast<size_t>(fm.index)).height;
      int ox = fm.x, oy = fm.y;
      // Flag 4 swaps width and height so mirroring uses the rotated footprint.
      if ((f & 4) != 0) std::swap(w, h);
      if ((flags & 1) != 0) {
        f = composed(flipX, f);
        // Mirrors the offset: with w=10 and ox=2 the module moves from 2..12 to -12..-2.
        ox = -(w + ox);
      }
      if ((flags & 2) != 0) {
        f = composed(flipY, f);
        oy = -(h + oy);
      }
      if ((flags & 4) != 0) {
        f = composed(rotate, f);
        // Rotation turns the offset (ox, oy) into (-(h+oy), ox).
        const int rotatedX = -(h + oy);
        oy = ox;
        ox = rotatedX;
      }
      if (namesFrame) {
        frame(fm.index, x + ox, y + oy, f & 15, depth + 1);
      } else {
        const SpriteModule& module = sprite.modules.at(static_cast<size_t>(fm.index));
        int mw = module.width, mh = module.height;
        if ((f & 4) != 0) std::swap(mw, mh);
        minX = std::min(minX, x + ox);
        minY = std::min(minY, y + oy);
        maxX = std::max(maxX, x + ox + mw);
        maxY = std::max(maxY, y + oy + mh);
      }
    }
  }
};

}  // namespace

std::array<int, 4> measureFrame(const SpriteDescription& sprite, int frame) {
  Measure measure{sprite};
  measure.frame(frame, 0, 0, 0, 0);
  // A frame with no modules leaves the bounds at their starting extremes and measures as all
  // zeros.
  if (measure.minX > measure.maxX || measure.minY > measure.maxY) return {0, 0, 0, 0};
  return {measure.minX, measure.minY, measure.maxX, measure.maxY};
}

std::array<int, 4> computeFrameRect(const SpriteDescription& sprite, int frame) {
  const auto b = measureFrame(sprite, frame);
  // Converts bounds to x, y, width and height: bounds (-12, -5, 8, 5) become (-12, -5, 20, 10).
  return {b[0], b[1], b[2] - b[0], b[3] - b[1]};
}

std::vector<uint8_t> writeSprite(const SpriteDescription& sprite) {
  LittleEndian out;
  out.u16raw(1);  // format version of our writer; the game does not read it
  out.u32(sprite.flags);
  writeModules(out, sprite);
  writeFModules(out, sprite);
  writeFrames(out, sprite);
  writeAFrames(out, sprite);
  writeAnims(out, sprite);
  // Image data is written only when its flag is set and the sprite has at least one module.
  if ((sprite.flags & imageData) != 0 && !sprite.modules.empty()) writeImageData(out, sprite);
  // Shorter entries are not sprites to the game; the reader stops before
  // the padding.
  while (out.writer.size() < minEntryBytes) out.writer.writeByte(0);
  return out.writer.take();
}

}  // namespace tools
