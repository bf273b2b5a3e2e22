#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "data/tree/node.h"

namespace zolpren {

/// A movement of a list's cursor, or a place relative to it.
enum class DcmListMove : uint8_t { stay = 0, first = 1, last = 2, previous = 3, next = 4 };

/// The children of an item or a sequence, and what both do with them alike. The list owns its
/// nodes, and copies are deep.
///
/// The cursor rests on the node last inserted or looked up, which makes a walk linear. A write in
/// progress has a position of its own, so that searching does not disturb it.
class DcmObjectList {
 public:
  using Nodes = std::vector<std::unique_ptr<DcmNode>>;

  /// Presents the nodes as `T`, which the list's owner vouches that they are.
  template <typename T>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::remove_const_t<T>;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    Iterator() = default;
    explicit Iterator(Nodes::const_iterator position) : position_(position) {}

    T& operator*() const { return static_cast<T&>(**position_); }
    T* operator->() const { return &**this; }
    Iterator& operator++() {
      ++position_;
      return *this;
    }
    Iterator operator++(int) { return Iterator(position_++); }
    bool operator==(const Iterator&) const = default;

   private:
    Nodes::const_iterator position_;
  };

  DcmObjectList() = default;
  DcmObjectList(const DcmObjectList& other);
  DcmObjectList(DcmObjectList&&) noexcept = default;
  DcmObjectList& operator=(const DcmObjectList& other);
  DcmObjectList& operator=(DcmObjectList&&) noexcept = default;
  ~DcmObjectList() = default;

  uint32_t count() const { return static_cast<uint32_t>(nodes_.size()); }
  bool isEmpty() const { return nodes_.empty(); }
  Nodes::const_iterator begin() const { return nodes_.begin(); }
  Nodes::const_iterator end() const { return nodes_.end(); }

  /// These return the node, and do nothing for null.
  DcmNode* appendNode(std::unique_ptr<DcmNode> node);
  DcmNode* prependNode(std::unique_ptr<DcmNode> node);

  /// Inserts first, last, before the cursor for `previous`, and else after it. Without a cursor
  /// the last two append.
  DcmNode* insertAtPosition(std::unique_ptr<DcmNode> node, DcmListMove place);

  /// Takes out the node at the cursor, which moves to the next; null without a cursor.
  std::unique_ptr<DcmNode> unlinkCurrent();

  /// Takes out all nodes, and puts others in their place.
  Nodes exchangeNodes(Nodes nodes = {});

  /// These return the node that the cursor comes to rest on; null, leaving no cursor, when there is
  /// none.
  DcmNode* moveCursor(DcmListMove move) const;
  DcmNode* moveCursorToIndex(size_t index) const;
  DcmNode* moveCursorToNode(const DcmNode* node) const;

  /// Where the cursor is; past the end when there is none.
  uint32_t cursorIndex() const { return static_cast<uint32_t>(cursor_); }

  /// In a list sorted by tag: moves to the first node whose tag is not below `id`.
  DcmNode* moveCursorToTag(DcmTagId id) const;

  /// The operations of `DcmNode`, over all children. `owner` is the node that holds this list.
  DcmNode* childAfter(const DcmNode* child) const;
  StatusCondition findInChildren(DcmTagId id, DcmNodeStack& stack, bool intoSub) const;
  StatusCondition findTag(const DcmNode& owner, DcmTagId id, DcmNodeStack& stack,
                          DcmSearchMode mode, bool intoSub) const;
  StatusCondition collectErrors(DcmNodeStack& stack, StatusCondition ownerError);
  StatusCondition validateValues(bool correct);
  StatusCondition loadDeferredValues();
  bool hasUnknownVR() const;
  bool canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer) const;
  uint64_t encodedSize(DcmXferSyntax xfer, DcmEncodingType encoding) const;
  void dump(std::ostream& out, DcmPrintFlags flags, int level, const char* pixelFileName,
            int32_t* pixelCounter) const;
  void emitXml(std::ostream& out, DcmXmlFlags flags) const;
  void resetTransfer();
  void finishTransfer();

  /// Writes the children, resuming at the one where the last call stopped.
  StatusCondition write(DcmWriteForm form, DcmWriteStream& stream, DcmXferSyntax xfer,
                        DcmEncodingType encoding);

 private:
  static constexpr size_t kNoCursor = SIZE_MAX;

  DcmNode* insertAtIndex(std::unique_ptr<DcmNode> node, size_t index);
  StatusCondition findFrom(size_t first, DcmTagId id, DcmNodeStack& stack, bool intoSub) const;
  StatusCondition continueSearch(const DcmNode& owner, DcmTagId id, DcmNodeStack& stack) const;

  Nodes nodes_;
  mutable size_t cursor_ = kNoCursor;
  size_t nextToWrite_ = 0;
};

}  // namespace zolpren
