// The service calls, each of which feeds the state machine.

#include <algorithm>
#include <utility>

#include "net/conditions.h"
#include "net/dul/pdu_input.h"
#include "net/dul/state_machine.h"
#include "net/dul/transport_connection.h"
#include "net/dul/upper_layer.h"
#include "net/pdu/pdu_parse.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

using enum DulState;

/// Permanent, from the service provider's ACSE, protocol version not supported (PS3.8 9.3.4).
constexpr DulRejectParameters kUnsupportedProtocol{.result = 1, .source = 2, .reason = 2};

/// Permanent and transient; and the reasons that a service user can give.
constexpr uint8_t kRejectResults[] = {1, 2};
constexpr uint8_t kRejectReasons[] = {1, 2, 3, 7};

StatusCondition step(DulAssociation& association, DulEvent event,
                     const DulParameterBlock& parameters = {}) {
  return DUL_StateMachineStep(nullptr, association, event, association.state, parameters);
}

DulEvent eventOfPdu(DulPduType type) {
  switch (type) {
    case DulPduType::associateRQ: return DulEvent::associateRQPdu;
    case DulPduType::associateAC: return DulEvent::associateACPdu;
    case DulPduType::associateRJ: return DulEvent::associateRJPdu;
    case DulPduType::data: return DulEvent::dataPdu;
    case DulPduType::releaseRQ: return DulEvent::releaseRQPdu;
    case DulPduType::releaseRP: return DulEvent::releaseRPPdu;
    case DulPduType::abort: return DulEvent::abortPdu;
    default: return DulEvent::invalidPdu;
  }
}

DulEvent eventOfFailure(const StatusCondition& failure) {
  if (failure == DulCondNetworkClosed) return DulEvent::connectionClosed;
  if (failure == DulCondReadTimeout) return DulEvent::artimExpired;
  return DulEvent::invalidPdu;
}

/// Waits for what the peer does next. A closed connection and a time-out are events; any other
/// failure is returned, with `invalidPdu` as its event.
StatusCondition awaitEvent(DulAssociation& association, DulBlockMode mode, int32_t timeout,
                           DulEvent& event) {
  DulPduType type = DulPduType::none;
  StatusCondition outcome = nextPDUEvent(association, mode, timeout, type);
  event = outcome.good() ? eventOfPdu(type) : eventOfFailure(outcome);
  return event == DulEvent::invalidPdu ? outcome : StatusNormal;
}

/// Reads one event and steps with it. The actions that deal with a misbehaving peer succeed in what
/// they do, but the service has failed unless the association comes to be in `goal`.
StatusCondition awaitAnswer(DulAssociation& association, DulBlockMode mode, DulEvent answer,
                            DulState goal, const DulParameterBlock& parameters = {}) {
  DulEvent event{};
  RETURN_IF_BAD(awaitEvent(association, mode, kAssociationTimeout, event));
  if (event == DulEvent::artimExpired) {
    step(association, event).ignore();
    return DulCondReadTimeout;
  }
  RETURN_IF_BAD(step(association, event, parameters));
  if (event == answer && association.state == goal) return StatusNormal;
  const bool peerLeft = event == DulEvent::abortPdu || event == DulEvent::connectionClosed;
  return peerLeft ? DulCondPeerAborted : DulCondUnexpectedPdu;
}

void closeAtOnce(DulAssociation& association) {
  dropTransportConnection(association);
  association.state = sta1;
}

/// After an abort, waits for the peer to close the connection, and closes it when the ARTIM timer
/// runs out first. Leaves the association in Sta1.
void awaitCloseAfterAbort(DulAssociation& association) {
  while (association.state == sta13) {
    DulEvent event{};
    awaitEvent(association, DulBlockMode::timed, kAssociationTimeout, event).ignore();
    StatusCondition outcome = step(association, event);
    if (outcome.bad()) outcome = step(association, eventOfFailure(outcome));
    if (outcome.bad()) closeAtOnce(association);
  }
}

