/*
 * Parses, writes and repairs the bytes of a record store's index. parseRecordStoreIndex checks the
 * header and the length against the count before it reads any id, then drops ids that cannot be
 * right and keeps nextRecordId above every listed id; note records each fix in the reading's
 * problem text. serializeRecordStoreIndex writes the same big-endian layout back. When no index
 * can be used, indexFromRecordFiles rebuilds one by probing ids through the caller's recordSize
 * callback. reconcileWithRecordFiles instead checks a readable index against those sizes. No state
 * is shared: every result comes back as an IndexReading or RecordStoreIndex value.
 */
#include "platform/javax_microedition_rms/RecordStoreIndex.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "platform/javax_microedition_rms/RecordStoreFiles.h"

namespace {

// Big-endian read of four bytes; the caller must already know that offset + 4 lies within bytes.
// For example 00 00 01 02 gives 258, and FF FF FF FF gives -1 after the cast.
int32_t readInt(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<int32_t>(uint32_t{bytes[offset]} << 24 | uint32_t{bytes[offset + 1]} << 16 |
                              uint32_t{bytes[offset + 2]} << 8 | uint32_t{bytes[offset + 3]});
}

// The inverse of readInt. Going through uint32_t keeps the bit pattern of negative values, so -1
// is written as FF FF FF FF.
void appendInt(std::vector<uint8_t>& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  out.push_back(static_cast<uint8_t>(bits >> 24));
  out.push_back(static_cast<uint8_t>(bits >> 16));
  out.push_back(static_cast<uint8_t>(bits >> 8));
  out.push_back(static_cast<uint8_t>(bits));
}

// The index stays default-built (nextRecordId 0, no ids); only the verdict and the reason are set.
IndexReading unreadable(std::string problem) {
  IndexReading reading;
  reading.verdict = IndexVerdict::unreadable;
  reading.problem = std::move(problem);
  return reading;
}

// Any fix turns the verdict to mended. Texts are joined by "; " so that several fixes fit one log
// line.
void note(IndexReading& reading, const std::string& problem) {
  reading.verdict = IndexVerdict::mended;
  if (!reading.problem.empty()) reading.problem += "; ";
  reading.problem += problem;
}

// "id 3" or "ids 1, 2, 5" (the first few of a long list, then how many
// more).
std::string idList(const std::vector<int32_t>& ids) {
  // With 8 ids the text is "ids 1, 2, 3, 4, 5, 6 and 2 more"; with one id it is "id 3".
  constexpr size_t shown = 6;
  std::string text = ids.size() == 1 ? "id " : "ids ";
  for (size_t i = 0; i < ids.size() && i < shown; ++i) text += (i > 0 ? ", " : "") + std::to_string(ids[i]);
  if (ids.size() > shown) text += " and " + std::to_string(ids.size() - shown) + " more";
  return text;
}

}  // namespace

IndexReading parseRecordStoreIndex(std::span<const uint8_t> bytes) {
  if (bytes.size() < 8) return unreadable("shorter than its 8-byte header (" + std::to_string(bytes.size()) + " bytes)");
  const int32_t nextRecordId = readInt(bytes, 0);
  const int32_t count = readInt(bytes, 4);
  if (count < 0) return unreadable("negative record count " + std::to_string(count));
  if (count > maxRecordsPerStore) return unreadable("record count " + std::to_string(count) + " above the limit");
  // The count is already capped at maxRecordsPerStore, so this is at most 8 + 4 * 16384 = 65544
  // and cannot overflow.
  const size_t needed = 8 + 4 * static_cast<size_t>(count);
  if (bytes.size() < needed) {
    return unreadable("cut short: " + std::to_string(count) + " ids need " + std::to_string(needed) + " bytes, it has " +
                      std::to_string(bytes.size()));
  }

  IndexReading reading;
  reading.index.nextRecordId = nextRecordId;
  if (bytes.size() > needed) note(reading, std::to_string(bytes.size() - needed) + " bytes after the last id ignored");
  // Only the first occurrence of an id is kept. Later copies count as repeated.
  std::unordered_set<int32_t> seen;
  int32_t dropped = 0, tooHigh = 0, repeated = 0, highest = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = readInt(bytes, 8 + 4 * static_cast<size_t>(i));
    if (id <= 0) {
      ++dropped;
    } else if (id > maxRecordId) {
      ++tooHigh;
    } else if (!seen.insert(id).second) {
      ++repeated;
    } else {
      reading.index.ids.push_back(id);
      // highest starts at 0, so an index whose ids were all dropped leaves it at 0.
      highest = std::max(highest, id);
    }
  }
  if (dropped > 0) note(reading, std::to_string(dropped) + " ids of 0 or below dropped");
  if (tooHigh > 0) note(reading, std::to_string(tooHigh) + " ids above " + std::to_string(maxRecordId) + " dropped");
  if (repeated > 0) note(reading, std::to_string(repeated) + " repeated ids dropped");
  // Lowering comes before raising, and the raise can only lift the value to a kept id, which is at
  // most maxRecordId.
  if (reading.index.nextRecordId > maxRecordId) {
    note(reading, "next id " + std::to_string(reading.index.nextRecordId) + " lowered to " + std::to_string(maxRecordId));
    reading.index.nextRecordId = maxRecordId;
  }
  // For example, next id 3 with ids 1 and 7 is raised to 7. A negative next id with no ids left is
  // raised to 0, so the first new record gets id 1.
  if (highest > reading.index.nextRecordId || reading.index.nextRecordId < 0) {
    note(reading, "next id " + std::to_string(reading.index.nextRecordId) + " raised to " + std::to_string(highest));
    reading.index.nextRecordId = highest;
  }
  return reading;
}

