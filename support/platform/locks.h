#pragma once

#include <pthread.h>
#include <semaphore.h>

#include <atomic>
#include <cstdint>
#include <utility>

#include "support/base/plain_string.h"

/// Locks between the threads of one process. Their operations return 0, `kLockBusy` or a system
/// error number, which the class's `errorString` turns into text. None can be copied.
namespace zolpren {

/// A try operation found the object taken.
inline constexpr int kLockBusy = -1;

/// Recursive: the holder may lock it again, and must unlock it as often. Can be `constinit`.
class Mutex {
 public:
  constexpr Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  /// A mutex needs nothing from the system, so there is no construction that could fail.
  static constexpr bool initialized() { return true; }
  int lock();
  int trylock();
  int unlock();
  static void errorString(int code, PlainString& text);

 private:
  pthread_mutex_t handle_ = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
};

/// Admits many readers, who may nest, or one writer. Can be `constinit`.
class ReadWriteLock {
 public:
  constexpr ReadWriteLock() = default;
  ReadWriteLock(const ReadWriteLock&) = delete;
  ReadWriteLock& operator=(const ReadWriteLock&) = delete;

  /// As with `Mutex`, construction cannot fail.
  static constexpr bool isInitialized() { return true; }
  int rdlock();
  int wrlock();
  int tryrdlock();
  int trywrlock();
  /// Releases one reader or the writer. A free lock gives EPERM and stays as it is.
  int unlock();
  static void errorString(int code, PlainString& text);

 private:
  int countHolder(int result);

  pthread_rwlock_t handle_ = PTHREAD_RWLOCK_INITIALIZER;
  std::atomic<int32_t> holders_ = 0;
};

/// Hands out at most `count` units at a time.
class CountingSemaphore {
 public:
  explicit CountingSemaphore(uint32_t count);
  CountingSemaphore(const CountingSemaphore&) = delete;
  CountingSemaphore& operator=(const CountingSemaphore&) = delete;
  ~CountingSemaphore();

  bool initialized() const { return initialized_; }
  int wait();
  int trywait();
  /// Returns one unit; EOVERFLOW when none is out.
  int post();
  static void errorString(int code, PlainString& text);

 private:
  sem_t handle_{};
  std::atomic<int32_t> taken_ = 0;
  bool initialized_;
};

/// Holds a lock for the length of a scope.
template <typename Lock, int (Lock::*Acquire)()>
class [[nodiscard]] ScopedLock {
 public:
  explicit ScopedLock(Lock& lock) : lock_(lock) { (lock_.*Acquire)(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
  ~ScopedLock() { lock_.unlock(); }

 private:
  Lock& lock_;
};

using MutexGuard = ScopedLock<Mutex, &Mutex::lock>;
using ReadGuard = ScopedLock<ReadWriteLock, &ReadWriteLock::rdlock>;
using WriteGuard = ScopedLock<ReadWriteLock, &ReadWriteLock::wrlock>;

/// A process-wide setting with its own mutex. Define it `inline constinit`.
template <typename T>
class LockedGlobal {
 public:
  constexpr explicit LockedGlobal(T value) : value_(std::move(value)) {}

  T get() const {
    const MutexGuard guard(mutex_);
    return value_;
  }

  void set(T value) {
    const MutexGuard guard(mutex_);
    value_ = std::move(value);
  }

 private:
  T value_;
  mutable Mutex mutex_;
};

}  // namespace zolpren
