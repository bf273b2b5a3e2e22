#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace zolpren {

/// Base of what an image shares with its copies: documents, modality transforms, lookup tables
/// and overlays. Only the count is safe across threads. Hold such objects in a `Ref`.
class DiRefCountedObject {
 public:
  DiRefCountedObject(const DiRefCountedObject&) = delete;
  DiRefCountedObject& operator=(const DiRefCountedObject&) = delete;
  virtual ~DiRefCountedObject() = default;

  void addReference() const { referenceCount_.fetch_add(1, std::memory_order_relaxed); }

  /// Deletes the object when this was the last reference.
  void removeReference() const;

 protected:
  /// The first reference belongs to the creator.
  DiRefCountedObject() = default;

 private:
  mutable std::atomic<int32_t> referenceCount_{1};
};

/// One reference to a `DiRefCountedObject`, or none.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}

  /// Turns sole ownership into the first reference.
  template <std::derived_from<T> U>
  Ref(std::unique_ptr<U> object) : object_(object.release()) {}

  Ref(const Ref& other) : object_(other.object_) {
    if (object_ != nullptr) {
      object_->addReference();
    }
  }

  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  ~Ref() {
    if (object_ != nullptr) {
      object_->removeReference();
    }
  }

  void reset() { *this = nullptr; }

  T* get() const { return object_; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const Ref&) const = default;

 private:
  T* object_ = nullptr;
};

template <typename T, typename... Arguments>
Ref<T> makeRef(Arguments&&... arguments) {
  return std::make_unique<T>(std::forward<Arguments>(arguments)...);
}

}  // namespace zolpren
