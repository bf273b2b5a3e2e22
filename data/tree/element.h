#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "data/base/byte_order.h"
#include "data/tree/node.h"
#include "support/base/buffer.h"
#include "support/base/plain_string.h"

namespace zolpren {

class DcmReadStreamFactory;

/// A node with a value. It owns the value's bytes and knows the byte order they are in; a long
/// value may stay in its file until it is first used.
///
/// Each value class overrides the accessors that fit its VR; the others answer
/// `DcmCondIllegalCall`. Texts and arrays that a getter hands out point into the element and stay
/// valid until its value is changed; writing or moving the element leaves them as they are.
class DcmElement : public DcmNode {
 public:
  /// The longest value that a length field can announce.
  static constexpr uint32_t kMaxValueLength = kUndefinedLength - 1;

  ~DcmElement() override;

  virtual StatusCondition getValueU8(uint8_t& value, uint32_t position = 0) const;
  virtual StatusCondition getValueS16(int16_t& value, uint32_t position = 0) const;
  virtual StatusCondition getValueU16(uint16_t& value, uint32_t position = 0) const;
  virtual StatusCondition getValueS32(int32_t& value, uint32_t position = 0) const;
  virtual StatusCondition getValueU32(uint32_t& value, uint32_t position = 0) const;
  virtual StatusCondition getValueF32(float& value, uint32_t position = 0) const;
  virtual StatusCondition getValueF64(double& value, uint32_t position = 0) const;
  virtual StatusCondition getValueTag(DcmTagId& value, uint32_t position = 0) const;

  /// One value as text; `normalise` strips the blanks that its VR declares insignificant.
  virtual StatusCondition getValueString(PlainString& value, uint32_t position = 0,
                                         bool normalise = true) const;

  /// All values, joined by backslashes.
  virtual StatusCondition getAllValuesString(PlainString& value, bool normalise = true) const;

  /// The whole terminated text of a string element; null, with `StatusNormal`, when it is empty.
  virtual StatusCondition getRawText(const char*& text) const;

  /// What `getRawText` gives; empty when it gives nothing or fails.
  std::string_view text() const;

  /// What `getValueString` gives; empty when it fails.
  PlainString valueString(uint32_t position = 0) const;

  /// The whole value in the local byte order; an empty span for an empty value.
  virtual StatusCondition getArrayU8(std::span<const uint8_t>& values) const;
  virtual StatusCondition getArrayS16(std::span<const int16_t>& values) const;
  virtual StatusCondition getArrayU16(std::span<const uint16_t>& values) const;
  virtual StatusCondition getArrayS32(std::span<const int32_t>& values) const;
  virtual StatusCondition getArrayU32(std::span<const uint32_t>& values) const;
  virtual StatusCondition getArrayF32(std::span<const float>& values) const;
  virtual StatusCondition getArrayF64(std::span<const double>& values) const;

  /// Replaces all values. `setValueString` is for string elements only; `setValueText` also parses
  /// numbers and tags.
  virtual StatusCondition setValueString(std::string_view value);
  virtual StatusCondition setValueText(std::string_view text);

  /// Replaces one value, or appends one when `position` is the number of values.
  virtual StatusCondition setValueS16(int16_t value, uint32_t position = 0);
  virtual StatusCondition setValueU16(uint16_t value, uint32_t position = 0);
  virtual StatusCondition setValueS32(int32_t value, uint32_t position = 0);
  virtual StatusCondition setValueU32(uint32_t value, uint32_t position = 0);
  virtual StatusCondition setValueF32(float value, uint32_t position = 0);
  virtual StatusCondition setValueF64(double value, uint32_t position = 0);
  virtual StatusCondition setValueTag(DcmTagId value, uint32_t position = 0);

  /// Replaces all values by a copy. A tag counts as two 16-bit values.
  virtual StatusCondition setArrayU8(std::span<const uint8_t> values);
  virtual StatusCondition setArrayS16(std::span<const int16_t> values);
  virtual StatusCondition setArrayU16(std::span<const uint16_t> values);
  virtual StatusCondition setArrayS32(std::span<const int32_t> values);
  virtual StatusCondition setArrayU32(std::span<const uint32_t> values);
  virtual StatusCondition setArrayF32(std::span<const float> values);
  virtual StatusCondition setArrayF64(std::span<const double> values);

  /// Copies tag, VR and value from a node of whatever class the input chose. Any leaf can take the
  /// bytes of any other; a leaf and a container give `DcmCondInvalidVR` and leave this one empty.
  virtual StatusCondition assignFrom(const DcmNode& source);

  /// A copy under the same element number in another group, as the repeating groups need.
  std::unique_ptr<DcmElement> copyInGroup(uint16_t group) const;

  /// False while the value lies in its file, or has not arrived in full.
  bool isValueLoaded() const { return length() == 0 || (value_.data() != nullptr && !partial_); }

  /// The value, loaded and swapped in place as needed. Null for an empty value and on failure,
  /// which `errorCondition()` tells apart.
  uint8_t* valueInByteOrder(DcmByteOrder order = localByteOrder) const;

  /// Hands the value over, in the local byte order. Without `keepCopy` nothing is copied and the
  /// element is left empty.
  StatusCondition detachValue(Buffer& value, bool keepCopy = false);

  /// Copies `out.size()` bytes of the value from `offset` on, in the local byte order, into `out`;
  /// `offset` is a whole number of the VR's units, and the bytes lie within `length()`. A value
  /// that lies in its file is read from there into `out` and stays in the file, so that a caller
  /// who keeps the copy does not make the element hold a second one.
  StatusCondition copyValueInto(std::span<std::byte> out, uint64_t offset = 0) const;

