// The side-view scenes' objects: contact areas (kind 66), camera bands
// (kind 67) and the objects spawners make (kind 25): thrown, latching and
// static ones.
#include "tests/game/world/scene_object_fixture.h"

namespace {

using namespace playertest;

// One pixel in the 8.8 fixed point used by actor and camera coordinates.
constexpr int32_t px = 256;

class SceneSideViewTest : public SceneObjectFixture {
 protected:
  static constexpr int32_t objectSprite = 40;

  void SetUp() override {
    SceneObjectFixture::SetUp();
    // Each frame of sprite 40 is a 20 px square standing on the origin, from x -10 to 10 and y -20
    // to 0, and no step moves the actor.
    installSprite(objectSprite, {.animations = 30, .steps = 1, .frameBox = [](int) {
                                   return worldkit::TestFrameBox{-10, -20, 20, 20};
                                 }, .stepOffset = [](int, int) { return worldkit::TestStepOffset{0, 0}; }});
    // chaseCount reads entry 3 of these shared results.
    shellStatics().cGameShared.results = newIntArray(13);
    // The view starts at the top with no side-view scrolling speed.
    camera().cameraY = 0;
    camera().sideViewSpeed = 0;
  }
  static cGameCameraStatics& camera() { return worldStatics().cGameCamera; }
  static int32_t chaseCount() { return shellStatics().cGameShared.results->get(3); }

