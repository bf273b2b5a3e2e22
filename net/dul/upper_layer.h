#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>

#include "net/dul/records.h"
#include "net/pdu/service_parameters.h"
#include "support/base/buffer.h"
#include "support/base/status.h"

/// The services of the DICOM upper layer (PS3.8 7). Applications use them through the association
/// and DIMSE calls. A call that returns a condition gives `DulCondNullKey` for a null record and
/// `DulCondIllegalKey` for one without its tag; the others treat null as not connected.
namespace zolpren {

inline constexpr std::string_view kAcceptorMode = "AE ACCEPTOR";
inline constexpr std::string_view kRequestorMode = "AE REQUESTOR";
inline constexpr std::string_view kBothMode = "AE BOTH";

StatusCondition checkNetworkKey(const DulNetwork* network);
StatusCondition checkAssociationKey(const DulAssociation* association);

// The network.

/// `mode` is one of the three texts above. A `timeout` of 0 or less stands for 100 seconds.
StatusCondition DUL_OpenNetwork(std::string_view mode, int32_t port, int32_t timeout,
                                uint32_t options, std::unique_ptr<DulNetwork>& network);
StatusCondition DUL_CloseNetwork(std::unique_ptr<DulNetwork>& network);

/// A borrowed layer must outlive the network.
StatusCondition DUL_InstallTransportLayer(DulNetwork* network, DcmTransportLayer* layer);
StatusCondition DUL_InstallTransportLayer(DulNetwork* network,
                                          std::unique_ptr<DcmTransportLayer> layer);

int32_t DUL_listenSocketOf(const DulNetwork* network);
bool DUL_hasPendingConnection(const DulNetwork* network, int32_t seconds);

// Establishment. When the peer does not play its part the result is `DulCondUnexpectedPdu`,
// `DulCondPeerAborted` (also for a closed connection) or `DulCondReadTimeout`.

/// An association without a connection, which takes P-DATA of up to `maxPDU` bytes.
StatusCondition createAssociationRecord(const DulNetwork& network, std::string_view nodeName,
                                        uint32_t maxPDU,
                                        std::unique_ptr<DulAssociation>& association);

/// Connects and negotiates, waiting for the answer within the network's time-out; a peer that
/// lets it pass is sent an A-ABORT, and the result is `DulCondReadTimeout`. The answer, a rejection
/// too, is stored in `parameters`. After a failure there is no association.
StatusCondition DUL_RequestAssociation(const DulNetwork* network, DulServiceParameters& parameters,
                                       std::unique_ptr<DulAssociation>& association,
                                       bool keepPDU = false);

/// Waits for a connection as `mode` and `timeout` say, then for its request within the network's
/// time-out. The association stays with the caller also when that fails.
StatusCondition DUL_ReceiveAssociationRQ(const DulNetwork* network, DulBlockMode mode,
                                         int32_t timeout, DulServiceParameters& parameters,
                                         std::unique_ptr<DulAssociation>& association,
                                         bool keepPDU = false);
StatusCondition DUL_ConfirmAssociationRQ(DulAssociation* association,
                                         DulServiceParameters& parameters, bool keepPDU = false);
/// The result must be 1 or 2, the reason 1, 2, 3 or 7.
StatusCondition DUL_RefuseAssociationRQ(DulAssociation* association, DulRejectParameters reject,
                                        bool keepPDU = false);

// The end of an association.

/// Asks for a release and waits for the answer within the association's time-out. It is good only
/// when the release is complete, and otherwise fails as establishment does, but for two events:
///
/// `DulCondPDataArrived`: data crossed the request. Take it or leave it, and call again. Should the
/// answer come while the data is taken, that read says `DulCondPeerConfirmedRelease`.
///
/// `DulCondPeerRequestedRelease`: both sides asked at once. The requestor of the association calls
/// `DUL_ConfirmRelease` and then this again. The acceptor calls this again, is told the same once
/// its own request has been answered, and ends with `DUL_ConfirmRelease`.
StatusCondition DUL_RequestRelease(DulAssociation* association);
StatusCondition DUL_ConfirmRelease(DulAssociation* association);

/// Sends an abort and, unless asked to close at once, waits within the association's time-out for
/// the peer to close; then closes. An association that has ended, or that awaits only its close, is
/// closed without a new abort.
StatusCondition DUL_SendAbort(DulAssociation* association,
                              DulAbortClose close = DulAbortClose::afterPeer);

/// Closes the connection, if there still is one, and frees the record.
StatusCondition DUL_CloseAssociation(std::unique_ptr<DulAssociation>& association);

// Data.

StatusCondition DUL_SendPDVs(DulAssociation* association, DulPdvList pdvs);

/// Reads the next PDU. `DulCondPDataArrived` says that `DUL_AdvancePDV` has PDVs to give. A PDU
/// that has no place in the present state aborts the association: `DulCondUnexpectedPdu`. After
/// `DulCondReadTimeout` the call may be repeated. The answer to our release request gives
/// `DulCondPeerConfirmedRelease`; whatever the peer does after our abort or our answer to its
/// release gives `DulCondPeerAborted`, and so does a timed read that outlasts the ARTIM timer
/// meanwhile, which closes the connection. Both leave nothing to do but close.
StatusCondition DUL_ReceivePDVs(DulAssociation* association, DulBlockMode mode, int32_t timeout);

/// Gives the next PDV of the PDU last read, or `DulCondNoPdvs`.
StatusCondition DUL_AdvancePDV(DulAssociation* association, DulPdvItem& pdv);

// Queries and settings.

enum class DulAssociationParameter : int32_t { peerMaxPDU = 0 };
enum class DulValueKind : int32_t { integer = 0, text = 1 };

/// An unknown parameter leaves the buffer as it is.
StatusCondition DUL_getAssociationParameter(const DulAssociation* association,
                                            DulAssociationParameter parameter, DulValueKind kind,
                                            std::span<std::byte> buffer);

/// An integer needs a buffer of exactly its size, a text one with room for its terminator too.
StatusCondition copyParameterValue(std::span<const std::byte> value, DulValueKind kind,
                                   DulValueKind requestedKind, std::span<std::byte> buffer);

DcmSocketConnection* DUL_connectionOf(const DulAssociation* association);
bool DUL_hasPendingData(const DulAssociation* association, int32_t seconds);
void DUL_printConnectionParameters(const DulAssociation* association, std::ostream& out);
uint32_t DUL_peerCertificateLength(const DulAssociation* association);
uint32_t DUL_copyPeerCertificate(const DulAssociation* association, std::span<std::byte> buffer);

void DUL_keepAssociatePDU(DulAssociation* association);
/// The copy that was kept, possibly empty. No further one is kept.
Buffer DUL_takeAssociatePDU(DulAssociation* association);

void DUL_setCompatibilityMode(DulAssociation* association, uint32_t mode);

/// Traces the A-ASSOCIATE PDUs on the console.
void DUL_SetDebugOutput(bool on);

}  // namespace zolpren
