// Making, checking, querying and freeing networks and associations.

#include <algorithm>
#include <utility>

#include "net/conditions.h"
#include "net/dul/hand_over.h"
#include "net/dul/state_machine.h"
#include "net/dul/transport_connection.h"
#include "net/dul/upper_layer.h"
#include "net/pdu/pdu_build.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

// Takes the place of a time-out of zero or less, so a network made here has a positive read
// time-out.
constexpr int32_t kDefaultReadTimeout = 100;

// A mode has to equal one of these names in full; anything else is refused as an illegal
// parameter.
constexpr std::pair<std::string_view, DulNetworkRole> kModes[] = {
    {kAcceptorMode, DulNetworkRole::acceptor},
    {kRequestorMode, DulNetworkRole::requestor},
    {kBothMode, DulNetworkRole::both},
};

// Works for any record with a `tag` member and a `kTag` constant. The null test has to come first,
// because the tag is read through the pointer.
template <class Record>
StatusCondition checkKey(const Record* record) {
  if (!record) return DulCondNullKey;
  return record->tag == Record::kTag ? StatusNormal : DulCondIllegalKey;
}

// Sets `network` only once a mode has matched, so after an unknown mode the caller's pointer is as
// it was.
StatusCondition createNetworkRecord(std::string_view mode, int32_t timeout, uint32_t options,
                                    std::unique_ptr<DulNetwork>& network) {
  for (const auto& [name, role] : kModes) {
    if (name != mode) continue;
    network = std::make_unique<DulNetwork>();
    network->role = role;
    // 30 stays 30, while 0 and -1 both become 100.
    network->readTimeout = timeout > 0 ? timeout : kDefaultReadTimeout;
    network->options = options;
    return StatusNormal;
  }
  return StatusCondition::compose(DulCondIllegalParameter,
                                  concat("Unrecognized Network Mode: ", mode));
}

}  // namespace

StatusCondition checkNetworkKey(const DulNetwork* network) { return checkKey(network); }

StatusCondition checkAssociationKey(const DulAssociation* association) {
  return checkKey(association);
}

// Empties the caller's pointer first and fills it last, so a failure at either step leaves it
// null. The half-made record then dies with `created`.
StatusCondition DUL_OpenNetwork(std::string_view mode, int32_t port, int32_t timeout,
                                uint32_t options, std::unique_ptr<DulNetwork>& network) {
  network.reset();
  std::unique_ptr<DulNetwork> created;
  RETURN_IF_BAD(createNetworkRecord(mode, timeout, options, created));
  RETURN_IF_BAD(initializeNetworkTCP(*created, port));
  network = std::move(created);
  return StatusNormal;
}

// The pointer is null after a successful close, so closing again returns DulCondNullKey. The
// listener is shut down while its record still exists.
StatusCondition DUL_CloseNetwork(std::unique_ptr<DulNetwork>& network) {
  RETURN_IF_BAD(checkNetworkKey(network.get()));
  network->listener.shutDown();
  network.reset();
  collectServedChildren();
  return StatusNormal;
}

// The network only borrows `layer` here, so the caller must keep it alive as long as the network
// may use it.
StatusCondition DUL_InstallTransportLayer(DulNetwork* network, DcmTransportLayer* layer) {
  if (!network || !layer) return DulCondNullKey;
  // Drops a layer that the network owned before, except when that same layer is being installed
  // again: freeing it would leave `transportLayer` dangling.
  if (layer != network->ownedTransportLayer.get()) network->ownedTransportLayer.reset();
  network->transportLayer = layer;
  return StatusNormal;
}

// Ownership moves only after the borrowing overload has accepted both pointers. A null layer is
// therefore refused before the network's present layer is touched.
StatusCondition DUL_InstallTransportLayer(DulNetwork* network,
                                          std::unique_ptr<DcmTransportLayer> layer) {
  RETURN_IF_BAD(DUL_InstallTransportLayer(network, layer.get()));
  network->ownedTransportLayer = std::move(layer);
  return StatusNormal;
}

int32_t DUL_listenSocketOf(const DulNetwork* network) {
  return network ? network->listener.descriptor() : kNoSocket;
}

bool DUL_hasPendingConnection(const DulNetwork* network, int32_t seconds) {
  return network && waitForConnection(*network, seconds);
}

