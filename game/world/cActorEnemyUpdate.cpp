// The creature's frame: wake bit, wearing out, sight, and one step of its
// state machine; the states' entry actions.
#include <algorithm>

#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/world/cActorEnemy.h"
#include "game/world/cActorMC.h"
#include "runtime/lang/Arrays.h"
#include "runtime/object/ObjectFactory.h"

namespace {

// Sprite number for the effect player made when state 106 is entered.
constexpr int32_t effectSprite = 51;
constexpr int32_t defeatSound = 16;
// Index of the shared results entry that counts defeats. It grows by one on the first entry to 666
// only.
constexpr int32_t defeatedResult = 3;
// Param 26 stops growing at this value, so stepChase's test against its own equal constant holds
// from then on.
constexpr int32_t chargeRest = 7000;

// The loop's time step drives the animation players, the wearing-out timer, the charge timer and
// state 22's movement.
int32_t timeStep() { return shellStatics().cGameLoop.timeStep; }

// A null focus counts as not defeated. A main character uses its own isDefeated, and any other
// actor counts as defeated at hp below 1.
bool focusIsDefeated(cActor* focus) {
  if (focus == nullptr) return false;
  if (Object::instanceOf(focus, classid::cActorMC) != 0) return static_cast<cActorMC*>(focus)->isDefeated();
  return focus->hp < 1;
}

}  // namespace

// In state 100 the sprite player is advanced by the loop's frame time directly rather than through
// cActor::animate; the marker player always uses the time step.
void cActorEnemy::animate() {
  if (player != nullptr) {
    if (state == 100) player->update(shellStatics().cGameLoop.frameTime);
    else cActor::animate();
  }
  if (markerPlayer != nullptr) markerPlayer->update(timeStep());
}

// Runs at most once while updatedThisFrame stays set, since the flag is raised before anything
// else. A killed creature already in 104 is not even animated.
void cActorEnemy::update() {
  if (updatedThisFrame) return;
  updatedThisFrame = true;
  if (isKilled() && state == 104) return;
  animate();
  tickBalloon();
  if (!isActive()) return;
  if (hasEffect && effectPlayer != nullptr) effectPlayer->update(timeStep());
  if (state == 100) shownHp = hp;
  // One hp is lost for each whole second that lifeTimer crosses while on screen: at 950 with a
  // step of 100, the seconds go from 0 to 1, so hp drops by one, and never below 0.
  if (wearsOut() && !isDefeated() && isOnScreen()) {
    const int32_t secondsBefore = lifeTimer / 1000;
    lifeTimer += timeStep();
    if (lifeTimer / 1000 != secondsBefore) hp = std::max(hp - 1, 0);
    if (isDefeated()) {
      setState(666, 0);
      hp = 0;
      return;
    }
  }
  // The base speed is reset on every update, so the 120 or 0 that stepChase sets lasts only for
  // the update that sets it.
  walkSpeed = wearsOut() ? 96 : behaviourType() == LEADER ? 90 : 60;
  cActor* focus = focusActor();
  // The cone is traced before the state step, and only while on screen.
  if (hasOption(OPTION_VIEW_CONE) && focus != nullptr && isOnScreen()) traceCone(focus);
  // setState(0) has no entry action, so this only changes the state the step below runs.
  if (focusIsDefeated(focus)) setState(0, 0);
  // When updateMove returns false, nothing else runs on this update, not even following the bound
  // actor.
  if (!updateMove()) return;
  if (!worldStatics().cGamePlay.behavioursEnabled || hasFlag(ActorFlags::HELD)) {
    followBoundActor();
    return;
  }
  stepState();
  applyBehaviour();
  // The charge timer grows by the time step until it reaches chargeRest; entering 16 resets it.
  if (param(26) < chargeRest) setParam(26, param(26) + timeStep());
  followBoundActor();
}

