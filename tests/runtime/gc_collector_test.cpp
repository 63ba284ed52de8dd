// The collector's flags, throttle, sweep and the hooks thread support plugs
// in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/gc/WorldControl.h"
#include "runtime/lang/ObjectArray.h"
#include "runtime/lang/String.h"
#include "runtime/object/ObjectFactory.h"
#include "tests/support/RuntimeFixture.h"
#include "wince/clock.h"
#include "wince/log.h"

namespace {

// SetUp resets this, so each test counts only its own finalisations.
int finalisedCount = 0;
// Not a root: globals are not scanned.
Object* lastThread = nullptr;

// This class borrows the java_util_Random class id only to have a registered class. Its finaliser
// counts calls.
class Counted : public Object {
 public:
  using Super = Object;
  static constexpr uint16_t classId = classid::java_util_Random;
  void finalize() override { ++finalisedCount; }
};

// A Thread by class id: collected like any object until a start makes it
// uncollectable.
class ThreadLike : public Object {
 public:
  using Super = Object;
  // This is the class id that makes an object a Thread.
  static constexpr uint16_t classId = classid::java_lang_Thread;
  void finalize() override { ++finalisedCount; }
};

// This class has no finaliser, so it never adds to finalisedCount.
class TimerThreadLike : public Object {
 public:
  using Super = Object;
  static constexpr uint16_t classId = classid::java_util_TimerThread;
};

// Records what the collector asks of thread support.
class RecordingWorld : public WorldControl {
 public:
  void enterSafeRegion() override { ++safeRegions; }
  void leaveSafeRegion() override {}
  void stopTheWorld() override { ++stops; }
  void resumeTheWorld() override { ++resumes; }
  // The pending exception is marked as a root here, so a test can keep an object alive through
  // thread support alone.
  void markThreadRoots(ObjectManager& manager) override {
    ++rootScans;
    manager.mark(pendingException);
  }
  // The class id is read at release time. The sweep test expects 0xFEEE by then.
  void releaseMonitor(Object* object) override { releasedClassIds.push_back(object->getClassId()); }

  int safeRegions = 0;
  int stops = 0;
  int resumes = 0;
  int rootScans = 0;
  Object* pendingException = nullptr;
  std::vector<uint16_t> releasedClassIds;
};

class CollectorTest : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    finalisedCount = 0;
  }
  // lastThread is cleared after teardown so that no later test sees an address from a freed heap.
  void TearDown() override {
    RuntimeFixture::TearDown();
    lastThread = nullptr;
  }
  // Tests that count stops, root scans, safe regions or released monitors must call this first.
  void useRecordingWorld() { objectManager().setWorldControl(&world); }

  RecordingWorld world;
};

// Being noinline keeps the new objects' addresses in this frame only, which is gone by the time of
// collection. Stack words are scanned, so an address left in the test's frame would keep its
// object.
__attribute__((noinline)) void makeCounted(int count) {
  for (int i = 0; i < count; ++i) newObject<Counted>();
}

__attribute__((noinline)) void makeCountedAndAnArray() {
  makeCounted(3);
  newObjectArray(2);  // a class with a finaliser of its own
}

// Three Counted objects and one array are unreachable, so four objects are swept and four monitors
// released. The array's finaliser does not touch the counter, so three are counted. A second
// collection must not finalise any of them again.
TEST_F(CollectorTest, UnreachableObjectsAreFinalisedOnceAndSweptAsFEEE) {
  useRecordingWorld();
  makeCountedAndAnArray();
  collect();
  EXPECT_EQ(finalisedCount, 3);
  EXPECT_EQ(objectManager().registeredCount(), 0u);
  // The monitor of every swept object is released, whatever its finaliser,
  // and by then its class id reads 0xFEEE.
  ASSERT_EQ(world.releasedClassIds.size(), 4u);
  for (uint16_t id : world.releasedClassIds) EXPECT_EQ(id, 0xFEEE);
  collect();
  EXPECT_EQ(finalisedCount, 3);
}

