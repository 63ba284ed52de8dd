#pragma once
// A record store's index file: big-endian signed 32-bit nextRecordId, the
// count n, then n ids. Reading never trusts the file: sizes are checked
// before the ids are taken, and whatever cannot be right is mended or, when
// nothing can be taken from the file, rebuilt from the record files.
#include <climits>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Larger stores are refused (RecordStoreFullException) and larger index
// files are not read: every id costs an Integer on the 3 MB object heap.
inline constexpr int32_t maxRecordsPerStore = 16384;
inline constexpr int64_t maxIndexBytes = 8 + 4 * int64_t{maxRecordsPerStore};
// No record of the game comes near; a larger file is not read into the
// object heap.
inline constexpr int64_t maxRecordBytes = 1 << 20;
// A copy of a record (addRecordCopiedFrom) may be larger: it never passes
// through the object heap.
inline constexpr int64_t maxCopiedRecordBytes = 1 << 25;
// The highest id a store hands out: one below INT32_MAX, so that
// getNextRecordID (the last id + 1) always fits an int.
inline constexpr int32_t maxRecordId = INT32_MAX - 1;

struct RecordStoreIndex {
  int32_t nextRecordId = 0;  // the last id handed out
  std::vector<int32_t> ids;  // in file order

  bool operator==(const RecordStoreIndex&) const = default;
};

enum class IndexVerdict {
  intact,      // taken as it is
  mended,      // usable after fixes (see problem)
  unreadable,  // nothing can be taken from it: rebuild from the record files
};

struct IndexReading {
  RecordStoreIndex index;
  IndexVerdict verdict = IndexVerdict::intact;
  std::string problem;  // what was wrong, for the log line; empty when intact
};

// Ids of 0 or below, ids above maxRecordId and repeated ids are dropped; a
// nextRecordId above maxRecordId is lowered to it; an id above nextRecordId
// raises it, so that no id in the list is ever handed out again; bytes after
// the last id are ignored. Shorter than the header, a negative count, more
// ids than the bytes hold or more than a store may have: unreadable.
IndexReading parseRecordStoreIndex(std::span<const uint8_t> bytes);

std::vector<uint8_t> serializeRecordStoreIndex(const RecordStoreIndex& index);

// Record files are looked for from id 1 upward until this many ids in a row
// have none (a deleted record leaves an empty file, so a store's files
// normally run without gaps).
inline constexpr int32_t recordProbeGap = 32;
inline constexpr int32_t recordProbeLimit = 1 << 20;

// recordSize answers, for an id, its record file's size, fileMissing (-1)
// when there is none or fileUnreadable (-2) when one is there but cannot be
// measured; such a file may hold data, so it counts as a record.

// The store as its record files show it, for an index that cannot be read:
// every non-empty record file is a record, in id order, and nextRecordId is
// the highest of their ids. Empty files are what deleted records leave; they
// hold nothing, so handing their ids out again loses nothing (and a store
// emptied by deleteRecordStore starts at id 1 again, as it always did).
RecordStoreIndex indexFromRecordFiles(const std::function<int64_t(int32_t id)>& recordSize);

// A readable index checked against the record files: a listed id without a
// file is dropped, and a record file that holds data but is not listed (a
// damaged index, or a process that died between writing a record and the
// index) is taken back, after the listed ids in id order, raising
// nextRecordId when it lies above. Empty files the list omits are deleted
// records and stay out. Verdict mended, with what changed, when anything
// did.
IndexReading reconcileWithRecordFiles(RecordStoreIndex index,
                                      const std::function<int64_t(int32_t id)>& recordSize);
