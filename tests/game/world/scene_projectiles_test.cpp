// What comes down on the player: the falling object that waits, falls,
// bursts and burns, and the creature's projectile, which comes down on its
// target and goes away at once in progress nine when the story's target
// creature is defeated.
#include <algorithm>

#include "tests/game/world/creature_fixture.h"

namespace {

// Adds the effects' sprite and helpers that build a falling object, run one actor's frame, search
// layer 0 and set progress nine.
class SceneProjectileTest : public CreatureFixture {
 protected:
  void SetUp() override {
    CreatureFixture::SetUp();
    // The effects' sprite, with the shadow's animation.
    worldkit::TestSpriteDescription effects{.animations = 72, .steps = 2};
    // Sprite 27 gets 72 animations of 2 steps, and each frame is a 16 px square centred on the
    // origin.
    effects.frameBox = [](int) { return worldkit::TestFrameBox{-8, -8, 16, 16}; };
    installSprite(27, effects);
  }
  // A falling object at pixel (x, y), 500 px up, falling 200 px a second,
  // with the burning footprint of 100 x 100 px around it.
  static cActor* makeFallingObject(int32_t x, int32_t y, int32_t boxWidth) {
    // The position entries are 8.8 fixed point: x, y, then height, so the object starts 500 px
    // above the floor.
    IntArray* position = newIntArray(3);
    position->set(0, x << 8);
    position->set(1, y << 8);
    position->set(2, 500 << 8);
    cActor* object = cActor::create(ActorKind::FALLING_OBJECT, 0, position);
    IntArray* params = newIntArray(2);
    // Parameter 0 is the fall speed, 200 px a second, in 8.8.
    params->set(0, 200 << 8);
    object->setParams(params, 2);
    object->setSprite(sprite(creatureSlot));
    object->setAnim(0, -1);
    // A width of 0 gives no box, and the first test expects the fall to start at once then; with
    // 80 at x 400, the box spans x 360 to 440.
    object->setInteractBox(-40, -40, boxWidth, 80);
    object->setFootprint(0, 50, 100, 100);
    object->flags |= ActorFlags::ACTIVE;
    return object;
  }
  static void runKind(cActor* actor) {
    // One frame's time passes, and clearing updatedThisFrame lets update run again for the same
    // actor.
    stepFrame(framePeriod);
    actor->updatedThisFrame = false;
    actor->update();
  }
  static bool inLayer(cActor* actor) {
    // Walks the layer 0 list; an actor removed from the layer can no longer be reached from its
    // head.
    for (cActor* a = cActor::layerHead(0); a != nullptr; a = a->nextInLayer) {
      if (a == actor) return true;
    }
    return false;
  }
  static void setProgressNine() {
    // A progress array whose first entry is 9, applied by setChapter(0), makes isProgressAt9 true.
    shellStatics().cGameProgress.progress = newIntArray(10);
    shellStatics().cGameProgress.progress->set(0, 9);
    cGame::setChapter(0);
  }
};

TEST_F(SceneProjectileTest, AFallingObjectStartsWhenThePlayerIsUnderItOrAtOnceWithoutABox) {
  struct Case {
    const char* what;
    int32_t boxWidth;
    bool hero;
    int32_t heroX;
    bool starts;
  };
  const Case cases[] = {
      {"no box: at once", 0, true, 900, true},
      {"no box, but no one to fall on", 0, false, 0, false},
      {"the player under it", 80, true, 410, true},
      {"the player elsewhere", 80, true, 900, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with empty lists and no focus actor, so a player left from the case before
    // cannot stand under the object.
    cActor::initLists();
    cGame::setFocusActor(nullptr);
    if (c.hero) makeHero(c.heroX, 300);
    cActor* object = makeFallingObject(400, 300, c.boxWidth);
    runKind(object);
    // Parameter 1 is the phase: 0 waiting, 1 falling, 2 bursting, 3 burning, as the next test
    // walks through.
    EXPECT_EQ(object->param(1), c.starts ? 1 : 0);
    EXPECT_EQ(object->z, 500 << 8) << "the fall begins next frame";
  }
}

TEST_F(SceneProjectileTest, AFallingObjectFallsBurstsHitsThePlayerOnceAndBurns) {
  cActorMC* hero = makeHero(430, 310);
  cActor* object = makeFallingObject(400, 300, 0);
  runKind(object);
  ASSERT_EQ(object->param(1), 1);
  ASSERT_NE(worldStatics().cGameEffects.effectPlayers, nullptr) << "its shadow shows";
  // The shadow effect is placed at the object's pixel x, 400.
  EXPECT_EQ(worldStatics().cGameEffects.effectWorldX->get(0), 400);

  int32_t frames = 0;
  while (object->param(1) == 1 && frames < 100) {
    runKind(object);
    ++frames;
  }
  // 500 px at 12.4 px a frame.
  EXPECT_EQ(frames, 41);
  // 200 px a second over a 62 ms frame is 12.4 px, and 500 / 12.4 is about 40.3, so the object
  // reaches the floor in the 41st frame.
  EXPECT_EQ(object->param(1), 2);
  EXPECT_EQ(object->z, 0);
  EXPECT_EQ(object->player->anim, 6);
  // Landing starts burst animation 6 and a 1000 ms camera shake.
  EXPECT_EQ(worldStatics().cGameCamera.shakeTimeLeft, 1000);

  frames = 0;
  while (object->param(1) == 2 && frames < 40) {
    runKind(object);
    ++frames;
  }
  EXPECT_EQ(object->param(1), 3);
  EXPECT_EQ(object->player->anim, 3);
  // The hero stands 30 px right of the object and 10 px below it, inside the footprint, and loses
  // 30 of its 100 hp.
  EXPECT_EQ(hero->state, 100) << "hit at the burst's middle frame";
  EXPECT_EQ(hero->hp, 70) << "once";
  EXPECT_EQ(hero->hitDirection, 0x1000);

  runKind(object);
  // State 100 is the hit the burst gave; while it lasts, the fire adds no burn.
  EXPECT_EQ(hero->damageTimeLeft, 0) << "not while the hit lasts";
  hero->state = 0;
  // Once the state is cleared, the fire starts a burn: 1000 ms long, from source 1, every 100 ms.
  runKind(object);
  EXPECT_EQ(hero->damageTimeLeft, 1000) << "standing in the fire";
  EXPECT_EQ(hero->damageSource, 1);
  EXPECT_EQ(hero->damageInterval, 100);

  hero->clearDamageTimer();
  // At x 460 the hero is 60 px from the object, outside the 100 px footprint.
  hero->setX(460 << 8);
  runKind(object);
  EXPECT_EQ(hero->damageTimeLeft, 0) << "out of the fire";
}

TEST_F(SceneProjectileTest, InProgressNineAProjectileGoesWithItsShadowOnceTheTargetIsDefeated) {
  setProgressNine();
  ASSERT_TRUE(cGame::isProgressAt9());
  // Each flight state from 0 to 3 is tried with the target both defeated and standing.
  for (int32_t state = 0; state <= 3; ++state) {
    for (const bool defeated : {true, false}) {
      SCOPED_TRACE(testing::Message() << "state " << state << (defeated ? ", defeated" : ", standing"));
      cActor::initLists();
      makeHero(100, 100);
      cActorEnemy* target = makeCreature(900, 500);
      // The room's target actor is the one checked, and hp 0 counts as defeated.
      worldStatics().cGameRoom.targetActor = target;
      if (defeated) target->hp = 0;
      IntArray* position = newIntArray(3);
      position->set(0, 400 << 8);
      position->set(1, 300 << 8);
      cActor* projectile = cActor::create(ActorKind::THROWN_OBJECT, 0, position);
      // Thrown toward (600, 300); the 750 matches the 750 ms burn that the landing test counts.
      projectile->launchProjectile(600, 300, 0, 750);
      // launchProjectile links the shadow through neighbours.
      auto* shadow = static_cast<cActor*>(projectile->neighbours);
      ASSERT_NE(shadow, nullptr);
      projectile->setParam(0, state);
      projectile->setParam(3, 5000);  // still in the air while flying
      runKind(projectile);
      // When the target is defeated, the projectile and its shadow leave layer 0 in that same
      // update and the link is cleared; when it stands, both stay.
      EXPECT_EQ(inLayer(projectile), !defeated);
      EXPECT_EQ(projectile->isKilled(), defeated);
      EXPECT_EQ(inLayer(shadow), !defeated);
      if (defeated) {
        EXPECT_EQ(projectile->neighbours, nullptr);
      }
    }
  }
}

TEST_F(SceneProjectileTest, AProjectileLandsSkidsBurstsAndBurnsOut) {
  cActorMC* hero = makeHero(100, 100);
  IntArray* position = newIntArray(3);
  position->set(0, 400 << 8);
  position->set(1, 300 << 8);
  cActor* projectile = cActor::create(ActorKind::THROWN_OBJECT, 0, position);
  projectile->launchProjectile(600, 300, 0, 750);
  auto* shadow = static_cast<cActor*>(projectile->neighbours);
  const int32_t x0 = projectile->x;
  runKind(projectile);
  // Each flying frame moves x by parameters 1 and 4 multiplied together and shifted down 8 bits.
  EXPECT_EQ(projectile->x - x0, (projectile->param(1) * projectile->param(4)) >> 8);
  EXPECT_EQ(shadow->x, projectile->x) << "the shadow goes along";
  EXPECT_EQ(projectile->param(0), 0);
  EXPECT_GT(projectile->param(3), 0) << "thrown upward";
  EXPECT_FALSE(shadow->isKilled());

  // On its way down, about 20 px above the floor at the fastest fall (12
  // px a frame): one more frame in the air, then it lands.
  projectile->setParam(3, 5000);
  // 5000 / 256 is about 19.5 px up, and -3072 / 256 is -12 px a frame, so one frame leaves about
  // 7.5 px and the next one lands.
  projectile->setParam(5, -3072);
  runKind(projectile);
  EXPECT_EQ(projectile->param(0), 0);
  EXPECT_GT(projectile->param(3), 0);
  EXPECT_LT(projectile->param(3), 5000);
  // While the projectile flies, its height is kept in parameter 3 and z stays 0.
  EXPECT_EQ(projectile->z, 0) << "falling";
  EXPECT_FALSE(shadow->isKilled());
  runKind(projectile);
  EXPECT_EQ(projectile->param(0), 1);
  EXPECT_EQ(projectile->param(3), 0) << "on the floor";
  EXPECT_EQ(shadow->x, projectile->x);
  // Landing moves the projectile to phase 1 and ends the shadow.
  EXPECT_TRUE(shadow->isKilled()) << "landed";

  int32_t frames = 0;
  while (projectile->param(0) == 1 && frames < 60) {
    runKind(projectile);
    ++frames;
  }
  // 2000 / 62 is 32, so the skid ends on the 33rd frame.
  EXPECT_EQ(frames, 2000 / 62 + 1) << "it skids for 2 s";
  EXPECT_EQ(projectile->player->anim, 6);
  while (projectile->param(0) == 2 && frames < 100) {
    runKind(projectile);
    ++frames;
  }
  EXPECT_EQ(projectile->param(0), 3);
  // The hero at (100, 100) is far from the burst at (600, 300), so it keeps its 100 hp.
  EXPECT_EQ(hero->hp, 100) << "the player was far from the burst";

  frames = 0;
  while (inLayer(projectile) && frames < 60) {
    runKind(projectile);
    ++frames;
  }
  EXPECT_FALSE(inLayer(projectile));
  // 750 / 62 is 12, plus two more frames gives 14.
  EXPECT_EQ(frames, 750 / 62 + 2) << "burns 750 ms, then goes";
  EXPECT_FALSE(inLayer(shadow));
}

TEST_F(SceneProjectileTest, AProjectileEndingBeforeItsShadowLeavesTheRestOfTheFrameToTheOthers) {
  cActorMC* hero = makeHero(400, 460);
  IntArray* position = newIntArray(3);
  position->set(0, 400 << 8);
  position->set(1, 300 << 8);
  cActor* projectile = cActor::create(ActorKind::THROWN_OBJECT, 0, position);
  projectile->launchProjectile(460, 300, 0, 750);
  auto* shadow = static_cast<cActor*>(projectile->neighbours);
  // Landed where its shadow stands: re-placed after it, the shadow comes next.
  projectile->setZ(0);
  // Re-inserting the shadow puts it right after the projectile, with the hero next, as the asserts
  // confirm.
  shadow->unlink();
  shadow->insertIntoLayer(0);
  ASSERT_EQ(projectile->nextInLayer, shadow);
  ASSERT_EQ(shadow->nextInLayer, hero);
  // Phase 4 makes the projectile end in this update, together with its shadow.
  projectile->setParam(0, 4);
  stepFrame(framePeriod);
  // updateAll walks layer 0, and removing the projectile and the shadow beside it must not cut the
  // walk short before the hero.
  cActor::updateAll();
  EXPECT_FALSE(inLayer(projectile));
  EXPECT_FALSE(inLayer(shadow));
  EXPECT_TRUE(hero->updatedThisFrame) << "the player still has its turn";
}

TEST_F(SceneProjectileTest, AThrowComesDownOnItsTargetAfterItsFlightTime) {
  struct Case {
    const char* name;
    int32_t fromX, fromY, toX, toY;
  };
  const Case cases[] = {
      {"at its feet", 400, 300, 400, 300},        {"a short lob right", 400, 300, 460, 300},
      {"200 px down-left", 600, 200, 460, 343},   {"300 px up", 500, 500, 500, 200},
      {"across the room", 100, 100, 1000, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IntArray* position = newIntArray(3);
    position->set(0, c.fromX << 8);
    position->set(1, c.fromY << 8);
    cActor* projectile = cActor::create(ActorKind::THROWN_OBJECT, 0, position);
    projectile->launchProjectile(c.toX, c.toY, 0, 750);
    const int32_t length = cActorEnemy::approximateDistance(c.toX - c.fromX, c.toY - c.fromY);
    // The flight lasts a tenth of the length plus 10 frames, so a length of 300 gives 40 frames.
    const int32_t flight = length / 10 + 10;
    int32_t frames = 0, highest = 0;
    while (projectile->param(0) == 0 && frames < 1000) {
      runKind(projectile);
      // Parameter 3 is the height in 8.8, and highest keeps the peak in pixels.
      highest = std::max(highest, projectile->param(3) >> 8);
      ++frames;
    }
    EXPECT_NEAR(frames, flight, 1) << "down after its flight time";
    // The way is measured with the approximate distance, which is up to 4 %
    // off the straight line.
    const double tolerance = 3 + length / 25.0;
    EXPECT_NEAR(projectile->getPixelX(), c.toX, tolerance) << "on the target";
    EXPECT_NEAR(projectile->getPixelY(), c.toY, tolerance);
    EXPECT_GT(highest, 0);
    // A throw at its own feet has length 0 and may still rise up to 100 px.
    EXPECT_LE(highest, 100 + length) << "an arc, not a flight out of the room";
    // Killing the projectile ends it before the next case builds another.
    projectile->kill();
  }
}

}  // namespace
