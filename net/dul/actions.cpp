#include "net/dul/actions.h"

#include <atomic>

#include "net/conditions.h"
#include "net/dul/negotiation.h"
#include "net/dul/pdu_input.h"
#include "net/dul/pdu_output.h"
#include "net/dul/transport_connection.h"
#include "net/options.h"
#include "net/pdu/pdu_parse.h"
#include "support/text/format.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

constexpr DulAbortParameters kAbortByUser{};
/// From the service provider, because of an unexpected PDU (PS3.8 9.3.8).
constexpr DulAbortParameters kAbortForUnexpectedPdu{.source = 2, .reason = 2};

constinit std::atomic<bool> stateMachineDebug = false;

DulAssociation& enterNextState(const DulStep& step) {
  step.association.state = step.next;
  return step.association;
}

DulServiceParameters* serviceParametersOf(const DulStep& step) {
  const auto* parameters = std::get_if<DulServiceParameters*>(&step.parameters);
  return parameters ? *parameters : nullptr;
}

void startArtim(DulAssociation& association) { association.artimStart = Deadline::Clock::now(); }

void stopArtim(DulAssociation& association) { association.artimStart.reset(); }

/// A body is read in the mode of its header, so that a peer cannot stall a timed read by stopping
/// between the two.
StatusCondition readBody(DulAssociation& association, std::span<std::byte> buffer,
                         DulPduHeader& header) {
  return fetchPDUBody(association, association.input.mode, kAssociationTimeout, buffer, header);
}

/// Reads a rejection, a release or an abort. Bytes that its body lacks are 0.
StatusCondition readShortPdu(DulAssociation& association, DulRejectReleaseAbortPDU& pdu) {
  auto& buffer = association.input.shortBody;
  RETURN_IF_BAD(readBody(association, buffer, pdu));
  PduReader body{std::span(buffer).first(pdu.length)};
  for (uint8_t& byte : pdu.body) {
    byte = body.read<uint8_t>();
  }
  return StatusNormal;
}

StatusCondition dropShortPdu(DulAssociation& association) {
  DulRejectReleaseAbortPDU pdu;
  return readShortPdu(association, pdu);
}

/// Reads a release request or an abort, and passes on the peer marker if it carries one.
StatusCondition readMarkedPdu(DulAssociation& association) {
  DulRejectReleaseAbortPDU pdu;
  RETURN_IF_BAD(readShortPdu(association, pdu));
  if (!association.peerMarkerCallback || pdu.length != pdu.body.size()) return StatusNormal;

  const auto& body = pdu.body;
  const std::array marker =
      pdu.type == DulPduType::abort ? std::array{pdu.reserved, body[0], body[1], body[3]} : body;
  const auto value = PduReader(std::as_bytes(std::span(marker))).read<uint32_t>();
  if (hasPeerMarker(value)) association.peerMarkerCallback->notify(value);
  return StatusNormal;
}

StatusCondition readAssociatePdu(DulAssociation& association, DulPduType type,
                                 std::string_view name, Buffer& bytes) {
  DulPduHeader header;
  RETURN_IF_BAD(
      readWholePDU(association, association.input.mode, kAssociationTimeout, bytes, header));
  if (stateMachineDebug) dumpPDUBytes(name, bytes.bytes());
  if (header.type != type) return DulCondUnexpectedPdu;
  keepCopyIfAsked(association, bytes.bytes());
  return StatusNormal;
}

void keepRejectionIfAsked(DulAssociation& association, const DulPduHeader& header) {
  std::array<std::byte, kPduHeaderSize + sizeof association.input.shortBody> bytes{};
  PduWriter out(bytes);
  out.writeHeader(header);
  out.put(std::span(association.input.shortBody).first(header.length));
  keepCopyIfAsked(association, std::span(bytes).first(out.written()));
}

/// An abort answers whatever the peer was saying, so the PDU in hand, if there is one, is dropped
/// rather than read as the next event and answered again.
StatusCondition sendAbort(const DulAbortParameters& abort, DulAssociation& association) {
  association.input.dropPending();
  return sendAbortTCP(abort, association);
}

