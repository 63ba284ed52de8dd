// The per-frame step of each player state: walking and stopping, the free
// step that reads the keys, guarding, blocks, knock-downs, the hop, the
// follow state, hits, and lifting, carrying and putting down objects.
#include <cstdlib>

#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/world/cActorMC.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/ObjectArray.h"

using namespace shell;

namespace {

constexpr int32_t horizontalMask = DirectionMask::LEFT | DirectionMask::RIGHT;
constexpr int32_t verticalMask = DirectionMask::UP | DirectionMask::DOWN;
constexpr int32_t followMask = 173;
constexpr int32_t shotSound = 15;

// Both directions of one axis at once.
bool reverses(int32_t held, int32_t facing) {
  // Also true when held alone holds both ends of an axis. For example, facing LEFT with RIGHT held
  // gives true, while facing LEFT with DOWN held gives false.
  const int32_t both = held | facing;
  return ((both & DirectionMask::UP) != 0 && (both & DirectionMask::DOWN) != 0) ||
         ((both & DirectionMask::LEFT) != 0 && (both & DirectionMask::RIGHT) != 0);
}

// Counts as a hold when a touched area exists and the pointer has not been released.
bool touchStillDown() { return touch().touchedArea != nullptr && !touch().pointerWasReleased; }

// The offsets {a, b, c} of an animation frame, or null when it has none.
IntArray* offsetsAt(ObjectArray* table, int32_t frame) {
  // A null table, a frame outside the table, a null row or a short row all give null. The
  // zero-length padding from offsetTable is such a short row.
  if (table == nullptr || frame < 0 || frame >= table->length()) return nullptr;
  auto* entry = static_cast<IntArray*>(table->get(frame));
  return entry != nullptr && entry->length() >= 3 ? entry : nullptr;
}

}  // namespace

// Returns false only when updateFollow finds no companion, and update stops at that. Many states
// call setState with their own state each frame. With the same facing, that only reapplies
// applySpeedRule, which is how speeds ramp up and down.
bool cActorMC::stepState(int32_t held, int32_t pressed) {
  switch (state) {
    case 0:
    case 9:
      freeStep(held, pressed);
      break;
    case 3:
      // The walk goes on while a non-reversing direction is held. If the keys are released, or a
      // reversal is held, state 4 follows unless a touch is still down.
      if (held != 0 && !reverses(held, facing)) {
        setFacing(held);
        setState(3);
      } else if (!touchStillDown()) {
        setState(4);
      }
      break;
    case 4:
      if (held != 0) {
        setFacing(held);
        // Each moving axis restarts at 90 before setState(3), so walkAxis puts it straight at its
        // cap.
        if ((held & horizontalMask) != 0) speedX = 90;
        if ((held & verticalMask) != 0) speedY = 90;
        setState(3);
        break;
      }
      if (pressed != 0) setFacing(pressed);
      // State 4 takes 60 off each axis per frame, so a speed of 90 runs 30 then 0, and only then
      // does state 5 start with 4 frames.
      setState(4);
      if (speedX == 0 && speedY == 0) {
        stopFrames = 4;
        setState(5);
      }
      break;
    case 5:
      stopFrames -= 1;
      if (stopFrames <= 0) setState(enemyNear ? 9 : 0);
      // freeStep still reads the keys in the same frame, so input can carry the character straight
      // on.
      freeStep(held, pressed);
      break;
    case 6:
      updateAiming();
      break;
    case 7:
      updateAimWalk();
      break;
    case 8:
      setState(8);
      // setState(8) with a new facing runs chooseAttack, which may put the character in another
      // state. For that reason the state is checked again before the animation's end is tested.
      if (state == 8 && isAnimEnded()) setState(enemyNear ? 9 : 0);
      break;
    case 10:
      if (isDefeated()) {
        releaseBlock();
        setState(13);
      } else if (actionKeyPressed()) {
        // Going to state 0 lets setState release the block.
        setState(0);
      } else if (held != 0 && pushable != nullptr && pushable->pushBlock(held)) {
        setState(11);
      }
      break;
    case 11:
      setState(11);
      break;
    case 12:
      if (!enemyNear) {
        setState(3);
      } else if (held == 0) {
        setState(9);
      } else if (!reverses(held, facing)) {
        setFacing(held);
        setState(12);
      }
      break;
    case 13:
      stateTimer -= loop().timeStep;
      // Both the 500 ms set on entering 13 and the animation must be over.
      if (isAnimEnded() && stateTimer < 0) setState(isDefeated() ? 14 : 15);
      break;
    case 14:
      announceDefeatIfEnded();
      break;
    case 15:
      if (isAnimEnded()) setState(9);
      break;
    case 18:
      updateHop();
      break;
    case 21:
      return updateFollow();
    case 22:
      updateShot();
      break;
    case 24:
      updateAutoAim();
      break;
    case 100:
      updateHit();
      break;
    case 103:
      if (isAnimEnded()) {
        // The hotspot is collected only once the animation has ended.
        collectHotspot(hotspotInReach);
        setState(0);
      }
      break;
    case 107:
      updatePickUp();
      break;
    case 108:
    case 109:
      updateCarrying(held, pressed);
      break;
    case 110:
      updatePutDown();
      break;
    default:  // 1, 2 and any other: held by the game
      break;
  }
  return true;
}

