// The player character's life: reset, the per-frame update and its order,
// setState with the speed rule, hits, defeat, the damage timer and the
// companion link.
#include <algorithm>

#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/toolkit/SensibleRectangle.h"
#include "game/world/cActorMC.h"
#include "runtime/lang/Arrays.h"

using namespace shell;

namespace {

// The resting value of damageInterval. Being the largest int, it lets startDamageTimer's min take
// any real interval.
constexpr int32_t noInterval = 0x7FFFFFFF;
constexpr int32_t ringRunning = 1;
constexpr int32_t actionButtonArea = 1002;
constexpr int32_t healButtonArea = 1004;
constexpr int32_t healKey = 17;
constexpr int32_t defeatCinematic = 2;
constexpr int32_t defeatCaption = 4;
constexpr int32_t blockSound = 20;

cGamePlayStatics& play() { return worldStatics().cGamePlay; }
bool sideViewMode() { return shellStatics().cGameProgress.sideViewMode; }

bool hasVertical(int32_t mask) { return (mask & (DirectionMask::UP | DirectionMask::DOWN)) != 0; }
bool hasHorizontal(int32_t mask) { return (mask & (DirectionMask::LEFT | DirectionMask::RIGHT)) != 0; }

// The speed of an axis in the walking states: present axes gain, absent
// ones stop; both stay under the cap.
int32_t walkAxis(int32_t speed, bool present, int32_t gain, int32_t cap) {
  return present ? std::min(speed + gain, cap) : 0;
}

// The time step this character runs with, put back however the update ends.
class TimeStepScope {
 public:
  // When useFrameTime is set, this character runs on frameTime rather than the shared timeStep.
  // Copying is deleted because each copy would restore the value again on destruction.
  explicit TimeStepScope(bool useFrameTime) : m_saved(loop().timeStep) {
    if (useFrameTime) loop().timeStep = loop().frameTime;
  }
  // Runs on every return out of update, including the early ones.
  ~TimeStepScope() { loop().timeStep = m_saved; }
  TimeStepScope(const TimeStepScope&) = delete;
  TimeStepScope& operator=(const TimeStepScope&) = delete;

 private:
  int32_t m_saved;
};

bool releasedTouchOn(SensibleRectangle* area, int32_t id) {
  // True only for a released pointer over the area with that id; a null area gives false.
  return area != nullptr && area->id == id && touch().pointerWasReleased;
}

}  // namespace

cActorMCStatics& cActorMC::statics() { return worldStatics().cActorMC; }

void cActorMC::reset() {
  // In side view, only the auto-scroll is reset; no state is touched.
  if (sideViewMode()) {
    resetAutoScroll();
    return;
  }
  state = 0;
  stateFacing = 0;
  speedX = speedY = 0;
  stopFrames = 0;
  followSpeed = 0;
  dirX = dirY = 1;
  setParam(0, 0);
  setParam(1, 0);
  // A positive param 6 names the companion. It is attached only when a player actor with that id
  // is a cActorMC; otherwise the link is cleared and param 6 becomes -1.
  if (param(6) > 0) {
    cActor* other = cActor::findByKindAndId(param(6), ActorKind::PLAYER);
    if (other != nullptr && Object::instanceOf(other, classid::cActorMC) != 0) {
      attachCompanion(static_cast<cActorMC*>(other), param(6));
    } else {
      detachCompanion();
      state = 0;
    }
  }
  setState(state);
  clearDamageTimer();
  // Forces the animation to play even when the choice matches the last one.
  lastAnim = -1;
  playCurrentStateAnim();
}

// A character in state 14 counts as defeated even with hit points left.
bool cActorMC::isDefeated() { return hp < 1 || state == 14; }

bool cActorMC::actionKeyPressed() {
  // Only the focus character reads the action keys, 5 and 11.
  return isFocusCharacter() && (cGame::isKeyPressed(5) || cGame::isKeyPressed(11));
}

