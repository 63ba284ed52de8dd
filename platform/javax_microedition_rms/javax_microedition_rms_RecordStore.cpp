/*
 * Implements the RecordStore class on device files. Each store has an index file (nextRecordId and
 * the list of ids), an owner file holding the store's name as UTF-16 big-endian, and one file per
 * record, named as the index path + infix + decimal id + suffix. open builds and checks the index
 * path, refuses names whose files clash with another store's, removes leftover temporaries and
 * builds the object; its init loads the index into the ids Vector of boxed Integers. addRecord,
 * setRecord and deleteRecord first call syncWithIndexFile, which reloads when the index file's
 * digest differs from seenIndexDigest. Writes pass recordOwner first. indexStale marks an index
 * mended or rebuilt in memory; it is written at the next change or at close.
 */
#include "platform/javax_microedition_rms/javax_microedition_rms_RecordStore.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "platform/java_lang/java_lang_Integer.h"
#include "platform/java_util/java_util_Vector.h"
#include "platform/javax_microedition_rms/RecordStoreFiles.h"
#include "platform/javax_microedition_rms/RecordStoreIndex.h"
#include "platform/javax_microedition_rms/javax_microedition_rms_RecordEnumerationImpl.h"
#include "runtime/LiteralIds.h"
#include "runtime/exceptions/ThrowNew.h"
#include "runtime/io/InstallPaths.h"
#include "runtime/io/javax_microedition_io_File.h"
#include "runtime/lang/ArrayChecks.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/DebugLog.h"
#include "runtime/lang/NumberText.h"
#include "runtime/lang/ObjectArray.h"
#include "runtime/lang/String.h"
#include "wince/file_replace.h"
#include "wince/path_mapping.h"

using RecordStore = javax_microedition_rms_RecordStore;

namespace {

// A name is at most a few dozen characters; anything larger is not one.
constexpr int64_t maxOwnerBytes = 1 << 16;
// Held in seenIndexDigest before a load succeeds. Digests are positive, so the next sync always
// reloads.
constexpr int64_t unknownIndex = -1;
// The digest of a missing index file, kept apart from every digest of a file that is there.
constexpr int64_t missingIndex = 0;

// True when a Java exception is pending. It is checked after steps that may throw without
// returning a failure.
bool raised() {
  Application* application = Application::get();
  return application != nullptr && application->getPending() != nullptr;
}

String* literal(LiteralId id) { return literalOrNull(static_cast<int32_t>(id)); }

std::u16string textOf(String* text) { return text == nullptr ? std::u16string() : std::u16string(text->view()); }

// nullopt when the pool has no such literal, which nameParts and recordDevicePath tell apart from
// empty text.
std::optional<std::u16string> literalText(LiteralId id) {
  String* text = literal(id);
  if (text == nullptr) return std::nullopt;
  return textOf(text);
}

// A fixed part of a file name in the form the file system sees it.
std::u16string deviceForm(const std::u16string& text) {
  // The same per-character rule as recordStoreDevicePath, so that fixed parts can be appended to,
  // or compared with, a device path: upper-case ASCII is lowered first, then only the low byte is
  // kept.
  std::u16string out;
  for (char16_t c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    out += static_cast<char16_t>(c & 0xFF);
  }
  return out;
}

// The digits of std::to_string widened one by one; ids are positive, so there is never a sign.
std::u16string decimal(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// May return null when there is no room; open checks that.
String* newStringOf(const std::u16string& text) {
  return newObject<String>(text.data(), 0, static_cast<int32_t>(text.size()));
}

template <class E>
void raise(LiteralId message) {
  throwNew<E>(literal(message));
}

// Of the index file's bytes as seen: positive, so that it never equals
// missingIndex or unknownIndex.
int64_t digestOf(const WholeFile& file) {
  // The hash covers the bytes, then the 8 bytes of size (low byte first), then the state. That way
  // a failed or tooLarge file, which has no bytes, differs from an empty read one. Clearing the
  // top bit and setting bit 0 makes every result positive and odd, so it never equals missingIndex
  // or unknownIndex.
  if (file.state == WholeFile::State::missing) return missingIndex;
  uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](uint8_t byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (const uint8_t byte : file.bytes) mix(byte);
  for (int shift = 0; shift < 64; shift += 8) mix(static_cast<uint8_t>(static_cast<uint64_t>(file.size) >> shift));
  mix(static_cast<uint8_t>(file.state));
  return static_cast<int64_t>((hash & static_cast<uint64_t>(INT64_MAX)) | 1);
}

// Built as a read file of exactly these bytes, so that it equals the digest loadIndex and
// syncWithIndexFile compute when the same bytes are read back.
int64_t digestOf(const std::vector<uint8_t>& bytes) {
  WholeFile file;
  file.state = WholeFile::State::read;
  file.size = static_cast<int64_t>(bytes.size());
  file.bytes = bytes;
  return digestOf(file);
}

// High byte first: "ab" becomes 00 61 00 62, the form the owner file holds.
std::vector<uint8_t> utf16BigEndian(const std::u16string& text) {
  std::vector<uint8_t> bytes;
  for (const char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c >> 8));
    bytes.push_back(static_cast<uint8_t>(c));
  }
  return bytes;
}

