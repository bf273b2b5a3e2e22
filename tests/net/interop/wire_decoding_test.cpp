// Our conversations as an independent dissector reads them.

#include "net/dimse/command_build.h"
#include "net/dimse/command_fields.h"
#include "tests/fixtures/loopback_peers.h"
#include "tests/fixtures/wire_recorder.h"
#include "tests/net/common.h"

namespace zolpren::test {
namespace {

constexpr auto kEcho = uid::VerificationSOPClass;
constexpr auto kStore = uid::SecondaryCaptureImageStorage;

/// With every field present and filled.
DimseMessage completeMessage(DimseCommandField command) {
  DimseMessage message(command);
  const DimseCommandView view = *viewOf(message);
  *view.messageID = 1;
  // The view's values point into message, so writing through them fills it. get_if yields a
  // pointer to the pointer held in the variant, hence the double dereference. A field of another
  // kind gets just its presence bit, if it has one.
  for (const DimseField& field : view.fields) {
    if (field.presenceBit != 0) *view.presenceFlags |= field.presenceBit;
    if (auto* const* text = std::get_if<PlainString*>(&field.value)) **text = "1.2.3";
    if (auto* const* list = std::get_if<DimseAttributeList*>(&field.value)) {
      **list = {{0x0010, 0x0010}};
    }
  }
  return message;
}

TEST(Dissector, ReadsAWholeConversation) {
  LoopbackAcceptor acceptor;
  acceptor.maxPDU = 4096;
  acceptor.serve({kEcho, kStore}, [](AscAssociation& association) {
    EXPECT_EQ(StorageProvider().serve(association), DulCondPeerRequestedRelease);
  });
  WireRecorder recorder(acceptor.port());
  {
    // The requestor dials the recorder, which knows the acceptor's port. The block destroys the
    // requestor before decode, so the connection is finished by then.
    LoopbackRequestor requestor(recorder.port());
    // Context 1 is proposed separately because it carries a role, which the dissector must show as
    // role selection. The request then adds kEcho and the CT class; the echo below uses 3, the
    // next odd ID. The acceptor was not given the CT class, hence "Abstract Syntax Unsupported".
    ASSERT_GOOD(ASC_proposePresentationContext(*requestor.parameters, 1, kStore,
                                               Uids{uid::LittleEndianExplicit}, AscRole::scu));
    ASSERT_GOOD(requestor.request({kEcho, uid::CTImageStorage}));
    AscAssociation* association = requestor.association.get();
    ASSERT_GOOD(exchange(association, 3, echoRequest(1)).outcome);
    ASSERT_GOOD(exchange(association, 1, storeRequest(2), makeImage(64).get()).outcome);
    ASSERT_GOOD(ASC_requestRelease(association));
  }
  EXPECT_EQ(recorder.complaints(), "");
  const std::string details = recorder.decode({"-V"});
  for (const char* expected :
       {"A-ASSOCIATE request TEST_SCU --> TEST_SCP", "Abstract Syntax Unsupported",
        "SCP/SCU Role Selection", "ZARVO_PLARO_354", "C-ECHO-RSP ID=1", "C-STORE-RQ ID=2",
        "Doe^Jane", "C-STORE-RSP ID=2", "A-RELEASE response"}) {
    EXPECT_NE(details.find(expected), std::string::npos) << expected;
  }
}

TEST(Dissector, NamesEveryCommandAndTheAbort) {
  const std::pair<uint32_t, std::string> services[] = {
      {0x0001, "C-STORE"}, {0x0010, "C-GET"},    {0x0020, "C-FIND"},         {0x0021, "C-MOVE"},
      {0x0030, "C-ECHO"},  {0x0FFF, "C-CANCEL"}, {0x0100, "N-EVENT-REPORT"}, {0x0110, "N-GET"},
      {0x0120, "N-SET"},   {0x0130, "N-ACTION"}, {0x0140, "N-CREATE"},       {0x0150, "N-DELETE"},
  };
  LoopbackAcceptor acceptor;
  // Drains whatever arrives without answering it; the first fetch that fails, as after the abort,
  // ends the loop.
  acceptor.serve({kEcho}, [](AscAssociation& association) {
    for (DulPdvItem pdv; DIMSE_fetchNextPDV(&association, DimseNonBlocking, 20, pdv).good();) {
    }
  });
  WireRecorder recorder(acceptor.port());
  std::vector<std::string> names{"ABORT"};
  {
    LoopbackRequestor requestor(recorder.port());
    ASSERT_GOOD(requestor.request({kEcho}));
    for (const auto& [value, name] : services) {
      const DimseCommandField request{value};
      for (const DimseCommandField command : {request, responseTo(request)}) {
        // Not every pair is complete: DICOM defines no response to C-CANCEL. A command skipped
        // here is also missing from names, so the search at the end asks for just what was sent.
        if (!DimseMessage(command).isKnown()) continue;
        DimseMessage message = completeMessage(command);
        std::unique_ptr<DcmDataset> commandSet;
        ASSERT_GOOD(DIMSE_buildCmdObject(message, commandSet));
        ASSERT_GOOD(sendDcmDataset(*requestor.association, *commandSet, 1, XS_LittleEndianImplicit,
                                   DulPdvType::command));
        names.push_back(name + (command == request ? "-RQ" : "-RSP"));
      }
    }
    ASSERT_GOOD(ASC_sendAbort(requestor.association.get()));
  }
  EXPECT_EQ(recorder.complaints(), "");
  const std::string details = recorder.decode({"-V"});
  for (const std::string& name : names) {
    EXPECT_NE(details.find(name), std::string::npos) << name;
  }
}

TEST(Dissector, CountsOneAbortForOneBadPdu) {
  // A second request on an established association is answered by one A-ABORT, not by one for its
  // header and another for its body.
  LoopbackAcceptor acceptor(1);
  acceptor.serve({kEcho}, [](AscAssociation& association) {
    EXPECT_EQ(receiveNext(&association).outcome, DimseCondReceiveFailed);
    // receiveNext has failed on the second request by now. This call must still succeed, and the
    // count at the end shows that it and the failure together put one A-ABORT on the wire.
    EXPECT_GOOD(ASC_sendAbort(&association));
  });
  WireRecorder recorder(acceptor.port());
  {
    const Socket socket = connectRaw(recorder.port());
    sendRaw(socket, wire::request());
    std::array<char, 6> header{};
    // Six bytes are a whole PDU header: type, reserved byte and four-byte length. Waiting for them
    // means the first request has been answered before the second goes out.
    ASSERT_EQ(::recv(socket.descriptor(), header.data(), header.size(), MSG_WAITALL), 6);
    sendRaw(socket, wire::request());
    receiveRaw(socket);
  }
  const std::string types = recorder.decode({"-T", "fields", "-e", "dicom.pdu.type"});
  // PDU types run from 1 to 7, so the digit 7 stands for nothing but an A-ABORT.
  EXPECT_EQ(std::ranges::count(types, '7'), 1) << types;
  EXPECT_EQ(recorder.complaints(), "");
}

}  // namespace
}  // namespace zolpren::test
