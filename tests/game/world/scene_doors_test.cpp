// The door of kind 60 and the switch it offers: locked and unlocked use, the
// states its animations end, and the switch's cinematic.
#include <string>
#include <utility>

#include "game/shell/cGameNoticeStatics.h"
#include "game/toolkit/ToolkitStatics.h"
#include "tests/game/world/scene_object_fixture.h"

namespace {

using namespace playertest;

// Fixture for the kind-60 door and its switch; every test builds its door through makeDoor, so the
// param layout written there is the one all the cases below read back.
class SceneDoorTest : public SceneObjectFixture {
 protected:
  // The key item id goes into the door's p3, and in the key case also into the hero's item slot 2,
  // so the two must stay equal for the choice to open.
  static constexpr int32_t key = 4;
  // A door at cell (10, 5) of 2 x 1 cells: opening animation 1, closed 0,
  // key item 4, state p6 and hint p7.
  static cActor* makeDoor(int32_t state, int32_t hint, bool unlocked, bool withPlayer = true) {
    // Params as written: p1 is opening animation 1, p3 the key, p6 the state (2 closed, 1 opening,
    // 0 open in these tests) and p7 the hint; unlocked is handed on to makeObject as its last
    // argument.
    cActor* door = makeObject(ActorKind::BARRIER_SWITCH, 60, 10 * 32, 5 * 32, {0, 1, 0, key, 0, 0, state, hint},
                              unlocked);
    giveCells(door, 2, 1);
    // Only withPlayer gives the door the character sprite; the unlocked-use case without it
    // expects the use to be refused and the state left at 2.
    if (withPlayer) door->setSprite(sprite(characterSprite));
    return door;
  }
  // The shell's notice text, where a locked door's hint is expected to appear.
  static String* noticeText() { return shellStatics().cGameNotice.noticeText; }
  // A null on either side counts as different, so a missing text fails the check instead of
  // passing it.
  static bool sameText(String* a, String* b) { return a != nullptr && b != nullptr && a->equals(b); }
};

TEST_F(SceneDoorTest, ALockedDoorAsksForItsKeyOrHints) {
  struct Case {
    const char* what;
    bool carriesKey;
    int32_t hint;
    bool asks;
    int32_t hintText;  // -1: none
  };
  const Case cases[] = {
      {"the key carried: the choice opens", true, -1, true, -1},
      {"no key, no hint of its own: the default", false, -1, false, 62},
      {"no key, its own hint", false, 3, false, 3 + 272},
  };
  // Text 62 is the default when the door has no hint of its own; hint 3 is expected to show text
  // 275, its hint plus 272.
  installTexts({{62, "It is locked."}, {3 + 272, "The bolt is on the other side."}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cActor::initLists();
    // Cleared for each case so a notice left by the previous case cannot satisfy the check.
    shellStatics().cGameNotice.noticeText = nullptr;
    cActorMC* hero = makePlayer(300, 200);
    if (c.carriesKey) {
      // A two-entry slot, item id then count 1, put in slot 2; the choice is expected to name that
      // slot in choiceParam.
      IntArray* slot = newIntArray(2);
      slot->set(0, key);
      slot->set(1, 1);
      hero->items->set(2, slot);
    }
    cActor* door = makeDoor(2, c.hint, false);
    // useBarrier reports a use in every case, including the ones that only show a hint.
    EXPECT_TRUE(door->useBarrier());
    EXPECT_EQ(cGame::isChoiceActive(), c.asks);
    if (c.asks) {
      EXPECT_EQ(storyStatics().cGameChoice.choiceType, 2);
      EXPECT_EQ(storyStatics().cGameChoice.choiceActor, door);
      EXPECT_EQ(storyStatics().cGameChoice.choiceParam, 2) << "the key's slot";
    }
    // Cleared before the hint check and the next case, so no choice carries over to them.
    cGame::clearChoice();
    if (c.hintText >= 0) {
      ASSERT_NE(cGame::getText(c.hintText), nullptr);
      EXPECT_TRUE(sameText(noticeText(), cGame::getText(c.hintText)));
    } else {
      EXPECT_EQ(noticeText(), nullptr);
    }
    EXPECT_EQ(door->param(6), 2) << "still closed";
  }
}

TEST_F(SceneDoorTest, AnUnlockedDoorOpensOnlyFromClosedAndOnlyWithAPlayer) {
  struct Case {
    int32_t state;
    bool withPlayer;
    bool used;
    int32_t stateAfter;
  };
  // Closed (2) with a player opens to 1; states 0 and 1 report a use but keep their state; closed
  // without a player is refused and stays 2.
  for (const Case& c : {Case{2, true, true, 1}, Case{0, true, true, 0}, Case{1, true, true, 1},
                        Case{2, false, false, 2}}) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << (c.withPlayer ? " with" : " without") << " a player");
    cActor::initLists();
    cActor* door = makeDoor(c.state, -1, true, c.withPlayer);
    EXPECT_EQ(door->useBarrier(), c.used);
    EXPECT_EQ(door->param(6), c.stateAfter);
    if (c.stateAfter == 1 && c.state == 2) {
      EXPECT_EQ(door->player->anim, 1) << "the opening animation";
    }
  }
}