std::u16string fromUtf16BigEndian(const std::vector<uint8_t>& bytes) {
  std::u16string text;
  // A trailing odd byte would be skipped; ownerOf refuses odd sizes before calling this.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]);
  return text;
}

// indexPathOf turns each of these into '_'.
bool forbiddenInFileNames(char16_t c) {
  return c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'<' || c == u'>' || c == u'|';
}

// True when two store names lead to the same files: each character as the
// file system sees it (indexPathOf, then recordStoreDevicePath) is the same.
bool nameTheSameFiles(const std::u16string& one, const std::u16string& other) {
  // First indexPathOf's '_' substitution, then recordStoreDevicePath's lowering and masking. So
  // "Save" and "save", or "a/b" and "a:b", lead to the same files. Each character maps to exactly
  // one, hence the size check.
  const auto fileForm = [](char16_t c) {
    if (forbiddenInFileNames(c)) c = u'_';
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return static_cast<char16_t>(c & 0xFF);
  };
  const auto same = [&fileForm](char16_t a, char16_t b) { return fileForm(a) == fileForm(b); };
  return one.size() == other.size() && std::equal(one.begin(), one.end(), other.begin(), same);
}

enum class Owner { none, thisName, otherName };

// Who owns the files at an index path, by its owner file. An owner file that
// cannot be read, or that names a store whose files lie elsewhere (no store
// writes such a one), does not lock the player out of a saved game: it
// counts as none and is written anew by the next change.
Owner ownerOf(const std::u16string& ownerPath, const std::u16string& name) {
  // maxOwnerBytes bounds what is read; a larger owner file comes back as tooLarge and counts as
  // none.
  const WholeFile owner = readWholeDeviceFile(ownerPath, maxOwnerBytes);
  if (owner.state == WholeFile::State::missing) return Owner::none;
  // An odd byte count cannot be UTF-16.
  if (owner.state != WholeFile::State::read || owner.size % 2 != 0) {
    debugLog("RecordStore: owner file %s is unreadable and will be written anew", printableDevicePath(ownerPath).c_str());
    return Owner::none;
  }
  // An exact byte match is this store. Any other text reaching here names the same files under a
  // different name.
  if (owner.bytes == utf16BigEndian(name)) return Owner::thisName;
  const std::u16string named = fromUtf16BigEndian(owner.bytes);
  if (!nameTheSameFiles(named, name)) {
    debugLog("RecordStore: owner file %s names \"%s\", whose files lie elsewhere; it is damaged and will be written "
             "anew",
             printableDevicePath(ownerPath).c_str(), printableDevicePath(named).c_str());
    return Owner::none;
  }
  return Owner::otherName;
}

// An index path of the form <store><suffix><infix><digits><suffix> is also
// the path of a record file of <store>: such a store would read a record as
// its index and overwrite it with one.
bool namesARecordFile(const std::u16string& devicePath, const std::u16string& suffix, const std::u16string& infix) {
  // Suppose the suffix is ".db" and the infix is "_r": "x.db_r12.db" loses ".db", then the digits
  // "12", and "x.db_r" ends with ".db" + "_r", so it is a record file of store "x".
  if (suffix.empty() || devicePath.size() < suffix.size() || !devicePath.ends_with(suffix)) return false;
  std::u16string body = devicePath.substr(0, devicePath.size() - suffix.size());
  size_t digitsStart = body.size();
  while (digitsStart > 0 && body[digitsStart - 1] >= u'0' && body[digitsStart - 1] <= u'9') --digitsStart;
  // No digits before the suffix: not a record path.
  if (digitsStart == body.size()) return false;
  body.resize(digitsStart);
  return body.ends_with(suffix + infix);
}

// The rest of a host file name after the store's index name: the index
// itself, its owner file or a record file.
bool namesAFileOfTheStore(std::string_view rest, const std::u16string& ownerSuffix, const std::u16string& infix,
                          const std::u16string& suffix) {
  // The host name is narrow; each char is widened by value so it can be compared with the device
  // forms passed in.
  const std::u16string wide(rest.begin(), rest.end());
  // An empty rest is the index file itself.
  if (wide.empty() || wide == ownerSuffix) return true;
  // At least one character must lie between the infix and the suffix, and all of them must be
  // digits.
  if (!wide.starts_with(infix) || !wide.ends_with(suffix) || wide.size() <= infix.size() + suffix.size()) return false;
  const std::u16string_view digits(wide.data() + infix.size(), wide.size() - infix.size() - suffix.size());
  return std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// The fixed parts of a store's file names, as the literal pool holds them.
struct NameParts {
  std::u16string separator, prefix, suffix, infix, ownerSuffix;
};

std::optional<NameParts> nameParts() {
  const auto separator = literalText(LiteralId::recordStoreSeparator);
  const auto prefix = literalText(LiteralId::recordStorePrefix);
  const auto suffix = literalText(LiteralId::recordStoreSuffix);
  const auto infix = literalText(LiteralId::recordStoreRecordInfix);
  const auto ownerSuffix = literalText(LiteralId::recordStoreOwnerSuffix);
  // Every part is needed; any missing one makes open fail and anyFileExists answer true.
  if (!separator || !prefix || !suffix || !infix || !ownerSuffix) {
    // Without its fixed parts a store would land under another file name.
    debugLog("RecordStore: the string-literal pool lacks the parts of record-store file names");
    return std::nullopt;
  }
  return NameParts{*separator, *prefix, *suffix, *infix, *ownerSuffix};
}

// The index path of a store, before lower-casing.
std::u16string indexPathOf(const NameParts& parts, const std::u16string& name, const std::u16string& vendor,
                           const std::u16string& suite) {
  // Without a vendor or suite the store lives in the install folder; otherwise in the
  // program-files folder under vendor and suite.
  std::u16string full = vendor.empty() || suite.empty()
                            ? installFolder()
                            : programFilesFolder() + parts.separator + vendor + parts.separator + suite;
  full += parts.separator + parts.prefix + name + parts.suffix;
  // The substitution covers the whole path, folder part included, the same way nameTheSameFiles
  // assumes.
  for (char16_t& c : full) {
    if (forbiddenInFileNames(c)) c = u'_';
  }
  return full;
}

}  // namespace

