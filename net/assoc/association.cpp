/*
 * Manages associations on top of the DUL calls, for the requesting and the accepting side. A
 * requestor calls ASC_requestAssociation; an acceptor calls ASC_awaitAssociation and then confirms
 * or refuses. AscParameters holds our own and the peer's values, which are copied into the service
 * parameters before a DUL call and out of them afterwards. The association owns these parameters,
 * the upper layer handle and the send buffer, and the buffer is sized once the association has
 * been accepted. Release and abort leave the handle in place, so closing and freeing are separate
 * steps.
 */
#include "net/assoc/association.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/uid/uids.h"
#include "net/dul/upper_layer.h"
#include "net/options.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

std::string_view modeOf(AscNetworkRole role) {
  switch (role) {
    case AscNetworkRole::acceptor: return kAcceptorMode;
    case AscNetworkRole::requestor: return kRequestorMode;
    case AscNetworkRole::both: return kBothMode;
  }
  return "unknown";
}

// Covers both a null association and one without a connection, so callers need a single check.
DulAssociation* upperLayerOf(const AscAssociation* association) {
  return association ? association->upperLayer.get() : nullptr;
}

// Called after the DUL operation whether it succeeded or not, so the caller also gets the PDU of a
// failed attempt. The DUL call must have been told to keep a copy, which is why each caller passes
// it `pduCopy != nullptr`.
void handOutCopy(const AscAssociation& association, Buffer* pduCopy) {
  if (pduCopy) *pduCopy = DUL_takeAssociatePDU(association.upperLayer.get());
}

// The size is stored as a signed number; the cast restores the bits that the peer sent before they
// are tested for the marker.
bool peerAsksForCompatibility(const AscParameters& parameters) {
  return hasPeerMarker(static_cast<uint32_t>(parameters.theirMaxPDUReceiveSize));
}

uint32_t ourMarkerValue() { return dulCompatibilityFlags.get() | kPeerMarker; }

// Turns the peer's PDU limit into the length of the data we put into one PDV, which is the limit
// less the head of the PDU. An odd limit is lowered, not raised, so that it is still respected:
// 16385 is treated as 16384.
int32_t sendPDVLengthFor(int32_t peerMaxPDU) {
  constexpr int32_t kFallback = kSmallestMaxPdu - kDataPduHeadSize;
  constexpr int32_t kShortestUseful = 12;
  constexpr std::string_view kWarning = "ASSOC: Warning: PDV send length ";

  // Zero is how a peer announces that it has no limit, and a size too large for int32_t arrives as
  // a negative number. Both get our own largest size.
  if (peerMaxPDU < 1 || peerMaxPDU > kLargestMaxPdu) peerMaxPDU = kLargestMaxPdu;
  if (peerMaxPDU % 2 != 0) {
    printErrorLine(kWarning, peerMaxPDU, " is odd (using ", peerMaxPDU - 1, ")");
    --peerMaxPDU;
  }
  const int32_t length = peerMaxPDU - kDataPduHeadSize;
  // A limit that leaves fewer than 12 bytes gives the fallback length instead. If it leaves at
  // least 1 byte, splitting the PDVs is left to DUL, as the warning says.
  if (length >= kShortestUseful) return length;
  if (length < 1) {
    printErrorLine(kWarning, length, " (using default)");
  } else {
    printErrorLine(kWarning, "too small, using DUL to split larger PDVs.");
  }
  return kFallback;
}

// Needs theirMaxPDUReceiveSize to be set already. The length and the buffer are set together, so
// the buffer always has room for one PDV of that length.
StatusCondition prepareSending(AscAssociation& association) {
  association.sendPDVLength = sendPDVLengthFor(association.parameters->theirMaxPDUReceiveSize);
  return association.sendBuffer.allocate(static_cast<size_t>(association.sendPDVLength));
}