// Each collection, whatever its flags, stops, scans thread roots, resumes and enters a safe region
// exactly once. Two collections give 2 of each.
TEST_F(CollectorTest, WorldIsStoppedAndResumedAroundEachCollection) {
  useRecordingWorld();
  collect();
  collect(ObjectManager::keepNewest | ObjectManager::unthrottled);
  EXPECT_EQ(world.stops, 2);
  EXPECT_EQ(world.resumes, 2);
  EXPECT_EQ(world.rootScans, 2);
  EXPECT_EQ(world.safeRegions, 2);
}

__attribute__((noinline)) Object* makePendingException() { return newObject<Counted>(); }

// The first collection frees only the plain garbage, because the pending exception is kept by
// markThreadRoots. Once it is cleared, the next collection finalises it and brings the count to 2.
TEST_F(CollectorTest, ThreadSupportAddsRoots) {
  useRecordingWorld();
  world.pendingException = makePendingException();
  makeCounted(1);
  collect();
  EXPECT_EQ(finalisedCount, 1);
  EXPECT_EQ(world.pendingException->getClassId(), Counted::classId);
  world.pendingException = nullptr;
  collect();
  EXPECT_EQ(finalisedCount, 2);
}

// Each of the three application references keeps one object. The first collection frees only the
// garbage (1). Clearing m_midlet frees a second (2), and clearing m_pending a third (3). m_scratch
// is cleared without collecting.
TEST_F(CollectorTest, ApplicationReferencesAndPendingExceptionAreRoots) {
  application().m_midlet = makePendingException();
  application().m_scratch = makePendingException();
  application().m_pending = makePendingException();
  makeCounted(1);
  collect();
  EXPECT_EQ(finalisedCount, 1);
  application().m_midlet = nullptr;
  collect();
  EXPECT_EQ(finalisedCount, 2);
  application().m_pending = nullptr;
  collect();
  EXPECT_EQ(finalisedCount, 3);
  application().m_scratch = nullptr;
}

__attribute__((noinline)) void makeThreads() {
  // A newly made thread object is collectable until something starts it.
  EXPECT_EQ(newObject<ThreadLike>()->collectable(), 1);
  EXPECT_EQ(newObject<TimerThreadLike>()->collectable(), 1);
}

// Neither thread object was started, so both are freed. Only ThreadLike has a counting finaliser,
// hence 1.
TEST_F(CollectorTest, AnUnreachableThreadThatNeverStartedIsFreed) {
  makeThreads();
  collect();
  EXPECT_EQ(objectManager().registeredCount(), 0u);
  EXPECT_EQ(finalisedCount, 1);
}

// As a start leaves it: uncollectable until its run ends.
__attribute__((noinline)) void makeThreadAndGarbage() {
  makeCounted(2);
  lastThread = newObject<ThreadLike>();
  // Setting collectable to 0 leaves the object as a start would.
  lastThread->setCollectable(0);
}

__attribute__((noinline)) void endRunOfLastThread() {
  lastThread->setCollectable(1);
  lastThread = nullptr;
}

// Closing frees everything, including the uncollectable thread and the rooted object: two garbage
// objects, the thread and the root give four finalisations and four released monitors. No stop or
// resume may be asked for.
TEST_F(CollectorTest, FreeEverythingAtCloseFinalisesThreadsAndRootsWithoutResumingAnyone) {
  useRecordingWorld();
  testRoots().object = newObject<Counted>();
  makeThreadAndGarbage();
  EXPECT_EQ(lastThread->collectable(), 0);
  lastThread = nullptr;
  application().close();
  EXPECT_EQ(finalisedCount, 4);
  EXPECT_EQ(world.stops, 0);
  EXPECT_EQ(world.resumes, 0);
  EXPECT_EQ(world.releasedClassIds.size(), 4u);
}