// ---- opening ----

RecordStore* RecordStore::openRecordStore(String* name, bool createIfNecessary) {
  // Both overloads open under the default vendor; the int and bool arguments of the second are not
  // used.
  return openRecordStore(name, createIfNecessary, 0, true);
}

RecordStore* RecordStore::openRecordStore(String* name, bool createIfNecessary, int32_t, bool) {
  String* defaultVendor = literal(LiteralId::recordStoreDefaultVendor);
  return open(name, defaultVendor, defaultVendor, createIfNecessary);
}

// Opening a named vendor's store never creates it.
RecordStore* RecordStore::openRecordStore(String* name, String* vendor, String* suite) {
  return open(name, vendor, suite, false);
}

// takesName lets this opening use files whose owner file names another store that leads to the
// same files; its first change rewrites the owner file.
RecordStore* RecordStore::openOwnRecordStore(String* name, bool createIfNecessary) {
  String* defaultVendor = literal(LiteralId::recordStoreDefaultVendor);
  return open(name, defaultVendor, defaultVendor, createIfNecessary, true);
}

// Checks in order: name present, name parts, a path the heap can hold, a path without a zero low
// byte, one the file system accepts, no clash with a record file and the owner. Only then are the
// files looked at.
RecordStore* RecordStore::open(String* name, String* vendor, String* suite, bool create, bool takesName) {
  if (name == nullptr) {
    logFailedCheck("NullPointer");
    throwNew<javax_microedition_rms_RecordStoreException>();
    return nullptr;
  }
  const std::optional<NameParts> parts = nameParts();
  if (!parts) {
    throwNew<javax_microedition_rms_RecordStoreException>();
    return nullptr;
  }
  const auto& [separator, prefix, suffix, infix, ownerSuffix] = *parts;

  const std::u16string nameText = textOf(name);
  const std::u16string full = indexPathOf(*parts, nameText, textOf(vendor), textOf(suite));
  String* indexPath = newStringOf(full);
  if (indexPath == nullptr) {
    debugLog("RecordStore: no room for a store's path");
    throwNew<javax_microedition_rms_RecordStoreException>();
    return nullptr;
  }
  // nullopt when a character's low byte is 0, for example U+0100.
  const std::optional<std::u16string> device = recordStoreDevicePath(indexPath);
  if (!device) {
    debugLog("RecordStore: a store name holding a character whose low byte is 0 names no file");
    throwNew<javax_microedition_rms_RecordStoreException>();
    return nullptr;
  }
  if (!wince::hostPathForWriting(*device, false)) {
    // Refused (and logged) by the file system: ".." or characters no file
    // name can hold. Such a store can never exist.
    if (create) {
      throwNew<javax_microedition_rms_RecordStoreException>();
    } else {
      throwNew<javax_microedition_rms_RecordStoreNotFoundException>(indexPath);
    }
    return nullptr;
  }
  // Compared in device form, since the device path is already lowered and masked.
  if (namesARecordFile(*device, deviceForm(suffix), deviceForm(infix))) {
    debugLog("RecordStore: %s is the name of another store's record file; refused", printableDevicePath(*device).c_str());
    raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreNameTaken);
    return nullptr;
  }
  // Read before anything is written or removed, so that a refused opening leaves the files
  // untouched.
  const Owner owner = ownerOf(*device + deviceForm(ownerSuffix), nameText);
  if (owner == Owner::otherName && !takesName) {
    debugLog("RecordStore: %s belongs to a store of another name (case or a character made '_'); refused",
             printableDevicePath(*device).c_str());
    raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreNameTaken);
    return nullptr;
  }
  if (owner == Owner::otherName) {
    debugLog("RecordStore: %s belongs to a store of another name (case or a character made '_'), but the program "
             "has no such store: opened as %s, whose first change takes the name",
             printableDevicePath(*device).c_str(), printableDevicePath(nameText).c_str());
  }

  // A process killed while it replaced one of the store's files left its
  // temporary copy behind; the store's own files are whole either way.
  // Named outside the lambda: clang before 16 cannot capture structured bindings.
  const auto ownerForm = deviceForm(ownerSuffix), infixForm = deviceForm(infix), suffixForm = deviceForm(suffix);
  // Only temporaries whose rest of name is this store's index, owner or a record file are removed.
  wince::removeLeftoverTemporaries(*device, [&](std::string_view rest) {
    return namesAFileOfTheStore(rest, ownerForm, infixForm, suffixForm);
  });
  // Existence is judged by the index file alone; an unreadable index still counts as present.
  const bool exists = deviceFileSize(*device) != fileMissing;
  if (!exists && !create) {
    throwNew<javax_microedition_rms_RecordStoreNotFoundException>(indexPath);
    return nullptr;
  }
  // A new store is refused up front when the available size is negative; an existing one can still
  // be opened.
  if (!exists && javax_microedition_io_File::availableSize() < 0) {
    raise<javax_microedition_rms_RecordStoreFullException>(LiteralId::recordStoreFull);
    return nullptr;
  }
  // Building the object runs init, which loads the index and may leave an exception pending, so
  // raised() is checked even for a non-null store.
  RecordStore* store = newObject<RecordStore>(indexPath, name, exists);
  if (store == nullptr) {
    debugLog("RecordStore: no room for a store object");
    throwNew<javax_microedition_rms_RecordStoreException>();
    return nullptr;
  }
  if (raised()) return nullptr;
  // When the owner file already names this store, recordOwner never rewrites it.
  store->ownerRecorded = owner == Owner::thisName;
  store->takesName = takesName;
  return store;
}