// Runs the entry action for newState and then stores it, so re-entering the current state reruns
// its action. value is read only by 23 and 102, which take it as subState.
void cActorEnemy::setState(int32_t newState, int32_t value) {
  const bool leader = behaviourType() == LEADER;
  switch (newState) {
    case 9:
      setParam(15, leader ? 0 : 300 * (1 + randomRemainder(3)));
      break;
    case 10:
      setParam(17, leader ? 0 : randomBelow(4));
      break;
    case 11:
    case 12:
      if (leader) {
        IntArray* remarks = worldStatics().cActorEnemy.alarmedRemarks;
        // A leader entering 11 or 12 shows a random alarmed remark, but only when the table exists
        // and is not empty.
        if (remarks != nullptr && remarks->length() > 0) {
          setBalloon(remarks->get(cGame::randomInRange(0, remarks->length())), 3000, 0, 0);
        }
      }
      setParam(15, newState == 11 ? 500 * randomRemainder(2) : 300 * (1 + randomRemainder(3)));
      break;
    case 13:
      setParam(15, 300 * (1 + randomRemainder(2)));
      break;
    case 16:
      setParam(26, 0);
      break;
    case 23:
      subState = value;
      if (value == 0) useVariant = 0;
      break;
    case 25:
      // Entry to 25 closes any anchored panel and, for a view-cone carrier, marks the focus HELD
      // before showing balloon 228 for 2000 on param 15.
      if (cGame::isAnchoredPanelActive()) cGame::closeAnchoredPanel();
      if (hasOption(OPTION_VIEW_CONE)) {
        if (cActor* focus = focusActor()) focus->flags |= ActorFlags::HELD;
      }
      setBalloon(228, 3000, 0, 0);
      setParam(15, 2000);
      break;
    case 26:
      subState = 0;
      setParam(15, 500 * (3 + randomRemainder(3)));
      break;
    case 99:
      setParam(15, 2000);
      break;
    case 100:
      // resumeState is what state 14 returns to. Entering 100 while already in 100 overwrites it
      // with 100.
      resumeState = state;
      setParam(15, 500);
      break;
    case 102:
      subState = value;
      setParam(15, 500);
      cGame::playSound(defeatSound, false);
      break;
    case 104:
      setParam(15, 5000);
      break;
    case 106:
      setParam(15, 3000);
      // The effect player is made once and reused; hasEffect follows whether it exists, so a
      // failed allocation leaves the effect off.
      if (effectPlayer == nullptr) effectPlayer = newObject<CVLibPlayer>();
      if (effectPlayer != nullptr) {
        effectPlayer->setSprite(shell::spriteAt(effectSprite));
        effectPlayer->setAnim(0, -1);
      }
      hasEffect = effectPlayer != nullptr;
      break;
    case 666:
      setParam(15, 2000);
      // The kill bookkeeping runs only on the first entry: the KILLED flag, the defeat count
      // (bounded by the results length), the balloon cleared, and the item in param 25 dropped
      // when it is positive. Later entries only reset param 15.
      if (!isKilled()) {
        flags |= ActorFlags::KILLED;
        IntArray* results = shellStatics().cGameShared.results;
        if (results != nullptr && defeatedResult < results->length()) {
          results->set(defeatedResult, results->get(defeatedResult) + 1);
        }
        clearBalloon();
        if (param(25) > 0) cActor::dropItem(param(25), getPixelX(), getPixelY(), 0);
      }
      break;
    default:
      break;
  }
  state = newState;
}

