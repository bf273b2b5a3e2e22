#include "net/dimse/status_text.h"

#include <optional>
#include <span>
#include <string_view>

#include "support/text/format.h"

namespace zolpren {
namespace {

constexpr uint16_t kHighByte = 0xFF00;
constexpr uint16_t kHighDigit = 0xF000;

/// The first row whose value equals the masked status gives the text.
struct StatusRow {
  uint16_t value;
  std::string_view text;
  uint16_t mask = 0xFFFF;
};

using StatusTable = std::span<const StatusRow>;

// The short names.

constexpr StatusRow kStoreNames[] = {
    {0x0000, "Success"},
    {0xB000, "Warning: CoersionOfDataElements"},
    {0xB006, "Warning: ElementsDiscarded"},
    {0xB007, "Warning: DataSetDoesNotMatchSOPClass"},
    {0xA700, "Refused: OutOfResources", kHighByte},
    {0xA800, "Error: SOPClassNotSupported", kHighByte},
    {0xA900, "Error: DataSetDoesNotMatchSOPClass", kHighByte},
    {0xC000, "Error: CannotUnderstand", kHighDigit},
};

constexpr StatusRow kFindNames[] = {
    {0x0000, "Success"},
    {0xA700, "Refused: OutOfResources"},
    {0xA800, "Refused: SOPClassNotSupported"},
    {0xA900, "Failed: IdentifierDoesNotMatchSOPClass"},
    {0xFE00, "Cancel: MatchingTerminatedDueToCancelRequest"},
    {0xFF00, "Pending"},
    {0xFF01, "Pending: WarningUnsupportedOptionalKeys"},
    {0xC000, "Failed: UnableToProcess", kHighDigit},
};

constexpr StatusRow kMoveNames[] = {
    {0x0000, "Success"},
    {0xA701, "Refused: OutOfResourcesNumberOfMatches"},
    {0xA702, "Refused: OutOfResourcesSubOperations"},
    {0xA800, "Failed: SOPClassNotSupported"},
    {0xA801, "Failed: MoveDestinationUnknown"},
    {0xA900, "Failed: IdentifierDoesNotMatchSOPClass"},
    {0xB000, "Warning: SubOperationsCompleteOneOrMoreFailures"},
    {0xFE00, "Cancel: SubOperationsTerminatedDueToCancelIndication"},
    {0xFF00, "Pending"},
    {0xC000, "Failed: UnableToProcess", kHighDigit},
};

// The descriptions.

constexpr StatusRow kStoreDescriptions[] = {
    {0xA700, "Error: Refused - Out of resources", kHighByte},
    {0xA800, "Error: Refused - SOP Class not supported", kHighByte},
    {0xA900, "Error: Refused - Data Set does not match SOP Class", kHighByte},
    {0xC000, "Error: Cannot understand", kHighDigit},
    {0xB000, "Warning: Coersion of data elements"},
    {0xB007, "Warning: Data Set does not match SOP Class"},
    {0xB006, "Warning: elements discarded"},
};

constexpr StatusRow kRetrieveDescriptions[] = {
    {0xC000, "Error: Failed - Unable to process", kHighDigit},
    {0xA701, "Error: Refused - out of resources - number of matches"},
    {0xA702, "Error: Refused - out of resources - suboperations"},
    {0xA800, "Failed: SOP Class not supported"},
    {0xA801, "Failed: Move Destination unknown"},
    {0xA900, "Failed: Identifier does not match SOP Class"},
    {0xFE00, "Cancel: Suboperations terminated due to Cancel Indication"},
    {0xB000, "Warning: Suboperations complete, one or more failures"},
};

constexpr StatusRow kFindDescriptions[] = {
    {0xA700, "Error: Refused - Out of resources", kHighByte},
    {0xA800, "Error: Refused - SOP Class not supported", kHighByte},
    {0xA900, "Error: Failed - Identifier does not match SOP Class", kHighByte},
    {0xC000, "Error: Failed - Unable to process", kHighDigit},
    {0xFE00, "Cancel: Matching terminated due to Cancel Request"},
    {0xFF01, "Pending: Warning - unsupported optional keys"},
};

/// For every C service, after its own table.
constexpr StatusRow kCommonDescriptions[] = {
    {0xB000, "Warning", kHighDigit},
    {0xFF00, "Pending", kHighByte},
    {0x0000, "Success"},
};

constexpr StatusRow kNormalizedDescriptions[] = {
    {0x0000, "Success"},
    {0x0105, "No such attribute"},
    {0x0106, "Invalid attribute value"},
    {0x0107, "Attribute list error"},
    {0x0110, "Processing failure"},
    {0x0111, "Duplicate SOP instance"},
    {0x0112, "No such object instance"},
    {0x0113, "No such event type"},
    {0x0114, "No such argument"},
    {0x0115, "Invalid argument value"},
    {0x0117, "Invalid object instance"},
    {0x0118, "No such SOP class"},
    {0x0119, "Class/instance conflict"},
    {0x0120, "Missing attribute"},
    {0x0121, "Missing attribute value"},
    {0x0122, "SOP class not supported"},
    {0x0210, "Duplicate invocation"},
    {0x0211, "Unrecognized operation"},
    {0x0212, "Mistyped argument"},
    {0x0213, "Resource limitation"},
    {0xB600, "Basic film session warning - memory allocation"},
    {0xB601, "Basic film session warning - no session printing"},
    {0xB602, "Basic film session warning - empty page"},
    {0xB603, "Basic film box warning - empty page"},
    {0xC600, "Basic film session failure - no film box"},
    {0xC601, "Basic film session failure - print queue full"},
    {0xC602, "Basic film box failure - print queue full"},
    {0xC603, "Basic film session/box failure - Image size"},
    {0xC604, "Basic film session/box failure - Position collision"},
    {0xC605, "Image box failure - Insufficient memory"},
    {0xC606, "Image box failure - More than one VOI LUT"},
    {0xFE00, "Cancel"},
};

std::optional<std::string_view> lookUp(StatusTable table, uint16_t status) {
  for (const StatusRow& row : table) {
    if ((status & row.mask) == row.value) return row.text;
  }
  return std::nullopt;
}

PlainString shortName(StatusTable table, uint16_t status) {
  if (const auto name = lookUp(table, status)) return *name;
  return formatText("Unknown Status: 0x%x", status);
}

PlainString numbered(uint16_t status, std::optional<std::string_view> text) {
  return concat(formatText("0x%04x: ", status), text.value_or("Unknown Status Code"));
}

PlainString describeComposite(StatusTable table, uint16_t status) {
  const auto text = lookUp(table, status);
  return numbered(status, text ? text : lookUp(kCommonDescriptions, status));
}

PlainString describeNormalized(uint16_t status) {
  const auto text = lookUp(kNormalizedDescriptions, status);
  return text ? concat(formatText("0x%04X: ", status), *text) : numbered(status, text);
}

}  // namespace

PlainString DIMSE_storeStatusText(uint16_t status) { return shortName(kStoreNames, status); }

PlainString DIMSE_findStatusText(uint16_t status) { return shortName(kFindNames, status); }

PlainString DIMSE_moveStatusText(uint16_t status) { return shortName(kMoveNames, status); }

PlainString DIMSE_getStatusText(uint16_t status) { return shortName({}, status); }

PlainString DIMSE_describeStatus(DimseCommandField response, uint16_t status) {
  switch (response) {
    case DimseCommandField::CStoreRSP: return describeComposite(kStoreDescriptions, status);
    case DimseCommandField::CGetRSP:
    case DimseCommandField::CMoveRSP: return describeComposite(kRetrieveDescriptions, status);
    case DimseCommandField::CFindRSP: return describeComposite(kFindDescriptions, status);
    case DimseCommandField::CEchoRSP: return describeComposite({}, status);
    default: return describeNormalized(status);
  }
}

}  // namespace zolpren