// The bool that open passes (whether the index exists) is not used; loadIndex finds that out for
// itself.
void RecordStore::init(String* indexPath, String* storeName, bool) {
  path = indexPath;
  name = storeName;
  openMarker = 1;
  nextRecordId = 0;
  // Until loadIndex succeeds, any index file differs from what was seen.
  seenIndexDigest = unknownIndex;
  ids = newObject<java_util_Vector>(10, 0);
  if (ids == nullptr) {
    debugLog("RecordStore: no room for a store's id list");
    throwNew<javax_microedition_rms_RecordStoreException>();
    return;
  }
  // Its result is not needed here: a failure leaves an exception pending, which open checks.
  loadIndex();
}

// Opens without creating, so a missing store leaves RecordStoreNotFoundException pending. Files
// are emptied, not removed, and an empty index is what loadIndex reads as a deleted store.
void RecordStore::deleteRecordStore(String* storeName) {
  String* defaultVendor = literal(LiteralId::recordStoreDefaultVendor);
  RecordStore* store = open(storeName, defaultVendor, defaultVendor, false);
  if (store == nullptr) return;
  store->deleteAllRecords();
}

// No store is ever listed.
ObjectArray* RecordStore::listRecordStores() { return newObjectArray(0); }

// Answers true whenever it cannot tell: missing name parts or a path that names no file. Only the
// index, the owner file and record ids 1 to recordProbeGap are looked for.
bool RecordStore::anyFileExists(String* storeName) {
  if (storeName == nullptr) return false;
  const std::optional<NameParts> parts = nameParts();
  if (!parts) return true;
  String* defaultVendor = literal(LiteralId::recordStoreDefaultVendor);
  const std::u16string full = indexPathOf(*parts, textOf(storeName), textOf(defaultVendor), textOf(defaultVendor));
  String* indexPath = newStringOf(full);
  const std::optional<std::u16string> device = recordStoreDevicePath(indexPath);
  if (!device) return true;
  const auto present = [](const std::u16string& path) { return deviceFileSize(path) != fileMissing; };
  if (present(*device) || present(*device + deviceForm(parts->ownerSuffix))) return true;
  const std::u16string recordStem = *device + deviceForm(parts->infix);
  const std::u16string recordSuffix = deviceForm(parts->suffix);
  // As an opening looks for record files: one within the first gap is found.
  for (int32_t id = 1; id <= recordProbeGap; ++id) {
    if (present(recordStem + decimal(id) + recordSuffix)) return true;
  }
  return false;
}

// ---- the index ----

std::u16string RecordStore::indexDevicePath() { return recordStoreDevicePath(path).value_or(std::u16string()); }

// Empty when the index path or a name part is missing. The id's digits and the fixed parts go
// through deviceForm like the index path did.
std::u16string RecordStore::recordDevicePath(int32_t id) {
  const std::u16string index = indexDevicePath();
  const auto infix = literalText(LiteralId::recordStoreRecordInfix);
  const auto suffix = literalText(LiteralId::recordStoreSuffix);
  if (index.empty() || !infix || !suffix) return std::u16string();
  return index + deviceForm(*infix + decimal(id) + *suffix);
}

std::string RecordStore::recordFileName(int32_t id) {
  const std::string path = printableDevicePath(recordDevicePath(id));
  // With no backslash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
  return path.substr(path.rfind('\\') + 1);
}

std::u16string RecordStore::ownerDevicePath() {
  const std::u16string index = indexDevicePath();
  const auto ownerSuffix = literalText(LiteralId::recordStoreOwnerSuffix);
  if (index.empty() || !ownerSuffix) return std::u16string();
  return index + deviceForm(*ownerSuffix);
}

