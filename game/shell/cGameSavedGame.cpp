// The saved game: one 35-byte little-endian record (version 6) holding the
// settings and the progress, record 1 of the store named by literal 166.
// The record store replaces its files atomically, so a save that fails or
// is cut short leaves the old record; a failure never reaches the player,
// but it is logged and tried once more after the store is opened anew.
//
// The game never overwrites progress it did not read: a record the start
// refuses or cannot read is first copied, file to file, as record 1 of a
// store of its own (<store>-refused-<n>, the first n none of whose files
// exist), and the log names that file. Every save looks at the record it
// replaces, so one the start could not copy is copied then, or that save
// is not written.
//
// No other store of the game shares the saved game's files, so an owner file
// that names another store sharing them is damage: the store is opened all
// the same (its record read or kept aside as any other), and the next save
// writes the owner file anew.
#include <algorithm>
#include <string>

#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/PendingExceptions.h"
#include "platform/javax_microedition_rms/javax_microedition_rms_RecordEnumeration.h"
#include "platform/javax_microedition_rms/javax_microedition_rms_RecordStore.h"
#include "runtime/LiteralIds.h"
#include "runtime/glue/ElementAccess.h"
#include "runtime/io/java_io_ByteArrayInputStream.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/DebugLog.h"
#include "runtime/lang/NumberText.h"
#include "runtime/lang/String.h"
#include "runtime/literals/StringLiteralPool.h"
#include "runtime/object/ObjectFactory.h"

