/*
 * Backs the three-level bitmap and the interleaved bit pair. Each level above the first has one
 * bit per word of the level below, and set and clear in the header keep those bits in step. next
 * and previous use the summaries to skip empty words.
 */
#include "runtime/memory/GranuleBitmap.h"

#include <bit>
#include <new>

bool GranuleBitmap::reset(size_t bitCount) {
  release();
  size_t bits = bitCount;
  for (int level = 0; level < levelCount; ++level) {
    // For example, 100000 bits take 1563 words, then 25 summary words, then one top-level word.
    m_wordCounts[level] = (bits + 63) / 64;
    // At least one word is allocated, so the pointer is not null even for zero bits. The
    // parentheses zero every word.
    m_levels[level].reset(new (std::nothrow) uint64_t[m_wordCounts[level] ? m_wordCounts[level] : 1]());
    if (!m_levels[level]) {
      release();
      return false;
    }
    bits = m_wordCounts[level];
  }
  m_bitCount = bitCount;
  return true;
}

void GranuleBitmap::release() {
  for (int level = 0; level < levelCount; ++level) {
    m_levels[level].reset();
    m_wordCounts[level] = 0;
  }
  m_bitCount = 0;
}

size_t GranuleBitmap::next(int level, size_t bit) const {
  const uint64_t* words = m_levels[level].get();
  size_t index = bit / 64;
  if (index >= m_wordCounts[level]) return none;
  // Keeps only the bits at or above bit within its word.
  uint64_t word = words[index] & (~uint64_t(0) << (bit % 64));
  if (!word) {
    if (level + 1 < levelCount) {
      // The level above gives the index of the next non-zero word after this one, and summary
      // agreement makes that word non-zero. The top level instead scans word by word.
      index = next(level + 1, index + 1);
      if (index == none) return none;
      word = words[index];
    } else {
      do {
        if (++index >= m_wordCounts[level]) return none;
        word = words[index];
      } while (!word);
    }
  }
  return index * 64 + size_t(std::countr_zero(word));
}

size_t GranuleBitmap::previous(int level, size_t bit) const {
  const uint64_t* words = m_levels[level].get();
  size_t index = bit / 64;
  // Keeps only the bits at or below bit within its word.
  uint64_t word = words[index] & (~uint64_t(0) >> (63 - bit % 64));
  if (!word) {
    if (index == 0) return none;
    if (level + 1 < levelCount) {
      index = previous(level + 1, index - 1);
      if (index == none) return none;
      word = words[index];
    } else {
      do {
        if (index == 0) return none;
        word = words[--index];
      } while (!word);
    }
  }
  return index * 64 + 63 - size_t(std::countl_zero(word));
}

size_t GranuleBitmap::count() const {
  size_t total = 0;
  for (size_t index = 0; index < m_wordCounts[0]; ++index) total += size_t(std::popcount(m_levels[0][index]));
  return total;
}

bool GranuleBitmap::summariesAgree() const {
  for (int level = 1; level < levelCount; ++level)
    for (size_t index = 0; index < m_wordCounts[level - 1]; ++index) {
      const bool summary = (m_levels[level][index / 64] >> (index % 64)) & 1;
      if (summary != (m_levels[level - 1][index] != 0)) return false;
    }
  return true;
}

bool GranuleBitPair::reset(size_t bitCount) {
  // Two words per 64 granules, one for each plane, side by side.
  m_wordCount = (bitCount + 63) / 64 * 2;
  m_words.reset(new (std::nothrow) uint64_t[m_wordCount ? m_wordCount : 1]());
  if (!m_words) m_wordCount = 0;
  return m_words != nullptr;
}

void GranuleBitPair::release() {
  m_words.reset();
  m_wordCount = 0;
}

size_t GranuleBitPair::count(Plane plane) const {
  size_t total = 0;
  // A plane's words sit at every second index, starting at the plane's number.
  for (size_t index = plane; index < m_wordCount; index += 2) total += size_t(std::popcount(m_words[index]));
  return total;
}