void cActorMC::update() {
  // Read by the HUD: only the focus character's reach counts.
  if (isFocusCharacter()) {
    // Computed before the per-frame guard, from the fields left by the previous frame's scan,
    // since they are cleared further down.
    play().interactionAvailable = barrierInReach != nullptr || hotspotInReach != nullptr || pushable != nullptr ||
                                  liftableInReach != nullptr || breakableCount > 0;
  }
  if (updatedThisFrame) return;
  // Set before any early return, so a second call in the same frame does nothing past the HUD
  // flag.
  updatedThisFrame = true;
  if (isKilled()) return;
  TimeStepScope timeStep(play().behavioursEnabled && !hasFlag(ActorFlags::HELD) && play().ringMode == ringRunning);
  animate();
  if (sideViewMode()) {
    updateAutoScroll();
    return;
  }
  tickBalloon();
  // A false result from the move ends the frame; updateMove also returns the character to state 0
  // after a scripted move.
  if (!updateMove()) return;
  // While behaviours are off or the actor is held, the character only follows its bound actor.
  if (!play().behavioursEnabled || hasFlag(ActorFlags::HELD)) {
    followBoundActor();
    return;
  }
  tickDamageTimer();
  if (this == play().firstPartner && play().ringMode != ringRunning) {
    // When the ring is not running, the first partner refills param 5 toward param 4 at 400 a
    // second. For example, a 50 ms frame adds 20.
    setParam(5, std::min(param(5) + loop().frameTime * 400 / 1000, param(4)));
  }
  // Cleared every frame. Only the focus character scans its surroundings below.
  enemyNear = enemyOnScreen = enemyBehind = enemyStaggered = false;

  int32_t pressed = 0;
  int32_t held = 0;
  if (isFocusCharacter()) {
    pressed = pressedDirection();
    held = heldDirection(pressed);
    // A character that is not holding (10) or pushing (11) a block forgets the block.
    if (state != 10 && state != 11) pushable = nullptr;
    barrierInReach = objectInReach = characterInReach = hotspotInReach = liftableInReach = nullptr;
    scanSurroundings(facing, 96, 32);
    cGameTouchStatics& pointer = touch();
    if (play().actionButtonEnabled && releasedTouchOn(pointer.touchedOverlayArea, actionButtonArea) &&
        this == play().firstPartner && !cGame::isActionButtonSuppressed() && cGame::progressValue() != 3) {
      // The touch is consumed so that the release is handled once. The press closes the ring when
      // it is running and starts it otherwise.
      pointer.touchedOverlayArea = nullptr;
      pointer.pointerWasReleased = false;
      if (play().ringMode == ringRunning) cGame::closeAnchoredPanel();
      else cGame::startTimerRing(param(5));
    }
    const bool healKeyUsed = cGame::isKeyPressed(healKey) && !isDefeated();
    const bool healButtonUsed = releasedTouchOn(pointer.touchedArea, healButtonArea) && play().healButtonEnabled;
    if (healKeyUsed || healButtonUsed) {
      pointer.touchedArea = nullptr;
      pointer.pointerWasReleased = false;
      useHealingItem();
    }
  }

  if (!stepState(held, pressed)) return;
  if (speedX != 0 || speedY != 0) statics().idleTime = 0;
  else statics().idleTime += loop().timeStep;
  if (overlayActive && overlayPlayer != nullptr) overlayPlayer->update(loop().timeStep);
  const int32_t step = loop().timeStep;
  // The fourth argument is timeStep * 100 / 1000 rounded to the nearest whole: a 50 ms step gives
  // 5.
  moveWithCollision(facing, speedX * step, speedY * step, (step * 100 + 500) / 1000);
  // The aiming states (6 and 7) face along the aim code, so movement always matches the aim.
  if (state == 6 || state == 7) setFacing(maskOfCode(statics().aimCode));
  followBoundActor();
}

bool cActorMC::updateMove() {
  // Read before the base update, because the move record is checked as it was when the frame
  // began.
  const bool moving = moveRecord != nullptr;
  if (!cActor::updateMove()) return false;
  if (moving) setState(0);
  return true;
}

void cActorMC::moveTo(int32_t targetX, int32_t targetY, int32_t speedX, int32_t speedY) {
  cActor::moveTo(targetX, targetY, speedX, speedY);
  int32_t mask = 0;
  // A -1 coordinate leaves its axis out, and an equal coordinate adds nothing. If the mask stays
  // empty, the old facing is kept.
  if (targetX != -1 && targetX > getPixelX()) mask |= 0x2000;
  else if (targetX != -1 && targetX < getPixelX()) mask |= 0x1000;
  if (targetY != -1 && targetY > getPixelY()) mask |= 0x800;
  else if (targetY != -1 && targetY < getPixelY()) mask |= 0x400;
  if (mask != 0) {
    facing = mask;
    setDirFromMask(mask);
  }
  setState(3);
}

