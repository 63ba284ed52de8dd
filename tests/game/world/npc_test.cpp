// The other characters: when they can be talked to, their speed model and
// brake chain, what an inactive or moving one still does, the step mover,
// taking one out of play and its painter.
#include <gtest/gtest.h>

#include "game/toolkit/CVLibPlayer.h"
#include "tests/game/world/creature_fixture.h"
#include "tests/game/world/paint_recorder.h"

namespace {

// Builds people for the NPC tests; positions are in 8-bit fixed point and each person gets the
// creature sprite and a 64 x 64 interaction box.
class NpcTest : public CreatureFixture {
 protected:
  // A person made inactive still goes through reset, so the inactive cases start from the same
  // state as the active ones.
  static cActorNPC* makePerson(int32_t x, int32_t y, bool active = true) {
    IntArray* position = newIntArray(3);
    // Pixel 400 becomes 102400 in the fixed-point position the create call takes.
    position->set(0, x << 8);
    position->set(1, y << 8);
    cActorNPC* person = cActorNPC::create(ActorKind::NPC, 0, position);
    person->id = 40;
    person->setSprite(sprite(creatureSlot));
    person->setAnim(0, -1);
    person->setInteractBox(-32, -64, 64, 64);
    person->setParams(newIntArray(4), 4);
    person->setFlag(ActorFlags::ACTIVE, active);
    person->reset();
    return person;
  }
};

TEST_F(NpcTest, WhoCanBeTalkedTo) {
  struct Case {
    const char* name;
    bool active;
    int32_t talkEvent, talkMode, moveMode, heroX;
    bool talks;
  };
  // An inactive person talks whatever its settings, while an active one needs mode 0, 1 or 3, an
  // event other than 0 or -1, no walking, and the hero within its box.
  const Case cases[] = {
      {"mode 0 with an event", true, 272, 0, 0, 400, true},
      {"mode 1 with an event", true, 272, 1, 0, 400, true},
      {"mode 3 with an event", true, 272, 3, 0, 400, true},
      {"mode 2", true, 272, 2, 0, 400, false},
      {"mode 3 with event 0", true, 0, 3, 0, 400, false},
      {"no event, mode 0", true, -1, 0, 0, 400, false},
      {"no event, mode 3", true, -1, 3, 0, 400, false},
      {"inactive: any settings", false, -1, 2, 0, 400, true},
      {"walking", true, 272, 0, 1, 400, false},
      {"out of reach", true, 272, 0, 0, 600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cActorNPC* person = makePerson(400, 300, c.active);
    person->talkEvent = c.talkEvent;
    person->talkMode = c.talkMode;
    person->moveMode = c.moveMode;
    cActorMC* hero = makeHero(c.heroX, 310);
    EXPECT_EQ(person->canTalkTo(hero), c.talks);
    // Each case's person and hero are taken out so they are not in play for the next case.
    person->kill();
    hero->unlink();
  }
  cActorNPC* person = makePerson(400, 300);
  EXPECT_FALSE(person->canTalkTo(nullptr));
  // With the box gone, a hero standing where the talking cases stood is refused.
  person->interactBox = nullptr;
  EXPECT_FALSE(person->canTalkTo(makeHero(400, 310))) << "without an interaction box";
}

TEST_F(NpcTest, AModeRequestAppliesItsSpeedRuleEvenWhenNothingChanges) {
  cActorNPC* person = makePerson(400, 300);
  person->direction = DirectionMask::RIGHT;
  // Walking right from a standstill sets speedX to 1; asking again for the same mode adds 1 more,
  // and keeps walkWork.
  person->setMode(1);
  EXPECT_EQ(person->moveMode, 1);
  EXPECT_EQ(person->modeDirection, DirectionMask::RIGHT);
  EXPECT_EQ(person->speedX, 1);
  EXPECT_EQ(person->speedY, 0);
  person->walkWork = 7;
  person->setMode(1);
  EXPECT_EQ(person->speedX, 2) << "the same mode and direction still walk faster";
  EXPECT_EQ(person->walkWork, 7) << "and keep the walk's work";

  // Mode 3 speeds up in steps: 72 on the first request, and the second would pass 90 so it is held
  // at 90.
  person->setMode(3);
  EXPECT_EQ(person->speedX, 72);
  person->setMode(3);
  EXPECT_EQ(person->speedX, 90) << "capped";
  person->direction = DirectionMask::DOWN;
  // Mode 4 brakes along the direction saved in modeDirection, taking 90 to 88, and leaves speedY
  // at 0 since it cannot go negative.
  person->setMode(4);
  EXPECT_EQ(person->modeDirection, DirectionMask::RIGHT) << "braking keeps the direction it had";
  EXPECT_EQ(person->speedX, 88);
  EXPECT_EQ(person->speedY, 0) << "never below 0";
  // A walk in the new direction (DOWN) resets walkWork and starts over at speedX 0, speedY 1.
  person->setMode(1);
  EXPECT_EQ(person->walkWork, 0) << "walking afresh";
  EXPECT_EQ(person->speedX, 0);
  EXPECT_EQ(person->speedY, 1);
}

TEST_F(NpcTest, TheBrakeChainEndsStandingAfterFourFrames) {
  cActorNPC* person = makePerson(400, 300);
  person->direction = DirectionMask::RIGHT;
  person->setMode(3);
  // Lowered so braking from 4 finishes within the nine frames recorded.
  person->speedX = 4;
  std::vector<int32_t> modes;
  for (int i = 0; i < 9; ++i) {
    updateFrame();
    modes.push_back(person->moveMode);
  }
  // Two frames of mode 4, four of mode 5, then standing in mode 0 for the rest.
  EXPECT_EQ(modes, (std::vector<int32_t>{4, 4, 5, 5, 5, 5, 0, 0, 0}));
}

TEST_F(NpcTest, AnInactivePersonAnimatesAndCountsItsBalloonButNeitherStepsNorFollows) {
  cActor* carrier = makeActor(ActorKind::MOVER, 300, 300);
  for (bool active : {false, true}) {
    SCOPED_TRACE(active ? "active" : "inactive");
    cActorNPC* person = makePerson(400, 300, active);
    // The carrier's id is set to 77 in the same call that binds the person to it, so the bind can
    // find it by that id.
    person->bindToActor(carrier->id = 77, -100, -100, 200, 200);
    person->setBalloon(3, 1000, 0, 0);
    person->moveMode = 3;
    const int32_t fromX = person->x;
    // Moves the carrier 10 px right (2560 in fixed point) before the frame, so a follower would
    // move by the same amount.
    carrier->setX(carrier->x + (10 << 8));
    updateFrame();
    EXPECT_GT(person->player->aframe + person->player->time, 0);
    // The balloon's counter drops by one frame period even when the person is inactive.
    EXPECT_EQ(person->balloon->get(1), 1000 - framePeriod);
    // Only the active person leaves mode 3 for braking and follows the carrier; the inactive one
    // keeps both its mode and x.
    EXPECT_EQ(person->moveMode, active ? 4 : 3);
    EXPECT_EQ(person->x, active ? fromX + (10 << 8) : fromX);
    person->kill();
  }
}

TEST_F(NpcTest, WhileAScriptedMoveRunsNothingElseHappens) {
  cActor* carrier = makeActor(ActorKind::MOVER, 300, 300);
  carrier->id = 78;
  cActorNPC* person = makePerson(400, 300);
  person->bindToActor(78, -100, -100, 400, 400);
  person->moveMode = 3;
  // Starts a scripted move toward x 600 while bound, so the frame must choose between the script
  // and the binding.
  person->moveTo(600, 300, 100, 0);
  carrier->setY(carrier->y + (10 << 8));
  updateFrame();
  EXPECT_EQ(person->moveMode, 3);
  EXPECT_EQ(person->getPixelY(), 300) << "it does not follow what it is bound to";
  EXPECT_GT(person->getPixelX(), 400);
}

TEST_F(NpcTest, TheStepMoverStopsAtAWallOnTheCellGrid) {
  // One wall cell at column 6, row 2; with the 32 px cells used elsewhere in these tests, row 2 is
  // y 64 to 96 with its centre at 80.
  installMap({"........", "........", "......#.", "........"});
  cActorNPC* person = makePerson(80, 84);
  // A zero-length step succeeds and needs no help at a corner.
  EXPECT_TRUE(person->stepMove(DirectionMask::RIGHT, 0, 0, 3584));
  EXPECT_FALSE(person->cornerAssisted);
  // A 100 px step to the right runs into the wall, so it fails, and the person is left snapped
  // onto row 2's centre.
  EXPECT_FALSE(person->stepMove(DirectionMask::RIGHT, 100 << 8, 0, 3584));
  EXPECT_TRUE(person->cornerAssisted);
  EXPECT_EQ(person->getPixelY(), 80) << "on the row's centre";
  EXPECT_EQ(person->getPixelX(), 176) << "the last free step before the wall";
  EXPECT_FALSE(cGame::isBlockedAt(person->getPixelX(), person->getPixelY(), 173));
}

TEST_F(NpcTest, APersonPlacedByAScriptTakesItsFootprintAlong) {
  installMap(std::vector<std::string>(20, std::string(40, '.')));
  cActorNPC* person = makePerson(400, 300);
  // Stamps the footprints of every actor in play, so the person's cells are blocked before it is
  // moved.
  cGame::restampAllFootprints();
  // The 20 px frame standing on its point blocks the cell row above it.
  auto blocks = [](int32_t x, int32_t y) { return cGame::testCollision(x / 32, (y - 16) / 32, 8); };
  ASSERT_TRUE(blocks(400, 300));
  // Positions in fixed point; placing the person moves its footprint with it, clearing the old
  // cells.
  cGame::placeActor(person, 600 << 8, 200 << 8);
  EXPECT_FALSE(blocks(400, 300)) << "no invisible wall where it stood";
  EXPECT_TRUE(blocks(600, 200)) << "it cannot be walked through where it stands now";
  EXPECT_EQ(person->getPixelX(), 600);

  person->kill();
  // Placing a killed person stamps nothing at its new position.
  cGame::placeActor(person, 400 << 8, 300 << 8);
  EXPECT_FALSE(blocks(400, 300)) << "a person out of play blocks nothing";
}

TEST_F(NpcTest, KillingAPersonFreesTheCellsUnderItsStandingPicture) {
  installMap(std::vector<std::string>(20, std::string(40, '.')));
  cActorNPC* person = makePerson(400, 300);
  // Gives the person a standing picture, which is what the footprint is stamped from.
  person->standAnim = 0;
  auto blockedCells = [] {
    int cells = 0;
    for (int c = 0; c < 40; ++c)
      for (int r = 0; r < 20; ++r) cells += cGame::testCollision(c, r, 8) ? 1 : 0;
    return cells;
  };
  cGame::restampAllFootprints();
  EXPECT_GT(blockedCells(), 0) << "its picture blocks the way";
  person->kill();
  // Killing the person clears all of those cells, leaving no blocked cell anywhere on the map.
  EXPECT_EQ(blockedCells(), 0);
  EXPECT_TRUE(person->isKilled());
  EXPECT_EQ(person->hp, 0);
  worldkit::PaintRecorder paints(screenGraphics());
  // A killed person paints nothing, so the recorder captures no lines.
  person->paint();
  EXPECT_TRUE(paints.lines().empty());
}

TEST_F(NpcTest, AHighlightedPersonIsReportedAndPulsesWhileTheRingRuns) {
  cActorNPC* person = makePerson(400, 300);
  // Param 1 set to 1 marks the person highlighted; painting it sets highlightPresent.
  person->setParam(1, 1);
  // Cleared before each paint because painting only sets the flag, never clears it.
  play().highlightPresent = false;
  person->paint();
  EXPECT_TRUE(play().highlightPresent);
  play().highlightPresent = false;
  person->setParam(1, 0);
  person->paint();
  EXPECT_FALSE(play().highlightPresent);

  // While the ring runs a highlighted person is painted twice, tinted and
  // then see-through, and its picture is left opaque after.
  auto paintsOf = [person] {
    worldkit::PaintRecorder paints;
    person->paint();
    return paints.count([](const worldkit::PaintRecord& r) { return r.isSprite(); });
  };
  play().ringMode = 1;
  EXPECT_EQ(paintsOf(), 1) << "not highlighted: plain";
  person->setParam(1, 1);
  // Highlighted with ringMode 1: two sprite paints, and the next line checks the picture's alpha
  // is left at -1 after them.
  EXPECT_EQ(paintsOf(), 2);
  EXPECT_EQ(person->player->alpha, -1);
  play().ringMode = -1;
  EXPECT_EQ(paintsOf(), 1) << "the ring closed: plain again";
}

}  // namespace