// The first collection frees the two garbage objects and keeps the uncollectable thread. Once its
// run ends, the thread is freed as the third.
TEST_F(CollectorTest, FinalisedThreadBecomesCollectableWhenItsRunEnds) {
  makeThreadAndGarbage();
  collect();
  EXPECT_EQ(finalisedCount, 2);
  endRunOfLastThread();
  collect();
  EXPECT_EQ(finalisedCount, 3);
}

class Holder : public Object {
 public:
  using Super = Object;
  static constexpr uint16_t classId = classid::java_util_Vector;
  // The collector follows only the fields listed here, so m_held is traced from a live Holder.
  static constexpr auto referenceFields() { return ReferenceFieldList{&Holder::m_held}; }
  Object* m_held;
};

constexpr const char* heldText = "held by an uncollectable object";

// Its address comes back disguised, so that only its collectable byte keeps it.
__attribute__((noinline)) uintptr_t makeHiddenUncollectableHolder() {
  auto* holder = newObject<Holder>();
  holder->m_held = newString(heldText);
  holder->setCollectable(0);
  return ~reinterpret_cast<uintptr_t>(holder);
}

__attribute__((noinline)) void makeRootedNeighbours(int32_t count) {
  testRoots().kept = newObjectArray(count);
  for (int32_t i = 0; i < count; ++i) testRoots().kept->set(i, newString(("neighbour " + std::to_string(i)).c_str()));
}

// The held string must be marked through an uncollectable holder that nothing points to. The 64
// new strings would reuse the string's memory if it had been freed. Two more collections with the
// holder rooted must leave the string and every neighbour intact.
TEST_F(CollectorTest, WhatAnUncollectableObjectHoldsIsKeptAndItsNeighboursAreUntouched) {
  const uintptr_t hidden = makeHiddenUncollectableHolder();
  collect();
  // They would take the place of a freed text.
  makeRootedNeighbours(64);
  auto* holder = reinterpret_cast<Holder*>(~hidden);
  testRoots().object = holder;
  collect();
  collect();
  ASSERT_EQ(holder->m_held->getClassId(), classid::String);
  EXPECT_EQ(asciiOf(static_cast<String*>(holder->m_held)), heldText);
  for (int32_t i = 0; i < 64; ++i) {
    EXPECT_EQ(asciiOf(static_cast<String*>(testRoots().kept->get(i))), "neighbour " + std::to_string(i));
  }
  testRoots().object = nullptr;
}

// With keepNewest, only the most recent object survives. Of three, two are finalised and one stays
// registered. Forcing again keeps the same newest one. A new object makes the old newest garbage
// (3), and a forced collection without keepNewest frees the last (4).
TEST_F(CollectorTest, KeepNewestKeepsOnlyTheNewestObject) {
  makeCounted(3);
  collect(ObjectManager::keepNewest | ObjectManager::unthrottled);
  EXPECT_EQ(finalisedCount, 2);
  EXPECT_EQ(objectManager().registeredCount(), 1u);
  collect(ObjectManager::keepNewest | ObjectManager::forced);
  EXPECT_EQ(finalisedCount, 2) << "still the newest";
  makeCounted(1);
  collect(ObjectManager::keepNewest | ObjectManager::unthrottled);
  EXPECT_EQ(finalisedCount, 3);
  collect(ObjectManager::forced);
  EXPECT_EQ(finalisedCount, 4);
}

// The sweep over a heap where live and dead objects alternate.
std::vector<uintptr_t> finalisedAddresses;

class Recorded : public Object {
 public:
  using Super = Object;
  static constexpr uint16_t classId = classid::java_util_Stack;
  void finalize() override { finalisedAddresses.push_back(reinterpret_cast<uintptr_t>(this)); }
};

// There are 60 objects: 20 kept (every third) and 40 garbage between them.
constexpr int32_t rowLength = 60;

// Every third object kept by the root array, the rest garbage between them.
__attribute__((noinline)) void makeMixedRow() {
  testRoots().kept = newObjectArray(rowLength / 3);
  for (int32_t i = 0; i < rowLength; ++i) {
    Object* object = newObject<Recorded>();
    if (i % 3 == 0) testRoots().kept->set(i / 3, object);
  }
}

