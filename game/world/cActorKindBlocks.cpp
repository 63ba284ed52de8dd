// Blocks the focus character holds: where the character stands beside one,
// and letting go. params[4] is the side the block is handled from (1 left,
// 2 right, 4 above, 8 below); params[0] is set while it is held (2 while
// pushed); params[3] is the direction of a push still under way, params[1]
// and params[2] its target.
#include <cstdlib>

#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/world/cActor.h"
#include "game/world/cActorMC.h"
#include "runtime/lang/Arrays.h"
#include "runtime/lang/DebugLog.h"
#include "runtime/object/Object.h"

namespace {

// Sound 20 plays while a pushed block moves vertically and is stopped when the hold is released.
constexpr int32_t pushSound = 20;

// Positions are 24.8 fixed point, hence the shifts by 8. For side 1 or 2, other goes 60 px left or
// right of the block and 8 px up. For side 4 or 8, it is aligned with the block's whole-pixel x
// and shifted by aboveDy or belowDy. For example, with the block at 1000 px and side 1, other
// lands at 940 px. A null other, or any other side value, leaves everything as it was.
void placeAtSide(cActor* block, cActor* other, int32_t aboveDy, int32_t belowDy) {
  if (other == nullptr) return;
  switch (block->param(4)) {
    case 1:
      other->setX(block->x - (60 << 8));
      other->setY(block->y - (8 << 8));
      break;
    case 2:
      other->setX(block->x + (60 << 8));
      other->setY(block->y - (8 << 8));
      break;
    case 4:
      other->setX(block->getPixelX() << 8);
      other->setY(block->y + (aboveDy << 8));
      break;
    case 8:
      other->setX(block->getPixelX() << 8);
      other->setY(block->y + (belowDy << 8));
      break;
    default:
      break;
  }
}

}  // namespace

void cActor::placeBeside(cActor* other) { placeAtSide(this, other, -20, 20); }

void cActor::placeBesideFar(cActor* other) { placeAtSide(this, other, -40, 16); }

// Settles an unfinished push first, so the block is already on its target before the character is
// placed beside it. Returns false and does nothing when the block is not held.
bool cActor::releaseHold() {
  if (param(0) == 0) return false;
  settlePush();
  setParam(0, 0);
  cActor* focus = worldStatics().cGamePlay.focusActor;
  placeBesideFar(focus);
  if (focus != nullptr && Object::instanceOf(focus, classid::cActorMC) != 0) {
    auto* character = static_cast<cActorMC*>(focus);
    if (character->state != 0) character->setState(0);
  }
  cGame::stopSound(pushSound);
  return true;
}

namespace {

// Blocks move on a 32 px grid; walkMask is the collision mask a cell must be free of, and blockBit
// is the bit the block's footprint stamps.
constexpr int32_t cellSize = 32;
constexpr int32_t walkMask = 173;
constexpr int32_t blockBit = 4;
constexpr int32_t pushStepPixels = 4;

// Rounds to the nearest whole pixel, for example 0x1280 (18.5 px) becomes 0x1300 (19 px).
int32_t roundedToPixel(int32_t v) { return ((v + 128) >> 8) << 8; }

cActorMC* focusCharacter() {
  cActor* focus = worldStatics().cGamePlay.focusActor;
  if (focus == nullptr || Object::instanceOf(focus, classid::cActorMC) == 0) return nullptr;
  return static_cast<cActorMC*>(focus);
}

// The partner that walks behind the focus character, or null.
cActorMC* followingPartner() {
  const cGamePlayStatics& play = worldStatics().cGamePlay;
  // The first partner is checked first, so it wins when both match.
  for (cActorMC* partner : {play.firstPartner, play.secondPartner}) {
    if (partner != nullptr && partner != play.focusActor && partner->followsCompanion()) return partner;
  }
  return nullptr;
}

// One step of at most pixels toward target on one axis, landing on it.
int32_t stepToward(int32_t from, int32_t target, int32_t pixels) {
  // For example, from 0 toward 10 px in 4 px steps gives 4 px, then 8 px, then lands on 10 px.
  const int32_t step = pixels << 8;
  if (from < target) return from + step < target ? from + step : target;
  if (from > target) return from - step > target ? from - step : target;
  return from;
}

}  // namespace

// Checks whether the block can move one cell in direction mask. A block held from the left or
// right side can only move horizontally, and one held from above or below can only move
// vertically. On success it records the direction and the target cell; on failure the params are
// left untouched.
bool cActor::startPush(int32_t mask) {
  const int32_t px = getPixelX();
  const int32_t py = getPixelY();
  // A missing or short footprint gives width 0, so only the extra cell for the held side, if any,
  // is checked.
  const int32_t width = footprint != nullptr && footprint->length() >= 4 ? footprint->get(2) : 0;
  const int32_t side = param(4);
  int32_t pointX = px, pointY = py, n = 0, columnOffset = -1, rowOffset = -1;
  switch (mask) {
    case DirectionMask::LEFT:
      if (side == 4 || side == 8) return false;
      pointX = px - cellSize;
      n = width / 2;
      if (side == 1) {
        n += 1;
        columnOffset = -3;
      }
      break;
    case DirectionMask::RIGHT:
      if (side == 4 || side == 8) return false;
      pointX = px + cellSize;
      n = width / 2;
      columnOffset = 0;
      if (side == 2) {
        n += 1;
        columnOffset = 1;
      }
      break;
    case DirectionMask::UP:
      if (side == 1 || side == 2) return false;
      pointY = py - cellSize;
      n = width;
      if (side == 4) rowOffset = -2;
      break;
    case DirectionMask::DOWN:
      if (side == 1 || side == 2) return false;
      pointY = py + cellSize;
      n = width;
      if (side == 8) rowOffset = 0;
      break;
    default:
      return false;
  }
  // The target snaps to the grid. For example, a block at 100 px pushed right gives pointX 132, cx
  // 4 and a target x of 128.
  const int32_t cx = pointX / cellSize;
  const int32_t cy = pointY / cellSize;
  const int32_t row = cy + rowOffset;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t column = cx + columnOffset + i;
    // Any column below 1, any cell past the map's edges or any colliding cell refuses the whole
    // push. The 64-bit products keep large indices from overflowing.
    if (column < 1 || int64_t{column} * cellSize > cGame::getMapWidth() || int64_t{row} * cellSize > cGame::getMapHeight() ||
        cGame::testCollision(column, row, walkMask)) {
      return false;
    }
  }
  setParam(3, mask);
  setParam(1, cx * cellSize);
  setParam(2, cy * cellSize);
  return true;
}