StatusCondition checkPdvLengths(std::span<const std::byte> body) {
  if (body.empty()) {
    return StatusCondition::compose(DulCondIllegalPdu,
                                    "PDU without any PDVs encountered. In DT_2_IndicatePData.  "
                                    "This probably indicates a  malformed P DATA PDU.");
  }
  PduReader pdvs(body);
  for (int32_t count = 1; !pdvs.atEnd(); ++count) {
    if (decodePdvItem(pdvs)) continue;
    return StatusCondition::compose(
        DulCondIllegalPdu,
        formatText("PDV lengths don't add up correctly: %d PDVs. This probably indicates a "
                   "malformed P-DATA PDU. PDU type is %02x.",
                   count, toUnderlying(DulPduType::data)));
  }
  return StatusNormal;
}

}  // namespace

void setStateMachineDebug(bool on) { stateMachineDebug = on; }

StatusCondition DUL_actionAE1(const DulStep& step) {
  const DulServiceParameters* parameters = serviceParametersOf(step);
  if (!step.network || !parameters) return DulCondNullKey;
  DulAssociation& association = enterNextState(step);
  association.isRequestor = true;
  association.input = {};
  return openTCPConnection(*step.network, *parameters, association);
}

StatusCondition DUL_actionAE2(const DulStep& step) {
  const DulServiceParameters* parameters = serviceParametersOf(step);
  if (!parameters) return DulCondNullKey;
  return sendAssociationRQTCP(*parameters, enterNextState(step));
}

StatusCondition DUL_actionAE3(const DulStep& step) {
  DulServiceParameters* parameters = serviceParametersOf(step);
  if (!parameters) return DulCondNullKey;
  Buffer bytes;
  RETURN_IF_BAD(
      readAssociatePdu(step.association, DulPduType::associateAC, "Associate Accept", bytes));
  DulAssociatePDU pdu;
  if (const StatusCondition parsed = parseAssociate(bytes.bytes(), pdu); parsed.bad()) {
    return DIMSE_wrapCondition(DulCondIllegalPdu, parsed);
  }
  RETURN_IF_BAD(storeAssociateAcceptance(pdu, *parameters));

  DulAssociation& association = enterNextState(step);
  association.acceptorMaxPDU = parameters->peerMaxPDU;
  association.peerMaxPDU = parameters->peerMaxPDU;
  return StatusNormal;
}

StatusCondition DUL_actionAE4(const DulStep& step) {
  DulServiceParameters* parameters = serviceParametersOf(step);
  if (!parameters) return DulCondNullKey;
  // A request that crosses ours comes here too, and is seldom short enough to be read.
  if (step.association.input.header.type == DulPduType::associateRQ) return DulCondUnexpectedPdu;
  DulRejectReleaseAbortPDU pdu;
  RETURN_IF_BAD(readShortPdu(step.association, pdu));
  if (pdu.type != DulPduType::associateRJ) return DulCondUnexpectedPdu;

  keepRejectionIfAsked(step.association, pdu);
  parameters->result = pdu.body[1];
  parameters->resultSource = pdu.body[2];
  parameters->diagnostic = pdu.body[3];
  dropTransportConnection(enterNextState(step));
  return DulCondAssociationRejected;
}

StatusCondition DUL_actionAE5(const DulStep& step) {
  DulAssociation& association = enterNextState(step);
  association.isRequestor = false;
  association.input = {};
  return StatusNormal;
}

StatusCondition DUL_actionAE6(const DulStep& step) {
  DulServiceParameters* parameters = serviceParametersOf(step);
  if (!parameters) return DulCondNullKey;
  DulAssociation& association = step.association;
  stopArtim(association);
  Buffer bytes;
  RETURN_IF_BAD(readAssociatePdu(association, DulPduType::associateRQ, "Associate Request", bytes));
  DulAssociatePDU pdu;
  if (StatusCondition parsed = parseAssociate(bytes.bytes(), pdu); parsed.bad()) {
    // Such a peer is owed a rejection, which can be sent only from Sta3.
    if (parsed == DulCondUnsupportedPeerProtocol) association.state = DulState::sta3;
    return parsed;
  }
  RETURN_IF_BAD(storeAssociateRequest(pdu, *parameters));

  association.requestorMaxPDU = parameters->peerMaxPDU;
  association.peerMaxPDU = parameters->peerMaxPDU;
  association.state = DulState::sta3;
  return StatusNormal;
}

StatusCondition DUL_actionAE7(const DulStep& step) {
  const DulServiceParameters* parameters = serviceParametersOf(step);
  if (!parameters) return DulCondNullKey;
  return ReplyAssociationTCP(*parameters, enterNextState(step));
}

