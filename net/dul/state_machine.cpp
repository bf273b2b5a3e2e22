/*
 * Drives an association through the upper layer protocol by table lookup: an event and a state
 * select one cell, whose transition gives the routine to run and the next state to hand it. The
 * transitions are written as ranges of states and spread at compile time over a full grid of
 * events and states, so a step needs one index and no search. A step keeps nothing of its own and
 * leaves it to the routine to update the association's state. The name lookups run no routine, so
 * a trace can ask what a step would do without doing it.
 */
#include "net/dul/state_machine.h"

#include <array>

#include "net/conditions.h"
#include "net/dul/actions.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

using enum DulEvent;
using enum DulState;

// The order must follow `DulEvent`, whose values are the indices. The length also sets how many
// events the state table has room for: with one name too few, the transitions of the last event
// would fall outside the table and stop the build, while two swapped names would go unnoticed.
constexpr std::array kEventNames{
    "A-ASSOCIATE request (local user)",  "Transport conn confirmation (local)",
    "A-ASSOCIATE-AC PDU (on transport)", "A-ASSOCIATE-RJ PDU (on transport)",
    "Transport connection indication",   "A-ASSOCIATE-RQ PDU (on tranport)",
    "A-ASSOCIATE resp prim (accept)",    "A-ASSOCIATE resp prim (reject)",
    "P-DATA request primitive",          "P-DATA-TF PDU (on transport)",
    "A-RELEASE request primitive",       "A-RELEASE-RQ PDU (on transport)",
    "A-RELEASE-RP PDU (on transport)",   "A-RELEASE response primitive",
    "A-ABORT request primitive",         "A-ABORT PDU (on transport)",
    "Transport connection closed",       "ARTIM timer expired (rej/rel)",
    "Unrecognized/invalid PDU",
};

struct Action {
  StatusCondition (*routine)(const DulStep&);
  std::string_view name;
};

constexpr Action kAE1{DUL_actionAE1, "AE 1 Transport Connect"};
constexpr Action kAE2{DUL_actionAE2, "AE 2 Send Associate RQ PDU"};
constexpr Action kAE3{DUL_actionAE3, "AE 3 Associate Confirmation Accept"};
// Runs in sta5 for a rejection and also for an A-ASSOCIATE-RQ, so the routine cannot take it for
// granted that the PDU at hand is an A-ASSOCIATE-RJ.
constexpr Action kAE4{DUL_actionAE4, "AE 4 Associate Confirmation Reject"};
constexpr Action kAE5{DUL_actionAE5, "AE 5 Transport Connect Response"};
constexpr Action kAE6{DUL_actionAE6, "AE 6 Examine Associate Request"};
constexpr Action kAE7{DUL_actionAE7, "AE 7 Send Associate AC"};
constexpr Action kAE8{DUL_actionAE8, "AE 8 Send Associate RJ"};
constexpr Action kDT1{DUL_actionDT1, "DT 1 Send P DATA PDU"};
constexpr Action kDT2{DT_2_IndicatePData, "DT 2 Indicate P DATA PDU Received"};
// Serves the local abort request, but also PDUs out of place in sta2 and a time-out in sta5. An
// invalid PDU in sta3 or in sta5 to sta12 goes to AA 8 instead.
constexpr Action kAA1{DUL_actionAA1, "AA 1 Send A ABORT PDU"};
constexpr Action kAA2{DUL_actionAA2, "AA 2 Close Transport"};
// Chosen just for a time-out in sta7, while awaiting the A-RELEASE-RP. Time-outs in sta2 and sta13
// run the plain AA 2; both routines are handed sta1.
constexpr Action kAA2T{DUL_actionAA2Timeout, "AA 2 Close Transport (Read Timeout)"};
constexpr Action kAA3{DUL_actionAA3, "AA 3 Indicate Peer Aborted"};
constexpr Action kAA4{DUL_actionAA4, "AA 4 Indicate AP Abort"};
constexpr Action kAA5{DUL_actionAA5, "AA 5 Stop ARTIM timer"};
constexpr Action kAA6{DUL_actionAA6, "AA 6 Ignore PDU"};
constexpr Action kAA7{DUL_actionAA7, "AA 7 State 13 Send Abort"};
constexpr Action kAA8{DUL_actionAA8, "AA 8 Unrecognized PDU Send Abort"};
constexpr Action kAR1{DUL_actionAR1, "AR 1 Send Release RQ"};
constexpr Action kAR2{DUL_actionAR2, "AR 2 Indicate Release"};
constexpr Action kAR3{DUL_actionAR3, "AR 3 Confirm Release"};
constexpr Action kAR4{DUL_actionAR4, "AR 4 Send Release RP"};
constexpr Action kAR5{DUL_actionAR5, "AR 5 Stop ARTIM timer"};
constexpr Action kAR6{DUL_actionAR6, "AR 6 Indicate P DATA PDU"};
// Data may still be sent in sta8, after the peer has asked for a release, and the state stays
// sta8. Once our own request is out (sta7) there is no transition for sending.
constexpr Action kAR7{DUL_actionAR7, "AR 7 Send P DATA PDU"};
constexpr Action kAR8{DUL_actionAR8, "AR 8 Indicate A RELEASE"};
constexpr Action kAR9{DUL_actionAR9, "AR 9 Send A RELEASE RP"};
constexpr Action kAR10{DUL_actionAR10, "AR 10 Confirm Release"};

