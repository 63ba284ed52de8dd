// The layer list in depth order, re-sorting after moves, the display list's
// quicksort and its bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game/world/cActorMC.h"
#include "tests/game/world/world_fixture.h"

namespace {

// Builds on WorldFixture with helpers that move actors between std::vector and the engine's
// ObjectArray. The sort can then run in place on an ObjectArray and its result be compared with
// ordinary vectors.
class ActorListsTest : public WorldFixture {
 protected:
  // The order in which paintLayer hands actors to paint: the display list.
  static std::vector<cActor*> displayOrder() {
    std::vector<cActor*> order;
    // Only the first displayCount slots belong to the last paint pass, because the display list
    // keeps 200 slots (see the initDisplayList test).
    for (int32_t i = 0; i < lists().displayCount; ++i) order.push_back(static_cast<cActor*>(lists().displayList->get(i)));
    return order;
  }
  static ObjectArray* listOf(const std::vector<cActor*>& actors) {
    // The array is exactly as long as the vector, so a call sorting 0 to size - 1 covers every
    // slot.
    ObjectArray* list = newObjectArray(static_cast<int32_t>(actors.size()));
    for (size_t i = 0; i < actors.size(); ++i) list->set(static_cast<int32_t>(i), actors[i]);
    return list;
  }
  static std::vector<cActor*> contentsOf(ObjectArray* list) {
    std::vector<cActor*> out;
    for (int32_t i = 0; i < list->length(); ++i) out.push_back(static_cast<cActor*>(list->get(i)));
    return out;
  }
};

TEST_F(ActorListsTest, DepthKeyAddsItsFieldsSoNegativeCoordinatesCarry) {
  cActor* a = makeActor(63, -1, 5);
  // The key is y * 2^20 + x, added rather than packed into bits, so x = -1 borrows from the row: 5
  // * 1048576 - 1 = 5242879.
  EXPECT_EQ(a->getDepthKey(), 5 * (int64_t{1} << 20) - 1);
  cActor* b = makeActor(63, 0, 5);
  cActor* c = makeActor(63, (1 << 20) - 1, 4);
  EXPECT_LT(a->getDepthKey(), b->getDepthKey());
  EXPECT_EQ(a->getDepthKey(), c->getDepthKey()) << "x -1 on row 5 is the last x of row 4";
  // z weighs above every y, so a z of -999 sorts before any actor at z 0.
  cActor* path = makeActor(29, 0, 0, -999);
  EXPECT_LT(path->getDepthKey(), a->getDepthKey());
  // compareDepth gives -1 only when its first argument has the greater key; a smaller or equal
  // first key gives 1.
  EXPECT_EQ(cActor::compareDepth(b, a), -1);
  EXPECT_EQ(cActor::compareDepth(a, b), 1);
  EXPECT_EQ(cActor::compareDepth(a, c), 1) << "equal keys answer 1";
}

TEST_F(ActorListsTest, InsertionKeepsKeyOrderAndPutsANewEqualKeyLast) {
  cActor* low = makeActor(63, 0, 100);
  cActor* first = makeActor(63, 50, 200);
  cActor* high = makeActor(63, 0, 300);
  cActor* second = makeActor(63, 50, 200);
  cActor* front = makeActor(63, 0, 0, 1);  // a greater z, whatever its y
  cActor* head = makeActor(63, 0, 10);
  // head (y 10) goes in before low (y 100), second follows first despite the equal key, and
  // front's z of 1 puts it after every z 0 actor.
  EXPECT_EQ(layerOrder(), (std::vector<cActor*>{head, low, first, second, high, front}));
  EXPECT_EQ(head->prevInLayer, nullptr);
  EXPECT_EQ(front->nextInLayer, nullptr);
}

TEST_F(ActorListsTest, UnlinkingMendsBothNeighboursAndTheHead) {
  cActor* a = makeActor(63, 0, 1);
  cActor* b = makeActor(63, 0, 2);
  cActor* c = makeActor(63, 0, 3);
  // Unlinking a middle actor joins a to c and resets b's layer to -1 and its links to null.
  b->unlink();
  EXPECT_EQ(layerOrder(), (std::vector<cActor*>{a, c}));
  EXPECT_EQ(c->prevInLayer, a);
  EXPECT_EQ(b->layer, -1);
  EXPECT_EQ(b->nextInLayer, nullptr);
  // Removing the head makes its successor the new head, with no predecessor.
  a->unlink();
  EXPECT_EQ(cActor::layerHead(0), c);
  EXPECT_EQ(c->prevInLayer, nullptr);
  b->unlink();  // not in a list: nothing changes
  EXPECT_EQ(layerOrder(), (std::vector<cActor*>{c}));
  // releaseLayer empties the whole layer and marks each actor it held as outside any layer.
  cActor::releaseLayer(0);
  EXPECT_EQ(cActor::layerHead(0), nullptr);
  EXPECT_EQ(c->layer, -1);
}

TEST_F(ActorListsTest, RepositionMovesOnlyAnActorOutOfPlace) {
  cActor* a = makeActor(63, 0, 100);
  cActor* b = makeActor(63, 0, 200);
  cActor* c = makeActor(63, 0, 300);
  // Coordinates are in 1/256 pixel, so 150 << 8 is pixel row 150.
  c->setY(150 << 8);  // up past b
  c->reposition();
  EXPECT_EQ(layerOrder(), (std::vector<cActor*>{a, c, b}));
  a->setY(400 << 8);  // down past everyone
  a->reposition();
  EXPECT_EQ(layerOrder(), (std::vector<cActor*>{c, b, a}));
  // Row 201 still lies between c (150) and a (400), so reposition must leave the links as they
  // are.
  b->setY(201 << 8);  // still between its neighbours
  b->reposition();
  EXPECT_EQ(layerOrder(), (std::vector<cActor*>{c, b, a}));
}

TEST_F(ActorListsTest, ResortMovedPlacesEveryMoverAndClearsTheFlags) {
  std::vector<cActor*> actors;
  for (int i = 0; i < 6; ++i) actors.push_back(makeActor(63, 0, 100 * i));
  // A first resort settles the freshly made actors, so that only the moves below are pending.
  cActor::resortMoved(0);
  // Three movers in both directions, and one moved and moved back.
  actors[0]->setY(450 << 8);
  actors[5]->setY(50 << 8);
  actors[3]->setY(150 << 8);
  actors[2]->setY(201 << 8);
  actors[2]->setY(200 << 8);
  cActor::resortMoved(0);
  // Final rows are a5 50, a1 100, a3 150, a2 200 (moved and back), a4 400, a0 450, which gives
  // this order.
  EXPECT_EQ(layerOrder(), (std::vector<cActor*>{actors[5], actors[1], actors[3], actors[2], actors[4], actors[0]}));
  for (cActor* actor : actors) EXPECT_FALSE(actor->hasFlag(ActorFlags::MOVED));
  // Same keys as before: nothing moves.
  actors[2]->setY(200 << 8);
  // The flag is set by hand so that the resort visits actors[2] even though its key has not
  // changed.
  actors[2]->flags |= ActorFlags::MOVED;
  cActor::resortMoved(0);
  EXPECT_EQ(layerOrder()[3], actors[2]);
}

TEST_F(ActorListsTest, QuicksortOrdersDistinctKeysLikeAReference) {
  std::mt19937 shuffle(7);
  for (int round = 0; round < 20; ++round) {
    std::vector<cActor*> actors;
    const int count = 1 + round * 7;
    // y = i makes every key distinct, so std::sort has one correct answer, while x and z still
    // vary. Counts run from 1 to 134.
    for (int i = 0; i < count; ++i) actors.push_back(makeActor(63, i % 13, i, i % 3));
    std::shuffle(actors.begin(), actors.end(), shuffle);
    ObjectArray* list = listOf(actors);
    cActor::sortDisplayList(list, 0, count - 1);
    std::vector<cActor*> expected = actors;
    std::sort(expected.begin(), expected.end(),
              [](cActor* a, cActor* b) { return a->getDepthKey() < b->getDepthKey(); });
    EXPECT_EQ(contentsOf(list), expected) << count << " actors";
  }
}

TEST_F(ActorListsTest, QuicksortPlacesEqualKeysByItsOwnSteps) {
  cActor* a = makeActor(63, 5, 5);
  cActor* b = makeActor(63, 5, 5);
  cActor* c = makeActor(63, 5, 5);
  ObjectArray* list = listOf({a, b, c});
  cActor::sortDisplayList(list, 0, 2);
  // With three equal keys the partition steps end as b, c, a. The test pins this exact order, so a
  // change in the pivot or the comparisons shows up here.
  EXPECT_EQ(contentsOf(list), (std::vector<cActor*>{b, c, a}));
  ObjectArray* empty = newObjectArray(0);
  // An empty range (hi = -1) must return without reading the zero-length array.
  cActor::sortDisplayList(empty, 0, -1);  // nothing to do
}

// Pushing a block sideways, the character leans over its near side and is
// painted in front of it though the block's foot stands lower; pushing it
// down, the block is nearer and stays in front.
TEST_F(ActorListsTest, APusherIsPaintedInFrontOfTheBlockItPushesSideways) {
  struct Case {
    int32_t facing;
    bool pusherInFront;
  };
  for (const Case& c : {Case{DirectionMask::RIGHT, true}, Case{DirectionMask::LEFT, true},
                        Case{DirectionMask::DOWN, false}}) {
    SCOPED_TRACE(c.facing);
    IntArray* position = newIntArray(3);
    position->set(0, 300 << 8);
    position->set(1, 200 << 8);
    cActorMC* pusher = cActorMC::create(ActorKind::PLAYER, 0, position);
    pusher->init();
    // The pusher's foot is at row 200 and the block's at 206, so by depth alone the block would be
    // painted last.
    cActor* block = makeActor(ActorKind::MOVER, 340, 206);
    pusher->facing = c.facing;
    // State 10 together with a pushable target is the pushing case that overrides plain depth
    // order.
    pusher->state = 10;
    pusher->pushable = block;
    ObjectArray* list = listOf({pusher, block});
    cActor::sortDisplayList(list, 0, 1);
    EXPECT_EQ(contentsOf(list).back(), c.pusherInFront ? static_cast<cActor*>(pusher) : block);
    // Not pushing, depth alone decides: the lower foot in front.
    pusher->state = 0;
    cActor::sortDisplayList(list, 0, 1);
    EXPECT_EQ(contentsOf(list).back(), block);
    // Both actors leave the layer so each case starts from an empty room.
    pusher->unlink();
    block->unlink();
  }
}

TEST_F(ActorListsTest, PaintLayerListsOnlyOnScreenActorsBackToFront) {
  play().cameraPixelX = 0;
  play().cameraPixelY = 0;
  cActor* near = makeActor(63, 100, 300);
  cActor* far = makeActor(63, 100, 100);
  cActor* offScreen = makeActor(63, 2000, 100);
  cActor* front = makeActor(63, 100, 50, 2);
  cActor::paintLayer(0);
  // x 2000 lies off screen and is left out. The rest run far (y 100), then near (y 300), then
  // front, whose z of 2 beats any y.
  EXPECT_EQ(displayOrder(), (std::vector<cActor*>{far, near, front}));
  (void)offScreen;

  // After release the layer has no actors, so the pass must leave displayCount at 0 rather than
  // keep the old entries.
  cActor::releaseLayer(0);
  cActor::paintLayer(0);
  EXPECT_EQ(lists().displayCount, 0) << "an empty room paints nothing";
}

TEST_F(ActorListsTest, TheDisplayListLeavesOutActorsPastTwoHundred) {
  std::vector<cActor*> actors;
  for (int i = 0; i < 201; ++i) actors.push_back(makeActor(63, i, 100));
  testing::internal::CaptureStdout();
  cActor::paintLayer(0);
  // Painting twice checks that the overflow warning is printed on the first pass only.
  cActor::paintLayer(0);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(lists().displayCount, 200);
  EXPECT_EQ(lists().displayList->length(), 200);
  // Actors share y 100 and differ in x, so they sort by x and the 201st one (x 200) is the one
  // left out.
  EXPECT_EQ(displayOrder().back(), actors[199]);
  EXPECT_NE(log.find("More than 200 actors on screen"), std::string::npos);
  EXPECT_EQ(log.find("More than 200", log.find("More than 200") + 1), std::string::npos) << "said once";
}

TEST_F(ActorListsTest, InitDisplayListReleasesTheRoom) {
  makeActor(63, 0, 0);
  makeActor(63, 0, 0);
  ObjectArray* before = lists().displayList;
  cActor::initDisplayList();
  EXPECT_EQ(cActor::layerHead(0), nullptr);
  EXPECT_EQ(lists().displayCount, 0);
  // The display list is replaced by a fresh 200-slot array, not cleared in place.
  EXPECT_NE(lists().displayList, before);
  EXPECT_EQ(lists().displayList->length(), 200);
}

}  // namespace
