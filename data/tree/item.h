#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>

#include "data/tree/element.h"
#include "data/tree/node.h"
#include "data/tree/node_stack.h"
#include "data/tree/object_list.h"

namespace zolpren {

class DcmItemReader;
class DcmSequenceOfItems;

/// Elements in ascending tag order, each tag at most once: an item of a sequence, and the base of
/// the dataset and the meta header. The item owns its elements, and copies are deep.
///
/// Whatever a search hands out is borrowed from the item. `intoSub` makes a search descend into
/// sequences, depth first.
class DcmItem : public DcmNode {
 public:
  using iterator = DcmObjectList::Iterator<DcmElement>;
  using const_iterator = DcmObjectList::Iterator<const DcmElement>;

  /// Item numbers with a meaning of their own.
  static constexpr int32_t kLastItem = -1;
  static constexpr int32_t kNewItem = -2;

  DcmItem();
  explicit DcmItem(const DcmTagDescriptor& tag, uint32_t length = 0);
  DcmItem(const DcmItem& other);
  DcmItem(DcmItem&& other) noexcept;
  DcmItem& operator=(const DcmItem& other);
  DcmItem& operator=(DcmItem&& other) noexcept;
  ~DcmItem() override;

  // Structure.

  uint32_t count() const { return elements_.count(); }

  /// Inserting or removing an element ends the validity of the iterators.
  iterator begin() { return iterator(elements_.begin()); }
  iterator end() { return iterator(elements_.end()); }
  const_iterator begin() const { return const_iterator(elements_.begin()); }
  const_iterator end() const { return const_iterator(elements_.end()); }

  /// Null past the end.
  DcmElement* elementAt(uint32_t index);
  const DcmElement* elementAt(uint32_t index) const;

  /// Takes `element` over, unless its tag is present and `replaceOld` is off, which is
  /// `DcmCondDoubledTag`. `checkInsertOrder` warns when it does not become the last one.
  StatusCondition insert(std::unique_ptr<DcmElement>&& element, bool replaceOld = false,
                         bool checkInsertOrder = false);

  /// Inserts a copy of `element`.
  StatusCondition insertCopy(const DcmElement& element, bool replaceOld = true);

  /// These hand the element to the caller; null when there is none.
  std::unique_ptr<DcmElement> remove(DcmTagId id);
  std::unique_ptr<DcmElement> remove(const DcmNode& element);
  std::unique_ptr<DcmElement> remove(uint32_t index);

  /// `DcmCondTagNotFound` when nothing was removed. `allOccurrences` implies `intoSub`.
  StatusCondition removeAndDeleteElement(DcmTagId id, bool allOccurrences = false,
                                         bool intoSub = false);

  // Finding elements. A missing tag is `DcmCondTagNotFound`, and every failure gives null.

  bool containsTag(DcmTagId id, bool intoSub = false) const;
  bool containsTagWithValue(DcmTagId id, bool intoSub = false) const;

  /// The item's own element of that tag; null when there is none or it is not a `T`.
  template <typename T = DcmElement>
  T* find(DcmTagId id) {
    return nodeCast<T>(findNode(id));
  }
  template <typename T = DcmElement>
  const T* find(DcmTagId id) const {
    return nodeCast<T>(findNode(id));
  }

  StatusCondition findElement(DcmTagId id, DcmElement*& element, bool intoSub = false);
  StatusCondition findElement(DcmTagId id, const DcmElement*& element, bool intoSub = false) const;

  /// Pushes every node of that tag, at any depth, onto `found`.
  StatusCondition findAllElements(DcmTagId id, DcmNodeStack& found) const;

  StatusCondition copyOfElement(DcmTagId id, std::unique_ptr<DcmElement>& copy,
                                bool intoSub = false) const;

  /// Assigns to `target` the item's own element of the same tag, as `DcmElement::assignFrom` does.
  /// When there is none, `target` stays as it is.
  StatusCondition copyElementInto(DcmElement& target) const;

  /// An element that is no sequence is `DcmCondInvalidVR`.
  StatusCondition findSequence(DcmTagId id, DcmSequenceOfItems*& sequence, bool intoSub = false);
  StatusCondition findSequence(DcmTagId id, const DcmSequenceOfItems*& sequence,
                               bool intoSub = false) const;

