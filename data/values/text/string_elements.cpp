/*
 * Adds to the shared byte string element what CS, DS, IS and UI need beyond it. The two numeric
 * getters fetch one value as text through getValueString, so its failures return before any
 * conversion starts. UI works in both directions: names become UIDs on the way in, and known UIDs
 * are shown by name in a dump.
 */
#include "data/values/text/string_elements.h"

#include <algorithm>
#include <cmath>

#include "data/base/conditions.h"
#include "data/uid/uid_tables.h"
#include "support/text/characters.h"
#include "support/text/format.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {

bool DcmCodeStringElement::checkCodeStringCharacters(std::string_view text, uint32_t* validCount,
                                                     bool limitTo16) {
  const auto isAllowed = [](char c) { return isUpper(c) || isDigit(c) || c == ' ' || c == '_'; };
  const std::string_view examined =
      limitTo16 ? text.substr(0, DcmVRInfo(EVR_CS).maxValueLength()) : text;
  const auto count =
      static_cast<uint32_t>(std::ranges::find_if_not(examined, isAllowed) - examined.begin());
  if (validCount != nullptr) *validCount = count;
  // The count is compared with the whole text, not with the examined part, so 17 capitals under
  // the limit give a count of 16 and false.
  return count == text.size();
}

StatusCondition DcmDecimalStringElement::getValueF64(double& value, uint32_t position) const {
  PlainString number;
  RETURN_IF_BAD(getValueString(number, position));
  bool converted = false;
  value = FileAndTextUtil::atof(number, &converted);
  // The finite check also turns away infinities and NaN, so a caller that sees StatusNormal can
  // calculate with the value.
  if (converted && std::isfinite(value)) return StatusNormal;
  value = 0;
  return DcmCondCorruptedData;
}

StatusCondition DcmIntegerStringElement::getValueS32(int32_t& value, uint32_t position) const {
  PlainString number;
  RETURN_IF_BAD(getValueString(number, position));
  const auto converted = parseLeadingInteger<int32_t>(number);
  if (!converted) return DcmCondCorruptedData;
  value = *converted;
  return StatusNormal;
}

StatusCondition DcmUIDElement::setValueText(std::string_view text) {
  if (!text.starts_with('=')) return DcmByteStringElement::setValueText(text);

  const char* named = uidOfName(text.substr(1));
  if (named == nullptr) return record(DcmCondCorruptedData);
  return DcmByteStringElement::setValueText(named);
}

size_t DcmUIDElement::trimPadding(char* text, size_t size) const {
  // Blanks inside the UID go too: "1.2 .3 " becomes "1.2.3" and the result is 5. What lies behind
  // the new size is left over and must not be read.
  return static_cast<size_t>(std::remove_if(text, text + size, isSpace) - text);
}

void DcmUIDElement::dump(std::ostream& out, DcmPrintFlags flags, int level,
                         const char* pixelFileName, int32_t* pixelCounter) const {
  const char* name = isValueLoaded() && !text().empty() ? uidNameOf(text()) : nullptr;
  if (name != nullptr) return printLine(out, flags, level, concat('=', name));
  DcmByteStringElement::dump(out, flags, level, pixelFileName, pixelCounter);
}

}  // namespace zolpren
