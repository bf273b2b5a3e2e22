/*
 * Checks whole print associations from the outside: a recorder stands between the client and a
 * test printer, and the traffic it has kept is decoded as DICOM by tshark. One test compares the
 * order of the requests in a full print job, the other how the client ends an association whose
 * printer stops in the middle of a PDU. In both the client must connect to the recorder's port,
 * not the printer's, or nothing is recorded.
 */
#include <gmock/gmock.h>

#include <regex>

#include "tests/fixtures/test_printer.h"
#include "tests/fixtures/wire_bytes.h"
#include "tests/fixtures/wire_recorder.h"
#include "tests/print/sample_jobs.h"

namespace zolpren::test {
namespace {

TEST(PrintConversation, IsWellFormedAndInOrder) {
  for (const bool implicitOnly : {false, true}) {
    StoredPrintObject job = reloaded(fullJob(2, rampLut(implicitOnly ? 256 : 4096)));
    TestPrinter printer;
    WireRecorder recorder(printer.start());
    PrintAssociationClient client;
    ASSERT_GOOD(TestPrinter::open(client, recorder.port(), implicitOnly));
    ASSERT_GOOD(printJob(job, client, ImageBuilder(201, 151), {.prefersOwnRendering = true}));
    ASSERT_GOOD(client.closeAssociation());

    EXPECT_EQ(recorder.complaints(), "");
    const std::string listing = recorder.decode({"-V", "-O", "dicom"});
    // Group 1 is the SOP class in a command set and group 2 the message name in its command field.
    // The gap between them is matched lazily, so the nearest command field is taken.
    const std::regex request(R"(\(0000,000[23]\)[^\n]*\(([\w ]+) SOP Class\)[\s\S]{0,2000}?)"
                             R"(\(0000,0100\)[^\n]* (N-[A-Z]+-R\w+))");
    std::vector<std::string> requests;
    for (auto match = std::sregex_iterator(listing.begin(), listing.end(), request);
         match != std::sregex_iterator(); ++match) {
      // Responses are matched too and dropped here; a pattern for requests alone could pair a
      // response's class with the request after it.
      if (match->str(2).ends_with("RQ")) requests.push_back(match->str(2) + ' ' + match->str(1));
    }
    EXPECT_THAT(requests, testing::ElementsAre(
                              "N-GET-RQ Printer", "N-CREATE-RQ Presentation LUT",
                              "N-CREATE-RQ Basic Film Session", "N-CREATE-RQ Basic Film Box",
                              "N-SET-RQ Basic Grayscale Image Box",
                              "N-SET-RQ Basic Grayscale Image Box", "N-SET-RQ Basic Annotation Box",
                              "N-ACTION-RQ Basic Film Box", "N-DELETE-RQ Basic Film Box",
                              "N-DELETE-RQ Basic Film Session", "N-DELETE-RQ Presentation LUT"))
        << listing;
    EXPECT_THAT(listing, testing::HasSubstr("A-RELEASE response"));
  }
}

TEST(PrintConversation, EndsInAnAbortWhenThePrinterLeavesAPduUnfinished) {
  TestPrinter printer;
  printer.beforeResponse = [](PrintExchange& exchange, AscAssociation& association) {
    DcmSocketConnection& connection = *association.upperLayer->connection;
    // Sixteen bytes hold the 6-byte header and only the start of the PDV, so the client has begun
    // a PDU whose rest does not come.
    const std::string begun =
        wire::dataPdu(wire::Fragment::lastCommand, wire::echoCommand(), exchange.contextID)
            .substr(0, 16);
    EXPECT_EQ(connection.writeBytes(bytesOf(begun)), static_cast<int32_t>(begun.size()));
    std::array<std::byte, 64> buffer{};
    // Keeps the connection open until the client closes it or a whole wait passes in silence.
    // Ending sooner could cut off the client's abort.
    while (connection.isDataAvailable(60) && connection.readBytes(buffer) > 0) {
    }
    return false;
  };
  WireRecorder recorder(printer.start());
  PrintAssociationClient client;
  ASSERT_GOOD(TestPrinter::open(client, recorder.port()));
  uint16_t status = 0;
  EXPECT_EQ(client.sendDelete(uid::BasicFilmBoxSOPClass, "1.2", status), DimseCondReceiveFailed);

  const std::string listing = recorder.decode({"-O", "dicom"});
  // The service user's own A-ABORT (PS3.8 9.3.8), before the printer ends the connection.
  EXPECT_THAT(listing, testing::ContainsRegex(R"(ABORT TEST_SCU --> TEST_SCP\s+Source: User)"))
      << listing;
}

}  // namespace
}  // namespace zolpren::test
