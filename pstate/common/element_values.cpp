/*
 * Reads and compares element values with a plain fallback instead of a status, so a caller cannot
 * tell a stored 0 from a value that failed to read.
 */
#include "pstate/common/element_values.h"

namespace zolpren {

bool hasValues(const DcmElement& element, uint32_t count) {
  return !element.isEmpty() && element.valueMultiplicity() == count;
}

uint16_t u16OrZero(const DcmElement& element, uint32_t position) {
  uint16_t value = 0;
  // The status decides, so anything a failed read left in `value` is dropped.
  return element.getValueU16(value, position).good() ? value : 0;
}

int32_t s32OrZero(const DcmElement& element, uint32_t position) {
  int32_t value = 0;
  return element.getValueS32(value, position).good() ? value : 0;
}

float f32OrZero(const DcmElement& element, uint32_t position) {
  float value = 0;
  return element.getValueF32(value, position).good() ? value : 0;
}

double f64OrZero(const DcmElement& element, uint32_t position) {
  double value = 0;
  return element.getValueF64(value, position).good() ? value : 0;
}

StatusCondition assignOnlyValue(DcmElement& element, uint16_t value) {
  return element.setArrayU16({&value, 1});
}

// Only the exact text counts: an empty element means no.
bool saysYes(const DcmElement& element) { return element.valueString() == yesOrNo(true); }

}  // namespace zolpren
