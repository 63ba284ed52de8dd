// The camera: zones and their table, the view kept in its zone and in the
// map, the timed pan, the walking look-ahead, the shake, the side-view
// scroll and the reset at the end of a room load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/shell/cGameStaticsAccess.h"
#include "game/world/cActorMC.h"
#include "tests/game/world/world_fixture.h"

namespace {

// Positions are fixed point with 8 fraction bits, so one pixel is 256 units; for example, 600 * px
// is 153600.
constexpr int32_t px = 256;

class CameraTest : public WorldFixture {
 protected:
  // Each test starts with an 800 x 480 view, 32-px tiles, a 3200 x 1600 px map and an empty zone
  // table.
  void SetUp() override {
    WorldFixture::SetUp();
    CVLibPlayer::initLayerTables(800, 480, 32, 32);
    buildMap(100, 50);  // 3200 x 1600
    // Clears the zone table, so the zone tests and the map tests see no zone left over from an
    // earlier case.
    cGame::initCameraZones();
  }

  static cGameCameraStatics& cam() { return worldStatics().cGameCamera; }

  // Map layer 0 of columns x rows 32-px tiles: the camera's bounds.
  static void buildMap(int columns, int rows) {
    // The header holds the column and row counts as low byte then high byte; 100 columns gives
    // 100, 0 and 300 would give 44, 1. The tile data has one byte per cell.
    ByteArray* header = newByteArray(4);
    header->set(0, static_cast<int8_t>(columns & 0xFF));
    header->set(1, static_cast<int8_t>(columns >> 8));
    header->set(2, static_cast<int8_t>(rows & 0xFF));
    header->set(3, static_cast<int8_t>(rows >> 8));
    CVLibPlayer::loadLayer(0, header, newByteArray(columns * rows), nullptr, nullptr, false, 16, 0, 0);
  }

  static void addZone(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
    // The inner rectangle, given from the outer one's corner as 0, 0, w, h, covers the whole zone,
    // so a target anywhere in the zone selects it.
    cGame::addCameraZone(id, x, y, w, h, 0, 0, w, h);
  }

  // The view's top-left in whole pixels.
  static int32_t viewX() { return (cam().cameraX + 128) >> 8; }
  // Adding 128, half of 256, rounds to the nearest pixel rather than truncating; a cameraY of
  // 143488 (560.5 px) reads as 561.
  static int32_t viewY() { return (cam().cameraY + 128) >> 8; }

  // The zone lookup runs before the update in each frame, so a zone change seen in a frame starts
  // its pan in that same frame.
  static void frames(int n) {
    for (int i = 0; i < n; ++i) {
      cGame::findCameraZone();
      cGame::updateCamera();
    }
  }