namespace {

constexpr int32_t recordVersion = 6;
constexpr int32_t recordBytes = 35;
constexpr int32_t partnerSlots = 6;
constexpr int32_t maxChaptersOpen = 10;
// Copies of refused records a data folder may hold; past it none is made.
constexpr int32_t maxKeptCopies = 100;

cGameSaveStatics& save() { return shellStatics().cGameSave; }

String* storeName() { return stringLiteral(static_cast<int32_t>(LiteralId::savedGameStore)); }

javax_microedition_rms_RecordStore* openGameStore(String* name, bool create) {
  return javax_microedition_rms_RecordStore::openOwnRecordStore(name, create);
}

// The game's catch of any exception around a record-store call.
bool takeException() { return takePendingException(classid::java_lang_Exception); }

int32_t firstAvailableLanguage() { return loadElement(save().availableLanguages, 0); }

bool takeInvalidId() { return takePendingException(classid::javax_microedition_rms_InvalidRecordIDException); }

enum class RecordRead { none, read, failed };

// Record 1 of the store; none when the store holds no record 1, failed when
// it holds one that could not be read (or the store could not be opened).
ByteArray* readFirstRecord(String* name, RecordRead& outcome) {
  cGame::openStore(name);
  javax_microedition_rms_RecordStore* store = save().openStore;
  ByteArray* data = nullptr;
  outcome = RecordRead::none;
  if (takeException()) {
    outcome = RecordRead::failed;
  } else if (store != nullptr && store->getNumRecords() > 0) {
    data = store->getRecord(1);
    if (takeInvalidId()) {
      data = nullptr;
    } else if (takeException()) {
      data = nullptr;
      outcome = RecordRead::failed;
    } else if (data != nullptr) {
      outcome = RecordRead::read;
    }
  }
  cGame::closeStore();
  return data;
}

enum class KeptAside { copied, nothingToKeep, failed };

// Record id of the saved-game store copied as record 1 of the first store
// <store>-refused-<n> none of whose files exist, so that the copy lands
// exactly where the log says; keptFile names its record file.
KeptAside keepRecordAside(int32_t id, std::string& keptFile) {
  javax_microedition_rms_RecordStore* source = openGameStore(storeName(), false);
  if (takePendingException(classid::javax_microedition_rms_RecordStoreNotFoundException)) {
    return KeptAside::nothingToKeep;
  }
  if (takeException() || source == nullptr) return KeptAside::failed;
  source->getRecordSize(id);
  if (takeInvalidId()) return KeptAside::nothingToKeep;
  takeException();

  String* infix = stringLiteral(static_cast<int32_t>(LiteralId::savedGameRefusedInfix));
  String* prefix = infix != nullptr ? storeName()->concat(infix) : nullptr;
  KeptAside outcome = KeptAside::failed;
  bool everySlotTaken = prefix != nullptr;
  for (int32_t n = 1; prefix != nullptr && n <= maxKeptCopies; ++n) {
    String* name = prefix->concat(intToText(n));
    if (name == nullptr) break;
    if (javax_microedition_rms_RecordStore::anyFileExists(name)) continue;
    everySlotTaken = false;
    javax_microedition_rms_RecordStore* copy = javax_microedition_rms_RecordStore::openRecordStore(name, true);
    if (takeException() || copy == nullptr) break;
    const int32_t copyId = copy->addRecordCopiedFrom(source, id);
    if (!takeException() && copyId > 0) {
      keptFile = copy->recordFileName(copyId);
      outcome = KeptAside::copied;
      copy->closeRecordStore();
      takeException();
    }
    // A failed copy is not closed: that would write an empty store, taking
    // the name from the next copy for nothing.
    break;
  }
  if (everySlotTaken) debugLog("cGame: no copy of record %d is made: all %d stores for copies are taken", id, maxKeptCopies);
  source->closeRecordStore();
  takeException();
  return outcome;
}

bool acceptable(ByteArray* data) {
  return data != nullptr && data->length() >= recordBytes && data->get(0) == recordVersion;
}

// Before a save replaces record 1: a record there that the game cannot use
// (refused, or one that cannot be read) is a start's record that could not
// be kept aside; it is kept now, or the save is not written over it.
bool recordOnDiskMayBeReplaced() {
  RecordRead outcome;
  ByteArray* data = readFirstRecord(storeName(), outcome);
  if (outcome == RecordRead::none || (outcome == RecordRead::read && (data->length() == 0 || acceptable(data)))) {
    return true;
  }
  std::string keptFile;
  switch (keepRecordAside(1, keptFile)) {
    case KeptAside::copied:
      debugLog("cGame: the saved game the start did not use is now kept as %s", keptFile.c_str());
      return true;
    case KeptAside::nothingToKeep: return true;
    case KeptAside::failed: break;
  }
  debugLog("cGame: the saved game the start did not use still could not be kept aside; this save is not written "
           "over it");
  return false;
}

// The record from the statics, written as record 1.
void writeSettings() {
  ByteArray* data = newByteArray(recordBytes);
  if (data == nullptr) return;
  const cGameSaveStatics& saved = save();
  cGame::set(data, 0);
  cGame::writeByte(recordVersion);
  cGame::writeByte(saved.language);
  cGame::writeBoolean(toolkitStatics().cGameSound.soundOn);
  cGame::writeByte(0);
  cGame::writeBoolean(saved.savedFlagA);
  cGame::writeBoolean(saved.savedFlagB);
  cGame::writeBoolean(saved.savedFlagC);
  cGame::writeByte(saved.chaptersOpen);
  cGame::writeBoolean(saved.resultsFlag);
  cGame::writeShort(saved.resultsCounter);
  for (int32_t i = 0; i < partnerSlots; ++i) cGame::writeInt(loadElement(saved.partnerItemCounts, i));
  cGame::restore();
  cGame::storeRecord(storeName(), data, 0, recordBytes);
}

enum class SaveResult { written, failed, noRecordOne };

// One try at making data record 1 of the store. A store that holds records
// but not record 1, or would hand out another id than 1, cannot take it.
SaveResult writeFirstRecord(String* name, ByteArray* data, int32_t offset, int32_t length) {
  cGame::openStore(name);
  javax_microedition_rms_RecordStore* store = save().openStore;
  SaveResult result = SaveResult::failed;
  if (!takeException() && store != nullptr) {
    store->getRecordSize(1);
    if (!takeInvalidId()) {
      store->setRecord(1, data, offset, length);
      result = takeException() ? SaveResult::failed : SaveResult::written;
    } else if (store->getNumRecords() == 0 && store->getNextRecordID() == 1) {
      store->addRecord(data, offset, length);
      result = takeException() ? SaveResult::failed : SaveResult::written;
    } else {
      debugLog("cGame: the saved-game store holds %d records but no record 1 (next id %d)", store->getNumRecords(),
               store->getNextRecordID());
      result = SaveResult::noRecordOne;
    }
  }
  cGame::closeStore();
  return result;
}

// Makes room for record 1 in a store that lacks it: every record it holds
// is kept aside, then the store is emptied, so that ids count from 1 again.
void clearStoreWithoutRecordOne(String* name) {
  javax_microedition_rms_RecordStore* store = openGameStore(name, false);
  if (takeException() || store == nullptr) return;
  javax_microedition_rms_RecordEnumeration* records = store->enumerateRecords(nullptr, nullptr, false);
  if (takeException() || records == nullptr) return;
  while (records->hasNextElement()) {
    const int32_t id = records->nextRecordId();
    if (takeException()) return;
    std::string keptFile;
    const KeptAside kept = keepRecordAside(id, keptFile);
    if (kept == KeptAside::failed) {
      debugLog("cGame: record %d of the saved-game store could not be kept aside; the store is left as it is", id);
      return;
    }
    if (kept == KeptAside::copied) debugLog("cGame: record %d of the saved-game store is kept as %s", id, keptFile.c_str());
  }
  // What deleteRecordStore does, on this opening: that one would refuse a
  // damaged owner file.
  store->deleteAllRecords();
  takeException();
}

}  // namespace

