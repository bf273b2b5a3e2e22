// The typed accessors of an element whose class does not override them: each refuses.

#include "data/tree/element.h"

namespace zolpren {

// Nothing converts between widths here: a class that overrides only getValueU16 still refuses
// getValueU32. The output argument keeps what it held, so a caller has to check the status before
// using it.
StatusCondition DcmElement::getValueU8(uint8_t&, uint32_t) const { return refuse(); }
StatusCondition DcmElement::getValueS16(int16_t&, uint32_t) const { return refuse(); }
StatusCondition DcmElement::getValueU16(uint16_t&, uint32_t) const { return refuse(); }
StatusCondition DcmElement::getValueS32(int32_t&, uint32_t) const { return refuse(); }
StatusCondition DcmElement::getValueU32(uint32_t&, uint32_t) const { return refuse(); }
StatusCondition DcmElement::getValueF32(float&, uint32_t) const { return refuse(); }
StatusCondition DcmElement::getValueF64(double&, uint32_t) const { return refuse(); }
StatusCondition DcmElement::getValueTag(DcmTagId&, uint32_t) const { return refuse(); }
// valueString turns this refusal into an empty text. getAllValuesString returns it as soon as
// there is one value to fetch, and emitXml then prints the tags with nothing between them.
StatusCondition DcmElement::getValueString(PlainString&, uint32_t, bool) const { return refuse(); }
// After this refusal text() gives an empty view, just as for an empty string element; only the
// recorded error tells the two apart.
StatusCondition DcmElement::getRawText(const char*&) const { return refuse(); }
// A refused array getter leaves the span as it was and does not empty it.
StatusCondition DcmElement::getArrayU8(std::span<const uint8_t>&) const { return refuse(); }
StatusCondition DcmElement::getArrayS16(std::span<const int16_t>&) const { return refuse(); }
StatusCondition DcmElement::getArrayU16(std::span<const uint16_t>&) const { return refuse(); }
StatusCondition DcmElement::getArrayS32(std::span<const int32_t>&) const { return refuse(); }
StatusCondition DcmElement::getArrayU32(std::span<const uint32_t>&) const { return refuse(); }
StatusCondition DcmElement::getArrayF32(std::span<const float>&) const { return refuse(); }
StatusCondition DcmElement::getArrayF64(std::span<const double>&) const { return refuse(); }
// Neither text setter forwards to the other, so a class that supports both has to override both.
StatusCondition DcmElement::setValueString(std::string_view) { return refuse(); }
StatusCondition DcmElement::setValueText(std::string_view) { return refuse(); }
// A refused setter leaves the value, its length and its byte order alone and changes only the
// recorded error.
StatusCondition DcmElement::setValueS16(int16_t, uint32_t) { return refuse(); }
StatusCondition DcmElement::setValueU16(uint16_t, uint32_t) { return refuse(); }
StatusCondition DcmElement::setValueS32(int32_t, uint32_t) { return refuse(); }
StatusCondition DcmElement::setValueU32(uint32_t, uint32_t) { return refuse(); }
StatusCondition DcmElement::setValueF32(float, uint32_t) { return refuse(); }
StatusCondition DcmElement::setValueF64(double, uint32_t) { return refuse(); }
StatusCondition DcmElement::setValueTag(DcmTagId, uint32_t) { return refuse(); }
// An empty span is refused as well and does not clear the value; makeEmpty does that.
StatusCondition DcmElement::setArrayU8(std::span<const uint8_t>) { return refuse(); }
StatusCondition DcmElement::setArrayS16(std::span<const int16_t>) { return refuse(); }
StatusCondition DcmElement::setArrayU16(std::span<const uint16_t>) { return refuse(); }
StatusCondition DcmElement::setArrayS32(std::span<const int32_t>) { return refuse(); }
StatusCondition DcmElement::setArrayU32(std::span<const uint32_t>) { return refuse(); }
StatusCondition DcmElement::setArrayF32(std::span<const float>) { return refuse(); }
StatusCondition DcmElement::setArrayF64(std::span<const double>) { return refuse(); }

}  // namespace zolpren
