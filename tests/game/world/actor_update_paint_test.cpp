// The update pass and the per-actor step, the kind painters' gating and the
// pictures, palettes and heights they choose by state, the foreground tiles
// repainted over actors, and speech balloons.
#include <gtest/gtest.h>

#include <string>

#include "game/world/cActorMC.h"
#include "tests/game/world/paint_recorder.h"
#include "tests/game/world/world_fixture.h"

namespace {

// The sprite paints recorded so far.
std::vector<worldkit::PaintRecord> spritePaints(const worldkit::PaintRecorder& recorder) {
  // Only sprite records are kept, so rectangles, tiles and other draw calls do not count as an
  // actor being painted.
  std::vector<worldkit::PaintRecord> out;
  for (const worldkit::PaintRecord& record : recorder.records())
    if (record.isSprite()) out.push_back(record);
  return out;
}

class ActorUpdatePaintTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // Slot 20 gets two frames and three animations, the third of which plays frame 0 and then
    // frame 1. shownActor gives this sprite to each actor it makes.
    m_sprite = makeSprite(20, {{-8, -16, 16, 16}, {-4, -4, 8, 8}}, {{0}, {1}, {0, 1}}, 4);
  }

  cActor* shownActor(int32_t kind, int32_t x = 100, int32_t y = 100) {
    cActor* actor = makeActor(kind, x, y);
    actor->setSprite(m_sprite);
    actor->setAnim(0, -1);
    return actor;
  }

  ASprite* m_sprite = nullptr;
};

TEST_F(ActorUpdatePaintTest, UpdateRunsOncePerPassAndSkipsKilledActors) {
  cActor* actor = shownActor(63);
  actor->setBalloon(1, 1000, 0, 0);
  cActor::updateAll();
  EXPECT_TRUE(actor->updatedThisFrame);
  // One update pass ticks the balloon by one time step, 62 here: 1000 - 62 = 938.
  EXPECT_EQ(actor->balloon->get(1), 1000 - 62);
  // updatedThisFrame makes a second update in the same pass do nothing, so the balloon is not
  // ticked twice.
  actor->update();  // a second call in the same pass
  EXPECT_EQ(actor->balloon->get(1), 1000 - 62);
  actor->setFlag(ActorFlags::KILLED, true);
  cActor::updateAll();
  // A killed actor is skipped entirely, balloon timer included.
  EXPECT_EQ(actor->balloon->get(1), 1000 - 62) << "no update at all while killed";
}

TEST_F(ActorUpdatePaintTest, TheWalkGoesOnPastActorsThatUnlinkThemselves) {
  // Kind -1 removes itself on its kind step.
  cActor* discarded = makeActor(-1, 0, 10);
  cActor* ended = makeActor(5, 0, 20);  // an effect without a player has ended
  cActor* stays = shownActor(63, 0, 30);
  cActor* alsoDiscarded = makeActor(-1, 0, 40);
  cActor::updateAll();
  EXPECT_EQ(layerOrder(), (std::vector<cActor*>{stays}));
  EXPECT_EQ(discarded->layer, -1);
  EXPECT_EQ(ended->layer, -1);
  // The last actor is still updated although two actors before it unlinked themselves during the
  // same pass.
  EXPECT_TRUE(alsoDiscarded->updatedThisFrame);
}

TEST_F(ActorUpdatePaintTest, AnEffectStaysWhileItsAnimationRunsOrItMoves) {
  cActor* effect = shownActor(5);
  effect->setAnim(0, 1);
  cActor::updateAll();
  EXPECT_EQ(effect->layer, 0) << "still playing";
  // Marking the animation player as finished would end the effect, but a move in progress keeps
  // it.
  effect->player->over = 1;
  effect->moveTo(300, 100, 10, 0);
  cActor::updateAll();
  EXPECT_EQ(effect->layer, 0) << "moving: no kind behaviour";
  // With the move record gone, the kind step runs again and the finished effect leaves the layer.
  effect->moveRecord = nullptr;
  cActor::updateAll();
  EXPECT_EQ(effect->layer, -1);
}

