#include "net/dimse/command_parse.h"

#include "data/dict/tags.h"
#include "net/conditions.h"
#include "net/dimse/command_elements.h"
#include "net/dimse/command_fields.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

StatusCondition parseHeader(DcmDataset& commandSet, const DimseCommandView& view) {
  uint16_t command = 0;
  uint16_t messageID = 0;
  uint16_t dataSetType = 0;
  if (view.hasOwnID) {
    RETURN_IF_BAD(DIMSE_parseRequestHeader(commandSet, command, messageID, dataSetType));
  } else if (view.status) {
    RETURN_IF_BAD(
        DIMSE_parseResponseHeader(commandSet, command, messageID, dataSetType, *view.status));
  } else {
    // A C-CANCEL has neither.
    RETURN_IF_BAD(getAndDeleteUS(commandSet, tag::CommandField, command));
    RETURN_IF_BAD(getAndDeleteUS(commandSet, tag::MessageIDBeingRespondedTo, messageID));
    RETURN_IF_BAD(getAndDeleteUS(commandSet, tag::CommandDataSetType, dataSetType));
  }
  *view.messageID = messageID;
  *view.dataSetType = DimseDataSetType{dataSetType} == DataSetNull ? DataSetNull : DataSetPresent;
  return DimseCommandField{command} == view.command ? StatusNormal : DimseCondParseFailed;
}

/// Takes one field out of the command set. Only a required one can fail.
struct FieldReader {
  StatusCondition operator()(PlainString* text) const {
    if (isOptional()) return notePresence(getAndDeleteStringOpt(commandSet, field.tag, *text));
    bool padded = false;
    RETURN_IF_BAD(getAndDeleteString(commandSet, field.tag, *text, &padded));
    if (padded && view.command == DimseCommandField::CStoreRQ &&
        field.tag == tag::AffectedSOPInstanceUID) {
      *view.presenceFlags |= presence::ReceivedUIDPadded;
    }
    return StatusNormal;
  }
  StatusCondition operator()(uint16_t* number) const {
    if (isOptional()) return notePresence(getAndDeleteUSOpt(commandSet, field.tag, *number));
    return getAndDeleteUS(commandSet, field.tag, *number);
  }
  StatusCondition operator()(DimsePriority* priority) const {
    uint16_t number = 0;
    RETURN_IF_BAD(getAndDeleteUS(commandSet, field.tag, number));
    *priority = DimsePriority{number};
    return StatusNormal;
  }
  /// The list is optional without a bit: it shows by itself whether it is there.
  StatusCondition operator()(DimseAttributeList* list) const {
    getAndDeleteAttributeList(commandSet, field.tag, *list).ignore();
    return StatusNormal;
  }

  bool isOptional() const { return field.presenceBit != 0; }

  StatusCondition notePresence(const StatusCondition& taken) const {
    if (taken.good()) *view.presenceFlags |= field.presenceBit;
    return StatusNormal;
  }

  DcmDataset& commandSet;
  const DimseCommandView& view;
  const DimseField& field;
};

}  // namespace

StatusCondition DIMSE_parseCmdObject(DimseMessage& message, DcmDataset& commandSet) {
  uint32_t groupLength = 0;
  getAndDeleteULOpt(commandSet, tag::CommandGroupLength, groupLength).ignore();
  uint16_t command = 0;
  if (DIMSE_readUSElement(commandSet, tag::CommandField, command).bad()) {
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
    RETURN_IF_BAD(std::visit(FieldReader{commandSet, *view, field}, field.value));
  }
  return StatusNormal;
}

}  // namespace zolpren
