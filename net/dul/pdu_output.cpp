/*
 * Builds outgoing PDUs and writes them to the association's connection. Association, reject,
 * release and abort PDUs are serialized into one buffer and pass through `writePdu`, which may
 * keep a copy. Data PDUs are cut to the peer's limit and sent as a separate head and body, so the
 * data is not copied together here. Both paths end in `writeAll`, which bounds how long the peer
 * may stall. If it stalls too long, the connection is dropped and the state becomes Sta1, so
 * callers must not count on either after a `DulCondWriteTimeout`.
 */
#include "net/dul/pdu_output.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "net/conditions.h"
#include "net/dul/transport_connection.h"
#include "net/pdu/pdu_build.h"
#include "net/pdu/pdu_write.h"
#include "support/platform/system_error.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

using Bytes = std::span<const std::byte>;

StatusCondition writeFailed(int error, std::string_view routine) {
  return StatusCondition::compose(
      DulCondTcpIoError,
      concat("TCP I/O Error (", systemErrorText(error), ") occurred in routine: ", routine));
}

StatusCondition writeInPieces(DcmSocketConnection& connection, Bytes head, Bytes body,
                              std::string_view routine) {
  while (!head.empty() || !body.empty()) {
    errno = 0;
    // While part of the head is left, head and body are offered in one write. Once it is gone, the
    // body goes alone.
    const int32_t count =
        head.empty() ? connection.writeBytes(body) : connection.writeGathered(head, body);
    // The time-out is checked first, since its count and `errno` would otherwise be reported as an
    // I/O error.
    if (connection.missedWriteTimeout()) return DulCondWriteTimeout;
    if (count < 0 && errno == EINTR) continue;
    // A write that makes no progress without naming an error is reported as EIO, so the loop
    // cannot spin on it.
    if (count <= 0) return writeFailed(errno != 0 ? errno : EIO, routine);

    const auto written = static_cast<size_t>(count);
    // A write may end anywhere. With a head of 12 and a body of 100 bytes, a count of 50 uses up
    // the head and 38 bytes of the body; a count of 5 leaves 7 bytes of head and the whole body.
    const size_t fromHead = std::min(written, head.size());
    head = head.subspan(fromHead);
    body = body.subspan(written - fromHead);
  }
  return StatusNormal;
}

/// Part of a PDU may be on its way, so the association is over: the connection is closed and the
/// association is back in Sta1.
StatusCondition giveUpOnStalledPeer(DulAssociation& association, std::string_view routine) {
  dropTransportConnection(association);
  association.state = DulState::sta1;
  return StatusCondition::compose(
      DulCondWriteTimeout,
      concat("DUL network write timeout: the peer took nothing for ", association.readTimeout,
             " seconds in routine: ", routine, "; connection closed"));
}

/// A peer that reads slowly but steadily is served: only one that takes nothing for the
/// association's time-out is given up on, however large the write.
StatusCondition writeAll(DulAssociation& association, Bytes head, Bytes body,
                         std::string_view routine) {
  if (!association.connection) return writeFailed(ENOTCONN, routine);
  DcmSocketConnection& connection = *association.connection;
  connection.setWriteTimeout(association.readTimeout);
  StatusCondition outcome = writeInPieces(connection, head, body, routine);
  // The flag is read and the time-out lifted while the connection still exists.
  // `giveUpOnStalledPeer` drops it, and the reference must not be used after that.
  const bool stalled = connection.missedWriteTimeout();
  connection.setWriteTimeout(std::nullopt);
  return stalled ? giveUpOnStalledPeer(association, routine) : outcome;
}

StatusCondition writePdu(DulAssociation& association, DulPduType type, Bytes pdu,
                         std::string_view routine) {
  // The comparison relies on the order of the type values: request, acceptance and rejection come
  // first. The copy is made before the write, so it is there even if the write fails.
  if (type <= DulPduType::associateRJ) keepCopyIfAsked(association, pdu);
  return writeAll(association, {}, pdu, routine);
}

// The PDU is built first, because its `wireSize()` sets the size of the buffer. Only the bytes
// that the serializer reports as written are sent, and a failure in any step before that sends
// nothing.
StatusCondition sendAssociatePdu(DulAssociation& association, DulPduType type,
                                 const DulServiceParameters& parameters, std::string_view routine) {
  DulAssociatePDU pdu;
  RETURN_IF_BAD(buildAssociatePDU(parameters, type, pdu));
  Buffer buffer;
  RETURN_IF_BAD(buffer.allocate(pdu.wireSize()));
  size_t size = 0;
  RETURN_IF_BAD(serializeAssociatePDU(pdu, buffer.bytes(), size));
  return writePdu(association, type, buffer.bytes().first(size), routine);
}

