// The player character's states: keys into walking and stopping, the speed
// rule, refusals, hits, the damage timer, following, defeat and the
// animation chosen for each state.
#include "tests/game/world/player_fixture.h"

namespace {

using namespace playertest;

// Each test runs in the 40 x 20 open room, so a character made at (400, 300) stands in cell (12,
// 9), far from the wall cells around the edge.
class PlayerStatesTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    makeOpenRoom();
  }
};

// tap() sets the key as pressed and released in one frame with nothing held, so the character only
// faces the key. Walking needs a frame where the key is held and not newly pressed. Letting go
// then steps down through states 4 and 5 to 0.
TEST_F(PlayerStatesTest, ATapTurnsAHoldWalksAndAReleaseSlowsDownThenStands) {
  cActorMC* player = makePlayer(400, 300);
  tap(RIGHT);
  frame(player);
  EXPECT_EQ(player->facing, DirectionMask::RIGHT);
  EXPECT_EQ(player->state, 0);
  EXPECT_EQ(player->getPixelX(), 400) << "a tap turns on the spot";

  // Pressed and held in the same frame still counts as the press, which only turns, as the tap
  // did.
  setKeys({RIGHT}, {RIGHT});
  frame(player);
  EXPECT_EQ(player->state, 0) << "the press itself only turns";
  setKeys({}, {RIGHT});
  frame(player);
  // Held alone gives state 3 with 90 on the facing axis and 0 on the other, the first row of the
  // speed rule table below.
  EXPECT_EQ(player->state, 3);
  EXPECT_EQ(player->speedX, 90);
  EXPECT_EQ(player->speedY, 0);
  EXPECT_GT(player->getPixelX(), 400);

  // All keys released: each frame's state is kept to show the path from walking back to standing.
  std::vector<int32_t> states;
  setKeys({}, {});
  for (int i = 0; i < 4; ++i) {
    frame(player);
    states.push_back(player->state);
  }
  // Traced: the first released frame enters 4 and takes 60 off 90, leaving 30; the next takes it
  // to 0, so the state is 5 for exactly one frame and then 0 from then on.
  EXPECT_EQ(states, (std::vector<int32_t>{4, 5, 0, 0})) << "90 - 60 = 30, then 0 stops; one frame of 5";
}

// setState(3) and then setState(4) make the character slow down from a walk without any keys,
// while a creature waits 100 px to its right. The loop stops as soon as state 9 appears, so a
// later frame cannot move it out of guard before the check.
TEST_F(PlayerStatesTest, StoppingNearACreatureGuards) {
  cActorMC* player = makePlayer(400, 300);
  makeCreature(500, 300);
  player->setState(3);
  player->setState(4);
  for (int i = 0; i < 3 && player->state != 9; ++i) frame(player);
  EXPECT_EQ(player->state, 9);
}

