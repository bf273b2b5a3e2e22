#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>
#include <utility>

#include "data/base/conditions.h"
#include "data/base/tag.h"
#include "data/base/transfer_syntax.h"
#include "data/tree/options.h"
#include "support/base/status.h"

namespace zolpren {

class DcmNodeStack;
class DcmReadStream;
class DcmWriteStream;

/// Anything in a DICOM object: an element, a sequence, an item, a dataset or a whole file.
///
/// Most operations return their condition and also leave it in `errorCondition()`. Const ones may
/// load a value that was left in its file, so even a const tree belongs to one thread at a time.
///
/// Reading and writing are resumable: `DcmCondStreamSuspended` asks the caller to supply more input
/// or make room, and to call again with the same arguments. `resetTransfer` precedes each transfer
/// and `finishTransfer` follows it.
class DcmNode {
 public:
  virtual ~DcmNode();

  const DcmTagDescriptor& tag() const { return tag_; }

  /// The length field as last read or written, perhaps `kUndefinedLength`. For what a write would
  /// produce, ask `encodedValueLength`.
  uint32_t length() const { return length_; }

  DcmTransferState transferState() const { return transferState_; }
  StatusCondition errorCondition() const { return error_; }

  /// A deep copy. `duplicateOf` keeps the static type.
  virtual std::unique_ptr<DcmNode> duplicate() const = 0;

  /// The VR, or the kind of container. Input can choose it, so cast with `nodeCast`, never by this.
  virtual DcmVRKind kind() const = 0;

  virtual bool isLeafNode() const = 0;
  virtual uint32_t valueMultiplicity() const = 0;

  /// Only binary elements allow it; all others answer `DcmCondIllegalCall`.
  virtual StatusCondition changeVR(DcmVRKind vr);

  /// Drops the value, or all children.
  virtual StatusCondition makeEmpty() = 0;

  /// Checks the value against its VR; `correct` also mends what can be mended.
  virtual StatusCondition validateValue(bool correct = false) = 0;

  /// Loads every value that was left in its file.
  virtual StatusCondition loadDeferredValues() = 0;

  virtual bool mayBeSigned() const;
  virtual bool hasUnknownVR() const;

  /// Prints one line for each node. With a `pixelFileName`, pixel values go into files of that
  /// prefix, numbered by `pixelCounter`.
  virtual void dump(std::ostream& out, DcmPrintFlags flags = 0, int level = 0,
                    const char* pixelFileName = nullptr, int32_t* pixelCounter = nullptr) const = 0;

  virtual StatusCondition emitXml(std::ostream& out, DcmXmlFlags flags = 0) const;

  /// The bytes that `write` would produce: all of them, or those of the value alone.
  virtual uint64_t encodedSizeWithHeader(DcmXferSyntax xfer = XS_LittleEndianImplicit,
                                         DcmEncodingType encoding = lengthUndefined) const = 0;
  virtual uint64_t encodedValueLength(DcmXferSyntax xfer = XS_LittleEndianImplicit,
                                      DcmEncodingType encoding = lengthUndefined) const = 0;

  /// Whether the value would be written with no bytes. A sequence of one empty item is not empty.
  bool isEmpty() const { return encodedValueLength() == 0; }

  virtual bool canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer = XS_Unknown) const = 0;

  virtual void resetTransfer();
  virtual void finishTransfer();

  /// Reads what follows the node's header. Values longer than `maxReadLength` stay in their file
  /// when the stream is one.
  virtual StatusCondition read(DcmReadStream& stream, DcmXferSyntax xfer,
                               DcmGroupLengthEncoding groupLengths = groupLengthUnchanged,
                               uint32_t maxReadLength = kDefaultMaxReadLength) = 0;

  virtual StatusCondition write(DcmWriteStream& stream, DcmXferSyntax xfer,
                                DcmEncodingType encoding = lengthUndefined) = 0;