void cActorMC::freeStep(int32_t held, int32_t pressed) {
  // The steps run in order, and the last setState wins. Partner 1 first updates its aim, then a
  // resting state is chosen. Key input then overrides it, and companion following can override
  // everything.
  cActorMCStatics& aim = statics();
  bool aiming = false;
  if (partnerIndex == 1) {
    updateAim(facing, false, false);
    // Partner 1 aims when an enemy is on screen and the sector for its facing's code holds at
    // least one target.
    aiming = enemyOnScreen && aim.sectorCounts != nullptr && aim.sectorCounts->get(codeOfMask(facing)) > 0;
  }
  if (aiming) setState(6);
  else setState(!enemyNear || partnerIndex == 1 ? 0 : 9);

  // A press toward the opposite horizontal side while an enemy is behind turns straight into an
  // attack, but only when there is a facing.
  if (pressed != 0 && enemyBehind && (pressed & oppositeHorizontalFacing()) != 0 && facing != 0) {
    setState(8);
  } else if (held != 0) {
    setFacing(held);
    setState(enemyNear && partnerIndex == 0 ? 12 : 3);
  } else if (pressed != 0) {
    setFacing(pressed);
    // A new facing differs from stateFacing, so this replays the state's animation for the new
    // direction.
    setState(state);
  } else if (actionKeyPressed()) {
    useWhatIsInReach();
  }

  if (!followsCompanion()) return;
  // 16384 is 128 squared: a companion farther than that switches the character to following it.
  if (companion != nullptr && cGame::distanceSquared(this, companion) > 16384) setState(21);
  else if (partnerIndex == 1) checkAutoAim();
}

void cActorMC::useWhatIsInReach() {
  // Each use ends the call except a person who refuses interactWith and nothing in reach. Those
  // two fall through to a shot for partner 1 or a plain attack.
  const TouchAim aim = touchAim();
  switch (aim.use) {
    case TouchUse::door:
      aim.actor->useBarrier();
      return;
    case TouchUse::object:
      aim.actor->interact();
      return;
    case TouchUse::person:
      if (interactWith(aim.actor)) {
        characterInReach = nullptr;
        return;
      }
      break;
    case TouchUse::block:
      aim.actor->grabBlock();
      // The block may already be held; entering 10 again is skipped.
      if (state != 10) setState(10);
      return;
    case TouchUse::take:
      setState(103);
      return;
    case TouchUse::lift:
      // Linked before entering 107, because updatePickUp reads linkedActor.
      linkedActor = aim.actor;
      setState(107);
      return;
    case TouchUse::nothing:
      break;
  }
  if (partnerIndex == 1 && shotTarget != nullptr) {
    setFacing(shotTarget->getPixelX() > getPixelX() ? DirectionMask::LEFT : DirectionMask::RIGHT);
    setState(22);
    // The sound plays only for the focus character.
    if (isFocusCharacter()) cGame::playSound(shotSound, false);
    return;
  }
  setState(8);
}

bool cActorMC::updateFollow() {
  // The only path that makes stepState return false.
  if (companion == nullptr) {
    setState(0);
    return false;
  }
  followSpeed = 300;
  aimAtPoint(this, companion->getPixelX(), companion->getPixelY());
  setState(21);
  // Within 4096, 64 squared, the follow stops, and a zero followSpeed skips the move below.
  if (cGame::distanceSquared(this, companion) < 4096) {
    followSpeed = 0;
    setState(0);
  }
  if (followSpeed >= 1) {
    const int32_t step = loop().timeStep;
    // Nine tries at most. After each blocked one, stepAround turns the character and it re-aims at
    // the companion, and after the ninth it stays where it is.
    for (int32_t attempt = 0; attempt <= 8; ++attempt) {
      // The unit vector is 256 long, so the step comes out in 24.8 units:
      // a follow speed of 300 is 300 px a second.
      const int32_t stepX = followSpeed * step * param(0) / 1000;
      // For example, with a 50 ms step and param(0) = 256, 300 * 50 * 256 / 1000 = 3840, which is
      // 15 px.
      const int32_t stepY = followSpeed * step * param(1) / 1000;
      const int32_t toX = x + stepX;
      const int32_t toY = y + stepY;
      // Adding 128 before the shift rounds the 24.8 target to the nearest pixel for the collision
      // test.
      if (!cGame::isBlockedAt((toX + 128) >> 8, (toY + 128) >> 8, followMask)) {
        playCurrentStateAnim();
        setX(toX);
        setY(toY);
        lastSide = 0;
        break;
      }
      if (attempt == 8) break;
      stepAround(followSpeed);
      aimAtPoint(this, companion->getPixelX(), companion->getPixelY());
      setState(21);
    }
  }
  // Zeroed so that update's moveWithCollision does not move the character a second time.
  speedX = speedY = 0;
  return true;
}

