// The creature against the focus character: the alarm, the chase, the
// strike, the leader's sweep, the grab and the reaction to a blow.
#include <cstdlib>

#include "game/GameStatics.h"
#include "game/shell/cGame.h"
#include "game/shell/cGameStaticsAccess.h"
#include "game/toolkit/CVLibPlayer.h"
#include "game/world/cActorEnemy.h"
#include "game/world/cActorMC.h"
#include "runtime/lang/Arrays.h"

namespace {

// Sound numbers passed to cGame::playSound: defeatSound when a defeated creature starts dying
// after reaction 3, 4, 8, 9 or 10, and barrierBreakSound when the sweep breaks a barrier.
constexpr int32_t defeatSound = 16;
constexpr int32_t barrierBreakSound = 21;
// The level param 26 must reach before a leader may start the sweep (state 16); update adds the
// time step to param 26 until it reaches this, and entering 16 sets it back to 0.
constexpr int32_t chargeRest = 7000;

// The focus is bound to an object other than the creature's own.
bool boundElsewhere(cActor* focus, cActor* own) {
  // False for a null or unbound focus. stepChase passes the creature's own boundActor, so a focus
  // bound to that same object does not count.
  return focus != nullptr && focus->boundActor != nullptr && focus->boundActor != own;
}

}  // namespace

// With the view-cone option and a focus, the creature turns to the focus and enters 25; otherwise
// it enters plainState. When withCallerStep is set, a caller then replaces that state with 26 and
// calls reinforcements, so the first state's entry action still runs.
void cActorEnemy::raiseAlert(bool withCallerStep, int32_t plainState) {
  cActor* focus = focusActor();
  if (behaviourType() == LEADER) cGame::startCaptionSequence();
  if (hasOption(OPTION_VIEW_CONE) && focus != nullptr) {
    faceToward(focus->getPixelX(), focus->getPixelY(), 0);
    setState(25, 0);
  } else {
    setState(plainState, 0);
  }
  if (withCallerStep && behaviourType() == CALLER) {
    setState(26, 0);
    callReinforcements();
  }
}

// Each check below may set a state that a later check overwrites in the same call, so their order
// decides which state wins; for example a leader given 12 by the random pause can still be sent to
// 16.
void cActorEnemy::stepChase() {
  cActor* focus = focusActor();
  if (focus == nullptr) return;
  // Only ordinary creatures that do not wear out chatter, using the shared idleRemarks table.
  if (behaviourType() == ORDINARY && !wearsOut()) chatter(worldStatics().cActorEnemy.idleRemarks, 10);
  if (!wearsOut()) {
    // Within the 80 by 32 box the creature stops walking; it moves to 9 only with a clear line,
    // and otherwise stands still this frame and retries on the next.
    if (isWithinReach(focus, 80, 32) && !boundElsewhere(focus, boundActor)) {
      if (hasClearLine(focus, 197)) setState(9, 0);
      return;
    }
  } else if (isWithinReach(focus, 20, 32)) {
    if (cActorMC* character = focusCharacter()) character->enterHit(1, horizontalFacing(), 8);
    setState(666, 0);
    hp = 0;
    return;
  }
  // Aims at the point halfway between the two on x, at the focus's height, so the approach slants
  // in; it is applied again after each detour below.
  auto faceFocus = [this, focus] { faceToward((getPixelX() + focus->getPixelX()) / 2, focus->getPixelY(), 0); };
  faceFocus();
  // Far off, at an approximate distance of 129 or more, the speed becomes 120, overriding the 60,
  // 90 or 96 that update set this frame.
  if (approximateDistance(focus->getPixelX() - getPixelX(), focus->getPixelY() - getPixelY()) >= 129) walkSpeed = 120;
  // Against a focus bound elsewhere, a non-leader moves at 120 for a narrow binding and stands
  // still for any other. Within 160 by 120 it goes for the grab (21), taking the focus's z when
  // its feet are lower on screen.
  if (boundElsewhere(focus, boundActor) && behaviourType() != LEADER) {
    walkSpeed = isNarrowBinding(focus->bindRecord) ? 120 : 0;
    if (isWithinReach(focus, 160, 120)) {
      setState(21, 0);
      if (getPixelY() > focus->getPixelY()) setZ(focus->z);
    }
  } else if (!wearsOut()) {
    // Both draws are taken every time. The pause (12) needs the mask bits of both draws set, three
    // bits in each, so if nextRandom's bits are uniform this happens about once in 64 calls.
    const int32_t first = nextRandom();
    const int32_t second = nextRandom();
    if ((first & 0x411) == 0x411 && (second & 0x412) == 0x412) setState(12, 0);
  }
  // The sweep needs the rest timer full and the focus within 240 by 60 but outside the 80 by 32
  // strike box; facing is set along the creature's own row.
  if (behaviourType() == LEADER && param(26) >= chargeRest && isWithinReach(focus, 240, 60) &&
      !isWithinReach(focus, 80, 32)) {
    faceToward(focus->getPixelX(), getPixelY(), 0);
    setState(16, 0);
  }
  // Detours are tried only when the walk fails and the state is still 5. There are at most four,
  // each followed by a fresh aim, and the loop stops at the first walk that succeeds.
  if (!walk(walkSpeed, -1) && state == 5) {
    for (int32_t attempt = 0; attempt < 4; ++attempt) {
      detour(walkSpeed);
      faceFocus();
      if (walk(walkSpeed, -1)) break;
    }
  }
}

