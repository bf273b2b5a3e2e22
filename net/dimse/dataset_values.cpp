#include "net/dimse/dataset_values.h"

#include <algorithm>
#include <utility>

#include "data/dict/tags.h"
#include "data/file/file_format.h"
#include "data/tree/element_factory.h"
#include "support/platform/directory.h"
#include "support/text/characters.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

/// Depth first alone would meet a referenced series before the image's own.
const DcmElement* findOutermost(const DcmItem& item, DcmTagId tag) {
  const DcmElement* element = item.find(tag);
  if (!element) item.findElement(tag, element, /*intoSub=*/true).ignore();
  return element;
}

bool putValue(DcmItem& item, DcmTagId tag, const auto& setValue) {
  std::unique_ptr<DcmElement> element;
  return newElementForTag(element, tag).good() && setValue(*element).good() &&
         item.insert(std::move(element), /*replaceOld=*/true).good();
}

void stripOneBlank(PlainString& text) {
  if (text.view().ends_with(' ')) text.resize(text.length() - 1);
}

}  // namespace

PlainString& DIMSE_trimLeadingSpaces(PlainString& text) { return text = trimLeft(text); }

PlainString& DIMSE_trimTrailingSpaces(PlainString& text) { return text = trimRight(text); }

PlainString& DIMSE_trimSpaces(PlainString& text) { return text = trim(text); }

bool DIMSE_getStringValue(const DcmItem& item, DcmTagId tag, PlainString& text, uint32_t longest) {
  const DcmElement* element = findOutermost(item, tag);
  if (!element) return false;
  const char* characters = nullptr;
  if (!element->isEmpty() && element->getRawText(characters).bad()) return false;
  if (textOrEmpty(characters).size() > longest) return false;
  text = characters;
  return true;
}

bool DIMSE_getUShortValue(const DcmItem& item, DcmTagId tag, uint16_t& value) {
  const DcmElement* element = findOutermost(item, tag);
  uint16_t found = 0;
  if (!element || element->getValueU16(found).bad()) return false;
  value = found;
  return true;
}

bool DIMSE_putStringValue(DcmItem& item, DcmTagId tag, std::string_view text) {
  return putValue(item, tag, [text](DcmElement& element) -> StatusCondition {
    return text.empty() ? StatusNormal : element.setValueText(text);
  });
}

bool DIMSE_putUShortValue(DcmItem& item, DcmTagId tag, uint16_t value) {
  return putValue(item, tag, [value](DcmElement& element) { return element.setValueU16(value); });
}

bool DIMSE_getSOPReferenceOfDataset(const DcmItem& item, PlainString& sopClassUID,
                                    PlainString& sopInstanceUID, bool stripPadding) {
  const bool foundClass = DIMSE_getStringValue(item, tag::SOPClassUID, sopClassUID);
  const bool foundBoth =
      foundClass && DIMSE_getStringValue(item, tag::SOPInstanceUID, sopInstanceUID);
  if (stripPadding && foundClass) stripOneBlank(sopClassUID);
  if (stripPadding && foundBoth) stripOneBlank(sopInstanceUID);
  return foundBoth;
}

bool DIMSE_getSOPReferenceOfFile(std::string_view fileName, PlainString& sopClassUID,
                                 PlainString& sopInstanceUID, bool stripPadding) {
  DcmFileFormat file;
  if (file.loadFromFile(fileName).bad()) return false;
  return DIMSE_getSOPReferenceOfDataset(file.metaHeader(), sopClassUID, sopInstanceUID,
                                        stripPadding) ||
         DIMSE_getSOPReferenceOfDataset(file.dataset(), sopClassUID, sopInstanceUID, stripPadding);
}

uint32_t DIMSE_fileSizeOf(std::string_view fileName) {
  return clampedTo<uint32_t>(fileSize(fileName).value_or(0));
}

}  // namespace zolpren
