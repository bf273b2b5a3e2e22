/*
 * Runs the print service user against an in-process TestPrinter and checks both what it returns
 * and what went over the wire. A test gets a job, usually by writing one out and reading it back,
 * connects a client, and drives the steps singly or through createFilm() and printJob(). The
 * printer records requests, datasets and images for the assertions, and its beforeResponse hook
 * lets a test alter, delay or withhold an answer. A hook has to be in place before the request it
 * concerns is sent. The last tests leave whole jobs aside and call the client directly, to pin
 * down time-outs, aborts, argument checks and refused associations.
 */
#include <gmock/gmock.h>

#include <array>
#include <chrono>
#include <future>
#include <sstream>
#include <string>

#include "net/dimse/send.h"
#include "net/dul/records.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/test_printer.h"
#include "tests/fixtures/wire_bytes.h"
#include "tests/print/sample_jobs.h"
#include "tests/security/tls/tls_testing.h"

namespace zolpren::test {
namespace {

using namespace fields;
using testing::ElementsAre;
using testing::HasSubstr;

using Pixels = std::vector<int>;

/// Nine pixels, so that their 8-bit form needs padding. Each is a multiple of 4095 / 15.
ImageBuilder hardcopy() {
  ImageBuilder image(3, 3);
  image.pixels({0, 273, 546, 819, 1365, 2184, 3003, 3822, 4095});
  return image;
}

// The expected values of hardcopy() in each form it can be sent. Its pixels are 273 times 0, 1, 2,
// 3, 5, 8, 11, 14 and 15. The 8-bit form has the same factors times 17, as 4095 / 273 = 255 / 17 =
// 15, so scaling leaves no rounding to allow for. The reversed lists are 4095 or 255 minus the
// value: 4095 - 273 = 3822, and 255 - 17 = 238.
const Pixels kTwelveBit = {0, 273, 546, 819, 1365, 2184, 3003, 3822, 4095};
const Pixels kTwelveBitReversed = {4095, 3822, 3549, 3276, 2730, 1911, 1092, 273, 0};
const Pixels kEightBit = {0, 17, 34, 51, 85, 136, 187, 238, 255};
const Pixels kEightBitReversed = {255, 238, 221, 204, 170, 119, 68, 17, 0};

// Widens the stored pixels to int, so that one expectation type serves both depths.
Pixels pixelsOf(const DcmDataset& image) {
  if (valuesOf(image, tag::BitsAllocated) == "16") {
    std::span<const uint16_t> words;
    EXPECT_GOOD(image.findArrayU16(tag::PixelData, words));
    return {words.begin(), words.end()};
  }
  std::span<const uint8_t> bytes;
  EXPECT_GOOD(image.findArrayU8(tag::PixelData, bytes));
  // Nine 8-bit pixels are stored in ten bytes, since a DICOM value has an even length. The last
  // byte is that padding, so this branch suits only images with an odd number of pixels.
  return {bytes.begin(), bytes.end() - 1};
}

// Members are destroyed in reverse order, so the client goes before the printer it talks to. The
// job is made afresh for each test and comes from its stored form, as it would in a spooler.
class ServiceUser : public testing::Test {
 protected:
  /// Has the printer treat every request of that name so.
  void when(const std::string& name, const std::function<void(PrintExchange&)>& change) {
    // Copies the name and the change, because the hook runs long after this call has returned.
    // What the change itself captures by reference must still outlive the printer's use of it.
    // Assigning replaces any earlier hook, so only the latest call of when() is in force.
    printer.beforeResponse = [=](PrintExchange& exchange, AscAssociation&) {
      if (exchange.name == name) change(exchange);
      return true;
    };
  }