// Snapshot of the in-memory list as an index value; each element is a boxed Integer added by
// takeIndex or addRecordBytes.
RecordStoreIndex RecordStore::currentIndex() {
  RecordStoreIndex index;
  index.nextRecordId = nextRecordId;
  const int32_t count = ids->size();
  index.ids.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) index.ids.push_back(static_cast<java_lang_Integer*>(ids->elementAt(i))->value);
  return index;
}

// On failure the list may hold only some ids and nextRecordId is unchanged. loadIndex then resets
// seenIndexDigest so that the next sync reloads.
bool RecordStore::takeIndex(const RecordStoreIndex& index) {
  ids->removeAllElements();
  for (const int32_t id : index.ids) {
    java_lang_Integer* boxed = newObject<java_lang_Integer>(id);
    if (boxed == nullptr) {
      debugLog("RecordStore: no room for the ids of %s", printableDevicePath(indexDevicePath()).c_str());
      throwNew<javax_microedition_rms_RecordStoreException>();
      return false;
    }
    ids->addElement(boxed);
    if (raised()) return false;
  }
  nextRecordId = index.nextRecordId;
  return true;
}

// Loads the index file into memory. Any index that cannot be taken as it is gets rebuilt from, or
// checked against, the record files, and is marked stale so that it is written later.
bool RecordStore::loadIndex() {
  const std::u16string indexPath = indexDevicePath();
  const WholeFile file = readWholeDeviceFile(indexPath, maxIndexBytes);
  const std::string shown = printableDevicePath(indexPath);
  // Probes go through recordDevicePath, so they answer fileMissing when the paths cannot be
  // formed.
  const auto recordSize = [this](int32_t id) { return deviceFileSize(recordDevicePath(id)); };
  const auto fromRecordFiles = [&recordSize] { return indexFromRecordFiles(recordSize); };

  RecordStoreIndex index;
  // Stale unless the file is taken as it is, or an empty file is confirmed by finding no records.
  bool stale = true;
  switch (file.state) {
    case WholeFile::State::missing:
      // A new store, unless its index was lost: records that hold data are
      // never handed out again as new ones.
      index = fromRecordFiles();
      if (!index.ids.empty()) {
        debugLog("RecordStore %s: no index; %zu records taken from the record files, next id %d", shown.c_str(),
                 index.ids.size(), index.nextRecordId + 1);
      }
      break;
    case WholeFile::State::read:
      if (file.bytes.empty()) {
        // What deleteRecordStore leaves; also what an index torn by a
        // crash looks like, so records that hold data are looked for.
        index = fromRecordFiles();
        // An empty index with no record files holding data is a deleted store as it should be;
        // nothing needs writing.
        stale = !index.ids.empty();
        if (stale) {
          debugLog("RecordStore %s: empty index; %zu records taken from the record files, next id %d", shown.c_str(),
                   index.ids.size(), index.nextRecordId + 1);
        }
      } else {
        IndexReading reading = parseRecordStoreIndex(file.bytes);
        if (reading.verdict == IndexVerdict::unreadable) {
          index = fromRecordFiles();
          debugLog("RecordStore %s: index unreadable (%s); %zu records taken from the record files, next id %d",
                   shown.c_str(), reading.problem.c_str(), index.ids.size(), index.nextRecordId + 1);
        } else {
          // Even a parse without fixes is checked against the record files, and their problems are
          // joined into one log line.
          IndexReading checked = reconcileWithRecordFiles(std::move(reading.index), recordSize);
          if (checked.verdict == IndexVerdict::mended) {
            reading.verdict = IndexVerdict::mended;
            reading.problem += (reading.problem.empty() ? "" : "; ") + checked.problem;
          }
          index = std::move(checked.index);
          // An intact index whose ids and files agree is not stale and is never rewritten.
          stale = reading.verdict == IndexVerdict::mended;
          if (stale) debugLog("RecordStore %s: index mended: %s", shown.c_str(), reading.problem.c_str());
        }
      }
      break;
    case WholeFile::State::tooLarge:
    case WholeFile::State::failed:
      index = fromRecordFiles();
      debugLog("RecordStore %s: index %s; %zu records taken from the record files, next id %d", shown.c_str(),
               file.state == WholeFile::State::tooLarge ? "larger than any store's" : "could not be read",
               index.ids.size(), index.nextRecordId + 1);
      break;
  }
  // The id list may be partly filled after a failed take; unknownIndex forces a reload at the next
  // change.
  if (!takeIndex(index)) {
    seenIndexDigest = unknownIndex;
    return false;
  }
  // The digest is of the file as read, not of the rebuilt index. A sync therefore sees a change
  // only when another opening rewrites the file, while stale still says this store must write its
  // own.
  seenIndexDigest = digestOf(file);
  indexStale = stale;
  return true;
}

// Rereads the whole index file before each change. A file read back unchanged keeps the in-memory
// list, stale changes included.
bool RecordStore::syncWithIndexFile() {
  const WholeFile file = readWholeDeviceFile(indexDevicePath(), maxIndexBytes);
  if (digestOf(file) == seenIndexDigest) return true;
  // Another opening of the store changed it: start from what it wrote.
  return loadIndex();
}