TEST_F(ActorUpdatePaintTest, AMovingOrHeldActorDoesNotRunItsKindStep) {
  cActor* leader = shownActor(63, 100, 100);
  leader->id = 4;
  cActor* follower = makeActor(-1, 100, 100);
  // The follower is bound to the actor with id 4 at zero offset, so when not moving it tracks the
  // leader's position.
  follower->bindToActor(4, 0, 0, 0, 0);
  follower->moveTo(200, 100, 10, 0);
  leader->setX(120 << 8);
  cActor::updateAll();
  EXPECT_EQ(follower->layer, 0) << "moving: kind -1 is not removed yet";
  // While moving, it neither runs its kind step (so it is not removed) nor follows the leader's
  // move to 120.
  EXPECT_LT(follower->getPixelX(), 102) << "and it does not follow";
  follower->moveRecord = nullptr;
  follower->setFlag(ActorFlags::HELD, true);
  cActor::updateAll();
  EXPECT_EQ(follower->layer, 0) << "held: no kind step";
  // HELD blocks the kind step but not the binding: the follower jumps to the leader's pixel x of
  // 120.
  EXPECT_EQ(follower->getPixelX(), 120) << "but it follows";
  // With behaviours switched off globally, an unheld kind -1 actor still stays in the layer.
  play().behavioursEnabled = false;
  follower->setFlag(ActorFlags::HELD, false);
  cActor::updateAll();
  EXPECT_EQ(follower->layer, 0) << "behaviours off";
}

TEST_F(ActorUpdatePaintTest, PainterGatingByKindAndFlags) {
  struct Case {
    const char* what;
    int32_t kind;
    int32_t flags;
    int32_t paramIndex, paramValue;
    bool painted;
  };
  // paramIndex and paramValue set one entry of a zeroed 25-entry param array, and an index of -1
  // leaves all entries at zero. painted says whether any sprite paint is expected.
  const Case cases[] = {
      {"effect", 5, 0, -1, 0, true},
      {"closed barrier", 13, ActorFlags::ACTIVE, -1, 0, true},
      {"open barrier", 13, 0, -1, 0, false},
      {"hidden object", 14, ActorFlags::HIDDEN, -1, 0, false},
      {"object held by its carrier", 14, 0, 13, 1, false},
      {"object", 14, 0, -1, 0, true},
      {"collectible", 16, ActorFlags::ACTIVE, 0, -1, true},
      {"inactive collectible", 16, 0, 0, -1, false},
      {"taken collectible", 16, ActorFlags::ACTIVE, 0, 3, false},
      {"blocker", 18, ActorFlags::ACTIVE, -1, 0, false},
      {"killed critter", 21, ActorFlags::KILLED, -1, 0, false},
      {"critter", 21, 0, -1, 0, true},
      {"inactive path", 29, 0, -1, 0, false},
      {"armed area trigger", 61, ActorFlags::ACTIVE, -1, 0, true},
      {"idle flag trigger", 62, 0, -1, 0, false},
      {"killed marker", 63, ActorFlags::KILLED | ActorFlags::ACTIVE, -1, 0, false},
      {"inactive marker", 63, 0, -1, 0, false},
      {"active marker", 63, ActorFlags::ACTIVE, -1, 0, true},
      {"contact area", 66, ActorFlags::ACTIVE, -1, 0, true},
      {"spent contact area", 66, ActorFlags::ACTIVE, 0, 6, false},
      {"unknown kind", 40, ActorFlags::ACTIVE, -1, 0, false},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty layer, so earlier actors add no paints.
    cActor::releaseLayer(0);
    worldkit::PaintRecorder paints;
    cActor* actor = shownActor(c.kind);
    actor->flags = c.flags;
    IntArray* params = newIntArray(25);
    if (c.paramIndex >= 0) params->set(c.paramIndex, c.paramValue);
    // The spent contact area is the only kind-66 case with paramIndex 0, and it also gets param 2
    // set to -1.
    if (c.kind == 66 && c.paramIndex == 0) params->set(2, -1);
    actor->setParams(params, 25);
    actor->paint();
    EXPECT_EQ(!spritePaints(paints).empty(), c.painted) << c.what;
  }
}