// The 40 garbage objects must be finalised in falling address order. The registry then holds the
// root array plus 20 survivors. After the array is dropped, the survivors are held only by this
// frame's local array. The second collection must still find each of them and free only the root
// array.
TEST_F(CollectorTest, SweepFreesFromTheHighestAddressDownAndLeavesTheSurvivorsFindable) {
  finalisedAddresses.clear();
  const uint32_t before = objectManager().registeredCount();
  makeMixedRow();
  collect();
  ASSERT_EQ(finalisedAddresses.size(), size_t{rowLength - rowLength / 3});
  EXPECT_TRUE(std::is_sorted(finalisedAddresses.begin(), finalisedAddresses.end(), std::greater<uintptr_t>()));
  EXPECT_EQ(objectManager().registeredCount(), before + 1 + rowLength / 3);
  // Held only by stack words now: the registry the sweep left must still
  // find each survivor by its address.
  Object* survivors[rowLength / 3];
  for (int32_t i = 0; i < rowLength / 3; ++i) survivors[i] = testRoots().kept->get(i);
  testRoots().kept = nullptr;
  collect();
  EXPECT_EQ(finalisedAddresses.size(), size_t{rowLength - rowLength / 3});
  for (Object* survivor : survivors) EXPECT_EQ(survivor->getClassId(), Recorded::classId);
  EXPECT_EQ(objectManager().registeredCount(), before + rowLength / 3);
}

// The held object lies below its holder, so the pass over the uncollectable
// objects finds it unmarked before the holder marks it.
__attribute__((noinline)) uintptr_t makeHolderAboveWhatItHolds() {
  Object* held = newObject<Counted>();
  auto* holder = newObject<Holder>();
  // The test relies on the fresh heap handing out rising addresses, so the held object lies below
  // its holder.
  EXPECT_LT(reinterpret_cast<uintptr_t>(held), reinterpret_cast<uintptr_t>(holder)) << "a fresh heap hands out rising addresses";
  holder->m_held = held;
  holder->setCollectable(0);
  return ~reinterpret_cast<uintptr_t>(holder);
}

// Helpers, so that no undisguised address of the holder stays in the test's frame.
__attribute__((noinline)) uint16_t heldClassId(uintptr_t hidden) {
  return reinterpret_cast<Holder*>(~hidden)->m_held->getClassId();
}
__attribute__((noinline)) void letHolderGo(uintptr_t hidden) { reinterpret_cast<Holder*>(~hidden)->setCollectable(1); }

// The first collection must keep the held object even though the pass meets it before its holder.
// Holder has no counting finaliser, so the count reaches 1 only when the held Counted is freed
// once the holder is let go.
TEST_F(CollectorTest, AnObjectBelowTheUncollectableObjectThatHoldsItIsKept) {
  const uintptr_t hidden = makeHolderAboveWhatItHolds();
  collect();
  EXPECT_EQ(finalisedCount, 0);
  EXPECT_EQ(heldClassId(hidden), Counted::classId);
  letHolderGo(hidden);
  collect();
  EXPECT_EQ(finalisedCount, 1);
}

// A finaliser that allocates enough to move the registry during the sweep.
class Breeder : public Object {
 public:
  using Super = Object;
  static constexpr uint16_t classId = classid::java_util_Calendar;
  // 200 objects per finaliser call are meant to be enough to move the registry mid-sweep.
  static constexpr int32_t brood = 200;
  void finalize() override {
    for (int32_t i = 0; i < brood; ++i) newObject<Counted>();
  }
};

constexpr int32_t breederCount = 8;

// Garbage breeders alternate with rooted Counted objects, so the sweep meets survivors after the
// registry has moved.
__attribute__((noinline)) void makeBreedersBetweenKeptObjects() {
  testRoots().kept = newObjectArray(breederCount);
  for (int32_t i = 0; i < breederCount; ++i) {
    newObject<Breeder>();
    testRoots().kept->set(i, newObject<Counted>());
  }
}