// The peer's size comes first, because both the marker test and prepareSending read it. If the
// buffer cannot be allocated, the peer's implementation names and the requested contexts are not
// updated.
StatusCondition takeOverAcceptance(AscAssociation& association) {
  AscParameters& parameters = *association.parameters;
  DulServiceParameters& service = parameters.service;
  parameters.theirMaxPDUReceiveSize = static_cast<int32_t>(service.peerMaxPDU);
  if (peerAsksForCompatibility(parameters)) {
    DUL_setCompatibilityMode(association.upperLayer.get(), ourMarkerValue());
    if (parameters.modeCallback) parameters.modeCallback->notify(service.peerMaxPDU);
  }
  RETURN_IF_BAD(prepareSending(association));
  parameters.theirImplementationClassUID = service.calledImplementationClassUID;
  parameters.theirImplementationVersionName = service.calledImplementationVersionName;
  return updateRequestedContexts(service);
}

// Returns the first match in the order of the accepted contexts. Context IDs are odd numbers in
// DICOM, so 0 is free to mean that there is none.
uint8_t firstAcceptedId(const AscAssociation* association, std::string_view abstractSyntax,
                        const auto& suits) {
  if (!association || !association->parameters) return 0;
  for (const DulContextItem& context : association->parameters->service.acceptedContexts) {
    if (context.result == ContextResult::acceptance && context.abstractSyntax == abstractSyntax &&
        suits(context.acceptedTransferSyntax)) {
      return context.contextID;
    }
  }
  return 0;
}

}  // namespace

StatusCondition ASC_openNetwork(AscNetworkRole role, int32_t port, int32_t timeout,
                                std::unique_ptr<AscNetwork>& network, uint32_t options) {
  std::unique_ptr<DulNetwork> upperLayer;
  // The caller's network is replaced only after DUL has opened, so a failure leaves it as it was.
  RETURN_IF_BAD(DUL_OpenNetwork(modeOf(role), port, timeout, options, upperLayer));
  network = std::make_unique<AscNetwork>(AscNetwork{role, port, std::move(upperLayer)});
  return StatusNormal;
}

// A null network counts as closed. When DUL reports a failure, the network object is kept, and the
// caller can still use it.
StatusCondition ASC_closeNetwork(std::unique_ptr<AscNetwork>& network) {
  if (network) RETURN_IF_BAD(DUL_CloseNetwork(network->upperLayer));
  network.reset();
  return StatusNormal;
}

StatusCondition ASC_installTransportLayer(AscNetwork* network, DcmTransportLayer* layer) {
  if (!network) return AscCondNullKey;
  return DUL_InstallTransportLayer(network->upperLayer.get(), layer);
}

// Hands ownership on to DUL. With a null network the layer is destroyed when the call returns, so
// the caller has lost it in either case.
StatusCondition ASC_installTransportLayer(AscNetwork* network,
                                          std::unique_ptr<DcmTransportLayer> layer) {
  if (!network) return AscCondNullKey;
  return DUL_InstallTransportLayer(network->upperLayer.get(), std::move(layer));
}

bool ASC_hasPendingAssociation(const AscNetwork* network, int32_t seconds) {
  return network && DUL_hasPendingConnection(network->upperLayer.get(), seconds);
}

StatusCondition ASC_requestAssociation(const AscNetwork* network,
                                       std::unique_ptr<AscParameters>& parameters,
                                       std::unique_ptr<AscAssociation>& association,
                                       Buffer* pduCopy) {
  // These checks come before the parameters are moved, so after either failure the caller still
  // owns them.
  if (!network || !parameters) return AscCondNullKey;
  if (ASC_presentationContextCount(*parameters) == 0) {
    return StatusCondition::compose(
        AscCondCodingError,
        "ASC Coding error in ASC_requestAssociation: missing presentation contexts");
  }
  // This reference stays valid when the parameters move into the association below, since only the
  // pointer changes hands.
  DulServiceParameters& service = parameters->service;
  service.maxPDU = static_cast<uint32_t>(parameters->ourMaxPDUReceiveSize);
  service.callingImplementationClassUID = parameters->ourImplementationClassUID;
  service.callingImplementationVersionName = parameters->ourImplementationVersionName;

  auto created = std::make_unique<AscAssociation>();
  created->parameters = std::move(parameters);
  // The association is handed out before the request is made. After a refusal the caller therefore
  // finds the parameters, with whatever DUL stored in them, in the association, and its own
  // pointer is null.
  association = std::move(created);
  StatusCondition outcome = DUL_RequestAssociation(network->upperLayer.get(), service,
                                                   association->upperLayer, pduCopy != nullptr);
  handOutCopy(*association, pduCopy);
  // A bad status may also come from the steps after the peer's acceptance. The association then
  // still holds its upper layer handle and has to be closed.
  return outcome.good() ? takeOverAcceptance(*association) : outcome;
}

