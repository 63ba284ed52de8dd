// The room snapshot's bytes: its header, actor records with and without a
// binding, a character's carried items, and a room too big for it.
#include <gtest/gtest.h>

#include "game/story/cGameStory.h"
#include "game/world/cActorMC.h"
#include "tests/game/world/level_stream.h"
#include "tests/game/world/world_fixture.h"

namespace {

class RoomSnapshotTest : public WorldFixture {
 protected:
  // Copies the first count bytes of the room snapshot buffer, or none if there is no buffer. s16At
  // joins two of them as a signed little-endian 16-bit value.
  static std::vector<uint8_t> snapshotBytes(size_t count) {
    ByteArray* buffer = worldStatics().cGameRoom.roomSnapshot;
    std::vector<uint8_t> out;
    for (size_t i = 0; i < count && buffer != nullptr; ++i) out.push_back(static_cast<uint8_t>(buffer->get(int32_t(i))));
    return out;
  }
  static int32_t s16At(int32_t offset) {
    const std::vector<uint8_t> bytes = snapshotBytes(size_t(offset) + 2);
    return int16_t(bytes[size_t(offset)] | bytes[size_t(offset) + 1] << 8);
  }
};

// The header is 39 bytes. Offset 0 holds the total length, here 39 + 32 for one record. The 61999
// ms countdown is written as 61 whole seconds, followed by the action, the trigger and the
// particle mode. Byte 10 is the action button. Results start at 11, two bytes each, so result 7 is
// at 25, and the focus id is at 37.
TEST_F(RoomSnapshotTest, APlainBarrierRecordFollowsTheHeader) {
  storyStatics().cGameCountdown.countdownMs = 61999;
  storyStatics().cGameCountdown.countdownAction = 4;
  worldStatics().cGameRoom.snapshotTrigger = 15;
  worldStatics().cGameEffects.particleMode = 2;
  play().actionButtonEnabled = true;
  shellStatics().cGameShared.results = newIntArray(13);
  shellStatics().cGameShared.results->set(7, 3);
  cActor* barrier = makeActor(13, 100, 200, 1);
  barrier->id = 5;
  barrier->hp = 9;
  barrier->flags = ActorFlags::ACTIVE | ActorFlags::RESTORED;
  IntArray* params = newIntArray(3);
  params->set(0, 1);
  params->set(1, -2);
  params->set(2, 0x01020304);
  barrier->setParams(params, 3);
  cGame::snapshotRoomState(false, 6);
  EXPECT_EQ(worldStatics().cGameRoom.snapshotAction, 6);
  EXPECT_EQ(s16At(0), 39 + 32);
  EXPECT_EQ(s16At(2), 61);
  EXPECT_EQ(s16At(4), 4);
  EXPECT_EQ(s16At(6), 15);
  EXPECT_EQ(s16At(8), 2);
  EXPECT_EQ(snapshotBytes(11)[10], 1);
  EXPECT_EQ(s16At(11 + 2 * 7), 3);
  EXPECT_EQ(s16At(37), -1) << "no focus actor";
  const std::vector<uint8_t> all = snapshotBytes(71);
  const std::vector<uint8_t> record(all.begin() + 39, all.end());
  // The record: the kind byte, the 16-bit values 5, 100, 200, 1, 9 and 8, then 0, four 0xFF bytes,
  // the param count 3, and each param as 4 little-endian bytes, so -2 is FE FF FF FF and
  // 0x01020304 is 4, 3, 2, 1.
  EXPECT_EQ(record, (std::vector<uint8_t>{13, 5, 0, 100, 0, 200, 0, 1, 0, 9, 0, 8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3,
                                          1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
  EXPECT_FALSE(barrier->hasFlag(ActorFlags::RESTORED)) << "cleared on the actor itself";
}

// A plain record with no params is 1 + 7 x 2 + 4 + 1 = 20 bytes. While the leader's id is 0, no
// binding can be resolved and all three records are plain. With id 3 restored, each follower's
// record grows to 44 bytes and holds the leader's id 3 at its byte 17, after the leader's own 20
// bytes.
TEST_F(RoomSnapshotTest, BindingsAreWrittenOnlyForAFindableActor) {
  cActor* leader = makeActor(63, 0, 0);
  leader->id = 3;
  cActor* follower = makeActor(63, 0, 10);
  follower->bindToActor(3, 1, 2, 3, 4);
  cActor* strayFollower = makeActor(63, 0, 20);
  strayFollower->bindToActor(3, 1, 1, 1, 1);
  leader->id = 0;  // no longer findable
  cGame::snapshotRoomState(false, -1);
  // Three plain records of 20 bytes: no binding written for id 0.
  EXPECT_EQ(s16At(0), 39 + 3 * 20);
  leader->id = 3;
  cGame::snapshotRoomState(false, -1);
  EXPECT_EQ(s16At(0), 39 + 20 + 2 * 44);
  EXPECT_EQ(s16At(39 + 20 + 17), 3);
}

// The focus character's id 1 goes to offset 37. Its record is followed by its carried items, which
// without an item table is just the 0xFF end mark at byte 59. The lamp in slot 2 is written as
// slot 2, id 4 and count 300 clamped to 255, then the end mark: 4 bytes more.
TEST_F(RoomSnapshotTest, ACharacterWritesItsCarriedItemsClampedAndTheEndMark) {
  IntArray* position = newIntArray(3);
  cActorMC* hero = cActorMC::create(10, 0, position);
  hero->id = 1;
  play().focusActor = hero;
  cGame::snapshotRoomState(false, -1);
  EXPECT_EQ(s16At(37), 1);
  EXPECT_EQ(s16At(0), 39 + 20 + 1) << "an empty table writes only its end mark";
  EXPECT_EQ(snapshotBytes(60)[59], 0xFF);

  hero->items = newObjectArray(15);
  IntArray* lamp = newIntArray(2);
  lamp->set(0, 4);
  lamp->set(1, 300);
  hero->items->set(2, lamp);
  cGame::snapshotRoomState(false, -1);
  const std::vector<uint8_t> all = snapshotBytes(63);
  EXPECT_EQ(std::vector<uint8_t>(all.begin() + 59, all.end()), (std::vector<uint8_t>{2, 4, 255, 0xFF}));
  EXPECT_EQ(s16At(0), 39 + 20 + 4);
}

// Each path record is 20 + 91 x 4 = 384 bytes. Only whole records fit under the 30720-byte limit:
// 79 of them, 39 + 79 x 384 = 30375. The rest are left out with a "Room snapshot full" log line.
TEST_F(RoomSnapshotTest, ARoomTooBigForTheBufferKeepsWholeRecordsOnly) {
  // Kind 29 paths carry 91 params: 384 bytes a record.
  for (int32_t i = 0; i < 100; ++i) {
    cActor* path = makeActor(29, 0, i);
    path->id = i + 1;
    path->setParams(nullptr, 91);
  }
  testing::internal::CaptureStdout();
  cGame::snapshotRoomState(false, -1);
  const std::string log = testing::internal::GetCapturedStdout();
  const int32_t length = s16At(0);
  EXPECT_LE(length, 30720);
  EXPECT_EQ((length - 39) % 384, 0);
  EXPECT_NE(log.find("Room snapshot full"), std::string::npos);
}

TEST_F(RoomSnapshotTest, ALoadedPathKeepsItsPointsThroughARetry) {
  cGame::createItemTable();
  shellStatics().cGameShared.combinationTable = newObjectArray(20);
  cGame::resetActionTable();
  cGame::resetRoutePoints();
  makeSprite(20, {{-8, -16, 16, 16}}, {{0}});
  LevelStream stream;
  stream.record(21, {60, 0, 0, 1, 4, 0});
  for (int32_t i = 0; i < 3; ++i) stream.record(22, {100 + i, 200 + 2 * i, 7 + i});
  cGame::loadRoomObjects(stream.array());
  cActor* path = cActor::findById(60);
  ASSERT_NE(path, nullptr);
  cGame::snapshotRoomState(false, -1);
  // All of the path's params are zeroed, so the values checked below can only come from the
  // restore.
  for (int32_t i = 0; i < path->params->length(); ++i) path->params->set(i, 0);

  cGame::restoreRoomSnapshot();
  ASSERT_EQ(path->param(0), 3);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(path->param(1 + 3 * i), 100 + i);
    EXPECT_EQ(path->param(2 + 3 * i), 200 + 2 * i);
    EXPECT_EQ(path->param(3 + 3 * i), 7 + i);
  }
}

// Text 50 is the shared snapshot notice, and text 50 + 272 stands for a room's own line. A quiet
// snapshot shows no hint. A notifying one shows the shared text for 3000 ms. Clearing drops the
// snapshot and resets snapshotAction to -1.
TEST_F(RoomSnapshotTest, ANotifyingSnapshotShowsItsHintAndClearingForgetsIt) {
  installTexts({{50, "Progress kept."}, {50 + 272, "A room's own line."}});
  cGame::snapshotRoomState(false, 2);
  EXPECT_FALSE(cGame::isHintShown()) << "a quiet snapshot says nothing";
  cGame::snapshotRoomState(true, 2);
  ASSERT_TRUE(cGame::isHintShown());
  EXPECT_TRUE(shellStatics().cGameNotice.noticeText->equals(newString("Progress kept."))) << "the shared text, not a room's";
  EXPECT_EQ(shellStatics().cGameNotice.noticeRemaining, 3000);
  EXPECT_TRUE(cGame::hasRoomSnapshot());
  cGame::clearRoomSnapshot();
  EXPECT_FALSE(cGame::hasRoomSnapshot());
  EXPECT_EQ(worldStatics().cGameRoom.snapshotAction, -1);
}

}  // namespace