// Stands in the table where one event can end in different states: a request examined in sta2, and
// a release collision in sta7, whose outcome depends on which side opened the association. It is
// no valid state, so the routine must set a real one; a later step given this value is refused as
// "Bad state".
constexpr DulState kChosenByAction{-1};

/// What an event does in the states from `first` to `last`.
struct Transition {
  DulEvent event;
  DulState first;
  // Inclusive; equal to `first` for a single state.
  DulState last;
  const Action* action;
  // Handed to the routine, which gets it before its work has succeeded or failed.
  DulState next;
};

/// PS3.8 table 9-10, but for three cells: a request that crosses our own runs AE-4, a time-out
/// while awaiting the A-ASSOCIATE-AC sends an A-ABORT, and one while awaiting the A-RELEASE-RP
/// closes the connection.
constexpr Transition kTransitions[] = {
    {associateRequest, sta1, sta1, &kAE1, sta4},
    {connectConfirmation, sta4, sta4, &kAE2, sta5},
    {associateACPdu, sta2, sta2, &kAA1, sta13},
    {associateACPdu, sta3, sta3, &kAA8, sta13},
    {associateACPdu, sta5, sta5, &kAE3, sta6},
    {associateACPdu, sta6, sta12, &kAA8, sta13},
    {associateACPdu, sta13, sta13, &kAA6, sta13},
    {associateRJPdu, sta2, sta2, &kAA1, sta13},
    {associateRJPdu, sta3, sta3, &kAA8, sta13},
    {associateRJPdu, sta5, sta5, &kAE4, sta1},
    {associateRJPdu, sta6, sta12, &kAA8, sta13},
    {associateRJPdu, sta13, sta13, &kAA6, sta13},
    {connectIndication, sta1, sta1, &kAE5, sta2},
    {associateRQPdu, sta2, sta2, &kAE6, kChosenByAction},
    {associateRQPdu, sta3, sta3, &kAA8, sta13},
    {associateRQPdu, sta5, sta5, &kAE4, sta1},
    {associateRQPdu, sta6, sta12, &kAA8, sta13},
    {associateRQPdu, sta13, sta13, &kAA7, sta13},
    {acceptResponse, sta3, sta3, &kAE7, sta6},
    {rejectResponse, sta3, sta3, &kAE8, sta13},
    {dataRequest, sta6, sta6, &kDT1, sta6},
    {dataRequest, sta8, sta8, &kAR7, sta8},
    {dataPdu, sta2, sta2, &kAA1, sta13},
    {dataPdu, sta3, sta3, &kAA8, sta13},
    {dataPdu, sta5, sta5, &kAA8, sta13},
    {dataPdu, sta6, sta6, &kDT2, sta6},
    {dataPdu, sta7, sta7, &kAR6, sta7},
    {dataPdu, sta8, sta12, &kAA8, sta13},
    {dataPdu, sta13, sta13, &kAA6, sta13},
    {releaseRequest, sta6, sta6, &kAR1, sta7},
    {releaseRQPdu, sta2, sta2, &kAA1, sta13},
    {releaseRQPdu, sta3, sta3, &kAA8, sta13},
    {releaseRQPdu, sta5, sta5, &kAA8, sta13},
    {releaseRQPdu, sta6, sta6, &kAR2, sta8},
    {releaseRQPdu, sta7, sta7, &kAR8, kChosenByAction},
    {releaseRQPdu, sta8, sta12, &kAA8, sta13},
    {releaseRQPdu, sta13, sta13, &kAA6, sta13},
    {releaseRPPdu, sta2, sta2, &kAA1, sta13},
    {releaseRPPdu, sta3, sta3, &kAA8, sta13},
    {releaseRPPdu, sta5, sta6, &kAA8, sta13},
    {releaseRPPdu, sta7, sta7, &kAR3, sta1},
    {releaseRPPdu, sta8, sta9, &kAA8, sta13},
    {releaseRPPdu, sta10, sta10, &kAR10, sta12},
    {releaseRPPdu, sta11, sta11, &kAR3, sta1},
    {releaseRPPdu, sta12, sta12, &kAA8, sta13},
    {releaseRPPdu, sta13, sta13, &kAA6, sta13},
    {releaseResponse, sta8, sta8, &kAR4, sta13},
    {releaseResponse, sta9, sta9, &kAR9, sta11},
    {releaseResponse, sta12, sta12, &kAR4, sta13},
    {abortRequest, sta3, sta3, &kAA1, sta13},
    {abortRequest, sta4, sta4, &kAA2, sta1},
    {abortRequest, sta5, sta12, &kAA1, sta13},
    {abortPdu, sta2, sta2, &kAA2, sta1},
    {abortPdu, sta3, sta3, &kAA3, sta1},
    {abortPdu, sta5, sta12, &kAA3, sta1},
    {abortPdu, sta13, sta13, &kAA2, sta1},
    {connectionClosed, sta2, sta2, &kAA5, sta1},
    {connectionClosed, sta3, sta12, &kAA4, sta1},
    {connectionClosed, sta13, sta13, &kAR5, sta1},
    {artimExpired, sta2, sta2, &kAA2, sta1},
    {artimExpired, sta5, sta5, &kAA1, sta13},
    {artimExpired, sta7, sta7, &kAA2T, sta1},
    {artimExpired, sta13, sta13, &kAA2, sta1},
    {invalidPdu, sta2, sta2, &kAA1, sta13},
    {invalidPdu, sta3, sta3, &kAA8, sta13},
    {invalidPdu, sta5, sta12, &kAA8, sta13},
    {invalidPdu, sta13, sta13, &kAA7, sta13},
};