// Param 17 is set when state 10 is entered: 0 for a leader, randomBelow(4) otherwise. It picks the
// hitting frame (1 for variant 1, else 2) and the blow kind (1 for variant 2, else 0). The hit
// repeats on every update while that frame shows, unless the character is in state 8; when the two
// are under 9 pixels apart on x, the creature also steps along its facing.
void cActorEnemy::stepStrike() {
  cActor* focus = focusActor();
  if (focus == nullptr) return;
  const int32_t variant = param(17);
  const int32_t hitFrame = variant == 1 ? 1 : 2;
  const int32_t blowKind = variant == 2 ? 1 : 0;
  faceTile(focus);
  if (animationFrame() != hitFrame) return;
  cActorMC* character = focusCharacter();
  if (character != nullptr && character->state != 8) character->enterHit(blowKind, horizontalFacing(), 8);
  if (std::abs(getPixelX() - focus->getPixelX()) < 9) walk(2560, horizontalFacing());
}

// Walks the creature's layer, using layer 0 when its layer is negative. Creatures that are neither
// defeated nor dying take blow 3, barriers lose all hp, and awake blocking objects get lift state
// 1; the focus character is tested after the loop.
void cActorEnemy::stepSweep() {
  const int32_t facing = horizontalFacing();
  cActorMC* character = focusCharacter();
  for (cActor* other = layerHead(layer < 0 ? 0 : layer); other != nullptr; other = other->nextInLayer) {
    if (other == this) continue;
    const bool inReach = cGame::isNearInDirection(this, other, facing, 120, 60);
    if (!inReach) continue;
    if (cActorEnemy* creature = asCreature(other)) {
      if (!creature->isDefeated() && !creature->isDying()) creature->takeBlow(3, facing, 5);
    } else if (other->kind == ActorKind::BARRIER) {
      other->hp = 0;
      // A barrier whose param 2 is already 2 gets no new animation or sound, but its hp is still
      // cleared above.
      if (other->param(2) != 2) {
        other->setParam(3, 2);
        other->setParam(1, 18);
        other->setAnim(18, 1);
        cGame::playSound(barrierBreakSound, false);
      }
    } else if (other->kind == ActorKind::BLOCKING_OBJECT && other->isAwakeSensor()) {
      // A resting liftable object breaks as under any other blow; one that
      // is lifted, carried or thrown is the player's.
      other->setLiftState(1);
    }
  }
  // The character is tested apart from the layer walk, with its own enterHit, on every update that
  // the sweep frames run.
  if (character != nullptr && cGame::isNearInDirection(this, character, facing, 120, 60)) {
    character->enterHit(2, facing, 15);
  }
}

// On frames 1 to 4, with a bound object and binding record, the creature slides toward a point 20
// pixels beside the focus's object, level with the focus. Frame 1 copies the binding, frame 2
// takes the focus's z, and frame 4 refreshes entries 0 to 3.
void cActorEnemy::stepGrab() {
  cActor* focus = focusActor();
  if (focus == nullptr) return;
  cActorMC* character = focusCharacter();
  cActor* object = focus->boundActor;
  IntArray* record = focus->bindRecord;
  const int32_t frame = animationFrame();
  if (frame >= 1 && frame <= 4 && object != nullptr && record != nullptr) {
    // Entry 2 of the record is halved and added to the object's x, in 64 bits. When the focus's x
    // lies beyond that, the target is 20 pixels left of the object; otherwise it is 20 pixels
    // right.
    const bool rightOfMiddle = int64_t{record->get(2)} / 2 + object->x < focus->x;
    const int32_t targetX = object->getPixelX() + (rightOfMiddle ? -20 : 20);
    // Half of each gap is closed per update, clamped to 8 pixels: a gap of 30 gives 15, clamped to
    // 8, while a gap of 10 gives 5.
    int32_t dx = (targetX - getPixelX()) / 2;
    int32_t dy = (focus->getPixelY() - getPixelY()) / 2;
    if (std::abs(dx) >= 8) dx = dx > 0 ? 8 : -8;
    if (std::abs(dy) >= 8) dy = dy > 0 ? 8 : -8;
    // While a popup is open and the character's shot target is this creature, the creature holds
    // still.
    const bool heldByPopup = cGame::isPopupActive() && character != nullptr && character->shotTarget == this;
    if (!heldByPopup) {
      // x and y are kept in 256ths of a pixel, as state 14's setX(pixel << 8) shows, so the pixel
      // steps are shifted by 8.
      setX(x + (dx << 8));
      setY(y + (dy << 8));
    }
  }
  if (frame == 2) {
    setZ(focus->z);
  } else if (frame == 4 && record != nullptr) {
    // An existing array is reused, and only entries 0 to 3 are rewritten, so entries 4 and 5 keep
    // what frame 1 stored.
    if (bindRecord == nullptr) bindRecord = newIntArray(6);
    if (bindRecord != nullptr) {
      for (int32_t i = 0; i < 4; ++i) bindRecord->set(i, record->get(i));
    }
  } else if (frame == 1 && boundActor == nullptr && object != nullptr && record != nullptr) {
    IntArray* own = newIntArray(6);
    if (own != nullptr) {
      for (int32_t i = 0; i < 4; ++i) own->set(i, record->get(i));
      own->set(4, object->x);
      own->set(5, object->y);
      bindRecord = own;
      boundActor = object;
    }
    if (character != nullptr && !character->isDefeated()) grabFocus();
  }
  // When the grab ends, the state becomes 10. If the character's grab target is this creature, the
  // popup closes and the timer ring resets.
  if (animationEnded()) {
    setState(10, 0);
    if (character != nullptr && character->grabTarget == this) {
      cGame::closePopup();
      cGame::resetTimerRing();
    }
  }
}