// setState is called directly with no frame, so the speeds checked are the ones setState itself
// sets from the state, the facing and the speed it finds.
TEST_F(PlayerStatesTest, TheSpeedRuleByStateAndFacing) {
  struct Case {
    int32_t state, facing, startSpeed, speedX, speedY;
  };
  const int32_t diagonal = DirectionMask::UP | DirectionMask::RIGHT;
  // How to read the rows: state 3 gives 90 straight or 60 per axis on a diagonal. State 4 takes 60
  // off the starting speed on both axes and stops at 0, so 90 gives 30, 100 gives 40 and 40 gives
  // 0, even when facing straight. State 12 gives 70 straight or 46 per axis, and state 15 stops.
  for (const Case& c : {Case{3, DirectionMask::RIGHT, 0, 90, 0}, Case{3, diagonal, 0, 60, 60},
                        Case{3, DirectionMask::UP, 50, 0, 90}, Case{4, DirectionMask::RIGHT, 90, 30, 30},
                        Case{4, diagonal, 100, 40, 40}, Case{4, DirectionMask::RIGHT, 40, 0, 0},
                        Case{12, DirectionMask::LEFT, 0, 70, 0}, Case{12, diagonal, 0, 46, 46},
                        Case{109, DirectionMask::DOWN, 0, 0, 70}, Case{15, DirectionMask::RIGHT, 90, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " facing " << c.facing);
    cActorMC* player = makePlayer(400, 300);
    player->facing = c.facing;
    player->speedX = player->speedY = c.startSpeed;
    player->setState(c.state);
    EXPECT_EQ(player->speedX, c.speedX);
    EXPECT_EQ(player->speedY, c.speedY);
    // Each case's character is killed before the next case makes a new one at the same pixel.
    player->kill();
  }
}

// Up and right held together: after two frames the walk runs at 60 on each axis, the diagonal row
// of the speed rule, not 90.
TEST_F(PlayerStatesTest, WalkingDiagonallyIsCappedAtSixty) {
  cActorMC* player = makePlayer(400, 300);
  setKeys({}, {UP, RIGHT});
  frame(player);
  frame(player);
  EXPECT_EQ(player->state, 3);
  EXPECT_EQ(player->speedX, 60);
  EXPECT_EQ(player->speedY, 60);
}

// A hop 20 px away starts state 18. While in it, a second startHop returns false and setState(3)
// is ignored. Only setState(0) leaves the hop.
TEST_F(PlayerStatesTest, RefusedChanges) {
  cActorMC* player = makePlayer(400, 300);
  ASSERT_TRUE(player->startHop(420, 300));
  EXPECT_EQ(player->state, 18);
  EXPECT_FALSE(player->startHop(500, 300));
  player->setState(3);
  EXPECT_EQ(player->state, 18) << "a hop only ends in state 0";
  player->setState(0);
  EXPECT_EQ(player->state, 0);

  // abilityFlags decides whether state 10 may be entered: with value 1 it is refused and the
  // character stays in 0, with value 2 it is taken.
  player->abilityFlags = 1;
  player->setState(10);
  EXPECT_EQ(player->state, 0) << "may not push";
  player->abilityFlags = 2;
  player->setState(10);
  EXPECT_EQ(player->state, 10);

  // In state 11, enterHit returns true and takes the 10 points from 100, but the state stays 11.
  player->setState(11);
  EXPECT_TRUE(player->enterHit(1, DirectionMask::LEFT, 10));
  EXPECT_EQ(player->state, 11) << "a hit while pushing keeps pushing";
  EXPECT_EQ(player->hp, 90) << "but takes its damage";
}

// The block is a mover 60 px to the right, its param 0 set to 1 and referenced as the character's
// pushable. A hit while pushing it sets that param back to 0, moves to state 100 and remembers 10
// in stateBeforeHit.
TEST_F(PlayerStatesTest, AHitWhileHoldingABlockReleasesItThenKnocksBack) {
  cActorMC* player = makePlayer(400, 300);
  cActor* block = makeActor(ActorKind::MOVER, 460, 300);
  block->setParams(newIntArray(8), 8);
  block->setParam(0, 1);
  player->pushable = block;
  player->setState(10);
  ASSERT_TRUE(player->enterHit(0, DirectionMask::LEFT, 5));
  EXPECT_EQ(player->state, 100);
  EXPECT_EQ(player->stateBeforeHit, 10);
  EXPECT_EQ(block->param(0), 0) << "released";
  // The hit came with LEFT, so the next frame moves the character to the left of 400.
  frame(player);
  EXPECT_LT(player->getPixelX(), 400) << "pushed along the hit";
  // While in state 100, a second enterHit returns false and changes nothing.
  EXPECT_FALSE(player->enterHit(0, DirectionMask::LEFT, 5)) << "no second hit while hit";
}

// From (400, 300) to (440, 340) the first frame covers half of the 40 px on each axis, giving
// (420, 320). Later frames close the rest, and the hop ends at the target itself. The loop is
// capped at 10 frames in case state 18 never ends.
TEST_F(PlayerStatesTest, HopHalvesTheWayAndEndsOnlyCloseVertically) {
  cActorMC* player = makePlayer(400, 300);
  player->startHop(440, 340);
  frame(player);
  EXPECT_EQ(player->getPixelX(), 420);
  EXPECT_EQ(player->getPixelY(), 320);
  for (int i = 0; i < 10 && player->state == 18; ++i) frame(player);
  EXPECT_EQ(player->state, 0);
  EXPECT_EQ(player->getPixelX(), 440);
  EXPECT_EQ(player->getPixelY(), 340);
}

// A 100 ms damage interval: 62 ms is short of it and nothing happens. At 124 ms one interval has
// passed, the last hit point goes, and the character is knocked into state 100 with actionCode 0.
// The interval becomes 0x7FFFFFFF, the int32 maximum, which the elapsed clock will not reach.
TEST_F(PlayerStatesTest, ADamageTickWithOneHitPointKnocksDownAndEndsTheTimer) {
  cActorMC* player = makePlayer(400, 300);
  player->hp = 1;
  ASSERT_TRUE(player->startDamageTimer(100));
  frame(player, 62);
  EXPECT_EQ(player->state, 0);
  frame(player, 62);  // 124 ms: the first whole interval
  EXPECT_EQ(player->state, 100);
  EXPECT_EQ(player->actionCode, 0);
  EXPECT_EQ(player->hp, 0);
  EXPECT_EQ(player->damageInterval, 0x7FFFFFFF);
}

// An interval of 0 is refused. A second start while the timer runs keeps the smaller of 300 and
// 500, reads 1000 ms left, and does not reset the elapsed 200 ms. Another 200 ms takes elapsed to
// 400, past 300, so exactly one point is lost (100 to 99).
TEST_F(PlayerStatesTest, ASecondDamageStartKeepsTheShorterIntervalAndTheClock) {
  cActorMC* player = makePlayer(400, 300);
  EXPECT_FALSE(player->startDamageTimer(0));
  ASSERT_TRUE(player->startDamageTimer(300));
  frame(player, 200);
  EXPECT_EQ(player->damageElapsed, 200);
  ASSERT_TRUE(player->startDamageTimer(500));
  EXPECT_EQ(player->damageInterval, 300);
  EXPECT_EQ(player->damageTimeLeft, 1000);
  EXPECT_EQ(player->damageElapsed, 200) << "the elapsed clock runs on";
  frame(player, 200);
  EXPECT_EQ(player->hp, 99) << "one point at 300 ms";
  player->setState(100);
  EXPECT_FALSE(player->startDamageTimer(100)) << "refused while hit";
}

// The follower is partner 1 and not the focus, and is linked to the leader 200 px to its left.
// Following starts beyond 128 px and stops within 64 px. At distances between the two the current
// state holds: 100 px away a stopped follower stays stopped, and 130 px away it starts again.
TEST_F(PlayerStatesTest, FollowingStartsPast128AndStopsWithin64) {
  cActorMC* leader = makePlayer(400, 300, 0, true, 1);
  cActorMC* follower = makePlayer(600, 300, 1, false, 2);
  follower->attachCompanion(leader, 1);
  frame(follower);
  EXPECT_EQ(follower->state, 21) << "200 px away";
  const int32_t before = follower->getPixelX();
  frame(follower);
  EXPECT_EQ(follower->facing, DirectionMask::LEFT);
  EXPECT_EQ(before - follower->getPixelX(), 19) << "300 px a second: 18.6 px a frame";
  // setX takes 8.8 fixed point, the same << 8 that makePlayer uses for its position.
  follower->setX(460 << 8);
  frame(follower);
  EXPECT_EQ(follower->state, 0) << "60 px away";
  follower->setX(500 << 8);
  frame(follower);
  EXPECT_EQ(follower->state, 0) << "100 px: still close enough";
  follower->setX(530 << 8);
  frame(follower);
  EXPECT_EQ(follower->state, 21);
}

// Partner 0 takes its animation from playStateAnim and any other partner from playStateAnimAlt.
// lastAnim is set to -1 first, so a match shows the call itself wrote it. Loops of -1 mark
// repeating states (0, 3, 4, 9, 10, 11, 12) and 1 marks the ones played once. The same state can
// map to different animations by facing (state 12 left 18, up 19) or by actionCode (state 11 up:
// 72 with 1, 80 with 0).
TEST_F(PlayerStatesTest, TheAnimationOfEachStateFacingAndPartner) {
  struct Case {
    int32_t partner, state, facing, actionCode, anim, loops;
  };
  const int32_t L = DirectionMask::LEFT, R = DirectionMask::RIGHT, U = DirectionMask::UP, D = DirectionMask::DOWN;
  for (const Case& c : {Case{0, 0, U, 0, 0, -1},     Case{0, 0, R, 0, 3, -1},    Case{0, 3, L, 0, 13, -1},
                        Case{0, 4, D, 0, 6, -1},     Case{0, 12, L, 0, 18, -1},  Case{0, 12, U, 0, 19, -1},
                        Case{0, 9, R, 0, 17, -1},    Case{0, 10, R, 0, 79, -1},  Case{0, 11, U, 1, 72, -1},
                        Case{0, 11, U, 0, 80, -1},   Case{0, 13, L, 0, 38, 1},   Case{0, 15, R, 0, 41, 1},
                        Case{0, 100, R, 1, 35, 1},   Case{0, 100, L, 2, 38, 1},  Case{0, 103, R, 0, 55, 1},
                        Case{0, 107, L, 0, 100, 1},  Case{0, 110, R, 0, 107, 1}, Case{1, 3, R, 0, 11, -1},
                        Case{1, 12, U, 0, 8, -1},    Case{1, 9, R, 0, 3, -1},    Case{1, 13, R, 0, 29, 1},
                        Case{1, 100, L, 0, 26, 1},   Case{1, 15, L, 0, 32, 1},   Case{1, 107, L, 0, 1, 1},
                        Case{1, 110, R, 0, 3, 1}}) {
    SCOPED_TRACE(testing::Message() << "partner " << c.partner << " state " << c.state << " facing " << c.facing);
    cActorMC* player = makePlayer(400, 300, c.partner, false);
    player->actionCode = c.actionCode;
    player->lastAnim = -1;
    if (c.partner == 0) player->playStateAnim(c.state, c.facing);
    else player->playStateAnimAlt(c.state, c.facing);
    EXPECT_EQ(player->lastAnim, c.anim);
    EXPECT_EQ(player->lastAnimLoops, c.loops);
    // The animation must also reach the character's player member, not only the recorded lastAnim.
    EXPECT_EQ(player->player->anim, c.anim);
    player->kill();
  }
}

// getActionAnim maps actionCode and facing to an animation number; the table checks the listed
// pairs.
TEST_F(PlayerStatesTest, TheActionAnimations) {
  struct Case {
    int32_t code, facing, anim;
  };
  for (const Case& c : {Case{199, DirectionMask::LEFT, 16}, Case{200, DirectionMask::LEFT, 20},
                        Case{202, DirectionMask::RIGHT, 26}, Case{203, DirectionMask::UP, 27},
                        Case{204, DirectionMask::RIGHT, 29}, Case{205, DirectionMask::LEFT, 60},
                        Case{300, DirectionMask::DOWN, 17}, Case{250, DirectionMask::RIGHT, 4},
                        Case{301, DirectionMask::LEFT, 0}}) {
    cActorMC* player = makePlayer(400, 300, 0, false);
    player->actionCode = c.code;
    player->facing = c.facing;
    EXPECT_EQ(player->getActionAnim(), c.anim) << c.code;
    player->kill();
  }
}

// A 100-point hit on 100 hit points enters state 100 and does not open the cinematic at once.
// Frames run, at most 60, until it opens, by which point the state has reached 14.
TEST_F(PlayerStatesTest, DefeatOpensItsCinematicOnceTheDefeatHasPlayedOut) {
  cActorMC* player = makePlayer(400, 300);
  player->enterHit(0, DirectionMask::LEFT, 100);
  EXPECT_EQ(player->state, 100);
  EXPECT_FALSE(cGame::isCinematicActive());
  for (int i = 0; i < 60 && !cGame::isCinematicActive(); ++i) frame(player);
  EXPECT_EQ(player->state, 14) << "hit, knocked down, defeated";
  EXPECT_EQ(cGame::cinematicKind(), 2);
  // A second opening would start the screen's clock again.
  storyStatics().cGameCinematic.cinematicElapsed = 123;
  for (int i = 0; i < 20; ++i) frame(player);
  EXPECT_EQ(storyStatics().cGameCinematic.cinematicElapsed, 123) << "opened once";
}

// Walking loops, so its animation never ends on its own. Entering state 14 during it must still
// open the cinematic within 20 frames.
TEST_F(PlayerStatesTest, ADefeatEnteredDuringALoopingAnimationStillOpensItsCinematic) {
  cActorMC* player = makePlayer(400, 300);
  player->setState(3);  // walking loops for ever
  player->hp = 0;
  player->setState(14);
  EXPECT_FALSE(cGame::isCinematicActive());
  for (int i = 0; i < 20 && !cGame::isCinematicActive(); ++i) frame(player);
  EXPECT_EQ(cGame::cinematicKind(), 2);
}

// addHealth on the focus: -30 leaves 70 and starts a 500 ms damage flash. +50 stops at 100, the
// maximum the fixture gives. -200 stops at 0 and enters state 14 and cinematic 2 in the same call,
// with no frame run. After that, +10 is ignored.
TEST_F(PlayerStatesTest, DamageToTheFocusFlashesAndADefeatOpensTheCinematic) {
  cActorMC* player = makePlayer(400, 300);
  player->addHealth(-30);
  EXPECT_EQ(player->hp, 70);
  EXPECT_EQ(play().damageFlashTime, 500);
  player->addHealth(50);
  EXPECT_EQ(player->hp, 100) << "capped at the maximum";
  player->addHealth(-200);
  EXPECT_EQ(player->hp, 0);
  EXPECT_EQ(player->state, 14);
  EXPECT_EQ(cGame::cinematicKind(), 2);
  player->addHealth(10);
  EXPECT_EQ(player->hp, 0) << "no healing once defeated";
}

TEST_F(PlayerStatesTest, ADefeatDuringAHopEndsTheHop) {
  // Each pass clears the actor lists and closes the cinematic so that the second pass starts from
  // nothing. The cinematic is checked only on the lethal-damage pass.
  for (const bool byKill : {false, true}) {
    SCOPED_TRACE(byKill ? "taken out of play" : "lethal damage");
    cActor::initLists();
    cGame::closeCinematic();
    cActorMC* player = makePlayer(400, 300);
    ASSERT_TRUE(player->startHop(440, 340));
    if (byKill) player->kill();
    else player->addHealth(-200);
    EXPECT_EQ(player->hp, 0);
    EXPECT_EQ(player->state, 14) << "no walking on with no health";
    if (!byKill) {
      EXPECT_TRUE(cGame::isCinematicActive());
      EXPECT_EQ(cGame::cinematicKind(), 2);
    }
  }
}

// With abilityFlags 1 and nothing breakable in the open room, setState(8) becomes state 22
// instead. With flags 2, state 8 is kept.
TEST_F(PlayerStatesTest, ACharacterThatMayNotAttackShootsOrBreaksInstead) {
  cActorMC* player = makePlayer(400, 300);
  player->abilityFlags = 1;
  player->setState(8);
  EXPECT_EQ(player->state, 22) << "nothing to break: a shot";
  player->setState(0);
  player->abilityFlags = 2;
  player->setState(8);
  EXPECT_EQ(player->state, 8) << "another bit: an attack";
}

// The focus character has a collectible in reach, so its update sets interactionAvailable.
// Updating the partner, with nothing in reach, leaves the flag set because the partner's update
// does not write it.
TEST_F(PlayerStatesTest, OnlyTheFocusCharacterTellsTheHudWhatIsInReach) {
  cActorMC* focus = makePlayer(400, 300, 0, true, 1);
  cActorMC* partner = makePlayer(600, 300, 1, false, 2);
  focus->hotspotInReach = makeActor(ActorKind::COLLECTIBLE, 400, 300);
  frame(focus);
  EXPECT_TRUE(play().interactionAvailable);
  frame(partner);
  EXPECT_TRUE(play().interactionAvailable) << "the partner has nothing in reach, but is not asked";
}

TEST_F(PlayerStatesTest, KillingThePlayerLeavesTheCollisionMapAlone) {
  cActorMC* player = makePlayer(400, 300);
  // Every cell of the collision map is filled with '4', and its picture is compared before and
  // after the kill. The picture must not change, and the four actor counts must add up to 0.
  installCollisionMap(std::vector<std::string>(20, std::string(40, '4')));
  const auto before = worldkit::collisionMapPicture();
  player->kill();
  EXPECT_EQ(worldkit::collisionMapPicture(), before);
  EXPECT_TRUE(player->isKilled());
  EXPECT_EQ(player->state, 14);
  EXPECT_EQ(player->enemyCount + player->breakableCount + player->moverCount + player->otherCount, 0);
}

// Items 1 to 3 each heal 20 % of the maximum. Slot 0 holds item 1 with a count of 0, and item 2 is
// added once. The HASH key heals with the first of items 1 to 3 that still has a count: item 2, 20
// % of 100, so 50 becomes 70. Its slot is emptied because its count ran out, and item 1's empty
// entry stays in slot 0.
TEST_F(PlayerStatesTest, HealingUsesTheFirstOfItemsOneToThreeWithACount) {
  IntArray* record = newIntArray(7);
  record->set(5, 1);   // amount
  record->set(6, 20);  // value: 20 % of the maximum
  for (int32_t id : {1, 2, 3}) cGame::setItemRecord(record, id);
  cActorMC* player = makePlayer(400, 300);
  player->hp = 50;
  IntArray* usedUp = newIntArray(2);
  usedUp->set(0, 1);
  player->items->set(0, usedUp);
  player->addItem(2, 1, false);
  tap(HASH);
  frame(player);
  EXPECT_EQ(player->hp, 70) << "item 1 has no count left: item 2 heals";
  EXPECT_EQ(player->findInventorySlot(2), -1) << "its last one used";
  EXPECT_EQ(player->findInventorySlot(1), 0);
}

// Only 2 params, while the side view reads up to index 8. Reading past the end gives 0 and does
// not grow the array. sideViewMode lives in shared statics, so it is set back at the end, and
// EXPECT failures do not stop that line from running.
TEST_F(PlayerStatesTest, ACharacterWithFewerParamsThanTheSideViewReadsGetsZeros) {
  IntArray* position = newIntArray(3);
  cActorMC* player = cActorMC::create(ActorKind::PLAYER, 0, position);
  player->params = newIntArray(2);
  player->paramCount = 2;
  player->hp = 10;
  cGame::setFocusActor(player);
  shellStatics().cGameProgress.sideViewMode = true;
  player->reset();
  frame(player);
  frame(player);
  EXPECT_EQ(player->param(8), 0);
  EXPECT_EQ(player->params->length(), 2);
  shellStatics().cGameProgress.sideViewMode = false;
}

}  // namespace
