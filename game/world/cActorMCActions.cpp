// What the player character finds around itself each frame and what it does
// with it: the surroundings scan, the attack codes and their chaining, the
// attack step, talking to people, collecting hotspots and lifting objects.
#include <cstdlib>

#include "game/story/ItemFields.h"
#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/world/cActorEnemy.h"
#include "game/world/cActorMC.h"
#include "game/world/cActorNPC.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/ObjectArray.h"

using namespace shell;

namespace {

// Each frame scanSurroundings walks layer 0 and sorts what is near the character by actor kind. It
// fills capped reach lists for creatures, breakables, movers and others, plus single slots for the
// door, object, person, hotspot, pushable and liftable. chooseAttack and chooseActionCode read
// those counts to pick an action code, which setAction stores and queues. updateFacingAndAction
// runs that code every frame: it strikes on the code's hit frame and starts the queued code once
// the animation ends. touchAim ranks the single slots to decide what a touch does, and
// interactWith, collectHotspot and pickUp carry out the person, take and lift uses.
constexpr int32_t nearDistance = 128;
// Mask handed to cGame::lineBlocked when checking that nothing stands between the character and a
// creature.
constexpr int32_t sightMask = 197;
constexpr int32_t actionSound = 11;
constexpr int32_t lightHitSound = 12;
constexpr int32_t heavyHitSound = 14;

// hitFrame is the animation frame (player->aframe) on which the blow lands; kind and damage are
// passed unchanged to takeBlow.
struct Blow {
  int32_t hitFrame;
  int32_t kind;
  int32_t damage;
};

// The blow of an attack code; 204 and any other code strike nothing.
bool blowOf(int32_t code, Blow& blow) {
  // For example, code 202 lands on frame 4 as kind 3 for 30 damage, while code 200 lands on frame
  // 1 as kind 1 for 10.
  switch (code) {
    case 200: blow = {1, 1, 10}; return true;
    case 201: blow = {2, 11, 10}; return true;
    case 202: blow = {4, 3, 30}; return true;
    case 203: blow = {3, 3, 30}; return true;
    case 205: blow = {5, 3, 30}; return true;
    default: return false;
  }
}

// Appended while the list has room; the surplus is dropped.
void appendCapped(ObjectArray* list, int32_t& count, cActor* actor) {
  // The counter is taken by reference so that the caller's count advances with the list. A
  // negative count, a full list or a null list leaves both unchanged.
  if (list == nullptr || count < 0 || count >= list->length()) return;
  list->set(count, actor);
  count += 1;
}

// Null and non-creature actors both give nullptr, so callers need only one test.
cActorEnemy* asCreature(Object* actor) {
  return actor != nullptr && Object::instanceOf(actor, classid::cActorEnemy) != 0 ? static_cast<cActorEnemy*>(actor)
                                                                                 : nullptr;
}

// True when lineBlocked finds nothing on the straight line between the two pixel positions under
// sightMask.
bool lineFree(cActor* a, cActor* b) {
  return !cGame::lineBlocked(a->getPixelX(), a->getPixelY(), b->getPixelX(), b->getPixelY(), nullptr, true,
                             sightMask, 0, 0, 0, nullptr);
}

// A creature the scan can see at all: neither dying nor gone from play. A
// caller backing off and throwing (its state 26) stays in reach: it never
// leaves that state by itself, so leaving it out made it unbeatable.
// A subdued or dying creature takes no part: a blow would wake it.
bool isScannable(cActorEnemy* creature) {
  return creature->hp >= 1 && creature->state != 104 && creature->isActive() && creature->isAvailable();
}

// Valid ids run from 1 to the table length minus 1. Id 0 and a missing table are both rejected.
bool isItemId(int32_t id) {
  ObjectArray* table = storyStatics().cGameItems.itemTable;
  return id >= 1 && table != nullptr && id < table->length();
}

}  // namespace