void cActorEnemy::stepState() {
  cActor* focus = focusActor();
  switch (state) {
    case 0:
      if (isDefeated()) {
        setState(104, 0);
      } else if (sees(focus)) {
        // From rest, a creature with no options at all goes straight to 9 when it sees the focus,
        // and any other to 5; a view-cone carrier goes to 25 instead.
        raiseAlert(true, options() == 0 ? 9 : 5);
      } else if (hasOption(OPTION_PATROLS) && param(7) > 0) {
        setState(1, 0);
      } else if (behaviourType() == ORDINARY) {
        setState(105, 0);
      }
      break;
    case 1:
      if (sees(focus)) {
        raiseAlert(true, 5);
      } else if (hasOption(OPTION_PATROLS)) {
        // A patrolNode of 0 means the route is not started, so the target is loaded from node
        // param 7 once. Arrival within 16 pixels moves param 7 to the next node when that node has
        // a position, and then pauses in 13.
        if (patrolNode == 0) {
          if (IntArray* point = cGame::getPathNodePos(param(7))) {
            setParam(10, point->get(0));
            setParam(11, point->get(1));
          }
          patrolNode = param(7);
        }
        faceToward(param(10), param(11), 0);
        if (isNear(param(10), param(11), 16)) {
          const int32_t next = cGame::getPathNodeNext(param(7));
          if (IntArray* point = cGame::getPathNodePos(next)) {
            setParam(7, next);
            setParam(10, point->get(0));
            setParam(11, point->get(1));
          }
          setState(13, 0);
        } else {
          walk(walkSpeed, -1);
        }
      }
      break;
    case 5:
      stepChase();
      break;
    case 9:
      // Once countDown drops below 1 the creature strikes (10) if the line is clear, and otherwise
      // pauses in 12.
      if (!isWithinReach(focus, 80, 32)) {
        setState(5, 0);
      } else if (countDown() < 1) {
        if (hasClearLine(focus, 197)) {
          faceTile(focus);
          setParam(15, 0);
          setState(10, 0);
        } else {
          setState(12, 0);
        }
      }
      break;
    case 10:
      if (isWithinReach(focus, 80, 32) && hasClearLine(focus, 197)) stepStrike();
      if (animationEnded()) setState(5, 0);
      break;
    case 11:
    case 12:
      if (countDown() < 0 && atLastFrame()) setState(5, 0);
      break;
    case 13:
      countDown();
      if (sees(focus)) {
        if (hasOption(OPTION_VIEW_CONE)) {
          faceToward(focus->getPixelX(), focus->getPixelY(), 0);
          setBalloon(227, 3000, 0, 0);
          setState(25, 0);
        } else {
          setState(5, 0);
        }
        // As in raiseAlert, a caller's retreat (26) replaces the state that was just set.
        if (behaviourType() == CALLER) {
          setState(26, 0);
          callReinforcements();
        }
      } else if (param(15) < 0 && atLastFrame()) {
        setState(1, 0);
      }
      break;
    case 14:
      // Moves halfway back toward homePoint in one step, then returns to resumeState with value
      // -1: from x 100 with home at 40 it lands on 70.
      if (homePoint != nullptr) {
        const int32_t px = getPixelX();
        const int32_t py = getPixelY();
        setX((px + (homePoint->get(0) - px) / 2) << 8);
        setY((py + (homePoint->get(1) - py) / 2) << 8);
      }
      setState(resumeState, -1);
      break;
    case 16:
      // The sweep hits on every update that frames 5 to 8 show, walking at 400 each time.
      if (animationFrame() >= 5 && animationFrame() <= 8) {
        stepSweep();
        walk(400, -1);
      }
      if (animationEnded()) {
        faceTile(focus);
        setState(5, 0);
      }
      break;
    case 21:
      stepGrab();
      break;
    case 22:
      if (homePoint != nullptr) {
        const int32_t hx = homePoint->get(0);
        const int32_t hy = homePoint->get(1);
        faceToward(hx, hy, 0);
        // The step is the time step times walkSpeed, in 64 bits, scaled by params 13 and 14 and
        // divided by 1000. Arrival means within 1 pixel of home on both axes.
        const int64_t step = int64_t{timeStep()} * walkSpeed;
        setX(static_cast<int32_t>(x + int64_t{param(13)} * step / 1000));
        setY(static_cast<int32_t>(y + int64_t{param(14)} * step / 1000));
        if (std::abs(getPixelX() - hx) <= 1 && std::abs(getPixelY() - hy) <= 1) {
          if (linkedActor != nullptr) {
            if (getPixelY() < linkedActor->getPixelY()) direction = DirectionMask::DOWN;
            else if (getPixelY() > linkedActor->getPixelY()) direction = DirectionMask::UP;
          }
          // The linked actor's param 2 picks the variant: 1 or 0 enters 23 with that value, and
          // anything else, or no linked actor, leaves the creature in 22.
          const int32_t use = linkedActor == nullptr ? -1
                              : linkedActor->param(2) == 1 ? 1
                              : linkedActor->param(2) == 0 ? 0
                                                           : -1;
          if (use >= 0) setState(23, use);
        }
      }
      break;
    case 23:
      // Each time subState 0 reaches its last frame, a new variant from 0 to 3 is taken from the
      // two low bits of a draw.
      if (subState == 0 && atLastFrame()) useVariant = nextRandom() & 3;
      break;
    case 25:
      if (countDown() < 0 && atLastFrame()) {
        // A view-cone carrier does not change state here; it opens the cinematic and stays in 25.
        if (hasOption(OPTION_VIEW_CONE)) cGame::openCinematic(0x7FFFFFFF, 2, 0);
        else setState(5, 0);
      }
      break;
    case 26:
      if (focus != nullptr) retreatStep(focus->getPixelX(), focus->getPixelY(), walkSpeed * 3);
      break;
    case 99:
      // State 99 first waits for its animation to end, then for countDown to return below zero.
      if (subState == 0) {
        if (animationEnded()) subState = 1;
      } else if (countDown() < 0) {
        setState(5, 0);
      }
      break;
    case 100:
      stepHitReaction();
      break;
    case 102:
      if (countDown() < 0 && animationEnded()) {
        if (isDefeated()) startDying(1);
        else setState(103, 0);
      }
      break;
    case 103:
      if (animationEnded()) setState(5, 0);
      break;
    case 104:
      // State 104 sets HIDDEN on every update and unlinks only with the unlink option.
      flags |= ActorFlags::HIDDEN;
      if (hasOption(OPTION_UNLINK_OUT_OF_PLAY)) unlink();
      break;
    case 105:
      if (sees(focus)) raiseAlert(false, 5);
      break;
    case 106: {
      // While the countdown is positive, a character whose footprint overlaps interactBox and who
      // presses action starts a button interaction, which turns the effect off. At zero or below,
      // the creature goes to 103.
      const int32_t left = countDown();
      if (left > 0) {
        cActorMC* character = focusCharacter();
        if (character != nullptr && cGame::boxesOverlap(interactBox, this, character->footprint, character) &&
            character->actionKeyPressed()) {
          cGame::startButtonInteraction(this);
          hasEffect = false;
        }
      } else {
        setState(103, 0);
        hasEffect = false;
      }
      break;
    }
    case 666:
      // In the last 1000 of its countdown the creature blinks, since HIDDEN is toggled on each
      // update; then it goes to 104.
      if (countDown() < 1) {
        setState(104, 0);
      } else if (param(15) < 1000) {
        flags ^= ActorFlags::HIDDEN;
      }
      break;
    default:  // 3, 15, 107 and any other number have no step
      break;
  }
}
