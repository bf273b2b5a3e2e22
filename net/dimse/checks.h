#pragma once

#include <cstdint>

#include "data/base/transfer_syntax.h"
#include "net/assoc/association.h"
#include "net/dimse/message.h"

/// What is asked of every message, sent or received.
namespace zolpren {

/// Gives `DimseCondIllegalAssociation` for one that is null or has no parameters, and
/// `DimseCondNoDataDictionary` when no command could be understood.
StatusCondition checkReadyForMessages(const AscAssociation* association);

/// Checks that a data set is announced where the command needs one and not where it has none, and
/// the size of a stored instance's UID. Each broken rule prints a warning and gives
/// `DimseCondBadMessage`; an unknown command gives `DimseCondBadCommandType`.
StatusCondition DIMSE_checkMessageFields(const AscAssociation& association,
                                         const DimseMessage& message);

/// Gives the transfer syntax of an accepted context, provided that the data model knows it. A
/// failure is `DimseCondReceiveFailed` with its cause, in either direction.
StatusCondition DIMSE_checkTransferSyntax(const AscAssociation& association, uint8_t contextID,
                                          DcmXferSyntax& xfer);

/// The same for a message that is to be sent. Whether the context's abstract syntax fits the
/// message is for the application to know.
StatusCondition DIMSE_contextSuitsMessage(const AscAssociation& association,
                                          const DimseMessage& message, uint8_t contextID,
                                          DcmXferSyntax& xfer);

}  // namespace zolpren
