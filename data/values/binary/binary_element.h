#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>

#include "data/tree/element.h"

namespace zolpren {

/// A value of 16-bit words when the tag's VR is OW or "lt", and of bytes for OB and every other VR.
///
/// Asking for the other width is `DcmCondIllegalCall`, storing it `DcmCondCorruptedData`. As text,
/// values are hexadecimal. A value of an odd count of bytes is written with a zero after it, as
/// every value has an even length; that holds for words that came with an odd length too.
class DcmBinaryElement : public DcmElement {
 public:
  explicit DcmBinaryElement(const DcmTagDescriptor& tag, uint32_t length = 0)
      : DcmElement(tag, length) {}

  /// An empty element is `DcmCondIllegalCall`, a position beyond the value
  /// `StatusIllegalParameter`. A failure gives 0, and leaves a string alone.
  StatusCondition getValueU8(uint8_t& value, uint32_t position = 0) const override;
  StatusCondition getValueU16(uint16_t& value, uint32_t position = 0) const override;
  StatusCondition getValueString(PlainString& value, uint32_t position = 0,
                                 bool normalise = true) const override;
  StatusCondition getAllValuesString(PlainString& value, bool normalise = true) const override;

  StatusCondition getArrayU8(std::span<const uint8_t>& values) const override;
  StatusCondition getArrayU16(std::span<const uint16_t>& values) const override;
  StatusCondition setArrayU8(std::span<const uint8_t> values) override;
  StatusCondition setArrayU16(std::span<const uint16_t> values) override;

  /// A field that is no number or does not fit is `DcmCondCorruptedData`, and the old value stays.
  StatusCondition setValueText(std::string_view text) override;

  /// Loads the value, and adds a zero to an odd count of bytes.
  StatusCondition padToEven() const;

  /// Writes the value, little endian, into the new file `<pixelFileName>.<counter>.raw` and dumps a
  /// line that names it; the counter advances. Problems are warnings on the console. Without a
  /// file name this is `dump`.
  void dumpToRawFile(std::ostream& out, DcmPrintFlags flags, int level, const char* pixelFileName,
                     int32_t* pixelCounter) const;

  std::unique_ptr<DcmNode> duplicate() const override;
  DcmVRKind kind() const override { return tag().evr(); }
  uint32_t valueMultiplicity() const override { return 1; }
  StatusCondition changeVR(DcmVRKind vr) override;
  StatusCondition validateValue(bool correct = false) override;

  void dump(std::ostream& out, DcmPrintFlags flags = 0, int level = 0,
            const char* pixelFileName = nullptr, int32_t* pixelCounter = nullptr) const override;
  StatusCondition emitXml(std::ostream& out, DcmXmlFlags flags = 0) const override;

  /// False only for Pixel Data in an encapsulated syntax.
  bool canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer = XS_Unknown) const override;
  uint64_t encodedValueLength(DcmXferSyntax xfer = XS_LittleEndianImplicit,
                              DcmEncodingType encoding = lengthUndefined) const override;
  StatusCondition write(DcmWriteStream& stream, DcmXferSyntax xfer,
                        DcmEncodingType encoding = lengthUndefined) override;
  StatusCondition writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                    DcmEncodingType encoding = lengthUndefined) override;

 protected:
  bool holdsWords() const { return tag().evr() == EVR_OW || tag().evr() == EVR_lt; }

  /// The attribute that tells how the XML form shows the value, and the value in that form.
  static std::string_view xmlBinaryAttribute(DcmXmlFlags flags);
  void emitXmlValue(std::ostream& out, DcmXmlFlags flags) const;

 private:
  size_t unitSize() const { return holdsWords() ? sizeof(uint16_t) : sizeof(uint8_t); }

  /// The bytes of all whole units, in the local byte order.
  StatusCondition viewUnits(std::span<const std::byte>& bytes) const;
  bool writeRawFile(const PlainString& name) const;
};

}  // namespace zolpren