  bool isLeafNode() const override { return true; }
  StatusCondition makeEmpty() override;
  StatusCondition loadDeferredValues() override;
  StatusCondition emitXml(std::ostream& out, DcmXmlFlags flags = 0) const override;

  uint64_t encodedSizeWithHeader(DcmXferSyntax xfer = XS_LittleEndianImplicit,
                                 DcmEncodingType encoding = lengthUndefined) const override;

  /// A leaf that overrides this must leave the length field at the length it returns, because
  /// `headerSize` and `write` go by that field.
  uint64_t encodedValueLength(DcmXferSyntax xfer = XS_LittleEndianImplicit,
                              DcmEncodingType encoding = lengthUndefined) const override;

  bool canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer = XS_Unknown) const override;
  void resetTransfer() override;

  /// An undefined length is `DcmCondCorruptedData`; input that ends within the value is
  /// `DcmCondInvalidStream`.
  StatusCondition read(DcmReadStream& stream, DcmXferSyntax xfer,
                       DcmGroupLengthEncoding groupLengths = groupLengthUnchanged,
                       uint32_t maxReadLength = kDefaultMaxReadLength) override;

  /// Fails, before the header, when the value cannot be loaded.
  StatusCondition write(DcmWriteStream& stream, DcmXferSyntax xfer,
                        DcmEncodingType encoding = lengthUndefined) override;
  StatusCondition writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                    DcmEncodingType encoding = lengthUndefined) override;

 protected:
  DcmElement(const DcmTagDescriptor& tag, uint32_t length);

  /// A copy of a loaded value has an even length; a value in its file stays there for both. Without
  /// the memory, the copy's error is `StatusMemoryExhausted` and every access to its value fails.
  DcmElement(const DcmElement& other);
  DcmElement& operator=(const DcmElement& other);
  DcmElement(DcmElement&& other) noexcept;
  DcmElement& operator=(DcmElement&& other) noexcept;

  /// Runs when the value has been read, loaded or assigned in full. Here it makes an odd length
  /// even under `autoCorrectInputData`.
  virtual void afterValueLoaded() const;

  /// Runs when the value has been replaced or dropped, so that what was known about it can be
  /// forgotten. It does not run for copy or move assignment.
  virtual void afterValueReplaced() {}

  /// A byte that is written in place of the value's last one, which lets a text stay terminated in
  /// memory and yet be padded in the stream.
  virtual std::optional<uint8_t> paddingOnWrite() const { return std::nullopt; }

  virtual void emitXmlStartTag(std::ostream& out, DcmXmlFlags flags,
                               std::string_view extraAttributes = {}) const;
  virtual void emitXmlEndTag(std::ostream& out, DcmXmlFlags flags) const;

  /// Brings in a value that lies in its file, without swapping it. After a failure the next call
  /// tries again; a length without any value behind it is `DcmCondInvalidStream`.
  StatusCondition loadValue() const;

  /// The value as it stands; null unless it is in memory in full. Two zero bytes follow the value
  /// as it was read or stored, so a text can be padded and still be terminated.
  uint8_t* valueBytes() const;

  /// The byte order that the value is in. Setting it swaps nothing.
  DcmByteOrder byteOrder() const { return byteOrder_; }
  void setByteOrder(DcmByteOrder order) const { byteOrder_ = order; }

  /// Swaps a loaded value in place and leaves `byteOrder()` as it is.
  void swapValueUnits(size_t unitSize) const;

  /// These replace the value by one in the local byte order, with a zero added to an odd length.
  /// More than `kMaxValueLength` is `StatusIllegalParameter`; any failure keeps the old value.
  /// `bytes` may point into the old value.
  StatusCondition storeValueBytes(const void* bytes, size_t size);
  StatusCondition allocateZeroedValue(size_t size);

  /// As `storeValueBytes`, but takes `bytes` over without a copy unless its size is odd. No zero
  /// bytes follow such a value.
  StatusCondition adoptValue(Buffer bytes);

  /// Overwrites the `size` bytes at `offset`, or appends them when `offset` is the length, in
  /// amortised constant time. Offset and length must be multiples of `size`.
  StatusCondition overwriteValuePart(const void* bytes, uint64_t offset, uint32_t size);

  /// The resumable second half of a write, for a class that writes a header of its own: it needs a
  /// loaded value and `transferInWork`, and ends in `transferReady`.
  StatusCondition writeValue(DcmWriteStream& stream, DcmByteOrder order);

 private:
  /// The zero bytes that follow a value: one to pad it, one to terminate it.
  static constexpr size_t kSpareBytes = 2;

  StatusCondition refuse() const { return record(DcmCondIllegalCall); }

  StatusCondition copyValueFrom(const DcmElement& other);
  void takeValueFrom(DcmElement& other) noexcept;
  void installValue(Buffer bytes, size_t size);
  StatusCondition allocateValue(size_t size) const;

  StatusCondition readValue(DcmReadStream& stream, DcmXferSyntax xfer, uint32_t maxReadLength);
  StatusCondition beginRead(DcmReadStream& stream, DcmXferSyntax xfer, uint32_t maxReadLength);
  StatusCondition growValue(const DcmReadStream& stream, uint32_t received) const;
  StatusCondition fillValueFromStream(DcmReadStream& stream, uint32_t& received) const;
  StatusCondition writeElement(DcmWriteStream& stream, DcmXferSyntax xfer);

  mutable Buffer value_;
  mutable std::shared_ptr<const DcmReadStreamFactory> loader_;
  mutable DcmByteOrder byteOrder_ = localByteOrder;
  mutable bool partial_ = false;
  uint32_t transferred_ = 0;
};

}  // namespace zolpren
