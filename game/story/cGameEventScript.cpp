// The room's event script: the block indexed by cutscene and by track, the
// actors and sprites tracks address by slot, and each track's start and
// reset.
#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/story/EventScriptFormat.h"
#include "game/story/ScriptReader.h"
#include "game/toolkit/ASprite.h"
#include "game/world/cActorMC.h"
#include "runtime/glue/ElementAccess.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/DebugLog.h"

namespace {

namespace track = eventscript::track;

// Actors that type-3 tracks make are created as this kind, and are marked with this flag together
// with HELD.
constexpr int32_t spawnedKind = ActorKind::BARRIER;
constexpr int32_t spawnedFlag = ActorFlags::RESTORED;
// A spawn track whose sprite is the one in this slot of the game loop's sprite table gets its
// actor at this depth. Every other spawn track gets depth 0.
constexpr int32_t onTopSpriteSlot = 27;
constexpr int32_t onTopDepth = 999;
constexpr int32_t largestOffset = 32767;  // the offset and length tables are short

// These accessors are the only route this file takes to the shared story state.
cGameEventScriptStatics& script() { return storyStatics().cGameEventScript; }
cGameCutsceneStatics& cutscene() { return storyStatics().cGameCutscene; }

// After a refused, empty or dropped block, trackCount is 0, so every per-track call guarded by
// this does nothing.
bool isTrack(int32_t t) { return t >= 0 && t < script().trackCount; }

// The tables of one block, filled before any of them replaces the current
// ones, so that a refused block leaves none behind.
struct Index {
  // Each value is read as one unsigned byte, so a block holds at most 255 cutscenes.
  int32_t cutsceneCount = 0;
  // Holds one id per cutscene, in block order; findCutscene searches it.
  ShortArray* ids = nullptr;
  // Holds each cutscene's own track count. Tracks are numbered globally, so a cutscene's first
  // track is the sum of the counts before it.
  ByteArray* trackCounts = nullptr;
  // The sum of trackCounts, which sizes every per-track table.
  int32_t trackCount = 0;
  // Each entry is the byte position of a track's header from the start of the block.
  ShortArray* offsets = nullptr;
  // Each entry covers the header through the last command of the track's final keyframe.
  ShortArray* lengths = nullptr;
  ByteArray* types = nullptr;
  // Holds the track's raw flag byte; startEventTrack later sets or clears the loop bit in it.
  IntArray* flags = nullptr;
};

// Why the block is refused; null when it indexes whole.
const char* measureTrack(ScriptReader& in, Index& index, int32_t t) {
  // Tracks lie end to end, so each one starts where the previous one's measuring stopped.
  const int32_t offset = in.position();
  if (offset > largestOffset) return "a track starts past 32767 bytes";
  // Header layout: a type byte, a flag byte, then for actor and spawn tracks a 2-byte actor id or
  // sprite index, then a 2-byte keyframe count.
  const int32_t type = in.s8();
  const int32_t flags = in.s8();
  if (type == track::actor || type == track::spawn) in.skip(2);
  const int32_t keyframes = in.s16();
  // The reader is checked only after a run of reads, so a header cut short is caught here, not at
  // the read that overran.
  if (in.damaged()) return "a track's header runs past the block's end";
  if (keyframes < 0) return "a track's keyframe count is negative";
  // Such a track is kept as its header alone, which ends it as it starts;
  // the rest of the room's script still plays.
  if (type < track::plain || type > track::spawn)
    debugLog("Event track %d has type %d, not 0..3: it ends as it starts", t, type);
  else if (keyframes == 0)
    debugLog("Event track %d has no keyframes: it ends as it starts", t);
  // Each keyframe is 2 skipped bytes, a signed command count (at most 127), then that many
  // commands. Each command is an opcode byte followed by the operand bytes that operandBytes gives
  // for it.
  for (int32_t k = 0; k < keyframes; ++k) {
    in.skip(2);
    const int32_t commands = in.s8();
    if (commands < 0) return "a keyframe's command count is negative";
    for (int32_t c = 0; c < commands; ++c) {
      const int32_t operands = eventscript::operandBytes(static_cast<uint8_t>(in.u8()));
      // A negative size means the command's length can't be known, so nothing after it could be
      // measured.
      if (operands < 0) return "opcode 32 or 35, whose size is not agreed, is used";
      in.skip(operands);
    }
    if (in.damaged()) return "a track runs past the block's end";
  }
  // Worked example: an actor track with one keyframe holding one command of 2 operand bytes
  // measures 6 + 3 + 3 = 12 bytes.
  const int32_t length = in.position() - offset;
  if (length > largestOffset) return "a track is longer than 32767 bytes";
  // Both values have been checked against 32767, so the narrowing casts keep them whole.
  index.offsets->set(t, static_cast<int16_t>(offset));
  index.lengths->set(t, static_cast<int16_t>(length));
  index.types->set(t, static_cast<int8_t>(type));
  index.flags->set(t, flags);
  return nullptr;
}

const char* indexBlock(ByteArray* data, Index& index) {
  ScriptReader in(data, 0);
  // The cutscene table starts at byte 0. Each entry is 3 bytes: a 2-byte id and a signed track
  // count.
  index.cutsceneCount = in.u8();
  index.ids = newShortArray(index.cutsceneCount);
  index.trackCounts = newByteArray(index.cutsceneCount);
  // On any refusal the partly filled Index is simply dropped by the caller; nothing in the shared
  // state has changed yet.
  if (index.ids == nullptr || index.trackCounts == nullptr) return "no memory for its tables";
  for (int32_t i = 0; i < index.cutsceneCount; ++i) {
    index.ids->set(i, static_cast<int16_t>(in.s16()));
    const int32_t tracks = in.s8();
    if (tracks < 0) return "a cutscene's track count is negative";
    index.trackCounts->set(i, static_cast<int8_t>(tracks));
    // Worked example: counts 2 and 3 give 5 tracks, and cutscene 1's tracks are numbered 2 to 4.
    index.trackCount += tracks;
  }
  // Entries read past the end were already stored, but this refusal discards them.
  if (in.damaged()) return "its cutscene table runs past the block's end";
  index.offsets = newShortArray(index.trackCount);
  index.lengths = newShortArray(index.trackCount);
  index.types = newByteArray(index.trackCount);
  index.flags = newIntArray(index.trackCount);
  if (index.offsets == nullptr || index.lengths == nullptr || index.types == nullptr || index.flags == nullptr)
    return "no memory for its tables";
  // The tracks follow the cutscene table directly, in global track order.
  for (int32_t t = 0; t < index.trackCount; ++t) {
    if (const char* problem = measureTrack(in, index, t)) return problem;
  }
  return nullptr;
}

// Every per-track table of n tracks, zero, with the read positions idle.
void makeTrackState(int32_t n) {
  cGameEventScriptStatics& s = script();
  // Holds the run state that startEventTrack and resetEventTrack write for each track, parallel to
  // the block's index tables.
  s.trackStarted = newBoolArray(n);
  s.trackElapsed = newIntArray(n);
  s.trackActorSlot = newIntArray(n);
  s.trackReadPos = newIntArray(n);
  s.trackVelocityX = newIntArray(n);
  s.trackVelocityY = newIntArray(n);
  s.trackSpawned = newObjectArray(n);
  // Idle until started: a read position of 0 would read the block's head.
  if (s.trackReadPos != nullptr)
    for (int32_t t = 0; t < n; ++t) s.trackReadPos->set(t, -1);
}

// Only the block and its tables are dropped. The actor and sprite slots and the cutscene and track
// counts are left to the caller.
void dropTables() {
  cGameEventScriptStatics& s = script();
  s.eventScriptData = nullptr;
  s.cutsceneIds = nullptr;
  s.cutsceneTrackCounts = nullptr;
  s.trackOffset = nullptr;
  s.trackLength = nullptr;
  s.trackType = nullptr;
  s.trackFlags = nullptr;
  s.trackStarted = nullptr;
  s.trackElapsed = nullptr;
  s.trackActorSlot = nullptr;
  s.trackReadPos = nullptr;
  s.trackVelocityX = nullptr;
  s.trackVelocityY = nullptr;
  s.trackSpawned = nullptr;
}

// Leaves cutsceneSkipMode and deferredCutscene untouched; clinit alone sets those.
void resetCutsceneState() {
  cGameCutsceneStatics& c = cutscene();
  // A cutscene cut off by the chapter's end screen never ended: its slowed
  // animations must not follow the player into the next room.
  shellStatics().cGameShared.fullSpeedAnimation = true;
  c.currentCutscene = -1;
  c.cutsceneTransition = -1;
  c.cutsceneTransitionTime = 0;
  c.cutsceneSkipOffered = false;
  c.cutsceneWaitActor = nullptr;
  c.cutsceneFastForward = false;
}

cActor* scriptActorAt(int32_t slot) {
  cGameEventScriptStatics& s = script();
  // A slot of -1, which findScriptActorById returns on a miss, or any slot at or past the count,
  // gives null.
  if (s.scriptActors == nullptr || slot < 0 || slot >= s.scriptActorCount) return nullptr;
  return static_cast<cActor*>(s.scriptActors->get(slot));
}

// A partner the script takes over brings along what it was leading.
void detachLinkedActor(cActor* actor) {
  // Only player-kind actors that are cActorMC instances can lead another actor.
  if (actor->kind != ActorKind::PLAYER || Object::instanceOf(actor, classid::cActorMC) == 0) return;
  auto* partner = static_cast<cActorMC*>(actor);
  cActor* linked = partner->linkedActor;
  // A linked actor is dropped off at the partner's position only when its isParam13Set test
  // passes; otherwise the link is kept.
  if (linked == nullptr || !linked->isParam13Set()) return;
  linked->setX(partner->x);
  linked->setY(partner->y);
  partner->linkedActor = nullptr;
}

// The actor a type-3 track drives: made afresh, or, when a looping
// cutscene restarts, the one it made before.
void spawnTrackActor(int32_t t, int32_t spriteIndex, bool loop) {
  cGameEventScriptStatics& s = script();
  ASprite* sprite = cGame::getScriptSprite(spriteIndex);
  // A null sprite never counts as the on-top sprite.
  const bool onTop = sprite != nullptr && sprite == shellStatics().cGameLoop.sprites->get(onTopSpriteSlot);
  auto* previous = static_cast<cActor*>(loadElement(s.trackSpawned, t));
  const int32_t previousSlot = loadElement(s.trackActorSlot, t);
  // The earlier actor is reused only if its recorded slot still holds it. After clearScriptActors
  // that slot is empty, so a fresh actor is made.
  if (loop && previous != nullptr && scriptActorAt(previousSlot) == previous) {
    previous->setX(0);
    previous->setY(0);
    previous->setZ(onTop ? onTopDepth : 0);
    // The reused actor is put back at the origin with the same flags and depth as a fresh one, so
    // a loop starts each run alike.
    previous->setFlag(spawnedFlag | ActorFlags::HELD, true);
    // A retry since the last run took it out of the room.
    if (previous->layer < 0) previous->insertIntoLayer(0);
    previous->activate();
    return;
  }
  // The new actor's slot is the count before addScriptActor appends it. If the append or the
  // creation fails, that slot holds no actor, and getTrackActor returns null for the track.
  storeElement(s.trackActorSlot, t, s.scriptActorCount);
  IntArray* position = newIntArray(3);
  if (position == nullptr) return;
  // The position is x, y, z, all zero except the on-top depth.
  if (onTop) position->set(2, onTopDepth);
  cActor* actor = cActor::create(spawnedKind, 0, position);
  if (actor == nullptr) return;
  actor->setSprite(sprite);
  actor->setFlag(spawnedFlag | ActorFlags::HELD, true);
  actor->activate();
  cGame::addScriptActor(actor);
  storeElement(s.trackSpawned, t, static_cast<Object*>(actor));
}

}  // namespace

