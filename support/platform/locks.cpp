#include "support/platform/locks.h"

#include "support/platform/system_error.h"

namespace zolpren {
namespace {

int busyOr(int result) { return result == EBUSY ? kLockBusy : result; }

PlainString describe(int code, const char* busyText) {
  return code == kLockBusy ? PlainString(busyText) : systemErrorText(code);
}

bool decrementIfPositive(std::atomic<int32_t>& counter) {
  int32_t seen = counter.load();
  while (seen > 0) {
    if (counter.compare_exchange_weak(seen, seen - 1)) return true;
  }
  return false;
}

}  // namespace

int Mutex::lock() { return ::pthread_mutex_lock(&handle_); }

int Mutex::trylock() { return busyOr(::pthread_mutex_trylock(&handle_)); }

int Mutex::unlock() { return ::pthread_mutex_unlock(&handle_); }

void Mutex::errorString(int code, PlainString& text) {
  text = describe(code, "mutex is already locked");
}

int ReadWriteLock::countHolder(int result) {
  if (result == 0) ++holders_;
  return busyOr(result);
}

int ReadWriteLock::rdlock() { return countHolder(::pthread_rwlock_rdlock(&handle_)); }

int ReadWriteLock::wrlock() { return countHolder(::pthread_rwlock_wrlock(&handle_)); }

int ReadWriteLock::tryrdlock() { return countHolder(::pthread_rwlock_tryrdlock(&handle_)); }

int ReadWriteLock::trywrlock() { return countHolder(::pthread_rwlock_trywrlock(&handle_)); }

int ReadWriteLock::unlock() {
  // The system does not notice an unlock too many, and the lock would never be free again.
  if (!decrementIfPositive(holders_)) return EPERM;
  return ::pthread_rwlock_unlock(&handle_);
}

void ReadWriteLock::errorString(int code, PlainString& text) {
  text = describe(code, "read/write lock is already locked");
}

CountingSemaphore::CountingSemaphore(uint32_t count)
    : initialized_(::sem_init(&handle_, 0, count) == 0) {}

CountingSemaphore::~CountingSemaphore() {
  if (initialized_) ::sem_destroy(&handle_);
}

int CountingSemaphore::wait() {
  if (!initialized_) return EINVAL;
  if (retryOnInterrupt([this] { return ::sem_wait(&handle_); }) != 0) return errno;
  ++taken_;
  return 0;
}

int CountingSemaphore::trywait() {
  if (!initialized_) return EINVAL;
  if (::sem_trywait(&handle_) != 0) return errno == EAGAIN ? kLockBusy : errno;
  ++taken_;
  return 0;
}

int CountingSemaphore::post() {
  if (!initialized_) return EINVAL;
  if (!decrementIfPositive(taken_)) return EOVERFLOW;
  return ::sem_post(&handle_) == 0 ? 0 : errno;
}

void CountingSemaphore::errorString(int code, PlainString& text) {
  text = describe(code, "semaphore is already locked");
}

}  // namespace zolpren