uint8_t ASC_findAcceptedContextIdForSyntax(const AscAssociation* association,
                                           std::string_view abstractSyntax) {
  return firstAcceptedId(association, abstractSyntax, [](std::string_view) { return true; });
}

// Falls back in stages, each searching all accepted contexts. If the wanted syntax is missing and
// context 1 has implicit and context 3 explicit big endian, the answer is 3. The last stage takes
// any transfer syntax, so the caller must look up which one the returned context uses.
uint8_t ASC_findAcceptedContextId(const AscAssociation* association,
                                  std::string_view abstractSyntax,
                                  std::string_view transferSyntax) {
  const auto firstWith = [&](const auto&... wanted) {
    return firstAcceptedId(association, abstractSyntax, [&](std::string_view accepted) {
      return ((accepted == wanted) || ...);
    });
  };
  uint8_t id = firstWith(transferSyntax);
  if (id == 0) id = firstWith(uid::LittleEndianExplicit, uid::BigEndianExplicit);
  if (id == 0) id = firstWith(uid::LittleEndianImplicit);
  return id != 0 ? id : ASC_findAcceptedContextIdForSyntax(association, abstractSyntax);
}

StatusCondition ASC_awaitAssociation(const AscNetwork* network,
                                     std::unique_ptr<AscAssociation>& association,
                                     int32_t maxReceivePDUSize, Buffer* pduCopy,
                                     bool useSecureLayer, DulBlockMode mode, int32_t timeout) {
  if (!network) return AscCondNullKey;
  // Replaces the caller's association before anything is received, so one exists even when a later
  // step fails.
  association = std::make_unique<AscAssociation>();
  RETURN_IF_BAD(ASC_createAssociationParameters(association->parameters, maxReceivePDUSize));
  AscParameters& parameters = *association->parameters;
  RETURN_IF_BAD(ASC_setUseSecureTransport(&parameters, useSecureLayer));

  DulServiceParameters& service = parameters.service;
  StatusCondition outcome =
      DUL_ReceiveAssociationRQ(network->upperLayer.get(), mode, timeout, service,
                               association->upperLayer, pduCopy != nullptr);
  // Without the handle, this process can no longer use the connection through the association, and
  // the other calls treat it as having none. It happens before the copy is taken, which then gets
  // a null handle.
  if (outcome == DulCondChildProcessStarted) association->upperLayer.reset();
  handOutCopy(*association, pduCopy);
  // Compares with StatusNormal instead of asking for good(), so the status of a started child
  // process also ends here and reaches the caller.
  if (outcome != StatusNormal) return outcome;

  // The peer is the calling side here, whereas takeOverAcceptance reads the called fields. The
  // send length is not set until ASC_confirmAssociation.
  parameters.theirImplementationClassUID = service.callingImplementationClassUID;
  parameters.theirImplementationVersionName = service.callingImplementationVersionName;
  parameters.theirMaxPDUReceiveSize = static_cast<int32_t>(service.peerMaxPDU);
  return StatusNormal;
}

// Expects the peer's size from ASC_awaitAssociation. If that carries the marker, the field for our
// maximum PDU size is used to send our flags and marker instead of a size.
StatusCondition ASC_confirmAssociation(AscAssociation* association, Buffer* pduCopy) {
  if (!upperLayerOf(association)) return AscCondNullKey;
  AscParameters& parameters = *association->parameters;
  DulServiceParameters& service = parameters.service;
  service.maxPDU = peerAsksForCompatibility(parameters)
                       ? ourMarkerValue()
                       : static_cast<uint32_t>(parameters.ourMaxPDUReceiveSize);
  service.calledImplementationClassUID = parameters.ourImplementationClassUID;
  service.calledImplementationVersionName = parameters.ourImplementationVersionName;

  StatusCondition outcome =
      DUL_ConfirmAssociationRQ(association->upperLayer.get(), service, pduCopy != nullptr);
  handOutCopy(*association, pduCopy);
  // The send buffer is allocated after the confirmation has gone out, so a bad status here can
  // concern an association that the peer already regards as accepted.
  return outcome.good() ? prepareSending(*association) : outcome;
}