TEST_F(SceneDoorTest, TheEndOfItsAnimationOpensOrClosesTheWay) {
  cActor* door = makeDoor(1, -1, true, false);
  // Stamped first so the test can see the end of the opening free both cells (10, 5) and (11, 5).
  cGame::stampFootprint(door, 0, 4, false);
  runKind(door);
  EXPECT_EQ(door->param(6), 0);
  EXPECT_FALSE(blocked(10, 5) || blocked(11, 5));
  // State 3 is expected to end in 2 and stamp both cells again; without a sprite each change takes
  // a single runKind.
  door->setParam(6, 3);
  runKind(door);
  EXPECT_EQ(door->param(6), 2);
  EXPECT_TRUE(blocked(10, 5) && blocked(11, 5));
}

TEST_F(SceneDoorTest, AnOpeningDoorWaitsForItsAnimation) {
  // Four steps per animation, so the opening animation needs several frames before state 1 can
  // end.
  installSprite(31, {.animations = 2, .steps = 4});
  cActor* door = makeDoor(2, -1, true, false);
  door->setSprite(sprite(31));
  door->setAnim(1, 1);
  door->setParam(6, 1);
  runKind(door);
  EXPECT_EQ(door->param(6), 1) << "still opening";
  // Each pass advances the clock by framePeriod before runKind so the animation can move on; at
  // most 40 passes, leaving as soon as the state is no longer 1.
  for (int i = 0; i < 40 && door->param(6) == 1; ++i) {
    stepFrame(framePeriod);
    runKind(door);
  }
  EXPECT_EQ(door->param(6), 0);
}

TEST_F(SceneDoorTest, AnOpenDoorHoldsItsOpeningsLastFrameInsteadOfStartingItAgain) {
  installSprite(31, {.animations = 2, .steps = 4});
  cActor* door = makeDoor(2, -1, true, false);
  door->setSprite(sprite(31));
  door->setAnim(1, 1);
  door->setParam(6, 1);
  for (int i = 0; i < 40 && door->param(6) == 1; ++i) {
    stepFrame(framePeriod);
    runKind(door);
  }
  ASSERT_EQ(door->param(6), 0);
  // Open and left alone, it stays open: every later frame keeps the ended
  // animation rather than showing its first, shut frame again.
  for (int i = 0; i < 5; ++i) {
    stepFrame(framePeriod);
    // Every later frame must still report the ended animation, since showing its first frame again
    // would draw the door shut while its cells stay open.
    runKind(door);
    EXPECT_TRUE(door->isAnimationEnded()) << "frame " << i;
  }
}

TEST_F(SceneDoorTest, TheSwitchOpensTheCinematicOnlyWhileArmedAndWithUsesLeft) {
  struct Case {
    const char* what;
    bool armed;
    int32_t uses;  // p4
    bool standsAtIt;
    bool operated;
  };
  const Case cases[] = {
      {"armed, with a use, touched", true, 1, true, true},
      {"not armed", false, 1, true, false},
      {"no uses", true, 0, true, false},
      {"not touched", true, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cActor::initLists();
    // Closed before each case so a cinematic opened by an earlier case does not count.
    cGame::closeCinematic();
    // The door stands at x 320, so the box below spans x 304..400 and y 128..192: x 330, y 170 is
    // inside it and x 600 is not.
    makePlayer(c.standsAtIt ? 330 : 600, 170);
    cActor* door = makeDoor(0, -1, c.armed, false);
    // p4 counts the uses left; 0 must stop the switch even while armed and touched.
    door->setParam(4, c.uses);
    door->setInteractBox(-16, -32, 96, 64);
    runKind(door);
    const cGameCinematicStatics& screen = storyStatics().cGameCinematic;
    EXPECT_EQ(cGame::isCinematicActive(), c.operated);
    if (c.operated) {
      // The restart screen, without a text, back to the switch's place.
      EXPECT_EQ(cGame::cinematicKind(), 0);
      EXPECT_EQ(screen.cinematicText, -1);
      EXPECT_EQ(screen.restartActor, door);
    }
  }
}

TEST_F(SceneDoorTest, TheSwitchMakesTheCharacterLetGoOfItsBlock) {
  cActorMC* hero = makePlayer(330, 170);
  cActor* block = makeObject(ActorKind::MOVER, 70, 330, 250, {1, 0, 0, 0, 8});
  hero->pushable = block;
  hero->state = 10;
  cActor* door = makeDoor(0, -1, true, false);
  door->setParam(4, 1);
  door->setInteractBox(-16, -32, 96, 64);
  runKind(door);
  EXPECT_EQ(block->param(0), 0) << "no longer held";
  EXPECT_EQ(hero->state, 0);
  // The block is at y 250 and the hero ends at 266, 16 px below it with x unchanged, and state 10
  // (holding) drops to 0.
  EXPECT_EQ(hero->getPixelY(), 250 + 16) << "put below the block, further away";
  EXPECT_EQ(hero->getPixelX(), 330);
}

}  // namespace