void cGame::clinitSavedGame() {
  cGameSaveStatics& saved = save();
  saved.availableLanguages = newIntArray(1);
  saved.partnerItemCounts = newIntArray(partnerSlots);
}

void cGame::saveSettings() {
  if (recordOnDiskMayBeReplaced()) writeSettings();
}

void cGame::loadSettings() {
  RecordRead outcome;
  ByteArray* data = readFirstRecord(storeName(), outcome);
  cGameSaveStatics& saved = save();
  if (!acceptable(data)) {
    // A first start: sound and flags A and B keep what they are.
    resetCounters();
    if (outcome == RecordRead::failed || (data != nullptr && data->length() > 0)) {
      const std::string what = outcome == RecordRead::failed
                                   ? std::string("could not be read")
                                   : "(" + std::to_string(data->length()) + " bytes, version " +
                                         std::to_string(data->get(0) & 0xFF) + ") is refused";
      std::string keptFile;
      if (keepRecordAside(1, keptFile) != KeptAside::copied) {
        debugLog("cGame: the saved game %s and could not be kept aside; it is left as it is, the game starts "
                 "afresh and no save replaces it until a copy is made",
                 what.c_str());
        return;
      }
      debugLog("cGame: the saved game %s; kept as %s, then a blank one is written", what.c_str(), keptFile.c_str());
    }
    writeSettings();
    return;
  }
  if (data->length() > recordBytes) {
    debugLog("cGame: the saved game has %d bytes past its %d; they are ignored and the next save drops them",
             data->length() - recordBytes, recordBytes);
  }
  set(data, 1);
  saved.language = readUnsignedByte();
  toolkitStatics().cGameSound.soundOn = readBoolean();
  skip(1);
  saved.savedFlagA = readBoolean();
  saved.savedFlagB = readBoolean();
  saved.savedFlagC = readBoolean();
  // The play menu offers at most ten chapters, whatever a damaged record says.
  saved.chaptersOpen = std::min(readUnsignedByte(), maxChaptersOpen);
  saved.resultsFlag = readBoolean();
  saved.resultsCounter = readShort();
  for (int32_t i = 0; i < partnerSlots; ++i) storeElement(saved.partnerItemCounts, i, readInt());
  restore();
  // This build offers one language, whatever the record names.
  saved.language = firstAvailableLanguage();
}

void cGame::resetCounters() {
  cGameSaveStatics& saved = save();
  saved.language = firstAvailableLanguage();
  saved.savedFlagC = false;
  saved.chaptersOpen = 0;
  saved.resultsFlag = false;
  saved.resultsCounter = 0;
  // Without memory for a new array the old one is emptied, so the counts
  // never become null.
  if (IntArray* counts = newIntArray(partnerSlots)) {
    saved.partnerItemCounts = counts;
  } else if (saved.partnerItemCounts != nullptr) {
    for (int32_t i = 0; i < partnerSlots; ++i) saved.partnerItemCounts->set(i, 0);
  }
}

void cGame::resetSettings() {
  resetCounters();
  saveSettings();
}

void cGame::openStore(String* name) {
  save().openStore = openGameStore(name, true);
}

void cGame::closeStore() {
  cGameSaveStatics& saved = save();
  if (saved.openStore != nullptr) {
    saved.openStore->closeRecordStore();
    takeException();
  }
  saved.openStore = nullptr;
}

ByteArray* cGame::readRecord(String* name) {
  RecordRead ignored;
  return readFirstRecord(name, ignored);
}

void cGame::storeRecord(String* name, ByteArray* data, int32_t offset, int32_t length) {
  const SaveResult first = writeFirstRecord(name, data, offset, length);
  if (first == SaveResult::written) return;
  debugLog("cGame: a save failed; it is tried again with the store opened anew");
  if (first == SaveResult::noRecordOne) clearStoreWithoutRecordOne(name);
  // A new opening checks the index against the record files.
  if (writeFirstRecord(name, data, offset, length) == SaveResult::written) {
    debugLog("cGame: the save is written on the second try");
  } else {
    debugLog("cGame: the save failed again; the saved game on disk is as the last save left it");
  }
}

ByteArray* cGame::loadRecord(String* name) { return readRecord(name); }

java_io_ByteArrayInputStream* cGame::openRecordStream(String* name) {
  ByteArray* data = readRecord(name);
  return data != nullptr ? newObject<java_io_ByteArrayInputStream>(data) : nullptr;
}