  /// `number` counts from 0 or is `kLastItem`; no such item is `StatusIllegalParameter`.
  StatusCondition findSequenceItem(DcmTagId id, DcmItem*& item, int32_t number = 0);
  StatusCondition findSequenceItem(DcmTagId id, const DcmItem*& item, int32_t number = 0) const;

  /// As `findSequenceItem`, but creates the sequence and the items up to `number` where they are
  /// missing. `kNewItem` always appends one.
  StatusCondition obtainSequenceItem(DcmTagId id, DcmItem*& item, int32_t number = 0);

  // Finding values, through the getter of the same name. A failure gives 0, null or nothing.

  StatusCondition findRawText(DcmTagId id, const char*& text, bool intoSub = false) const;
  StatusCondition findValueString(DcmTagId id, PlainString& value, uint32_t position = 0,
                                  bool intoSub = false) const;
  StatusCondition findAllValuesString(DcmTagId id, PlainString& value, bool intoSub = false) const;

  /// What `findValueString` gives for the first value of one of the item's own elements.
  PlainString valueString(DcmTagId id) const;

  StatusCondition findValueU8(DcmTagId id, uint8_t& value, uint32_t position = 0,
                              bool intoSub = false) const;
  StatusCondition findValueU16(DcmTagId id, uint16_t& value, uint32_t position = 0,
                               bool intoSub = false) const;
  StatusCondition findValueS16(DcmTagId id, int16_t& value, uint32_t position = 0,
                               bool intoSub = false) const;
  StatusCondition findValueU32(DcmTagId id, uint32_t& value, uint32_t position = 0,
                               bool intoSub = false) const;
  StatusCondition findValueS32(DcmTagId id, int32_t& value, uint32_t position = 0,
                               bool intoSub = false) const;
  StatusCondition findValueF32(DcmTagId id, float& value, uint32_t position = 0,
                               bool intoSub = false) const;
  StatusCondition findValueF64(DcmTagId id, double& value, uint32_t position = 0,
                               bool intoSub = false) const;

  /// From IS, SL, SS, UL or US alike. A UL above the signed range wraps.
  StatusCondition findValueAsLong(DcmTagId id, int32_t& value, uint32_t position = 0,
                                  bool intoSub = false) const;

  StatusCondition findArrayU8(DcmTagId id, std::span<const uint8_t>& values,
                              bool intoSub = false) const;
  StatusCondition findArrayU16(DcmTagId id, std::span<const uint16_t>& values,
                               bool intoSub = false) const;
  StatusCondition findArrayS16(DcmTagId id, std::span<const int16_t>& values,
                               bool intoSub = false) const;
  StatusCondition findArrayU32(DcmTagId id, std::span<const uint32_t>& values,
                               bool intoSub = false) const;
  StatusCondition findArrayS32(DcmTagId id, std::span<const int32_t>& values,
                               bool intoSub = false) const;
  StatusCondition findArrayF32(DcmTagId id, std::span<const float>& values,
                               bool intoSub = false) const;
  StatusCondition findArrayF64(DcmTagId id, std::span<const double>& values,
                               bool intoSub = false) const;

  // Setting values: each creates an element of the tag's VR, sets it and inserts it. A VR that does
  // not fit the value is `DcmCondIllegalCall`; any failure leaves the item unchanged.

  /// Any standard VR but SQ and UN.
  StatusCondition setElementText(const DcmTagDescriptor& tag, std::string_view text,
                                 bool replaceOld = true);

  /// The string VRs.
  StatusCondition setElementString(const DcmTagDescriptor& tag, std::string_view value,
                                   bool replaceOld = true);