/// In Sta2 a request that cannot be read, or any other PDU, is answered with an A-ABORT, after
/// which the connection is closed (PS3.8 9.2).
void abortInPlaceOfRequest(DulAssociation& association, const StatusCondition& failure) {
  if (association.state == sta2) step(association, eventOfFailure(failure)).ignore();
  awaitCloseAfterAbort(association);
  dropTransportConnection(association);
}

StatusCondition prepareAssociation(const DulNetwork& network, uint32_t maxPDU, bool keepPDU,
                                   std::string_view service,
                                   std::unique_ptr<DulAssociation>& association) {
  if (std::cmp_less(maxPDU, kSmallestMaxPdu) || std::cmp_greater(maxPDU, kLargestMaxPdu)) {
    return StatusCondition::compose(DulCondIllegalParameter,
                                    concat("DUL Illegal parameter (maxPDU) in function ", service));
  }
  RETURN_IF_BAD(createAssociationRecord(network, {}, maxPDU, association));
  if (keepPDU) DUL_keepAssociatePDU(association.get());
  return StatusNormal;
}

StatusCondition negotiate(const DulNetwork& network, DulServiceParameters& parameters,
                          DulAssociation& association) {
  StatusCondition connected = DUL_StateMachineStep(
      &network, association, DulEvent::associateRequest, network.initialState, &parameters);
  if (connected.bad()) {
    step(association, DulEvent::connectionClosed).ignore();
    // A peer that took the connection and then let the time-out pass is no absent peer.
    if (connected == DulCondReadTimeout || connected == DulCondWriteTimeout) return connected;
    return DIMSE_wrapCondition(DulCondAssociationFailed, connected);
  }
  RETURN_IF_BAD(step(association, DulEvent::connectConfirmation, &parameters));
  return awaitAnswer(association, DulBlockMode::timed, DulEvent::associateACPdu, sta6, &parameters);
}

}  // namespace

StatusCondition DUL_RequestAssociation(const DulNetwork* network, DulServiceParameters& parameters,
                                       std::unique_ptr<DulAssociation>& association, bool keepPDU) {
  RETURN_IF_BAD(checkNetworkKey(network));
  if (!network->requests()) return DulCondRequestByAcceptor;
  RETURN_IF_BAD(prepareAssociation(*network, parameters.maxPDU, keepPDU, "DUL_RequestAssociation",
                                   association));
  StatusCondition outcome = negotiate(*network, parameters, *association);
  if (outcome.bad()) association.reset();
  return outcome;
}

StatusCondition DUL_ReceiveAssociationRQ(const DulNetwork* network, DulBlockMode mode,
                                         int32_t timeout, DulServiceParameters& parameters,
                                         std::unique_ptr<DulAssociation>& association,
                                         bool keepPDU) {
  RETURN_IF_BAD(checkNetworkKey(network));
  if (!network->accepts()) return DulCondAcceptByRequestor;
  RETURN_IF_BAD(prepareAssociation(*network, parameters.maxPDU, keepPDU, "DUL_ReceiveAssociationRQ",
                                   association));
  clearServiceParameters(parameters);

  StatusCondition outcome =
      receiveTransportConnection(*network, mode, timeout, parameters, *association);
  if (outcome != StatusNormal) return outcome;
  RETURN_IF_BAD(DUL_StateMachineStep(network, *association, DulEvent::connectIndication,
                                     network->initialState));
  outcome =
      awaitAnswer(*association, DulBlockMode::timed, DulEvent::associateRQPdu, sta3, &parameters);
  if (outcome == DulCondUnsupportedPeerProtocol) {
    step(*association, DulEvent::rejectResponse, kUnsupportedProtocol).ignore();
  } else if (outcome.bad()) {
    abortInPlaceOfRequest(*association, outcome);
  }
  return outcome;
}

StatusCondition DUL_ConfirmAssociationRQ(DulAssociation* association,
                                         DulServiceParameters& parameters, bool keepPDU) {
  RETURN_IF_BAD(checkAssociationKey(association));
  if (keepPDU) DUL_keepAssociatePDU(association);
  return step(*association, DulEvent::acceptResponse, &parameters);
}

