// The action marker's icon for what the focus character has in reach, the
// rule that withholds the action button, and the camera's stop at the
// one-sided blockers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/world/cActorEnemy.h"
#include "game/world/cActorMC.h"
#include "game/world/cActorNPC.h"
#include "tests/game/world/world_fixture.h"

namespace {

// Fixture for the marker, action-button and camera-stop tests; every test starts with a fresh
// player made the focus actor, and the marker and camera code read that focus actor.
class MarkerAndStopsTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // Sets the phase to -1, the value the ordinary action-button cases use, so no test inherits a
    // phase from an earlier one.
    storyStatics().cGameTimedEvents.timedPhase = -1;
    // Ten entries so setChapter can write progress[chapter] for any chapter the cases use (0 to
    // 7).
    shellStatics().cGameProgress.progress = newIntArray(10);
    // The player persists across every case of a test, so the cases below must clear whatever
    // reach fields they set.
    m_player = cActorMC::create(ActorKind::PLAYER, 0, newIntArray(3));
    m_player->setParams(newIntArray(8), 8);
    // Needed because updateActionMarker and clampCameraAtBlockers work from the focus actor, not
    // from an argument.
    cGame::setFocusActor(m_player);
  }
  // Chapter and that chapter's progress entry are set together because the icon and button rules
  // read both.
  static void setChapter(int32_t chapter, int32_t progressValue = 0) {
    shellStatics().cGameProgress.chapter = chapter;
    shellStatics().cGameProgress.progress->set(chapter, progressValue);
  }
  // Param 1 is the mode the icon cases vary: mode 0 gives icon 1, modes 1 and 2 give icon 2, and
  // clearing ACTIVE gives icon 0.
  static cActor* objectOfMode(int32_t mode) {
    cActor* object = makeActor(63, 0, 0);
    object->setParams(newIntArray(4), 4);
    object->setParam(1, mode);
    object->setFlag(ActorFlags::ACTIVE, true);
    return object;
  }
  // Switched on, with one scene left to play.
  static cActorNPC* person(int32_t talkMode, int32_t standAnim) {
    cActorNPC* npc = cActorNPC::create(ActorKind::NPC, 0, newIntArray(3));
    npc->setParams(newIntArray(4), 4);
    // Param 0 set to 1 is the scene count; the case that sets it back to 0 expects icon 0.
    npc->setParam(0, 1);
    npc->setFlag(ActorFlags::ACTIVE, true);
    npc->talkMode = talkMode;
    npc->talkEvent = 1;
    npc->standAnim = standAnim;
    return npc;
  }

  cActorMC* m_player = nullptr;
};

// --- the marker

TEST_F(MarkerAndStopsTest, TheMarkerIsShownOverTheActorWithItsSprite) {
  // Seven animations cover every icon the cases expect (0 to 6) as an animation index of this
  // sprite.
  installSprite(51, {.animations = 7, .steps = 1});
  cActor* object = makeActor(63, 300, 300);
  // The marker's x is the actor's x plus the second argument: 300 + 4 = 304.
  cGame::showActorMarker(object, 4, 6, 5);
  const cGameEffectsStatics& marker = worldStatics().cGameEffects;
  EXPECT_TRUE(marker.markerShown);
  EXPECT_EQ(marker.markerActor, object);
  EXPECT_EQ(marker.markerX, 304);
  EXPECT_EQ(marker.markerY, 200) << "with nothing painted to measure, 100 px over it";
  ASSERT_NE(marker.markerPlayer, nullptr);
  EXPECT_EQ(marker.markerPlayer->sprite, sprite(51));
  EXPECT_EQ(marker.markerPlayer->loops, -2) << "played endlessly";

  // Cleared first so the next check proves a null actor does not show the marker again.
  worldStatics().cGameEffects.markerShown = false;
  // A null actor leaves markerActor at the last actor shown rather than clearing it.
  cGame::showActorMarker(nullptr, 0, 0, 5);
  EXPECT_FALSE(marker.markerShown);
  EXPECT_EQ(marker.markerActor, object);
}