  /// Writes the bytes that a digital signature covers.
  virtual StatusCondition writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                            DcmEncodingType encoding = lengthUndefined) = 0;

  /// `write` or `writeForSignature`, as `form` says.
  StatusCondition writeAs(DcmWriteForm form, DcmWriteStream& stream, DcmXferSyntax xfer,
                          DcmEncodingType encoding);

  /// The child that follows `child`, or the first for null; null after the last.
  virtual DcmNode* childAfter(const DcmNode* child) const;

  /// One step of a depth-first walk; `stack` starts empty and holds the path to the current node.
  /// The walk ends with `DcmCondTagNotFound`, or without `intoSub` with `DcmCondSequenceEnd`.
  virtual StatusCondition stepNext(DcmNodeStack& stack, bool intoSub);

  /// Leaves the node found on top of `stack`, and the containers between it and this node below.
  /// Repeated with `searchContinue` it visits every occurrence, depth first.
  virtual StatusCondition findTag(DcmTagId id, DcmNodeStack& stack,
                                  DcmSearchMode mode = searchFromStart, bool intoSub = true) const;

  /// Pushes every node whose error is bad, and returns the last such error.
  virtual StatusCondition collectErrors(DcmNodeStack& stack);

  /// Under implicit VR a reader takes the VR from the dictionary. Where that VR would take the
  /// value apart otherwise than the node's own one does, this is `DcmCondInvalidVR` with a text
  /// that names the tag; otherwise, for an empty value and in every explicit syntax, it is normal.
  StatusCondition checkDictionaryReading(DcmXferSyntax xfer) const;

  /// The bytes that `writeHeader` produces for the present length field: 8 or 12.
  virtual uint32_t headerSize(DcmXferSyntax xfer) const;

  /// Writes tag, VR and length field, for which the stream must have room. A value too long for
  /// the 16-bit length of its VR is announced as UN (PS3.5 6.2.2).
  virtual StatusCondition writeHeader(DcmWriteStream& stream, DcmXferSyntax xfer,
                                      uint32_t& bytesWritten) const;

  /// One line of a dump. With `otherTag` the line shows that tag, and 0 as length and multiplicity.
  virtual void printLine(std::ostream& out, DcmPrintFlags flags, int level,
                         std::string_view valueText = {},
                         const DcmTagDescriptor* otherTag = nullptr) const;

  /// The pieces of `printLine`, for nodes that print their value themselves.
  static void printIndentation(std::ostream& out, DcmPrintFlags flags, int level);
  void printLinePrefix(std::ostream& out, DcmPrintFlags flags, int level,
                       const DcmTagDescriptor* otherTag = nullptr) const;
  void printLineSuffix(std::ostream& out, DcmPrintFlags flags, size_t printedLength,
                       const DcmTagDescriptor* otherTag = nullptr) const;

 protected:
  DcmNode(const DcmTagDescriptor& tag, uint32_t length) : tag_(tag), length_(length) {}
  DcmNode(const DcmNode&) = default;
  DcmNode(DcmNode&&) noexcept = default;
  DcmNode& operator=(const DcmNode&) = default;
  DcmNode& operator=(DcmNode&&) noexcept = default;

  /// Makes `condition` the node's error and returns it.
  StatusCondition record(StatusCondition condition) const {
    error_ = condition;
    return condition;
  }

  /// Makes `condition` the node's error.
  void setError(StatusCondition condition) const { error_ = std::move(condition); }

  /// How every read and write begins: `DcmCondIllegalCall` after `finishTransfer`, else the
  /// stream's condition.
  StatusCondition checkTransfer(const DcmReadStream& stream) const;
  StatusCondition checkTransfer(const DcmWriteStream& stream) const;

  /// Whether the length field is beyond the 16 bits that an explicit header of its VR has.
  bool exceedsShortLength() const;

  /// The VR that an explicit VR header announces for the present length field.
  DcmVRInfo headerVR() const;

  void setTagVR(DcmVRKind vr) { tag_.assignVR(vr); }
  void setTagGroup(uint16_t group) { tag_ = DcmTagDescriptor(tag_.inGroup(group), tag_.vr()); }
  void setTransferState(DcmTransferState state) { transferState_ = state; }

  /// Const, because loading and padding a value correct its length field.
  void setLength(uint32_t length) const { length_ = length; }

 private:
  DcmTagDescriptor tag_;
  mutable StatusCondition error_ = StatusNormal;
  mutable uint32_t length_;
  DcmTransferState transferState_ = transferInitial;
};

/// `node` as a `T`; null when it is null or of another class.
template <typename T>
T* nodeCast(DcmNode* node) {
  return dynamic_cast<T*>(node);
}

template <typename T>
const T* nodeCast(const DcmNode* node) {
  return dynamic_cast<const T*>(node);
}

/// Takes `node` over as a `T`. A node of another class stays with the caller and gives null.
template <typename T, typename From>
std::unique_ptr<T> nodeCast(std::unique_ptr<From>&& node) {
  if (dynamic_cast<T*>(node.get()) == nullptr) return nullptr;
  return std::unique_ptr<T>(static_cast<T*>(node.release()));
}

/// A deep copy of `node`, of the same dynamic class.
template <typename T>
std::unique_ptr<T> duplicateOf(const T& node) {
  return nodeCast<T>(node.duplicate());
}

/// The bytes of a tag, and of the header of an item, a fragment or a delimiter.
inline constexpr uint32_t kTagKeySize = 4;
inline constexpr uint32_t kItemHeaderSize = 8;

/// Writes group and element in the byte order of `xfer`; `DcmCondIllegalCall` when it has none.
/// The stream must have room.
StatusCondition writeTagKey(DcmWriteStream& stream, DcmTagId id, DcmXferSyntax xfer);

/// Writes a tag and a 32-bit length without a VR, as items, fragments and delimiters have them.
StatusCondition writeItemHeader(DcmWriteStream& stream, DcmTagId id, uint32_t length,
                                DcmXferSyntax xfer);

/// Normal when `stream` takes `size` bytes now; else its error, or `DcmCondStreamSuspended`.
StatusCondition requireSpace(DcmWriteStream& stream, uint32_t size);

}  // namespace zolpren
