#pragma once

#include <string_view>
#include <unordered_map>

#include "support/base/linked_list.h"
#include "support/base/plain_string.h"

namespace zolpren {

/// Entries with distinct keys in the order of their arrival, a cursor, and an index that finds a
/// key in constant time. An entry is built from its key, and `Key` is the member that keeps it.
template <typename Entry, const PlainString Entry::*Key>
class ReportKeyedList {
 public:
  ReportKeyedList() = default;
  ReportKeyedList(const ReportKeyedList&) = delete;
  ReportKeyedList& operator=(const ReportKeyedList&) = delete;

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  void clear() {
    index_.clear();
    entries_.clear();
    cursor_ = end_;
  }

  // These give the entry under the cursor after their move, or null at the end of the list.

  Entry* current() const { return cursor_ != end_ ? &*cursor_ : nullptr; }
  Entry* gotoFirst() { return standOn(entries_.begin()); }
  Entry* gotoNext() { return current() != nullptr ? standOn(std::next(cursor_)) : nullptr; }

  Entry* gotoKey(std::string_view key) {
    const auto found = index_.find(key);
    return standOn(found != index_.end() ? found->second : end_);
  }

  /// Moves to the entry of that key, which is appended if there is none.
  Entry& obtain(std::string_view key) {
    if (gotoKey(key) == nullptr) {
      cursor_ = entries_.emplace(end_, key);
      index_.emplace((*cursor_).*Key, cursor_);
    }
    return *cursor_;
  }

  /// Moves on to the following entry. There must be a current one.
  void eraseCurrent() {
    index_.erase((*cursor_).*Key);
    cursor_ = entries_.erase(cursor_);
  }

  /// Leaves the cursor at the end.
  void eraseIf(std::predicate<Entry&> auto isUnwanted) {
    for (gotoFirst(); current() != nullptr;) {
      if (isUnwanted(*cursor_)) {
        eraseCurrent();
      } else {
        gotoNext();
      }
    }
  }

 private:
  using Position = LinkedListIterator<Entry>;

  Entry* standOn(Position position) {
    cursor_ = position;
    return current();
  }

  LinkedList<Entry> entries_;
  const Position end_ = entries_.end();
  Position cursor_ = end_;
  /// The keys are views into the entries.
  std::unordered_map<std::string_view, Position> index_;
};

}  // namespace zolpren
