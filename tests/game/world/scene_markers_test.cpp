// The snapshot trigger and the emitter: each acts once.
#include "game/world/cGameEffectsStatics.h"
#include "tests/game/world/scene_object_fixture.h"

namespace {

using namespace playertest;

class SceneMarkerTest : public SceneObjectFixture {};

TEST_F(SceneMarkerTest, TheSnapshotTriggerKeepsTheRoomOnceWhenReached) {
  makePlayer(600, 300);
  cGame::setCountdown(30000, -1);
  // The value 45 comes back below as 45 000 ms added to the countdown when the snapshot is
  // restored.
  cActor* trigger = makeObject(ActorKind::SNAPSHOT_TRIGGER, 65, 300, 300, {45});
  // A 64 px square centred on the trigger: the player at x 600 lies outside it, and at x 300
  // inside it.
  trigger->setInteractBox(-32, -32, 64, 64);
  runKind(trigger);
  EXPECT_FALSE(cGame::hasRoomSnapshot()) << "not reached";
  // Actor coordinates are 8.8 fixed point, so 300 << 8 is pixel 300.
  play().focusActor->setX(300 << 8);
  runKind(trigger);
  EXPECT_TRUE(cGame::hasRoomSnapshot());
  EXPECT_TRUE(trigger->isKilled());
  EXPECT_EQ(worldStatics().cGameRoom.snapshotAction, -1);

  // The restore must bring back the 30 000 ms saved with the snapshot, not this 2000, and add the
  // trigger's 45 000.
  storyStatics().cGameCountdown.countdownMs = 2000;
  cGame::restoreRoomSnapshot();
  EXPECT_EQ(storyStatics().cGameCountdown.countdownMs, 30000 + 45000) << "a retry gets the trigger's 45 s";
  cGame::clearRoomSnapshot();
  // A fresh snapshot taken with -1 saves 75 000 and adds nothing when restored.
  cGame::snapshotRoomState(false, -1);
  cGame::restoreRoomSnapshot();
  EXPECT_EQ(storyStatics().cGameCountdown.countdownMs, 75000) << "the next room's start adds nothing";
}

TEST_F(SceneMarkerTest, TheEmitterStartsItsEffectOnceOnScreen) {
  cActor* emitter = makeObject(ActorKind::EMITTER, 68, 5000, 300, {0, 1, 500, 0});
  runKind(emitter);
  EXPECT_FALSE(emitter->isKilled()) << "off screen";
  emitter->setX(300 << 8);
  runKind(emitter);
  EXPECT_TRUE(emitter->isKilled());
  // With both KILLED and ACTIVE cleared, the update does nothing, so the emitter stays alive even
  // though it is on screen.
  emitter->setFlag(ActorFlags::KILLED, false);
  emitter->setFlag(ActorFlags::ACTIVE, false);
  runKind(emitter);
  EXPECT_FALSE(emitter->isKilled()) << "at rest";
}

}  // namespace
