// The saved game over damaged store folders: an index that disagrees with
// the record files, an owner file that names another store, a record the
// start cannot read, leftovers where a kept copy would go. Each case checks what is on disk after the next save and
// what the log says: progress the game did not read is never overwritten
// without a copy, and every copy is the file the log names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/shell/cGame.h"
#include "tests/game/shell/shell_runtime_fixture.h"
#include "wince/file_faults.h"
#include "wince/log.h"

namespace {

namespace fs = std::filesystem;

const std::string recordFile = "rms_quendrill.db.rec1.db";
const std::string indexFile = "rms_quendrill.db";
std::string keptCopyFile(int n) { return "rms_quendrill-refused-" + std::to_string(n) + ".db.rec1.db"; }

// A record of version 6 with the given chapters open, everything else 0.
std::string progressRecord(int chapters) {
  std::string record(35, '\0');
  record[0] = 6;
  record[7] = static_cast<char>(chapters);
  return record;
}

// An index file: next id, count, ids, big-endian.
std::string indexBytes(int32_t nextId, const std::vector<int32_t>& ids) {
  std::string out;
  const auto append = [&out](int32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(static_cast<uint32_t>(value) >> shift);
  };
  append(nextId);
  append(static_cast<int32_t>(ids.size()));
  for (const int32_t id : ids) append(id);
  return out;
}

// An owner file: the store's name, UTF-16 big-endian.
std::string ownerBytes(const std::u16string& name) {
  std::string out;
  for (const char16_t c : name) {
    out += static_cast<char>(c >> 8);
    out += static_cast<char>(c & 0xFF);
  }
  return out;
}

class SavedGameDamageTest : public ShellRuntimeFixture {
 protected:
  void writeData(const std::string& name, const std::string& bytes) {
    fs::create_directories(m_folders.data);
    std::ofstream(dataFile(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  bool dataExists(const std::string& name) const { return fs::exists(dataFile(name)); }
  // The data folder's files whose names start with prefix.
  std::vector<std::string> dataFilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folders.data)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // A start, then the end of a chapter that leaves eight open.
  int32_t startThenSaveEightChapters() {
    cGame::loadSettings();
    const int32_t loaded = saved().chaptersOpen;
    saved().chaptersOpen = 8;
    cGame::saveSettings();
    EXPECT_EQ(takePending(), nothingPending);
    EXPECT_EQ(saved().openStore, nullptr);
    return loaded;
  }
  // What the next start finds.
  int32_t chaptersAtTheNextStart() {
    saved().chaptersOpen = -1;
    cGame::loadSettings();
    return saved().chaptersOpen;
  }
  // The copies of refused records are exactly kept, byte for byte, and a
  // copy of a game of this version puts it back when copied over record 1.
  void expectKeptCopies(const std::map<std::string, std::string>& kept) {
    std::vector<std::string> copies;
    for (const auto& [name, bytes] : kept) {
      copies.push_back(name);
      EXPECT_EQ(readData(name), bytes) << name;
    }
    std::vector<std::string> recordsOfCopies;
    for (const std::string& name : dataFilesStartingWith("rms_quendrill-refused-")) {
      if (name.find(".rec") != std::string::npos) recordsOfCopies.push_back(name);
    }
    EXPECT_EQ(recordsOfCopies, copies);
    for (const auto& [name, bytes] : kept) {
      if (bytes.size() != 35 || bytes[0] != 6) continue;
      fs::copy_file(dataFile(name), dataFile(recordFile), fs::copy_options::overwrite_existing);
      EXPECT_EQ(chaptersAtTheNextStart(), bytes[7]);
    }
  }
};

TEST_F(SavedGameDamageTest, AStoreWhoseIndexDisagreesWithItsFilesKeepsTheProgressThroughTheNextSave) {
  const struct {
    const char* what;
    std::map<std::string, std::string> files;
    int32_t loaded;                               // chapters the start finds
    std::map<std::string, std::string> kept;      // copies made, by file
    std::vector<std::string> logged;              // fragments of the log
  } cases[] = {
      {"the index names only record 2, record 1 holds the game",
       {{indexFile, indexBytes(2, {2})}, {recordFile, progressRecord(5)}},
       5,
       {},
       {"id 1 taken back", "id 2 dropped: no record file"}},
      {"the index names only record 2, which holds another game",
       {{indexFile, indexBytes(2, {2})}, {"rms_quendrill.db.rec2.db", progressRecord(4)}},
       0,
       {{keptCopyFile(1), progressRecord(4)}},
       {"holds 1 records but no record 1", "record 2 of the saved-game store is kept as " + keptCopyFile(1),
        "the save is written on the second try"}},
      {"ids ran ahead and no record is left",
       {{indexFile, indexBytes(3, {})}},
       0,
       {},
       {"holds 0 records but no record 1 (next id 4)", "the save is written on the second try"}},
      {"the listed record 1 lost its file",
       {{indexFile, indexBytes(1, {1})}},
       0,
       {},
       {"id 1 dropped: no record file", "the save is written on the second try"}},
      {"the index is lost, record 1 holds the game",
       {{recordFile, progressRecord(3)}},
       3,
       {},
       {"no index; 1 records taken from the record files"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(m_folders.data);
    for (const auto& [name, bytes] : c.files) writeData(name, bytes);
    wince::LogCapture log;
    EXPECT_EQ(startThenSaveEightChapters(), c.loaded);
    EXPECT_EQ(readData(recordFile), progressRecord(8));
    for (const std::string& fragment : c.logged) EXPECT_TRUE(log.contains(fragment)) << fragment << "\n" << log.text();
    EXPECT_FALSE(log.contains("failed again")) << log.text();
    EXPECT_EQ(chaptersAtTheNextStart(), 8);
    expectKeptCopies(c.kept);
  }
}

// The owner file beside the index holds the name of the store that wrote
// it. No other store of the game shares these files, so one naming another
// store is damage: a record the game can use is read, any other is kept
// aside before a save replaces it, and every save reaches the disk.
TEST_F(SavedGameDamageTest, AnOwnerFileNamingAnotherStoreNeitherHidesTheProgressNorStopsTheSaves) {
  std::string otherVersion = progressRecord(6);
  otherVersion[0] = 5;
  const std::map<std::string, std::string> fiveChapters = {{indexFile, indexBytes(1, {1})},
                                                           {recordFile, progressRecord(5)}};
  const struct {
    const char* what;
    std::string owner;
    std::map<std::string, std::string> files;
    int32_t loaded;
    std::map<std::string, std::string> kept;
    std::vector<std::string> logged;
  } cases[] = {
      {"'u' made 'U'", ownerBytes(u"qUendrill"), fiveChapters, 5, {}, {"belongs to a store of another name"}},
      {"'u' given a high byte",
       ownerBytes(u"q\u0175endrill"),
       fiveChapters,
       5,
       {},
       {"belongs to a store of another name"}},
      {"'q' made 'p': a name whose files lie elsewhere",
       ownerBytes(u"puendrill"),
       fiveChapters,
       5,
       {},
       {"names \"puendrill\", whose files lie elsewhere"}},
      {"emptied", "", fiveChapters, 5, {}, {"whose files lie elsewhere"}},
      {"upper-cased over a record of another version",
       ownerBytes(u"QUENDRILL"),
       {{indexFile, indexBytes(1, {1})}, {recordFile, otherVersion}},
       0,
       {{keptCopyFile(1), otherVersion}},
       {"belongs to a store of another name", "is refused; kept as " + keptCopyFile(1)}},
      {"'u' made 'U' and the index lost",
       ownerBytes(u"qUendrill"),
       {{recordFile, progressRecord(4)}},
       4,
       {},
       {"belongs to a store of another name", "no index; 1 records taken"}},
      {"'u' made 'U' and the index names only record 2, which holds another game",
       ownerBytes(u"qUendrill"),
       {{indexFile, indexBytes(2, {2})}, {"rms_quendrill.db.rec2.db", progressRecord(4)}},
       0,
       {{keptCopyFile(1), progressRecord(4)}},
       {"record 2 of the saved-game store is kept as " + keptCopyFile(1), "the save is written on the second try"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(m_folders.data);
    for (const auto& [name, bytes] : c.files) writeData(name, bytes);
    writeData("rms_quendrill.db.owner", c.owner);
    wince::LogCapture log;
    EXPECT_EQ(startThenSaveEightChapters(), c.loaded);
    EXPECT_EQ(readData(recordFile), progressRecord(8));
    EXPECT_EQ(readData("rms_quendrill.db.owner"), ownerBytes(u"quendrill"));
    for (const std::string& fragment : c.logged) EXPECT_TRUE(log.contains(fragment)) << fragment << "\n" << log.text();
    EXPECT_FALSE(log.contains("could not be kept aside")) << log.text();
    EXPECT_FALSE(log.contains("failed again")) << log.text();
    EXPECT_EQ(chaptersAtTheNextStart(), 8);
    expectKeptCopies(c.kept);
  }
}

TEST_F(SavedGameDamageTest, ARecordThatCouldNotBeReadIsKeptAsideBeforeAnySaveReplacesIt) {
  // Larger than any record a store reads.
  std::string huge((1 << 20) + 1, '\x06');
  huge[7] = 9;
  writeData(indexFile, indexBytes(1, {1}));
  writeData(recordFile, huge);

  // The copy cannot be made yet: the record stays, and so it does through a
  // new game and a sound switch while the disk keeps failing.
  wince::LogCapture log;
  wince::failNthFileOperation(wince::FileOperation::write, 1);
  cGame::loadSettings();
  EXPECT_EQ(saved().chaptersOpen, 0);
  EXPECT_TRUE(log.contains("could not be read and could not be kept aside")) << log.text();
  for (int save = 0; save < 2; ++save) {
    wince::failNthFileOperation(wince::FileOperation::write, 1);
    cGame::resetSettings();
    EXPECT_TRUE(readData(recordFile) == huge);
  }
  wince::clearFileFaults();
  EXPECT_TRUE(log.contains("this save is not written over it")) << log.text();
  EXPECT_FALSE(dataExists(keptCopyFile(1)));

  // Once the disk works, the next save copies the record first.
  log.clear();
  toolkitStatics().cGameSound.soundOn = true;
  cGame::saveSettings();
  EXPECT_EQ(takePending(), nothingPending);
  EXPECT_TRUE(readData(keptCopyFile(1)) == huge);
  EXPECT_TRUE(log.contains("is now kept as " + keptCopyFile(1))) << log.text();
  EXPECT_EQ(readData(recordFile).size(), 35u);
  EXPECT_EQ(readData(recordFile)[2], 1);

  // A start that can copy it does so at once, then writes a blank record.
  fs::remove_all(m_folders.data);
  writeData(indexFile, indexBytes(1, {1}));
  writeData(recordFile, huge);
  log.clear();
  cGame::loadSettings();
  EXPECT_TRUE(log.contains("could not be read; kept as " + keptCopyFile(1))) << log.text();
  EXPECT_TRUE(readData(keptCopyFile(1)) == huge);
  EXPECT_EQ(readData(recordFile).size(), 35u);
}

TEST_F(SavedGameDamageTest, AKeptCopyLandsOnlyWhereNoFileOfItsStoreIsAndTheLogNamesIt) {
  std::string refused = progressRecord(6);
  refused[0] = 5;
  const std::vector<std::string> leftovers[] = {
      {"rms_quendrill-refused-1.db.rec1.db"},
      {"rms_quendrill-refused-1.db.rec3.db"},
      {"rms_quendrill-refused-1.db.owner"},
      {"rms_quendrill-refused-1.db"},
  };
  for (const auto& files : leftovers) {
    SCOPED_TRACE(files.front());
    fs::remove_all(m_folders.data);
    writeData(indexFile, indexBytes(1, {1}));
    writeData(recordFile, refused);
    for (const std::string& name : files) writeData(name, "old copy");

    wince::LogCapture log;
    cGame::loadSettings();
    EXPECT_EQ(readData(keptCopyFile(2)), refused);
    EXPECT_TRUE(log.contains("kept as " + keptCopyFile(2))) << log.text();
    // The leftover is untouched and nothing joined it.
    EXPECT_EQ(dataFilesStartingWith("rms_quendrill-refused-1."), files);
    for (const std::string& name : files) EXPECT_EQ(readData(name), "old copy");
    EXPECT_EQ(readData(recordFile).size(), 35u);
    EXPECT_EQ(readData(recordFile)[0], 6);
  }
}

TEST_F(SavedGameDamageTest, ASaveThatFailsTwiceLeavesTheOldRecordAndSaysSo) {
  writeData(indexFile, indexBytes(1, {1}));
  writeData(recordFile, progressRecord(4));
  cGame::loadSettings();
  ASSERT_EQ(saved().chaptersOpen, 4);
  // An index that can never be replaced: every save of the store fails.
  fs::remove(dataFile(indexFile));
  fs::create_directory(dataFile(indexFile));
  wince::LogCapture log;
  saved().chaptersOpen = 5;
  cGame::saveSettings();
  EXPECT_EQ(takePending(), nothingPending);
  EXPECT_TRUE(log.contains("a save failed; it is tried again")) << log.text();
  EXPECT_TRUE(log.contains("the save failed again")) << log.text();
  EXPECT_EQ(readData(recordFile), progressRecord(4));
}

}  // namespace