IntArray* cActorMC::getFrameRect() {
  IntArray* rect = cActor::getFrameRect();
  if (rect == nullptr || linkedActor == nullptr) return rect;
  // A lifted object adds 64 px above the frame. Otherwise, when param 4 is 2, the frame grows 64
  // px on the side the character faces.
  if (linkedActor->isParam13Set()) {
    rect->set(1, rect->get(1) - 64);
  } else if (param(4) == 2) {
    if (isFacingRight() != 0) rect->set(2, rect->get(2) + 64);
    else rect->set(0, rect->get(0) - 64);
  }
  return rect;
}

void cActorMC::heal(int32_t n) {
  // A character at 0 hit points cannot heal; the cap is param 3.
  if (hp > 0) hp = std::min(hp + n, param(3));
}

void cActorMC::takeDamage(int32_t n) { hp = std::max(hp - n, 0); }

// Capped at 100 instead of param 3, and it also raises a character from 0.
void cActorMC::addHitPointsCapped(int32_t n) { hp = std::min(hp + n, 100); }

void cActorMC::addHealth(int32_t n) {
  if (n > 0) {
    heal(n);
    return;
  }
  if (n == 0) return;
  // Defeat is sampled before the damage so that the cinematic opens only on the change into
  // defeat.
  const bool wasDefeated = isDefeated();
  takeDamage(-n);
  const bool focus = play().focusActor == this;
  if (focus) play().damageFlashTime = 500;
  if (!wasDefeated && isDefeated()) {
    // A hop takes no other state: a defeat ends it where it is.
    if (state == 18) setState(0);
    setState(14);
    // setState(14) runs onDefeatEntered, which may already have announced the defeat, so the flag
    // is checked again here.
    if (focus && state == 14 && !defeatAnnounced) {
      defeatAnnounced = true;
      cGame::openCinematic(0x7FFFFFFF, defeatCinematic, 0);
    }
  }
}

void cActorMC::kill() {
  // A character's footprint measures pixels: it covers no collision cells.
  clearFootprintBlocking();
  flags |= ActorFlags::KILLED;
  hp = 0;
  if (state == 18) setState(0);
  setState(14);
  enemyCount = breakableCount = moverCount = otherCount = 0;
}

bool cActorMC::enterHit(int32_t hitKind, int32_t direction, int32_t damage) {
  // A second hit during a hit, or a hit on a defeated character, is refused before any damage is
  // taken.
  if (state == 100 || isDefeated()) return false;
  takeDamage(damage);
  actionCode = hitKind;
  // setState keeps state 11 while pushing, yet the damage and actionCode still apply and the
  // result is true.
  setState(100);
  hitDirection = direction;
  if (linkedActor != nullptr && linkedActor->isParam13Set()) {
    linkedActor->putDownBeside(this);
    linkedActor = nullptr;
  }
  return true;
}

bool cActorMC::startHop(int32_t px, int32_t py) {
  // A hop cannot restart while one is running. A null targetPoint keeps the old target.
  if (state == 18) return false;
  if (targetPoint != nullptr) {
    targetPoint->set(0, px);
    targetPoint->set(1, py);
  }
  setState(18);
  return true;
}

void cActorMC::releaseBlock() {
  if (pushable != nullptr) pushable->setParam(0, 0);
  cGame::stopSound(blockSound);
}

void cActorMC::onDefeatEntered() {
  defeatAnnounced = false;
  announceDefeatIfEnded();
}

void cActorMC::announceDefeatIfEnded() {
  if (defeatAnnounced || !isAnimEnded()) return;
  defeatAnnounced = true;
  if (cGame::isProgressAt3Or7()) {
    cGame::showCaption(400, 120, defeatCaption);
    cGame::startTimedCaption(defeatCaption);
  } else {
    cGame::openCinematic(0x7FFFFFFF, defeatCinematic, 0);
  }
}

