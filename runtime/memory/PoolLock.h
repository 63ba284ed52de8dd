#pragma once
// The pools' lock: taken around every allocation and release, never while
// held (nothing under it calls back into a pool), so it needs no owner or
// depth. It is held for a few dozen instructions (a compaction holds it
// longer, but only while the world is stopped), so a thread that finds it
// taken spins briefly, then yields; leaving it is a plain store, where a
// lock that could sleep would pay a second atomic operation for every
// allocation to learn whether anyone waits.
#include <atomic>
#include <thread>

class PoolLock {
 public:
  void lock() {
    while (m_taken.exchange(true, std::memory_order_acquire)) waitUntilFree();
  }
  void unlock() { m_taken.store(false, std::memory_order_release); }

 private:
  // Reads only, so that waiting threads do not take the line from the holder.
  void waitUntilFree() const {
    for (int spin = 0; m_taken.load(std::memory_order_relaxed); ++spin) {
      if (spin >= spinsBeforeYield) std::this_thread::yield();
    }
  }

  static constexpr int spinsBeforeYield = 64;
  std::atomic<bool> m_taken{false};
};

// Holds a PoolLock for a scope.
class PoolLockScope {
 public:
  explicit PoolLockScope(PoolLock& lock) : m_lock(lock) { m_lock.lock(); }
  ~PoolLockScope() { m_lock.unlock(); }
  PoolLockScope(const PoolLockScope&) = delete;
  PoolLockScope& operator=(const PoolLockScope&) = delete;

 private:
  PoolLock& m_lock;
};
