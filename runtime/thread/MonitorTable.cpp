/*
 * Keeps one Monitor record per object address in a map guarded by the table lock: enter creates
 * it, and release removes it when the object is freed. Each Monitor has its own mutex guarding the
 * owner, the nesting depth, a count of blocked enterers and a first-in-first-out list of Waiter
 * records that live on waiting threads' stacks. enter and wait both end in acquire, which takes a
 * free monitor at once or blocks in a thread-table safe region until released is signalled. The
 * table lock and a monitor's lock are never held together.
 */
#include "runtime/thread/MonitorTable.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>

#include "runtime/Application.h"
#include "runtime/lang/DebugLog.h"
#include "runtime/thread/ThreadTable.h"
#include "wince/clock.h"
#include "wince/thread.h"

// Lives on the stack of the thread inside wait. Only woken, set by notify under the monitor's
// lock, ends an untimed wait, so a spurious return from wake just loops.
struct MonitorTable::Waiter {
  std::condition_variable wake;  // with the monitor's lock
  bool woken = false;
  Waiter* next = nullptr;
};

struct MonitorTable::Monitor {
  std::mutex lock;  // guards the fields below
  std::condition_variable released;
  // 0 means no thread holds the monitor; depth counts the owner's nested enters.
  DWORD owner = 0;
  uint32_t depth = 0;
  // Counted so that release does not delete a monitor that a thread is still blocked on inside
  // acquire.
  uint32_t blockedEnterers = 0;
  Waiter* firstWaiter = nullptr;
  Waiter* lastWaiter = nullptr;

  // Appends at the tail, so the list stays in arrival order and notify, popping from the front,
  // wakes the longest waiter first.
  void append(Waiter* waiter) {
    if (lastWaiter != nullptr) lastWaiter->next = waiter;
    else firstWaiter = waiter;
    lastWaiter = waiter;
  }
  // Unlinks a waiter whose time ran out; a waiter that is not in the list leaves the list as it
  // was.
  void remove(Waiter* waiter) {
    Waiter* previous = nullptr;
    for (Waiter* at = firstWaiter; at != nullptr; previous = at, at = at->next) {
      if (at != waiter) continue;
      if (previous != nullptr) previous->next = at->next;
      else firstWaiter = at->next;
      // Removing the tail moves lastWaiter back to the previous record, or to null when the list
      // becomes empty.
      if (lastWaiter == at) lastWaiter = previous;
      return;
    }
  }
};

namespace {

// Logs the failure and prints a stack trace when an application exists; callers then return
// without doing anything.
void reportNull(const char* operation) {
  debugLog("NullPointer");
  debugLog("%s of null", operation);
  if (Application* application = Application::get()) application->printStackTrace();
}

// Timed waits measure on the tick count, which the fake clock may move
// without notice: then they look at it every millisecond.
constexpr auto fakeClockPollPeriod = std::chrono::milliseconds(1);
// One hour in milliseconds, the longest single wait_for.
constexpr uint64_t longestWaitSlice = 3600 * 1000;

}  // namespace

// Allocated once and never deleted, so it stays usable while static objects are being destroyed.
MonitorTable& MonitorTable::instance() {
  static MonitorTable* table = new MonitorTable;
  return *table;
}

// The key is the object's address. A new record also bumps the object's presence slot under
// m_lock, so that release can skip unseen slots without locking.
MonitorTable::Monitor* MonitorTable::findMonitor(Object* object, bool create) {
  std::lock_guard lock(m_lock);
  const auto key = reinterpret_cast<uintptr_t>(object);
  if (auto found = m_monitors.find(key); found != m_monitors.end()) return found->second;
  if (!create) return nullptr;
  auto* monitor = new Monitor;
  m_monitors.emplace(key, monitor);
  m_presence[presenceSlotOf(object)].fetch_add(1, std::memory_order_relaxed);
  return monitor;
}

// Fast path: if the monitor is free, it is taken under its own lock. Otherwise the lock is dropped
// and taken again inside the safe region, and the predicate checks owner again because another
// thread may have taken the monitor in between.
void MonitorTable::acquire(Monitor& monitor, DWORD threadId, uint32_t depth) {
  {
    std::lock_guard lock(monitor.lock);
    if (monitor.owner == 0) {
      monitor.owner = threadId;
      monitor.depth = depth;
      return;
    }
  }
  ThreadTable::instance().runInSafeRegion([&] {
    std::unique_lock lock(monitor.lock);
    ++monitor.blockedEnterers;
    monitor.released.wait(lock, [&] { return monitor.owner == 0; });
    --monitor.blockedEnterers;
    monitor.owner = threadId;
    monitor.depth = depth;
  });
}

// A thread that already owns the monitor only deepens it. Two enters followed by two exits go
// through depth 2, 1, 0, and only the last exit frees it.
void MonitorTable::enter(Object* object) {
  if (object == nullptr) return reportNull("Object::monitorEnter()");
  Monitor* monitor = findMonitor(object, true);
  const DWORD me = GetCurrentThreadId();
  {
    std::lock_guard lock(monitor->lock);
    if (monitor->owner == me) {
      ++monitor->depth;
      return;
    }
  }
  acquire(*monitor, me, 1);
}

// A thread that never entered (no record) or does not own the monitor only gets a log line.
// notify_all wakes every blocked enterer, and the owner check under the lock lets exactly one of
// them win.
void MonitorTable::exit(Object* object) {
  if (object == nullptr) return reportNull("Object::monitorExit()");
  Monitor* monitor = findMonitor(object, false);
  const DWORD me = GetCurrentThreadId();
  if (monitor != nullptr) {
    std::lock_guard lock(monitor->lock);
    if (monitor->owner == me) {
      if (--monitor->depth == 0) {
        monitor->owner = 0;
        monitor->released.notify_all();
      }
      return;
    }
  }
  debugLog("Object::monitorExit(): thread 0x%X does not hold the monitor", unsigned(me));
}