std::vector<uint8_t> serializeRecordStoreIndex(const RecordStoreIndex& index) {
  std::vector<uint8_t> bytes;
  bytes.reserve(8 + 4 * index.ids.size());
  appendInt(bytes, index.nextRecordId);
  appendInt(bytes, static_cast<int32_t>(index.ids.size()));
  for (const int32_t id : index.ids) appendInt(bytes, id);
  return bytes;
}

// Probes ids 1, 2, ... and stops after recordProbeGap misses in a row, or at recordProbeLimit.
// Empty files reset the gap count but are not taken.
RecordStoreIndex indexFromRecordFiles(const std::function<int64_t(int32_t id)>& recordSize) {
  RecordStoreIndex index;
  int32_t missingInARow = 0;
  for (int32_t id = 1; id <= recordProbeLimit && missingInARow < recordProbeGap; ++id) {
    const int64_t size = recordSize(id);
    // fileUnreadable (-2) is not fileMissing. Such a file counts as a record that may hold data.
    if (size == fileMissing) {
      ++missingInARow;
      continue;
    }
    missingInARow = 0;
    // Once the store is full the probe goes on without adding ids. Ids rise, so the last id taken
    // is the highest, and nextRecordId follows it.
    if (size == 0 || index.ids.size() >= static_cast<size_t>(maxRecordsPerStore)) continue;
    index.ids.push_back(id);
    index.nextRecordId = id;
  }
  return index;
}

IndexReading reconcileWithRecordFiles(RecordStoreIndex index, const std::function<int64_t(int32_t id)>& recordSize) {
  IndexReading reading;
  std::unordered_map<int32_t, int64_t> sizes;
  std::vector<int32_t> dropped;
  for (const int32_t id : index.ids) {
    const int64_t size = recordSize(id);
    // The sizes are cached so that the probe below does not ask again for listed ids, including
    // those found missing.
    sizes.emplace(id, size);
    if (size == fileMissing) {
      dropped.push_back(id);
    } else {
      reading.index.ids.push_back(id);
    }
  }

  std::vector<int32_t> taken;
  int32_t missingInARow = 0, leftOut = 0;
  for (int32_t id = 1; id <= recordProbeLimit && missingInARow < recordProbeGap; ++id) {
    const auto known = sizes.find(id);
    const bool listed = known != sizes.end();
    const int64_t size = listed ? known->second : recordSize(id);
    if (size == fileMissing) {
      ++missingInARow;
      continue;
    }
    missingInARow = 0;
    // Listed ids were already kept or dropped above; an empty unlisted file is a deleted record.
    if (listed || size == 0) continue;
    if (reading.index.ids.size() >= static_cast<size_t>(maxRecordsPerStore)) {
      ++leftOut;
      continue;
    }
    reading.index.ids.push_back(id);
    taken.push_back(id);
  }

  reading.index.nextRecordId = index.nextRecordId;
  if (!taken.empty()) {
    // nextRecordId is only raised, never lowered, here. The verdict stays intact when no note is
    // made.
    reading.index.nextRecordId = std::max(reading.index.nextRecordId, *std::max_element(taken.begin(), taken.end()));
    note(reading, idList(taken) + " taken back from record files the index did not list");
  }
  if (!dropped.empty()) note(reading, idList(dropped) + " dropped: no record file");
  if (leftOut > 0) note(reading, std::to_string(leftOut) + " record files left out: the store is full");
  return reading;
}