// Only the counts and the shared targetCount are reset here. The single slots and the
// enemyOnScreen, enemyNear, enemyStaggered and enemyBehind flags are only ever set by this method,
// never cleared.
void cActorMC::scanSurroundings(int32_t direction, int32_t reach, int32_t width) {
  enemyCount = breakableCount = moverCount = otherCount = 0;
  cActorMCStatics& shared = statics();
  shared.targetCount = 0;
  // In state 8 with action 202 the reach becomes 140 by 32, whatever the caller passed.
  if (state == 8 && actionCode == 202) {
    reach = 140;
    width = 32;
  }
  const int32_t behind = oppositeHorizontalFacing();
  const int32_t scrollX = CVLibPlayer::getLayerScrollX(0);
  const int32_t scrollY = CVLibPlayer::getLayerScrollY(0);
  // A subdued creature within near distance cancels enemyNear after the loop, even when another
  // creature set it.
  bool notEngaging = false;
  for (cActor* actor = layerHead(0); actor != nullptr; actor = actor->nextInLayer) {
    if (actor == this || actor->isKilled()) continue;
    // A fixed 96 by 32 box, independent of reach and width, used by the non-creature kinds.
    const bool inReach = cGame::isNearInDirection(this, actor, direction, 96, 32);
    switch (actor->kind) {
      case ActorKind::CREATURE: {
        cActorEnemy* creature = asCreature(actor);
        if (creature == nullptr || !isScannable(creature)) break;
        const int32_t sx = creature->getPixelX() - scrollX;
        const int32_t sy = creature->getPixelY() - scrollY;
        // The window is 1..799 by 1..479, relative to the layer-0 scroll. For example, a creature
        // at x 900 with scroll 200 gives sx 700, which is inside. Creatures on screen feed the
        // shared targets list that the aim code sorts into sectors.
        if (sx >= 1 && sx <= 799 && sy >= 1 && sy <= 479) {
          // appendCapped needs an int reference, so the shared count goes through a local copy and
          // is written back.
          int32_t count = shared.targetCount;
          appendCapped(shared.targets, count, creature);
          shared.targetCount = count;
          enemyOnScreen = true;
        }
        const int32_t distance =
            cGame::approxLength(creature->getPixelX() - getPixelX(), creature->getPixelY() - getPixelY());
        // While the progress roomFlag is set, a close creature does not raise enemyNear.
        if (distance <= nearDistance) {
          if (!shellStatics().cGameProgress.roomFlag) enemyNear = true;
          if (creature->isSubdued()) notEngaging = true;
        }
        // Entering the reach list takes both the directional box and a free line of sight.
        if (cGame::isNearInDirection(this, creature, direction, reach, width) && lineFree(this, creature)) {
          appendCapped(enemiesInReach, enemyCount, creature);
          if (creature->isStunnedOrCollapsed()) enemyStaggered = true;
        }
        if (cGame::isNearInDirection(this, creature, behind, 96, 32) && lineFree(this, creature)) enemyBehind = true;
        break;
      }
      case ActorKind::BLOCKING_OBJECT:
        // Only awake sensors inside the 96 by 32 box count. When several have param 6 set, the
        // last one found becomes the liftable.
        if (!actor->isAwakeSensor() || !inReach) break;
        if (actor->isParam6Set()) liftableInReach = actor;
        else appendCapped(breakablesInReach, breakableCount, actor);
        break;
      case ActorKind::SLIDER:
        // The same findDetour test is repeated by chooseAttack and by the hit step, against the
        // first mover only.
        if (!actor->isParam6One() && actor->findDetour(this, behind, 96, 84) != -1) {
          appendCapped(moversInReach, moverCount, actor);
        }
        break;
      case ActorKind::MOVER:
        // Only a mover whose param 0 is 0 qualifies, and only outside states 10 and 11. The last
        // one in side contact wins.
        if (actor->param(0) == 0 && state != 10 && state != 11 && actor->sideContact(this, direction)) {
          pushable = actor;
        }
        break;
      case ActorKind::BARRIER:
        if (actor->params != nullptr && inReach) appendCapped(othersInReach, otherCount, actor);
        break;
      case ActorKind::BARRIER_SWITCH:
        // The door, object, person and hotspot slots each test for nullptr first, so the first
        // match in layer order wins.
        if (barrierInReach == nullptr && actor->touches(this)) barrierInReach = actor;
        break;
      case ActorKind::MARKER:
        if (objectInReach == nullptr && actor->touchesForWalk(this)) objectInReach = actor;
        break;
      case ActorKind::NPC:
        if (characterInReach == nullptr && Object::instanceOf(actor, classid::cActorNPC) != 0 &&
            static_cast<cActorNPC*>(actor)->canTalkTo(this)) {
          characterInReach = actor;
        }
        break;
      case ActorKind::COLLECTIBLE:
        // A collectible whose item has useKind 4 is never offered as a hotspot.
        if (hotspotInReach == nullptr && cGame::getItemField(actor->param(6), itemfield::useKind) != 4 && actor->frameTouches(this)) {
          hotspotInReach = actor;
        }
        break;
      default:
        if (inReach) appendCapped(othersInReach, otherCount, actor);
        break;
    }
  }
  if (notEngaging) enemyNear = false;
}

