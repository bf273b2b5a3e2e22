#include "net/dimse/command_elements.h"

#include <string_view>

#include "data/dict/tags.h"
#include "net/conditions.h"
#include "net/dimse/dataset_values.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

constexpr bool kAtAnyDepth = true;

uint32_t longestTextIn(DcmTagId tag) {
  const bool isTitle =
      tag == tag::MoveDestination || tag == tag::MoveOriginatorApplicationEntityTitle;
  return isTitle ? kLongestTitle : kLongestUidText;
}

PlainString describeFault(std::string_view fault, const DcmTagDescriptor& tag) {
  return concat(
      fault, fault.empty() ? "" : ": ",
      formatText("Element: (%04x,%04x) %s", tag.groupNumber(), tag.elementNumber(), tag.tagName()));
}

StatusCondition DIMSE_buildFailed(std::string_view fault, DcmTagId tag) {
  return withDetail(DimseCondBuildFailed, describeFault(fault, tag));
}

StatusCondition DIMSE_parseFailed(DcmTagId tag, std::string_view fault = {}) {
  return StatusCondition::compose(
      DimseCondParseFailed, concat("DIMSE: Command Parse Failed: ", describeFault(fault, tag)));
}

}  // namespace

StatusCondition addString(DcmDataset& commandSet, DcmTagId tag, PlainString& text,
                          bool keepBlanks) {
  if (!keepBlanks) DIMSE_trimSpaces(text);
  const bool fits = text.length() <= longestTextIn(tag);
  if (fits && commandSet.setElementText(tag, text).good()) return StatusNormal;
  return DIMSE_buildFailed("DimseCommand:addString: Cannot add string", tag);
}

StatusCondition addUS(DcmDataset& commandSet, DcmTagId tag, uint16_t value) {
  if (commandSet.setElementU16(tag, value).good()) return StatusNormal;
  return DIMSE_buildFailed("DimseCommand:addUS: Cannot add Uint16", tag);
}

StatusCondition addUL(DcmDataset& commandSet, DcmTagId tag, uint32_t value) {
  if (commandSet.setElementU32(tag, value).good()) return StatusNormal;
  return DIMSE_buildFailed("DimseCommand:addUL: Cannot add Uint32", tag);
}

StatusCondition addAttributeList(DcmDataset& commandSet, DcmTagId tag,
                                 std::span<const uint16_t> words) {
  if (words.size() % 2 != 0) {
    return DIMSE_buildFailed("DimseCommand:addAttributeList: Error: Uneven listCount", tag);
  }
  if (commandSet.setElementArrayU16(tag, words).good()) return StatusNormal;
  return DIMSE_buildFailed("DimseCommand:addAttributeList: Cannot add list", tag);
}

StatusCondition DIMSE_putRequestHeader(DcmDataset& commandSet, uint16_t command, uint16_t messageID,
                                       uint16_t dataSetType) {
  RETURN_IF_BAD(addUL(commandSet, tag::CommandGroupLength, 0));
  RETURN_IF_BAD(addUS(commandSet, tag::CommandField, command));
  RETURN_IF_BAD(addUS(commandSet, tag::MessageID, messageID));
  return addUS(commandSet, tag::CommandDataSetType, dataSetType);
}

StatusCondition DIMSE_putResponseHeader(DcmDataset& commandSet, uint16_t command,
                                        uint16_t messageIDBeingRespondedTo, uint16_t dataSetType,
                                        uint16_t status) {
  RETURN_IF_BAD(addUL(commandSet, tag::CommandGroupLength, 0));
  RETURN_IF_BAD(addUS(commandSet, tag::CommandField, command));
  RETURN_IF_BAD(addUS(commandSet, tag::MessageIDBeingRespondedTo, messageIDBeingRespondedTo));
  RETURN_IF_BAD(addUS(commandSet, tag::CommandDataSetType, dataSetType));
  return addUS(commandSet, tag::Status, status);
}

StatusCondition DIMSE_readUSElement(const DcmDataset& commandSet, DcmTagId tag, uint16_t& value) {
  const bool found = commandSet.findValueU16(tag, value, /*position=*/0, kAtAnyDepth).good();
  return found ? StatusNormal : DimseCondParseFailed;
}