void cActorMC::setState(int32_t s) {
  // In side view no state changes happen here.
  if (sideViewMode()) return;
  if (state == 18 && s != 0) return;
  // The same state with the same facing is the per-frame path, so only the speeds are updated.
  if (s == state && facing == stateFacing) {
    applySpeedRule();
    return;
  }
  switch (s) {
    case 24:
      stateTimer = 1000;
      break;
    case 13:
      stateTimer = 500;
      break;
    case 100:
      // A hit while pushing is taken without letting go.
      if (state == 11) return;
      stateBeforeHit = state;
      if (state == 10) releaseBlock();
      break;
    case 11:
      if (pushable != nullptr) {
        const int32_t side = pushable->param(4);
        const int32_t mask = pushable->param(3);
        // actionCode 0 marks a push whose side and mask pair up, and 1 marks any other.
        // playStateAnim uses it to pick the 80 row or the 72 row for state 11.
        const bool matches = (side == 4 && mask == DirectionMask::DOWN) || (side == 1 && mask == DirectionMask::RIGHT) ||
                             (side == 2 && mask == DirectionMask::LEFT) || (side == 8 && mask == DirectionMask::UP);
        actionCode = matches ? 0 : 1;
      }
      break;
    case 8:
      // State 8 is replaced by whatever chooseAttack returns, so the state that is set can be
      // other than 8.
      s = chooseAttack();
      break;
    case 10:
      // A character whose ability flags forbid attacking and pushing cannot take hold of a block.
      if ((abilityFlags & mayNotAttackOrPush) != 0) return;
      break;
    default:
      break;
  }
  // Leaving a held or pushed block for standing, resting or carrying releases it and stops the
  // block sound.
  if ((s == 108 || s == 0 || s == 9) && (state == 10 || state == 11)) releaseBlock();
  const bool enteringDefeat = s == 14 && state != 14;
  if (enteringDefeat) onDefeatEntered();
  state = s;
  playCurrentStateAnim();
  // State 4 keeps the facing it stopped with, so a new facing pressed while stopping counts as a
  // change.
  if (s != 4) stateFacing = facing;
  applySpeedRule();
}

void cActorMC::applySpeedRule() {
  const bool diagonal = hasVertical(facing) && hasHorizontal(facing);
  // Diagonals get lower caps on each axis. For example, state 3 from rest facing RIGHT goes to 90,
  // while facing RIGHT|DOWN goes to 60 on both axes.
  const int32_t walkCap = diagonal ? 60 : 90;
  const int32_t slowCap = diagonal ? 46 : 70;
  switch (state) {
    case 3:
      speedX = walkAxis(speedX, hasHorizontal(facing), 90, walkCap);
      speedY = walkAxis(speedY, hasVertical(facing), 90, walkCap);
      break;
    case 4:
      speedX = std::min(std::max(speedX - 60, 0), walkCap);
      speedY = std::min(std::max(speedY - 60, 0), walkCap);
      break;
    case 7:
    case 12:
    case 109:
      speedX = walkAxis(speedX, hasHorizontal(facing), 100, slowCap);
      speedY = walkAxis(speedY, hasVertical(facing), 100, slowCap);
      break;
    case 8:
      updateFacingAndAction();
      speedX = speedY = 0;
      break;
    case 10:
    case 11:
      if (pushable != nullptr) pushable->placeBeside(this);
      speedX = speedY = 0;
      break;
    default:
      speedX = speedY = 0;
      break;
  }
  // sinceAction stops growing once it passes 1500.
  if (sinceAction < 1501) sinceAction += loop().timeStep;
}

// --- the damage-over-time timer

void cActorMC::clearDamageTimer() {
  // Clears the timer and its source, and puts damageInterval back to its resting value.
  damageTimeLeft = 0;
  damageElapsed = 0;
  damageInterval = noInterval;
  damageSource = 0;
}

bool cActorMC::startDamageTimer(int32_t interval) {
  // A zero or negative interval is refused, and so is a call while a hit is running.
  if (interval < 1 || state == 100) return false;
  damageSource = 0;
  // Elapsed time restarts only if the timer had run out, so a refresh keeps the tick phase while
  // renewing the 1000 ms.
  if (damageTimeLeft <= 0) damageElapsed = 0;
  damageTimeLeft = 1000;
  // Of several sources, the shortest interval wins until the timer runs out.
  damageInterval = std::min(damageInterval, interval);
  return true;
}

void cActorMC::tickDamageTimer() {
  if (isDefeated() || damageTimeLeft <= 0) return;
  const int32_t step = loop().timeStep;
  damageTimeLeft -= step;
  const int32_t old = damageElapsed;
  damageElapsed += step;
  // Wrapped well below int32 overflow.
  if (damageElapsed >= 0x3FFFFFFF) damageElapsed = 0;
  const int32_t interval = findInventorySlot(15) >= 0 ? 1000 : damageInterval;
  // A tick fires when elapsed crosses a multiple of the interval. With interval 300, elapsed going
  // from 290 to 310 crosses one.
  if (interval > 0 && damageElapsed / interval != old / interval) {
    if (hp < 2) {
      // The last hit point is taken by a real hit (enterHit), which also ends the interval.
      enterHit(0, facing, 1);
      damageInterval = noInterval;
    } else {
      takeDamage(1);
    }
  }
  if (damageTimeLeft <= 0) damageInterval = noInterval;
}