// Narrows the three enum values to the single bytes that DUL takes. The association and its handle
// remain, and the caller still has to close and free them.
StatusCondition ASC_refuseAssociation(AscAssociation* association,
                                      const AscRejectParameters& reject, Buffer* pduCopy) {
  if (!upperLayerOf(association)) return AscCondNullKey;
  const DulRejectParameters bytes{static_cast<uint8_t>(reject.result),
                                  static_cast<uint8_t>(reject.source),
                                  static_cast<uint8_t>(reject.reason)};
  StatusCondition outcome =
      DUL_RefuseAssociationRQ(association->upperLayer.get(), bytes, pduCopy != nullptr);
  handOutCopy(*association, pduCopy);
  return outcome;
}

// Waits up to `seconds` for something to arrive from the peer, then closes the association
// whatever the outcome of the wait.
StatusCondition ASC_closeAcceptedAssociation(AscAssociation* association, int32_t seconds) {
  ASC_hasPendingData(association, seconds);
  return ASC_closeAssociation(association);
}

StatusCondition ASC_requestRelease(AscAssociation* association) {
  if (!upperLayerOf(association)) return AscCondNullKey;
  return DUL_RequestRelease(association->upperLayer.get());
}

StatusCondition ASC_confirmRelease(AscAssociation* association) {
  if (!upperLayerOf(association)) return AscCondNullKey;
  return DUL_ConfirmRelease(association->upperLayer.get());
}

StatusCondition ASC_sendAbort(AscAssociation* association, DulAbortClose close) {
  if (!upperLayerOf(association)) return AscCondNullKey;
  return DUL_SendAbort(association->upperLayer.get(), close);
}

// An association without a handle counts as closed and gives success, unlike in the release and
// abort calls. DUL gets the owning pointer itself, not a borrowed one.
StatusCondition ASC_closeAssociation(AscAssociation* association) {
  if (!upperLayerOf(association)) return StatusNormal;
  return DUL_CloseAssociation(association->upperLayer);
}

// Destroys the parameters, the send buffer and any handle that is left. It sends no release or
// abort of its own, so those belong before it.
StatusCondition ASC_freeAssociation(std::unique_ptr<AscAssociation>& association) {
  association.reset();
  return StatusNormal;
}

bool ASC_hasPendingData(const AscAssociation* association, int32_t seconds) {
  return DUL_hasPendingData(upperLayerOf(association), seconds);
}

// Sets the entries that have nothing to read to null, in place: if only the second of three is
// readable, the span becomes null, second, null. The caller needs its own copy of the pointers to
// wait again. When the function returns false, the span is unchanged.
bool ASC_pickReadableAssociation(std::span<AscAssociation*> associations, int32_t seconds) {
  std::vector<DcmSocketConnection*> connections;
  for (const AscAssociation* association : associations) {
    // One connection is added for each association, null ones included, so that both lists keep
    // the same indexes for the loop below.
    connections.push_back(DUL_connectionOf(upperLayerOf(association)));
  }
  if (!DcmSocketConnection::selectReadable(connections, seconds)) return false;
  for (size_t i = 0; i < associations.size(); ++i) {
    if (!connections[i]) associations[i] = nullptr;
  }
  return true;
}

// Like the certificate calls below, this passes a null handle on to DUL when there is no
// association or no connection.
void ASC_printConnectionParameters(const AscAssociation* association, std::ostream& out) {
  DUL_printConnectionParameters(upperLayerOf(association), out);
}

uint32_t ASC_peerCertificateLength(const AscAssociation* association) {
  return DUL_peerCertificateLength(upperLayerOf(association));
}

uint32_t ASC_copyPeerCertificate(const AscAssociation* association, std::span<std::byte> buffer) {
  return DUL_copyPeerCertificate(upperLayerOf(association), buffer);
}

}  // namespace zolpren