StatusCondition DUL_RefuseAssociationRQ(DulAssociation* association, DulRejectParameters reject,
                                        bool keepPDU) {
  RETURN_IF_BAD(checkAssociationKey(association));
  if (keepPDU) DUL_keepAssociatePDU(association);
  if (std::ranges::count(kRejectReasons, reject.reason) == 0) {
    return withDetail(DulCondIllegalRejectReason, formatText("%x", reject.reason));
  }
  if (std::ranges::count(kRejectResults, reject.result) == 0) {
    return withDetail(DulCondIllegalRejectResult, formatText("%x", reject.result));
  }
  return step(*association, DulEvent::rejectResponse, reject);
}

StatusCondition DUL_RequestRelease(DulAssociation* association) {
  RETURN_IF_BAD(checkAssociationKey(association));
  const DulState state = association->state;
  if (state == sta10) {
    RETURN_IF_BAD(awaitAnswer(*association, DulBlockMode::timed, DulEvent::releaseRPPdu, sta12));
    return DulCondPeerRequestedRelease;
  }
  const bool alreadyAsked = state == sta7 || state == sta11;
  if (!alreadyAsked) RETURN_IF_BAD(step(*association, DulEvent::releaseRequest));
  return awaitAnswer(*association, DulBlockMode::timed, DulEvent::releaseRPPdu, sta1);
}

StatusCondition DUL_ConfirmRelease(DulAssociation* association) {
  RETURN_IF_BAD(checkAssociationKey(association));
  return step(*association, DulEvent::releaseResponse);
}

StatusCondition DUL_SendAbort(DulAssociation* association, DulAbortClose close) {
  RETURN_IF_BAD(checkAssociationKey(association));
  // One that has ended, or that awaits only the close, has nothing left to abort.
  const DulState state = association->state;
  if (state != sta1 && state != sta13) RETURN_IF_BAD(step(*association, DulEvent::abortRequest));
  if (close == DulAbortClose::atOnce) closeAtOnce(*association);
  awaitCloseAfterAbort(*association);
  return StatusNormal;
}

StatusCondition DUL_SendPDVs(DulAssociation* association, DulPdvList pdvs) {
  RETURN_IF_BAD(checkAssociationKey(association));
  return step(*association, DulEvent::dataRequest, pdvs);
}

StatusCondition DUL_ReceivePDVs(DulAssociation* association, DulBlockMode mode, int32_t timeout) {
  RETURN_IF_BAD(checkAssociationKey(association));
  DulEvent event{};
  RETURN_IF_BAD(awaitEvent(*association, mode, timeout, event));
  // A timed read that ends empty is the caller's own wait, unless ARTIM runs: then it is the
  // timer's expiry, and in Sta13 that closes the connection.
  if (event == DulEvent::artimExpired && mode == DulBlockMode::timed && !association->artimStart) {
    return DulCondReadTimeout;
  }

  const DulState before = association->state;
  StatusCondition outcome = step(*association, event);
  // The timer also ends the drop of a PDU that the peer leaves unfinished in Sta13.
  if (outcome == DulCondReadTimeout && association->artimStart) {
    outcome = step(*association, DulEvent::artimExpired);
  }
  RETURN_IF_BAD(outcome);
  if (association->state == sta13 && before != sta13) return DulCondUnexpectedPdu;
  // The answer to our release; or, after our abort or release, whatever the peer does last.
  if (association->state == sta1 && event == DulEvent::releaseRPPdu) {
    return DulCondPeerConfirmedRelease;
  }
  return before == sta13 ? DulCondPeerAborted : StatusNormal;
}

StatusCondition DUL_AdvancePDV(DulAssociation* association, DulPdvItem& pdv) {
  RETURN_IF_BAD(checkAssociationKey(association));
  PduReader unread(association->unreadPdvs);
  const auto next = decodePdvItem(unread);
  if (!next) return DulCondNoPdvs;
  pdv = *next;
  association->unreadPdvs = unread.rest();
  return StatusNormal;
}

}  // namespace zolpren