// --- companions

void cActorMC::attachCompanion(cActorMC* actor, int32_t companionId) {
  // Bit 0 of param 2 marks following, and param 6 keeps the companion's id for reset.
  setParam(2, param(2) | 1);
  setParam(6, companionId);
  companion = actor;
}

void cActorMC::detachCompanion() {
  setParam(2, param(2) & ~1);
  setParam(6, -1);
  companion = nullptr;
}

// The focus character never follows, even with the bit set.
bool cActorMC::followsCompanion() { return (param(2) & 1) != 0 && !isFocusCharacter(); }

void cActorMC::setRunDirection(int32_t d) {
  homeDirection = d;
  dirX = d;
}

bool cActorMC::hasSideViewAction(int32_t which) { return which == 0 ? contactFlagA : contactFlagB; }

// --- facing

void cActorMC::setDirFromMask(int32_t mask) {
  // An axis with no bit in the mask keeps its old sign.
  if ((mask & DirectionMask::LEFT) != 0) dirX = -1;
  else if ((mask & DirectionMask::RIGHT) != 0) dirX = 1;
  if ((mask & DirectionMask::UP) != 0) dirY = -1;
  else if ((mask & DirectionMask::DOWN) != 0) dirY = 1;
}

void cActorMC::setFacing(int32_t mask) {
  facing = mask;
  setDirFromMask(mask);
}

void cActorMC::setFacingSingleAxis(int32_t mask, bool noVertical) {
  // Horizontal wins over vertical, and vertical is taken only when allowed. If neither is taken,
  // facing is unchanged but both signs are zero.
  dirX = dirY = 0;
  if (hasHorizontal(mask)) {
    facing = mask & (DirectionMask::LEFT | DirectionMask::RIGHT);
    dirX = (mask & DirectionMask::LEFT) != 0 ? -1 : 1;
  } else if (!noVertical && hasVertical(mask)) {
    facing = mask & (DirectionMask::UP | DirectionMask::DOWN);
    dirY = (mask & DirectionMask::UP) != 0 ? -1 : 1;
  }
}

// A released direction stops its own axis; the other axis keeps going.
void cActorMC::setFacingKeepAxis(int32_t mask) {
  if ((mask & DirectionMask::LEFT) != 0 && dirX < 0) {
    dirX = 0;
    facing &= ~DirectionMask::LEFT;
  }
  if ((mask & DirectionMask::RIGHT) != 0 && dirX > 0) {
    dirX = 0;
    facing &= ~DirectionMask::RIGHT;
  }
  if ((mask & DirectionMask::UP) != 0 && dirY < 0) {
    dirY = 0;
    facing &= ~DirectionMask::UP;
  }
  if ((mask & DirectionMask::DOWN) != 0 && dirY > 0) {
    dirY = 0;
    facing &= ~DirectionMask::DOWN;
  }
}

int32_t cActorMC::horizontalFacing() const { return facing & (DirectionMask::LEFT | DirectionMask::RIGHT); }

int32_t cActorMC::oppositeHorizontalFacing() const {
  return (facing & DirectionMask::LEFT) != 0 ? DirectionMask::RIGHT : DirectionMask::LEFT;
}

int32_t cActorMC::isFacingRight() const {
  if ((facing & DirectionMask::LEFT) != 0) return 0;
  // Same rule as rightOf in the animation code: 0 when LEFT is set or the mask is empty, and 1
  // otherwise.
  return (facing & (DirectionMask::RIGHT | DirectionMask::UP | DirectionMask::DOWN)) != 0 ? 1 : 0;
}

int32_t cActorMC::facingIndex() const {
  // Same order as facingIndexOf: up, left, down, right, with 2 when facing is empty.
  if ((facing & DirectionMask::UP) != 0) return 0;
  if ((facing & DirectionMask::DOWN) != 0) return 2;
  if ((facing & DirectionMask::LEFT) != 0) return 1;
  if ((facing & DirectionMask::RIGHT) != 0) return 3;
  return 2;
}
