#include "net/dimse/command_parse.h"

#include "data/dict/tags.h"
#include "net/conditions.h"
#include "net/dimse/command_fields.h"
#include "net/dimse/dataset_values.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

constexpr bool kAtAnyDepth = true;

StatusCondition DIMSE_parseFailed(const DcmTagDescriptor& tag, std::string_view fault = {}) {
  return StatusCondition::compose(
      DimseCondParseFailed,
      concat("DIMSE: Command Parse Failed: ", fault, fault.empty() ? "" : ": ",
             formatText("Element: (%04x,%04x) %s", tag.groupNumber(), tag.elementNumber(),
                        tag.tagName())));
}

StatusCondition deleteElem(DcmDataset& commandSet, DcmTagId tag) {
  if (commandSet.remove(tag)) return StatusNormal;
  return DIMSE_parseFailed(tag, "DimseCommand:deleteElem: Cannot delete element");
}

bool DIMSE_readUSElement(const DcmDataset& commandSet, DcmTagId tag, uint16_t& value) {
  return commandSet.findValueU16(tag, value, 0, kAtAnyDepth).good();
}

bool DIMSE_readULElement(const DcmDataset& commandSet, DcmTagId tag, uint32_t& value) {
  return commandSet.findValueU32(tag, value, 0, kAtAnyDepth).good();
}

/// `padded` tells whether the text ended in a blank before it was trimmed.
bool getString(const DcmDataset& commandSet, DcmTagId tag, PlainString& text, bool& padded) {
  const DcmElement* element = nullptr;
  if (commandSet.findElement(tag, element, kAtAnyDepth).bad()) return false;
  const uint64_t length = element->encodedValueLength();
  const char* characters = nullptr;
  if (length > longestTextIn(tag)) return false;
  if (length > 0 && element->getRawText(characters).bad()) return false;
  text = characters;
  padded = text.view().ends_with(' ');
  DIMSE_trimSpaces(text);
  return true;
}

bool getAttributeList(const DcmDataset& commandSet, DcmTagId tag, DimseAttributeList& list) {
  list.reset();
  std::span<const uint16_t> words;
  if (commandSet.findArrayU16(tag, words, kAtAnyDepth).bad()) return false;
  if (!words.empty()) list.emplace(words.begin(), words.end());
  return true;
}

StatusCondition getAndDeleteUS(DcmDataset& commandSet, DcmTagId tag, uint16_t& value) {
  if (!DIMSE_readUSElement(commandSet, tag, value)) return DIMSE_parseFailed(tag);
  return deleteElem(commandSet, tag);
}

StatusCondition parseHeader(DcmDataset& commandSet, const DimseCommandView& view) {
  uint16_t command = 0;
  uint16_t dataSetType = 0;
  RETURN_IF_BAD(getAndDeleteUS(commandSet, tag::CommandField, command));
  RETURN_IF_BAD(getAndDeleteUS(commandSet, view.messageIDTag, *view.messageID));
  RETURN_IF_BAD(getAndDeleteUS(commandSet, tag::CommandDataSetType, dataSetType));
  *view.dataSetType = DimseDataSetType{dataSetType} == DataSetNull ? DataSetNull : DataSetPresent;
  if (view.status) RETURN_IF_BAD(getAndDeleteUS(commandSet, tag::Status, *view.status));
  return DimseCommandField{command} == view.command ? StatusNormal : DimseCondParseFailed;
}

struct FieldReader {
  bool operator()(PlainString* text) const {
    bool padded = false;
    if (!getString(commandSet, tag, *text, padded)) return false;
    if (padded && view.command == DimseCommandField::CStoreRQ &&
        tag == tag::AffectedSOPInstanceUID) {
      *view.presenceFlags |= presence::ReceivedUIDPadded;
    }
    return true;
  }
  bool operator()(uint16_t* number) const { return DIMSE_readUSElement(commandSet, tag, *number); }
  bool operator()(DimsePriority* priority) const {
    uint16_t number = 0;
    if (!DIMSE_readUSElement(commandSet, tag, number)) return false;
    *priority = DimsePriority{number};
    return true;
  }
  bool operator()(DimseAttributeList* list) const {
    return getAttributeList(commandSet, tag, *list);
  }

  const DcmDataset& commandSet;
  const DimseCommandView& view;
  DcmTagId tag;
};

StatusCondition takeField(DcmDataset& commandSet, const DimseCommandView& view,
                          const DimseField& field) {
  const bool read = std::visit(FieldReader{commandSet, view, field.tag}, field.value);
  const bool required =
      field.presenceBit == 0 && !std::holds_alternative<DimseAttributeList*>(field.value);
  if (required) return read ? deleteElem(commandSet, field.tag) : DIMSE_parseFailed(field.tag);
  if (read && deleteElem(commandSet, field.tag).good() && view.presenceFlags) {
    *view.presenceFlags |= field.presenceBit;
  }
  return StatusNormal;
}

}  // namespace

StatusCondition DIMSE_parseCmdObject(DimseMessage& message, DcmDataset& commandSet) {
  if (uint32_t length = 0; DIMSE_readULElement(commandSet, tag::CommandGroupLength, length)) {
    deleteElem(commandSet, tag::CommandGroupLength).ignore();
  }
  uint16_t command = 0;
  if (!DIMSE_readUSElement(commandSet, tag::CommandField, command)) {
    return StatusCondition::compose(DimseCondParseFailed,
                                    "DIMSE_parseCmdObject: Missing CommandField");
  }
  message = DimseMessage(DimseCommandField{command});
  return parseExpectedCommand(message, commandSet);
}

StatusCondition parseExpectedCommand(DimseMessage& message, DcmDataset& commandSet) {
  const auto view = viewOf(message);
  if (!view) {
    return StatusCondition::compose(
        DimseCondBadCommandType, formatText("DIMSE_parseCmdObject: Invalid Command Message: 0x%x",
                                            static_cast<uint32_t>(message.CommandField)));
  }
  RETURN_IF_BAD(parseHeader(commandSet, *view));
  if (view->presenceFlags) *view->presenceFlags = 0;
  for (const DimseField& field : view->fields) {
    RETURN_IF_BAD(takeField(commandSet, *view, field));
  }
  return StatusNormal;
}

}  // namespace zolpren
