#include "support/platform/threads.h"

#include <atomic>

#include "support/platform/system_error.h"

namespace zolpren {

WorkerThread::~WorkerThread() {
  if (handle_) ::pthread_detach(*handle_);
}

int WorkerThread::start() {
  if (handle_) return EBUSY;
  static constinit std::atomic<uint32_t> lastId = 0;
  id_ = ++lastId;  // Before the thread exists, because its work may ask for it.

  const auto entry = [](void* self) -> void* {
    static_cast<WorkerThread*>(self)->run();
    return nullptr;
  };
  pthread_t handle{};
  if (const int error = ::pthread_create(&handle, nullptr, entry, this)) {
    id_ = 0;
    return error;
  }
  handle_ = handle;
  return 0;
}

int WorkerThread::join() {
  if (const int error = joining_.trylock()) return error;
  const int result = handle_ ? ::pthread_join(*handle_, nullptr) : ESRCH;
  if (result == 0) handle_.reset();
  joining_.unlock();
  return result;
}

void WorkerThread::exit() { ::pthread_exit(nullptr); }

void WorkerThread::errorString(int code, PlainString& text) {
  text = code == kLockBusy ? "another thread already waiting for join" : systemErrorText(code);
}

ThreadLocalSlot::ThreadLocalSlot() {
  pthread_key_t key{};
  if (::pthread_key_create(&key, nullptr) == 0) key_ = key;
}

ThreadLocalSlot::~ThreadLocalSlot() {
  if (key_) ::pthread_key_delete(*key_);
}

int ThreadLocalSlot::set(void* value) { return key_ ? ::pthread_setspecific(*key_, value) : ENXIO; }

int ThreadLocalSlot::get(void*& value) const {
  value = key_ ? ::pthread_getspecific(*key_) : nullptr;
  return key_ ? 0 : ENXIO;
}

void ThreadLocalSlot::errorString(int code, PlainString& text) { text = systemErrorText(code); }

}  // namespace zolpren
