#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "support/base/plain_string.h"

/// DIMSE commands as plain values. The fields bear the names of the command elements (PS3.7 E.1);
/// a UID has at most 64 characters, an AE title at most 16.
namespace zolpren {

enum class DimseCommandField : uint32_t {
  none = 0,
  CStoreRQ = 0x0001,
  CStoreRSP = 0x8001,
  CGetRQ = 0x0010,
  CGetRSP = 0x8010,
  CFindRQ = 0x0020,
  CFindRSP = 0x8020,
  CMoveRQ = 0x0021,
  CMoveRSP = 0x8021,
  CEchoRQ = 0x0030,
  CEchoRSP = 0x8030,
  CCancelRQ = 0x0FFF,
  NEventReportRQ = 0x0100,
  NEventReportRSP = 0x8100,
  NGetRQ = 0x0110,
  NGetRSP = 0x8110,
  NSetRQ = 0x0120,
  NSetRSP = 0x8120,
  NActionRQ = 0x0130,
  NActionRSP = 0x8130,
  NCreateRQ = 0x0140,
  NCreateRSP = 0x8140,
  NDeleteRQ = 0x0150,
  NDeleteRSP = 0x8150,
};

constexpr DimseCommandField responseTo(DimseCommandField request) {
  constexpr uint32_t kResponseBit = 0x8000;
  return static_cast<DimseCommandField>(static_cast<uint32_t>(request) | kResponseBit);
}

/// Whether a data set follows the command.
enum class DimseDataSetType : uint32_t { DataSetPresent = 1, DataSetNull = 0x0101 };
using enum DimseDataSetType;

enum class DimsePriority : uint32_t { PriorityMedium = 0, PriorityHigh = 1, PriorityLow = 2 };
using enum DimsePriority;

/// Group and element of each tag in turn. An empty list is sent; an absent one is not.
using DimseAttributeList = std::optional<std::vector<uint16_t>>;

/// The bits of `PresenceFlags`: an optional field is sent when its bit is set, and has its bit set
/// when it was received. Fields without a bit are required.
namespace presence {

// In every response that has the field; the instance also in an N-CREATE request.
inline constexpr uint32_t AffectedSOPClassUID = 0x01;
inline constexpr uint32_t AffectedSOPInstanceUID = 0x02;
inline constexpr uint32_t EventTypeID = 0x04;
inline constexpr uint32_t ActionTypeID = 0x04;
inline constexpr uint32_t NumberOfRemainingSubOperations = 0x02;
inline constexpr uint32_t NumberOfCompletedSubOperations = 0x04;
inline constexpr uint32_t NumberOfFailedSubOperations = 0x08;
inline constexpr uint32_t NumberOfWarningSubOperations = 0x10;

// In a C-STORE request.
inline constexpr uint32_t MoveOriginatorApplicationEntityTitle = 0x01;
inline constexpr uint32_t MoveOriginatorID = 0x02;

/// The instance UID of a C-STORE request came with a blank as padding. Some senders expect it back
/// so: a response with this bit and `KeepUIDPadding` gets the blank too. Both need
/// `autoCorrectInputData` off, which otherwise takes all white space out of a UID.
inline constexpr uint32_t ReceivedUIDPadded = 0x08;
inline constexpr uint32_t KeepUIDPadding = 0x04;

}  // namespace presence

struct CEchoRQ {
  static constexpr auto kCommand = DimseCommandField::CEchoRQ;
  uint16_t MessageID = 0;
  PlainString AffectedSOPClassUID{};
  DimseDataSetType DataSetType = DataSetNull;
};

template <DimseCommandField Command>
struct DimsePlainResponse {
  static constexpr auto kCommand = Command;
  uint16_t MessageIDBeingRespondedTo = 0;
  PlainString AffectedSOPClassUID{};
  DimseDataSetType DataSetType = DataSetNull;
  uint16_t Status = 0;
  uint32_t PresenceFlags = 0;
};
using CEchoRSP = DimsePlainResponse<DimseCommandField::CEchoRSP>;
using CFindRSP = DimsePlainResponse<DimseCommandField::CFindRSP>;

struct CStoreRQ {
  static constexpr auto kCommand = DimseCommandField::CStoreRQ;
  uint16_t MessageID = 0;
  PlainString AffectedSOPClassUID{};
  DimsePriority Priority = PriorityMedium;
  DimseDataSetType DataSetType = DataSetNull;
  PlainString AffectedSOPInstanceUID{};
  PlainString MoveOriginatorApplicationEntityTitle{};
  uint16_t MoveOriginatorID = 0;
  uint32_t PresenceFlags = 0;
};

struct CStoreRSP {
  static constexpr auto kCommand = DimseCommandField::CStoreRSP;
  uint16_t MessageIDBeingRespondedTo = 0;
  PlainString AffectedSOPClassUID{};
  DimseDataSetType DataSetType = DataSetNull;
  uint16_t Status = 0;
  PlainString AffectedSOPInstanceUID{};
  uint32_t PresenceFlags = 0;
};

template <DimseCommandField Command>
struct DimseQueryRequest {
  static constexpr auto kCommand = Command;
  uint16_t MessageID = 0;
  PlainString AffectedSOPClassUID{};
  DimsePriority Priority = PriorityMedium;
  DimseDataSetType DataSetType = DataSetNull;
};
using CFindRQ = DimseQueryRequest<DimseCommandField::CFindRQ>;
using CGetRQ = DimseQueryRequest<DimseCommandField::CGetRQ>;

struct CMoveRQ {
  static constexpr auto kCommand = DimseCommandField::CMoveRQ;
  uint16_t MessageID = 0;
  PlainString AffectedSOPClassUID{};
  DimsePriority Priority = PriorityMedium;
  DimseDataSetType DataSetType = DataSetNull;
  PlainString MoveDestination{};
};

template <DimseCommandField Command>
struct DimseRetrieveResponse {
  static constexpr auto kCommand = Command;
  uint16_t MessageIDBeingRespondedTo = 0;
  PlainString AffectedSOPClassUID{};
  DimseDataSetType DataSetType = DataSetNull;
  uint16_t Status = 0;
  uint16_t NumberOfRemainingSubOperations = 0;
  uint16_t NumberOfCompletedSubOperations = 0;
  uint16_t NumberOfFailedSubOperations = 0;
  uint16_t NumberOfWarningSubOperations = 0;
  uint32_t PresenceFlags = 0;
};
using CGetRSP = DimseRetrieveResponse<DimseCommandField::CGetRSP>;
using CMoveRSP = DimseRetrieveResponse<DimseCommandField::CMoveRSP>;

struct CCancelRQ {
  static constexpr auto kCommand = DimseCommandField::CCancelRQ;
  uint16_t MessageIDBeingRespondedTo = 0;
  DimseDataSetType DataSetType = DataSetNull;
};

struct NEventReportRQ {
  static constexpr auto kCommand = DimseCommandField::NEventReportRQ;
  uint16_t MessageID = 0;
  PlainString AffectedSOPClassUID{};
  PlainString AffectedSOPInstanceUID{};
  DimseDataSetType DataSetType = DataSetNull;
  uint16_t EventTypeID = 0;
};

struct NEventReportRSP {
  static constexpr auto kCommand = DimseCommandField::NEventReportRSP;
  uint16_t MessageIDBeingRespondedTo = 0;
  PlainString AffectedSOPClassUID{};
  uint16_t Status = 0;
  PlainString AffectedSOPInstanceUID{};
  DimseDataSetType DataSetType = DataSetNull;
  uint16_t EventTypeID = 0;
  uint32_t PresenceFlags = 0;
};

struct NGetRQ {
  static constexpr auto kCommand = DimseCommandField::NGetRQ;
  uint16_t MessageID = 0;
  PlainString RequestedSOPClassUID{};
  PlainString RequestedSOPInstanceUID{};
  DimseDataSetType DataSetType = DataSetNull;
  DimseAttributeList AttributeIdentiferList{};