TEST_F(ActorUpdatePaintTest, AKilledActorWithAlwaysPaintIsPaintedButNotUpdated) {
  cActor* actor = shownActor(5);
  actor->flags = ActorFlags::KILLED;
  actor->alwaysPaint = true;
  actor->setBalloon(1, 500, 0, 0);
  cActor::updateAll();
  // The killed actor is skipped by updateAll, so its balloon keeps all 500.
  EXPECT_EQ(actor->balloon->get(1), 500);
  play().cameraPixelX = 40;
  play().cameraPixelY = 10;
  worldkit::PaintRecorder paints;
  actor->paint();
  const std::vector<worldkit::PaintRecord> painted = spritePaints(paints);
  ASSERT_EQ(painted.size(), 1u);
  // Screen position is world position minus camera: 100 - 40 = 60 and 100 - 10 = 90.
  EXPECT_EQ(actor->screenX, 60);
  EXPECT_EQ(actor->screenY, 90);
  EXPECT_TRUE(painted[0].at(60, 90)) << painted[0].describe();
}

TEST_F(ActorUpdatePaintTest, PaintSelectsThePaletteWhereThePainterSaysSo) {
  worldkit::PaintRecorder paints;
  cActor* critter = shownActor(21);
  critter->palette = 2;
  critter->paint();
  cActor* slider = shownActor(17);
  slider->palette = 3;
  // The sprite's palette is set to 1 just before the slider paints, so an unchanged palette shows
  // up as 1 rather than the slider's own 3.
  m_sprite->setPalette(1);
  slider->paint();
  const std::vector<worldkit::PaintRecord> painted = spritePaints(paints);
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[0].palette, 2);
  EXPECT_EQ(painted[1].palette, 1) << "a slider is painted without a palette change";
}

// The painters that choose their picture or palette by their own state:
// one picture of slot 30 (70 animations) per case, and what it shows.
class KindPainterTest : public ActorUpdatePaintTest {
 protected:
  void SetUp() override {
    ActorUpdatePaintTest::SetUp();
    worldkit::TestSpriteDescription pictures{.animations = 70, .steps = 1, .palettes = 8};
    pictures.frameBox = [](int) { return worldkit::TestFrameBox{-8, -8, 16, 16}; };
    pictures.stepOffset = [](int, int) { return worldkit::TestStepOffset{0, 0}; };
    // Slots 27, 30 and 51 each get 70 one-step animations with eight palettes and a centred 16x16
    // frame, enough for every picture the painters below can switch to.
    for (int slot : {27, 30, 51}) installSprite(slot, pictures);
    // The ring starts down; the path test raises it to 1 to show the path points.
    play().ringMode = -1;
  }
  // The actor defaults to ACTIVE with 25 zeroed params, the state most kind painters need before
  // they paint at all.
  cActor* pictured(int32_t kind, int32_t anim, int32_t flags = ActorFlags::ACTIVE) {
    cActor* actor = makeActor(kind, 100, 100);
    actor->setSprite(sprite(30));
    actor->setAnim(anim, -1);
    actor->flags = flags;
    actor->setParams(newIntArray(25), 25);
    return actor;
  }
  // The one sprite paint of actor's paint, or a failure.
  static worldkit::PaintRecord paintedOnce(cActor* actor) {
    worldkit::PaintRecorder paints;
    actor->paint();
    const std::vector<worldkit::PaintRecord> painted = spritePaints(paints);
    EXPECT_EQ(painted.size(), 1u);
    // On failure an empty record is returned, so callers can still read fields after the EXPECT
    // has failed.
    return painted.empty() ? worldkit::PaintRecord{} : painted[0];
  }
  static void setProgress(int32_t value) {
    // The story progress the painters read: entry 0 of a fresh ten-entry array, with chapter 0.
    shellStatics().cGameProgress.progress = newIntArray(10);
    shellStatics().cGameProgress.progress->set(0, value);
    shellStatics().cGameProgress.chapter = 0;
  }
};

