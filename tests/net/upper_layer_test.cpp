// The state machine and its services, against a scripted peer.

#include "net/dul/upper_layer.h"

#include "net/dul/state_machine.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/scripted_association.h"
#include "tests/net/common.h"

namespace zolpren::test {
namespace {

using enum DulState;
using wire::dataPdu;

// The wait is timed, so a peer that stays open but sends nothing yields DulCondReadTimeout instead
// of holding up the test.
StatusCondition receive(ScriptedAssociation& peer) {
  return DUL_ReceivePDVs(peer.upperLayer(), DulBlockMode::timed, 1);
}

// Gives the next fragment's bytes or, where none is left, the text of the condition, so that a
// test can compare either as a string.
std::string nextFragment(ScriptedAssociation& peer) {
  DulPdvItem pdv;
  const StatusCondition outcome = DUL_AdvancePDV(peer.upperLayer(), pdv);
  return outcome.good() ? std::string(textOf(pdv.data)) : outcome.text();
}

TEST(StateMachine, FollowsTheStandardsTable) {
  // PS3.8 table 9-10, Sta1 to Sta13 in each row; "AE4" in Evt6 and "AA1" and "AA2" in Evt18 (Sta5,
  // Sta7) are ours.
  const std::string_view rows[] = {
      "AE1 - - - - - - - - - - - -",
      "- - - AE2 - - - - - - - - -",
      "- AA1 AA8 - AE3 AA8 AA8 AA8 AA8 AA8 AA8 AA8 AA6",
      "- AA1 AA8 - AE4 AA8 AA8 AA8 AA8 AA8 AA8 AA8 AA6",
      "AE5 - - - - - - - - - - - -",
      "- AE6 AA8 - AE4 AA8 AA8 AA8 AA8 AA8 AA8 AA8 AA7",
      "- - AE7 - - - - - - - - - -",
      "- - AE8 - - - - - - - - - -",
      "- - - - - DT1 - AR7 - - - - -",
      "- AA1 AA8 - AA8 DT2 AR6 AA8 AA8 AA8 AA8 AA8 AA6",
      "- - - - - AR1 - - - - - - -",
      "- AA1 AA8 - AA8 AR2 AR8 AA8 AA8 AA8 AA8 AA8 AA6",
      "- AA1 AA8 - AA8 AA8 AR3 AA8 AA8 AR10 AR3 AA8 AA6",
      "- - - - - - - AR4 AR9 - - AR4 -",
      "- - AA1 AA2 AA1 AA1 AA1 AA1 AA1 AA1 AA1 AA1 -",
      "- AA2 AA3 - AA3 AA3 AA3 AA3 AA3 AA3 AA3 AA3 AA2",
      "- AA5 AA4 AA4 AA4 AA4 AA4 AA4 AA4 AA4 AA4 AA4 AR5",
      "- AA2 - - AA1 - AA2 - - - - - AA2",
      "- AA1 AA8 - AA8 AA8 AA8 AA8 AA8 AA8 AA8 AA8 AA7",
  };
  // Events count from 0 here, so rows[0] is Evt1, while states count from 1 as in the standard. A
  // dash is a pair without an action, for which DUL_actionName gives an empty name.
  for (int event = 0; event < std::ssize(rows); ++event) {
    std::string row;
    for (int state = 1; state <= 13; ++state) {
      const std::string name(DUL_actionName(DulEvent{event}, DulState{state}));
      // Leaves out the third character of the name and what follows the number. A name beginning
      // "AR 10 " has its next blank at 5, so the 5 - 3 = 2 characters from 3 are taken and the
      // cell reads "AR10".
      row += name.empty() ? "-" : name.substr(0, 2) + name.substr(3, name.find(' ', 3) - 3);
      row += state < 13 ? " " : "";
    }
    EXPECT_EQ(row, rows[event]) << DUL_eventName(DulEvent{event});
  }
}

// The table has events 0 to 18 and states 1 to 13, so event 19 and state 14 lie just past its
// ends. Event 0 has no action in state 6. In state 1 it has AE1, so that step gets past the table
// and fails on the null key instead.
TEST(StateMachine, NamesWhatItCannotDo) {
  DulAssociation association;
  const auto step = [&](int event, int state) {
    return textIn(DUL_StateMachineStep(nullptr, association, DulEvent{event}, DulState{state}));
  };
  EXPECT_EQ(step(19, 6), "DUL Finite State Machine Error: Bad event, state 6 event 19");
  EXPECT_EQ(step(0, 14), "DUL Finite State Machine Error: Bad state, state 14 event 0");
  EXPECT_EQ(step(0, 6), "DUL Finite State Machine Error: No action defined, state 6 event 0");
  EXPECT_EQ(step(0, 1), "NULL key passed to routine");
}

TEST(UpperLayer, ChecksItsArguments) {
  std::unique_ptr<DulNetwork> network;
  std::unique_ptr<DulAssociation> association;
  DulServiceParameters parameters;
  EXPECT_EQ(textIn(DUL_OpenNetwork("AE", 0, 0, 0, network)), "Unrecognized Network Mode: AE");
  // The failed open has left network empty, so this passes a null key.
  EXPECT_EQ(DUL_RequestAssociation(network.get(), parameters, association), DulCondNullKey);
  ASSERT_GOOD(DUL_OpenNetwork(kAcceptorMode, 0, 0, 0, network));
  EXPECT_EQ(DUL_RequestAssociation(network.get(), parameters, association),
            DulCondRequestByAcceptor);
  ASSERT_GOOD(DUL_OpenNetwork(kRequestorMode, 0, 0, 0, network));
  EXPECT_EQ(
      DUL_ReceiveAssociationRQ(network.get(), DulBlockMode::timed, 0, parameters, association),
      DulCondAcceptByRequestor);
  // The nearest values outside 4096 to 131072.
  for (const uint32_t maxPDU : {4095U, 131073U}) {
    parameters.maxPDU = maxPDU;
    EXPECT_EQ(textIn(DUL_RequestAssociation(network.get(), parameters, association)),
              "DUL Illegal parameter (maxPDU) in function DUL_RequestAssociation");
  }

  ScriptedAssociation peer;
  EXPECT_EQ(textIn(DUL_RefuseAssociationRQ(peer.upperLayer(), {1, 1, 4})),
            "DUL Illegal reason for rejecting Association: 4");
  EXPECT_EQ(textIn(DUL_RefuseAssociationRQ(peer.upperLayer(), {3, 1, 1})),
            "DUL Illegal result for rejecting Association: 3");

  // Text needs one byte more than its length: in these four bytes "abcd" is refused and "abc"
  // fits. An integer of three bytes is refused although it would fit, because its size differs
  // from the buffer's.
  std::array<std::byte, 4> buffer{};
  using enum DulValueKind;
  EXPECT_EQ(copyParameterValue(bytesOf("abcd"), text, text, buffer),
            DulCondInsufficientBufferSpace);
  EXPECT_EQ(copyParameterValue(bytesOf("abc"), integer, integer, buffer),
            DulCondIncorrectBufferSpace);
  EXPECT_EQ(copyParameterValue(bytesOf("abc"), text, integer, buffer), DulCondWrongDataType);
  EXPECT_GOOD(copyParameterValue(bytesOf("abc"), text, text, buffer));
}

TEST(UpperLayer, SplitsPdvsByThePeersMaximumAndContinuesShortWrites) {
  // Sends one PDV marked as the last and returns the bytes written, or the text of the failure.
  // With pieceSize at 5 the result is whole only if the sender carries on after each short write.
  const auto send = [](uint32_t peerMaxPDU, const std::string& bytes) -> std::string {
    ScriptedAssociation peer;
    peer.pieceSize = 5;
    peer.upperLayer()->peerMaxPDU = peerMaxPDU;
    const DulPdvItem pdv{1, DulPdvType::dataSet, true, bytesOf(bytes)};
    const StatusCondition outcome = DUL_SendPDVs(peer.upperLayer(), {&pdv, 1});
    return outcome.good() ? peer.outgoing : outcome.text();
  };
  // A PDU spends 12 bytes on its 6-byte header and on the PDV's length, context ID and control
  // byte. A maximum of 16 therefore leaves 4 for data, so 8 bytes go out as two PDUs, and only the
  // second is marked as the last.
  EXPECT_EQ(send(16, "abcdefgh"),
            dataPdu(Fragment::data, "abcd") + dataPdu(Fragment::lastData, "efgh"));
  EXPECT_EQ(send(16, ""), dataPdu(Fragment::lastData, ""));
  // A peer maximum of 0 sets no limit, so the sender's own applies: 131072 - 12 = 131060 data
  // bytes fill one PDU, and the remaining two need another.
  const std::string full(131060, 'x');
  EXPECT_TRUE(send(0, full + "yz") ==
              dataPdu(Fragment::data, full) + dataPdu(Fragment::lastData, "yz"));
  EXPECT_EQ(
      send(12, "ab"),
      "DUL Cannot send P-DATA PDU because receiver's max PDU size of 12 is illegal (must be > 12)");
}

TEST(UpperLayer, ResumesAfterATimeOutAtAnyByte) {
  const std::string bytes =
      wire::pdu(4, wire::pdv(Fragment::command, "ab") + wire::pdv(Fragment::data, "") +
                       wire::pdv(Fragment::lastData, "cdef"));
  ScriptedAssociation peer;
  peer.staysOpen = true;
  // Calls the receiver before each byte arrives, so it is stopped at every length from nothing to
  // one byte short and has to keep what it has read so far. The peer stays open, as a closed
  // connection would not count as a time-out.
  for (const char byte : bytes) {
    ASSERT_EQ(receive(peer), DulCondReadTimeout);
    peer.incoming += byte;
  }
  ASSERT_EQ(receive(peer), DulCondPDataArrived);
  EXPECT_EQ(nextFragment(peer), "ab");
  EXPECT_EQ(nextFragment(peer), "");
  EXPECT_EQ(nextFragment(peer), "cdef");
  EXPECT_EQ(nextFragment(peer), DulCondNoPdvs.text());
}

TEST(UpperLayer, LeavesNoPdvsBehindAMalformedPdu) {
  // The length fffffffc plus the 4 bytes of its own field wraps to 0 in 32 bits. A length of 1
  // cannot hold the context ID and the control byte. In the last two bodies a well-formed PDV of
  // length 2 is followed by a length of 0 or by a single stray byte, and that remainder counts as
  // the second PDV.
  const std::pair<std::string, std::string_view> cases[] = {
      {"",
       "PDU without any PDVs encountered. In DT_2_IndicatePData.  This probably indicates a  "
       "malformed"},
      {hex("fffffffc 0103"),
       "don't add up correctly: 1 PDVs. This probably indicates a malformed P-DATA PDU. PDU type "
       "is 04."},
      {hex("00000001 01"), "correctly: 1 PDVs"},
      {hex("00000002 0103 00000000"), "correctly: 2 PDVs"},
      {hex("00000002 0103 00"), "correctly: 2 PDVs"},
  };
  for (const auto& [body, text] : cases) {
    // The first PDU's fragment is left unread. The malformed PDU behind it must clear that one
    // along with its own, so that nextFragment finds nothing.
    ScriptedAssociation peer(dataPdu(Fragment::data, "unread") + wire::pdu(4, body));
    ASSERT_EQ(receive(peer), DulCondPDataArrived);
    const StatusCondition outcome = receive(peer);
    EXPECT_EQ(outcome, DulCondIllegalPdu);
    EXPECT_THAT(outcome.text(), HasSubstr(text));
    EXPECT_EQ(nextFragment(peer), DulCondNoPdvs.text());
  }
}

TEST(UpperLayer, AbortsOnAPduOutOfPlaceButNotOnAnUnknownOne) {
  // The answer is an A-ABORT whose last two bytes give source 2, the service provider, and reason
  // 2, an unexpected PDU.
  ScriptedAssociation unexpected(wire::releaseResponse());
  EXPECT_EQ(receive(unexpected), DulCondUnexpectedPdu);
  EXPECT_EQ(unexpected.outgoing, hex("07 00 00000004 00000202"));

  ScriptedAssociation unknown(wire::pdu(8, ""));
  EXPECT_EQ(textIn(receive(unknown)), "Unrecognized PDU type:  8");
  EXPECT_EQ(unknown.outgoing, "");

  // The length 0x4001 is 16385, one over the maximum. The second call has to give the same error,
  // so the refused header must outlast the first.
  ScriptedAssociation tooLong(hex("04 00 00004001"));
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(textIn(receive(tooLong)), "DUL Illegal PDU Length 16385.  Max expected 16384");
  }
}

TEST(Release, SucceedsOnlyWhenThePeerAgrees) {
  // Each case is the peer's answer, whether the connection stays open after it, and the outcome.
  // Silence is an abort if the peer has closed and a time-out if it has not. Seven bytes are a
  // whole header and one byte of the body, which is still a time-out.
  const std::tuple<std::string, bool, StatusCondition> cases[] = {
      {wire::releaseResponse(), true, StatusNormal},
      {wire::abortPdu(), true, DulCondPeerAborted},
      {"", false, DulCondPeerAborted},
      {"", true, DulCondReadTimeout},
      {wire::releaseResponse().substr(0, 7), true, DulCondReadTimeout},
      {wire::acceptance(), true, DulCondUnexpectedPdu},
      {wire::pdu(6, std::string(129, '\0')), true, DulCondIllegalPduLength},
  };
  for (const auto& [answer, staysOpen, expected] : cases) {
    ScriptedAssociation peer(answer);
    peer.staysOpen = staysOpen;
    EXPECT_EQ(ASC_requestRelease(peer.get()), expected);
    EXPECT_TRUE(peer.outgoing.starts_with(wire::releaseRequest()));
  }
}

TEST(Release, FinishesWhenDataCrossesIt) {
  // The peer's command crosses the release request. The first call reports the data instead of
  // finishing; the caller reads the message and calls again. In the end outgoing holds a single
  // request, so the second call must not send another.
  ScriptedAssociation peer(dataPdu(Fragment::lastCommand, wire::echoCommand()) +
                           wire::releaseResponse());
  ASSERT_EQ(ASC_requestRelease(peer.get()), DulCondPDataArrived);
  EXPECT_TRUE(receiveNext(peer.get()).message.as<CEchoRQ>());
  EXPECT_GOOD(ASC_requestRelease(peer.get()));
  EXPECT_EQ(peer.outgoing, wire::releaseRequest());
}

TEST(Receiving, SaysHowAnAssociationThatIsGoingEnded) {
  const std::tuple<std::string_view, DulState, std::string, bool, StatusCondition> cases[] = {
      {"release answered", sta7, wire::releaseResponse(), true, DulCondPeerConfirmedRelease},
      {"closed after our abort", sta13, "", false, DulCondPeerAborted},
      {"aborted after our abort", sta13, wire::abortPdu(), true, DulCondPeerAborted},
      {"data after our abort", sta13, dataPdu(Fragment::lastCommand, wire::echoCommand()), true,
       DulCondPeerAborted},
  };
  for (const auto& [name, state, bytes, staysOpen, expected] : cases) {
    ScriptedAssociation peer(bytes);
    peer.staysOpen = staysOpen;
    // Set by hand, so no release request (sta7) or abort (sta13) goes out first. In sta13 even a
    // complete command is not handed over: the caller hears only that the association was aborted.
    peer.upperLayer()->state = state;
    EXPECT_EQ(receiveNext(peer.get()).outcome, expected) << name;
  }
}

TEST(Abort, SkipsAPduInFlight) {
  // The data lies ahead of the peer's A-ABORT, so the wait has to read past it. The position must
  // end beyond the offset at which that A-ABORT begins.
  ScriptedAssociation peer(dataPdu(Fragment::data, std::string(2500, 'x')) + wire::abortPdu());
  EXPECT_GOOD(ASC_sendAbort(peer.get()));
  EXPECT_EQ(peer.outgoing, wire::abortPdu());
  // The peer's A-ABORT, not the data, ended the wait.
  EXPECT_GT(peer.position, peer.incoming.size() - wire::abortPdu().size());
  EXPECT_EQ(peer.upperLayer()->state, sta1);
}

TEST(Abort, EndsThoughARequestAwaitsInTheWait) {
  ScriptedAssociation peer(wire::request());
  EXPECT_EQ(receive(peer), DulCondUnexpectedPdu);
  EXPECT_GOOD(ASC_sendAbort(peer.get()));
  EXPECT_EQ(peer.upperLayer()->state, sta1);
}

TEST(PeerMarker, ReachesTheCallbackFromReleaseAndAbort) {
  struct Listener : DulPeerMarkerCallback {
    void notify(uint32_t markerValue) override { heard = markerValue; }
    uint32_t heard = 0;
  };
  // In a release request the marker is the four bytes of the body. In an abort it is put together
  // from the second header byte and the first, second and fourth bytes of the body: a5, 12, 34 and
  // 5a. With one byte changed, or a body of five bytes, the callback is not called and heard keeps
  // its 0.
  const std::pair<std::string, uint32_t> cases[] = {
      {hex("05 00 00000004 a512345a"), 0xA512345A},
      {hex("07 a5 00000004 1234005a"), 0xA512345A},
      {hex("05 00 00000004 a512345b"), 0},
      {hex("05 00 00000005 a512345a00"), 0},
  };
  for (const auto& [bytes, expected] : cases) {
    ScriptedAssociation peer(bytes);
    Listener listener;
    peer.upperLayer()->peerMarkerCallback = &listener;
    receive(peer).ignore();
    EXPECT_EQ(listener.heard, expected);
  }
}

/// Steps an association that awaits the answer to its request for context 1.
StatusCondition takeAnswer(ScriptedAssociation& peer, DulEvent event = DulEvent::associateACPdu) {
  // Passing sta5 spares the tests from setting the association's state. The answer is read into
  // the association's own parameters, where the tests look for it.
  return DUL_StateMachineStep(nullptr, *peer.upperLayer(), event, sta5,
                              &peer.get()->parameters->service);
}

TEST(Acceptance, ReadsRolesAndCutsTheVersionName) {
  const std::tuple<int, int, DulRole> cases[] = {{0, 0, DulRole::standard},
                                                 {1, 0, DulRole::scu},
                                                 {0, 1, DulRole::scp},
                                                 {1, 1, DulRole::scuAndScp}};
  for (const auto& [scu, scp, role] : cases) {
    const std::string extras =
        wire::role(wire::kVerification, scu, scp) + wire::item(0x55, std::string(64, 'V'));
    // Context 9 was not proposed, yet its answer is kept in the list beside that of context 1. The
    // version name is cut from 64 characters to the 16 that the standard allows.
    ScriptedAssociation peer(
        wire::associate(2, wire::answer(1, 0) + wire::answer(9, 3) + wire::userInfo(extras)));
    ASSERT_GOOD(takeAnswer(peer));
    const DulServiceParameters& service = peer.get()->parameters->service;
    EXPECT_EQ(findContextById(service.acceptedContexts, 1)->acceptedRole, role);
    EXPECT_EQ(findContextById(service.acceptedContexts, 9)->abstractSyntax, "");
    EXPECT_EQ(service.calledImplementationVersionName, std::string(16, 'V'));
  }
}

TEST(Acceptance, NeedsOneTransferSyntaxForEachAcceptedContext) {
  // The bytes 01000000 are context 1 with result 0, accepted. Such an item must carry exactly one
  // transfer syntax (0x40).
  const std::string syntax = wire::item(0x40, wire::kImplicit);
  ScriptedAssociation two(wire::associate(2, wire::item(0x21, hex("01000000") + syntax + syntax)));
  EXPECT_EQ(textIn(takeAnswer(two)), "DUL Peer supplied illegal number of transfer syntaxes (2)");
  ScriptedAssociation none(wire::associate(2, wire::item(0x21, hex("01000000"))));
  EXPECT_EQ(textIn(takeAnswer(none)), "DUL Peer supplied illegal number of transfer syntaxes (0)");
}

TEST(Acceptance, KeepsAndDumpsWhatWasReceived) {
  ScriptedAssociation rejected(hex("03 00 00000004 00010107"));
  // Keeping has to be asked for before the answer is read. What is handed out afterwards is the
  // whole PDU, header included.
  DUL_keepAssociatePDU(rejected.upperLayer());
  EXPECT_EQ(takeAnswer(rejected, DulEvent::associateRJPdu), DulCondAssociationRejected);
  EXPECT_EQ(textOf(DUL_takeAssociatePDU(rejected.upperLayer()).bytes()), rejected.incoming);

  const CapturedConsole console;
  // The long item brings the PDU to 994 + 6 = 1000 bytes, more than the 512 that are dumped.
  ScriptedAssociation accepted(wire::associate(2, wire::item(0x60, std::string(897, 'x'))));
  // The switch is not tied to an association, so it is turned off again before other tests run.
  DUL_SetDebugOutput(true);
  EXPECT_GOOD(takeAnswer(accepted));
  DUL_SetDebugOutput(false);
  EXPECT_THAT(
      console.output(),
      testing::StartsWith("PDU Type: Associate Accept, PDU Length: 994 + 6 bytes PDU header\n"
                          "Only dumping 512 bytes.\n  02  00  00  00  03  e2  00  01"));
  // Two heading lines, 512 / 16 = 32 rows of bytes and one closing line.
  EXPECT_EQ(std::ranges::count(console.output(), '\n'), 2 + 32 + 1);
}

}  // namespace
}  // namespace zolpren::test
