#include <gmock/gmock.h>

#include <regex>

#include "tests/fixtures/test_printer.h"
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
    const std::regex request(R"(\(0000,000[23]\)[^\n]*\(([\w ]+) SOP Class\)[\s\S]{0,2000}?)"
                             R"(\(0000,0100\)[^\n]* (N-[A-Z]+-R\w+))");
    std::vector<std::string> requests;
    for (auto match = std::sregex_iterator(listing.begin(), listing.end(), request);
         match != std::sregex_iterator(); ++match) {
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

}  // namespace
}  // namespace zolpren::test
