#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "net/dul/records.h"
#include "support/base/status.h"

namespace zolpren {

/// The events of PS3.8 table 9-10, which numbers them from 1.
enum class DulEvent : int32_t {
  associateRequest = 0,
  connectConfirmation,
  associateACPdu,
  associateRJPdu,
  connectIndication,
  associateRQPdu,
  acceptResponse,
  rejectResponse,
  dataRequest,
  dataPdu,
  releaseRequest,
  releaseRQPdu,
  releaseRPPdu,
  releaseResponse,
  abortRequest,
  abortPdu,
  connectionClosed,
  artimExpired,
  invalidPdu,
};

/// What an event brings along: the service parameters while an association is negotiated, the
/// reason of a rejection, or the PDVs to send.
using DulParameterBlock =
    std::variant<std::monostate, DulServiceParameters*, DulRejectParameters, DulPdvList>;

/// Runs the action of the protocol for `event` in `state`; the action sets the association's next
/// state. The network is needed only to connect. A pair without an action gives
/// `DulCondStateMachineError`, and an action that lacks what it needs `DulCondNullKey`.
StatusCondition DUL_StateMachineStep(const DulNetwork* network, DulAssociation& association,
                                     DulEvent event, DulState state,
                                     const DulParameterBlock& parameters = {});

/// For diagnostics; empty when there is no such event or action.
std::string_view DUL_eventName(DulEvent event);
std::string_view DUL_actionName(DulEvent event, DulState state);

/// When on, each received A-ASSOCIATE-RQ and -AC is dumped to the console.
void setStateMachineDebug(bool on);

}  // namespace zolpren