TEST_F(KindPainterTest, ABarrierTurnsToItsClosingPictureAndThreeSecondsLaterToTheSpentOne) {
  struct Case {
    const char* name;
    int32_t anim, progress;
    uint64_t later;
    int32_t slot, shown;
  };
  // later is the time advanced between the first and second paint. slot and shown are the sprite
  // slot and picture index seen on the second paint.
  const Case cases[] = {
      {"closing from 64", 64, 0, 0, 30, 3},         {"closing from 65", 65, 0, 0, 30, 4},
      {"still closing", 64, 0, 2999, 30, 3},        {"spent", 64, 0, 3000, 27, 66},
      {"spent from 65", 65, 0, 5000, 27, 66},       {"a plain picture stays", 2, 0, 5000, 30, 2},
      {"the story's end swaps 68", 68, 9, 0, 51, 0}, {"68 before the end", 68, 3, 0, 30, 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setProgress(c.progress);
    cActor* barrier = pictured(ActorKind::BARRIER, c.anim);
    // The first paint is the moment counted from: 2999 later the barrier is still closing, 3000
    // later it shows picture 66 of slot 27.
    paintedOnce(barrier);
    advanceClock(c.later);
    const worldkit::PaintRecord shown = paintedOnce(barrier);
    EXPECT_EQ(shown.spriteSlot, c.slot);
    EXPECT_EQ(shown.index, c.shown);
  }
}

TEST_F(KindPainterTest, MachinesAndSpawnersShowTheirStateInTheirPalette) {
  struct Case {
    const char* name;
    // timer, hp and step feed the flash and the spawner's step checks. The expected palette is
    // compared with the actor's own 3 and the sprite's preset 6.
    int32_t kind, state, timer, hp, step, palette;  // palette -1: not painted
  };
  constexpr int32_t machine = ActorKind::BEHAVIOUR_MACHINE, spawner = ActorKind::SPAWNER;
  const Case cases[] = {
      {"machine, state 3", machine, 3, 0, 5, 0, 1},
      {"machine, state 4", machine, 4, 0, 5, 0, 3},
      {"machine, state 8", machine, 8, 0, 5, 0, 2},
      {"machine flashing after a hit", machine, 8, 100, 5, 0, 3},
      {"machine spent, no flash", machine, 3, 100, 0, 0, 1},
      {"machine, another state keeps its palette", machine, 5, 100, 5, 0, 6},
      {"spawner, state 7", spawner, 7, 0, 5, 0, 2},
      {"spawner, state 1", spawner, 1, 0, 5, 0, 1},
      {"spawner, state 0", spawner, 0, 0, 5, 0, 0},
      {"spawner, state 2", spawner, 2, 0, 5, 0, 0},
      {"spawner, state 5: its own palette", spawner, 5, 0, 5, 0, 3},
      {"spawner, state 3", spawner, 3, 0, 5, 0, -1},
      {"spawner, state 4", spawner, 4, 0, 5, 0, -1},
      {"spawner, state 8", spawner, 8, 0, 5, 0, -1},
      {"spawner, state 9 before its step", spawner, 9, 0, 5, 0, -1},
      {"spawner, state 9 on its way", spawner, 9, 0, 5, 2, 3},
      {"spawner, state 11 before it rises", spawner, 11, 0, 5, 0, -1},
      {"spawner, state 11 rising", spawner, 11, 0, 5, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cActor* actor = pictured(c.kind, 0);
    actor->palette = 3;
    actor->kindState = c.state;
    actor->behaviourTimer = c.timer;
    actor->hp = c.hp;
    // Both step counters get the same value, so one column covers the state-9 and state-11 spawner
    // cases.
    actor->spawnerStep = actor->riserStep = c.step;
    // The sprite is reset to palette 6 before each paint, so a case that keeps its palette shows
    // 6.
    sprite(30)->setPalette(6);
    worldkit::PaintRecorder paints;
    actor->paint();
    const std::vector<worldkit::PaintRecord> painted = spritePaints(paints);
    ASSERT_EQ(painted.size(), c.palette >= 0 ? 1u : 0u);
    if (c.palette >= 0) {
      EXPECT_EQ(painted[0].palette, c.palette);
    }
    // Killing the actor stops it adding paints in later cases.
    actor->kill();
  }
  // A spawner with no flags is switched off and paints nothing whatever its state.
  cActor* asleep = pictured(spawner, 0, 0);
  worldkit::PaintRecorder paints;
  asleep->paint();
  EXPECT_TRUE(spritePaints(paints).empty()) << "a spawner that is switched off";
}

TEST_F(KindPainterTest, AMachineWaitingForTheActionLightsTheActionButtonEarlyInTheStory) {
  struct Case {
    int32_t progress, state;
    bool lit;
  };
  for (const Case& c : {Case{1, 3, true}, Case{6, 3, true}, Case{2, 3, false}, Case{1, 4, false}}) {
    SCOPED_TRACE(testing::Message() << "progress " << c.progress << ", state " << c.state);
    setProgress(c.progress);
    // The highlight is cleared before each case, so only this paint can set it.
    play().hudActionHighlight = false;
    cActor* actor = pictured(ActorKind::BEHAVIOUR_MACHINE, 0);
    actor->kindState = c.state;
    actor->paint();
    EXPECT_EQ(play().hudActionHighlight, c.lit);
  }
}

TEST_F(KindPainterTest, FallingAndThrownObjectsArePaintedAtTheirHeight) {
  // A falling object 40 px up, with its shadow below while it falls.
  for (bool falling : {false, true}) {
    SCOPED_TRACE(falling ? "falling" : "waiting");
    cActor* object = pictured(ActorKind::FALLING_OBJECT, 0);
    object->setZ(40 << 8);
    object->setParam(1, falling ? 1 : 0);
    worldkit::PaintRecorder paints;
    object->paint();
    const std::vector<worldkit::PaintRecord> painted = spritePaints(paints);
    ASSERT_EQ(painted.size(), 1u);
    // The falling object is drawn z above its foot: 100 - 40 = 60.
    EXPECT_EQ(painted[0].y, 60) << "raised by its height";
    int32_t shadowRows = 0;
    for (const worldkit::PaintRecord& r : paints.records())
      if (r.is(GraphicsCallKind::drawRGB) && !r.insideSprite && r.values[3] >= 95 && r.values[3] <= 105) ++shadowRows;
    EXPECT_EQ(shadowRows > 0, falling) << "at its foot";
  }
  {
    cActor* off = pictured(ActorKind::FALLING_OBJECT, 0, 0);
    worldkit::PaintRecorder none;
    off->paint();
    EXPECT_TRUE(spritePaints(none).empty()) << "switched off";
  }

  // A projectile 25.5 px up (rounded to 26), switched on or not.
  cActor* projectile = pictured(ActorKind::THROWN_OBJECT, 0, 0);
  // The height is in 1/256 pixel: 25 * 256 + 128 = 6528 is 25.5 px, drawn 26 up, so 100 - 26 = 74.
  projectile->setParam(3, 25 * 256 + 128);
  EXPECT_EQ(paintedOnce(projectile).y, 74);
  // Once killed, the projectile paints nothing even though paint is called directly.
  projectile->kill();
  worldkit::PaintRecorder gone;
  projectile->paint();
  EXPECT_TRUE(spritePaints(gone).empty());
}

TEST_F(KindPainterTest, APathShowsItsPointsOnlyWhileTheRingIsUp) {
  cActor* path = pictured(ActorKind::PATH, 0);
  // A null param array with length 91 leaves room for the points added below. Each addPathPoint
  // gives an x, a y and the picture to show there.
  path->setParams(nullptr, 91);
  path->addPathPoint(150, 120, 4);
  path->addPathPoint(210, 160, 5);
  play().cameraPixelX = 10;
  {
    worldkit::PaintRecorder hidden;
    path->paint();
    EXPECT_TRUE(spritePaints(hidden).empty()) << "no ring";
  }
  play().ringMode = 1;
  worldkit::PaintRecorder paints;
  path->paint();
  const std::vector<worldkit::PaintRecord> painted = spritePaints(paints);
  ASSERT_EQ(painted.size(), 3u);
  // The actor itself comes first at 100 - 10 = 90. Then each point is drawn with its own picture,
  // shifted by the camera: 150 - 10 = 140 and 210 - 10 = 200.
  EXPECT_TRUE(painted[0].at(90, 100)) << painted[0].describe();
  EXPECT_TRUE(painted[1].isAFrame(30, 4, 0) && painted[1].at(140, 120)) << painted[1].describe();
  EXPECT_TRUE(painted[2].isAFrame(30, 5, 0) && painted[2].at(200, 160)) << painted[2].describe();
}

TEST_F(KindPainterTest, AnAreaTriggerDropsItsStoryPicturesAtTheStorysEnd) {
  struct Case {
    int32_t progress, anim, shown;
  };
  for (const Case& c : {Case{9, 68, 0}, Case{9, 5, 0}, Case{9, 6, 6}, Case{8, 68, 68}, Case{8, 5, 5}}) {
    SCOPED_TRACE(testing::Message() << "progress " << c.progress << ", animation " << c.anim);
    setProgress(c.progress);
    // At progress 9, pictures 68 and 5 fall back to 0 while 6 stays. At progress 8 nothing
    // changes.
    EXPECT_EQ(paintedOnce(pictured(ActorKind::AREA_TRIGGER, c.anim)).index, c.shown);
  }
}

TEST_F(ActorUpdatePaintTest, ThePaintPassPaintsBackToFrontWithBalloonsAboveAll) {
  installSprite(5);  // the font
  installTexts({{1, "Hi"}});
  cActor* front = shownActor(63, 100, 200);
  front->flags |= ActorFlags::ACTIVE;
  cActor* back = shownActor(63, 100, 100);
  back->flags |= ActorFlags::ACTIVE;
  back->setBalloon(1, 1000, 0, 0);
  worldkit::PaintRecorder paints;
  cActor::paintLayer(0);
  // Balloons come from a separate pass after paintLayer, so they lie above every actor.
  cGame::paintActorBalloons();
  EXPECT_TRUE(paints.paintedBefore([](const worldkit::PaintRecord& r) { return r.isSprite() && r.y == 100; },
                                   [](const worldkit::PaintRecord& r) { return r.isSprite() && r.y == 200; }));
  // The back actor's balloon lies over the front actor.
  const int frontPaint = paints.indexOf([](const worldkit::PaintRecord& r) { return r.isSprite() && r.y == 200; });
  // The balloon's first rectangle fill marks where it was drawn in the record.
  const int balloon = paints.indexOf([](const worldkit::PaintRecord& r) { return r.is(GraphicsCallKind::fillRect); });
  ASSERT_GE(balloon, 0);
  EXPECT_GT(balloon, frontPaint);
}

TEST_F(ActorUpdatePaintTest, OccludingTilesAreRepaintedOnlyOnBitTwoCells) {
  // Cells are 32 px on an 800x480 view.
  CVLibPlayer::initLayerTables(800, 480, 32, 32);
  makeSprite(7, {{0, 0, 32, 32}, {0, 0, 32, 32}, {0, 0, 32, 32}}, {{0, 1, 2}});
  makeSprite(9, {{0, 0, 32, 32}, {0, 0, 32, 32}, {0, 0, 32, 32}}, {{0, 1, 2}});
  auto bytes = [](std::vector<uint8_t> values) {
    ByteArray* array = newByteArray(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) array->set(static_cast<int32_t>(i), static_cast<int8_t>(values[i]));
    return array;
  };
  // 4 x 3 cells; layer 0 has tile 1 everywhere but an empty cell.
  ByteArray* header = bytes({4, 0, 3, 0});
  std::vector<uint8_t> plane(12, 1);
  // Cell row 1, column 2 holds 255, the empty tile.
  plane[1 * 4 + 2] = 255;
  CVLibPlayer::loadLayer(0, header, bytes(plane), nullptr, sprite(7), false, 16, 0, 0);
  cGame::createCollisionMap(4, 3);
  auto mark = [](int32_t column, int32_t row, int32_t value) {
    static_cast<ByteArray*>(toolkitStatics().cGameCollision.collisionMap->get(column))->set(row, static_cast<int8_t>(value));
  };
  // Bit two in the collision map marks a cell whose tile is repainted over actors.
  mark(1, 1, 2);
  mark(2, 1, 2);  // the empty tile: nothing to repaint
  mark(1, 2, 4);  // another bit
  // A frame covering cells (1..2, 1..2): the rect 40..80 x 40..80.
  cActor* actor = makeActor(63, 48, 56);
  actor->setSprite(makeSprite(21, {{-8, -16, 40, 40}}, {{0}}));
  actor->setAnim(0, -1);
  actor->flags |= ActorFlags::ACTIVE;
  worldkit::PaintRecorder paints;
  actor->paint();
  std::vector<std::pair<int32_t, int32_t>> repainted;
  for (const worldkit::PaintRecord& record : paints.records()) {
    if (record.kind == worldkit::PaintKind::spriteFrame && record.spriteSlot == 7) repainted.push_back({record.x, record.y});
  }
  // Of the covered cells, (1,1) has both bit two and a tile, (2,1) has no tile and (1,2) carries
  // value 4. So the only repaint is at 1 * 32, 1 * 32.
  EXPECT_EQ(repainted, (std::vector<std::pair<int32_t, int32_t>>{{32, 32}}));
}

TEST_F(ActorUpdatePaintTest, BalloonCountsDownToASilentPauseThenEnds) {
  cActor* actor = shownActor(63);
  actor->setBalloon(7, 100, 0, 0);
  setTimeStep(62);
  actor->tickBalloon();
  EXPECT_EQ(actor->balloon->get(0), 7);
  // 100 - 62 = 38, then 38 - 62 goes below zero. The balloon turns into a silent pause (text -1)
  // lasting 10000.
  actor->tickBalloon();
  ASSERT_NE(actor->balloon, nullptr);
  EXPECT_EQ(actor->balloon->get(0), -1);
  EXPECT_EQ(actor->balloon->get(1), 10000);
  setTimeStep(9999);
  // 10000 - 9999 leaves 1, so the pause goes on.
  actor->tickBalloon();
  EXPECT_NE(actor->balloon, nullptr);
  setTimeStep(1);
  // The last unit runs out and the balloon is dropped entirely.
  actor->tickBalloon();
  EXPECT_EQ(actor->balloon, nullptr);

  actor->setBalloon(3, -1, 0, 0);
  // A negative duration is stored as the largest int32_t, and ticks leave it there.
  EXPECT_EQ(actor->balloon->get(1), 0x7FFFFFFF);
  setTimeStep(1000);
  for (int i = 0; i < 100; ++i) actor->tickBalloon();
  EXPECT_EQ(actor->balloon->get(0), 3) << "a negative time never runs out";
}

TEST_F(ActorUpdatePaintTest, ChatterOnlyWithoutABalloonAndAlwaysForThreeSeconds) {
  cActor* actor = shownActor(63);
  IntArray* texts = newIntArray(2);
  texts->set(0, 11);
  texts->set(1, 12);
  // At 100 percent chatter always starts, choosing one of the two texts and showing it for 3000.
  actor->chatter(texts, 100);
  ASSERT_NE(actor->balloon, nullptr);
  EXPECT_TRUE(actor->balloon->get(0) == 11 || actor->balloon->get(0) == 12);
  EXPECT_EQ(actor->balloon->get(1), 3000);
  actor->balloon->set(0, 99);
  actor->chatter(texts, 100);
  EXPECT_EQ(actor->balloon->get(0), 99) << "a balloon is shown: nothing starts";
  actor->clearBalloon();
  // With no balloon shown, 0 percent still starts a balloon, but a silent one.
  actor->chatter(texts, 0);
  EXPECT_EQ(actor->balloon->get(0), -1) << "0 percent: a silent pause";
}

}  // namespace

namespace {

// Sets up the font, the tail sprite (slot 12) and a body frame reaching 50 px above the foot, so
// balloon placement can be read from the first rectangle the balloon fills.
class BalloonPaintTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    installSprite(5);   // the font: no character map, so every glyph is its stand-in
    installSprite(12);  // the tail
    cActor::loadBalloonSprite();
    m_body = makeSprite(20, {{-10, -50, 20, 50}}, {{0}});
  }
  // The balloon's outer box: the first rectangle filled.
  std::array<int32_t, 4> balloonBox(int32_t x, int32_t y, const char* text) {
    cActor* actor = makeActor(63, x, y);
    actor->setSprite(m_body);
    actor->setAnim(0, -1);
    // screenX and screenY are set by hand because paintBalloon places the box from the screen
    // position, not from the world position.
    actor->screenX = x;
    actor->screenY = y;
    worldkit::PaintRecorder paints;
    cActor::paintBalloon(actor, newString(text), 0, 0);
    for (const worldkit::PaintRecord& record : paints.records()) {
      if (record.is(GraphicsCallKind::fillRect)) return {record.values[0], record.values[1], record.values[2], record.values[3]};
    }
    ADD_FAILURE() << "no balloon painted";
    return {};
  }
  ASprite* m_body = nullptr;
};