void cGameStory::clinit() {
  cGameEventScriptStatics& s = script();
  // The slot arrays are made once at full capacity; rooms reuse them through the counts.
  s.scriptActors = newObjectArray(cGameEventScriptStatics::actorCapacity);
  s.scriptSprites = newObjectArray(cGameEventScriptStatics::spriteCapacity);
  resetCutsceneState();
  cGameCutsceneStatics& c = cutscene();
  c.cutsceneSkipMode = true;
  c.deferredCutscene = -1;
  storyStatics().cGameActions.pendingCinematicText = -1;
  cGame::closeCinematic();
  clinitInventory();
  clinitChoice();
  initRaceTables();
}

void cGameStory::loadEventScript(ByteArray* data) {
  cGameEventScriptStatics& s = script();
  // Dropping first means a refused or null block leaves no tables from the previous room behind.
  dropTables();
  s.cutsceneCount = 0;
  s.trackCount = 0;
  Index index;
  // Null data is not refused: the room simply has no cutscenes, and no per-track state is made.
  const char* problem = data != nullptr ? indexBlock(data, index) : nullptr;
  if (problem != nullptr) {
    debugLog("Event script refused (%s): the room plays without cutscenes", problem);
  } else if (data != nullptr) {
    s.eventScriptData = data;
    s.cutsceneCount = index.cutsceneCount;
    s.cutsceneIds = index.ids;
    s.cutsceneTrackCounts = index.trackCounts;
    s.trackCount = index.trackCount;
    s.trackOffset = index.offsets;
    s.trackLength = index.lengths;
    s.trackType = index.types;
    s.trackFlags = index.flags;
    // The per-track state is made only for an accepted block, sized to its track count.
    makeTrackState(s.trackCount);
  }
  ObjectArray* sprites = shellStatics().cGameLoop.sprites;
  // Script sprite indices 0 onward map to consecutive slots of the loop's sprite table. Nulls are
  // appended when that table is missing, so the count still advances.
  for (int32_t k = 0; k < eventscript::scriptSpriteCount; ++k) {
    addScriptSprite(sprites != nullptr ? static_cast<ASprite*>(sprites->get(eventscript::scriptSpriteFirstSlot + k))
                                       : nullptr);
  }
  resetCutsceneState();
}

