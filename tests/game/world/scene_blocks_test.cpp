// Blocks the player moves: the push probe against a drawn map, the push that
// takes the target cells at once and the block's walk there, a push cut off
// part way, the grab, and the slider's slide, slowing and turning back.
#include <string>

#include "game/story/cGameStory.h"
#include "tests/game/world/scene_object_fixture.h"

namespace {

using namespace playertest;

class SceneBlockTest : public SceneObjectFixture {
 protected:
  // A room of 32-pixel cells: '#' blocks walking.
  void SetUp() override {
    SceneObjectFixture::SetUp();
    makeRoom({
        "##########",
        "#........#",
        "#........#",
        "#....#...#",
        "#........#",
        "#........#",
        "##########",
    });
  }
  // A 2 x 2 block whose pixel position is the top-left of cell (column,
  // row); handled from side p4.
  static cActor* makeBlock(int32_t column, int32_t row, int32_t side) {
    cActor* block = makeObject(ActorKind::MOVER, 70, column * 32, row * 32, {0, 0, 0, 0, side});
    giveCells(block, 2, 2);
    return block;
  }
};

TEST_F(SceneBlockTest, ThePushProbeChecksTheCellsAheadOnTheMap) {
  struct Case {
    const char* what;
    int32_t column, row, side, mask;
    bool accepted;
    int32_t targetX, targetY;
  };
  // Cell (5, 3) is a wall; the probe tests row cy - 1 (or as the side says).
  const Case cases[] = {
      {"right into free cells", 2, 3, 0, DirectionMask::RIGHT, true, 96, 96},
      {"right into the wall", 4, 4, 0, DirectionMask::RIGHT, false, 0, 0},
      {"left into free cells", 4, 2, 0, DirectionMask::LEFT, true, 96, 64},
      {"left against the wall column", 2, 2, 1, DirectionMask::LEFT, false, 0, 0},
      {"up, handled from the side: refused", 3, 3, 1, DirectionMask::UP, false, 0, 0},
      {"down into free cells", 2, 3, 8, DirectionMask::DOWN, true, 64, 128},
      {"down beside the wall", 6, 3, 0, DirectionMask::DOWN, false, 0, 0},
      {"right, handled from below: refused", 2, 2, 8, DirectionMask::RIGHT, false, 0, 0},
      {"not a direction", 2, 2, 0, 0x8000, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cActor::initLists();
    cActor* block = makeBlock(c.column, c.row, c.side);
    EXPECT_EQ(block->startPush(c.mask), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(block->param(3), c.mask);
      EXPECT_EQ(block->param(1), c.targetX);
      EXPECT_EQ(block->param(2), c.targetY);
    }
  }
}

TEST_F(SceneBlockTest, APushTakesTheTargetCellsAtOnceAndTheBlockWalksThere) {
  cActor* block = makeBlock(2, 3, 0);
  cGame::stampFootprint(block, 0, 4, true);
  ASSERT_TRUE(block->pushBlock(DirectionMask::RIGHT));
  EXPECT_EQ(block->param(0), 2);
  EXPECT_EQ(block->getPixelX(), 64) << "the block itself has not moved yet";
  EXPECT_FALSE(blocked(2, 3)) << "its old cells are freed";
  EXPECT_TRUE(blocked(3, 3) && blocked(4, 3) && blocked(3, 4) && blocked(4, 4));
  int32_t frames = 0;
  while (block->param(0) == 2 && frames < 20) {
    runKind(block);
    ++frames;
  }
  EXPECT_EQ(block->getPixelX(), 96);
  EXPECT_EQ(frames, 32 / 4 + 1) << "4 px a frame, then it settles";
  EXPECT_EQ(block->param(0), 0) << "let go: nobody handles it";
}

TEST_F(SceneBlockTest, ARefusedPushLeavesTheBlockAlone) {
  cActor* block = makeBlock(4, 4, 0);
  EXPECT_FALSE(block->pushBlock(DirectionMask::RIGHT));
  EXPECT_EQ(block->param(0), 0);
  EXPECT_EQ(block->getPixelX(), 128);
}

TEST_F(SceneBlockTest, AGrabMarksTheBlockHeldEvenWhenTheCharacterMayNotPush) {
  struct Case {
    const char* what;
    int32_t abilityFlags;
    bool sideView;
    int32_t stateAfter;
  };
  const Case cases[] = {
      {"may push", 0, false, 10},
      {"may not push", 1, false, 0},
      {"another ability bit", 2, false, 10},
      {"side view", 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cActor::initLists();
    shellStatics().cGameProgress.sideViewMode = c.sideView;
    cActorMC* hero = makePlayer(200, 150);
    hero->abilityFlags = c.abilityFlags;
    cActor* block = makeBlock(2, 3, 1);
    EXPECT_TRUE(block->grabBlock());
    EXPECT_EQ(block->param(1 - 1), 1) << "held";
    EXPECT_EQ(hero->state, c.stateAfter);
    if (c.stateAfter == 10) {
      EXPECT_EQ(hero->getPixelX(), 64 - 60) << "beside the block, on its side";
    } else {
      EXPECT_EQ(hero->getPixelX(), 200);
    }
  }
}

// A push cut off part way: whatever ends it (the player's control taken for
// a cutscene, a switch letting go of the block, a retry to a snapshot taken
// mid-walk), the block stands in whole cells, its picture, its position and
// its stamped cells agree, and the hero can push it on.
constexpr int32_t cutBlockSprite = 37;
constexpr int32_t walkFrames = 32 / 4;  // 4 px a frame across one cell

enum class Cut { controlTaken, switchLetsGo, retry };

const char* nameOf(Cut cut) {
  switch (cut) {
    case Cut::controlTaken: return "the player's control taken";
    case Cut::switchLetsGo: return "a switch lets go of the block";
    case Cut::retry: return "a retry to a snapshot taken then";
  }
  return "";
}

class SceneBlockPushCutTest : public SceneObjectFixture {
 protected:
  void SetUp() override {
    SceneObjectFixture::SetUp();
    installSprite(cutBlockSprite, {.animations = 10, .steps = 1});
  }

  // A 2 x 2 block at cell (column, row), its cells stamped; the hero beside
  // it on the left, facing it.
  void makeScene(int32_t column, int32_t row) {
    m_block = makeObject(ActorKind::MOVER, 70, column * 32, row * 32);
    giveCells(m_block, 2, 2);
    m_block->setSprite(sprite(cutBlockSprite));
    m_block->setAnim(0, -1);
    cGame::stampFootprint(m_block, 0, 4, true);
    m_hero = makePlayer(column * 32 - 60, row * 32 - 8);
    m_hero->setFacing(DirectionMask::RIGHT);
  }

  // One frame of play: the block, then the hero, as the update pass goes.
  void playFrame(std::initializer_list<int32_t> held = {}) {
    setKeys({}, held);
    runKind(m_block);
    frame(m_hero);
  }

  // The hero walks up beside the block, takes hold and starts a push right.
  void grabAndStartPush() {
    m_hero->setX(m_block->x - (60 << 8));
    m_hero->setY(m_block->y - (8 << 8));
    m_hero->setFacing(DirectionMask::RIGHT);
    setKeys({}, {});
    frame(m_hero);  // the scan finds the block in reach
    ASSERT_EQ(m_hero->pushable, m_block);
    tap(FIRE);
    frame(m_hero);
    ASSERT_EQ(m_hero->state, 10) << "holding";
    setKeys({}, {RIGHT});
    frame(m_hero);
    ASSERT_EQ(m_hero->state, 11) << "pushing";
    ASSERT_EQ(m_block->param(0), 2);
  }

  // A whole push of one cell: right held through the walk, let go as the
  // block arrives (held on, the hero would push again).
  void finishPush() {
    for (int32_t i = 0; i < walkFrames; ++i) playFrame({RIGHT});
    playFrame();
  }

  // The block stands at cell (column, row): its position, its stamped cells
  // (and no others of the room) and its picture all say so.
  void expectStandsAt(int32_t column, int32_t row) const {
    EXPECT_EQ(m_block->x, column * 32 << 8);
    EXPECT_EQ(m_block->y, row * 32 << 8);
    std::string wrongCells;
    for (int32_t r = 1; r < 19; ++r) {
      for (int32_t c = 1; c < 39; ++c) {
        const bool own = c >= column && c < column + 2 && r >= row && r < row + 2;
        if (blocked(c, r) != own) wrongCells += " (" + std::to_string(c) + "," + std::to_string(r) + ")";
      }
    }
    EXPECT_EQ(wrongCells, "") << "cells stamped or free against the block's place";
    worldkit::PaintRecorder paints;
    m_block->paint();
    std::vector<worldkit::PaintRecord> drawn;
    for (const worldkit::PaintRecord& record : paints.records())
      if (record.isSprite()) drawn.push_back(record);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, column * 32 - play().cameraPixelX) << "drawn where it stands";
    EXPECT_EQ(drawn[0].y, row * 32 - play().cameraPixelY);
  }

  cActor* m_block = nullptr;
  cActorMC* m_hero = nullptr;
};

TEST_F(SceneBlockPushCutTest, APushCutOffAtAnyFrameLeavesTheBlockAtItsTargetAndPushableOn) {
  constexpr int32_t column = 6, row = 6;
  for (Cut cut : {Cut::controlTaken, Cut::switchLetsGo, Cut::retry}) {
    // From the push's first frame to its last, short of the frame it arrives.
    for (int32_t cutAt = 0; cutAt <= walkFrames; ++cutAt) {
      SCOPED_TRACE(testing::Message() << nameOf(cut) << " after " << cutAt << " frames of the walk");
      cActor::initLists();
      makeOpenRoom();
      play().playerControl = true;
      makeScene(column, row);
      grabAndStartPush();
      if (HasFatalFailure()) return;
      for (int32_t i = 0; i < cutAt; ++i) playFrame({RIGHT});

      switch (cut) {
        case Cut::controlTaken:
          cGame::setPlayerControl(false);
          break;
        case Cut::switchLetsGo:
          m_block->releaseHold();
          break;
        case Cut::retry:
          cGame::snapshotRoomState(false, -1);
          // Play goes on (the push ends and a second one starts), then the
          // retry puts the room back as the snapshot holds it.
          for (int32_t i = 0; i < walkFrames + 4; ++i) playFrame({RIGHT});
          cGame::restoreRoomSnapshot();
          break;
      }
      // At once, before any frame: held or not, it stands in whole cells.
      if (cut != Cut::controlTaken) expectStandsAt(column + 1, row);
      for (int32_t i = 0; i < 3; ++i) playFrame();
      expectStandsAt(column + 1, row);
      EXPECT_EQ(m_block->param(0), 0) << "let go";

      // The hero takes hold again and pushes it one cell further.
      play().playerControl = true;
      grabAndStartPush();
      if (HasFatalFailure()) return;
      finishPush();
      expectStandsAt(column + 2, row);
      EXPECT_EQ(m_hero->state, 10) << "still holding it";
    }
  }
}

TEST_F(SceneBlockPushCutTest, AGrabDuringACutOffWalkSettlesTheBlockFirst) {
  // Let go mid-walk and taken hold of again before its next frame: the
  // block stands at its target before the hero is set beside it.
  makeScene(6, 6);
  grabAndStartPush();
  playFrame({RIGHT});
  playFrame({RIGHT});
  m_hero->setState(0);
  ASSERT_EQ(m_block->param(0), 0);
  ASSERT_EQ(m_block->getPixelX(), 6 * 32 + 8) << "cut off between cells";
  m_block->grabBlock();
  expectStandsAt(7, 6);
  EXPECT_EQ(m_hero->getPixelX(), 7 * 32 - 60) << "beside where the block stands";
}

TEST_F(SceneBlockPushCutTest, ABlockMovedAfterItsPushIsNotSentBack) {
  // Once a push has arrived, its target is spent: a block a cutscene moves
  // later stays where it was put.
  makeScene(6, 6);
  grabAndStartPush();
  finishPush();
  m_hero->setState(0);
  cGame::stampFootprint(m_block, 1, 4, true);
  m_block->setX(12 * 32 << 8);
  cGame::stampFootprint(m_block, 0, 4, true);
  for (int32_t i = 0; i < 3; ++i) playFrame();
  expectStandsAt(12, 6);
  m_block->reset();
  expectStandsAt(12, 6);
}

TEST_F(SceneBlockPushCutTest, ARestoredPushWhoseTargetIsNotTheNextCellLeavesTheBlockWhereItIs) {
  struct Case {
    const char* what;
    int32_t targetX, targetY;
  };
  // The block stands at (200, 192) as a damaged snapshot has it.
  const Case cases[] = {
      {"far along its axis", 200 + 33, 192},
      {"off its axis", 232, 224},
      {"beyond any map", 0x7FFFFFF0, -0x7FFFFFF0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cActor::initLists();
    cActor* block = makeObject(ActorKind::MOVER, 70, 200, 192, {0, c.targetX, c.targetY, DirectionMask::RIGHT, 1});
    testing::internal::CaptureStdout();
    block->reset();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(block->getPixelX(), 200);
    EXPECT_EQ(block->getPixelY(), 192);
    EXPECT_EQ(block->param(3), 0) << "the push is over";
    EXPECT_NE(log.find("push target"), std::string::npos) << log;
  }
}

class SceneSliderTest : public SceneObjectFixture {
 protected:
  // A room 12 cells wide with walls at both ends.
  void SetUp() override {
    SceneObjectFixture::SetUp();
    makeRoom({"############", "#..........#", "#..........#", "############"});
  }
  // A horizontal slider of one cell at (column, 2), direction p3, start
  // speed p4, p5 cells at full speed.
  static cActor* makeSlider(int32_t column, int32_t direction, int32_t speed, int32_t fullCells) {
    cActor* slider = makeObject(ActorKind::SLIDER, 17, column * 32, 2 * 32, {0, 1, 0, direction, speed, fullCells});
    giveCells(slider, 2, 1);
    return slider;
  }
};

TEST_F(SceneSliderTest, ARequestAgainstItsAxisIsRefused) {
  cActor* slider = makeSlider(4, 2, 8, 3);
  slider->slide(DirectionMask::UP, false);
  EXPECT_EQ(slider->param(6), 0);
  slider->slide(DirectionMask::LEFT, false);
  EXPECT_EQ(slider->param(6), 1);
  EXPECT_EQ(slider->param(3), 1) << "turned to the push";
  EXPECT_EQ(slider->param(7), 8);
  EXPECT_EQ(slider->param(9), 3 * 32);
}

TEST_F(SceneSliderTest, ItSlowsDownTurnsBackAtWallsAndComesToRest) {
  struct Case {
    int32_t speed;
  };
  for (const Case& c : {Case{16}, Case{8}, Case{4}, Case{3}}) {
    SCOPED_TRACE(c.speed);
    cActor::initLists();
    cActor* slider = makeSlider(8, 2, c.speed, 100);
    slider->slide(2, true);
    std::vector<int32_t> speeds;
    int32_t direction = slider->param(3);
    for (int i = 0; i < 2000 && slider->param(6) == 1; ++i) {
      runKind(slider);
      if (slider->param(3) != direction || slider->param(6) == 0) {
        speeds.push_back(slider->param(7));
        direction = slider->param(3);
      }
      EXPECT_GE(slider->getPixelX(), 32);
      EXPECT_LE(slider->getPixelX(), 10 * 32);
    }
    EXPECT_EQ(slider->param(6), 0) << "at rest";
    EXPECT_EQ(speeds.back(), 0);
    ASSERT_GE(speeds.size(), 2u);
    EXPECT_EQ(speeds.front(), c.speed > 4 ? c.speed / 2 : c.speed)
        << "above 4 it halves at the wall, at 4 or less it keeps its speed";
  }
}

TEST_F(SceneSliderTest, ItHalvesItsSpeedOnceItsFullSpeedCellsAreUsedUp) {
  cActor* slider = makeSlider(2, 2, 8, 1);
  slider->slide(2, true);
  for (int i = 0; i < 8 + 1; ++i) runKind(slider);
  EXPECT_EQ(slider->param(8), 1);
  EXPECT_EQ(slider->param(7), 8) << "one cell at full speed";
  for (int i = 0; i < 8; ++i) runKind(slider);
  EXPECT_EQ(slider->param(7), 4);
}

TEST_F(SceneSliderTest, ATouchSetsItOffOnce) {
  cActor* slider = makeSlider(4, 2, 8, 3);
  slider->setParam(2, 1);
  slider->setInteractBox(-16, -16, 32, 32);
  makePlayer(4 * 32, 2 * 32);
  runKind(slider);
  EXPECT_EQ(slider->param(6), 1);
  EXPECT_EQ(slider->param(2), 0) << "once";
}

class SceneStagedBarrierTest : public SceneObjectFixture {};

TEST_F(SceneStagedBarrierTest, ItTakesTheWantedStageWhenItsAnimationEnds) {
  struct Case {
    int32_t stage, wanted;
    int32_t animationAfter;
    bool blockedAfter;
  };
  for (const Case& c : {Case{0, 1, 33, true}, Case{1, 2, 50, false}, Case{1, 1, 31, true}}) {
    SCOPED_TRACE(testing::Message() << c.stage << " -> " << c.wanted);
    cActor::initLists();
    cActor* barrier = makeObject(ActorKind::BARRIER, 13, 6 * 32, 4 * 32, {0, 31, c.stage, c.wanted});
    giveCells(barrier, 1, 1);
    cGame::stampFootprint(barrier, 0, 4, false);
    runKind(barrier);
    EXPECT_EQ(barrier->param(2), c.wanted);
    EXPECT_EQ(barrier->param(1), c.animationAfter);
    EXPECT_EQ(blocked(6, 4), c.blockedAfter);
  }
}

TEST_F(SceneStagedBarrierTest, ABarrierWithoutParamsStaysAsItIs) {
  cActor* barrier = makeActor(ActorKind::BARRIER, 6 * 32, 4 * 32);
  barrier->setFlag(ActorFlags::ACTIVE, true);
  giveCells(barrier, 1, 1);
  cGame::stampFootprint(barrier, 0, 4, false);
  ASSERT_EQ(barrier->params, nullptr);
  runKind(barrier);
  EXPECT_TRUE(blocked(6, 4));
}

class SceneItemDropTest : public SceneObjectFixture {};

TEST_F(SceneItemDropTest, OnlyAnItemOfTheTableIsDropped) {
  installSprite(23, {.animations = 3, .steps = 2});
  IntArray* record = newIntArray(7);
  record->set(0, 23);
  record->set(1, 2);
  cGame::setItemRecord(record, 5);
  for (int32_t itemId : {0, -1, 6, 30, 31}) {
    SCOPED_TRACE(itemId);
    EXPECT_EQ(cActor::dropItem(itemId, 100, 100, 0), nullptr);
  }
  cActor* hotspot = cActor::dropItem(5, 120, 140, 9);
  ASSERT_NE(hotspot, nullptr);
  EXPECT_EQ(hotspot->kind, ActorKind::COLLECTIBLE);
  EXPECT_EQ(hotspot->id, 9);
  EXPECT_EQ(hotspot->getPixelX(), 120);
  EXPECT_EQ(hotspot->getPixelY(), 140);
  ASSERT_NE(hotspot->player, nullptr);
  EXPECT_EQ(hotspot->player->anim, 2);
  EXPECT_EQ(hotspot->param(0), -1);
  EXPECT_EQ(hotspot->param(2), -1);
  EXPECT_EQ(hotspot->param(6), 5);
  EXPECT_TRUE(hotspot->hasFlag(ActorFlags::RESTORED) && hotspot->isActive());
  EXPECT_EQ(layerOrder().size(), 1u);
}

}  // namespace
