// Record stores whose index file is damaged, cut short or missing: what a
// store still knows is kept, records that hold data are never handed out
// again as new ones, and every repair is logged.
#include <optional>

#include "platform/javax_microedition_rms/RecordStoreFiles.h"
#include "platform/javax_microedition_rms/RecordStoreIndex.h"
#include "tests/platform/record_store_fixture.h"
#include "wince/log.h"

namespace {

using namespace rmstest;

class RecordStoreRepairTest : public RecordStoreFixture {};

struct DamagedStore {
  const char* what;
  std::optional<std::string> index;  // none: no index file
  std::map<int32_t, std::string> records;
  StoreContents expected;  // as opened with create
  const char* logged;      // fragment of the log line, or null for none
};

std::string bigIndex() { return indexBytes(1, std::vector<int32_t>(maxRecordsPerStore + 1, 1)); }

// Each case starts from bare files and opens the store as a game would. The test checks the log
// line, the listed ids with their data and the highest id handed out. It then adds one record,
// which must take that id plus one without overwriting any record file that holds data. Finally
// the index must reopen as the repaired contents plus the new record.
TEST_F(RecordStoreRepairTest, DamagedIndexesAreMendedOrRebuiltFromTheRecordFiles) {
  // Example from "id above the next id": the index says next id 1 but lists 7, and record 7 holds
  // "g". The highest id is therefore raised to 7, and the next record added gets 8. Empty record
  // files count as deleted records. That is why "emptied by deleteRecordStore" expects nothing and
  // highest id 0, while a file holding "game" is taken back.
  const DamagedStore cases[] = {
      {"intact", indexBytes(2, {1, 2}), {{1, "a"}, {2, "b"}}, {true, 2, {{1, "a"}, {2, "b"}}}, nullptr},
      {"emptied by deleteRecordStore", "", {{1, ""}, {2, ""}}, {true, 0, {}}, nullptr},
      {"empty after a crash, saved game intact", "", {{1, "game"}}, {true, 1, {{1, "game"}}}, "empty index; 1 records"},
      {"cut inside the header", std::string("\0\0\0", 3), {{1, "a"}, {2, ""}, {3, "c"}},
       {true, 3, {{1, "a"}, {3, "c"}}}, "shorter than its 8-byte header"},
      {"count larger than the file", indexBytes(2, {1, 2}).substr(0, 12), {{1, "a"}, {2, "b"}},
       {true, 2, {{1, "a"}, {2, "b"}}}, "cut short"},
      {"negative count", indexBytes(1, {}).substr(0, 4) + bytesOf({0xFF, 0xFF, 0xFF, 0xFE}), {{1, "a"}},
       {true, 1, {{1, "a"}}}, "negative record count"},
      {"count above the limit", indexBytes(1, {}).substr(0, 4) + bytesOf({0, 0, 0x40, 0x01}), {{1, "a"}}, {true, 1, {{1, "a"}}}, "record count 16385 above the limit"},
      {"larger than any index", bigIndex() + std::string(64, 0), {{1, "a"}}, {true, 1, {{1, "a"}}},
       "larger than any store's"},
      {"repeated ids", indexBytes(3, {1, 3, 1, 3}), {{1, "a"}, {3, "c"}}, {true, 3, {{1, "a"}, {3, "c"}}},
       "2 repeated ids dropped"},
      {"ids of 0 and below", indexBytes(2, {0, 2, -5}), {{2, "b"}}, {true, 2, {{2, "b"}}},
       "2 ids of 0 or below dropped"},
      {"id above the next id", indexBytes(1, {1, 7}), {{1, "a"}, {7, "g"}}, {true, 7, {{1, "a"}, {7, "g"}}},
       "next id 1 raised to 7"},
      {"negative next id", indexBytes(-4, {}), {}, {true, 0, {}}, "next id -4 raised to 0"},
      {"bytes after the ids", indexBytes(1, {1}) + "zz", {{1, "a"}}, {true, 1, {{1, "a"}}},
       "2 bytes after the last id ignored"},
      {"index lost, records left", std::nullopt, {{1, "game"}, {2, ""}}, {true, 1, {{1, "game"}}},
       "no index; 1 records"},
      {"gap in the record files", "", {{1, "a"}, {20, "t"}}, {true, 20, {{1, "a"}, {20, "t"}}}, "empty index; 2"},
      // Indexes that read well but disagree with the record files.
      {"names only record 2, record 1 holds the game", indexBytes(2, {2}), {{1, "game"}},
       {true, 2, {{1, "game"}}}, "id 1 taken back from record files the index did not list; id 2 dropped"},
      {"names only record 2, both hold data", indexBytes(2, {2}), {{1, "game"}, {2, "b"}},
       {true, 2, {{2, "b"}, {1, "game"}}}, "id 1 taken back"},
      {"a listed record without a file", indexBytes(3, {1, 2, 3}), {{1, "a"}, {3, "c"}},
       {true, 3, {{1, "a"}, {3, "c"}}}, "id 2 dropped: no record file"},
      {"a record written, its index not", indexBytes(1, {1}), {{1, "a"}, {2, "b"}}, {true, 2, {{1, "a"}, {2, "b"}}},
       "id 2 taken back"},
      {"an omitted empty file is a deleted record", indexBytes(2, {1}), {{1, "a"}, {2, ""}}, {true, 2, {{1, "a"}}},
       nullptr},
      {"an id above the highest a store hands out", indexBytes(5, {1, INT32_MAX}), {{1, "a"}},
       {true, 5, {{1, "a"}}}, "1 ids above 2147483646 dropped"},
  };
  for (const DamagedStore& store : cases) {
    SCOPED_TRACE(store.what);
    // Clearing the data directory keeps the files of one case from leaking into the next.
    fs::remove_all(data);
    // An absent optional leaves no index file at all, which is distinct from an empty string that
    // writes a zero-length index.
    if (store.index) writeData("rms_save.db", *store.index);
    for (const auto& [id, bytes] : store.records) writeData("rms_save.db.rec" + std::to_string(id) + ".db", bytes);
    // The capture starts before the open, so every repair logged while opening is seen.
    wince::LogCapture log;
    RecordStore* opened = keep(0, open(u"save"));
    ASSERT_NE(opened, nullptr);
    // Repairing must leave no exception pending. Later tests compare takePending with an exception
    // class id where one is expected.
    EXPECT_EQ(takePending(), -1);
    if (store.logged != nullptr) {
      EXPECT_TRUE(log.contains(store.logged)) << log.text();
    } else {
      // An intact or properly emptied store must log nothing that mentions RecordStore.
      EXPECT_FALSE(log.contains("RecordStore")) << log.text();
    }
    // The middle field is the highest id handed out, one below getNextRecordID. For the "id above
    // the next id" case this is 7, so getNextRecordID must return 8.
    StoreContents seen{true, opened->getNextRecordID() - 1, {}};
    for (int32_t i = 0; i < opened->getNumRecords(); ++i) {
      // Ids are read in the store's own order, and that order is compared. In "both hold data" the
      // listed id 2 comes first and the taken-back id 1 is appended after it.
      const int32_t id = static_cast<java_lang_Integer*>(opened->ids->elementAt(i))->value;
      seen.records.emplace_back(id, textOf(opened->getRecord(id)));
    }
    EXPECT_EQ(seen, store.expected);

    // The next record never lands on one that holds data.
    const int32_t added = add(opened, "new");
    EXPECT_EQ(added, store.expected.nextRecordId + 1);
    for (const auto& [id, bytes] : store.records) {
      // The new record may land on an empty file. In "emptied by deleteRecordStore" the highest id
      // is 0, so the new record takes id 1 and rewrites rec1. That file is skipped here because
      // its old bytes are expected to change.
      if (id != added) {
        EXPECT_EQ(readData("rms_save.db.rec" + std::to_string(id) + ".db"), bytes) << id;
      }
    }
    // What the store knew, and the new record, are now in a sound index.
    StoreContents after = store.expected;
    // The new record is now the highest id handed out, and it is listed last.
    after.nextRecordId = added;
    after.records.emplace_back(added, "new");
    // The store's contents as read back must match what the repaired store reported plus the new
    // record.
    EXPECT_EQ(contentsOf(u"save"), after);
    EXPECT_EQ(takePending(), -1);
  }
}

// The index lists id 2 twice. Opening drops the repeat, and closing writes the mended index {1,
// 2}. A second open finds the index intact, logs nothing at all and leaves the file as it was.
TEST_F(RecordStoreRepairTest, AMendedIndexIsWrittenOnCloseAndAnIntactOneIsNot) {
  writeData("rms_save.db", indexBytes(2, {1, 2, 2}));
  writeData("rms_save.db.rec1.db", "a");
  writeData("rms_save.db.rec2.db", "b");
  RecordStore* store = open(u"save", false);
  ASSERT_NE(store, nullptr);
  store->closeRecordStore();
  EXPECT_EQ(takePending(), -1);
  EXPECT_EQ(readData("rms_save.db"), indexBytes(2, {1, 2}));

  wince::LogCapture log;
  RecordStore* again = open(u"save", false);
  again->closeRecordStore();
  // This is stricter than the first test: no log text of any kind, not merely none about
  // RecordStore.
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(readData("rms_save.db"), indexBytes(2, {1, 2}));
}

// An owner file of three bytes cannot be read. The owner bytes written for "save" are eight: two
// per character, high byte first. The store must still open with its record, log that the owner
// file will be replaced, and rewrite it on the first write.
TEST_F(RecordStoreRepairTest, AnOwnerFileThatCannotBeReadDoesNotLockTheStoreAway) {
  writeData("rms_save.db", indexBytes(1, {1}));
  writeData("rms_save.db.rec1.db", "game");
  writeData("rms_save.db.owner", "odd");
  wince::LogCapture log;
  RecordStore* store = keep(0, open(u"save", false));
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(log.contains("unreadable and will be written anew"));
  set(store, 1, "later game");
  EXPECT_EQ(takePending(), -1);
  // These bytes are each character of "save" as a zero byte followed by its letter.
  EXPECT_EQ(readData("rms_save.db.owner"), bytesOf({0, 's', 0, 'a', 0, 'v', 0, 'e'}));
  EXPECT_EQ(contentsOf(u"save"), (StoreContents{true, 1, {{1, "later game"}}}));
}

// Only a name that leads to these files writes their owner file: one naming
// any other is damaged, and is taken as an unreadable one.
TEST_F(RecordStoreRepairTest, AnOwnerFileNamingAStoreWhoseFilesLieElsewhereDoesNotLockTheStoreAway) {
  // Each owner file names something other than "save": nothing at all, one letter or one character
  // different, or a character too many. Every one must be logged as damaged, and the record must
  // stay readable before any write. Each is replaced by save's own owner bytes when record 1 is
  // written.
  const struct {
    const char* what;
    std::string owner;
  } cases[] = {
      {"empty", ""},
      {"one bit of a letter flipped", bytesOf({0, 's', 0, 'a', 0, 'v', 0, 'g'})},
      {"a character more", bytesOf({0, 's', 0, 'a', 0, 'v', 0, 'e', 0, 's'})},
      {"a character whose low byte is 0", bytesOf({0, 's', 1, 0, 0, 'v', 0, 'e'})},
      {"another store's owner file copied over", bytesOf({0, 'c', 0, 'o', 0, 'p', 0, 'y'})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data);
    writeData("rms_save.db", indexBytes(1, {1}));
    writeData("rms_save.db.rec1.db", "game");
    writeData("rms_save.db.owner", c.owner);
    wince::LogCapture log;
    RecordStore* store = keep(0, open(u"save", false));
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.contains("whose files lie elsewhere; it is damaged and will be written anew")) << log.text();
    EXPECT_EQ(textOf(store->getRecord(1)), "game");
    set(store, 1, "later game");
    EXPECT_EQ(takePending(), -1);
    EXPECT_EQ(readData("rms_save.db.owner"), bytesOf({0, 's', 0, 'a', 0, 'v', 0, 'e'}));
    EXPECT_EQ(contentsOf(u"save"), (StoreContents{true, 1, {{1, "later game"}}}));
  }
}

