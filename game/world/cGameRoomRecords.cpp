// The level records that make actors. Every field is read as the shared
// record description lists it (a field with a params index lands there);
// each record's own code then sets up its kind.
#include <string_view>

#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/ASprite.h"
#include "game/world/LevelRecordFormat.h"
#include "game/world/cActorEnemy.h"
#include "game/world/cActorMC.h"
#include "game/world/cActorNPC.h"
#include "game/world/cGameRoomLoader.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/DebugLog.h"

namespace {

using levelrecord::FieldType;
using levelrecord::spriteSlotOffset;

// Reads one level record from the cGame byte stream and turns it into a set-up actor, or a point
// on the path just made. The shared record description gives each field's type, name and,
// optionally, a params index. RecordFields reads every field in that order, fills load.params and
// sets load.position, and readActorRecord then dispatches on the opcode to a reader for that kind.
// The readers share the RoomLoad: position and params go to each new actor, and previous, chainRun
// and pathRun let later records link to earlier ones. Hotspots link by id through the previous
// object's param 2, and path points attach to the last path.
int32_t readField(FieldType type) {
  switch (type) {
    case FieldType::u8: return cGame::readUnsignedByte();
    case FieldType::s8: return cGame::readByte();
    case FieldType::u16: return cGame::readUnsignedShort();
    case FieldType::s16: return cGame::readShort();
    case FieldType::boolean: return cGame::readBoolean() ? 1 : 0;
  }
  return 0;
}

// One record's fields, read in stream order; those the description gives a
// params index are copied into the load's fresh params as they come.
class RecordFields {
 public:
  // Reading all fields here, before any kind's set-up runs, keeps the stream aligned even when a
  // reader gives up early. m_values is indexed by each field's position in the description.
  RecordFields(const levelrecord::Record& record, RoomLoad& load) : m_record(record) {
    size_t i = 0;
    for (const levelrecord::Field& field : record.fields) {
      m_values[i] = readField(field.type);
      if (field.param >= 0) load.params->set(field.param, m_values[i]);
      ++i;
    }
    // Pixel x and y become 24.8, so an x of 10 is stored as 2560. A record without x or y places
    // the actor at 0.
    load.position->set(0, (*this)["x"] << 8);
    load.position->set(1, (*this)["y"] << 8);
    load.position->set(2, 0);
  }
  // The field's value; 0 for a field the record does not have.
  int32_t operator[](std::string_view name) const {
    // The search walks the description in the same order the constructor read it, so i matches the
    // stored value. On duplicate names the first field wins.
    size_t i = 0;
    for (const levelrecord::Field& field : m_record.fields) {
      if (field.name == name) return m_values[i];
      ++i;
    }
    return 0;
  }
  bool active() const { return (*this)["active"] != 0; }
  // The slot's sprite; empty for a slot outside the table.
  ASprite* sprite() const { return shell::spriteAt(slot()); }
  // A record without a sprite field gives spriteSlotOffset alone.
  int32_t slot() const { return (*this)["sprite"] + spriteSlotOffset; }