// The first collection finalises 8 breeders, which do not count, and they make 1600 Counted
// objects that must survive it. The registry grows to the root array, 8 kept objects and 1600 new
// ones. The second collection frees the 1600, and the 8 kept objects remain Counted.
TEST_F(CollectorTest, ObjectsMadeByFinalisersDuringTheSweepLiveUntilTheNextCollection) {
  const uint32_t before = objectManager().registeredCount();
  makeBreedersBetweenKeptObjects();
  collect();
  EXPECT_EQ(finalisedCount, 0);
  EXPECT_EQ(objectManager().registeredCount(), before + 1 + breederCount + breederCount * Breeder::brood);
  collect();
  EXPECT_EQ(finalisedCount, breederCount * Breeder::brood);
  EXPECT_EQ(objectManager().registeredCount(), before + 1 + breederCount);
  for (int32_t i = 0; i < breederCount; ++i) EXPECT_EQ(testRoots().kept->get(i)->getClassId(), Counted::classId);
  testRoots().kept = nullptr;
}

std::string stackTraceSeenByFinaliser;

class StackTraceProbe : public Object {
 public:
  using Super = Object;
  static constexpr uint16_t classId = classid::java_util_Date;
  // The stack trace is captured from inside the finaliser, that is, during the sweep.
  void finalize() override { stackTraceSeenByFinaliser = Application::get()->stackTraceText(); }
};

__attribute__((noinline)) void makeStackTraceProbe() { newObject<StackTraceProbe>(); }

// While finalisers run, the method stack shows ObjectManager::gc(). Once the collection returns,
// only the header remains.
TEST_F(CollectorTest, CollectionNamesItselfOnTheMethodStack) {
  makeStackTraceProbe();
  collect();
  EXPECT_EQ(stackTraceSeenByFinaliser, "stacktrace:\nObjectManager::gc()\n");
  EXPECT_EQ(application().stackTraceText(), "stacktrace:\n");
}

// The throttle needs the fake clock from before the runtime starts.
TEST(CollectorThrottle, PeriodicRequestsRunAtMostOnceIn2000Milliseconds) {
  // The fake clock starts at 50000, before init, so that start-up is timed by it.
  wince::useFakeClock(50000, true);
  Application application;
  application.init(nullptr, 1u << 18, 1u << 18);
  ObjectManager& manager = *application.getObjectManager();
  manager.gc(ObjectManager::periodic);
  // Timeline: 1999 after start-up is too soon, and 2000 runs the first collection. An immediate
  // repeat is skipped. The forced, unthrottled and keepNewest collections all run, making 4. At
  // 1500 after them a periodic request is skipped, and at 2000 after them it runs (5).
  EXPECT_EQ(manager.collectionCount(), 0u) << "start-up counts as the last collection";
  wince::advanceFakeClock(1999);
  manager.gc(ObjectManager::periodic);
  EXPECT_EQ(manager.collectionCount(), 0u);
  wince::advanceFakeClock(1);
  manager.gc(ObjectManager::periodic);
  EXPECT_EQ(manager.collectionCount(), 1u);
  manager.gc(ObjectManager::periodic);
  EXPECT_EQ(manager.collectionCount(), 1u);
  manager.gc(ObjectManager::forced);
  manager.gc(ObjectManager::unthrottled);
  manager.gc(ObjectManager::keepNewest | ObjectManager::unthrottled);
  EXPECT_EQ(manager.collectionCount(), 4u) << "any flag skips the throttle";
  wince::advanceFakeClock(1500);
  manager.gc(ObjectManager::periodic);
  EXPECT_EQ(manager.collectionCount(), 4u) << "measured from the last collection of any kind";
  wince::advanceFakeClock(500);
  manager.gc(ObjectManager::periodic);
  EXPECT_EQ(manager.collectionCount(), 5u);
  application.close();
  // The real clock is restored so that later tests do not run on the fake one.
  wince::useRealClock();
}

}  // namespace