// Writes the owner file once per opening, before the store's first write, so that other names
// leading to the same files are refused.
bool RecordStore::recordOwner() {
  if (ownerRecorded) return true;
  const std::u16string ownerPath = ownerDevicePath();
  const std::u16string nameText = textOf(name);
  // An owner path that cannot be formed counts as another name's.
  const Owner owner = ownerPath.empty() ? Owner::otherName : ownerOf(ownerPath, nameText);
  if (owner == Owner::otherName && !takesName) {
    debugLog("RecordStore %s: taken by a store of another name meanwhile; not written",
             printableDevicePath(indexDevicePath()).c_str());
    raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreNameTaken);
    return false;
  }
  // Written unless it already names this store; a failed write leaves the old owner file whole.
  if (owner != Owner::thisName && !replaceDeviceFile(ownerPath, utf16BigEndian(nameText))) {
    raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreWriteFailed);
    return false;
  }
  if (owner == Owner::otherName) {
    debugLog("RecordStore %s: the owner file names %s now", printableDevicePath(indexDevicePath()).c_str(),
             printableDevicePath(nameText).c_str());
  }
  ownerRecorded = true;
  return true;
}

bool RecordStore::writeIndex() {
  // The owner file goes first; the index is only written under this store's name.
  if (!recordOwner()) return false;
  const std::vector<uint8_t> bytes = serializeRecordStoreIndex(currentIndex());
  if (!replaceDeviceFile(indexDevicePath(), bytes)) {
    raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreWriteFailed);
    return false;
  }
  // What this store just wrote counts as seen, so its own next sync does not reload.
  seenIndexDigest = digestOf(bytes);
  indexStale = false;
  return true;
}

// Writes only a stale index, and only when the file is still what this store last saw. Otherwise
// the other opening's version is kept, and the stale flag is dropped.
void RecordStore::closeRecordStore() {
  if (!indexStale) return;
  const WholeFile file = readWholeDeviceFile(indexDevicePath(), maxIndexBytes);
  if (digestOf(file) != seenIndexDigest) {
    debugLog("RecordStore %s: changed by another opening; its index is left as that one wrote it",
             printableDevicePath(indexDevicePath()).c_str());
    indexStale = false;
    return;
  }
  writeIndex();
}

// ---- records ----

int32_t RecordStore::positionOf(int32_t id) {
  // Scans from the end and returns the last match, or -1.
  for (int32_t i = ids->size() - 1; i >= 0; --i) {
    if (static_cast<java_lang_Integer*>(ids->elementAt(i))->value == id) return i;
  }
  return -1;
}

// A negative result comes with a pending InvalidRecordIDException carrying the id as text.
int32_t RecordStore::requirePosition(int32_t id) {
  const int32_t position = positionOf(id);
  if (position < 0) throwNew<javax_microedition_rms_InvalidRecordIDException>(intToText(id));
  return position;
}

// Null data gives an empty record. The range is checked before the size, and nothing is copied
// when either check fails.
bool RecordStore::takeRecordBytes(ByteArray* data, int32_t offset, int32_t numBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (data == nullptr) return true;
  if (!rangeInside(offset, numBytes, data->length())) {
    // Reports the offset when either argument is negative, otherwise the end: offset 5 with 10
    // bytes in an 8-byte array reports 15.
    raiseArrayIndexOutOfBounds("RecordStore record bytes", offset < 0 || numBytes < 0 ? offset : int64_t{offset} + numBytes);
    return false;
  }
  if (numBytes > maxRecordBytes) {
    debugLog("RecordStore: a record of %d bytes is above the limit of %lld", numBytes,
             static_cast<long long>(maxRecordBytes));
    raise<javax_microedition_rms_RecordStoreFullException>(LiteralId::recordStoreFull);
    return false;
  }
  if (numBytes > 0) {
    const auto* first = reinterpret_cast<const uint8_t*>(data->elements()) + offset;
    bytes.assign(first, first + numBytes);
  }
  return true;
}

int32_t RecordStore::addRecord(ByteArray* data, int32_t offset, int32_t numBytes) {
  std::vector<uint8_t> bytes;
  if (!takeRecordBytes(data, offset, numBytes, bytes)) return 0;
  return addRecordBytes(bytes);
}

// Copies the source's record file straight into a new record of this store, under
// maxCopiedRecordBytes rather than maxRecordBytes, since the bytes never enter the object heap.
int32_t RecordStore::addRecordCopiedFrom(RecordStore* source, int32_t id) {
  if (source == nullptr) {
    logFailedCheck("NullPointer");
    throwNew<javax_microedition_rms_RecordStoreException>();
    return 0;
  }
  // A negative position means InvalidRecordIDException is already pending.
  if (source->requirePosition(id) < 0) return 0;
  const std::u16string from = source->recordDevicePath(id);
  const WholeFile file = readWholeDeviceFile(from, maxCopiedRecordBytes);
  if (file.state != WholeFile::State::read) {
    debugLog("RecordStore %s: %s; not copied", printableDevicePath(from).c_str(),
             file.state == WholeFile::State::missing    ? "no such file"
             : file.state == WholeFile::State::tooLarge ? "too large to copy"
                                                        : "could not be read");
    raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreReadFailed);
    return 0;
  }
  return addRecordBytes(file.bytes);
}