void cGameStory::resetCutscenes() {
  clearScriptActors();
  clearScriptSprites();
  // Counts aren't zeroed here, unlike loadEventScript and clearScripts.
  dropTables();
  cGameCutsceneStatics& c = cutscene();
  c.currentCutscene = -1;
  c.cutsceneTransition = -1;
  c.cutsceneTransitionTime = 0;
  c.cutsceneWaitActor = nullptr;
  c.cutsceneFastForward = false;
  // A room's scripts start with the frame's whole allowance of fast-forward
  // steps, whatever the room before spent in it.
  c.fastForwardStepsTaken = 0;
}

void cGameStory::clearScripts() {
  dropTables();
  script().cutsceneCount = 0;
  script().trackCount = 0;
}

// Only the first count slots are nulled, which are the only ones addScriptActor ever fills.
void cGameStory::clearScriptActors() {
  cGameEventScriptStatics& s = script();
  if (s.scriptActors != nullptr)
    for (int32_t i = 0; i < s.scriptActorCount; ++i) s.scriptActors->set(i, nullptr);
  s.scriptActorCount = 0;
}

void cGameStory::clearScriptSprites() {
  cGameEventScriptStatics& s = script();
  if (s.scriptSprites != nullptr)
    for (int32_t i = 0; i < s.scriptSpriteCount; ++i) s.scriptSprites->set(i, nullptr);
  s.scriptSpriteCount = 0;
}