void cActorMC::updateHop() {
  // setState lets state 18 leave only for 0, so without a target it returns to 0.
  if (targetPoint == nullptr) {
    setState(0);
    return;
  }
  const int32_t tx = targetPoint->get(0);
  const int32_t ty = targetPoint->get(1);
  const int32_t px = getPixelX();
  const int32_t py = getPixelY();
  // Each frame covers half the remaining distance, rounded toward zero. From y 100 to 40 the steps
  // are 70, 55, 48, 44 and 42, then the 2 px gap snaps it to the target. Only the vertical gap is
  // tested, so x snaps at the same moment.
  setX((px + (tx - px) / 2) << 8);
  setY((py + (ty - py) / 2) << 8);
  if (std::abs(ty - getPixelY()) <= 2) {
    setX(tx << 8);
    setY(ty << 8);
    setState(0);
  }
}

void cActorMC::updateHit() {
  if (!isAnimEnded()) {
    // In 24.8 units, a hit pushes 1536 (6 px) a frame along hitDirection. A throw, actionCode 2,
    // pushes 2560 (10 px), and only on frames 1 to 5.
    const bool thrown = actionCode == 2;
    const int32_t frame = player != nullptr ? player->aframe : 0;
    if (thrown && (frame < 1 || frame > 5)) return;
    const int32_t amount = thrown ? 2560 : 1536;
    dirX = (hitDirection & DirectionMask::LEFT) != 0 ? -1 : 1;
    dirY = (hitDirection & DirectionMask::UP) != 0 ? -1 : 1;
    moveWithCollision(hitDirection, (hitDirection & horizontalMask) != 0 ? amount : 0,
                      (hitDirection & verticalMask) != 0 ? amount : 0, 0);
    return;
  }
  dirX = dirY = 1;
  // Once the animation ends, the direction signs come back from the facing before the follow-on
  // state is picked.
  setDirFromMask(facing);
  if (actionCode == 2) setState(isDefeated() ? 14 : 15);
  else setState(isDefeated() ? 13 : 9);
}

void cActorMC::updatePickUp() {
  cActor* object = linkedActor;
  const bool present = object != nullptr && object->isActive();
  if (isAnimEnded()) {
    // Carrying, state 108, follows only if the object is still active and lifted; otherwise the
    // character returns to 0.
    setState(present && object->isParam13Set() ? 108 : 0);
    return;
  }
  if (!present || player == nullptr) return;
  // Only the listed frames 0 to 2 have offsets. The first of them lifts the object, and each sets
  // its target, mirrored when the character does not face right.
  if (IntArray* offsets = offsetsAt(statics().pickUpOffsets, player->aframe)) {
    if (!object->isParam13Set()) pickUp(object);
    object->setMoverTarget(offsets->get(0), offsets->get(1), offsets->get(2), isFacingRight() == 0);
  }
}

void cActorMC::updateCarrying(int32_t held, int32_t pressed) {
  // The horizontal side is taken before and after input so that a turn can move the object across.
  const int32_t sideBefore = horizontalFacing();
  if (state == 108) {
    if (pressed != 0) setFacing(pressed);
    if (held != 0) {
      setFacing(held);
      setState(109);
    } else if (actionKeyPressed() && linkedActor != nullptr) {
      linkedActor->startPutDown();
      setState(110);
    }
  } else if (held != 0 && !reverses(held, facing)) {
    setFacing(held);
    setState(109);
  } else {
    setState(108);
  }
  const int32_t sideAfter = horizontalFacing();
  // Both sides must have a horizontal bit. LEFT to RIGHT negates param 9, while UP to LEFT leaves
  // it unchanged.
  if (linkedActor != nullptr && sideAfter != 0 && sideBefore != 0 && sideAfter != sideBefore) {
    linkedActor->setParam(9, -linkedActor->param(9));
  }
}

void cActorMC::updatePutDown() {
  if (isAnimEnded()) {
    setState(0);
    return;
  }
  cActor* object = linkedActor;
  if (object == nullptr || player == nullptr) return;
  // Frames 0 to 3 carry the object down. On the padding frames after them, a still-lifted object
  // is thrown once and unlinked, so later frames do nothing.
  if (IntArray* offsets = offsetsAt(statics().putDownOffsets, player->aframe)) {
    object->setMoverTarget(offsets->get(0), offsets->get(1), offsets->get(2), isFacingRight() == 0);
  } else if (object->isParam13Set()) {
    object->throwLifted(this);
    linkedActor = nullptr;
  }
}