StatusCondition DIMSE_readULElement(const DcmDataset& commandSet, DcmTagId tag, uint32_t& value) {
  const bool found = commandSet.findValueU32(tag, value, /*position=*/0, kAtAnyDepth).good();
  return found ? StatusNormal : DimseCondParseFailed;
}

StatusCondition getString(const DcmDataset& commandSet, DcmTagId tag, PlainString& text,
                          bool* padded) {
  const DcmElement* element = nullptr;
  if (commandSet.findElement(tag, element, kAtAnyDepth).bad()) return DimseCondParseFailed;
  const uint64_t length = element->encodedValueLength();
  if (length > longestTextIn(tag)) {
    return DIMSE_parseFailed(tag, "DimseCommand:getString: string too small");
  }
  const char* characters = nullptr;
  if (length > 0 && element->getRawText(characters).bad()) return DimseCondParseFailed;
  text = characters;
  if (padded) *padded = text.view().ends_with(' ');
  DIMSE_trimSpaces(text);
  return StatusNormal;
}

StatusCondition getAttributeList(const DcmDataset& commandSet, DcmTagId tag,
                                 DimseAttributeList& list) {
  list.reset();
  std::span<const uint16_t> words;
  if (commandSet.findArrayU16(tag, words, kAtAnyDepth).bad()) return DimseCondParseFailed;
  if (!words.empty()) list.emplace(words.begin(), words.end());
  return StatusNormal;
}

StatusCondition deleteElem(DcmDataset& commandSet, DcmTagId tag) {
  if (commandSet.remove(tag)) return StatusNormal;
  return DIMSE_parseFailed(tag, "DimseCommand:deleteElem: Cannot delete element");
}

StatusCondition getAndDeleteUS(DcmDataset& commandSet, DcmTagId tag, uint16_t& value) {
  if (DIMSE_readUSElement(commandSet, tag, value).bad()) return DIMSE_parseFailed(tag);
  return deleteElem(commandSet, tag);
}

StatusCondition getAndDeleteString(DcmDataset& commandSet, DcmTagId tag, PlainString& text,
                                   bool* padded) {
  if (getString(commandSet, tag, text, padded).bad()) return DIMSE_parseFailed(tag);
  return deleteElem(commandSet, tag);
}

StatusCondition getAndDeleteUSOpt(DcmDataset& commandSet, DcmTagId tag, uint16_t& value) {
  RETURN_IF_BAD(DIMSE_readUSElement(commandSet, tag, value));
  return deleteElem(commandSet, tag);
}

StatusCondition getAndDeleteULOpt(DcmDataset& commandSet, DcmTagId tag, uint32_t& value) {
  RETURN_IF_BAD(DIMSE_readULElement(commandSet, tag, value));
  return deleteElem(commandSet, tag);
}

StatusCondition getAndDeleteStringOpt(DcmDataset& commandSet, DcmTagId tag, PlainString& text,
                                      bool* padded) {
  RETURN_IF_BAD(getString(commandSet, tag, text, padded));
  return deleteElem(commandSet, tag);
}

StatusCondition getAndDeleteAttributeList(DcmDataset& commandSet, DcmTagId tag,
                                          DimseAttributeList& list) {
  RETURN_IF_BAD(getAttributeList(commandSet, tag, list));
  return deleteElem(commandSet, tag);
}

StatusCondition DIMSE_parseRequestHeader(DcmDataset& commandSet, uint16_t& command,
                                         uint16_t& messageID, uint16_t& dataSetType) {
  RETURN_IF_BAD(getAndDeleteUS(commandSet, tag::CommandField, command));
  RETURN_IF_BAD(getAndDeleteUS(commandSet, tag::MessageID, messageID));
  return getAndDeleteUS(commandSet, tag::CommandDataSetType, dataSetType);
}

StatusCondition DIMSE_parseResponseHeader(DcmDataset& commandSet, uint16_t& command,
                                          uint16_t& messageIDBeingRespondedTo,
                                          uint16_t& dataSetType, uint16_t& status) {
  RETURN_IF_BAD(getAndDeleteUS(commandSet, tag::CommandField, command));
  RETURN_IF_BAD(
      getAndDeleteUS(commandSet, tag::MessageIDBeingRespondedTo, messageIDBeingRespondedTo));
  RETURN_IF_BAD(getAndDeleteUS(commandSet, tag::CommandDataSetType, dataSetType));
  return getAndDeleteUS(commandSet, tag::Status, status);
}

}  // namespace zolpren