StatusCondition DUL_actionAE8(const DulStep& step) {
  const auto* reject = std::get_if<DulRejectParameters>(&step.parameters);
  if (!reject) return DulCondNullKey;
  StatusCondition outcome = sendAssociationRJTCP(*reject, enterNextState(step));
  // The wait for the peer's close is bounded from here, however many PDUs it sends meanwhile.
  startArtim(step.association);
  return outcome;
}

StatusCondition DUL_actionDT1(const DulStep& step) {
  const auto* pdvs = std::get_if<DulPdvList>(&step.parameters);
  if (!pdvs) return DulCondNullKey;
  return transmitPDataPDUs(enterNextState(step), *pdvs);
}

StatusCondition DT_2_IndicatePData(const DulStep& step) {
  DulAssociation& association = enterNextState(step);
  association.unreadPdvs = {};
  DulPduHeader header;
  RETURN_IF_BAD(readBody(association, association.fragmentBuffer.bytes(), header));
  const auto body = association.fragmentBuffer.bytes().first(header.length);
  RETURN_IF_BAD(checkPdvLengths(body));
  association.unreadPdvs = body;
  return DulCondPDataArrived;
}

StatusCondition DUL_actionAR1(const DulStep& step) {
  return sendReleaseRQTCP(enterNextState(step));
}

StatusCondition DUL_actionAR2(const DulStep& step) {
  RETURN_IF_BAD(readMarkedPdu(step.association));
  enterNextState(step);
  return DulCondPeerRequestedRelease;
}

StatusCondition DUL_actionAR3(const DulStep& step) {
  StatusCondition outcome = dropShortPdu(step.association);
  dropTransportConnection(enterNextState(step));
  return outcome;
}

StatusCondition DUL_actionAR4(const DulStep& step) {
  StatusCondition outcome = sendReleaseRPTCP(enterNextState(step));
  startArtim(step.association);
  return outcome;
}

StatusCondition DUL_actionAR5(const DulStep& step) {
  stopArtim(enterNextState(step));
  return StatusNormal;
}

StatusCondition DUL_actionAR6(const DulStep& step) { return DT_2_IndicatePData(step); }

StatusCondition DUL_actionAR7(const DulStep& step) { return DUL_actionDT1(step); }

StatusCondition DUL_actionAR8(const DulStep& step) {
  DulAssociation& association = step.association;
  RETURN_IF_BAD(dropShortPdu(association));
  association.state = association.isRequestor ? DulState::sta9 : DulState::sta10;
  return DulCondPeerRequestedRelease;
}

StatusCondition DUL_actionAR9(const DulStep& step) {
  return sendReleaseRPTCP(enterNextState(step));
}

StatusCondition DUL_actionAR10(const DulStep& step) {
  RETURN_IF_BAD(dropShortPdu(step.association));
  enterNextState(step);
  return StatusNormal;
}

StatusCondition DUL_actionAA1(const DulStep& step) {
  StatusCondition outcome = sendAbort(kAbortByUser, enterNextState(step));
  startArtim(step.association);
  return outcome;
}

StatusCondition DUL_actionAA2(const DulStep& step) {
  stopArtim(step.association);
  dropTransportConnection(enterNextState(step));
  return StatusNormal;
}

StatusCondition DUL_actionAA2Timeout(const DulStep& step) {
  RETURN_IF_BAD(DUL_actionAA2(step));
  return DulCondReadTimeout;
}

StatusCondition DUL_actionAA3(const DulStep& step) {
  RETURN_IF_BAD(readMarkedPdu(step.association));
  return DUL_actionAA4(step);
}

StatusCondition DUL_actionAA4(const DulStep& step) {
  dropTransportConnection(enterNextState(step));
  return DulCondPeerAborted;
}

StatusCondition DUL_actionAA5(const DulStep& step) { return DUL_actionAR5(step); }

StatusCondition DUL_actionAA6(const DulStep& step) { return skipPDU(enterNextState(step)); }

StatusCondition DUL_actionAA7(const DulStep& step) {
  return sendAbort(kAbortForUnexpectedPdu, enterNextState(step));
}

StatusCondition DUL_actionAA8(const DulStep& step) {
  StatusCondition outcome = sendAbort(kAbortForUnexpectedPdu, enterNextState(step));
  startArtim(step.association);
  return outcome;
}

}  // namespace zolpren