// The marker's icon and the big button's look are the same answer: 0 and
// the ring, 1 and the speech bubble, 2 and the hand.
TEST_F(MarkerAndStopsTest, TheIconTellsWhatTheCharacterCanDo) {
  struct Case {
    const char* what;
    int32_t chapter;
    int32_t reason;
    std::function<void(cActorMC*)> reach;
    int32_t icon;
  };
  // The reason 70 cases give icon 6 in chapter 1 and icon 0 in chapter 0, so the chapter decides
  // the icon for that reason.
  const Case cases[] = {
      {"raised stance in a side view, whatever is in reach", 1, 70,
       [](cActorMC* p) { p->objectInReach = objectOfMode(2); }, 6},
      {"second side action in the other side view", 6, 69, [](cActorMC*) {}, 5},
      {"raised stance elsewhere", 0, 70, [](cActorMC*) {}, 0},
      {"nothing in reach", 0, 5, [](cActorMC*) {}, 0},
      {"a block", 0, 5, [](cActorMC* p) { p->pushable = makeActor(15, 0, 0); }, 2},
      // A touch acts on what is in reach, creature or none.
      {"a block with a creature near", 0, 5,
       [](cActorMC* p) {
         p->pushable = makeActor(15, 0, 0);
         p->enemyNear = true;
       },
       2},
      {"a creature near and nothing in reach", 0, 5, [](cActorMC* p) { p->enemyNear = true; }, 0},
      {"a locked door", 0, 5, [](cActorMC* p) { p->barrierInReach = makeActor(60, 0, 0); }, 2},
      {"a hotspot", 0, 5, [](cActorMC* p) { p->hotspotInReach = makeActor(16, 0, 0); }, 2},
      {"a liftable", 0, 5, [](cActorMC* p) { p->liftableInReach = makeActor(14, 0, 0); }, 2},
      {"an object of mode 2", 0, 5, [](cActorMC* p) { p->objectInReach = objectOfMode(2); }, 2},
      {"an object of mode 0", 0, 5, [](cActorMC* p) { p->objectInReach = objectOfMode(0); }, 1},
      {"an object of mode 0 with a creature near", 0, 5,
       [](cActorMC* p) {
         p->objectInReach = objectOfMode(0);
         p->enemyNear = true;
       },
       1},
      {"an object of mode 1", 0, 5, [](cActorMC* p) { p->objectInReach = objectOfMode(1); }, 2},
      {"an object switched off", 0, 5,
       [](cActorMC* p) {
         p->objectInReach = objectOfMode(2);
         p->objectInReach->setFlag(ActorFlags::ACTIVE, false);
       },
       0},
      {"a person who talks", 0, 5, [](cActorMC* p) { p->characterInReach = person(0, -1); }, 1},
      {"a person at work", 0, 5, [](cActorMC* p) { p->characterInReach = person(3, 5); }, 2},
      {"a person at work in chapter 4, standing 0", 4, 5, [](cActorMC* p) { p->characterInReach = person(3, 0); },
       1},
      {"a person at work in chapter 5, standing 2", 5, 5, [](cActorMC* p) { p->characterInReach = person(3, 2); },
       1},
      {"a person at work in chapter 5, standing 3", 5, 5, [](cActorMC* p) { p->characterInReach = person(3, 3); },
       1},
      {"an idle person of mode 3", 0, 5, [](cActorMC* p) { p->characterInReach = person(3, -1); }, 1},
      {"a person of mode 3 standing 13", 0, 5, [](cActorMC* p) { p->characterInReach = person(3, 13); }, 1},
      {"a person of mode 3 with no scene left", 0, 5,
       [](cActorMC* p) {
         p->characterInReach = person(3, 5);
         p->characterInReach->setParam(0, 0);
       },
       0},
      {"a person and a block: the person first, as a touch takes them", 0, 5,
       [](cActorMC* p) {
         p->characterInReach = person(0, -1);
         p->pushable = makeActor(15, 0, 0);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every reach field is cleared before each case because m_player is shared; a block left from
    // one case would change the next case's icon.
    m_player->pushable = m_player->barrierInReach = m_player->hotspotInReach = m_player->liftableInReach = nullptr;
    m_player->objectInReach = m_player->characterInReach = nullptr;
    m_player->enemyNear = false;
    c.reach(m_player);
    // Set after the reach so each case's chapter, not the previous case's, is in force when the
    // marker is computed.
    setChapter(c.chapter);
    cGame::showActorMarker(m_player, 0, 6, c.reason);
    // ASSERT rather than EXPECT because the next line dereferences markerPlayer.
    ASSERT_NE(worldStatics().cGameEffects.markerPlayer, nullptr);
    EXPECT_EQ(worldStatics().cGameEffects.markerPlayer->anim, c.icon);
    // Maps icon to button look: 2 (hand) gives 21, 1 (bubble) gives 23, anything else gives 19.
    const int32_t look = c.icon == 2 ? 21 : c.icon == 1 ? 23 : 19;
    // The button look is checked only for reason 5, the cases whose icon follows from what is in
    // reach.
    if (c.reason == 5) {
      EXPECT_EQ(cGame::okButtonLook(), look) << "the big button says the same";
    }
  }
}

// Standing on something to take, a touch takes it: the marker stands over
// it and the big button shows the hand, as for anything else to act on.
TEST_F(MarkerAndStopsTest, AThingToTakeIsMarkedAndTheButtonShowsTheHand) {
  installSprite(51, {.animations = 7, .steps = 1});
  cActor* key = makeActor(16, 300, 200);
  m_player->hotspotInReach = key;
  // Reads m_player through the focus actor set in SetUp, so the hotspot placed on the line before
  // is what gets marked.
  cGame::updateActionMarker();
  const cGameEffectsStatics& marker = worldStatics().cGameEffects;
  EXPECT_TRUE(marker.markerShown);
  EXPECT_EQ(marker.markerActor, key);
  EXPECT_EQ(marker.markerPlayer->anim, 2) << "the hand";
  EXPECT_EQ(cGame::okButtonLook(), 21) << "the big button's hand";

  // With a creature near, the touch still takes it: still marked.
  m_player->enemyNear = true;
  cGame::updateActionMarker();
  EXPECT_TRUE(marker.markerShown);
  EXPECT_EQ(cGame::okButtonLook(), 21);

  // Taken: nothing is marked.
  m_player->hotspotInReach = nullptr;
  cGame::updateActionMarker();
  EXPECT_FALSE(marker.markerShown);
  EXPECT_EQ(cGame::okButtonLook(), 19);
}

// --- the action button

TEST_F(MarkerAndStopsTest, TheActionButtonIsWithheldInItsStorySituations) {
  // One creature and one object are shared by all cases below, so any state a case changes must be
  // undone or reset.
  cActorEnemy* creature = cActorEnemy::create(ActorKind::CREATURE, 0, newIntArray(3));
  cActor* object = makeActor(63, 0, 0);
  struct Case {
    const char* what;
    int32_t chapter;
    int32_t progressValue;
    int32_t phase;
    cActor* target;
    std::function<void()> arrange;
    bool withheld;
  };
  const Case cases[] = {
      {"chapter 3, no target", 3, 0, -1, nullptr, [] {}, true},
      {"chapter 7 with a live target", 7, 0, -1, object, [] {}, true},
      {"an ordinary chapter", 0, 0, -1, object, [] {}, false},
      {"the alarm over, progress 3, a live target", 0, 3, -2, object, [] {}, true},
      {"the alarm over, progress 7, a live target", 2, 7, -2, object, [] {}, true},
      {"the alarm still running", 0, 3, 2, object, [] {}, false},
      {"the alarm over without a target", 0, 3, -2, nullptr, [] {}, false},
      {"the alarm over, the target killed", 0, 3, -2, object,
       [object] { object->setFlag(ActorFlags::KILLED, true); }, false},
      {"progress 9, the creature out of play", 0, 9, -1, creature, [creature] { creature->state = 100; }, true},
      {"progress 9, the creature about", 0, 9, -1, creature, [creature] { creature->state = 0; }, false},
      {"progress 9, a target that is no creature", 0, 9, -1, object, [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset each time because the killed-target case marks the shared object KILLED and the last
    // case reuses it as a live target.
    object->setFlag(ActorFlags::KILLED, false);
    setChapter(c.chapter, c.progressValue);
    storyStatics().cGameTimedEvents.timedPhase = c.phase;
    worldStatics().cGameRoom.targetActor = c.target;
    // Runs after the target is set so a case can change the target's state (KILLED, creature
    // state) before the rule is read.
    c.arrange();
    // With a timed phase of -2, a live target is enough to withhold the button at progress 3 and
    // 7; phase 2 or no target lets it through.
    EXPECT_EQ(cGame::isActionButtonSuppressed(), c.withheld);
  }
}

// --- the camera's stops

class CameraStopsTest : public MarkerAndStopsTest {
 protected:
  // Shorthand for the camera state the clamp reads and writes.
  static cGameCameraStatics& camera() { return worldStatics().cGameCamera; }

  // A blocker at (x, y) px, w x h, blocking the given sides.
  static cActor* blocker(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sides) {
    // Params 0 to 2 hold width, height and the side mask; the cases use 1 left, 2 right, 4 top and
    // 8 bottom, so 5 is left plus top.
    cActor* b = makeActor(ActorKind::ONE_SIDED_BLOCKER, x, y);
    b->setParams(newIntArray(3), 3);
    b->setParam(0, w);
    b->setParam(1, h);
    b->setParam(2, sides);
    b->setFlag(ActorFlags::ACTIVE, true);
    return b;
  }
  static void viewAt(int32_t x, int32_t y, int32_t lastX, int32_t lastY) {
    // Camera position is kept in fixed point with 8 fractional bits: 500 px is stored as 128000.
    camera().cameraX = x << 8;
    camera().cameraY = y << 8;
    // The last pixel position is what the clamp compares with the edge to decide which side the
    // view came from.
    camera().lastCameraPixelX = lastX;
    camera().lastCameraPixelY = lastY;
  }
  void standAt(int32_t x, int32_t y) {
    // Same 8-bit fixed point as the camera, so standAt(900, 650) stores 230400 and 166400.
    m_player->setX(x << 8);
    m_player->setY(y << 8);
  }
};

TEST_F(CameraStopsTest, TheViewStopsAtTheBlockingEdgeItWasSeenFrom) {
  struct Case {
    const char* what;
    int32_t sides;
    int32_t focusX, focusY;
    int32_t viewX, viewY;
    int32_t lastX, lastY;
    int32_t expectX, expectY;
  };
  // The blocker: x 1000..1100, y 600..700.
  const Case cases[] = {
      {"left edge in view, the character left of it", 1, 900, 650, 500, 300, 500, 300, 200, 300},
      {"left edge, the camera already looked past it", 1, 900, 650, 500, 300, 1001, 300, 500, 300},
      {"left edge, the camera's last x on the edge", 1, 900, 650, 500, 300, 1000, 300, 200, 300},
      {"left edge, the character beside the rectangle's rows", 1, 900, 599, 500, 300, 500, 300, 500, 300},
      {"left edge, the character right of the edge", 1, 1001, 650, 500, 300, 500, 300, 500, 300},
      {"left edge out of view", 1, 900, 650, 100, 300, 100, 300, 100, 300},
      {"right edge in view, the character right of it", 2, 1200, 650, 900, 300, 1100, 300, 1100, 300},
      {"right edge, the camera last left of it", 2, 1200, 650, 900, 300, 1099, 300, 900, 300},
      {"top edge in view, the character above it", 4, 1050, 500, 700, 300, 700, 300, 700, 120},
      {"top edge, the camera already lower", 4, 1050, 500, 700, 300, 700, 601, 700, 300},
      {"bottom edge in view, the character below it", 8, 1050, 800, 700, 400, 700, 700, 700, 700},
      {"left and top: both apply in order", 5, 1000, 600, 500, 300, 500, 300, 200, 120},
      {"a side the blocker does not have", 2, 900, 650, 500, 300, 500, 300, 500, 300},
  };
  // Each case compares the camera before and after a single clamp call against one freshly placed
  // blocker.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the display list so only this case's blocker is seen by the clamp.
    cActor::initDisplayList();
    blocker(1000, 600, 100, 100, c.sides);
    standAt(c.focusX, c.focusY);
    viewAt(c.viewX, c.viewY, c.lastX, c.lastY);
    // The left-edge cases show the stop needs the edge in view, the last x at most 1000, the
    // character left of 1001, and its y within 600 to 700 (599 is outside).
    cGame::clampCameraAtBlockers();
    EXPECT_EQ(camera().cameraX, c.expectX << 8);
    EXPECT_EQ(camera().cameraY, c.expectY << 8);
    // The clamp writes back the pixel position it settled on, so the next frame compares against
    // the stop, not the old view.
    EXPECT_EQ(camera().lastCameraPixelX, c.expectX) << "remembered for the next frame";
    EXPECT_EQ(camera().lastCameraPixelY, c.expectY);
  }
}

// Each change below removes one of the three conditions a blocker needs before it can stop the
// view.
TEST_F(CameraStopsTest, OnlyALiveActiveBlockerWithSidesStopsTheView) {
  struct Case {
    const char* what;
    std::function<void(cActor*)> change;
  };
  const Case cases[] = {
      {"killed", [](cActor* b) { b->setFlag(ActorFlags::KILLED, true); }},
      {"not active", [](cActor* b) { b->setFlag(ActorFlags::ACTIVE, false); }},
      {"no sides", [](cActor* b) { b->setParam(2, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cActor::initDisplayList();
    // Starts from all four sides (15) so only the single change decides whether the view moves.
    c.change(blocker(1000, 600, 100, 100, 15));
    standAt(900, 650);
    viewAt(500, 300, 500, 300);
    cGame::clampCameraAtBlockers();
    EXPECT_EQ(camera().cameraX, 500 << 8);
    EXPECT_EQ(camera().cameraY, 300 << 8);
  }

  // Without a focus character nothing is looked at, not even the last stop.
  cActor::initDisplayList();
  // Sides 1 with the character at its default spot; any stop would have shown as a change of
  // cameraX.
  blocker(1000, 600, 100, 100, 1);
  // Clears the focus actor that SetUp set, so the clamp has no character to measure from.
  play().focusActor = nullptr;
  viewAt(500, 300, 77, 88);
  cGame::clampCameraAtBlockers();
  EXPECT_EQ(camera().cameraX, 500 << 8);
  // The last pixel stays 77, so without a focus actor the clamp writes nothing back either.
  EXPECT_EQ(camera().lastCameraPixelX, 77);
}

}  // namespace
