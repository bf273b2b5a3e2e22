#include "net/dimse/command_build.h"

#include <utility>

#include "data/dict/tags.h"
#include "data/tree/element_factory.h"
#include "net/conditions.h"
#include "net/dimse/command_fields.h"
#include "net/dimse/dataset_values.h"
#include "support/text/format.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

StatusCondition DIMSE_buildFailed(const char* fault, const DcmTagDescriptor& tag) {
  return withDetail(DimseCondBuildFailed,
                    formatText("%s: Element: (%04x,%04x) %s", fault, tag.groupNumber(),
                               tag.elementNumber(), tag.tagName()));
}

StatusCondition addElement(DcmDataset& commandSet, const DcmTagDescriptor& tag, const char* fault,
                           const auto& setValue) {
  std::unique_ptr<DcmElement> element;
  const bool added = newElementForTag(element, tag).good() && setValue(*element).good() &&
                     commandSet.insert(std::move(element), true).good();
  return added ? StatusNormal : DIMSE_buildFailed(fault, tag);
}

StatusCondition addString(DcmDataset& commandSet, DcmTagId tag, const PlainString& text) {
  constexpr const char* kFault = "DimseCommand:addString: Cannot add string";
  if (text.length() > longestTextIn(tag)) return DIMSE_buildFailed(kFault, tag);
  return addElement(commandSet, tag, kFault,
                    [&text](DcmElement& element) { return element.setValueText(text); });
}

/// Takes the low 16 bits of a wider value.
StatusCondition addUS(DcmDataset& commandSet, DcmTagId tag, auto value) {
  return addElement(
      commandSet, tag, "DimseCommand:addUS: Cannot add Uint16",
      [value](DcmElement& element) { return element.setValueU16(static_cast<uint16_t>(value)); });
}

StatusCondition addUL(DcmDataset& commandSet, DcmTagId tag, uint32_t value) {
  return addElement(commandSet, tag, "DimseCommand:addUL: Cannot add Uint32",
                    [value](DcmElement& element) { return element.setValueU32(value); });
}

StatusCondition addAttributeList(DcmDataset& commandSet, DcmTagId tag,
                                 std::span<const uint16_t> words) {
  if (words.size() % 2 != 0) {
    return DIMSE_buildFailed("DimseCommand:addAttributeList: Error: Uneven listCount", tag);
  }
  return addElement(commandSet, tag, "DimseCommand:addAttributeList: Cannot add list",
                    [words](DcmElement& element) { return element.setArrayU16(words); });
}

StatusCondition putHeader(DcmDataset& commandSet, const DimseCommandView& view) {
  // Only a placeholder: the sender computes the length, and adds the element where it is missing.
  if (view.command != DimseCommandField::CCancelRQ) {
    RETURN_IF_BAD(addUL(commandSet, tag::CommandGroupLength, 0));
  }
  RETURN_IF_BAD(addUS(commandSet, tag::CommandField, view.command));
  RETURN_IF_BAD(addUS(commandSet, view.messageIDTag, *view.messageID));
  RETURN_IF_BAD(addUS(commandSet, tag::CommandDataSetType, *view.dataSetType));
  return view.status ? addUS(commandSet, tag::Status, *view.status) : StatusNormal;
}

/// The instance UID of a C-STORE response goes back as it came.
PlainString echoedInstanceUID(const PlainString& uid, uint32_t presenceFlags) {
  constexpr uint32_t kPadAgain = presence::KeepUIDPadding | presence::ReceivedUIDPadded;
  return (presenceFlags & kPadAgain) == kPadAgain ? uid + ' ' : uid;
}

struct FieldWriter {
  StatusCondition operator()(PlainString* text) const {
    if (view.command == DimseCommandField::CStoreRSP && tag == tag::AffectedSOPInstanceUID) {
      return addString(commandSet, tag, echoedInstanceUID(*text, *view.presenceFlags));
    }
    return addString(commandSet, tag, DIMSE_trimSpaces(*text));
  }
  StatusCondition operator()(DimseAttributeList* list) const {
    return *list ? addAttributeList(commandSet, tag, **list) : StatusNormal;
  }
  StatusCondition operator()(auto* number) const { return addUS(commandSet, tag, *number); }

  DcmDataset& commandSet;
  const DimseCommandView& view;
  DcmTagId tag;
};

StatusCondition putCommand(DimseMessage& message, DcmDataset& commandSet) {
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
  if (outcome.bad()) commandSet.reset();
  return outcome;
}

}  // namespace zolpren
