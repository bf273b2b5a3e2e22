#pragma once

#include <pthread.h>

#include <cstdint>
#include <optional>

#include "support/base/plain_string.h"
#include "support/platform/locks.h"

/// Like those of the locks, these operations return 0, `kLockBusy` or a system error number.
namespace zolpren {

/// A thread whose work is `run`. The object must outlive its thread, so `join` it first.
class WorkerThread {
 public:
  WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  virtual ~WorkerThread();

  /// EBUSY while an earlier start has not been joined.
  int start();
  int join();

  /// Unique in the process; 0 until started.
  uint32_t threadId() const { return id_; }
  bool isCurrent(uint32_t id) const { return id == id_; }

  /// Ends the calling thread.
  [[noreturn]] static void exit();
  static void errorString(int code, PlainString& text);

 protected:
  virtual void run() = 0;

 private:
  std::optional<pthread_t> handle_;
  uint32_t id_ = 0;
  Mutex joining_;
};

/// A borrowed pointer of which each thread has its own, null at first.
class ThreadLocalSlot {
 public:
  ThreadLocalSlot();
  ThreadLocalSlot(const ThreadLocalSlot&) = delete;
  ThreadLocalSlot& operator=(const ThreadLocalSlot&) = delete;
  ~ThreadLocalSlot();

  /// False when the system had no slot left; `set` and `get` then return ENXIO.
  bool initialized() const { return key_.has_value(); }
  int set(void* value);
  int get(void*& value) const;
  static void errorString(int code, PlainString& text);

 private:
  std::optional<pthread_key_t> key_;
};

}  // namespace zolpren