  StatusCondition setElementU16(const DcmTagDescriptor& tag, uint16_t value, uint32_t position = 0,
                                bool replaceOld = true);
  StatusCondition setElementS16(const DcmTagDescriptor& tag, int16_t value, uint32_t position = 0,
                                bool replaceOld = true);
  StatusCondition setElementU32(const DcmTagDescriptor& tag, uint32_t value, uint32_t position = 0,
                                bool replaceOld = true);
  StatusCondition setElementS32(const DcmTagDescriptor& tag, int32_t value, uint32_t position = 0,
                                bool replaceOld = true);
  StatusCondition setElementF32(const DcmTagDescriptor& tag, float value, uint32_t position = 0,
                                bool replaceOld = true);
  StatusCondition setElementF64(const DcmTagDescriptor& tag, double value, uint32_t position = 0,
                                bool replaceOld = true);

  StatusCondition setElementArrayU8(const DcmTagDescriptor& tag, std::span<const uint8_t> values,
                                    bool replaceOld = true);
  StatusCondition setElementArrayU16(const DcmTagDescriptor& tag, std::span<const uint16_t> values,
                                     bool replaceOld = true);
  StatusCondition setElementArrayS16(const DcmTagDescriptor& tag, std::span<const int16_t> values,
                                     bool replaceOld = true);

  /// Any standard VR but US, SS, UL, SL and UN.
  StatusCondition addEmptyElement(const DcmTagDescriptor& tag, bool replaceOld = true);

  /// Inserts a sequence whose only item is `content`, in place of any element of that tag.
  StatusCondition setSingleItemSequence(DcmTagId id, DcmItem content);

  // Coding.

  /// Guesses one of the four uncompressed syntaxes from the next six bytes, without consuming them.
  static DcmXferSyntax detectTransferSyntax(DcmReadStream& stream);

  /// Removes, creates or recomputes group lengths and trailing padding at every depth. Padding
  /// makes this item a multiple of `padLength` (a dataset together with the `instanceLength` bytes
  /// before it) and nested ones a multiple of `subPadLength`; both must be even, and 0 is none.
  StatusCondition updateGroupLengthsAndPadding(DcmGroupLengthEncoding groupLengths,
                                               DcmPaddingEncoding padding = paddingUnchanged,
                                               DcmXferSyntax xfer = XS_Unknown,
                                               DcmEncodingType encoding = lengthUndefined,
                                               uint32_t padLength = 0, uint32_t subPadLength = 0,
                                               uint64_t instanceLength = 0);

  // The operations of every node.

  std::unique_ptr<DcmNode> duplicate() const override;
  DcmVRKind kind() const override { return EVR_item; }
  bool isLeafNode() const override { return false; }
  uint32_t valueMultiplicity() const override { return 1; }
  StatusCondition makeEmpty() override;
  StatusCondition validateValue(bool correct = false) override;
  StatusCondition loadDeferredValues() override;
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
  DcmObjectList& elements() { return elements_; }
  const DcmObjectList& elements() const { return elements_; }

  /// Starts a read at the stream's position, unless one is under way. The next three need that.
  void beginReading(const DcmReadStream& stream);

  /// The bytes consumed since `beginReading`.
  uint64_t bytesRead(const DcmReadStream& stream) const;

  /// Whether an element has been begun and not yet completed.
  bool isWithinElement() const;

  /// Reads one element, or the rest of a suspended one. `DcmCondEndOfStream` means that the input
  /// ended cleanly before it; `DcmCondItemEnd` and `DcmCondSequenceEnd` stand for delimiters.
  StatusCondition readNextElement(DcmReadStream& stream, DcmXferSyntax xfer,
                                  DcmGroupLengthEncoding groupLengths, uint32_t maxReadLength);

  /// Ends a read. Only now do elements that came out of order, or in part, join the others.
  void endReading();

 private:
  DcmNode* findNode(DcmTagId id, bool intoSub = false) const;
  StatusCondition findInElements(DcmTagId id, DcmNodeStack& stack, bool intoSub) const;
  StatusCondition readElements(DcmReadStream& stream, DcmXferSyntax xfer,
                               DcmGroupLengthEncoding groupLengths, uint32_t maxReadLength);
  StatusCondition writeItem(DcmWriteForm form, DcmWriteStream& stream, DcmXferSyntax xfer,
                            DcmEncodingType encoding);

  std::unique_ptr<DcmItemReader> reader_;
  DcmObjectList elements_;
};

}  // namespace zolpren
