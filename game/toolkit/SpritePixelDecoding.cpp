#include "game/toolkit/SpritePixelDecoding.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// The palette widened to every byte value: indices past the colours are the
// transparent key, so no pixel needs a range check. Modules are decoded one
// after another through the same few palettes, so each thread keeps its
// table and only compares the palette against it, which costs a fraction
// of filling a thousand bytes for every module.
struct Lookup {
  int32_t colour[256];
  int32_t colours = -1;
  uint64_t hash = 0;  // of the colours, for remembered decodes

  void prepare(const int32_t* palette, int32_t count) {
    const int32_t n = std::clamp(count, 0, 256);
    if (n == colours && std::equal(palette, palette + n, colour)) return;
    std::copy(palette, palette + n, colour);
    std::fill(colour + n, colour + 256, spriteTransparentKey);
    colours = n;
    hash = uint64_t(n);
    for (int32_t i = 0; i < n; ++i) hash = (hash ^ uint32_t(colour[i])) * 0x100000001B3u;
  }
};

class Decoder {
 public:
  Decoder(const SpritePixelSource& source, const Lookup& lookup, int32_t* out, int32_t count)
      : m_in(source.bytes), m_end(source.bytes + source.size), m_lookup(lookup), m_out(out), m_count(count) {}

  bool packed(int32_t bitsPerPixel) {
    const int64_t needed = (static_cast<int64_t>(m_count) * bitsPerPixel + 7) / 8;
    if (needed > m_end - m_in) return false;
    const int32_t perByte = 8 / bitsPerPixel;
    const int32_t mask = (1 << bitsPerPixel) - 1;
    int32_t written = 0;
    while (written < m_count) {
      const int32_t b = *m_in++;
      const int32_t inThisByte = std::min(perByte, m_count - written);
      for (int32_t i = 0; i < inThisByte; ++i)
        m_out[written++] = m_lookup.colour[(b >> (8 - bitsPerPixel * (i + 1))) & mask];
    }
    return true;
  }

  bool bytes() {
    if (m_count > m_end - m_in) return false;
    for (int32_t i = 0; i < m_count; ++i) m_out[i] = m_lookup.colour[m_in[i]];
    m_in += m_count;
    return true;
  }

  bool singleOrRun() {
    int32_t written = 0;
    while (written < m_count) {
      if (m_in >= m_end) return false;
      const int32_t b = *m_in++;
      if (b < 128) {
        m_out[written++] = m_lookup.colour[b];
        continue;
      }
      if (m_in >= m_end) return false;
      written = fill(written, b - 128, m_lookup.colour[*m_in++]);
    }
    return true;
  }

  bool runOrLiterals() {
    int32_t written = 0;
    while (written < m_count) {
      if (m_in >= m_end) return false;
      const int32_t b = *m_in++;
      if (b < 128) {
        if (m_in >= m_end) return false;
        written = fill(written, b, m_lookup.colour[*m_in++]);
        continue;
      }
      const int32_t literals = std::min(b - 128, m_count - written);
      if (literals > m_end - m_in) return false;
      for (int32_t i = 0; i < literals; ++i) m_out[written++] = m_lookup.colour[*m_in++];
      // Literals past the module's pixels are skipped, not drawn.
      const int32_t excess = b - 128 - literals;
      if (excess > m_end - m_in) return false;
      m_in += excess;
    }
    return true;
  }

  bool packedRuns(int32_t indexBits, int32_t indexMask) {
    int32_t written = 0;
    while (written < m_count) {
      if (m_in >= m_end) return false;
      const int32_t b = *m_in++;
      written = fill(written, (b >> indexBits) + 1, m_lookup.colour[b & indexMask & 0xFF]);
    }
    return true;
  }

  bool alphaPass() {
    int32_t done = 0;
    while (done < m_count) {
      if (m_in >= m_end) return false;
      const int32_t a = *m_in++;
      if (a != 254) {
        setAlpha(done++, a);
        continue;
      }
      if (m_end - m_in < 2) return false;
      const int32_t run = std::min<int32_t>(m_in[0], m_count - done);
      const int32_t alpha = m_in[1];
      m_in += 2;
      for (int32_t i = 0; i < run; ++i) setAlpha(done++, alpha);
    }
    return true;
  }

 private:
  // Eight pixels a store. A short run with room for eight after it stores
  // eight, and the pixels past the run are written over by what follows; a
  // long one ends with eight that overlap the ones before.
  int32_t fill(int32_t written, int32_t run, int32_t colour) {
    const int32_t end = written + std::min(run, m_count - written);
    using FourColours = int32_t __attribute__((vector_size(16)));
    const FourColours four = FourColours{} + colour;
    auto storeEight = [&](int32_t at) {
      std::memcpy(m_out + at, &four, sizeof four);
      std::memcpy(m_out + at + 4, &four, sizeof four);
    };
    if (end - written >= 8) {
      int32_t at = written;
      for (; at + 8 <= end; at += 8) storeEight(at);
      if (at != end) storeEight(end - 8);
    } else if (m_count - written >= 8) {
      storeEight(written);
    } else {
      std::fill(m_out + written, m_out + end, colour);
    }
    return end;
  }
  void setAlpha(int32_t i, int32_t alpha) {
    m_out[i] = static_cast<int32_t>((static_cast<uint32_t>(m_out[i]) & 0xFFFFFFu) | static_cast<uint32_t>(alpha) << 24);
  }