TEST_F(BalloonPaintTest, AShortLineGetsTheSmallestBoxAboveTheHead) {
  const auto [x, y, w, h] = balloonBox(400, 300, "Hi");
  EXPECT_GE(w, 60);
  EXPECT_EQ(h, 40);
  EXPECT_EQ(x, 400 - w / 2);
  // Foot 300 minus the 50-pixel frame, minus the 40-pixel box height, minus a 10-pixel gap gives
  // 200.
  EXPECT_EQ(y, 300 - 50 - 40 - 10) << "above the 50-pixel frame";
}

TEST_F(BalloonPaintTest, TheBoxIsKeptOnTheScreen) {
  EXPECT_EQ(balloonBox(360, 20, "Hi")[1], 0) << "pushed down to the top, in a gap of the top bar";
  const std::array<int32_t, 4> right = balloonBox(795, 300, "Hi");
  EXPECT_EQ(right[0] + right[2], 800) << "pushed left to the right edge";
  EXPECT_EQ(balloonBox(5, 300, "Hi")[0], 0);
}

// A balloon never runs under a control: it stands beside the pad or the big
// button, above them when neither side has room, and in a gap of the top
// bar or else below it.
TEST_F(BalloonPaintTest, ABalloonStandsBesideTheControls) {
  struct Box {
    int32_t left, top, right, bottom;
  };
  // Screen rectangles on the 800x480 view that a balloon must not touch, given as left, top,
  // right, bottom.
  const Box controls[] = {{0, 0, 310, 112},   {422, 0, 512, 112},   {624, 0, 700, 112},
                          {720, 0, 800, 112}, {0, 245, 252, 480}, {538, 308, 702, 480}};
  struct Case {
    const char* where;
    int32_t x, y;
    const char* text;
  };
  const Case cases[] = {
      {"over the big button", 620, 460, "No naps! Dig, dig, dig!"},
      {"over the pad", 130, 420, "Eek!"},
      {"under the menu", 760, 130, "Hi"},
      {"under the portrait", 60, 120, "Eek! The light!"},
      {"under the counter", 440, 100, "..."},
      {"under the coin count", 495, 100, "..."},
      {"wide, over both", 400, 470, "A very long line that reaches right across both of the controls below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const auto [x, y, w, h] = balloonBox(c.x, c.y, c.text);
    for (const Box& control : controls) {
      // Strict comparisons, so boxes that only share an edge do not count as meeting.
      const bool meets = x < control.right && control.left < x + w && y < control.bottom && control.top < y + h;
      EXPECT_FALSE(meets) << "balloon " << x << "," << y << " " << w << "x" << h << " meets control at "
                          << control.left << "," << control.top;
    }
    EXPECT_GE(x, 0);
    EXPECT_LE(x + w, 800);
  }
}

// Two speakers side by side: the second balloon stands below the first
// instead of printing over it.
TEST_F(BalloonPaintTest, ASecondBalloonNeverCoversTheFirst) {
  const auto first = balloonBox(400, 300, "Eek! The light!");
  // The second call is placed against the box the first call painted in the same frame, not
  // against the first speaker.
  const auto second = balloonBox(430, 300, "...");
  const bool meets = second[0] < first[0] + first[2] && first[0] < second[0] + second[2] &&
                     second[1] < first[1] + first[3] && first[1] < second[1] + second[3];
  EXPECT_FALSE(meets);
  EXPECT_GE(second[1], first[1] + first[3]);
}

TEST_F(BalloonPaintTest, OnlyShownBalloonsOfPaintedActorsArePaintedAfterThePass) {
  installTexts({{1, "Hello"}});
  auto speakerAt = [this](int32_t x, int32_t textId) {
    cActor* speaker = makeActor(63, x, 300);
    speaker->setSprite(m_body);
    speaker->setAnim(0, -1);
    speaker->flags |= ActorFlags::ACTIVE;
    speaker->setBalloon(textId, 1000, 0, 0);
    return speaker;
  };
  // A text id of -1 is a silent pause and paints no box.
  speakerAt(200, -1);  // a silent pause shows nothing
  speakerAt(400, 1);
  // Hidden and killed speakers are not painted in the pass, so their balloons are dropped as well.
  speakerAt(600, 1)->setFlag(ActorFlags::HIDDEN, true);
  speakerAt(700, 1)->setFlag(ActorFlags::KILLED, true);
  cActor::paintLayer(0);
  worldkit::PaintRecorder paints;
  cGame::paintActorBalloons();
  std::vector<worldkit::PaintRecord> boxes;
  for (const worldkit::PaintRecord& r : paints.records())
    if (r.is(GraphicsCallKind::fillRect)) boxes.push_back(r);
  ASSERT_EQ(boxes.size(), 2u) << "one balloon: its border and its face";
  // The box centre, left plus half the width, must fall within a pixel of the speaker at x 400.
  EXPECT_NEAR(boxes[0].values[0] + boxes[0].values[2] / 2, 400, 1) << "over the one speaking";
  EXPECT_EQ(paints.count([](const worldkit::PaintRecord& r) { return r.isFrame(12, 0); }), 1) << "with its tail";
}

}  // namespace