void cActorMC::setAction(int32_t code) {
  actionCode = code;
  // Codes 199 (the approach) and 204 (the grab) set the code without a sound.
  if ((code >= 200 && code <= 203) || code == 205) cGame::playSound(actionSound, false);
}

// After a 201, the count comes from a wider 140 by 32 rescan, while enemyCount is put back to its
// earlier value. The rescan still rewrites the lists and the other counts.
int32_t cActorMC::chooseActionCode(int32_t previous) {
  int32_t count = enemyCount;
  if (previous == 201) {
    const int32_t kept = enemyCount;
    scanSurroundings(facing, 140, 32);
    count = enemyCount;
    enemyCount = kept;
  }
  // A strong-attack request gives 203; failing that, a staggered enemy gives 202; otherwise there
  // is no fallback (-1).
  const int32_t fallback = strongAttackRequest ? 203 : enemyStaggered ? 202 : -1;
  // Chaining needs enemies in reach and sinceAction below 1500. Traced without a fallback:
  // previous 200 gives 201 and previous 201 gives 202, both opening the combo. Any other previous
  // code starts again at 200.
  if (count >= 1 && sinceAction < 1500) {
    if (previous != 200 && previous != 201) return fallback != -1 ? fallback : 200;
    comboOpen = true;
    if (fallback != -1) return fallback;
    return previous == 200 ? 201 : 202;
  }
  return fallback != -1 ? fallback : 200;
}

int32_t cActorMC::chooseAttack() {
  // With that ability flag set, no breakables means a return of 22 with no action set. Otherwise a
  // forced 203 is queued.
  if ((abilityFlags & mayNotAttackOrPush) != 0) {
    if (breakableCount <= 0) return 22;
    setAction(203);
    queuedAction = 203;
    return 8;
  }
  int32_t code = chooseActionCode(actionCode);
  comboOpen = false;
  // Turning around needs the focus character pushing backward with an enemy behind, and not
  // already in state 8.
  const bool turnAround = isFocusCharacter() && isPushingBackward() && enemyBehind && state != 8;
  cActorEnemy* only = enemyCount == 1 ? asCreature(enemiesInReach->get(0)) : nullptr;
  if (backAttackRequest || turnAround) {
    code = 205;
  } else if (only != nullptr && targetPoint != nullptr && cGame::isNearInDirection(this, only, facing, 96, 32) &&
             only->isIdleOrdinary()) {
    grabTarget = only;
    const int32_t besideX = only->getPixelX() + ((facing & DirectionMask::LEFT) != 0 ? 16 : -16);
    if (besideX != getPixelX()) {
      code = 199;
      targetPoint->set(0, besideX);
      targetPoint->set(1, only->getPixelY());
    } else {
      code = 204;
    }
  } else if (moverCount > 0 && static_cast<cActor*>(moversInReach->get(0))->findDetour(this, oppositeHorizontalFacing(), 96, 84) != -1) {
    code = 203;
  } else if (enemyCount > 0) {
    // The combo stays open so the next call to chooseActionCode can chain.
    comboOpen = true;
  }
  setAction(code);
  queuedAction = code;
  return 8;
}

