/*
 * Turns a message into its command set without a routine for each command. `viewOf` exposes the
 * message as a header and a list of fields; the header is written first, then `FieldWriter`
 * encodes each present field according to the type of pointer it holds. The first failure ends the
 * work and discards the set.
 */
#include "net/dimse/command_build.h"

#include "data/dict/tags.h"
#include "net/conditions.h"
#include "net/dimse/command_elements.h"
#include "net/dimse/command_fields.h"
#include "support/text/format.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

StatusCondition putHeader(DcmDataset& commandSet, const DimseCommandView& view) {
  const auto command = static_cast<uint16_t>(view.command);
  const auto dataSetType = static_cast<uint16_t>(*view.dataSetType);
  // An ID of its own marks a request, and a status marks a response. `messageID` and `dataSetType`
  // are needed in either case, and for a cancel too.
  if (view.hasOwnID) {
    return DIMSE_putRequestHeader(commandSet, command, *view.messageID, dataSetType);
  }
  if (view.status) {
    return DIMSE_putResponseHeader(commandSet, command, *view.messageID, dataSetType, *view.status);
  }
  // A C-CANCEL has neither, and gets its group length only from the sender.
  RETURN_IF_BAD(addUS(commandSet, tag::CommandField, command));
  RETURN_IF_BAD(addUS(commandSet, tag::MessageIDBeingRespondedTo, *view.messageID));
  return addUS(commandSet, tag::CommandDataSetType, dataSetType);
}

/// The instance UID of a C-STORE response goes back as it came.
PlainString echoedInstanceUID(const PlainString& uid, uint32_t presenceFlags) {
  constexpr uint32_t kPadAgain = presence::KeepUIDPadding | presence::ReceivedUIDPadded;
  // Both flags are required, hence the comparison with the whole mask. A UID received as `1.2.3`
  // and a blank, and stored without it, gets the blank back only if padding is to be kept.
  return (presenceFlags & kPadAgain) == kPadAgain ? uid + ' ' : uid;
}

struct FieldWriter {
  StatusCondition operator()(PlainString* text) const {
    if (view.command == DimseCommandField::CStoreRSP && tag == tag::AffectedSOPInstanceUID) {
      PlainString uid = echoedInstanceUID(*text, *view.presenceFlags);
      return addString(commandSet, tag, uid, /*keepBlanks=*/true);
    }
    return addString(commandSet, tag, *text);
  }
  StatusCondition operator()(DimseAttributeList* list) const {
    // A null list writes no element and counts as success.
    return *list ? addAttributeList(commandSet, tag, **list) : StatusNormal;
  }
  // Takes the numbers and enumerations, as the exact overloads above win for texts and lists.
  // Values must fit in 16 bits.
  StatusCondition operator()(auto* number) const {
    return addUS(commandSet, tag, static_cast<uint16_t>(*number));
  }

  DcmDataset& commandSet;
  const DimseCommandView& view;
  DcmTagId tag;
};

StatusCondition putCommand(DimseMessage& message, DcmDataset& commandSet) {
  // The view points into `message`, which therefore has to outlive it.
  const auto view = viewOf(message);
  if (!view) {
    return StatusCondition::compose(
        DimseCondBadCommandType, formatText("DIMSE_buildCmdObject: Invalid Command Message: 0x%x",
                                            toUnderlying(message.CommandField)));
  }
  RETURN_IF_BAD(putHeader(commandSet, *view));
  for (const DimseField& field : view->fields) {
    if (!view->isPresent(field)) continue;
    RETURN_IF_BAD(std::visit(FieldWriter{commandSet, *view, field.tag}, field.value));
  }
  return StatusNormal;
}

}  // namespace

StatusCondition DIMSE_buildCmdObject(DimseMessage& message,
                                     std::unique_ptr<DcmDataset>& commandSet) {
  if (!commandSet) commandSet = std::make_unique<DcmDataset>();
  StatusCondition outcome = putCommand(message, *commandSet);
  // A set passed in by the caller is added to, but on failure it is destroyed like a new one, so
  // no half-built command is left to send.
  if (outcome.bad()) commandSet.reset();
  return outcome;
}

}  // namespace zolpren
