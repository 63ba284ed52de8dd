// Which creatures the player's scan sees, and which of them partner 1's aim
// picks.
#include <gtest/gtest.h>

#include "tests/game/world/creature_fixture.h"

namespace {

// Aim state shared by the scan and the candidate choice lives in the cActorMC statics, reached
// through aim().
class PlayerAimTest : public CreatureFixture {
 protected:
  static cActorMCStatics& aim() { return worldStatics().cActorMC; }
};

TEST_F(PlayerAimTest, TheScanLeavesOutCreaturesThatTakeNoPartInTheFight) {
  struct Case {
    const char* what;
    int32_t state;
    bool seen;
  };
  // Fighting and idle creatures are counted by the scan and put in the target list; states 107 and
  // 666 are left out of both.
  const Case cases[] = {
      {"fighting", 5, true},
      {"idle", 0, true},
      {"subdued: a blow would wake it", 107, false},
      {"dying", 666, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the actor lists so each case's scan sees only that case's hero and creature.
    cActor::initLists();
    cActorMC* hero = makeHero(400, 300);
    hero->facing = DirectionMask::RIGHT;
    cActorEnemy* creature = makeCreature(440, 300);
    creature->state = c.state;
    // The creature stands 40 px to the right of the hero, in the direction it faces and scans.
    hero->scanSurroundings(DirectionMask::RIGHT, 96, 32);
    EXPECT_EQ(hero->enemyCount, c.seen ? 1 : 0);
    EXPECT_EQ(aim().targetCount, c.seen ? 1 : 0);
  }
}

TEST_F(PlayerAimTest, EachCandidateIsHeldAgainstTheOneBeforeIt) {
  // Aimed right (code 0): a candidate is chosen when it is left of the one
  // listed before it.
  struct Case {
    std::vector<int32_t> xs;
    int32_t chosen;
  };
  // Trace for 600, 500, 700: 500 is left of 600 so index 1 is chosen; 700 is not left of 500, so 1
  // stays chosen.
  for (const Case& c : {Case{{500, 700, 600}, 2}, Case{{700, 600, 500}, 2}, Case{{500, 600, 700}, 0},
                        Case{{600, 500, 700}, 1}}) {
    SCOPED_TRACE(testing::Message() << c.xs[0] << ", " << c.xs[1] << ", " << c.xs[2]);
    cActor::initLists();
    cActorMC* hero = makeHero(400, 300);
    aim().aimCode = 0;
    // Reset so each case starts from candidate 0, the answer when no later entry is left of the
    // one before it.
    aim().selectedCandidate = 0;
    aim().targetCount = 0;
    // Fills the target list directly, so scanTargets works from exactly these three creatures in
    // this order.
    for (int32_t x : c.xs) aim().targets->set(aim().targetCount++, makeCreature(x, 300));
    hero->scanTargets();
    EXPECT_EQ(aim().candidateCount, 3);
    EXPECT_EQ(aim().selectedCandidate, c.chosen);
  }
}

}  // namespace
