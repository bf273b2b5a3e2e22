#pragma once

#include <span>

#include "net/dul/records.h"
#include "support/base/status.h"

/// Builds PDUs and writes them to an association's connection, waiting for as long as that takes.
/// A failed write gives `DulCondTcpIoError` and leaves the connection open.
namespace zolpren {

StatusCondition sendAssociationRQTCP(const DulServiceParameters& parameters,
                                     DulAssociation& association);
/// Sends the A-ASSOCIATE-AC.
StatusCondition ReplyAssociationTCP(const DulServiceParameters& parameters,
                                    DulAssociation& association);
StatusCondition sendAssociationRJTCP(DulRejectParameters reject, DulAssociation& association);
StatusCondition sendAbortTCP(DulAbortParameters abort, DulAssociation& association);
StatusCondition sendReleaseRQTCP(DulAssociation& association);
StatusCondition sendReleaseRPTCP(DulAssociation& association);

/// Sends each PDV in as many PDUs as the peer's maximum length calls for, an empty one in one.
StatusCondition transmitPDataPDUs(DulAssociation& association, DulPdvList pdvs);

/// Sends the fragment from where it lies.
StatusCondition writeDataPDU(DulAssociation& association, const DulDataPDU& pdu);

/// Stores a copy of a whole A-ASSOCIATE PDU if the association asks for that and memory allows.
void keepCopyIfAsked(DulAssociation& association, std::span<const std::byte> pdu);

}  // namespace zolpren
