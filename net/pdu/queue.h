#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "support/base/linked_list.h"
#include "support/base/status.h"

namespace zolpren {

/// The list in which the negotiation keeps its contexts, transfer syntaxes and PDU items. It owns
/// its records, which keep their addresses. Walk it with a range loop, or with its one cursor:
/// `DulQueue_position` on the head, then `DulQueue_next` until that gives null.
template <class Record>
class DulQueue {
 public:
  using Position = typename LinkedList<Record>::iterator;

  DulQueue() = default;
  /// The cursor of a copy is at the end.
  DulQueue(const DulQueue& other) : records_(other.records_) {}
  DulQueue(DulQueue&& other) noexcept
      : records_(std::move(other.records_)), cursor_(std::exchange(other.cursor_, std::nullopt)) {}
  DulQueue& operator=(DulQueue other) noexcept {
    records_ = std::move(other.records_);
    cursor_ = other.cursor_;
    return *this;
  }
  ~DulQueue() = default;

  auto begin() { return records_.begin(); }
  auto end() { return records_.end(); }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }
  bool empty() const { return records_.empty(); }

  /// Appends at the tail and returns the record in its new place.
  friend Record& DulQueue_enqueue(DulQueue& queue, Record record) {
    return queue.records_.emplace_back(std::move(record));
  }

  /// Takes the head out. A cursor that was on it goes to the end.
  friend std::optional<Record> DulQueue_dequeue(DulQueue& queue) {
    if (queue.empty()) return std::nullopt;
    if (queue.cursor_ == queue.begin()) queue.cursor_.reset();
    std::optional<Record> head = std::move(queue.records_.front());
    queue.records_.pop_front();
    return head;
  }
  friend std::optional<Record> DulQueue_pop(DulQueue& queue) { return DulQueue_dequeue(queue); }

  friend int32_t DulQueue_count(const DulQueue& queue) {
    return static_cast<int32_t>(queue.records_.size());
  }

  friend const Record* DulQueue_head(const DulQueue& queue) {
    return queue.empty() ? nullptr : &queue.records_.front();
  }

  friend Record* DulQueue_current(DulQueue& queue) {
    return queue.cursor_ ? &**queue.cursor_ : nullptr;
  }

  friend Record* DulQueue_next(DulQueue& queue) {
    return queue.cursor_ ? queue.moveCursor(std::next(*queue.cursor_)) : nullptr;
  }

  /// Puts the cursor on `record`, or at the end when that is not in this queue.
  friend Record* DulQueue_position(DulQueue& queue, const Record* record) {
    const auto isWanted = [record](const Record& candidate) { return &candidate == record; };
    return queue.moveCursor(std::ranges::find_if(queue.records_, isWanted));
  }

 private:
  Record* moveCursor(Position position) {
    cursor_ = position == end() ? std::nullopt : std::optional(position);
    return DulQueue_current(*this);
  }

  LinkedList<Record> records_;
  /// Nothing stands for the end, whose position would not survive a move.
  std::optional<Position> cursor_;
};

}  // namespace zolpren