  // The focus character in the side view, at pixel (x, y).
  cActorMC* makeRunner(int32_t x, int32_t y) {
    cActorMC* runner = makePlayer(x, y);
    // The mode is switched on after makePlayer has built the character.
    shellStatics().cGameProgress.sideViewMode = true;
    return runner;
  }
  static cActor* makeWithSprite(int32_t kind, int32_t id, int32_t x, int32_t y, std::vector<int32_t> params) {
    cActor* object = makeObject(kind, id, x, y, std::move(params));
    object->setSprite(sprite(objectSprite));
    object->setAnim(0, -1);
    return object;
  }
  static cActor* makePursuer(int32_t x, int32_t y) {
    // A behaviour machine with parameter 4, a 40 px box above its feet and 20 hp.
    cActor* pursuer = makeWithSprite(ActorKind::BEHAVIOUR_MACHINE, 50, x, y, {4});
    pursuer->setInteractBox(-20, -40, 40, 40);
    pursuer->hp = 20;
    pursuer->reset();
    return pursuer;
  }
  static void step(cActor* actor, int32_t ms = framePeriod) {
    // The clock moves by ms, one frame by default, before the actor's own update.
    stepFrame(ms);
    runKind(actor);
  }
};

// --- contact areas

TEST_F(SceneSideViewTest, AContactAreaActsOnTheCharacterByItsEffect) {
  struct Case {
    const char* what;
    int32_t effect, characterState;
    int32_t areaAnim;  // -1: unchanged
    bool hurt;
    int32_t state, hp, dy;
    bool again;  // acts in the next frame of contact too
  };
  // p2 = 5, p7 = 8.
  const Case cases[] = {
      {"1: plays its next animation", 1, 0, 9, false, 0, 100, 0, false},
      {"2: hurts once", 2, 0, 9, true, 0, 100, 0, false},
      {"2: not a tripped character", 2, 113, -1, false, 113, 100, 0, false},
      {"3: trips the character", 3, 0, -1, false, 113, 100, 32, false},
      {"4: hurts in every frame", 4, 0, -1, true, 0, 100, 0, true},
      {"4: not a tripped character", 4, 113, -1, false, 113, 100, 0, false},
      {"5: plays p2", 5, 0, 5, false, 0, 100, 0, false},
      {"6: fells the character", 6, 0, 5, false, 14, 0, 0, false},
      {"0: nothing", 0, 0, -1, false, 0, 100, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cActor::initLists();
    cActorMC* runner = makeRunner(300, 200);
    runner->state = c.characterState;
    // Parameters: the effect at index 0, 5 at index 2 and 8 at index 7; the area stands 10 px
    // below the runner, so their boxes meet.
    cActor* area = makeWithSprite(ActorKind::CONTACT_AREA, 60, 300, 210, {c.effect, 0, 5, 0, 0, 0, 0, 8});
    step(area);
    // Effects 1 and 2 show animation 9, one past p7; effects 5 and 6 show p2; the rest keep
    // animation 0.
    EXPECT_EQ(area->player->anim, c.areaAnim == -1 ? 0 : c.areaAnim);
    EXPECT_EQ(runner->hurt, c.hurt);
    if (c.hurt) {
      // A hurt lasts 1000 ms.
      EXPECT_EQ(runner->hurtTime, 1000);
    }
    EXPECT_EQ(runner->state, c.state);
    EXPECT_EQ(runner->hp, c.hp);
    // Only tripping, effect 3, moves the runner: 32 px down.
    EXPECT_EQ(runner->getPixelY(), 200 + c.dy);
    if (c.effect == 6) {
      EXPECT_EQ(runner->player->anim, 2);
    }
    if (c.effect == 3) {
      EXPECT_EQ(runner->player->anim, 1);
    }
    if (c.effect == 0 || c.effect == 6) continue;  // a felled character stops all areas
    // Hurt and y are reset, so the second frame of contact is judged on its own.
    runner->hurt = false;
    runner->setY(200 << 8);
    step(area);
    // Only effect 4 hurts again, while effect 2 acts once per contact.
    EXPECT_EQ(runner->hurt, c.again && c.hurt);
  }
}

TEST_F(SceneSideViewTest, AContactAreaCountsOnlyInsideTheViewAndNotForAFelledCharacter) {
  // With the view at y 0, the runner at 1000 and the area at 1010 both lie below it.
  cActorMC* runner = makeRunner(300, 1000);
  cActor* area = makeWithSprite(ActorKind::CONTACT_AREA, 60, 300, 1010, {2, 0, 0, 0, 0, 0, 0, 8});
  area->setFlag(ActorFlags::KIND_STATE, true);
  step(area);
  EXPECT_FALSE(area->hasFlag(ActorFlags::KIND_STATE)) << "below the view the area forgets";
  EXPECT_FALSE(runner->hurt);
  // At 600 px the view reaches the area, so contact counts again.
  camera().cameraY = 600 * px;
  // State 14 is the felled state that the effect 6 case produces.
  runner->state = 14;
  step(area);
  EXPECT_FALSE(runner->hurt) << "a felled character";
  runner->state = 0;
  step(area);
  EXPECT_TRUE(runner->hurt);
}

TEST_F(SceneSideViewTest, AContactAreaHitsThePursuersItMeets) {
  struct Case {
    const char* what;
    int32_t effect;
    bool alreadyHit;
    bool hit;
    int32_t timer, mode, counted;
  };
  const Case cases[] = {
      {"2 marks a hit", 2, false, true, 1000, 0, 0},
      {"4 marks a hit", 4, false, true, 1000, 0, 0},
      {"4 keeps a running mark", 4, true, true, 400, 0, 0},
      {"6 destroys it", 6, false, false, 0, 20, 1},
      {"1 only plays", 1, false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cActor::initLists();
    // Each case counts the chase from 0.
    shellStatics().cGameShared.results->set(3, 0);
    makeRunner(600, 400);
    cActor* pursuer = makePursuer(300, 210);
    if (c.alreadyHit) {
      // A pursuer that is already marked, with 400 on its timer.
      pursuer->hitMarked = true;
      pursuer->behaviourTimer = 400;
    }
    cActor* area = makeWithSprite(ActorKind::CONTACT_AREA, 60, 300, 210, {c.effect, 0, 5, 0, 0, 0, 0, 8});
    step(area);
    EXPECT_EQ(pursuer->hitMarked, c.hit);
    // Effects 2 and 4 start a mark of 1000; effect 4 leaves a running mark at 400; effect 6 sets
    // mode 20 and adds one to the chase count; effect 1 changes nothing.
    EXPECT_EQ(pursuer->behaviourTimer, c.timer);
    EXPECT_EQ(pursuer->behaviourMode, c.mode);
    EXPECT_EQ(chaseCount(), c.counted);
    if (c.effect == 6) {
      EXPECT_EQ(pursuer->player->anim, 2);
    }
  }
}

// --- camera bands

TEST_F(SceneSideViewTest, ACameraBandActsWhileTheViewIsInsideIt) {
  cActorMC* runner = makeRunner(300, 1500);
  // The band from y 1000 to 1600 px.
  auto makeBand = [](int32_t effect) {
    // The effect comes first, then 3, which becomes the side-view speed.
    cActor* band = makeObject(ActorKind::CAMERA_BAND, 70, 100, 1000, {effect, 3});
    // The box starts 4 px right of and 6 px below the band, so the limits start at x 104 and y
    // 1006.
    band->setInteractBox(4, 6, 700, 600);
    return band;
  };
  cActor* limits = makeBand(0);
  cActor* stop = makeBand(3);
  cActor* flagA = makeBand(5);
  cActor* flagB = makeBand(6);
  auto stepAll = [&] {
    stepFrame();
    for (cActor* band : {limits, stop, flagA, flagB}) runKind(band);
  };
  // 1700 px lies past the band's lower edge at 1600, so nothing acts.
  camera().cameraY = 1700 * px;
  stepAll();
  EXPECT_EQ(camera().sideViewLimits, nullptr);
  EXPECT_EQ(runner->state, 0);
  EXPECT_FALSE(runner->bandFlagA || runner->bandFlagB);

  // 1600 still counts as inside the band.
  camera().cameraY = 1600 * px;
  stepAll();
  ASSERT_NE(camera().sideViewLimits, nullptr);
  EXPECT_EQ(camera().sideViewLimits->get(0), 104 * px);
  EXPECT_EQ(camera().sideViewLimits->get(1), 1006 * px);
  EXPECT_EQ(camera().sideViewLimits->get(2), 800 * px);
  EXPECT_EQ(camera().sideViewLimits->get(3), 600 * px);
  // Parameter 1, which is 3, becomes the side-view speed in 8.8.
  EXPECT_EQ(camera().sideViewSpeed, 3 << 8);
  // Effect 3 sets state 106, and effects 5 and 6 set flags A and B.
  EXPECT_EQ(runner->state, 106);
  EXPECT_TRUE(runner->bandFlagA && runner->bandFlagB);

  // Once each while the view stays inside.
  runner->state = 0;
  // Cleared by hand: a band that has already acted must not set them again.
  runner->bandFlagA = runner->bandFlagB = false;
  camera().cameraY = 1000 * px;
  stepAll();
  EXPECT_EQ(runner->state, 0);
  EXPECT_FALSE(runner->bandFlagA || runner->bandFlagB);

  // Leaving and coming back arms them again.
  camera().cameraY = 999 * px;
  // 999 px lies above the band, and leaving clears KIND_STATE, the mark of having acted.
  stepAll();
  EXPECT_FALSE(stop->hasFlag(ActorFlags::KIND_STATE));
  camera().cameraY = 1200 * px;
  stepAll();
  // Back inside, the stop and flag A act again.
  EXPECT_EQ(runner->state, 106);
  EXPECT_TRUE(runner->bandFlagA);
}

TEST_F(SceneSideViewTest, TheViewIsPutOnTheRunnerAtTheRowItsBandAsks) {
  // The band holds the view from y 1000 to 1600 px; the runner stands at
  // 1500, so a row of 232 puts the view's top at 1268, inside it.
  struct Case {
    const char* what;
    int32_t effect, row, bandY;
    bool killed;
    int32_t expectedRow;
  };
  // 450 is the row used when the band gives none, the row is past the screen, the view would leave
  // the band, the effect differs or the band is killed.
  const Case cases[] = {
      {"a holding band's row", 0, 232, 1000, false, 232},
      {"no row: the foot of the screen", 0, 0, 1000, false, 450},
      {"a row past the screen is not taken", 0, 900, 1000, false, 450},
      {"the view at that row would lie outside the band", 0, 232, 1300, false, 450},
      {"a band of another effect", 3, 232, 1000, false, 450},
      {"a killed band", 0, 232, 1000, true, 450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing layer 0 keeps runners and bands from earlier cases out of the reset.
    cActor::releaseLayer(0);
    cActorMC* runner = makeRunner(300, 1500);
    // Parameter 2 carries the row.
    cActor* band = makeObject(ActorKind::CAMERA_BAND, 70, 100, c.bandY, {c.effect, -5, c.row});
    band->setInteractBox(0, 0, 800, 600);
    band->setFlag(ActorFlags::KILLED, c.killed);
    cGame::resetCamera();
    // The view's top is the runner's y less the row: 1500 - 232 = 1268 px.
    EXPECT_EQ(camera().cameraY, (1500 - c.expectedRow) * px);
    // Adding 128 rounds the 8.8 camera y to the nearest pixel.
    EXPECT_EQ(runner->getPixelY() - ((camera().cameraY + 128) >> 8), c.expectedRow);
  }
}

TEST_F(SceneSideViewTest, AWrappingBandTakesTheViewAndTheChaseBackOnce) {
  cActorMC* runner = makeRunner(300, 1400);
  // The band from y 1000 to 2600 px.
  cActor* band = makeObject(ActorKind::CAMERA_BAND, 70, 100, 1000, {4});
  // 1600 px high, so the band spans y 1000 to 2600.
  band->setInteractBox(0, 0, 800, 1600);
  cActor* first = makePursuer(300, 1300);
  cActor* second = makePursuer(400, 1300);
  first->hp = 0;  // does not move by itself
  second->hp = 0;

  camera().cameraY = 1065 * px;
  step(band);
  // 1065 is 65 px below the top, and the wrap waits for 64 or less.
  EXPECT_EQ(camera().cameraY, 1065 * px) << "not yet within 64 px of the band's top";

  camera().cameraY = 1064 * px;
  step(band);
  // 2600 less a 480 px view is 2120, a jump of 2120 - 1064 = 1056 px.
  EXPECT_EQ(camera().cameraY, 2120 * px) << "to the band's bottom less the view";
  EXPECT_EQ(runner->getPixelY(), 1400 + 1056) << "the character goes back with the view";
  // KIND_STATE now marks the band as spent.
  EXPECT_TRUE(band->hasFlag(ActorFlags::KIND_STATE));
  stepFrame();
  runKind(first);
  runKind(second);
  // Only one pursuer per pass moves by the same 1056 px.
  EXPECT_EQ(first->getPixelY(), 1300 + 1056) << "the first pursuer of the pass takes the offset";
  EXPECT_EQ(second->getPixelY(), 1300) << "the others keep their y";

  camera().cameraY = 1064 * px;
  step(band);
  // Back at 64 px, the spent band leaves the view where it is.
  EXPECT_EQ(camera().cameraY, 1064 * px) << "a wrapping band wraps once";
  camera().cameraY = 3000 * px;
  step(band);
  EXPECT_TRUE(band->hasFlag(ActorFlags::KIND_STATE)) << "leaving the band keeps it spent";
}

TEST_F(SceneSideViewTest, TheChasesEndStopsTheWrapUntilTheViewHasPassedTheBand) {
  makeRunner(300, 1400);
  cActor* band = makeObject(ActorKind::CAMERA_BAND, 70, 100, 1000, {4});
  band->setInteractBox(0, 0, 800, 1600);
  // A set request stands for the end of the chase.
  camera().bandWrapRequest = true;
  camera().cameraY = 1000 * px;
  step(band);
  EXPECT_EQ(camera().cameraY, 1000 * px) << "the chase is over: no wrap";
  camera().cameraY = 520 * px;
  step(band);
  // The view is 480 px tall: at 520 its foot reaches the band's top at 1000, and at 519 it stops
  // at 999.
  EXPECT_TRUE(camera().bandWrapRequest) << "480 px above the band is not yet past it";
  camera().cameraY = 519 * px;
  step(band);
  EXPECT_FALSE(camera().bandWrapRequest) << "past an unused band the request is dropped";
}

// --- spawned objects

class SceneSpawnedTest : public SceneSideViewTest {
 protected:
  cActor* makeLatching(int32_t x, int32_t y, int32_t side) {
    // Parameter 2 is the side, 1 or -1 in the cases that latch.
    cActor* object = makeWithSprite(ActorKind::SPAWNED, 0, x, y, {0, 0, side});
    // Starts on animation 21 in latching mode.
    object->setAnim(21, 1);
    object->spawnedMode = cActor::SPAWNED_LATCHING;
    return object;
  }
  // Frames until the object reaches state (false when it never does).
  bool runUntilState(cActor* object, int32_t state, int32_t frames = 60) {
    // Stops as soon as the state is reached, leaving the object right at that state.
    for (int32_t i = 0; i < frames && object->spawnedState != state; ++i) step(object);
    return object->spawnedState == state;
  }
  // The number of objects the character is holding now.
  static int8_t latchCount() { return worldStatics().cActor.latchCount; }
};

TEST_F(SceneSpawnedTest, LatchingObjectsHoldOnUntilTheCharacterStrugglesFree) {
  cActorMC* runner = makeRunner(300, 300);
  // A gauge of 60 keeps the struggle going, and 120 below frees the character.
  runner->struggleGauge = 60;
  // 16 px a frame sideways while it gathers and closes in: it arrives.
  cActor* first = makeLatching(60, 300, 1);
  ASSERT_TRUE(runUntilState(first, 3));
  // Latching puts the runner into state 117 and gives out slot 0.
  EXPECT_EQ(runner->state, 117);
  EXPECT_EQ(first->latchSlot, 0);
  EXPECT_EQ(latchCount(), 1);
  cActor* second = makeLatching(60, 300, 1);
  ASSERT_TRUE(runUntilState(second, 3));
  EXPECT_EQ(second->latchSlot, 1);
  EXPECT_EQ(latchCount(), 2);

  // Held on: placed beside the character, a slot step apart, 120 px up.
  for (int32_t i = 0; i < 20 && first->player->anim != 26; ++i) step(first);
  for (int32_t i = 0; i < 20 && second->player->anim != 26; ++i) step(second);
  EXPECT_EQ(first->x, runner->x);
  // 512 is 2 px, one slot step, so slot 7 sits 14 px off.
  EXPECT_EQ(second->x, runner->x + 512);
  EXPECT_EQ(first->y, runner->y - 120 * px);

  runner->struggleGauge = 120;
  // State 4 is the one in which the object is shaken off.
  ASSERT_TRUE(runUntilState(first, 4));
  EXPECT_EQ(first->player->anim, 22);
  // Once let go, the object drops to 10 px left of the character with animation 22, the latch
  // count is cleared and the chase scores one.
  EXPECT_EQ(first->x, runner->x - 10 * px);
  EXPECT_EQ(latchCount(), 0);
  EXPECT_EQ(chaseCount(), 1);
  const int32_t y = first->y;
  step(first);
  // It may already be gone in this frame; if not, it has dropped 16 px.
  EXPECT_TRUE(first->isKilled() || first->y == y + 16 * px) << "it falls 16 px a frame";
  for (int32_t i = 0; i < 40 && !first->isKilled(); ++i) step(first);
  EXPECT_TRUE(first->isKilled());
  // Layer -1 means it is unlinked from every list.
  EXPECT_EQ(first->layer, -1) << "and leaves the lists";
}

TEST_F(SceneSpawnedTest, ASlotReachingTheFootprintsEdgeFallsBackToTheCharactersX) {
  struct Case {
    int32_t side, slot;
    int32_t x;  // from the character's x, px
  };
  // The footprint reaches 16 px either side of the character's x.
  const Case cases[] = {{1, 7, 14}, {1, 8, 0}, {-1, 7, -14}, {-1, 8, 0}, {-1, 9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << " slot " << c.slot);
    cActor::initLists();
    cActorMC* runner = makeRunner(300, 300);
    runner->state = 117;
    cActor* object = makeLatching(300, 300, c.side);
    // Put straight into latched state 3, with the runner already in state 117.
    object->spawnedState = 3;
    object->latchSlot = static_cast<int8_t>(c.slot);
    object->setAnim(21, 1);
    for (int32_t i = 0; i < 20 && object->player->anim != 26; ++i) step(object);
    EXPECT_EQ(object->x, runner->x + c.x * px);
  }
}

TEST_F(SceneSpawnedTest, AFelledCharacterIsLetGoAndAMissNeverLatches) {
  cActorMC* runner = makeRunner(300, 300);
  cActor* held = makeLatching(300, 300, 1);
  held->spawnedState = 3;
  // The count matches the one object being held.
  worldStatics().cActor.latchCount = 1;
  runner->state = 14;
  for (int32_t i = 0; i < 20 && held->spawnedState == 3; ++i) step(held);
  // A felled character makes the object let go: state 6, with the count back to 0.
  EXPECT_EQ(held->spawnedState, 6);
  EXPECT_EQ(latchCount(), 0);
  for (int32_t i = 0; i < 40 && !held->isKilled(); ++i) step(held);
  EXPECT_TRUE(held->isKilled());
  EXPECT_EQ(chaseCount(), 0) << "no point for the chase";

  runner->state = 0;
  // From side 0 and 300 px away it misses: state 5, animation 23, on the floor, with a point for
  // the chase.
  cActor* missing = makeLatching(600, 300, 0);
  ASSERT_TRUE(runUntilState(missing, 5));
  EXPECT_EQ(missing->player->anim, 23);
  EXPECT_EQ(missing->z, 0);
  EXPECT_EQ(chaseCount(), 1);
  EXPECT_EQ(latchCount(), 0);
  for (int32_t i = 0; i < 40 && !missing->isKilled(); ++i) step(missing);
  EXPECT_TRUE(missing->isKilled());
  // A miss never puts the runner into the latched state.
  EXPECT_NE(runner->state, 117);
}

TEST_F(SceneSpawnedTest, TheEndOfTheStruggleAgainstLatchedObjectsClearsTheLatches) {
  struct Case {
    const char* what;
    int32_t state, gauge;
    bool press;
    int32_t endState, latches;
  };
  // A gauge of 118 with a fire press wins and 2 without one loses, both clearing the latches; 60
  // keeps them, and state 114 leaves them alone.
  const Case cases[] = {
      {"won", 117, 118, true, 0, 0},
      {"lost", 117, 2, false, 14, 0},
      {"going on", 117, 60, false, 117, 2},
      {"a seizer's struggle", 114, 118, true, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cActor::initLists();
    cActorMC* runner = makeRunner(300, 300);
    runner->reset();
    runner->state = c.state;
    runner->struggleGauge = c.gauge;
    worldStatics().cActor.latchCount = 2;
    if (c.press) tap(FIRE);
    else setKeys({}, {});
    frame(runner, 50);
    EXPECT_EQ(runner->state, c.endState);
    EXPECT_EQ(latchCount(), c.latches);
  }
}

TEST_F(SceneSpawnedTest, AThrownObjectArcsLandsAndLeavesNoSoonerThan200MsAfterLanding) {
  // Step times 1 and 40 give landing animations shorter and longer than 200 ms.
  for (int32_t stepTime : {1, 40}) {
    SCOPED_TRACE(stepTime);
    cActor::initLists();
    installSprite(objectSprite, {.animations = 6, .steps = 2, .stepTime = stepTime});
    cActorMC* runner = makeRunner(600, 100);
    // Up 32 px a frame until more than 64 px above its start, then down 16.
    cActor* thrown = makeWithSprite(ActorKind::SPAWNED, 0, 300, 200, {0, 0, 1, 0, 64, 2});
    // It rises 32 px a frame: 32, 64, then 96 is the first height past 64, so the peak is y 104;
    // it then falls 16 px a frame to y 280.
    thrown->spawnedMode = cActor::SPAWNED_THROWN;
    // startHeight is the y the rise is measured from.
    thrown->startHeight = thrown->y;
    int32_t highest = thrown->getPixelY();
    int64_t landedAt = -1;
    int64_t settledAt = -1;
    for (int32_t i = 0; i < 200 && !thrown->isKilled(); ++i) {
      step(thrown);
      highest = std::min(highest, thrown->getPixelY());
      if (thrown->landed && landedAt < 0) {
        landedAt = static_cast<int64_t>(now());
        EXPECT_EQ(thrown->player->anim, 4);
        EXPECT_EQ(thrown->getPixelY(), 280) << "80 px below its start";
      }
      if (thrown->settled && settledAt < 0) settledAt = static_cast<int64_t>(now());
    }
    ASSERT_TRUE(thrown->isKilled());
    EXPECT_EQ(highest, 200 - 96);
    // The object never leaves sooner than 200 ms after landing.
    EXPECT_GE(static_cast<int64_t>(now()) - landedAt, 200);
    ASSERT_GE(settledAt, 0) << "not before its landing animation has ended";
    EXPECT_EQ(settledAt - landedAt < 200, stepTime == 1) << "a short and a long landing animation";
    // A short landing animation leaves the object waiting out the 200 ms and gone within one frame
    // after; a long one ends it the moment it settles.
    if (settledAt - landedAt < 200) {
      EXPECT_LT(static_cast<int64_t>(now()) - landedAt, 200 + framePeriod);
    } else {
      EXPECT_EQ(static_cast<int64_t>(now()), settledAt);
    }
    EXPECT_FALSE(runner->hurt) << "it landed far from the character";
  }
}

TEST_F(SceneSpawnedTest, ALandedThrownObjectHurtsTheCharacterStandingOnIt) {
  cActorMC* runner = makeRunner(300, 280);
  // The runner stands at (300, 280), the object's starting x and the y the test above lands at.
  cActor* thrown = makeWithSprite(ActorKind::SPAWNED, 0, 300, 200, {0, 0, 0, 0, 64, 0});
  thrown->spawnedMode = cActor::SPAWNED_THROWN;
  thrown->startHeight = thrown->y;
  for (int32_t i = 0; i < 40 && !thrown->landed; ++i) {
    step(thrown);
    if (!thrown->landed) {
      EXPECT_FALSE(runner->hurt) << "only once it has landed";
    }
  }
  EXPECT_TRUE(runner->hurt) << "from the frame it lands";
  EXPECT_EQ(runner->hurtTime, 1000);
}

TEST_F(SceneSpawnedTest, AFelledCharacterStopsAllButTheLatchingOnes) {
  cActorMC* runner = makeRunner(300, 300);
  // State 14, felled.
  runner->state = 14;
  cActor* thrown = makeWithSprite(ActorKind::SPAWNED, 0, 300, 200, {0, 0, 1, 0, 64, 2});
  thrown->spawnedMode = cActor::SPAWNED_THROWN;
  thrown->startHeight = thrown->y;
  cActor* latching = makeLatching(60, 300, 1);
  step(thrown);
  step(latching);
  // While the character is felled, the thrown object stays at y 200.
  EXPECT_EQ(thrown->getPixelY(), 200);
  EXPECT_EQ(latching->spawnedFrames, 1) << "a latching object goes on counting";
  EXPECT_EQ(latching->getPixelX(), 60) << "but does not move while the character is down";
}

}  // namespace
