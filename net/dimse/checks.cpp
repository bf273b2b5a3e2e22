/*
 * Decides whether messages can be exchanged at all, whether a message keeps the rules of its
 * command, and which transfer syntax a context stands for. `checkReadyForMessages` has to succeed
 * first, because the context lookups need the association's parameters. Field rules come from a
 * table, and transfer syntax failures are wrapped to keep their cause.
 */
#include "net/dimse/checks.h"

#include <string_view>

#include "data/dict/global_dictionary.h"
#include "net/dimse/diagnostics.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

struct DataSetRule {
  DimseCommandField command;
  std::string_view name;
  bool hasDataSet;
};

// A known command without an entry passes unchecked. The responses to C-FIND, C-GET and C-MOVE are
// left out, because whether they carry a data set depends on the response.
constexpr DataSetRule kDataSetRules[] = {
    {CStoreRQ::kCommand, "CStoreRQ", true},    {CGetRQ::kCommand, "CGetRQ", true},
    {CFindRQ::kCommand, "CFindRQ", true},      {CMoveRQ::kCommand, "CMoveRQ", true},
    {CEchoRQ::kCommand, "CEchoRQ", false},     {CCancelRQ::kCommand, "CCancelRQ", false},
    {CStoreRSP::kCommand, "CStoreRSP", false}, {CEchoRSP::kCommand, "CEchoRSP", false},
};

bool hasBadStoredInstanceUID(const DimseMessage& message) {
  const auto isBad = [](const PlainString& uid) {
    return uid.empty() || uid.length() > kLongestUidText;
  };
  // A request must name its instance, so an empty UID is bad. A response may omit it, and is
  // tested only when its flag says that the UID is there.
  if (const auto* request = message.as<CStoreRQ>()) return isBad(request->AffectedSOPInstanceUID);
  const auto* response = message.as<CStoreRSP>();
  return response && (response->PresenceFlags & presence::AffectedSOPInstanceUID) != 0 &&
         isBad(response->AffectedSOPInstanceUID);
}

StatusCondition lookUpTransferSyntax(const AscAssociation& association, uint8_t contextID,
                                     DcmXferSyntax& xfer) {
  std::string_view uid;
  RETURN_IF_BAD(ASC_findAcceptedTransferSyntax(*association.parameters, contextID, uid));
  xfer = DcmTransferSyntaxInfo(uid).xferID();
  // `xfer` has been overwritten by now, even if the syntax is refused. It keeps its old value only
  // when the context lookup fails.
  if (xfer != XS_Unknown && xfer != XS_BigEndianImplicit) return StatusNormal;
  return withDetail(DimseCondUnsupportedTransferSyntax, uid);
}

}  // namespace

StatusCondition checkReadyForMessages(const AscAssociation* association) {
  if (!globalDataDictionary().isLoaded()) return DimseCondNoDataDictionary;
  return association && association->parameters ? StatusNormal : DimseCondIllegalAssociation;
}

StatusCondition DIMSE_checkMessageFields(const AscAssociation& association,
                                         const DimseMessage& message) {
  if (!message.isKnown()) return DimseCondBadCommandType;
  StatusCondition outcome;
  for (const DataSetRule& rule : kDataSetRules) {
    if (rule.command != message.CommandField) continue;
    // Records the fault and lets the checks go on: a C-STORE request with neither data set nor UID
    // prints two warnings and gives one condition.
    const auto broken = [&](std::string_view what) {
      DIMSE_printWarning(association, concat(rule.name, ": ", what));
      outcome = DimseCondBadMessage;
    };
    if (messageHasDataSet(message) != rule.hasDataSet) {
      broken(rule.hasDataSet ? "DataSetType == NULL" : "DataSetType != NULL");
    }
    if (hasBadStoredInstanceUID(message)) broken("AffectedSOPInstanceUID: bad size");
  }
  return outcome;
}

StatusCondition DIMSE_checkTransferSyntax(const AscAssociation& association, uint8_t contextID,
                                          DcmXferSyntax& xfer) {
  const StatusCondition outcome = lookUpTransferSyntax(association, contextID, xfer);
  return outcome.good() ? outcome : DIMSE_wrapCondition(DimseCondReceiveFailed, outcome);
}

StatusCondition DIMSE_contextSuitsMessage(const AscAssociation& association,
                                          const DimseMessage& message, uint8_t contextID,
                                          DcmXferSyntax& xfer) {
  std::string_view uid;
  // Looked up only for its outcome, so that a context that was not accepted gives its own
  // condition, unwrapped and ahead of the command check. The syntax is determined by the call at
  // the end.
  RETURN_IF_BAD(ASC_findAcceptedTransferSyntax(*association.parameters, contextID, uid));
  if (!message.isKnown()) return DimseCondBadCommandType;
  return DIMSE_checkTransferSyntax(association, contextID, xfer);
}

}  // namespace zolpren
