#pragma once

#include "net/pdu/pdu.h"
#include "net/pdu/service_parameters.h"
#include "support/base/status.h"

/// Carries what a parsed A-ASSOCIATE PDU says into the service parameters.
namespace zolpren {

/// Gives `DulCondContextTranslationFailure` when `convertContextItems` fails.
StatusCondition storeAssociateRequest(const DulAssociatePDU& pdu, DulServiceParameters& parameters);

/// An accepted context without exactly one transfer syntax gives
/// `DulCondIllegalTransferSyntaxCount`.
StatusCondition storeAssociateAcceptance(const DulAssociatePDU& pdu,
                                         DulServiceParameters& parameters);

/// Appends the proposals of a request to `contexts`. One without transfer syntaxes gives
/// `DulCondIllegalTransferSyntaxCount`. A repeated ID gives `DulCondContextTranslationFailure`,
/// because an answer by ID could then accept the wrong proposal.
StatusCondition convertContextItems(const DulQueue<DulPresentationContextItem>& items,
                                    const DulQueue<DulRoleSubItem>& roles,
                                    DulContextList& contexts);

}  // namespace zolpren