// A highest id at or near INT32_MAX is lowered to maxRecordId, so that getNextRecordID, one above
// it, still fits in an int32 as INT32_MAX. A listed id of INT32_MAX lies above maxRecordId and is
// dropped, which leaves {1}.
TEST_F(RecordStoreRepairTest, ANextIdAtTheLimitOfAnIntIsLoweredSoTheNextIdStillFits) {
  const struct {
    const char* what;
    std::string index;
    std::vector<int32_t> ids;
  } cases[] = {
      {"next id INT32_MAX", indexBytes(INT32_MAX, {1}), {1}},
      {"next id and a listed id INT32_MAX", indexBytes(INT32_MAX, {INT32_MAX, 1}), {1}},
      {"next id one below", indexBytes(maxRecordId, {1}), {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data);
    writeData("rms_save.db", c.index);
    writeData("rms_save.db.rec1.db", "x");
    RecordStore* store = keep(0, open(u"save", false));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getNextRecordID(), INT32_MAX);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < store->getNumRecords(); ++i) {
      ids.push_back(static_cast<java_lang_Integer*>(store->ids->elementAt(i))->value);
    }
    EXPECT_EQ(ids, c.ids);
    // No id is left to hand out, and the records stay readable.
    EXPECT_EQ(add(store, "y"), 0);
    EXPECT_EQ(takePending(), classid::javax_microedition_rms_RecordStoreFullException);
    EXPECT_EQ(textOf(store->getRecord(1)), "x");
    store->closeRecordStore();
    EXPECT_EQ(takePending(), -1);
    // Closing writes the lowered highest id maxRecordId, not the INT32_MAX that was read.
    EXPECT_EQ(contentsOf(u"save"), (StoreContents{true, maxRecordId, {{1, "x"}}}));
  }
}