int32_t RecordStore::addRecordBytes(const std::vector<uint8_t>& bytes) {
  // The size cast fits, since both callers cap records at maxCopiedRecordBytes.
  if (javax_microedition_io_File::availableSize() < static_cast<int32_t>(bytes.size())) {
    raise<javax_microedition_rms_RecordStoreFullException>(LiteralId::recordStoreFull);
    return 0;
  }
  if (!syncWithIndexFile()) return 0;
  // Refusing at maxRecordId keeps every id at most maxRecordId, and getNextRecordID within int.
  if (ids->size() >= maxRecordsPerStore || nextRecordId >= maxRecordId) {
    debugLog("RecordStore %s: no more records (%d held, last id %d)", printableDevicePath(indexDevicePath()).c_str(),
             ids->size(), nextRecordId);
    raise<javax_microedition_rms_RecordStoreFullException>(LiteralId::recordStoreFull);
    return 0;
  }
  // Ids are never reused while the index lasts: always one above the last handed out.
  const int32_t id = nextRecordId + 1;
  java_lang_Integer* boxed = newObject<java_lang_Integer>(id);
  if (boxed == nullptr) {
    debugLog("RecordStore: no room for a record id");
    raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreWriteFailed);
    return 0;
  }
  // The box and the owner come before any file is written, so their failures leave no record file
  // behind.
  if (!recordOwner()) return 0;
  // The record first, so the index never names a record that is not there;
  // a crash before the index is written leaves the record for the next
  // opening to take back.
  if (!replaceDeviceFile(recordDevicePath(id), bytes)) {
    raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreWriteFailed);
    return 0;
  }
  // If adding the box raised, the list is left as it was and the record is emptied below. If the
  // index write fails, the list and nextRecordId are rolled back.
  ids->addElement(boxed);
  if (!raised()) {
    nextRecordId = id;
    if (writeIndex()) return id;
    ids->removeElementAt(ids->size() - 1);
    nextRecordId = id - 1;
  }
  // A record file with data that the index omits is taken back by the next
  // opening: empty it, so that a failed add leaves the store as it was.
  if (!replaceDeviceFile(recordDevicePath(id), {})) {
    debugLog("RecordStore %s: the record of a failed add keeps its bytes; the next opening takes it back as %d",
             printableDevicePath(indexDevicePath()).c_str(), id);
  }
  return 0;
}

// Syncs, checks the id, takes the bytes and checks space, all before anything is written.
void RecordStore::setRecord(int32_t id, ByteArray* data, int32_t offset, int32_t numBytes) {
  if (!syncWithIndexFile()) return;
  if (requirePosition(id) < 0) return;
  std::vector<uint8_t> bytes;
  if (!takeRecordBytes(data, offset, numBytes, bytes)) return;
  // A missing or unreadable file counts as 0 bytes. For example, replacing 100 bytes with 150
  // needs 50 available.
  const int64_t currentSize = std::max<int64_t>(deviceFileSize(recordDevicePath(id)), 0);
  if (javax_microedition_io_File::availableSize() < static_cast<int64_t>(bytes.size()) - currentSize) {
    raise<javax_microedition_rms_RecordStoreFullException>(LiteralId::recordStoreFull);
    return;
  }
  // A repaired or new index goes first, so that it lists the record before
  // the record changes.
  if (indexStale && !writeIndex()) return;
  // Reached only when no stale index was written; writeIndex already records the owner.
  if (!recordOwner()) return;
  if (!replaceDeviceFile(recordDevicePath(id), bytes)) {
    raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreWriteFailed);
  }
}

// An id that is not listed is ignored without an exception.
void RecordStore::deleteRecord(int32_t id) {
  if (!syncWithIndexFile()) return;
  const int32_t position = positionOf(id);
  if (position < 0) return;
  // The removed object is kept so that it can go back at the same position.
  Object* removed = ids->elementAt(position);
  ids->removeElementAt(position);
  // The index first: a listed record is never one that was emptied.
  if (!writeIndex()) {
    ids->insertElementAt(removed, position);
    return;
  }
  // The index no longer lists the record, and the record file is now empty.
  if (replaceDeviceFile(recordDevicePath(id), {})) return;
  // A file that keeps its bytes would come back at the next opening: the
  // record stays, and the delete fails as a whole.
  ids->insertElementAt(removed, position);
  if (raised()) return;
  // The index lists the id again, and the failure is raised. If even that write fails, writeIndex
  // has raised already and the on-disk index omits a record with data, which the next opening
  // takes back.
  if (writeIndex()) {
    raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreWriteFailed);
  } else {
    debugLog("RecordStore %s: record %d could not be emptied; the next opening takes it back",
             printableDevicePath(indexDevicePath()).c_str(), id);
  }
}