bool cActor::pushArrived() const {
  switch (param(3)) {
    // An empty or unknown direction never counts as arrived.
    case DirectionMask::UP: return getPixelY() <= param(2);
    case DirectionMask::DOWN: return getPixelY() >= param(2);
    case DirectionMask::LEFT: return getPixelX() <= param(1);
    case DirectionMask::RIGHT: return getPixelX() >= param(1);
    default: return false;
  }
}

bool cActor::pushBlock(int32_t direction) {
  settlePush();
  if (!startPush(direction)) return false;
  const int32_t fromX = x;
  const int32_t fromY = y;
  // The footprint is stamped with mode 1 at the old place and with mode 0 at the target. The
  // partner is moved while the block still stands on its target, so it ends beside the block's new
  // place.
  cGame::stampFootprint(this, 1, blockBit, true);
  setX(param(1) << 8);
  setY(param(2) << 8);
  cGame::stampFootprint(this, 0, blockBit, true);
  if (cActorMC* partner = followingPartner();
      partner != nullptr && cGame::isBlockedAt(partner->getPixelX(), partner->getPixelY(), blockBit)) {
    placeBesideFar(partner);
  }
  // The cells are taken at once; the block itself walks there frame by frame.
  setX(roundedToPixel(fromX));
  setY(roundedToPixel(fromY));
  // A value of 2 marks the block as being pushed, so updatePushable steps it toward param(1) and
  // param(2) on each frame.
  setParam(0, 2);
  return true;
}

bool cActor::grabBlock() {
  settlePush();
  cActorMC* character = focusCharacter();
  // If there is no character, the room is in side view, or the character is in state 18, nothing
  // happens to the character, but the block still counts as held.
  if (character != nullptr && !shellStatics().cGameProgress.sideViewMode && character->state != 18) {
    bool mayHold = true;
    if (character->state != 10 || character->facing != character->stateFacing) {
      if ((character->abilityFlags & cActorMC::mayNotAttackOrPush) != 0) {
        mayHold = false;
      } else {
        character->state = 10;
        if (character->partnerIndex == 1) {
          character->playStateAnimAlt(10, character->facing);
        } else {
          character->playStateAnim(10, character->facing);
        }
        character->stateFacing = character->facing;
      }
    }
    if (mayHold) {
      placeBeside(character);
      character->speedX = 0;
      character->speedY = 0;
      // This stops adding once the value is past 1500, so it can exceed 1501 by at most one time
      // step.
      if (character->sinceAction < 1501) character->sinceAction += shellStatics().cGameLoop.timeStep;
    }
  }
  setParam(0, 1);
  return true;
}

// Snaps the block straight onto its target when a push ends early; nothing happens when no push is
// recorded.
void cActor::settlePush() {
  if (param(3) == 0) return;
  const int32_t direction = param(3);
  const bool isDirection = direction == DirectionMask::UP || direction == DirectionMask::DOWN ||
                           direction == DirectionMask::LEFT || direction == DirectionMask::RIGHT;
  // A push's target is the next cell along its axis; any other (a damaged
  // snapshot) leaves the block where it stands.
  const int64_t dx = int64_t{param(1)} * 256 - x;
  const int64_t dy = int64_t{param(2)} * 256 - y;
  // For example, a block at 100 px with a target at 128 px gives dx of 28 px and dy of 0, so it is
  // the next cell and the block snaps there.
  const bool nextCell = std::abs(dx) <= cellSize * 256 && std::abs(dy) <= cellSize * 256 && (dx == 0 || dy == 0);
  if (isDirection && !nextCell) {
    debugLog("Block %d: push target %d,%d is not beside it; left at %d,%d", id, param(1), param(2), getPixelX(),
             getPixelY());
  } else if (isDirection && !pushArrived()) {
    setX(param(1) << 8);
    setY(param(2) << 8);
  }
  // Done with: a block moved later by other means is not sent back.
  setParam(3, 0);
}

// A push cut off is settled in beginUpdate, which runs first.
void cActor::updatePushable() {
  if (param(0) != 2) return;
  // On arrival the block is held again if the character is still in state 10 or 11; otherwise it
  // is let go.
  if (pushArrived()) {
    setParam(3, 0);
    cActorMC* character = focusCharacter();
    if (character != nullptr && character->isHandlingBlock()) {
      grabBlock();
    } else {
      releaseHold();
    }
    return;
  }
  // Both axes step, because the target is snapped to the grid on both of them.
  setX(stepToward(x, param(1) << 8, pushStepPixels));
  const int32_t beforeY = y;
  setY(stepToward(y, param(2) << 8, pushStepPixels));
  // Only vertical movement plays the sound, and only when it is not already playing.
  if (y != beforeY && !cGame::isSoundPlaying(pushSound)) cGame::playSound(pushSound, false);
}
