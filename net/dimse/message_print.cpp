#include "net/dimse/message_print.h"

#include <algorithm>
#include <string_view>

#include "data/dict/tags.h"
#include "data/tree/dataset.h"
#include "data/uid/uid_tables.h"
#include "net/dimse/command_fields.h"
#include "net/dimse/status_text.h"
#include "support/console/console.h"
#include "support/text/characters.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

struct CommandLayout {
  DimseCommandField command;
  std::string_view name;
  /// How many fields come before the data set line, in the description and in the compact form.
  size_t describedFirst;
  size_t printedFirst;
  /// Without one the compact form shows the status as a number.
  PlainString (*statusName)(uint16_t) = nullptr;
};

constexpr CommandLayout kCommands[] = {
    {CStoreRQ::kCommand, "C-Store RQ", 2, 3},
    {CStoreRSP::kCommand, "C-Store RSP", 2, 2, DIMSE_storeStatusText},
    {CGetRQ::kCommand, "C-Get RQ", 1, 2},
    {CGetRSP::kCommand, "C-Get RSP", 5, 1, DIMSE_getStatusText},
    {CFindRQ::kCommand, "C-Find RQ", 1, 2},
    {CFindRSP::kCommand, "C-Find RSP", 1, 1, DIMSE_findStatusText},
    {CMoveRQ::kCommand, "C-Move RQ", 1, 2},
    {CMoveRSP::kCommand, "C-Move RSP", 5, 1, DIMSE_moveStatusText},
    {CEchoRQ::kCommand, "C-Echo RQ", 0, 1},
    {CEchoRSP::kCommand, "C-Echo RSP", 1, 1, DIMSE_storeStatusText},
    {CCancelRQ::kCommand, "C-Cancel RQ", 0, 0},
    {NEventReportRQ::kCommand, "N-Event-Report RQ", 2, 3},
    {NEventReportRSP::kCommand, "N-Event-Report RSP", 2, 3},
    {NGetRQ::kCommand, "N-Get RQ", 2, 2},
    {NGetRSP::kCommand, "N-Get RSP", 2, 2},
    {NSetRQ::kCommand, "N-Set RQ", 2, 2},
    {NSetRSP::kCommand, "N-Set RSP", 2, 2},
    {NActionRQ::kCommand, "N-Action RQ", 3, 3},
    {NActionRSP::kCommand, "N-Action RSP", 2, 3},
    {NCreateRQ::kCommand, "N-Create RQ", 2, 2},
    {NCreateRSP::kCommand, "N-Create RSP", 2, 2},
    {NDeleteRQ::kCommand, "N-Delete RQ", 2, 2},
    {NDeleteRSP::kCommand, "N-Delete RSP", 2, 2},
};

enum class Notation : uint8_t { plain, uidName, hexadecimalWhenCompact };

struct FieldLayout {
  DcmTagId tag;
  std::string_view label;
  std::string_view compactLabel;
  Notation notation = Notation::plain;
};

constexpr FieldLayout kFields[] = {
    {tag::AffectedSOPClassUID, "Affected SOP Class UID", "AffectedSOPClassUID", Notation::uidName},
    {tag::RequestedSOPClassUID, "Requested SOP Class UID", "RequestedSOPClassUID",
     Notation::uidName},
    {tag::AffectedSOPInstanceUID, "Affected SOP Instance UID", "AffectedSOPInstanceUID"},
    {tag::RequestedSOPInstanceUID, "Requested SOP Instance UID", "RequestedSOPInstanceUID"},
    {tag::Priority, "Priority", "Priority"},
    {tag::MoveDestination, "Move Destination", "Move Destination"},
    {tag::MoveOriginatorApplicationEntityTitle, "Move Originator AE Title",
     "Move Originator AE Title"},
    {tag::MoveOriginatorMessageID, "Move Originator ID", "Move Originator ID"},
    {tag::NumberOfRemainingSubOperations, "Remaining Suboperations",
     "NumberOfRemainingSubOperations"},
    {tag::NumberOfCompletedSubOperations, "Completed Suboperations",
     "NumberOfCompletedSubOperations"},
    {tag::NumberOfFailedSubOperations, "Failed Suboperations", "NumberOfFailedSubOperations"},
    {tag::NumberOfWarningSubOperations, "Warning Suboperations", "NumberOfWarningSubOperations"},
    {tag::EventTypeID, "Event Type ID", "EventTypeID", Notation::hexadecimalWhenCompact},
    {tag::ActionTypeID, "Action Type ID", "ActionTypeID", Notation::hexadecimalWhenCompact},
    {tag::AttributeIdentifierList, "Attribute Identifier List", "AttributeIdentiferList"},
};

const CommandLayout& layoutOf(const DimseCommandView& view) {
  return *std::ranges::find(kCommands, view.command, &CommandLayout::command);
}

const FieldLayout& layoutOf(const DimseField& field) {
  return *std::ranges::find(kFields, field.tag, &FieldLayout::tag);
}

const char* nameIfWanted(const PlainString& uid, const FieldLayout& layout) {
  return layout.notation == Notation::uidName ? uidNameOf(uid) : nullptr;
}

/// Calls `visit(index, group, element)` for each whole tag.
void forEachTag(const DimseAttributeList& list, const auto& visit) {
  for (size_t i = 0; list && i + 1 < list->size(); i += 2) {
    visit(i, (*list)[i], (*list)[i + 1]);
  }
}