// Holds because the states are numbered from 1 to 13 without a gap.
constexpr size_t kStateCount = static_cast<size_t>(sta13);

// The bounds are the first and last enumerators, so an event added after `invalidPdu` stays
// unknown until this test is widened.
constexpr bool isKnown(DulEvent event) { return event >= associateRequest && event <= invalidPdu; }
constexpr bool isKnown(DulState state) { return state >= sta1 && state <= sta13; }

// States count from 1, hence the -1: `associateRequest` in sta1 is cell 0, and `invalidPdu` in
// sta13 is 18 * 13 + 13 - 1 = 246, the last of 247. Both arguments must be known values.
constexpr size_t cellOf(DulEvent event, DulState state) {
  return static_cast<size_t>(event) * kStateCount + static_cast<size_t>(state) - 1;
}

// The states of one event are neighbours, so a range is one unbroken run of cells.
// `associateACPdu` (2) from sta6 to sta12 fills cells 31 to 37. If two ranges overlapped, the
// later one in the list would win silently.
constexpr auto kStateTable = [] {
  // Cells that no transition fills stay null, which is how a step recognises a pair without an
  // action.
  std::array<const Transition*, kEventNames.size() * kStateCount> table{};
  for (const Transition& transition : kTransitions) {
    const size_t last = cellOf(transition.event, transition.last);
    for (size_t cell = cellOf(transition.event, transition.first); cell <= last; ++cell) {
      table[cell] = &transition;
    }
  }
  return table;
}();

// The event appears by its enumerator value, one less than its number in PS3.8. Sending data in
// sta1 reads "No action defined, state 1 event 8".
StatusCondition machineError(std::string_view fault, DulState state, DulEvent event) {
  return withDetail(DulCondStateMachineError, concat(fault, ", state ", static_cast<int32_t>(state),
                                                     " event ", static_cast<int32_t>(event)));
}

}  // namespace

StatusCondition DUL_StateMachineStep(const DulNetwork* network, DulAssociation& association,
                                     DulEvent event, DulState state,
                                     const DulParameterBlock& parameters) {
  // Both checks must precede the lookup, as a bad value can land on another pair's cell:
  // `connectConfirmation` with state 0 gives cell 12, which belongs to `associateRequest` in
  // sta13.
  if (!isKnown(event)) return machineError("Bad event", state, event);
  if (!isKnown(state)) return machineError("Bad state", state, event);
  const Transition* transition = kStateTable[cellOf(event, state)];
  if (!transition) return machineError("No action defined", state, event);
  // The network is passed on unchecked, null included, and the routine's condition is returned as
  // it is.
  return transition->action->routine({network, association, transition->next, parameters});
}

// The view refers to a literal and so stays valid for the whole run.
std::string_view DUL_eventName(DulEvent event) {
  return isKnown(event) ? kEventNames[static_cast<size_t>(event)] : "";
}

// Empty both for values out of range and for a valid pair without an action.
std::string_view DUL_actionName(DulEvent event, DulState state) {
  if (!isKnown(event) || !isKnown(state)) return {};
  const Transition* transition = kStateTable[cellOf(event, state)];
  return transition ? transition->action->name : std::string_view();
}

}  // namespace zolpren
