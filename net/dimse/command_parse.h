#pragma once

#include <cstdint>
#include <utility>

#include "data/tree/dataset.h"
#include "net/dimse/message.h"

/// Turns a command set into a message. Each element that is read is removed from the set, so what
/// remains is the detail of a status. A required element that is absent, unreadable or too long
/// gives `DimseCondParseFailed`; such an optional one stays in the set, with its bit clear.
namespace zolpren {

/// An unknown command gives `DimseCondBadCommandType` and a message with just that command field.
/// Without a command field the message stays as it was.
StatusCondition DIMSE_parseCmdObject(DimseMessage& message, DcmDataset& commandSet);

/// For a caller who knows which command to expect, and has put its record into `message`.
StatusCondition parseExpectedCommand(DimseMessage& message, DcmDataset& commandSet);

template <class Record>
StatusCondition parseRecord(Record& record, DcmDataset& commandSet) {
  DimseMessage message(std::move(record));
  StatusCondition outcome = parseExpectedCommand(message, commandSet);
  record = std::move(*message.as<Record>());
  return outcome;
}

inline constexpr auto& parseCStoreRQ = parseRecord<CStoreRQ>;
inline constexpr auto& parseCStoreRSP = parseRecord<CStoreRSP>;
inline constexpr auto& parseCGetRQ = parseRecord<CGetRQ>;
inline constexpr auto& parseCGetRSP = parseRecord<CGetRSP>;
inline constexpr auto& parseCFindRQ = parseRecord<CFindRQ>;
inline constexpr auto& parseCFindRSP = parseRecord<CFindRSP>;
inline constexpr auto& parseCMoveRQ = parseRecord<CMoveRQ>;
inline constexpr auto& parseCMoveRSP = parseRecord<CMoveRSP>;
inline constexpr auto& parseCEchoRQ = parseRecord<CEchoRQ>;
inline constexpr auto& parseCEchoRSP = parseRecord<CEchoRSP>;
inline constexpr auto& parseCCancelRQ = parseRecord<CCancelRQ>;
inline constexpr auto& parseNEventReportRQ = parseRecord<NEventReportRQ>;
inline constexpr auto& parseNEventReportRSP = parseRecord<NEventReportRSP>;
inline constexpr auto& parseNGetRQ = parseRecord<NGetRQ>;
inline constexpr auto& parseNGetRSP = parseRecord<NGetRSP>;
inline constexpr auto& parseNSetRQ = parseRecord<NSetRQ>;
inline constexpr auto& parseNSetRSP = parseRecord<NSetRSP>;
inline constexpr auto& parseNActionRQ = parseRecord<NActionRQ>;
inline constexpr auto& parseNActionRSP = parseRecord<NActionRSP>;
inline constexpr auto& parseNCreateRQ = parseRecord<NCreateRQ>;
inline constexpr auto& parseNCreateRSP = parseRecord<NCreateRSP>;
inline constexpr auto& parseNDeleteRQ = parseRecord<NDeleteRQ>;
inline constexpr auto& parseNDeleteRSP = parseRecord<NDeleteRSP>;

inline uint32_t commandElementCount(const DcmDataset& commandSet) { return commandSet.count(); }

}  // namespace zolpren