struct DescribedValue {
  PlainString operator()(const PlainString* text) const {
    const char* name = nameIfWanted(*text, layout);
    return name ? PlainString(name) : *text;
  }
  PlainString operator()(const uint16_t* number) const { return concat(*number); }
  PlainString operator()(const DimsePriority* priority) const {
    switch (*priority) {
      case PriorityMedium: return "medium";
      case PriorityHigh: return "high";
      case PriorityLow: return "low";
    }
    return {};
  }
  PlainString operator()(const DimseAttributeList* list) const {
    if (!*list || (*list)->empty()) return "none";
    PlainString tags;
    forEachTag(*list, [&tags](size_t /*index*/, uint16_t group, uint16_t element) {
      tags += formatText("(%04X,%04X) ", group, element);
    });
    return tags;
  }

  const FieldLayout& layout;
};

void describeLine(std::ostream& out, PlainString label, std::string_view value) {
  constexpr uint32_t kLabelWidth = 30;
  writeLine(out, label.resize(kLabelWidth, ' '), ": ", value);
}

void describeFields(std::ostream& out, const DimseCommandView& view,
                    std::span<const DimseField> fields) {
  for (const DimseField& field : fields) {
    const FieldLayout& layout = layoutOf(field);
    describeLine(out, layout.label,
                 view.isPresent(field) ? std::visit(DescribedValue{layout}, field.value) : "none");
  }
}

void describeCommand(std::ostream& out, const DimseCommandView& view) {
  const CommandLayout& layout = layoutOf(view);
  std::string name(layout.name);
  std::ranges::transform(name, name.begin(), toUpper);
  describeLine(out, "Message Type", name);
  describeLine(out, view.hasOwnID ? "Message ID" : "Message ID Being Responded To",
               concat(*view.messageID));

  const std::span fields(view.fields);
  describeFields(out, view, fields.first(layout.describedFirst));
  describeLine(out, "Data Set", *view.dataSetType == DataSetNull ? "none" : "present");
  // The class of an echo request is always the same, and not worth a line.
  if (view.command != CEchoRQ::kCommand) {
    describeFields(out, view, fields.subspan(layout.describedFirst));
  }
  if (view.status) {
    describeLine(out, "DIMSE Status", DIMSE_describeStatus(view.command, *view.status));
  }
}

struct CompactLines {
  PlainString operator()(const PlainString* text) const {
    const char* name = nameIfWanted(*text, layout);
    return name ? line('=', name) : line(*text);
  }
  PlainString operator()(const uint16_t* number) const {
    const bool hexadecimal = layout.notation == Notation::hexadecimalWhenCompact;
    return hexadecimal ? line(formatText("0x%x", *number)) : line(*number);
  }
  PlainString operator()(const DimsePriority* priority) const {
    return line(toUnderlying(*priority));
  }
  PlainString operator()(const DimseAttributeList* list) const {
    PlainString lines;
    forEachTag(*list, [&](size_t index, uint16_t group, uint16_t element) {
      lines += concat("  ", layout.compactLabel,
                      formatText("[%zu-%zu]: (0x%x,0x%x)\n", index, index + 1, group, element));
    });
    return lines;
  }

  PlainString line(const auto&... value) const {
    return concat("  ", layout.compactLabel, ": ", value..., '\n');
  }

  const FieldLayout& layout;
};

PlainString compactFields(const DimseCommandView& view, std::span<const DimseField> fields) {
  PlainString lines;
  for (const DimseField& field : fields) {
    if (view.isPresent(field)) lines += std::visit(CompactLines{layoutOf(field)}, field.value);
  }
  return lines;
}

PlainString compactCommand(const DimseCommandView& view) {
  const CommandLayout& layout = layoutOf(view);
  const bool isEchoRequest = view.command == CEchoRQ::kCommand;
  PlainString text = concat(layout.name, isEchoRequest ? ": MsgID " : ": MsgID: ", *view.messageID);
  if (view.status) {
    const uint16_t status = *view.status;
    text += concat(" [Status=",
                   layout.statusName ? layout.statusName(status) : formatText("0x%x", status), ']');
  }
  const std::span fields(view.fields);
  return concat(text, '\n', compactFields(view, fields.first(layout.printedFirst)),
                "  Data Set: ", *view.dataSetType == DataSetNull ? "Not Present" : "Present", '\n',
                compactFields(view, fields.subspan(layout.printedFirst)));
}

}  // namespace

void DIMSE_describeMessage(std::ostream& out, const DimseMessage& message,
                           const DcmDataset* dataSet) {
  DimseMessage copy = message;
  if (const auto view = viewOf(copy)) {
    describeCommand(out, *view);
  } else {
    describeLine(out, "Message Type", "UNKNOWN (DIMSE Protocol Error)");
  }
  if (dataSet) dataSet->dump(out, printShortenValues);
}

void DIMSE_printCommand(std::FILE* file, const DimseMessage& message) {
  DimseMessage copy = message;
  if (const auto view = viewOf(copy)) {
    std::fputs(compactCommand(*view).c_str(), file);
  } else if (message.CommandField == DimseCommandField::none) {
    std::fputs("Undefined Request/Response\n", file);
  } else {
    std::fputs("DIMSE_printCommand: Bad msg->CommandField\n", file);
  }
}

}  // namespace zolpren
