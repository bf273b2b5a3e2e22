#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>

#include "net/assoc/contexts.h"
#include "net/assoc/parameters.h"
#include "net/assoc/rejection.h"
#include "net/conditions.h"
#include "net/dul/records.h"
#include "support/base/buffer.h"

/// Opening, using and ending associations: the interface for applications.
///
/// A null record, or an association that is not connected, gives `AscCondNullKey`, except to the
/// calls that close or free, which then have nothing to do. Destroying a record closes its socket
/// too; associations must go before their network. A `pduCopy` receives the bytes of the
/// A-ASSOCIATE PDU that the call sent or received last; after a failed request it is empty.
namespace zolpren {

enum class AscNetworkRole : int32_t { acceptor = 0, requestor = 1, both = 2 };

struct AscNetwork {
  AscNetworkRole role = AscNetworkRole::requestor;
  /// As it was asked for. The one that the system chose for 0 is `upperLayer->port`.
  int32_t port = 0;
  std::unique_ptr<DulNetwork> upperLayer;
};

struct AscAssociation {
  /// Null when there is no connection yet, or no longer.
  std::unique_ptr<DulAssociation> upperLayer;
  std::unique_ptr<AscParameters> parameters;
  /// For numbering requests; whoever takes one increments it.
  uint16_t nextMessageID = 1;
  /// The longest fragment that goes into one PDU for this peer, and a buffer of that size.
  int32_t sendPDVLength = 0;
  Buffer sendBuffer;
};

// The network.

/// `timeout` is the seconds that a timed read may take. The only option is `kFullDomainName`.
StatusCondition ASC_openNetwork(AscNetworkRole role, int32_t port, int32_t timeout,
                                std::unique_ptr<AscNetwork>& network, uint32_t options = 0);
StatusCondition ASC_closeNetwork(std::unique_ptr<AscNetwork>& network);

/// A borrowed layer must outlive the network.
StatusCondition ASC_installTransportLayer(AscNetwork* network, DcmTransportLayer* layer);
StatusCondition ASC_installTransportLayer(AscNetwork* network,
                                          std::unique_ptr<DcmTransportLayer> layer);

bool ASC_hasPendingAssociation(const AscNetwork* network, int32_t seconds);

// The requesting side.

/// Connects and negotiates, waiting for the answer without limit.
///
/// Unless an argument is null or no context is proposed, the association is made and takes the
/// parameters, even when the request then fails: after `DulCondAssociationRejected` the reason is
/// in `association->parameters`.
StatusCondition ASC_requestAssociation(const AscNetwork* network,
                                       std::unique_ptr<AscParameters>& parameters,
                                       std::unique_ptr<AscAssociation>& association,
                                       Buffer* pduCopy = nullptr);

/// The ID of the first accepted context with this abstract syntax; 0 when there is none.
uint8_t ASC_findAcceptedContextIdForSyntax(const AscAssociation* association,
                                           std::string_view abstractSyntax);

/// The same, preferring `transferSyntax`, then an explicit uncompressed one, then the implicit one.
uint8_t ASC_findAcceptedContextId(const AscAssociation* association,
                                  std::string_view abstractSyntax, std::string_view transferSyntax);

// The accepting side.

/// Waits for a request, which the caller then checks, answers context by context, and confirms or
/// refuses. The association is made even when this fails. `DulCondChildProcessStarted` is good,
/// but leaves nothing to answer.
StatusCondition ASC_awaitAssociation(const AscNetwork* network,
                                     std::unique_ptr<AscAssociation>& association,
                                     int32_t maxReceivePDUSize, Buffer* pduCopy = nullptr,
                                     bool useSecureLayer = false,
                                     DulBlockMode mode = DulBlockMode::blocking,
                                     int32_t timeout = 0);
StatusCondition ASC_confirmAssociation(AscAssociation* association, Buffer* pduCopy = nullptr);
StatusCondition ASC_refuseAssociation(AscAssociation* association,
                                      const AscRejectParameters& reject, Buffer* pduCopy = nullptr);

/// Gives the peer `seconds` to close first, as the protocol expects of it.
StatusCondition ASC_closeAcceptedAssociation(AscAssociation* association, int32_t seconds);

// Both sides.

/// Good only when the peer has agreed. `DUL_RequestRelease` tells how to go on when data or the
/// peer's own request crosses ours.
StatusCondition ASC_requestRelease(AscAssociation* association);
/// The answer to `DulCondPeerRequestedRelease`.
StatusCondition ASC_confirmRelease(AscAssociation* association);
StatusCondition ASC_sendAbort(AscAssociation* association,
                              DulAbortClose close = DulAbortClose::afterPeer);

/// Closes the connection without a word to the peer; the parameters stay.
StatusCondition ASC_closeAssociation(AscAssociation* association);
StatusCondition ASC_freeAssociation(std::unique_ptr<AscAssociation>& association);

bool ASC_hasPendingData(const AscAssociation* association, int32_t seconds);

/// Waits at most `seconds` for data on any of them. On success those without are set to null.
bool ASC_pickReadableAssociation(std::span<AscAssociation*> associations, int32_t seconds);

void ASC_printConnectionParameters(const AscAssociation* association, std::ostream& out);

/// The peer's certificate in DER form; both give 0 when there is none.
uint32_t ASC_peerCertificateLength(const AscAssociation* association);
uint32_t ASC_copyPeerCertificate(const AscAssociation* association, std::span<std::byte> buffer);

}  // namespace zolpren