  StoredPrintObject job = reloaded(fullJob(2, PresentationLut()));
  TestPrinter printer;
  PrintAssociationClient client;
};

// Follows one job from end to end: the order of the requests, the content of the boxes, and the
// film that the printer ends up with.
TEST_F(ServiceUser, PrintsAWholeJob) {
  ASSERT_GOOD(job.assignImagePolarity(1, "REVERSE"));
  ASSERT_GOOD(job.assignImageMagnification(1, "REPLICATE"));
  ASSERT_GOOD(printer.connect(client));
  ASSERT_GOOD(printJob(job, client, hardcopy().set(tag::PixelSpacing, R"(0.5\0.25)")));
  EXPECT_GOOD(client.closeAssociation());

  // Objects are created before others refer to them and deleted in the opposite order: the LUT
  // comes first and goes last. The annotation box is filled before the film box is printed.
  EXPECT_THAT(printer.requests,
              ElementsAre("get printer", "create LUT", "create film session", "create film box",
                          "set image box", "set image box", "set annotation box", "print film box",
                          "delete film box", "delete film session", "delete LUT"));
  // The printer counts images from 1, the job counts boxes from 0. This is box 0, and image 2
  // below is box 1.
  EXPECT_EQ(pixelsOf(printer.images.at(1)), kTwelveBit);
  // The row spacing of 0.5 is twice the column spacing of 0.25, and 10000\5000 keeps that 2:1
  // ratio in whole numbers.
  EXPECT_EQ(valuesOf(printer.images.at(2), tag::PixelAspectRatio), R"(10000\5000)");
  EXPECT_EQ(valuesOf(printer.received.at("set annotation box"), tag::TextString), "Left knee");
  EXPECT_EQ(valuesOf(printer.received.at("set annotation box"), tag::AnnotationPosition), "3");
  // The printer holds no table any more, so the deletion took effect and was not merely requested.
  EXPECT_TRUE(printer.luts.empty());

  // Reads the printer's film back as a Stored Print object, so that the settings of fullJob() and
  // the two changes to box 1 can be compared through the same accessors.
  StoredPrintObject film(0, 0);
  ASSERT_GOOD(film.readFromItem(printer.printedFilm));
  EXPECT_EQ(film.filmSizeText(), "14INX17IN");
  EXPECT_EQ(film.maxDensityNumber(), 280);
  EXPECT_EQ(film.imageBoxCount(), 2U);
  EXPECT_EQ(film.imageBoxes().polarityAt(1), "REVERSE");
  EXPECT_EQ(film.imageBoxes().magnificationAt(1), "REPLICATE");
  EXPECT_EQ(film.imageBoxes().requestedSizeAt(1), "120.5");
  EXPECT_EQ(film.imageBoxes().boxAt(1)->decimateCropCode(), DecimateCropCode::crop);
  EXPECT_NE(film.lutForImageBox(0), nullptr);
}

// Prints with a falling table, which turns black into white, so applying it twice would give the
// original pixels back and leaving it out would show just as clearly.
TEST(ServiceUserLut, IsAppliedExactlyOnceAndAtADepthThatSuits) {
  // Where printerApplies is set, the pixels go out without the table; otherwise they already
  // contain it. A printer that prefers its own rendering gets 12-bit pixels for 4096 entries and
  // 8-bit ones for 256, but 16 entries match neither depth, so the client renders. Without 12-bit
  // support 256 entries still match, while 4096 are rendered down to 8 bits, unless no match is
  // required. The second row is reversed by MONOCHROME1, not by the table.
  const struct {
    uint32_t entries;
    PrinterTraits traits;
    bool printerApplies;
    Pixels pixels;
  } cases[] = {
      {4096, {}, false, kTwelveBitReversed},
      {4096, {.prefersOwnRendering = true, .monochrome1 = true}, true, kTwelveBitReversed},
      {4096, {.prefersOwnRendering = true}, true, kTwelveBit},
      {256, {.prefersOwnRendering = true}, true, kEightBit},
      {16, {.prefersOwnRendering = true}, false, kTwelveBitReversed},
      {256, {.supports12Bit = false}, true, kEightBit},
      {4096, {.supports12Bit = false}, false, kEightBitReversed},
      {4096, {.matchRequired = false, .supports12Bit = false}, true, kEightBit},
  };
  // Covers both byte orders and implicit value representations: 16-bit pixels and table data must
  // arrive with the same values under each syntax.
  for (const std::string_view syntax :
       {uid::LittleEndianExplicit, uid::BigEndianExplicit, uid::LittleEndianImplicit}) {
    for (const auto& [entries, traits, printerApplies, pixels] : cases) {
      // The second pixel tells the four expected lists apart: 273, 3822, 17 or 238.
      SCOPED_TRACE(testing::Message() << syntax << ' ' << entries << ' ' << pixels[1]);
      StoredPrintObject source(2000, 10);
      const PresentationLut lut = rampLut(entries, /*falling=*/true);
      addImage(source, &lut);
      DcmDataset stored;
      ASSERT_GOOD(source.writeToItem(stored, false, true, true, false));
      StoredPrintObject job(0, 0);
      ASSERT_GOOD(job.readFromItem(stored));

      TestPrinter printer;
      printer.printerId = traits.matchRequired ? "FULL" : "BARE";
      printer.transferSyntaxes = {syntax};
      PrintAssociationClient client;
      ASSERT_GOOD(printer.connect(client));
      ASSERT_GOOD(printJob(job, client, hardcopy(), traits));
      // A table that is already in the pixels is replaced by the IDENTITY shape, which keeps the
      // printer from applying it again. A table left to the printer is sent as such, with no
      // shape.
      EXPECT_EQ(valuesOf(printer.received.at("create LUT"), tag::PresentationLUTShape),
                printerApplies ? "(absent)" : "IDENTITY");
      EXPECT_EQ(pixelsOf(printer.images.at(1)), pixels);
      EXPECT_EQ(valuesOf(printer.images.at(1), tag::PhotometricInterpretation),
                traits.monochrome1 ? "MONOCHROME1" : "MONOCHROME2");
      EXPECT_EQ(valuesOf(printer.images.at(1), tag::PixelAspectRatio), "(absent)");
    }
  }
}

// A LUT without an instance UID cannot be referenced from the film, so the client has to fall back
// on rendering it. The same table and traits give plain 8-bit pixels in the table of cases above;
// here they give reversed 12-bit ones.
TEST_F(ServiceUser, RendersALutThatThePrinterGaveNoUID) {
  job = reloaded(fullJob(1, rampLut(256, /*falling=*/true)));
  when("create LUT", [](PrintExchange& exchange) {
    // Overwrites the flags with the class UID alone, which marks the instance UID as missing from
    // the answer.
    exchange.response.as<NCreateRSP>()->PresenceFlags = presence::AffectedSOPClassUID;
  });
  ASSERT_GOOD(printer.connect(client));
  ASSERT_GOOD(printJob(job, client, hardcopy(), {.prefersOwnRendering = true}));
  EXPECT_EQ(pixelsOf(printer.images.at(1)), kTwelveBitReversed);
}

using SecureServiceUser = TlsTest;

// Here `client` and `server` belong to the TLS fixture, so the print client is called `user`.
TEST_F(SecureServiceUser, PrintsOverTls) {
  TestPrinter printer;
  printer.secure(makeLayer(TlsRole::acceptor, &server));
  printer.beforeResponse = [](PrintExchange&, AscAssociation& association) {
    // The printer sees a peer certificate on each request, which a plain connection could not
    // supply.
    EXPECT_NE(ASC_peerCertificateLength(&association), 0U);
    return true;
  };
  // Declared before the client, which gets only a raw pointer to it, so the layer outlives the
  // association.
  const auto layer = makeLayer(TlsRole::requestor, &client);
  PrintAssociationClient user;
  ASSERT_GOOD(user.openAssociation(layer.get(), "TEST_SCU", "TEST_SCP", "127.0.0.1",
                                   printer.start(), kDefaultMaxPdu,
                                   /*proposePresentationLut=*/true, /*proposeAnnotationBox=*/true,
                                   /*implicitOnly=*/false));
  StoredPrintObject job = reloaded(fullJob(1, PresentationLut()));
  ASSERT_GOOD(printJob(job, user, hardcopy()));
  EXPECT_GOOD(user.closeAssociation());
  EXPECT_EQ(pixelsOf(printer.images.at(1)), kTwelveBit);
}

// The LUT reference and the illumination must appear in exactly one place. With lutInFilmSession
// they move to the film session and are left out of the film box.
TEST_F(ServiceUser, ReferencesTheLutFromTheFilmSessionIfThePrinterWantsThat) {
  ASSERT_GOOD(printer.connect(client, /*implicitOnly=*/true));
  ASSERT_GOOD(createFilm(job, client, {.lutInFilmSession = true}));
  for (const DcmTagId id : {tag::ReferencedPresentationLUTSequence, tag::Illumination}) {
    EXPECT_TRUE(printer.received.at("create film session").containsTag(id));
    EXPECT_FALSE(printer.received.at("create film box").containsTag(id));
  }
  EXPECT_GOOD(job.scuPrintFilmSession(client));
  EXPECT_EQ(printer.requests.back(), "print film session");
}

// Only the basic grayscale class is accepted, so the LUT and the annotation are dropped with a
// warning and the job still succeeds. The whole console text is compared: two boxes use the LUT,
// yet its warning comes once.
TEST_F(ServiceUser, PrintsWithoutTheOptionalClasses) {
  const CapturedConsole console;
  job.attachLog(nullptr, true, false);
  printer.acceptedClasses = {uid::BasicGrayscalePrintManagementMetaSOPClass};
  ASSERT_GOOD(printer.connect(client));
  ASSERT_GOOD(printJob(job, client, hardcopy(), {.supports12Bit = false}));
  EXPECT_EQ(pixelsOf(printer.images.at(2)), kEightBit);
  EXPECT_FALSE(printer.received.at("create film box").containsTag(tag::AnnotationDisplayFormatID));
  EXPECT_EQ(console.errors(),
            "spooler: warning: printer does not support Presentation LUT SOP Class,\n"
            "  presentation LUT related print job settings will be ignored.\n"
            "Warning: printer does not support Annotation Box, ignoring annotation.\n");
}

// The printer query is answered with a failure status and each later request with a warning
// status. Neither may stop the job.
TEST_F(ServiceUser, TakesWarningsForSuccessAndIgnoresThePrintersStatus) {
  printer.beforeResponse = [](PrintExchange& exchange, AscAssociation&) {
    exchange.answerWith(exchange.name == "get printer" ? 0xC000 : 0xB600);
    return true;
  };
  ASSERT_GOOD(printer.connect(client));
  EXPECT_GOOD(printJob(job, client, hardcopy()));
}

TEST_F(ServiceUser, CanRepeatAStepThatFailed) {
  // Taken from the back: the first attempt gets 0xC616, the second 0x0107, the third 0. A fourth
  // request would find the list empty, so the last call below must be refused without being sent.
  std::vector<uint16_t> statuses = {0, 0x0107, 0xC616};
  when("create film box", [&](PrintExchange& exchange) {
    exchange.answerWith(statuses.back());
    statuses.pop_back();
  });
  ASSERT_GOOD(printer.connect(client));
  // There is no film session yet, so this fails before anything is sent.
  EXPECT_EQ(job.scuCreateFilmBox(client, false), DcmCondIllegalCall);
  EXPECT_EQ(createFilm(job, client), DcmCondIllegalCall);
  EXPECT_EQ(job.scuPrintFilmBox(client), DcmCondIllegalCall);
  EXPECT_EQ(job.scuCreateFilmBox(client, false), DcmCondIllegalCall);
  EXPECT_GOOD(job.scuCreateFilmBox(client, false));
  EXPECT_EQ(job.scuCreateFilmBox(client, false), DcmCondIllegalCall);
  // Four requests from createFilm() and two repeated film boxes. The three calls made out of turn
  // add none.
  EXPECT_EQ(printer.requests.size(), 6U);
}

// The first error is still reported, but the film session and the LUT are deleted all the same.
TEST_F(ServiceUser, DeletesTheRestWhenOneDeletionFails) {
  when("delete film box", [](PrintExchange& exchange) { exchange.answerWith(0x0110); });
  ASSERT_GOOD(printer.connect(client));
  EXPECT_EQ(printJob(job, client, hardcopy()), DcmCondIllegalCall);
  EXPECT_EQ(printer.requests.back(), "delete LUT");
  // The hook would still fail a film box deletion, so success here means that the job no longer
  // tries it: a failed deletion is not repeated.
  EXPECT_GOOD(job.scuDeleteObjects(client));
}

// The first image box reference loses its class UID while the second stays whole. The step must
// report the error, although the good reference is still taken over.
TEST_F(ServiceUser, AFaultyBoxReferenceIsNotHiddenByAGoodOne) {
  when("create film box", [](PrintExchange& exchange) {
    exchange.responseData->find<DcmSequenceOfItems>(tag::ReferencedImageBoxSequence)
        ->itemAt(0)
        ->remove(tag::ReferencedSOPClassUID);
    exchange.responseData->remove(tag::ReferencedBasicAnnotationBoxSequence);
  });
  const StoredPrintObject before = job;
  ASSERT_GOOD(printer.connect(client));
  EXPECT_EQ(createFilm(job, client), DcmCondIllegalCall);
  // Box 0 keeps the UID it was loaded with; box 1 has the one that the printer assigned.
  EXPECT_EQ(job.imageBoxes().instanceUIDAt(0), before.imageBoxes().instanceUIDAt(0));
  EXPECT_NE(job.imageBoxes().instanceUIDAt(1), before.imageBoxes().instanceUIDAt(1));

  const CapturedConsole console;
  job.attachLog(nullptr, true, false);
  // The printer listed no annotation boxes, which costs a warning and the annotation, not the job.
  EXPECT_GOOD(job.scuSetAnnotationBox(client, 0));
  EXPECT_EQ(console.errors(),
            "Warning: not enough Annotation Boxes created by printer, ignoring annotation.\n");
}

// Rendering comes before sending, so a missing image leaves the film box as the last request the
// printer saw.
TEST_F(ServiceUser, SendsNothingForAnImageThatCannotBeRendered) {
  ASSERT_GOOD(printer.connect(client));
  ASSERT_GOOD(createFilm(job, client));
  ImageBuilder broken = hardcopy().remove(tag::PixelData);
  DiPictureHandle image(&broken.dataset(), XS_LittleEndianExplicit);
  EXPECT_EQ(job.scuSetImageBox(client, 0, image, false), DcmCondIllegalCall);
  EXPECT_EQ(printer.requests.back(), "create film box");
}

TEST_F(ServiceUser, SurvivesAnAbortInTheMiddleOfAJob) {
  // Returning false makes the printer drop the association instead of answering.
  printer.beforeResponse = [](PrintExchange& exchange, AscAssociation&) {
    return exchange.name != "set image box";
  };
  ASSERT_GOOD(printer.connect(client));
  EXPECT_EQ(printJob(job, client, hardcopy()), DcmCondIllegalCall);
  EXPECT_EQ(job.scuDeleteObjects(client), DcmCondIllegalCall);
  // The association is already gone, so the result of closing it is of no interest; the call
  // readies the client for the next connection.
  client.closeAssociation().ignore();

  TestPrinter next;
  ASSERT_GOOD(next.connect(client));
  // A job refuses a second film box while it holds one, so this success shows that it has let go
  // of the first printer's objects.
  EXPECT_GOOD(printJob(job, client, hardcopy()));
  EXPECT_GOOD(client.closeAssociation());
}

// The printer sends an event report before its real answer. The client has to reply to the event
// and then go on waiting for the answer it asked for.
TEST_F(ServiceUser, AnswersEventsWhileItWaits) {
  struct Handler : PrintEventHandler {
    uint16_t handleEventReport(const NEventReportRQ& event, const DcmDataset* information,
                               const DcmDataset* /*statusDetail*/) override {
      seen = concat(event.EventTypeID, ' ', valuesOf(*information, tag::PrinterStatusInfo));
      return 0x0113;
    }
    PlainString seen;
  } handler;
  std::vector<uint16_t> answers;
  printer.beforeResponse = [&](PrintExchange& exchange, AscAssociation& association) {
    DimseMessage message(NEventReportRQ{.MessageID = 77,
                                        .AffectedSOPClassUID = uid::PrinterSOPClass,
                                        .AffectedSOPInstanceUID = uid::PrinterSOPInstance,
                                        .DataSetType = DataSetPresent,
                                        .EventTypeID = 2});
    DcmDataset information = datasetOf({{tag::PrinterStatusInfo, "SUPPLY LOW"}});
    uint8_t contextID = exchange.contextID;
    EXPECT_GOOD(
        DIMSE_sendMessageWithDataset(&association, contextID, message, nullptr, &information));
    // Reads the client's reply to the event here, before the printer's own response goes out.
    EXPECT_GOOD(receiveCommand(&association, DimseBlocking, 0, contextID, message));
    const NEventReportRSP& answer = *message.as<NEventReportRSP>();
    answers.insert(answers.end(),
                   {answer.MessageIDBeingRespondedTo, answer.EventTypeID, answer.Status});
    return true;
  };
  ASSERT_GOOD(printer.connect(client));
  EXPECT_GOOD(StoredPrintObject::scuQueryPrinter(client));

  std::ostringstream dump;
  client.setDumpStream(&dump);
  client.setEventHandler(&handler);
  EXPECT_GOOD(StoredPrintObject::scuQueryPrinter(client));
  EXPECT_EQ(handler.seen, "2 SUPPLY LOW");
  // Message ID, event type and status for each of the two queries. Without a handler the status is
  // 0; with one it is the handler's return value.
  EXPECT_THAT(answers, ElementsAre(77, 2, 0, 77, 2, 0x0113));
  EXPECT_TRUE(dump.str().starts_with(
      "===================== OUTGOING DIMSE MESSAGE ====================\n"));
  EXPECT_THAT(dump.str(),
              HasSubstr("======================= END DIMSE MESSAGE =======================\n\n"
                        "===================== INCOMING DIMSE MESSAGE ====================\n"));
  EXPECT_THAT(dump.str(), HasSubstr("SUPPLY LOW"));
}

// The answer has the right type but a message ID one too high. Status starts at 1, so that an
// output written in spite of the error would show.
TEST_F(ServiceUser, RefusesTheAnswerToAnotherRequest) {
  when("create film session", [](PrintExchange& exchange) {
    ++exchange.response.as<NCreateRSP>()->MessageIDBeingRespondedTo;
  });
  ASSERT_GOOD(printer.connect(client));
  PlainString instanceUID;
  uint16_t status = 1;
  std::unique_ptr<DcmDataset> reply;
  const StatusCondition result =
      client.sendCreate(uid::BasicFilmSessionSOPClass, instanceUID, nullptr, status, reply);
  EXPECT_EQ(result, DimseCondUnexpectedResponse);
  EXPECT_STREQ(result.text(), "DIMSE: Unexpected Response Command Field: 0x8140");
  EXPECT_EQ(instanceUID, "");
  EXPECT_EQ(status, 1);
}

TEST_F(ServiceUser, GivesUpOnASilentPrinter) {
  printer.beforeResponse = [](PrintExchange&, AscAssociation& association) {
    // Waits up to 60 seconds for the client to speak or close, and then gives no answer. The
    // client's own limit of one second runs out long before.
    return !ASC_hasPendingData(&association, 60);
  };
  ASSERT_GOOD(printer.connect(client));
  client.setBlockMode(DimseNonBlocking);
  client.setTimeout(1);
  uint16_t status = 0;
  EXPECT_EQ(client.sendDelete(uid::BasicFilmBoxSOPClass, "1.2", status), DimseCondNoDataAvailable);
}

/// What a printer that has fallen silent receives: it reads what comes, and then whether the other
/// end has closed, but does not close itself.
std::string readWhileSilent(DcmSocketConnection& connection) {
  std::string received;
  std::array<std::byte, 64> buffer{};
  constexpr int32_t kAfterTheAbort = 5;
  // The first wait of 60 seconds outlasts the client's 30-second time-out. Once something has
  // arrived, 5 seconds are enough to see whether more follows.
  for (int32_t seconds = 60; connection.isDataAvailable(seconds); seconds = kAfterTheAbort) {
    const int32_t count = connection.readBytes(buffer);
    // A closed connection counts as readable but yields no bytes, which ends the loop.
    if (count <= 0) break;
    received += textOf(buffer).substr(0, static_cast<size_t>(count));
  }
  // After a close the connection stays readable, so a check without waiting tells the two endings
  // apart.
  return received + (connection.isDataAvailable(0) ? "<closed>" : "<open>");
}

/// An A-ABORT from the service user (PS3.8 9.3.8), and the connection closed after it at once.
const std::string kAbortedAndClosed =
    std::string("\x07\x00\x00\x00\x00\x04\x00\x00\x00\x00", 10) + "<closed>";

// Bounds the wait, so that a hook that never finishes fails the test instead of hanging it. Call
// it once for each promise, as a future can be taken only once.
std::string silentPrinterSaw(std::promise<std::string>& seen) {
  std::future<std::string> received = seen.get_future();
  if (received.wait_for(std::chrono::minutes(2)) != std::future_status::ready) return "<no end>";
  return received.get();
}

// Leaves the client in its default mode with no time-out set, so the 30-second limit of the
// association applies. The abort must reach the printer, and the client must then refuse further
// requests itself.
TEST_F(ServiceUser, AbortsWhenABlockingWaitOutlastsTheAssociationsTimeOut) {
  std::promise<std::string> seen;
  printer.beforeResponse = [&seen](PrintExchange&, AscAssociation& association) {
    seen.set_value(readWhileSilent(*association.upperLayer->connection));
    return true;
  };
  ASSERT_GOOD(printer.connect(client));
  uint16_t status = 0;
  const StatusCondition outcome = client.sendDelete(uid::BasicFilmBoxSOPClass, "1.2", status);
  EXPECT_EQ(outcome, DimseCondNoDataAvailable);
  EXPECT_STREQ(outcome.text(),
               "DIMSE No data available: the printer sent nothing for 30 seconds; association "
               "aborted");
  EXPECT_EQ(client.sendDelete(uid::BasicFilmBoxSOPClass, "1.2", status),
            DimseCondIllegalAssociation);
  EXPECT_EQ(silentPrinterSaw(seen), kAbortedAndClosed);
}

TEST(ServiceUserStall, AbortsAPrinterThatFallsSilentPartWayThroughItsAnswer) {
  // An N-GET-RSP (PS3.7 10.3.2) whose command says that a dataset follows.
  const auto answerTo = [](const PrintExchange& exchange) {
    const uint16_t messageID = exchange.request.as<NGetRQ>()->MessageID;
    return wire::dataPdu(wire::Fragment::lastCommand,
                         wire::withGroupLength(wire::element(0, 0x0002, uid::PrinterSOPClass) +
                                               wire::commandNumber(0x0100, 0x8110) +
                                               wire::commandNumber(0x0120, messageID) +
                                               wire::commandNumber(0x0800, 0x0000) +
                                               wire::commandNumber(0x0900, 0x0000) +
                                               wire::element(0, 0x1000, uid::PrinterSOPInstance)),
                         exchange.contextID);
  };
  // Enough to announce the PDU's length in its 6-byte header, but not to complete its body.
  constexpr size_t kHeaderAndSomeOfTheBody = 6 + 20;
  // A byte every 3 seconds keeps the printer from falling silent, but not its answer from
  // outlasting the time-out.
  constexpr size_t kTrickledBytes = 14;
  const char* const unfinished =
      "DIMSE Failed to receive message: the printer began a PDU and did not finish it within 30 "
      "seconds; association aborted";
  // The error depends on where the answer stops: inside a PDU it is a failed receive, between PDUs
  // it is missing data. SIZE_MAX makes substr() return the whole command.
  const struct {
    const char* what;
    size_t bytesSent;
    size_t bytesTrickled;
    const StatusConstant& expected;
    const char* text;
  } cases[] = {
      {"half a PDU", kHeaderAndSomeOfTheBody, 0, DimseCondReceiveFailed, unfinished},
      {"half a PDU, and then a trickle", kHeaderAndSomeOfTheBody, kTrickledBytes,
       DimseCondReceiveFailed, unfinished},
      {"a command without its dataset", SIZE_MAX, 0, DimseCondNoDataAvailable,
       "DIMSE No data available: the printer sent nothing for 30 seconds; association aborted"},
  };
  for (const auto& [what, bytesSent, bytesTrickled, expected, text] : cases) {
    SCOPED_TRACE(what);
    std::promise<std::string> seen;
    TestPrinter printer;
    printer.beforeResponse = [&](PrintExchange& exchange, AscAssociation& association) {
      DcmSocketConnection& connection = *association.upperLayer->connection;
      const std::string answer = answerTo(exchange);
      const std::string part = answer.substr(0, bytesSent);
      EXPECT_EQ(connection.writeBytes(bytesOf(part)), static_cast<int32_t>(part.size()));
      // Until the other end speaks or closes, which is read below.
      for (size_t index = 0; index < bytesTrickled && !connection.isDataAvailable(3); ++index) {
        EXPECT_EQ(connection.writeBytes(bytesOf(answer.substr(part.size() + index, 1))), 1);
      }
      seen.set_value(readWhileSilent(connection));
      return false;
    };
    PrintAssociationClient client;
    ASSERT_GOOD(printer.connect(client));
    uint16_t status = 1;
    std::unique_ptr<DcmDataset> reply;
    const StatusCondition outcome =
        client.sendGet(uid::PrinterSOPClass, uid::PrinterSOPInstance, {}, status, reply);
    EXPECT_EQ(outcome, expected);
    EXPECT_STREQ(outcome.text(), text);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(client.sendDelete(uid::BasicFilmBoxSOPClass, "1.2", status),
              DimseCondIllegalAssociation);
    EXPECT_EQ(silentPrinterSaw(seen), kAbortedAndClosed);
  }
}

// Each faulty call is refused by the client: no association, an empty class UID, a class without a
// presentation context, and an instance UID of 65 characters where DICOM allows 64.
TEST_F(ServiceUser, ChecksARequestBeforeSendingIt) {
  uint16_t status = 0;
  EXPECT_EQ(client.sendDelete(uid::BasicFilmBoxSOPClass, "1.2", status),
            DimseCondIllegalAssociation);
  EXPECT_GOOD(client.closeAssociation());

  std::vector<uint16_t> asked;
  when("get printer", [&](PrintExchange& exchange) {
    asked = *exchange.request.as<NGetRQ>()->AttributeIdentiferList;
  });
  ASSERT_GOOD(printer.connect(client));
  EXPECT_STREQ(TestPrinter::open(client, 1).text(), "association already in place");
  EXPECT_EQ(client.sendDelete("", "1.2", status), DimseCondNullKey);
  EXPECT_EQ(client.sendDelete(uid::PrintJobSOPClass, "1.2", status),
            DimseCondNoValidPresentationContextId);
  EXPECT_EQ(client.sendDelete(uid::BasicFilmBoxSOPClass, std::string(65, '1'), status),
            DcmCondIllegalCall);

  // Group and element numbers in turn, so 0x2110 occurs twice. The list must arrive in this order
  // with the repetition kept.
  const std::vector<uint16_t> list = {0x2110, 0x0010, 0x2110, 0x0020};
  std::unique_ptr<DcmDataset> reply;
  EXPECT_GOOD(client.sendGet(uid::PrinterSOPClass, uid::PrinterSOPInstance, list, status, reply));
  EXPECT_EQ(asked, list);
  // Only the N-GET reached the printer; none of the refused deletions did.
  EXPECT_EQ(printer.requests.size(), 1U);
}

// Accepting the LUT class alone is not enough to print. The client aborts and also forgets that
// the LUT class was accepted.
TEST_F(ServiceUser, StaysUnconnectedWhenThePeerWillNotPrint) {
  const CapturedConsole console;
  client.attachLog(nullptr, true, false);
  printer.acceptedClasses = {uid::PresentationLUTSOPClass};
  EXPECT_EQ(printer.connect(client), DimseCondNoValidPresentationContextId);
  EXPECT_FALSE(client.peerAcceptedPresentationLut());

  LoopbackAcceptor busy;
  busy.answer([](AscAssociation& association) {
    EXPECT_GOOD(ASC_refuseAssociation(
        &association,
        {AscRejectResult::transient, AscRejectSource::serviceUser, AscRejectReason::userNoReason}));
  });
  // The same client may try again after the abort. This time the peer rejects the association
  // itself, which gives a different error and log line.
  EXPECT_EQ(TestPrinter::open(client, busy.port()), DulCondAssociationRejected);
  EXPECT_EQ(console.errors(),
            "Requesting Association\n"
            "Peer does not support Basic Grayscale Print Management, aborting association.\n"
            "Requesting Association\n"
            "Association Rejected\n");
}

}  // namespace
}  // namespace zolpren::test
