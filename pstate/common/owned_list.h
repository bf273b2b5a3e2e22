#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "pstate/common/log_settings.h"

namespace zolpren {

/// The base of the lists that own their items, which are `LoggingObject`s. Copies are deep. An item
/// keeps its address until it is removed; iterators last until the list changes.
template <typename Item>
class OwnedList : public LoggingObject {
 public:
  using Storage = std::vector<std::unique_ptr<Item>>;

  template <typename Value>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::remove_const_t<Value>;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;

    Iterator() = default;
    explicit Iterator(typename Storage::const_iterator position) : position_(position) {}

    Value& operator*() const { return **position_; }
    Value* operator->() const { return position_->get(); }
    Iterator& operator++() {
      ++position_;
      return *this;
    }
    Iterator operator++(int) { return Iterator(position_++); }
    bool operator==(const Iterator&) const = default;

   private:
    typename Storage::const_iterator position_;
  };

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() { items_.clear(); }

  Iterator<Item> begin() { return Iterator<Item>(items_.begin()); }
  Iterator<Item> end() { return Iterator<Item>(items_.end()); }
  Iterator<const Item> begin() const { return Iterator<const Item>(items_.begin()); }
  Iterator<const Item> end() const { return Iterator<const Item>(items_.end()); }

  /// Null past the end.
  Item* itemAt(size_t index) { return index < size() ? items_[index].get() : nullptr; }
  const Item* itemAt(size_t index) const { return index < size() ? items_[index].get() : nullptr; }

 protected:
  OwnedList() = default;
  OwnedList(const OwnedList& other) : LoggingObject(other) {
    for (const Item& item : other) {
      append(std::make_unique<Item>(item));
    }
  }
  OwnedList(OwnedList&&) noexcept = default;
  OwnedList& operator=(const OwnedList& other) {
    if (this != &other) *this = OwnedList(other);
    return *this;
  }
  OwnedList& operator=(OwnedList&&) noexcept = default;

  /// A new item with the list's log settings. It is not yet in the list.
  std::unique_ptr<Item> makeItem() const {
    auto item = std::make_unique<Item>();
    item->attachLog(log());
    return item;
  }

  /// `item` is not null, and keeps its own log settings.
  Item& append(std::unique_ptr<Item> item = std::make_unique<Item>()) {
    return *items_.emplace_back(std::move(item));
  }

  /// Hands the item to the caller; null past the end.
  std::unique_ptr<Item> take(size_t index) {
    if (index >= size()) return nullptr;
    std::unique_ptr<Item> item = std::move(items_[index]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
  }

  /// All of them when there are fewer.
  void removeLeading(size_t count) {
    const auto removed = static_cast<std::ptrdiff_t>(std::min(count, size()));
    items_.erase(items_.begin(), items_.begin() + removed);
  }

  /// The first item that `matches`, or null.
  Item* findIf(const auto& matches) { return firstMatch(matches); }
  const Item* findIf(const auto& matches) const { return firstMatch(matches); }

  void removeIf(const auto& matches) {
    std::erase_if(items_, [&](const auto& item) { return matches(std::as_const(*item)); });
  }

  /// For reordering and replacing. No entry may be left null.
  Storage& items() { return items_; }

  void passLogOn() override {
    for (Item& item : *this) {
      item.attachLog(log());
    }
  }

 private:
  Item* firstMatch(const auto& matches) const {
    for (const std::unique_ptr<Item>& item : items_) {
      if (matches(std::as_const(*item))) return item.get();
    }
    return nullptr;
  }

  Storage items_;
};

}  // namespace zolpren