// The name "slot" counts as taken only if its index, its owner file, or a record file the opening
// search would reach exists. Files of names that merely begin with "slot" do not count, and
// neither do temporaries.
TEST_F(RecordStoreRepairTest, AnyFileOfAStoreMakesItsNameTaken) {
  const struct {
    const char* what;
    std::vector<std::string> files;
    bool taken;
  } cases[] = {
      {"nothing", {}, false},
      // Every file is written empty: an emptied index or record is a file.
      {"the index", {"rms_slot.db"}, true},
      {"the owner file", {"rms_slot.db.owner"}, true},
      {"record 1 alone", {"rms_slot.db.rec1.db"}, true},
      {"a later record alone", {"rms_slot.db.rec9.db"}, true},
      {"a record past where openings look", {"rms_slot.db.rec" + std::to_string(recordProbeGap + 1) + ".db"}, false},
      {"a leftover temporary", {"rms_slot.db.rec1.db.tmp-a1b2c3"}, false},
      {"another store's files", {"rms_slot2.db", "rms_slot2.db.rec1.db", "rms_other.db.rec1.db"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data);
    // Every file is written empty, so existence alone decides. Size plays no part.
    for (const std::string& file : c.files) writeData(file, "");
    EXPECT_EQ(RecordStore::anyFileExists(newObject<String>("slot")), c.taken);
  }
  // A null name is never taken.
  EXPECT_FALSE(RecordStore::anyFileExists(nullptr));
}

// The record is one byte over maxRecordBytes and holds a NUL at offset 7. The copy must equal it
// exactly, so copying is neither limited by the record size limit nor cut short at a zero byte.
// The copy's index is written at once as {1, {1}}.
TEST_F(RecordStoreRepairTest, ACopiedRecordIsTheSourceFileByteForByteWhateverItsSize) {
  writeData("rms_save.db", indexBytes(1, {1}));
  std::string huge(maxRecordBytes + 1, 'h');
  huge[7] = '\0';
  writeData("rms_save.db.rec1.db", huge);
  RecordStore* source = keep(0, open(u"save", false));
  RecordStore* copy = keep(1, open(u"copy"));
  ASSERT_NE(source, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->addRecordCopiedFrom(source, 1), 1);
  EXPECT_EQ(takePending(), -1);
  EXPECT_EQ(readData("rms_copy.db.rec1.db"), huge);
  EXPECT_EQ(readData("rms_copy.db"), indexBytes(1, {1}));
  EXPECT_EQ(copy->recordFileName(1), "rms_copy.db.rec1.db");

  // Nothing to copy: an unknown id, or a listed record whose file is gone.
  EXPECT_EQ(copy->addRecordCopiedFrom(source, 2), 0);
  EXPECT_EQ(takePending(), classid::javax_microedition_rms_InvalidRecordIDException);
  fs::remove(dataFile("rms_save.db.rec1.db"));
  EXPECT_EQ(copy->addRecordCopiedFrom(source, 1), 0);
  EXPECT_EQ(takePending(), classid::javax_microedition_rms_RecordStoreException);
  EXPECT_EQ(copy->getNumRecords(), 1);
}

// The cases include an empty index, unsorted ids {4, 2, 9} whose order must survive, and
// maxRecordId as both highest id and listed id.
TEST(RecordStoreIndexParse, SerializedIndexesReadBackIntact) {
  const RecordStoreIndex indexes[] = {{0, {}}, {1, {1}}, {9, {4, 2, 9}}, {maxRecordId, {maxRecordId}}};
  for (const RecordStoreIndex& index : indexes) {
    const std::vector<uint8_t> bytes = serializeRecordStoreIndex(index);
    const IndexReading reading = parseRecordStoreIndex(bytes);
    EXPECT_EQ(reading.verdict, IndexVerdict::intact);
    EXPECT_EQ(reading.index, index);
  }
}

// A file that is there but cannot be measured (a passing I/O error, no
// permission) may hold a record: it is never dropped nor handed out again.
TEST(RecordStoreIndexParse, ARecordFileThatCannotBeMeasuredCountsAsARecord) {
  // Sizes per id: record 1 holds 35 bytes, 2 and 3 cannot be measured, and 4 is empty. Any other
  // id reports fileMissing.
  const std::map<int32_t, int64_t> files = {{1, 35}, {2, fileUnreadable}, {3, fileUnreadable}, {4, 0}};
  const auto recordSize = [&files](int32_t id) {
    const auto found = files.find(id);
    return found != files.end() ? found->second : fileMissing;
  };
  // Id 2 is listed and unmeasurable, and it is kept. Id 3 is unlisted and unmeasurable, so it is
  // taken back, which raises the highest id from 2 to 3. Id 4 is empty and therefore deleted: it
  // is neither listed nor counted.
  const IndexReading reconciled = reconcileWithRecordFiles(RecordStoreIndex{2, {1, 2}}, recordSize);
  EXPECT_EQ(reconciled.index, (RecordStoreIndex{3, {1, 2, 3}}));
  EXPECT_EQ(reconciled.problem, "id 3 taken back from record files the index did not list");
  // With no index at all, the search over record files reaches the same result.
  EXPECT_EQ(indexFromRecordFiles(recordSize), (RecordStoreIndex{3, {1, 2, 3}}));
}

TEST(RecordStoreIndexParse, RecordFilesAreLookedForUntilAGapOfMissingIds) {
  std::vector<int32_t> asked;
  // Ids 1 and 2 are empty files, id 3 holds data, and every id after it is missing (-1). The one
  // exception is id 4 + recordProbeGap, which must never be asked for.
  const RecordStoreIndex found = indexFromRecordFiles([&asked](int32_t id) -> int64_t {
    asked.push_back(id);
    if (id == 3) return 35;
    if (id == 4 + recordProbeGap) return 1;  // after a gap the search has ended
    return id < 3 ? 0 : -1;
  });
  // Empty files 1 and 2 are deleted records, so only 3 is listed, and it is the highest id.
  EXPECT_EQ(found, (RecordStoreIndex{3, {3}}));
  // After the last found id 3, exactly recordProbeGap more ids are asked for, ids 4 to 3 +
  // recordProbeGap, all missing, and then the search stops. That makes 3 + recordProbeGap
  // questions in all.
  EXPECT_EQ(asked.back(), 3 + recordProbeGap);
  EXPECT_EQ(asked.size(), static_cast<size_t>(3 + recordProbeGap));
}

}  // namespace
