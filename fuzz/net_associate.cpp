/*
 * Gives one PDU from the peer to the association state machine, then takes the parameters through
 * the steps of an application and prints them. A first byte of 2 makes this side the requestor
 * that reads an answer; any other makes it the acceptor. A PDU that the state machine turns down
 * ends the run before the parameters are used.
 */
#include <sstream>

#include "fuzz/harness/target.h"
#include "net/assoc/parameter_dump.h"
#include "net/dul/state_machine.h"
#include "tests/fixtures/scripted_association.h"

namespace zolpren::fuzz {

using namespace test;

std::vector<std::string> seeds() {
  const std::string extras = wire::role(wire::kVerification, 1, 1) + wire::item(0x55, "VERSION") +
                             wire::item(0x53, wire::hex("00010001")) +
                             wire::item(0x56, wire::hex("0003") + "1.2" + wire::hex("0102"));
  // One seed for each branch of `run`, both about contexts 1 and 3.
  return {
      wire::associate(1, wire::proposal(1) + wire::proposal(3, "1.2.3") + wire::userInfo(extras)),
      wire::associate(2, wire::answer(1, 0) + wire::answer(3, 3) + wire::userInfo(extras)),
  };
}

/// Takes the input as the peer's request or as its acceptance, by its first byte, and uses the
/// result as an application would.
void run(std::span<const std::byte> input) {
  ScriptedAssociation peer{std::string(textOf(input))};
  AscParameters& parameters = *peer.get()->parameters;
  const auto step = [&](DulEvent event, DulState state) {
    return DUL_StateMachineStep(nullptr, *peer.upperLayer(), event, state, &parameters.service);
  };

  if (peer.incoming.starts_with('\2')) {
    // Each event is given in the state that expects it: sta5 waits for the answer to a request,
    // sta2 for the request itself.
    if (step(DulEvent::associateACPdu, DulState::sta5).bad()) return;
    updateRequestedContexts(parameters.service).ignore();
  } else {
    // Has to come before the step, which fills the parameters from the request.
    clearServiceParameters(parameters.service);
    if (step(DulEvent::associateRQPdu, DulState::sta2).bad()) return;
    ASC_acceptContextsForSyntaxes(parameters, wire::kImplicit, {&wire::kVerification, 1},
                                  AscRole::scu)
        .ignore();
    ASC_setAcceptedExtNegList(parameters, ASC_getRequestedExtNegList(parameters));
    ASC_confirmAssociation(peer.get()).ignore();
  }
  std::ostringstream text;
  ASC_printParameters(parameters, text);
}

}  // namespace zolpren::fuzz