  /// The number of words in the list, two for each tag.
  int32_t ListCount() const {
    return AttributeIdentiferList ? static_cast<int32_t>(AttributeIdentiferList->size()) : 0;
  }
};

template <DimseCommandField Command>
struct DimseInstanceRequest {
  static constexpr auto kCommand = Command;
  uint16_t MessageID = 0;
  PlainString RequestedSOPClassUID{};
  PlainString RequestedSOPInstanceUID{};
  DimseDataSetType DataSetType = DataSetNull;
};
using NSetRQ = DimseInstanceRequest<DimseCommandField::NSetRQ>;
using NDeleteRQ = DimseInstanceRequest<DimseCommandField::NDeleteRQ>;

template <DimseCommandField Command>
struct DimseInstanceResponse {
  static constexpr auto kCommand = Command;
  uint16_t MessageIDBeingRespondedTo = 0;
  PlainString AffectedSOPClassUID{};
  uint16_t Status = 0;
  PlainString AffectedSOPInstanceUID{};
  DimseDataSetType DataSetType = DataSetNull;
  uint32_t PresenceFlags = 0;
};
using NGetRSP = DimseInstanceResponse<DimseCommandField::NGetRSP>;
using NSetRSP = DimseInstanceResponse<DimseCommandField::NSetRSP>;
using NCreateRSP = DimseInstanceResponse<DimseCommandField::NCreateRSP>;
using NDeleteRSP = DimseInstanceResponse<DimseCommandField::NDeleteRSP>;

struct NActionRQ {
  static constexpr auto kCommand = DimseCommandField::NActionRQ;
  uint16_t MessageID = 0;
  PlainString RequestedSOPClassUID{};
  PlainString RequestedSOPInstanceUID{};
  uint16_t ActionTypeID = 0;
  DimseDataSetType DataSetType = DataSetNull;
};

struct NActionRSP {
  static constexpr auto kCommand = DimseCommandField::NActionRSP;
  uint16_t MessageIDBeingRespondedTo = 0;
  PlainString AffectedSOPClassUID{};
  uint16_t Status = 0;
  PlainString AffectedSOPInstanceUID{};
  uint16_t ActionTypeID = 0;
  DimseDataSetType DataSetType = DataSetNull;
  uint32_t PresenceFlags = 0;
};

struct NCreateRQ {
  static constexpr auto kCommand = DimseCommandField::NCreateRQ;
  uint16_t MessageID = 0;
  PlainString AffectedSOPClassUID{};
  PlainString AffectedSOPInstanceUID{};
  DimseDataSetType DataSetType = DataSetNull;
  uint32_t PresenceFlags = 0;
};

using DimseRecord =
    std::variant<std::monostate, CStoreRQ, CStoreRSP, CGetRQ, CGetRSP, CFindRQ, CFindRSP, CMoveRQ,
                 CMoveRSP, CEchoRQ, CEchoRSP, CCancelRQ, NEventReportRQ, NEventReportRSP, NGetRQ,
                 NGetRSP, NSetRQ, NSetRSP, NActionRQ, NActionRSP, NCreateRQ, NCreateRSP, NDeleteRQ,
                 NDeleteRSP>;

/// One command: `DimseMessage message(CEchoRQ{.MessageID = 1, ...})`. Its command field counts as
/// unknown unless the record is the one that it names.
struct DimseMessage {
  DimseMessage() = default;

  template <class Record, DimseCommandField Command = Record::kCommand>
  DimseMessage(Record fields) : CommandField(Command), record(std::move(fields)) {}

  /// The blank record of that command, or none when the command is unknown.
  explicit DimseMessage(DimseCommandField command);

  /// Null when the message is of another kind.
  template <class Record>
  Record* as() {
    return CommandField == Record::kCommand ? std::get_if<Record>(&record) : nullptr;
  }
  template <class Record>
  const Record* as() const {
    return CommandField == Record::kCommand ? std::get_if<Record>(&record) : nullptr;
  }

  bool isKnown() const;

  /// Kept apart from the record so that an unknown value survives parsing.
  DimseCommandField CommandField = DimseCommandField::none;
  DimseRecord record;
};

/// False for an unknown command.
bool messageHasDataSet(const DimseMessage& message);

}  // namespace zolpren