StatusCondition sendShortPdu(DulAssociation& association, const DulRejectReleaseAbortPDU& pdu,
                             std::string_view routine) {
  // `sizeof` does not evaluate its operand, so the array size is a compile-time constant although
  // `pdu` is a reference.
  std::array<std::byte, kPduHeaderSize + sizeof pdu.body> buffer{};
  size_t size = 0;
  RETURN_IF_BAD(streamRejectReleaseAbortPDU(pdu, buffer, size));
  return writePdu(association, pdu.type, std::span(buffer).first(size), routine);
}

}  // namespace

StatusCondition sendAssociationRQTCP(const DulServiceParameters& parameters,
                                     DulAssociation& association) {
  return sendAssociatePdu(association, DulPduType::associateRQ, parameters, "sendAssociationRQTCP");
}

StatusCondition ReplyAssociationTCP(const DulServiceParameters& parameters,
                                    DulAssociation& association) {
  return sendAssociatePdu(association, DulPduType::associateAC, parameters, "ReplyAssociationTCP");
}

StatusCondition sendAssociationRJTCP(DulRejectParameters reject, DulAssociation& association) {
  const auto pdu = buildRejectPDU(reject.result, reject.source, reject.reason);
  return sendShortPdu(association, pdu, "sendAssociationRJTCP");
}

StatusCondition sendAbortTCP(DulAbortParameters abort, DulAssociation& association) {
  const auto pdu = buildAbortPDU(abort.source, abort.reason, association.compatibilityMode);
  return sendShortPdu(association, pdu, "sendAbortTCP");
}

StatusCondition sendReleaseRQTCP(DulAssociation& association) {
  const auto pdu = buildReleaseRQPDU(association.compatibilityMode);
  return sendShortPdu(association, pdu, "sendReleaseRQTCP");
}

StatusCondition sendReleaseRPTCP(DulAssociation& association) {
  return sendShortPdu(association, buildReleaseRPPDU(), "sendReleaseRPTCP");
}

StatusCondition transmitPDataPDUs(DulAssociation& association, DulPdvList pdvs) {
  // A peer maximum of 0 means that the peer sets no limit, so our own largest value applies.
  const int64_t maxPDU = association.peerMaxPDU == 0 ? kLargestMaxPdu : association.peerMaxPDU;
  if (maxPDU <= kDataPduHeadSize) {
    return StatusCondition::compose(
        DulCondIllegalPduLength,
        concat("DUL Cannot send P-DATA PDU because receiver's max PDU size of ", maxPDU,
               " is illegal (must be > 12)"));
  }
  // The limit has to cover the head too. With a peer maximum of 112 and the head of 12, a PDV of
  // 250 bytes goes out as fragments of 100, 100 and 50.
  const auto longestFragment = static_cast<size_t>(maxPDU - kDataPduHeadSize);
  for (const DulPdvItem& pdv : pdvs) {
    Bytes rest = pdv.data;
    // The body runs at least once, so an empty PDV still sends a PDU and its last flag reaches the
    // peer.
    do {
      const Bytes fragment = rest.first(std::min(rest.size(), longestFragment));
      rest = rest.subspan(fragment.size());
      // Only the final fragment may carry the flag, and only if the PDV itself is marked last. On
      // the earlier ones it would end the message too soon.
      const bool last = pdv.last && rest.empty();
      // Each fragment travels in a PDU of its own. On a failure the fragments before it have
      // already been sent.
      RETURN_IF_BAD(
          writeDataPDU(association, buildDataPDU(fragment, pdv.type, pdv.contextID, last)));
    } while (!rest.empty());
  }
  return StatusNormal;
}

StatusCondition writeDataPDU(DulAssociation& association, const DulDataPDU& pdu) {
  std::array<std::byte, kDataPduHeadSize> head{};
  size_t size = 0;
  RETURN_IF_BAD(streamDataPDUHead(pdu, head, size));
  return writeAll(association, std::span(head).first(size), pdu.data, "writeDataPDU");
}

void keepCopyIfAsked(DulAssociation& association, std::span<const std::byte> pdu) {
  if (!association.keepsAssociatePDU) return;
  // The copy is optional: if there is no memory for it, it is left empty and the association goes
  // on.
  if (association.associatePDU.assign(pdu).bad()) association.associatePDU.reset();
}

}  // namespace zolpren