  const uint8_t* m_in;
  const uint8_t* m_end;
  const Lookup& m_lookup;
  int32_t* m_out;
  int32_t m_count;
};

}  // namespace

namespace {

thread_local Lookup lookup;

bool decodeThrough(const SpritePixelSource& source, int32_t* out, int32_t count) {
  Decoder decoder(source, lookup, out, count);
  switch (source.encoding) {
    case spriteencoding::packed1: return decoder.packed(1);
    case spriteencoding::packed2: return decoder.packed(2);
    case spriteencoding::packed4: return decoder.packed(4);
    case spriteencoding::bytes: return decoder.bytes();
    case spriteencoding::singleOrRun: return decoder.singleOrRun();
    case spriteencoding::runOrLiterals: return decoder.runOrLiterals();
    case spriteencoding::packedRuns: return decoder.packedRuns(source.indexBits, source.indexMask);
    case spriteencoding::runsWithAlpha: return decoder.runOrLiterals() && decoder.alphaPass();
    default: return false;
  }
}

// Decodes by where their bytes are; each is checked against the bytes and
// the palette themselves before it is used, so bytes that moved or changed
// in place, or a palette changed since, only cost a decode.
class RememberedDecodes {
 public:
  const int32_t* find(const SpritePixelSource& source, int32_t count) const {
    const auto found = m_entries.find(keyOf(source, count));
    if (found == m_entries.end()) return nullptr;
    const Entry& entry = *found->second;
    if (entry.colours != lookup.colours ||
        !std::equal(lookup.colour, lookup.colour + lookup.colours, entry.palette.begin()) ||
        (source.size > 0 && std::memcmp(entry.bytes.data(), source.bytes, source.size) != 0))
      return nullptr;
    return entry.pixels.data();
  }

  void remember(const SpritePixelSource& source, const int32_t* pixels, int32_t count) {
    auto entry = std::make_unique<Entry>();
    entry->bytes.assign(source.bytes, source.bytes + source.size);
    entry->palette.assign(lookup.colour, lookup.colour + lookup.colours);
    entry->colours = lookup.colours;
    entry->pixels.assign(pixels, pixels + count);
    const size_t size = entry->footprint();
    if (size > budget) return;
    const Key key = keyOf(source, count);
    if (forget(key)) m_order.erase(std::find(m_order.begin(), m_order.end(), key));
    // The oldest go first.
    while (m_used + size > budget && !m_order.empty()) {
      forget(m_order.front());
      m_order.pop_front();
    }
    m_used += size;
    m_entries.emplace(key, std::move(entry));
    m_order.push_back(key);
  }

 private:
  // Room for the modules of a crowded room, several times over.
  static constexpr size_t budget = 4u << 20;

  struct Key {
    const uint8_t* bytes;
    size_t size;
    int32_t encoding, indexBits, indexMask, count;
    uint64_t paletteHash;  // two palettes of one module are two entries
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const {
      size_t hash = std::hash<const void*>()(key.bytes);
      for (size_t part : {key.size, size_t(uint32_t(key.encoding)), size_t(uint32_t(key.indexBits)),
                          size_t(uint32_t(key.indexMask)), size_t(uint32_t(key.count)), size_t(key.paletteHash)})
        hash = hash * 1000003u ^ part;
      return hash;
    }
  };
  struct Entry {
    std::vector<uint8_t> bytes;
    std::vector<int32_t> palette;
    int32_t colours = 0;
    std::vector<int32_t> pixels;
    size_t footprint() const {
      return sizeof(Entry) + bytes.size() + (palette.size() + pixels.size()) * sizeof(int32_t);
    }
  };

  static Key keyOf(const SpritePixelSource& source, int32_t count) {
    return {source.bytes, source.size, source.encoding, source.indexBits, source.indexMask, count, lookup.hash};
  }
  // Each key is in the order once, and only while it has an entry.
  bool forget(const Key& key) {
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return false;
    m_used -= found->second->footprint();
    m_entries.erase(found);
    return true;
  }

  std::unordered_map<Key, std::unique_ptr<Entry>, KeyHash> m_entries;
  std::deque<Key> m_order;
  size_t m_used = 0;
};

}  // namespace

bool decodeSpritePixels(const SpritePixelSource& source, const int32_t* palette, int32_t colours, int32_t* out,
                        int32_t count) {
  if (count < 0 || (source.bytes == nullptr && source.size > 0)) return false;
  lookup.prepare(palette, colours);
  return decodeThrough(source, out, count);
}

bool decodeSpritePixelsRemembered(const SpritePixelSource& source, const int32_t* palette, int32_t colours,
                                  int32_t* out, int32_t count) {
  if (count < 0 || (source.bytes == nullptr && source.size > 0)) return false;
  lookup.prepare(palette, colours);
  thread_local RememberedDecodes remembered;
  if (const int32_t* pixels = remembered.find(source, count)) {
    std::copy(pixels, pixels + count, out);
    return true;
  }
  if (!decodeThrough(source, out, count)) return false;
  remembered.remember(source, out, count);
  return true;
}