void cActorMC::updateFacingAndAction() {
  sinceAction = 0;
  // 205 is queued rather than set, so it starts when the current animation ends.
  if (backAttackRequest) queuedAction = 205;
  else if (isFocusCharacter() && isPushingBackward() && enemyBehind) queuedAction = 205;

  const int32_t frame = player != nullptr ? player->aframe : 0;
  // Position is snapped in 1/256 units (<<8) and the blow runs only while the target is still
  // idle. grabTarget is cleared either way, so the grab acts once even though code 204 lasts
  // several frames.
  if (actionCode == 204) {
    cActorEnemy* target = asCreature(grabTarget);
    if (target != nullptr && targetPoint != nullptr && target->isIdleOrdinary()) {
      setX(targetPoint->get(0) << 8);
      setY(targetPoint->get(1) << 8);
      target->direction = horizontalFacing();
      target->takeBlow(4, horizontalFacing(), 100);
    }
    grabTarget = nullptr;
    if (frame == 12) cGame::playSound(heavyHitSound, false);
  }
  // Each frame halves the remaining distance with integer division. From x 300 toward 316 it goes
  // 308, 312, 314, and at a gap of 2 it switches to 204 and restarts the animation.
  if (actionCode == 199 && targetPoint != nullptr) {
    const int32_t tx = targetPoint->get(0);
    const int32_t ty = targetPoint->get(1);
    const int32_t px = getPixelX();
    const int32_t py = getPixelY();
    setX((px + (tx - px) / 2) << 8);
    setY((py + (ty - py) / 2) << 8);
    if (std::abs(tx - getPixelX()) <= 2) {
      actionCode = queuedAction = 204;
      lastAnim = -1;
      playCurrentStateAnim();
    }
    // Returning early keeps the animation-end switch below from running during the approach.
    return;
  }
  Blow blow{};
  // Only codes 200 to 203 and 205 have a blow. 199 and 204 were handled above.
  if (blowOf(actionCode, blow)) {
    int32_t direction = horizontalFacing();
    // 205 strikes behind, so the rescan refills enemiesInReach facing that way before the loop
    // reads it.
    if (actionCode == 205) {
      direction = oppositeHorizontalFacing();
      scanSurroundings(direction, 96, 32);
    }
    const bool hitFrame = frame == blow.hitFrame;
    bool lungeCancelled = false;
    for (int32_t i = 0; i < enemyCount; ++i) {
      cActorEnemy* creature = asCreature(enemiesInReach->get(i));
      // Only a creature still reeling from a blow is passed over.
      if (creature == nullptr || creature->state == 100) continue;
      // The lunge check runs every frame, but damage is dealt only on the hit frame.
      if (std::abs(creature->getPixelX() - getPixelX()) < 9) lungeCancelled = true;
      if (!hitFrame) continue;
      // A kind 3 blow against a creature that blocks strong blows is delivered as kind 9.
      const int32_t kind = blow.kind == 3 && creature->blocksStrongBlow() ? 9 : blow.kind;
      if (creature->takeBlow(kind, direction, blow.damage)) {
        // A sound plays only when takeBlow reports true.
        cGame::playSound(actionCode == 200 || actionCode == 201 ? lightHitSound : heavyHitSound, false);
      }
    }
    if (hitFrame) {
      // On the hit frame, breakables still awake get lift state 1, the first mover slides along
      // its detour, and each other actor with hp above 0 is hit.
      for (int32_t i = 0; i < breakableCount; ++i) {
        auto* breakable = static_cast<cActor*>(breakablesInReach->get(i));
        if (breakable != nullptr && breakable->isAwakeSensor()) breakable->setLiftState(1);
      }
      if (moverCount > 0) {
        auto* mover = static_cast<cActor*>(moversInReach->get(0));
        if (mover != nullptr) {
          mover->slide(mover->findDetour(this, oppositeHorizontalFacing(), 96, 84), false);
          cGame::playSound(lightHitSound, false);
        }
      }
      for (int32_t i = 0; i < otherCount; ++i) {
        auto* other = static_cast<cActor*>(othersInReach->get(i));
        if (other == nullptr || other->hp <= 0) continue;
        other->hitBreakable();
        cGame::playSound(lightHitSound, false);
      }
    }
    // The 202 lunge moves 2560 on frames 0 and 1, unless a creature stood within 8 px
    // horizontally.
    if (actionCode == 202 && !lungeCancelled && (frame == 0 || frame == 1)) {
      moveWithCollision(horizontalFacing(), 2560, 0, 0);
    }
    // A pending shot target takes this blow once the frame reaches the hit frame, and is then
    // cleared.
    if (shotTarget != nullptr && frame >= blow.hitFrame) {
      if (cActorEnemy* shot = asCreature(shotTarget)) shot->takeBlow(blow.kind, direction, blow.damage);
      shotTarget = nullptr;
    }
  }
  // Everything below waits for the animation to end. lastAnim -1 forces playCurrentStateAnim to
  // restart with the queued code.
  if (!isAnimEnded()) return;
  if (actionCode == 205) setFacing(oppositeHorizontalFacing());
  if (queuedAction != actionCode) {
    setAction(queuedAction);
    sinceAction = 0;
    lastAnim = -1;
    playCurrentStateAnim();
  }
}

