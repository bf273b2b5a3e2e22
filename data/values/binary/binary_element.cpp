#include "data/values/binary/binary_element.h"

#include "data/dict/tags.h"
#include "data/values/value_list.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

template <typename T>
std::optional<T> parseHexadecimal(std::string_view text) {
  return parseLeadingInteger<T>(text, NumberBase::hexadecimal);
}

}  // namespace

std::unique_ptr<DcmNode> DcmBinaryElement::duplicate() const {
  return std::make_unique<DcmBinaryElement>(*this);
}

StatusCondition DcmBinaryElement::changeVR(DcmVRKind vr) {
  setTagVR(vr);
  return record(StatusNormal);
}

StatusCondition DcmBinaryElement::getArrayU8(std::span<const uint8_t>& values) const {
  return holdsWords() ? record(DcmCondIllegalCall) : viewValue(*this, values);
}

StatusCondition DcmBinaryElement::getArrayU16(std::span<const uint16_t>& values) const {
  return holdsWords() ? viewValue(*this, values) : record(DcmCondIllegalCall);
}

StatusCondition DcmBinaryElement::getValueU8(uint8_t& value, uint32_t position) const {
  value = 0;
  std::span<const uint8_t> values;
  RETURN_IF_BAD(getArrayU8(values));
  return record(pickValue(values, position, value));
}

StatusCondition DcmBinaryElement::getValueU16(uint16_t& value, uint32_t position) const {
  value = 0;
  std::span<const uint16_t> values;
  RETURN_IF_BAD(getArrayU16(values));
  return record(pickValue(values, position, value));
}

StatusCondition DcmBinaryElement::setArrayU8(std::span<const uint8_t> values) {
  if (holdsWords() && !values.empty()) return record(DcmCondCorruptedData);
  return storeValueBytes(values.data(), values.size_bytes());
}

StatusCondition DcmBinaryElement::setArrayU16(std::span<const uint16_t> values) {
  if (!holdsWords() && !values.empty()) return record(DcmCondCorruptedData);
  return storeValueBytes(values.data(), values.size_bytes());
}

StatusCondition DcmBinaryElement::setValueText(std::string_view text) {
  Buffer values;
  if (holdsWords()) {
    RETURN_IF_BAD(record(parseValueList(text, parseHexadecimal<uint16_t>, values)));
    return setArrayU16(values.as<uint16_t>());
  }
  RETURN_IF_BAD(record(parseValueList(text, parseHexadecimal<uint8_t>, values)));
  return setArrayU8(values.as<uint8_t>());
}

StatusCondition DcmBinaryElement::padToEven() const {
  RETURN_IF_BAD(record(loadValue()));
  if (length() % 2 != 0) {
    valueBytes()[length()] = 0;
    setLength(length() + 1);
  }
  return StatusNormal;
}

StatusCondition DcmBinaryElement::validateValue(bool correct) {
  return correct ? padToEven() : record(StatusNormal);
}

bool DcmBinaryElement::canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax /*oldXfer*/) const {
  return tag().id() != tag::PixelData || !DcmTransferSyntaxInfo(newXfer).isEncapsulated();
}

uint64_t DcmBinaryElement::encodedValueLength(DcmXferSyntax xfer, DcmEncodingType encoding) const {
  // A value that cannot be loaded fails the write itself.
  if (length() % 2 != 0) padToEven().ignore();
  return DcmElement::encodedValueLength(xfer, encoding);
}

StatusCondition DcmBinaryElement::write(DcmWriteStream& stream, DcmXferSyntax xfer,
                                        DcmEncodingType encoding) {
  if (transferState() == transferInitial) RETURN_IF_BAD(padToEven());
  return DcmElement::write(stream, xfer, encoding);
}

StatusCondition DcmBinaryElement::writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                                    DcmEncodingType encoding) {
  return write(stream, xfer, encoding);
}

}  // namespace zolpren