// Searches linearly; a duplicated id resolves to its first cutscene, and an unknown id gives -1.
int32_t cGameStory::findCutscene(int32_t id) {
  const cGameEventScriptStatics& s = script();
  for (int32_t i = 0; i < s.cutsceneCount; ++i)
    if (loadElement(s.cutsceneIds, i) == id) return i;
  return -1;
}

int32_t cGameStory::getCutsceneFirstTrack(int32_t index) {
  const cGameEventScriptStatics& s = script();
  if (index < 0 || index >= s.cutsceneCount) return -1;
  int32_t first = 0;
  // Worked example: track counts 2, 3 and 1 give cutscene 2 a first track of 5.
  for (int32_t i = 0; i < index; ++i) first += loadElement(s.cutsceneTrackCounts, i);
  return first;
}

bool cGameStory::isCutsceneFinished(int32_t index) {
  const cGameEventScriptStatics& s = script();
  const int32_t first = getCutsceneFirstTrack(index);
  // An unknown cutscene counts as finished, so nothing waits on it.
  if (first < 0) return true;
  const int32_t end = first + loadElement(s.cutsceneTrackCounts, index);
  // The bound on trackCount keeps a lookup inside the per-track tables.
  for (int32_t t = first; t < end && t < s.trackCount; ++t) {
    const bool waitedFor = (loadElement(s.trackFlags, t) & track::notWaitedFor) == 0;
    // A track is still running while it has started and its read position is not idle. Tracks
    // flagged notWaitedFor never hold the cutscene.
    if (loadElement(s.trackStarted, t) != 0 && loadElement(s.trackReadPos, t) != -1 && waitedFor) return false;
  }
  return true;
}