 private:
  const levelrecord::Record& m_record;
  // Zero-initialised, so fields never read stay 0.
  int32_t m_values[32] = {};
};

// loops defaults to -1, which is passed to setAnim as it stands.
void setSpriteAndAnim(cActor* actor, const RecordFields& r, int32_t anim, int32_t loops = -1) {
  actor->setSprite(r.sprite());
  actor->setAnim(anim, loops);
}

void applyPalette(cActor* actor) {
  // Without the room's alternate palette the actor's palette is left unchanged.
  if (worldStatics().cGameRoom.roomAltPalette) actor->palette = 1;
}

void applyActive(cActor* actor, bool active) {
  if (active) actor->activate();
  else actor->deactivate();
}

// Objects on the overlay sprite are painted in front of everything.
void applyDepthRule(cActor* actor, const RecordFields& r) {
  // Uses the computed slot, not the raw sprite field. 999 << 8 is depth 999 in 24.8.
  if (r.slot() == 27) actor->setZ(999 << 8);
}

void setInteractBox(cActor* actor, const RecordFields& r) {
  actor->setInteractBox(r["box.x"], r["box.y"], r["box.w"], r["box.h"]);
}

void setFootprint(cActor* actor, const RecordFields& r) { actor->setFootprint(0, 0, r["foot.w"], r["foot.h"]); }

cActor* make(RoomLoad& load, int32_t kind, const RecordFields& r) {
  // The id is set only when creation succeeds. The record's fields are already consumed either
  // way.
  cActor* actor = cActor::create(kind, 0, load.position);
  if (actor != nullptr) actor->id = r["id"];
  return actor;
}

void readBarrier(RoomLoad& load, const RecordFields& r) {
  // A barrier whose slot holds no sprite makes no actor at all.
  if (r.sprite() == nullptr) return;
  cActor* actor = make(load, ActorKind::BARRIER, r);
  if (actor == nullptr) return;
  // The two picture-less barrier slots skip depth, sprite, animation, palette and reset, but still
  // get their active state and footprint.
  if (r.slot() != levelrecord::barrierWithoutPictureSlots[0] && r.slot() != levelrecord::barrierWithoutPictureSlots[1]) {
    applyDepthRule(actor, r);
    setSpriteAndAnim(actor, r, r["anim"]);
    applyPalette(actor);
    actor->reset();
  }
  applyActive(actor, r.active());
  setFootprint(actor, r);
}

void readCharacter(RoomLoad& load, const RecordFields& r) {
  cActorMC* hero = cActorMC::create(ActorKind::PLAYER, 0, load.position);
  if (hero == nullptr) return;
  hero->id = r["id"];
  // The last character with the header's start id wins.
  if (hero->id == load.startId) cGame::setFocusActor(hero);
  // The footprint is fixed at 64 x 60, whatever the record holds.
  hero->setFootprint(0, 0, 64, 60);
  hero->setSprite(r.sprite());
  hero->facing = cActor::directionBit(r["facing"]);
  hero->abilityFlags = r["abilityFlags"];
  hero->partnerIndex = r["partnerIndex"];
  // These fixed values overwrite params 0..7, including any the record's fields copied there.
  // Param 3, 100, then becomes hp.
  const int32_t values[] = {0, 0, 0, 100, 10000, 10000, 0, 0};
  for (int32_t i = 0; i < 8; ++i) load.params->set(i, values[i]);
  hero->setParams(load.params, 8);
  // Fifteen item slots, the same number the room snapshot walks for a character.
  hero->items = newObjectArray(15);
  hero->hp = hero->param(3);
  hero->reset();
}

void readCreature(RoomLoad& load, const RecordFields& r) {
  cActorEnemy* creature = cActorEnemy::create(ActorKind::CREATURE, 0, load.position);
  // Without an actor or its params array the creature is dropped, even though its fields were
  // read.
  if (creature == nullptr || creature->params == nullptr) return;
  creature->id = r["id"];
  // Its own params take the record's values.
  IntArray* p = creature->params;
  // The creature's own params take the first paramLength values the record filled. Params 18 and
  // 19 are then zeroed whatever the record gave.
  for (int32_t i = 0; i < cActorEnemy::paramLength; ++i) p->set(i, load.params->get(i));
  p->set(18, 0);
  p->set(19, 0);
  // The animation is the record's anim plus param 8: an anim of 2 with param 8 of 3 plays
  // animation 5.
  setSpriteAndAnim(creature, r, r["anim"] + p->get(8));
  creature->palette = r["palette"];
  // Displayed and real hit points both start from param 22.
  creature->hp = p->get(22);
  creature->shownHp = p->get(22);
  creature->reset();
  applyActive(creature, r.active());
  setInteractBox(creature, r);
  // The story target depends on progress. At 3 or 7 it is a creature with p0 1; at 9 it is one
  // with p0 2, which also gets KIND_STATE. A later matching creature replaces an earlier one.
  if (cGame::isProgressAt3Or7() && p->get(0) == 1) {
    worldStatics().cGameRoom.targetActor = creature;
  } else if (cGame::isProgressAt9() && p->get(0) == 2) {
    worldStatics().cGameRoom.targetActor = creature;
    creature->setFlag(ActorFlags::KIND_STATE, true);
  }
}

void readPerson(RoomLoad& load, const RecordFields& r) {
  cActorNPC* person = cActorNPC::create(ActorKind::NPC, 0, load.position);
  if (person == nullptr) return;
  person->id = r["id"];
  // A person ignores the room's alternate palette.
  person->palette = 0;
  if (r.sprite() != nullptr) setSpriteAndAnim(person, r, r["anim"]);
  person->talkMode = r["talkMode"];
  person->standAnim = r["anim"];
  person->talkEvent = r["talkEvent"];
  person->npcTag = r["npcTag"];
  // Not set: no limit.
  load.params->set(0, r["p0"] != 0 ? 1 : 0x7FFFFFFF);
  setInteractBox(person, r);
  applyActive(person, r.active());
  // Only params 0..3 are handed over, so param 0 set just above is the first of them.
  person->setParams(load.params, 4);
  person->reset();
}

// A hotspot joins the chain: the previous object links to it by id.
void readHotspot(RoomLoad& load, cActor* actor, const RecordFields& r) {
  IntArray* p = load.params;
  p->set(2, -1);
  // With p0 set, the hotspot is always active and the flag goes into p1. With p0 -1, the flag
  // decides whether it starts active.
  if (p->get(0) != -1) {
    actor->activate();
    p->set(1, r["flag"]);
  } else {
    applyActive(actor, r["flag"] != 0);
  }
  setSpriteAndAnim(actor, r, r["anim"]);
  applyPalette(actor);
  actor->setParams(p, 9);
  actor->reset();
  // Whatever object precedes it takes the link, a spawner's or a contact
  // area's own p2 included: the level data must not put a hotspot there.
  if (load.previous != nullptr) load.previous->setParam(2, actor->id);
  // Becoming previous lets the next hotspot link here, so hotspots A, B, C form A to B to C by id.
  load.previous = actor;
}

void spawnChildren(RoomLoad& load, cActor* spawner) {
  ObjectArray* children = worldStatics().cGameRoom.spawnedObjects;
  // Creation stops at the first failure, leaving the rest of the children table as it was.
  for (int32_t i = 0; i < levelrecord::spawnedChildren; ++i) {
    cActor* child = cActor::create(ActorKind::SPAWNED, 0, load.position);
    if (child == nullptr) return;
    if (children != nullptr) children->set(i, child);
    child->setSprite(shell::spriteAt(28));
    child->setAnim(2, -1);
    // Each child is set up from the spawner's params, 9 entries, with sprite slot 28 and looping
    // animation 2.
    child->setParams(spawner->params, 9);
    child->alwaysPaint = false;
  }
}

// A scene object: made, then set up as its record asks.
void readSceneObject(RoomLoad& load, uint8_t opcode, int32_t kind, const RecordFields& r) {
  cActor* actor = make(load, kind, r);
  if (actor == nullptr) return;
  IntArray* p = load.params;
  // The description found by readActorRecord for this same opcode gives how many params the actor
  // takes.
  const int32_t n = levelrecord::findRecord(opcode)->paramCount;
  switch (opcode) {
    case 9:  // liftable
      // Param 7 is the first frame of the frameAnim animation, or 0 without a sprite.
      p->set(7, r.sprite() != nullptr ? r.sprite()->getAFrameFrame(r["frameAnim"], 0) : 0);
      setSpriteAndAnim(actor, r, r["anim"]);
      applyPalette(actor);
      setFootprint(actor, r);
      actor->setParams(p, n);
      // A liftable is activated regardless of its record's active field.
      actor->activate();
      break;
    case 10:  // pushable
      setSpriteAndAnim(actor, r, r["anim"]);
      applyPalette(actor);
      setFootprint(actor, r);
      actor->setParams(p, n);
      break;
    case levelrecord::op::hotspot:
      readHotspot(load, actor, r);
      // Return, not break: readHotspot has already called reset.
      return;
    case 12:  // slider
      actor->setParams(p, n);
      setInteractBox(actor, r);
      setFootprint(actor, r);
      // A slider's animation is its param 0, not the anim field. The sensor and key object do the
      // same.
      setSpriteAndAnim(actor, r, p->get(0));
      applyActive(actor, r.active());
      applyPalette(actor);
      break;
    case levelrecord::op::blocker:
      actor->setParams(p, n);
      applyActive(actor, r.active());
      break;
    case 14:  // sensor
      setInteractBox(actor, r);
      setFootprint(actor, r);
      applyActive(actor, r.active());
      actor->setParams(p, n);
      setSpriteAndAnim(actor, r, p->get(0));
      applyPalette(actor);
      break;
    case 15:  // path hazard
      p->set(1, -1);
      // Param 2 goes to 24.8, so 40 becomes 10240.
      p->set(2, p->get(2) << 8);
      actor->setParams(p, n);
      setSpriteAndAnim(actor, r, r["anim"]);
      actor->palette = r["palette"];
      applyActive(actor, r.active());
      break;
    case 16:  // critter: its direction code is also its animation
      // Param 0 holds the direction bit, while the raw direction code picks the animation. Param 1
      // is fixed at 3000.
      p->set(0, cActor::directionBit(r["direction"]));
      p->set(1, 3000);
      actor->setParams(p, n);
      setSpriteAndAnim(actor, r, r["direction"]);
      setInteractBox(actor, r);
      applyActive(actor, r.active());
      break;
    case levelrecord::op::spawner:
      // Param 4 is scaled by 800/240, truncating after the multiply: 24 gives 80, 25 gives 83.
      p->set(4, p->get(4) * 800 / 240);
      actor->hp = r["hitPoints"];
      p->set(8, r["anim"]);
      setInteractBox(actor, r);
      actor->setTriggerBox(r["trigger.x"], r["trigger.y"], r["trigger.w"], r["trigger.h"]);
      applyActive(actor, r.active());
      actor->setParams(p, n);
      // With p0 2 or 5 the animation plays once; otherwise loops is -1.
      setSpriteAndAnim(actor, r, r["anim"], p->get(0) == 2 || p->get(0) == 5 ? 1 : -1);
      applyPalette(actor);
      actor->reset();
      // The spawner becomes previous, so a following hotspot links to it. Only p0 4 makes
      // children.
      load.previous = actor;
      if (p->get(0) == 4) spawnChildren(load, actor);
      return;
    case 20: {  // falling object, over the scene
      actor->setZ(500 << 8);
      // Param 0 goes to 24.8 like the depth set just before.
      p->set(0, p->get(0) << 8);
      actor->setParams(p, n);
      setSpriteAndAnim(actor, r, r["anim"]);
      setInteractBox(actor, r);
      // Its contact box is fixed, not a footprint made from cells.
      actor->footprint = newIntArray(4);
      if (actor->footprint != nullptr) {
        actor->footprint->set(0, -50);
        actor->footprint->set(1, -50);
        actor->footprint->set(2, 100);
        actor->footprint->set(3, 100);
      }
      applyActive(actor, r.active());
      break;
    }
    case 80:  // door
      // The raw sprite field, not the slot, decides: 15 gives 83, 0 gives 93, and anything else
      // gives the anim field.
      p->set(1, r["sprite"] == 15 ? 83 : r["sprite"] == 0 ? 93 : r["anim"]);
      if (r.sprite() != nullptr) actor->setSprite(r.sprite());
      applyPalette(actor);
      setInteractBox(actor, r);
      applyActive(actor, r.active());
      actor->setParams(p, n);
      // A door's footprint is always 2 x 1, and the open field chooses its starting barrier state.
      actor->setFootprint(0, 0, 2, 1);
      if (r["open"] != 0) actor->setBarrierOpen();
      else actor->setBarrierClosed();
      break;
    case 81: {  // area trigger
      int32_t slot = r.slot();
      int32_t anim = r["anim"];
      const int32_t chapter = shellStatics().cGameProgress.chapter;
      // In chapter 0, slot 27 with anim 5 becomes slot 51 with anim 0; likewise chapter 5 with
      // anim 31. Depth 999 then no longer applies.
      if (slot == 27 && ((chapter == 5 && anim == 31) || (chapter == 0 && anim == 5))) {
        slot = 51;
        anim = 0;
      }
      setInteractBox(actor, r);
      applyActive(actor, r.active());
      if (ASprite* sprite = shell::spriteAt(slot)) {
        actor->setSprite(sprite);
        actor->setAnim(anim, -1);
      }
      // Checks the possibly swapped slot, unlike applyDepthRule, which reads the record's slot.
      if (slot == 27) actor->setZ(999 << 8);
      applyPalette(actor);
      actor->setParams(p, n);
      break;
    }
    case 82:  // flag trigger
      applyActive(actor, r.active());
      if (r.sprite() != nullptr) {
        setSpriteAndAnim(actor, r, r["anim"]);
        applyPalette(actor);
      }
      actor->setParams(p, n);
      break;
    case 83:  // marker: a chain's head
      // Param 2 is the chain's outgoing link, filled when a hotspot follows.
      p->set(2, -1);
      if (r["sprite"] == 15) p->set(10, 83);
      else if (r["sprite"] == 0) p->set(10, 93);
      p->set(11, r["anim"]);
      setInteractBox(actor, r);
      applyActive(actor, r.active());
      actor->setParams(p, n);
      applyDepthRule(actor, r);
      if (r.sprite() != nullptr) {
        setSpriteAndAnim(actor, r, r["anim"]);
        applyPalette(actor);
      }
      actor->reset();
      // Read after setParams and reset, so it sees param 1 as the actor holds it.
      actor->alwaysPaint = actor->param(1) == 2;
      load.previous = actor;
      // Marker, key object and camera band each start a chain this way and return, having already
      // called reset.
      load.chainRun = true;
      return;
    case 84:  // key object: a chain's head
      p->set(11, 0);
      setInteractBox(actor, r);
      setFootprint(actor, r);
      applyActive(actor, r.active());
      actor->setParams(p, n);
      applyDepthRule(actor, r);
      setSpriteAndAnim(actor, r, p->get(0));
      applyPalette(actor);
      actor->reset();
      load.previous = actor;
      load.chainRun = true;
      return;
    case levelrecord::op::snapshotTrigger:
      actor->id = 0;  // never looked up
      if (r.sprite() != nullptr) setSpriteAndAnim(actor, r, r["anim"]);
      actor->setParams(p, n);
      setInteractBox(actor, r);
      applyActive(actor, r.active());
      applyDepthRule(actor, r);
      break;
    case 87:  // camera band: a chain's head
      setInteractBox(actor, r);
      applyActive(actor, r.active());
      actor->setParams(p, n);
      applyPalette(actor);
      actor->reset();
      load.previous = actor;
      load.chainRun = true;
      return;
    case 88:  // emitter: no set-up of its kind
      // An emitter returns without reset.
      actor->setParams(p, n);
      applyActive(actor, r.active());
      return;
    default:
      break;
  }
  // Only the cases that break reach this shared reset.
  actor->reset();
}

// Op 86: a contact area, or with p0 0 the player's variant, which takes the
// focus at once.
void readContactArea(RoomLoad& load, const RecordFields& r) {
  IntArray* p = load.params;
  p->set(7, r["anim"]);
  // A p0 of 0 makes the player's variant instead of a plain contact area.
  const bool playerVariant = p->get(0) == 0;
  cActor* actor = nullptr;
  if (playerVariant) {
    cActorMC* variant = cActorMC::create(ActorKind::PLAYER_VARIANT, 0, load.position);
    if (variant == nullptr) return;
    variant->id = r["id"];
    variant->variantFlag = true;
    variant->hp = 100;
    // Focus moves to the variant before its boxes, params and sprite are set.
    cGame::setFocusActor(variant);
    variant->setFootprint(0, -20, 108, 184);
    actor = variant;
  } else {
    actor = make(load, ActorKind::CONTACT_AREA, r);
    if (actor == nullptr) return;
  }
  setInteractBox(actor, r);
  applyActive(actor, r.active());
  actor->setParams(p, 9);
  // The variant's animation plays once; a plain contact area passes loops -1.
  setSpriteAndAnim(actor, r, r["anim"], playerVariant ? 1 : -1);
  applyPalette(actor);
  actor->reset();
  // Either form becomes previous, so a following hotspot links to it.
  load.previous = actor;
}

void readPath(RoomLoad& load, const RecordFields& r) {
  cActor* path = make(load, ActorKind::PATH, r);
  if (path == nullptr) return;
  // A path takes no params array, only the description's count.
  path->setParams(nullptr, levelrecord::pathParamCount);
  setSpriteAndAnim(path, r, r["anim"]);
  applyActive(path, r.active());
  path->reset();
  // Depth -999 in 24.8 puts the path behind other actors.
  path->setZ(-999 << 8);
  load.previous = path;
  // From here, point records attach to this path through load.previous.
  load.pathRun = true;
}

}  // namespace

void readActorRecord(RoomLoad& load, int32_t opcode) {
  const levelrecord::Record* record = levelrecord::findRecord(static_cast<uint8_t>(opcode));
  // An opcode the description lacks reads no fields at all.
  if (record == nullptr) return;
  // Constructing r consumes every field and fills params and position before any branch runs.
  const RecordFields r(*record, load);
  switch (opcode) {
    case 3:
    case 17: readBarrier(load, r); break;
    case levelrecord::op::character: readCharacter(load, r); break;
    case levelrecord::op::creature: readCreature(load, r); break;
    case 6: readPerson(load, r); break;
    case levelrecord::op::path: readPath(load, r); break;
    case levelrecord::op::pathPoint:
      // A point belongs to the path just made; anywhere else it is ignored.
      if (load.pathRun && load.previous != nullptr) load.previous->addPathPoint(r["x"], r["y"], r["value"]);
      else debugLog("Level data: a path point outside a path is ignored");
      break;
    case levelrecord::op::contactArea: readContactArea(load, r); break;
    default:
      // A record kind below 0 is read and dropped without making an actor.
      if (record->kind >= 0) readSceneObject(load, static_cast<uint8_t>(opcode), record->kind, r);
      break;
  }
}