  // Shifting by 8 gives fixed point. hp 100 keeps the character alive, and setting focusActor is
  // how resetCamera and setUpRoom find it.
  static cActorMC* makeFocus(int32_t x, int32_t y) {
    IntArray* position = newIntArray(3);
    position->set(0, x << 8);
    position->set(1, y << 8);
    cActorMC* character = cActorMC::create(ActorKind::PLAYER, 0, position);
    character->init();
    character->hp = 100;
    play().focusActor = character;
    return character;
  }
};

// View x is target x minus 400 and view y is target y minus 240, then held in the zone. Case 1:
// the zone is 600 wide, narrower than 800, so x is 1000 + (600 - 800) / 2 = 900. Case 5: 400 +
// (300 - 480) / 2 = 310. Case 6: 2700 and 1310 are held by the map at 3200 - 800 = 2400 and 1600 -
// 480 = 1120.
TEST_F(CameraTest, ZonesKeepTheViewInsideOrCentreIt) {
  struct Case {
    int32_t zoneX, zoneY, zoneW, zoneH, targetX, targetY, viewX, viewY;
  };
  const Case cases[] = {
      {1000, 0, 600, 1600, 1300, 800, 900, 560},      // narrower than the view: centred across
      {1000, 0, 1200, 1600, 1100, 800, 1000, 560},    // held at the zone's left edge
      {1000, 0, 1200, 1600, 2100, 800, 1400, 560},    // held at its right edge
      {1000, 0, 1200, 1600, 1600, 800, 1200, 560},    // free inside
      {0, 400, 3200, 300, 1600, 500, 1200, 310},      // lower than the view: centred down
      {0, 0, 3200, 1600, 3100, 1550, 2400, 1120},     // then the map holds it
  };
  for (const Case& c : cases) {
    cGame::initCameraZones();
    addZone(1, c.zoneX, c.zoneY, c.zoneW, c.zoneH);
    cActor* target = makeActor(ActorKind::MARKER, c.targetX, c.targetY);
    cGame::setCameraFollow(target);
    frames(20);  // past the pan that a zone change starts
    // currentZone is the zone's index in the table, not its id 1.
    EXPECT_EQ(cam().currentZone, 0);
    EXPECT_EQ(viewX(), c.viewX) << "zone x " << c.zoneX << " w " << c.zoneW << " target x " << c.targetX;
    EXPECT_EQ(viewY(), c.viewY) << "zone y " << c.zoneY << " h " << c.zoneH << " target y " << c.targetY;
  }
}

// The zone found is the first whose inner rectangle holds the target, unless the current one still
// holds it. Whether the target is outside every outer rectangle sets outsideZones on its own.
TEST_F(CameraTest, TheInnerRectangleChoosesTheZoneAndTheOuterOnesHideLayerThree) {
  cActor* target = makeActor(ActorKind::MARKER, 500, 500);
  cGame::setCameraFollow(target);
  EXPECT_EQ(cam().currentZone, -1);
  EXPECT_TRUE(cam().outsideZones) << "no zones at all: always outside";

  cGame::addCameraZone(7, 0, 0, 1000, 1000, 400, 400, 200, 200);   // inner 400..600
  cGame::addCameraZone(8, 0, 0, 2000, 1000, 300, 300, 300, 300);   // inner 300..600 too
  cGame::findCameraZone();
  EXPECT_EQ(cam().currentZone, 0);
  EXPECT_FALSE(cam().outsideZones);
  cGame::setCurrentZone(1);
  cGame::findCameraZone();
  EXPECT_EQ(cam().currentZone, 1) << "the current zone stays while it holds the target";

  target->setX(600 * px);  // on the inner edge: inclusive
  target->setY(600 * px);
  cGame::findCameraZone();
  EXPECT_EQ(cam().currentZone, 1);
  // x 1500 is past both inner rectangles but inside zone 1's outer 0..2000, so no zone is current,
  // yet the target is not outside.
  target->setX(1500 * px);  // in zone 1's outer rectangle only
  cGame::findCameraZone();
  EXPECT_EQ(cam().currentZone, -1);
  EXPECT_FALSE(cam().outsideZones);
  target->setX(2500 * px);
  cGame::findCameraZone();
  EXPECT_TRUE(cam().outsideZones);
}

// Removal shifts each later entry down by one, clears the freed last slot, and lowers the current
// and last zone indexes that pointed past the removed one.
TEST_F(CameraTest, RemovingAZoneMovesTheLaterOnesDown) {
  addZone(11, 0, 0, 100, 100);
  addZone(12, 200, 0, 100, 100);
  addZone(13, 400, 0, 100, 100);
  cGame::setCurrentZone(2);
  cam().lastZone = 2;
  cGame::removeCameraZone(0);
  ASSERT_EQ(cam().zoneCount, 2);
  EXPECT_EQ(cam().zoneIds->get(0), 12);
  EXPECT_EQ(cam().zoneIds->get(1), 13);
  EXPECT_EQ(static_cast<IntArray*>(cam().zoneOuter->get(1))->get(0), 400);
  EXPECT_EQ(cam().zoneIds->get(2), 0);
  EXPECT_EQ(cam().zoneOuter->get(2), nullptr);
  EXPECT_EQ(cam().zoneInner->get(2), nullptr);
  EXPECT_EQ(cam().currentZone, 1) << "still zone 13, so no zone change and no pan";
  EXPECT_EQ(cam().lastZone, 1);

  cGame::removeCameraZone(1);
  EXPECT_EQ(cam().currentZone, -1) << "the current zone went";
  // Negative indexes and indexes at or beyond the zone count leave the table alone.
  for (int32_t index : {-1, 1, 99, 100}) {
    cGame::removeCameraZone(index);
    EXPECT_EQ(cam().zoneCount, 1) << index;
  }
  EXPECT_EQ(cam().zoneIds->get(0), 12);
}

// The table holds 100 zones. The 101st add is ignored, so slot 99 keeps id 100.
TEST_F(CameraTest, TheHundredAndFirstZoneIsDropped) {
  for (int32_t id = 1; id <= 101; ++id) addZone(id, id * 10, 0, 10, 10);
  EXPECT_EQ(cam().zoneCount, 100);
  EXPECT_EQ(cam().zoneIds->get(99), 100);
}

// The map clamps after centring. A target at 100 gives -300, held at 0. A target at 3150 gives
// 2750, held at 3200 - 800. Maps 800 px wide or narrower leave the view at 0.
TEST_F(CameraTest, TheMapHoldsTheView) {
  struct Case {
    int mapColumns;
    int32_t targetX;
    int32_t viewX;
  };
  const Case cases[] = {
      {100, 100, 0},      // would go below 0
      {100, 3150, 2400},  // would pass the right edge
      {25, 700, 0},       // a map as wide as the view
      {25, 100, 0},
      {20, 600, 0},       // a map narrower than the view shows from 0
  };
  for (const Case& c : cases) {
    buildMap(c.mapColumns, 50);
    cGame::setCameraFollow(makeActor(ActorKind::MARKER, c.targetX, 800));
    frames(3);
    EXPECT_EQ(viewX(), c.viewX) << c.mapColumns << " columns, target " << c.targetX;
  }
}

// Frames of 62 ms and a 500 ms pan from view 600 to view 1600. A frame's step may be at most the
// remaining 1000 px times 62 over the remaining time, plus 1 for rounding; the first step is at
// most 124 px. At most 561 / 62 + 1 = 10 frames may pass.
TEST_F(CameraTest, ATimedPanTakesItsDurationWithoutAJump) {
  setTimeStep(62);
  cActor* first = makeActor(ActorKind::MARKER, 1000, 800);
  cActor* second = makeActor(ActorKind::MARKER, 2000, 800);
  cGame::setCameraFollow(first);
  frames(2);
  ASSERT_EQ(viewX(), 600);
  cGame::setCameraTarget(second, 500);
  // Mode 0 is the timed pan; mode 1 is plain following, entered when the pan ends.
  EXPECT_EQ(cam().cameraMode, 0);
  int32_t previous = viewX();
  int framesTaken = 0;
  while (cam().cameraMode == 0 && framesTaken < 50) {
    frames(1);
    ++framesTaken;
    EXPECT_GE(viewX(), previous) << "the pan goes one way";
    EXPECT_LE(viewX() - previous, 1000 * 62 / (500 - 62 * (framesTaken - 1)) + 1) << "frame " << framesTaken;
    previous = viewX();
  }
  EXPECT_LE(framesTaken, (500 + 61) / 62 + 1) << "done once the duration has passed";
  EXPECT_EQ(viewX(), 1600);
  frames(3);
  EXPECT_EQ(viewX(), 1600) << "following the new target";
}

TEST_F(CameraTest, AZoneChangePansForASecond) {
  addZone(1, 0, 0, 1600, 1600);
  addZone(2, 1600, 0, 1600, 1600);
  cActor* target = makeActor(ActorKind::MARKER, 1000, 800);
  cGame::setCameraFollow(target);
  frames(20);
  ASSERT_EQ(viewX(), 600);
  // In zone index 1, a view of 1800 - 400 = 1400 is held at that zone's left edge, 1600, so the
  // camera must travel 1000 px.
  target->setX(1800 * px);  // into zone 2: the view must cross to 1600
  frames(1);
  EXPECT_EQ(cam().cameraMode, 0);
  EXPECT_EQ(cam().panDuration, 1000);
  EXPECT_LT(viewX(), 1000) << "no jump into the new zone";
  frames(16);
  EXPECT_EQ(cam().cameraMode, 1);
  EXPECT_EQ(viewX(), 1600);
}

// At 140 ms a frame, the lead moves 1024 units across and 614 down per frame. 30720 units is 120
// px. The lead to the left moves the view left, giving 1600 - 400 - 120 = 1080.
TEST_F(CameraTest, WalkingLeadsAheadAndStandingRelaxes) {
  setTimeStep(140);  // one lead step is 1024 across and 614 down
  cActorMC* focus = makeFocus(1600, 800);
  cGame::setCameraFollow(focus);
  focus->state = 3;
  focus->facing = DirectionMask::LEFT;
  frames(1);
  EXPECT_EQ(cam().cameraLeadX, 1024);
  frames(40);
  EXPECT_EQ(cam().cameraLeadX, 30720) << "at most 120 px ahead";
  EXPECT_EQ(viewX(), 1600 - 400 - 120);
  focus->facing = DirectionMask::UP;
  frames(40);
  EXPECT_EQ(cam().cameraLeadY, 18432) << "at most 72 px up";
  EXPECT_EQ(cam().cameraLeadX, 0) << "no facing across: relaxes to 0";

  focus->state = 0;  // standing: relaxes toward the rest for its facing
  focus->facing = DirectionMask::DOWN;
  frames(1);
  // Standing relaxes by one down step per frame toward a rest value for the facing, which for
  // facing down is -5664.
  EXPECT_EQ(cam().cameraLeadY, 18432 - 614);
  frames(80);
  EXPECT_EQ(cam().cameraLeadY, -5664);
  focus->state = 6;  // states 6 and 7 relax three times as fast
  focus->facing = DirectionMask::RIGHT;
  frames(1);
  // In state 6, both axes move 3072 units in one frame.
  EXPECT_EQ(cam().cameraLeadX, -3072);
  EXPECT_EQ(cam().cameraLeadY, -5664 + 3072);

  // A target that is not the focus character drops the lead at once, so the view is the plain
  // centred 1600 - 400.
  cActor* other = makeActor(ActorKind::MARKER, 1600, 800);
  cGame::setCameraFollow(other);
  frames(1);
  EXPECT_EQ(cam().cameraLeadX, 0) << "any other target is centred";
  EXPECT_EQ(cam().cameraLeadY, 0);
  EXPECT_EQ(viewX(), 1200);
}

TEST_F(CameraTest, AOnePixelShakeTremblesAndTurnsEveryFortyMilliseconds) {
  setTimeStep(10);
  cGame::setCameraFollow(makeActor(ActorKind::MARKER, 1600, 800));
  frames(1);
  // The speed is amplitude * 256 * 2 / period: 256 * 2 / 40 = 12.8, truncated to 12.
  cGame::startCameraShake(1000, 1, 1, 40);
  EXPECT_EQ(cam().shakeSpeedX, 12);
  EXPECT_EQ(cam().shakeAmplitudeX, 256);
  std::vector<int> turns;
  int32_t lastSpeed = cam().shakeSpeedX;
  for (int frame = 1; frame <= 100; ++frame) {
    frames(1);
    // The shake keeps x within one pixel (256 units) of its rest at 1200 px. Only a pixel of
    // rounding is allowed on y.
    EXPECT_LE(std::abs(cam().cameraX - 1200 * px), 256) << "frame " << frame;
    EXPECT_LE(std::abs(viewY() - 560), 1);
    if (cam().shakeSpeedX != lastSpeed) turns.push_back(frame * 10);
    lastSpeed = cam().shakeSpeedX;
  }
  ASSERT_GE(turns.size(), 3u);
  // A turn is when the speed's sign flips. The 10 ms tolerance allows one 10 ms frame of jitter
  // around each 40 ms turn.
  for (size_t i = 1; i < turns.size(); ++i) EXPECT_NEAR(turns[i] - turns[i - 1], 40, 10);
  EXPECT_EQ(cam().shakeTimeLeft, 0);
  frames(1);
  EXPECT_EQ(cam().cameraX, 1200 * px) << "still once the time is up";
}

// Zero amplitude on both axes, or a zero period, starts no shake and must not divide. With one
// still axis the shake runs, and y's speed is 2 * 256 * 2 / 40 = 25.
TEST_F(CameraTest, AShakeWithoutAmplitudeOrPeriodDoesNothing) {
  cGame::startCameraShake(1000, 0, 0, 40);
  cGame::startCameraShake(1000, 1, 1, 0);
  EXPECT_EQ(cam().shakeTimeLeft, 0);
  EXPECT_FALSE(shell::exceptionPending()) << "no division by zero";
  cGame::startCameraShake(500, 0, 2, 40);  // one still axis
  EXPECT_EQ(cam().shakeTimeLeft, 500);
  EXPECT_EQ(cam().shakeOffsetX, 0);
  EXPECT_EQ(cam().shakeSpeedX, 0);
  EXPECT_EQ(cam().shakeSpeedY, 2 * 256 * 2 / 40);
  EXPECT_FALSE(shell::exceptionPending());
  cGame::stopCameraShake();
  EXPECT_EQ(cam().shakeTimeLeft, 0);
}

// The reset places the view 400 px left of the focus and 450 px above it, 30 px short of the
// view's 480 px bottom. The scroll is in units per second scaled by 32: 50 * -3072 * 32 / 1000 =
// -4915.2, truncated to -4915 a frame.
TEST_F(CameraTest, SideViewScrollsUpAndStopsWhenTheFocusIsDown) {
  shellStatics().cGameProgress.sideViewMode = true;
  setTimeStep(50);
  cActorMC* focus = makeFocus(1600, 1400);
  cGame::resetCamera();
  EXPECT_EQ(cam().sideViewSpeed, -3072);
  EXPECT_EQ(cam().cameraX, (1600 - 400) * px);
  EXPECT_EQ(cam().cameraY, (1400 - 450) * px);
  EXPECT_EQ(cam().cameraTarget, focus);
  EXPECT_EQ(cam().cameraMode, 1);

  const int32_t startY = cam().cameraY;
  frames(1);
  EXPECT_EQ(cam().cameraY, startY + 50 * -3072 * 32 / 1000);
  EXPECT_EQ(cam().cameraX, (1600 - 400) * px) << "snapped on the target";
  focus->setX(1000 * px);
  frames(1);
  EXPECT_EQ(cam().cameraX, (1600 - 400) * px - 2048) << "trails the target 8 px a frame";

  // With the focus at 0 hp the scroll and the following both stop, but the shake offset is still
  // added.
  focus->hp = 0;
  const int32_t heldX = cam().cameraX;
  const int32_t heldY = cam().cameraY;
  frames(5);
  EXPECT_EQ(cam().cameraX, heldX);
  EXPECT_EQ(cam().cameraY, heldY);
  cGame::startCameraShake(1000, 1, 1, 40);
  frames(1);
  EXPECT_NE(cam().cameraX, heldX) << "the shake still applies";
  EXPECT_LE(std::abs(cam().cameraX - heldX), 256);
}

// The limits are fixed-point values. Index 0 at 1000 px decides x here, not the focus at 2000 px.
TEST_F(CameraTest, SideViewHoldsTheBandsLimits) {
  shellStatics().cGameProgress.sideViewMode = true;
  setTimeStep(50);
  makeFocus(2000, 1400);
  cam().sideViewLimits = newIntArray(4);
  cam().sideViewLimits->set(0, 1000 * px);
  cam().sideViewLimits->set(1, 0);
  cam().sideViewLimits->set(2, 800 * px);
  cam().sideViewLimits->set(3, 1600 * px);
  cGame::resetCamera();
  EXPECT_EQ(cam().cameraX, 1000 * px) << "starts at the limits";
  cam().cameraX = 900 * px;
  frames(1);
  // Off the limit the camera moves back at most 2048 units, 8 px, a frame. From 10 px away it
  // lands exactly on 1000 px.
  EXPECT_EQ(cam().cameraX, 900 * px + 2048) << "moves back toward the limits";
  cam().cameraX = 1010 * px;
  frames(1);
  EXPECT_EQ(cam().cameraX, 1000 * px) << "close enough: snaps";
}

// The reset clears shake, lead, pan, last zone and map offset, then looks up the zone, finding
// index 0 because the focus is inside zone 1.
TEST_F(CameraTest, ResetFollowsTheFocusAfresh) {
  cActorMC* focus = makeFocus(1600, 800);
  addZone(1, 0, 0, 3200, 1600);
  cGame::startCameraShake(1000, 1, 1, 40);
  cam().cameraLeadX = 5000;
  cam().cameraPanX = 77;
  cam().lastZone = 4;
  cam().mapLayerOffsetY = 240;  // a cutscene's shift of the map, left over
  cGame::resetCamera();
  EXPECT_EQ(cam().cameraTarget, focus);
  EXPECT_EQ(cam().cameraMode, 1);
  EXPECT_EQ(cam().cameraLeadX, 0);
  EXPECT_EQ(cam().cameraPanX, 0);
  EXPECT_EQ(cam().shakeTimeLeft, 0);
  EXPECT_EQ(cam().lastZone, -1);
  EXPECT_EQ(cam().mapLayerOffsetY, 0);
  EXPECT_EQ(cam().currentZone, 0);
  EXPECT_FALSE(cam().outsideZones);
}

// The layer scroll is the view's top-left in pixels: 1000 - 400 = 600 and 700 - 240 = 460.
TEST_F(CameraTest, TheMapLayersScrollWithTheView) {
  makeSprite(7, {{0, 0, 32, 32}}, {{0}});
  cGame::setCameraFollow(makeActor(ActorKind::MARKER, 1000, 700));
  frames(1);
  EXPECT_EQ(CVLibPlayer::getLayerScrollX(0), 600);
  EXPECT_EQ(CVLibPlayer::getLayerScrollY(0), 460);
  EXPECT_EQ(play().cameraPixelX, 600);
  EXPECT_EQ(play().cameraPixelY, 460);

  // With slot 7 emptied, neither the layer scroll nor cameraPixelX follow the view's move to 1000.
  shellStatics().cGameLoop.sprites->set(7, nullptr);  // a layer without its tiles stays
  cGame::setCameraFollow(makeActor(ActorKind::MARKER, 1400, 700));
  frames(1);
  EXPECT_EQ(CVLibPlayer::getLayerScrollX(0), 600);
  EXPECT_EQ(play().cameraPixelX, 600);
}

// Room setup ends by resetting the camera, which picks the focus character up again even with no
// target set.
TEST_F(CameraTest, TheRoomsLastLoadStepResetsTheCamera) {
  cActorMC* focus = makeFocus(1600, 800);
  cam().cameraTarget = nullptr;
  cGame::setUpRoom();
  EXPECT_EQ(cam().cameraTarget, focus);
  EXPECT_EQ(cam().cameraMode, 1);
}

}  // namespace