namespace {

// A touch talks to the person, or plays their scene: what interactWith asks
// before it acts, asked without acting.
bool answersATouch(cActor* character) {
  // An inactive character answers when param 3 holds a line of 0 or more. An NPC in talk mode 3
  // answers while param 0 still counts uses. In modes 0 and 1 it needs a talkEvent of 0 or more.
  if (character == nullptr || character->isKilled()) return false;
  if (!character->isActive()) return character->param(3) >= 0;
  if (Object::instanceOf(character, classid::cActorNPC) == 0) return false;
  auto* person = static_cast<cActorNPC*>(character);
  if (person->talkMode == 3) return character->param(0) >= 1;
  return (person->talkMode == 0 || person->talkMode == 1) && person->talkEvent >= 0;
}

// A person at work (a scene of their own, standing at a task) is acted on;
// anyone else is talked to. Two chapters' workers are spoken to.
TouchLook personLook(cActor* character) {
  // For example, in chapter 4 a worker with stand 0 is talked to, not acted on.
  if (!character->isActive() || Object::instanceOf(character, classid::cActorNPC) == 0) return TouchLook::talk;
  auto* person = static_cast<cActorNPC*>(character);
  const int32_t stand = person->standAnim;
  if (person->talkMode != 3 || stand == -1 || stand == 13) return TouchLook::talk;
  const int32_t chapter = shellStatics().cGameProgress.chapter;
  if ((chapter == 4 && stand == 0) || (chapter == 5 && (stand == 2 || stand == 3))) return TouchLook::talk;
  return TouchLook::act;
}

// A shut or locked door opens or asks for its key; a touch at an open one is
// taken by it and does nothing.
bool doorTakesATouch(cActor* door) { return door->isNotActive() || door->player != nullptr; }
// An inactive door, or one with param 6 equal to 2, shows act; any other door that takes the touch
// shows nothing.
bool doorOpensToATouch(cActor* door) { return door->isNotActive() || door->param(6) == 2; }

// Found by this frame's scan but gone since (a thing taken, a block sunk):
// nothing to act on any more.
bool present(cActor* actor) { return actor != nullptr && !actor->isKilled(); }

}  // namespace

