/*
 * Plays an established association on which the input is everything the peer sends. Each message
 * is received, described and sent back, with its data set if it has one, until a step fails. That
 * last condition decides the ending: a release that the peer asked for is confirmed, and anything
 * else is answered with an abort.
 */
#include <sstream>

#include "data/uid/uids.h"
#include "fuzz/harness/target.h"
#include "net/dimse/message_print.h"
#include "net/dimse/receive.h"
#include "net/dimse/send.h"
#include "tests/fixtures/every_vr.h"
#include "tests/fixtures/scripted_association.h"

namespace zolpren::fuzz {

using namespace test;
using enum wire::Fragment;

std::vector<std::string> seeds() {
  using wire::commandNumber;
  const std::string get = wire::element(0, 0x0003, "1.2") + commandNumber(0x0100, 0x0110) +
                          commandNumber(0x0110, 1) + commandNumber(0x0800, 0x0101) +
                          wire::element(0, 0x1001, "1.3") +
                          wire::element(0, 0x1005, wire::hex("10001000"));
  const std::string moved = commandNumber(0x0100, 0x8021) + commandNumber(0x0120, 1) +
                            commandNumber(0x0800, 0x0101) + commandNumber(0x0900, 0xB000) +
                            wire::element(0, 0x0902, "comment") + commandNumber(0x1021, 2);
  const std::string values = everyVRDataset(true);
  // The first seed ends in a release and the second in an abort. The third splits its data set
  // after 100 bytes: the first part shares a PDU with the command and the rest follows in another,
  // so the receiver has to join them.
  return {
      wire::dataPdu(lastCommand, wire::echoCommand()) + wire::releaseRequest(),
      wire::dataPdu(lastCommand, get) + wire::dataPdu(lastCommand, moved) + wire::abortPdu(),
      wire::pdu(4, wire::pdv(lastCommand, wire::storeCommand()) +
                       wire::pdv(data, values.substr(0, 100))) +
          wire::dataPdu(lastData, values.substr(100)),
  };
}

namespace {

/// Receives a message, describes it and sends it back.
StatusCondition reflectMessage(AscAssociation* association) {
  uint8_t contextID = 0;
  DimseMessage message;
  std::unique_ptr<DcmDataset> statusDetail;
  std::unique_ptr<DcmDataset> dataSet;
  RETURN_IF_BAD(
      receiveCommand(association, DimseNonBlocking, 0, contextID, message, &statusDetail));
  // The data set follows its command in the same stream, so it has to be taken out before the next
  // round looks for a command.
  if (messageHasDataSet(message)) {
    RETURN_IF_BAD(
        DIMSE_receiveDataSetInMemory(association, DimseNonBlocking, 0, contextID, dataSet));
  }
  std::ostringstream text;
  DIMSE_describeMessage(text, message, dataSet.get());
  return DIMSE_sendMessageWithDataset(association, contextID, message, statusDetail.get(),
                                      dataSet.get());
}

}  // namespace

/// Takes the input as all that the peer says on an established association.
void run(std::span<const std::byte> input) {
  ScriptedAssociation peer(std::string(textOf(input)), uid::LittleEndianExplicit);
  StatusCondition outcome;
  // The input is finite and each round takes a message from it, so receiving fails at the latest
  // when nothing is left.
  while (outcome.good()) {
    outcome = reflectMessage(peer.get());
  }
  if (outcome == DulCondPeerRequestedRelease) {
    ASC_confirmRelease(peer.get()).ignore();
  } else {
    ASC_sendAbort(peer.get()).ignore();
  }
}

}  // namespace zolpren::fuzz