// subState holds the reaction number. While the animation plays, the reaction chooses the
// knock-back. Once it ends, a defeated creature takes its dying path; any other picks a next
// state, and a view-cone carrier with a focus is then sent to 25 unless it is still in 100.
void cActorEnemy::stepHitReaction() {
  const int32_t reaction = subState;
  if (animationEnded()) {
    if (isDefeated()) {
      switch (reaction) {
        // Reactions 3, 8, 9 and 10 die through startDying(1) and reaction 4 through startDying(2).
        // Reaction 12 goes to 108 with palette 0 and KIND_STATE cleared, and any other reaction
        // goes to 102, whose entry plays the defeat sound itself.
        case 3: case 8: case 9: case 10:
          startDying(1);
          cGame::playSound(defeatSound, false);
          break;
        case 4:
          startDying(2);
          cGame::playSound(defeatSound, false);
          break;
        case 12:
          setState(108, 0);
          palette = 0;
          flags &= ~ActorFlags::KIND_STATE;
          break;
        default:
          setState(102, 0);
          break;
      }
      return;
    }
    switch (reaction) {
      case 3: case 4: case 8: case 10:
        // These stay in 100 until countDown returns below zero, which leaves the view-cone step
        // below skipped on earlier frames.
        if (countDown() < 0) setState(103, 0);
        break;
      // setState(15) has no entry action, so the subState of 1 set here survives.
      case 5:
        subState = 1;
        setState(15, 0);
        break;
      case 7:
        setState(99, 0);
        break;
      case 9:
        setState(106, 0);
        break;
      case 12:
        if (countDown() < 0) {
          setState(26, 0);
          palette = 0;
        }
        break;
      default:
        // A leader whose param 18 has reached 4 gets it cleared and pauses in 99 from subState 0.
        // Otherwise a leader goes to 10 and any other creature to 9.
        if (behaviourType() == LEADER && param(18) >= 4) {
          setParam(18, 0);
          setState(99, 0);
          subState = 0;
        } else {
          setState(behaviourType() == LEADER ? 10 : 9, 0);
        }
        break;
    }
    cActor* focus = focusActor();
    if (state != 100 && hasOption(OPTION_VIEW_CONE) && focus != nullptr) {
      faceToward(focus->getPixelX(), focus->getPixelY(), 0);
      setState(25, 0);
    }
    return;
  }
  // The knock-back while the reaction plays.
  const int32_t frame = animationFrame();
  // The push goes opposite pushDirection's horizontal bit, with LEFT tested first; with neither
  // bit set it is 0.
  const int32_t awayFromBlow = (pushDirection & DirectionMask::LEFT) != 0    ? DirectionMask::RIGHT
                               : (pushDirection & DirectionMask::RIGHT) != 0 ? DirectionMask::LEFT
                                                                             : 0;
  switch (reaction) {
    case 4:
      if (frame >= 3 && frame <= 5) walk(6144, awayFromBlow);
      break;
    case 3:
      // A landingY of 0 counts as none. With a landing line at or below the feet, the creature
      // falls and is pushed with falling set for both walks, and from frame 5 its z is 0.
      if (landingY != 0 && landingY >= getPixelY()) {
        falling = true;
        walk(6144, DirectionMask::DOWN);
        walk(7680, pushDirection);
        falling = false;
        if (frame >= 5) setZ(0);
      } else {
        walk(4608, pushDirection);
      }
      break;
    case 8:
      walk(1536, pushDirection);
      break;
    case 6:
      if (frame <= 5) walk(2560, pushDirection);
      break;
    case 12:
      // Reaction 12 can end while still playing: palette resets and the creature goes to 108 if
      // defeated, or to 26 once countDown runs below zero.
      if (countDown() < 0 || isDefeated()) {
        palette = 0;
        if (isDefeated()) {
          setState(108, 0);
          flags &= ~ActorFlags::KIND_STATE;
        } else {
          setState(26, 0);
        }
      }
      break;
    // These reactions have no knock-back; any reaction not listed drifts along pushDirection at
    // 1024.
    case 1: case 5: case 9: case 10:
      break;
    default:
      walk(1024, pushDirection);
      break;
  }
}