// Replaces `association` only at the end, so a failed buffer allocation leaves the caller's
// pointer unchanged.
StatusCondition createAssociationRecord(const DulNetwork& network, std::string_view nodeName,
                                        uint32_t maxPDU,
                                        std::unique_ptr<DulAssociation>& association) {
  auto created = std::make_unique<DulAssociation>();
  // The buffer is allocated with the same `maxPDU` that becomes `receiveLimit` below; keep the two
  // in step.
  RETURN_IF_BAD(created->fragmentBuffer.allocate(maxPDU));
  created->isRequestor = network.requests();
  // A longer name is cut without an error; an empty one is allowed.
  created->remoteNode = nodeName.substr(0, kLongestAddress);
  created->state = network.initialState;
  created->readTimeout = network.readTimeout;
  created->receiveLimit = maxPDU;
  association = std::move(created);
  return StatusNormal;
}

// Takes no step of the state machine, so a release or an abort has to be asked for beforehand.
StatusCondition DUL_CloseAssociation(std::unique_ptr<DulAssociation>& association) {
  RETURN_IF_BAD(checkAssociationKey(association.get()));
  association.reset();
  return StatusNormal;
}

StatusCondition DUL_getAssociationParameter(const DulAssociation* association,
                                            DulAssociationParameter parameter, DulValueKind kind,
                                            std::span<std::byte> buffer) {
  RETURN_IF_BAD(checkAssociationKey(association));
  if (parameter != DulAssociationParameter::peerMaxPDU) return StatusNormal;
  // The peer's limit is the one announced by the other side: a requestor reads the acceptor's
  // value, an acceptor the requestor's.
  const uint32_t value =
      association->isRequestor ? association->acceptorMaxPDU : association->requestorMaxPDU;
  // The value goes out as its four bytes in host order, so the caller must ask for an integer and
  // pass a buffer of exactly four bytes.
  return copyParameterValue(std::as_bytes(std::span(&value, 1)), DulValueKind::integer, kind,
                            buffer);
}

// Both the kind and the size are checked before the first write, so a refused call leaves the
// buffer untouched.
StatusCondition copyParameterValue(std::span<const std::byte> value, DulValueKind kind,
                                   DulValueKind requestedKind, std::span<std::byte> buffer) {
  if (kind != requestedKind) return DulCondWrongDataType;
  if (kind == DulValueKind::text) {
    // Text needs one byte more for the terminating zero: five characters fit in six bytes but not
    // in five. Other kinds must match the size exactly.
    if (buffer.size() <= value.size()) return DulCondInsufficientBufferSpace;
    buffer[value.size()] = std::byte{0};
  } else if (buffer.size() != value.size()) {
    return DulCondIncorrectBufferSpace;
  }
  std::ranges::copy(value, buffer.begin());
  return StatusNormal;
}

// The result is borrowed from the association. It is null both for a null association and for one
// without a connection, which lets the functions below test one pointer for both cases.
DcmSocketConnection* DUL_connectionOf(const DulAssociation* association) {
  return association ? association->connection.get() : nullptr;
}

bool DUL_hasPendingData(const DulAssociation* association, int32_t seconds) {
  DcmSocketConnection* connection = DUL_connectionOf(association);
  return connection && connection->isDataAvailable(seconds);
}

void DUL_printConnectionParameters(const DulAssociation* association, std::ostream& out) {
  if (const auto* connection = DUL_connectionOf(association)) connection->printParameters(out);
}

uint32_t DUL_peerCertificateLength(const DulAssociation* association) {
  const DcmSocketConnection* connection = DUL_connectionOf(association);
  return connection ? connection->peerCertificateLength() : 0;
}

uint32_t DUL_copyPeerCertificate(const DulAssociation* association, std::span<std::byte> buffer) {
  const DcmSocketConnection* connection = DUL_connectionOf(association);
  return connection ? connection->copyPeerCertificate(buffer) : 0;
}

void DUL_keepAssociatePDU(DulAssociation* association) {
  if (association) association->keepsAssociatePDU = true;
}

// Moves the kept PDU out to the caller and clears the wish to keep one, so DUL_keepAssociatePDU
// must be called again before another is wanted.
Buffer DUL_takeAssociatePDU(DulAssociation* association) {
  if (!association) return {};
  association->keepsAssociatePDU = false;
  return std::move(association->associatePDU);
}

void DUL_setCompatibilityMode(DulAssociation* association, uint32_t mode) {
  if (association) association->compatibilityMode = mode;
}

void DUL_SetDebugOutput(bool on) {
  setStateMachineDebug(on);
  setConstructDebug(on);
}

}  // namespace zolpren