void MonitorTable::wait(Object* object, int64_t millis, int32_t nanos) {
  if (object == nullptr) return reportNull("Object::wait()");
  const DWORD me = GetCurrentThreadId();
  if (millis < 0) {
    debugLog("Object::wait(): negative timeout %lld", static_cast<long long>(millis));
    return;
  }
  // nanos alone makes the wait timed but adds nothing to the deadline: wait(obj, 0, 5) gives
  // deadline = now. The loop then times out on its first check, so the call only releases the
  // monitor and takes it back.
  const bool timed = millis != 0 || nanos != 0;
  Monitor* monitor = findMonitor(object, false);
  Waiter waiter;
  uint32_t heldDepth = 0;
  uint64_t deadline = 0;
  if (monitor != nullptr) {
    std::lock_guard lock(monitor->lock);
    if (monitor->owner == me) {
      // The time runs from here, not from when the thread gets to block.
      deadline = GetTickCount64() + static_cast<uint64_t>(millis);
      monitor->append(&waiter);
      // The whole depth is saved. A thread that entered three times waits with depth 0 and gets
      // depth 3 back from acquire.
      heldDepth = monitor->depth;
      monitor->owner = 0;
      monitor->depth = 0;
      // Blocked enterers may take the monitor while this thread waits.
      monitor->released.notify_all();
    }
  }
  // An owner always has depth 1 or more, so 0 here means that the caller did not own the monitor.
  if (heldDepth == 0) {
    debugLog("Object::wait(): thread 0x%X does not hold the monitor", unsigned(me));
    return;
  }
  ThreadTable::instance().runInSafeRegion([&] {
    std::unique_lock lock(monitor->lock);
    while (!waiter.woken) {
      if (!timed) {
        waiter.wake.wait(lock);
        continue;
      }
      const uint64_t now = GetTickCount64();
      // woken is still false under the lock, so the waiter is still in the list. It must be
      // removed there before its stack frame goes away.
      if (now >= deadline) {
        monitor->remove(&waiter);
        break;
      }
      // In slices, so that no huge timeout overflows the clock's arithmetic.
      const auto left = std::chrono::milliseconds(std::min<uint64_t>(deadline - now, longestWaitSlice));
      // With a fake clock, the tick count can jump without a signal, so the wait wakes at least
      // every millisecond to read the clock again.
      waiter.wake.wait_for(lock, wince::fakeClockInstalled() ? std::min(left, fakeClockPollPeriod) : left);
    }
  });
  // The thread takes back the saved depth and may block behind threads that entered meanwhile.
  acquire(*monitor, me, heldDepth);
}

void MonitorTable::notify(Object* object, int32_t count) {
  if (object == nullptr) return reportNull("Object::notify()");
  const DWORD me = GetCurrentThreadId();
  Monitor* monitor = findMonitor(object, false);
  if (monitor == nullptr) {
    debugLog("Object::notify(): the object has no monitor");
    return;
  }
  std::lock_guard lock(monitor->lock);
  if (monitor->owner != me) {
    debugLog("Object::notify(): thread 0x%X does not hold the monitor", unsigned(me));
    return;
  }
  // Each pass pops the front waiter. count 2 with three waiters wakes the first two, count 0 wakes
  // none, and a negative count effectively runs until the list is empty.
  for (; count != 0 && monitor->firstWaiter != nullptr; --count) {
    Waiter* waiter = monitor->firstWaiter;
    monitor->firstWaiter = waiter->next;
    if (monitor->firstWaiter == nullptr) monitor->lastWaiter = nullptr;
    // woken is set under the lock before the signal, so the waiter leaves its loop even if the
    // signal came before it blocked.
    waiter->woken = true;
    waiter->wake.notify_one();
  }
}

void MonitorTable::release(Object* object) {
  const uint32_t slot = presenceSlotOf(object);
  // A zero count means that no monitor's address falls in this slot, so the common case takes no
  // lock at all.
  if (m_presence[slot].load(std::memory_order_acquire) == 0) return;
  Monitor* monitor = nullptr;
  {
    std::lock_guard lock(m_lock);
    auto found = m_monitors.find(reinterpret_cast<uintptr_t>(object));
    if (found == m_monitors.end()) return;
    monitor = found->second;
    // The record leaves the table first. If it is still in use, the return below leaves it
    // allocated but unreachable through the table.
    m_monitors.erase(found);
    m_presence[slot].fetch_sub(1, std::memory_order_relaxed);
  }
  {
    // Only at the final collection can a thread (stopped for good) still
    // hold or wait on the monitor of a freed object; it keeps the record.
    std::lock_guard lock(monitor->lock);
    if (monitor->owner != 0 || monitor->firstWaiter != nullptr || monitor->blockedEnterers != 0) return;
  }
  delete monitor;
}

uint32_t MonitorTable::monitorCount() {
  std::lock_guard lock(m_lock);
  return static_cast<uint32_t>(m_monitors.size());
}

// Counts by walking the waiter list under the monitor's lock; an object without a record has 0.
int32_t MonitorTable::waiterCount(Object* object) {
  Monitor* monitor = findMonitor(object, false);
  if (monitor == nullptr) return 0;
  std::lock_guard lock(monitor->lock);
  int32_t count = 0;
  for (Waiter* waiter = monitor->firstWaiter; waiter != nullptr; waiter = waiter->next) ++count;
  return count;
}