// The bound ends the loop if reloads keep bringing ids back.
void RecordStore::deleteAllRecords() {
  // Each delete may first take in what another opening wrote, so the list
  // is read afresh every time; each pass removes one id.
  for (int32_t passes = ids->size() + maxRecordsPerStore; ids->size() > 0 && passes > 0; --passes) {
    deleteRecord(static_cast<java_lang_Integer*>(ids->elementAt(ids->size() - 1))->value);
    if (raised()) return;
  }
  // The owner file is recorded before the index is emptied.
  if (!recordOwner()) return;
  const std::vector<uint8_t> empty;
  // An empty index is what loadIndex reads as a deleted store.
  if (!replaceDeviceFile(indexDevicePath(), empty)) {
    raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreWriteFailed);
    return;
  }
  // As a new opening would read it.
  nextRecordId = 0;
  // Same digest that loadIndex and syncWithIndexFile compute for an empty read file.
  seenIndexDigest = digestOf(empty);
  indexStale = false;
}

int32_t RecordStore::getNumRecords() { return ids->size(); }

// nextRecordId is at most maxRecordId, so adding 1 cannot overflow.
int32_t RecordStore::getNextRecordID() { return nextRecordId + 1; }

// Missing (-1) and unreadable (-2) files add nothing, and the sum is capped at INT32_MAX.
int32_t RecordStore::getSize() {
  int64_t total = 0;
  for (int32_t i = 0; i < ids->size(); ++i) {
    const int64_t size = deviceFileSize(recordDevicePath(static_cast<java_lang_Integer*>(ids->elementAt(i))->value));
    if (size > 0) total += size;
  }
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

int32_t RecordStore::getRecordSize(int32_t id) {
  if (requirePosition(id) < 0) return 0;
  const int64_t size = deviceFileSize(recordDevicePath(id));
  // A missing or unreadable file reads as size 0.
  return static_cast<int32_t>(std::clamp<int64_t>(size, 0, INT32_MAX));
}

// A listed id whose file is missing returns null without an exception; a file over maxRecordBytes
// or a failed read raises.
ByteArray* RecordStore::getRecord(int32_t id) {
  if (requirePosition(id) < 0) return nullptr;
  const std::u16string recordPath = recordDevicePath(id);
  const WholeFile file = readWholeDeviceFile(recordPath, maxRecordBytes);
  switch (file.state) {
    case WholeFile::State::missing: return nullptr;
    case WholeFile::State::tooLarge:
      debugLog("RecordStore %s: %lld bytes, more than a record may hold; not read", printableDevicePath(recordPath).c_str(),
               static_cast<long long>(file.size));
      raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreReadFailed);
      return nullptr;
    case WholeFile::State::failed:
      debugLog("RecordStore %s: could not be read whole", printableDevicePath(recordPath).c_str());
      raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreReadFailed);
      return nullptr;
    case WholeFile::State::read: break;
  }
  const auto size = static_cast<int32_t>(file.bytes.size());
  ByteArray* record = newByteArray(size);
  // The length is checked as well, so a short array is treated as no room.
  if (record == nullptr || record->length() != size) {
    debugLog("RecordStore %s: no room for a record of %d bytes", printableDevicePath(recordPath).c_str(), size);
    raise<javax_microedition_rms_RecordStoreException>(LiteralId::recordStoreReadFailed);
    return nullptr;
  }
  if (size > 0) std::memcpy(record->elements(), file.bytes.data(), file.bytes.size());
  return record;
}

// A null buffer, or a record that cannot be read, returns 0 with only a log line.
int32_t RecordStore::getRecord(int32_t id, ByteArray* buffer, int32_t offset) {
  if (requirePosition(id) < 0) return 0;
  if (buffer == nullptr) {
    logFailedCheck("NullPointer");
    return 0;
  }
  const std::u16string recordPath = recordDevicePath(id);
  const WholeFile file = readWholeDeviceFile(recordPath, maxRecordBytes);
  if (file.state != WholeFile::State::read) {
    if (file.state != WholeFile::State::missing) {
      debugLog("RecordStore %s: could not be read (%lld bytes)", printableDevicePath(recordPath).c_str(),
               static_cast<long long>(file.size));
    }
    return 0;
  }
  const auto size = static_cast<int32_t>(file.bytes.size());
  // The whole record must fit from offset; nothing is copied into a buffer too short.
  if (!rangeInside(offset, size, buffer->length())) {
    raiseArrayIndexOutOfBounds("RecordStore.getRecord", offset < 0 ? offset : int64_t{offset} + size);
    return 0;
  }
  if (size > 0) std::memcpy(buffer->elements() + offset, file.bytes.data(), file.bytes.size());
  return size;
}

// Filter, comparator and the bool are not used; the enumeration is built over this store alone.
javax_microedition_rms_RecordEnumeration* RecordStore::enumerateRecords(javax_microedition_rms_RecordFilter*,
                                                                        javax_microedition_rms_RecordComparator*,
                                                                        bool) {
  auto* enumeration = newObject<javax_microedition_rms_RecordEnumerationImpl>(this);
  return enumeration != nullptr ? static_cast<javax_microedition_rms_RecordEnumeration*>(enumeration) : nullptr;
}
