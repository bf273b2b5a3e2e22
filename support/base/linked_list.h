#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

namespace zolpren {

/// The links of a list node. A new node is a ring of its own.
struct LinkedListNodeBase {
  LinkedListNodeBase() = default;
  LinkedListNodeBase(const LinkedListNodeBase&) = delete;
  LinkedListNodeBase& operator=(const LinkedListNodeBase&) = delete;
  virtual ~LinkedListNodeBase() = default;

  LinkedListNodeBase* next = this;
  LinkedListNodeBase* prev = this;
};

template <typename T>
struct LinkedListNode final : LinkedListNodeBase {
  template <typename... Arguments>
  explicit LinkedListNode(std::in_place_t /*tag*/, Arguments&&... arguments)
      : value(std::forward<Arguments>(arguments)...) {}

  T value;
};

/// The part of `LinkedList` that does not depend on the value type: a ring of owned nodes around a
/// sentinel, and their count.
class LinkedListBase {
 public:
  LinkedListBase(const LinkedListBase&) = delete;
  LinkedListBase& operator=(const LinkedListBase&) = delete;

  uint32_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  void clear();

 protected:
  using Node = LinkedListNodeBase;

  LinkedListBase() = default;
  ~LinkedListBase() { clear(); }

  Node* sentinel() const { return &sentinel_; }
  /// Links `node` before `position` and returns it.
  Node* insertNode(Node* position, std::unique_ptr<Node> node);
  /// Deletes `node` and returns the one that followed it.
  Node* eraseNode(Node* node);
  /// Moves [first, last) of `source`, which may be this list, before `position`.
  void spliceNodes(Node* position, LinkedListBase& source, Node* first, Node* last);

 private:
  mutable Node sentinel_;
  uint32_t count_ = 0;
};

/// A position in a `LinkedList`; `T` is const for a read-only one. It stays valid until its own
/// node is erased.
template <typename T>
class LinkedListIterator {
 public:
  using iterator_category = std::bidirectional_iterator_tag;
  using value_type = std::remove_const_t<T>;
  using difference_type = std::ptrdiff_t;
  using pointer = T*;
  using reference = T&;

  LinkedListIterator() = default;
  explicit LinkedListIterator(LinkedListNodeBase* node) : node_(node) {}
  operator LinkedListIterator<const T>() const { return LinkedListIterator<const T>(node_); }

  T& operator*() const { return static_cast<LinkedListNode<value_type>*>(node_)->value; }
  T* operator->() const { return &**this; }

  LinkedListIterator& operator++() { return *this = LinkedListIterator(node_->next); }
  LinkedListIterator& operator--() { return *this = LinkedListIterator(node_->prev); }
  LinkedListIterator operator++(int) {
    return LinkedListIterator(std::exchange(node_, node_->next));
  }
  LinkedListIterator operator--(int) {
    return LinkedListIterator(std::exchange(node_, node_->prev));
  }

  friend bool operator==(LinkedListIterator, LinkedListIterator) = default;

 private:
  template <typename>
  friend class LinkedList;

  LinkedListNodeBase* node_ = nullptr;
};

/// A doubly linked list, for where an interface hands out a list or a position must stay valid.
/// It owns its values; of a pointer it owns only the pointer.
template <typename T>
class LinkedList : public LinkedListBase {
 public:
  using value_type = T;
  using iterator = LinkedListIterator<T>;
  using const_iterator = LinkedListIterator<const T>;

  LinkedList() = default;
  LinkedList(std::initializer_list<T> values) { appendAll(values); }
  LinkedList(const LinkedList& other) : LinkedListBase() { appendAll(other); }
  LinkedList(LinkedList&& other) noexcept { splice(end(), other); }
  LinkedList& operator=(LinkedList other) noexcept {
    clear();
    splice(end(), other);
    return *this;
  }
  ~LinkedList() = default;

  iterator begin() { return iterator(sentinel()->next); }
  iterator end() { return iterator(sentinel()); }
  const_iterator begin() const { return const_iterator(sentinel()->next); }
  const_iterator end() const { return const_iterator(sentinel()); }

  // These four need a list that is not empty.
  T& front() { return *begin(); }
  T& back() { return *--end(); }
  const T& front() const { return *begin(); }
  const T& back() const { return *--end(); }

  /// Builds a value before `position`.
  template <typename... Arguments>
  iterator emplace(const_iterator position, Arguments&&... arguments) {
    auto node =
        std::make_unique<LinkedListNode<T>>(std::in_place, std::forward<Arguments>(arguments)...);
    return iterator(insertNode(position.node_, std::move(node)));
  }
  template <typename... Arguments>
  T& emplace_back(Arguments&&... arguments) {
    return *emplace(end(), std::forward<Arguments>(arguments)...);
  }
  iterator insert(const_iterator position, T value) { return emplace(position, std::move(value)); }
  void push_back(T value) { insert(end(), std::move(value)); }
  void push_front(T value) { insert(begin(), std::move(value)); }

  /// Returns the position after the erased one.
  iterator erase(const_iterator position) { return iterator(eraseNode(position.node_)); }
  void pop_front() { erase(begin()); }
  void pop_back() { erase(--end()); }

  /// Moves the values of `source`, or those in [first, last), before `position`.
  void splice(const_iterator position, LinkedList& source) {
    splice(position, source, source.begin(), source.end());
  }
  void splice(const_iterator position, LinkedList& source, const_iterator first,
              const_iterator last) {
    spliceNodes(position.node_, source, first.node_, last.node_);
  }

 private:
  void appendAll(const auto& values) {
    for (const T& value : values) {
      push_back(value);
    }
  }
};

}  // namespace zolpren