void cGameStory::startEventTrack(int32_t t, bool loop) {
  if (!isTrack(t)) return;
  cGameEventScriptStatics& s = script();
  // Resetting first ends any earlier run and releases that run's actor before the new one is
  // chosen.
  resetEventTrack(t);
  s.trackStarted->set(t, 1);
  // Skipping the type and flag bytes leaves the reader at the actor id or sprite index, or, for
  // other types, at the keyframe count.
  ScriptReader in(s.eventScriptData, s.trackOffset->get(t) + 2);
  const int32_t type = s.trackType->get(t);
  bool actorMissing = false;
  if (type == track::actor) {
    const int32_t id = in.s16();
    const int32_t slot = findScriptActorById(id);
    s.trackActorSlot->set(t, slot);
    if (cActor* actor = scriptActorAt(slot)) {
      // HELD marks the actor as taken by the track; resetEventTrack clears it.
      actor->setFlag(ActorFlags::HELD, true);
      detachLinkedActor(actor);
    } else {
      debugLog("Event track %d drives actor %d, which the room does not have: it ends at once", t, id);
      actorMissing = true;
    }
  } else if (type == track::spawn) {
    // A spawn track's 2-byte field is a script sprite index.
    spawnTrackActor(t, in.s16(), loop);
  }
  // This skips the keyframe count, so in both header layouts the reader lands on the first
  // keyframe.
  in.skip(2);
  // A track without its actor would never be stepped and so never end; one
  // of no known type, or without keyframes, has nothing to run.
  const bool empty = type < track::plain || type > track::spawn ||
                     in.position() >= s.trackOffset->get(t) + s.trackLength->get(t);
  s.trackReadPos->set(t, actorMissing || empty ? -1 : in.position());
  // The loop bit is rewritten on every start, whatever the block's flag byte held.
  s.trackFlags->set(t, loop ? s.trackFlags->get(t) | track::loop : s.trackFlags->get(t) & ~track::loop);
}

void cGameStory::resetEventTrack(int32_t t) {
  if (!isTrack(t)) return;
  cGameEventScriptStatics& s = script();
  storeElement(s.trackStarted, t, uint8_t{0});
  storeElement(s.trackVelocityX, t, 0);
  storeElement(s.trackVelocityY, t, 0);
  storeElement(s.trackReadPos, t, -1);
  storeElement(s.trackElapsed, t, 0);
  // The actor slot is kept, so a looping spawn track can find and reuse its actor.
  if (cActor* actor = scriptActorAt(loadElement(s.trackActorSlot, t))) actor->setFlag(ActorFlags::HELD, false);
}

int32_t cGameStory::findScriptActorById(int32_t id) {
  const cGameEventScriptStatics& s = script();
  for (int32_t slot = 0; slot < s.scriptActorCount; ++slot) {
    // The first slot holding an actor with that id wins.
    if (cActor* actor = scriptActorAt(slot); actor != nullptr && actor->id == id) return slot;
  }
  return -1;
}

ASprite* cGameStory::getScriptSprite(int32_t i) {
  const cGameEventScriptStatics& s = script();
  // The bound is the array's capacity, not the count.
  if (s.scriptSprites == nullptr || i < 0 || i >= s.scriptSprites->length()) return nullptr;
  return static_cast<ASprite*>(s.scriptSprites->get(i));
}

void cGameStory::addScriptActor(cActor* actor) {
  cGameEventScriptStatics& s = script();
  // A null actor or a full array is ignored without notice.
  if (actor == nullptr || s.scriptActors == nullptr || s.scriptActorCount >= cGameEventScriptStatics::actorCapacity)
    return;
  s.scriptActors->set(s.scriptActorCount++, actor);
}

void cGameStory::addScriptSprite(ASprite* sprite) {
  cGameEventScriptStatics& s = script();
  // Null sprites are accepted, so each index stays matched to its sprite-table slot.
  if (s.scriptSprites == nullptr || s.scriptSpriteCount >= cGameEventScriptStatics::spriteCapacity) return;
  s.scriptSprites->set(s.scriptSpriteCount++, sprite);
}

cActor* cGameStory::getTrackActor(int32_t t) {
  if (!isTrack(t)) return nullptr;
  const cGameEventScriptStatics& s = script();
  const int32_t type = loadElement(s.trackType, t);
  // Plain tracks drive no actor, so they always give null.
  if (type != track::actor && type != track::spawn) return nullptr;
  return scriptActorAt(loadElement(s.trackActorSlot, t));
}
