#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>

#include "data/tree/element.h"
#include "data/tree/item.h"
#include "data/tree/object_list.h"

namespace zolpren {

/// An element of VR SQ: an ordered list of items, which it owns. Copies are deep.
class DcmSequenceOfItems : public DcmElement {
 public:
  using iterator = DcmObjectList::Iterator<DcmItem>;
  using const_iterator = DcmObjectList::Iterator<const DcmItem>;

  /// The index that makes `insert` append.
  static constexpr uint32_t kAtEnd = UINT32_MAX;

  /// With `readAsUN` the items are read as implicit VR little endian, whatever the stream's syntax
  /// (PS3.5 6.2.2).
  explicit DcmSequenceOfItems(const DcmTagDescriptor& tag, uint32_t length = 0,
                              bool readAsUN = false);

  uint32_t count() const { return items_.count(); }

  /// Inserting or removing an item ends the validity of the iterators. A sequence of pixel
  /// fragments has no items to visit.
  iterator begin() { return iterator(firstItem()); }
  iterator end() { return iterator(items_.end()); }
  const_iterator begin() const { return const_iterator(firstItem()); }
  const_iterator end() const { return const_iterator(items_.end()); }

  /// Null past the end, and for a pixel fragment.
  DcmItem* itemAt(uint32_t index);
  const DcmItem* itemAt(uint32_t index) const;

  /// Nothing for a node that is not one of the items. Immediate for the one that a walk is in.
  std::optional<uint32_t> indexOf(const DcmNode& item) const;

  /// Takes `item` over and puts it after, or before, the one at `index`; an index past the end
  /// appends. Null is `DcmCondIllegalCall`. All other insertions go through this one.
  virtual StatusCondition insert(std::unique_ptr<DcmItem> item, uint32_t index = kAtEnd,
                                 bool before = false);
  StatusCondition appendItem(std::unique_ptr<DcmItem> item);
  StatusCondition prependItem(std::unique_ptr<DcmItem> item);

  /// Inserts next to the item that was last inserted or looked up.
  StatusCondition insertAtCursor(std::unique_ptr<DcmItem> item, bool before = false);

  /// These hand the item to the caller; null when there is none, and for a pixel fragment.
  virtual std::unique_ptr<DcmItem> remove(uint32_t index);
  virtual std::unique_ptr<DcmItem> remove(const DcmItem& item);

  /// `DcmItem::updateGroupLengthsAndPadding` for every item.
  StatusCondition updateGroupLengthsAndPadding(DcmGroupLengthEncoding groupLengths,
                                               DcmPaddingEncoding padding = paddingUnchanged,
                                               DcmXferSyntax xfer = XS_Unknown,
                                               DcmEncodingType encoding = lengthUndefined,
                                               uint32_t padLength = 0, uint32_t subPadLength = 0,
                                               uint64_t instanceLength = 0);

  /// Only a sequence of the same kind can be assigned.
  StatusCondition assignFrom(const DcmNode& source) override;

  std::unique_ptr<DcmNode> duplicate() const override;
  DcmVRKind kind() const override { return EVR_SQ; }
  bool isLeafNode() const override { return false; }
  uint32_t valueMultiplicity() const override { return 1; }
  StatusCondition makeEmpty() override;
  StatusCondition validateValue(bool correct = false) override;
  StatusCondition loadDeferredValues() override;
  bool mayBeSigned() const override;
  bool hasUnknownVR() const override;

  void dump(std::ostream& out, DcmPrintFlags flags = 0, int level = 0,
            const char* pixelFileName = nullptr, int32_t* pixelCounter = nullptr) const override;
  StatusCondition emitXml(std::ostream& out, DcmXmlFlags flags = 0) const override;

  uint64_t encodedSizeWithHeader(DcmXferSyntax xfer = XS_LittleEndianImplicit,
                                 DcmEncodingType encoding = lengthUndefined) const override;
  uint64_t encodedValueLength(DcmXferSyntax xfer = XS_LittleEndianImplicit,
                              DcmEncodingType encoding = lengthUndefined) const override;
  bool canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer = XS_Unknown) const override;

  void resetTransfer() override;
  void finishTransfer() override;

  /// Input that ends before the sequence does is `DcmCondInvalidStream`; nesting beyond
  /// `kMaxSequenceNesting` is `DcmCondCorruptedData`.
  StatusCondition read(DcmReadStream& stream, DcmXferSyntax xfer,
                       DcmGroupLengthEncoding groupLengths = groupLengthUnchanged,
                       uint32_t maxReadLength = kDefaultMaxReadLength) override;
  StatusCondition write(DcmWriteStream& stream, DcmXferSyntax xfer,
                        DcmEncodingType encoding = lengthUndefined) override;
  StatusCondition writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                    DcmEncodingType encoding = lengthUndefined) override;

  DcmNode* childAfter(const DcmNode* child) const override;
  StatusCondition findTag(DcmTagId id, DcmNodeStack& stack, DcmSearchMode mode = searchFromStart,
                          bool intoSub = true) const override;
  StatusCondition collectErrors(DcmNodeStack& stack) override;

 protected:
  /// The children, which must be all items or all leaves.
  DcmObjectList& items() { return items_; }
  const DcmObjectList& items() const { return items_; }

  /// Makes the child for an item header that was read, or says why there is none.
  virtual StatusCondition createItemForTag(std::unique_ptr<DcmNode>& item,
                                           const DcmTagDescriptor& itemTag, uint32_t itemLength);

  /// Normal for the item tag. Else `DcmCondSequenceEnd` or `DcmCondItemEnd` for a delimiter,
  /// `DcmCondInvalidTag` for another tag without a value, and `DcmCondCorruptedData` for the rest.
  static StatusCondition checkItemTag(const DcmTagDescriptor& itemTag);

  /// `dump`, with `title` as the value of the first line.
  void dumpWithTitle(std::string_view title, std::ostream& out, DcmPrintFlags flags, int level,
                     const char* pixelFileName, int32_t* pixelCounter) const;

 private:
  DcmObjectList::Nodes::const_iterator firstItem() const;
  std::unique_ptr<DcmItem> removeAtCursor();

  StatusCondition readItems(DcmReadStream& stream, DcmXferSyntax xfer,
                            DcmGroupLengthEncoding groupLengths, uint32_t maxReadLength);
  StatusCondition readItemHeader(DcmReadStream& stream, DcmXferSyntax xfer,
                                 DcmTagDescriptor& itemTag, uint32_t& itemLength) const;
  StatusCondition beginItem(DcmReadStream& stream, DcmXferSyntax xfer);

  StatusCondition writeSequence(DcmWriteForm form, DcmWriteStream& stream, DcmXferSyntax xfer,
                                DcmEncodingType encoding);
  StatusCondition writeSignatureHeader(DcmWriteStream& stream, DcmXferSyntax xfer) const;

  uint64_t startPosition_ = 0;
  bool lastItemComplete_ = true;
  bool readAsUN_;
  DcmObjectList items_;
};

}  // namespace zolpren