// Priority runs door, object, person, pushable, hotspot, lift. When none applies, an empty
// TouchAim is returned.
TouchAim cActorMC::touchAim() {
  if (present(barrierInReach) && doorTakesATouch(barrierInReach)) {
    return {barrierInReach, TouchUse::door, doorOpensToATouch(barrierInReach) ? TouchLook::act : TouchLook::nothing};
  }
  if (objectInReach != nullptr && !objectInReach->isKilledOrNotActive()) {
    // Kind 0 is a close look; the others are used.
    return {objectInReach, TouchUse::object, objectInReach->param(1) == 0 ? TouchLook::talk : TouchLook::act};
  }
  if (answersATouch(characterInReach)) return {characterInReach, TouchUse::person, personLook(characterInReach)};
  // Aiming, a touch shoots rather than grabbing or lifting.
  const bool aiming = state == 6 || state == 7;
  // The hotspot stays available while aiming; only the pushable and liftable are skipped.
  if (present(pushable) && !aiming) return {pushable, TouchUse::block, TouchLook::act};
  if (present(hotspotInReach)) return {hotspotInReach, TouchUse::take, TouchLook::act};
  if (present(liftableInReach) && !aiming) return {liftableInReach, TouchUse::lift, TouchLook::act};
  return {};
}

// answersATouch returns false for an active non-NPC, which is what makes the cast below hold.
bool cActorMC::interactWith(cActor* character) {
  if (!answersATouch(character)) return false;
  int32_t line = character->param(3);
  if (character->isActive()) {
    auto* person = static_cast<cActorNPC*>(character);
    const int32_t event = person->talkEvent;
    if (person->talkMode == 3) {
      // Each played scene uses up one count from param 0.
      cGame::playCutscene(cGame::findCutscene(event));
      character->setParam(0, character->param(0) - 1);
      return true;
    }
    const int32_t item = character->param(2);
    auto* focus = worldStatics().cGamePlay.focusActor;
    // When param 2 is an item the focus character holds, a two-way choice built from text 52 and
    // the item name opens with that slot, instead of talking.
    if (isItemId(item) && focus != nullptr && Object::instanceOf(focus, classid::cActorMC) != 0) {
      const int32_t slot = static_cast<cActorMC*>(focus)->findInventorySlot(item);
      if (slot >= 0) {
        String* name = cGame::getText(cGame::getItemField(item, itemfield::name));
        cGame::openChoice(cGame::formatText1(cGame::getText(52), name), 2, character, slot);
        return true;
      }
    }
    line = event;
  }
  // True when the line was queued, meaning the queue returned something other than -1.
  return cGame::queueConversationLine(line, -1, character->kindState, character->id) != -1;
}

int32_t cActorMC::collectHotspot(cActor* hotspot) {
  if (hotspot == nullptr) return -1;
  // The trigger runs and the hotspot is killed whatever slot giveItem returns; that slot is passed
  // back as is.
  const int32_t slot = giveItem(hotspot->param(6));
  cGame::runTrigger(hotspot->param(4), hotspot->param(5), hotspot->param(3), -1, -1);
  hotspot->kill();
  return slot;
}

void cActorMC::pickUp(cActor* object) {
  if (object == nullptr) return;
  object->setParam(4, 2);
  // The frame from param 7 is rendered only when the object has a player; the other steps run
  // either way.
  if (object->player != nullptr) cGame::renderFrameToImage(object->player->sprite, object->param(7));
  cGame::stampFootprint(object, 1, 128, false);
  object->setParam(13, 1);
}
