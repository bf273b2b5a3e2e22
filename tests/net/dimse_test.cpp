// Sending and receiving messages, against a scripted peer.

#include "data/file/file_format.h"
#include "net/dimse/diagnostics.h"
#include "support/text/format.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/encoded_bytes.h"
#include "tests/fixtures/every_vr.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/scripted_association.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/fixtures/tree_transfer.h"
#include "tests/net/common.h"

namespace zolpren::test {
namespace {

using enum wire::Fragment;
using wire::dataPdu;
using wire::pdv;

// One P-DATA-TF PDU that carries the whole echo command as a last command fragment. The tests use
// it as the message that follows, to see whether a receiver stopped at the right byte, and as the
// exact bytes that an echo request must put on the wire.
const std::string kEchoPdu = dataPdu(lastCommand, wire::echoCommand());
// Encodes to 16 bytes, 8 of tag and length and 8 of value. The fragment sizes, byte counts and
// progress values in the tests below are worked out from that number.
const std::string kName = wire::element(0x0010, 0x0010, "Doe^Jane");

// Cuts bytes into one PDU per piece, marking all but the final one with more. The comparison is
// strict, so an exact multiple ends in a full last piece, and empty input still gives one empty
// last fragment: 16 bytes in sixes become 6, 6 and 4. A size of 0 would loop forever on input that
// is not empty.
std::string inPieces(std::string_view bytes, size_t size, Fragment more, Fragment last) {
  std::string pdus;
  for (; bytes.size() > size; bytes.remove_prefix(size)) {
    pdus += dataPdu(more, bytes.substr(0, size));
  }
  return pdus + dataPdu(last, bytes);
}

// Sends on context 1 without a status detail. The message is taken by value so that a test can
// pass a temporary, while the function called below is given a named object.
StatusCondition send(ScriptedAssociation& peer, DimseMessage message,
                     DcmDataset* dataSet = nullptr) {
  return DIMSE_sendMessageWithDataset(peer.get(), 1, message, nullptr, dataSet);
}

// Waits in blocking mode and drops the context ID, so a test that cares about the context cannot
// use this helper.
StatusCondition receiveData(ScriptedAssociation& peer, std::unique_ptr<DcmDataset>& dataSet) {
  uint8_t contextID = 0;
  return DIMSE_receiveDataSetInMemory(peer.get(), DimseBlocking, 0, contextID, dataSet);
}

// The values go in as everyVRDataset(true) but are compared with everyVRDataset(false), so the
// check is on the parsed data set written out again and not on an echo of the input bytes.
TEST(Receiving, GivesTheSameHoweverTheMessageIsCut) {
  const std::string store = wire::storeCommand();
  const std::string values = everyVRDataset(true);
  const std::string plain = dataPdu(lastCommand, store) + dataPdu(lastData, values);
  // The same message as one PDU for each half, again with a piece size of 1, in fragments of two
  // bytes, with both halves in a single PDU, and with empty fragments before, between and after
  // the full ones. An empty fragment must neither end a half early nor count as an error, and an
  // empty last fragment must still end it.
  const std::pair<std::string, size_t> deliveries[] = {
      {plain, SIZE_MAX},
      {plain, 1},
      {inPieces(store, 2, command, lastCommand) + inPieces(values, 2, data, lastData), SIZE_MAX},
      {wire::pdu(4, pdv(lastCommand, store) + pdv(lastData, values)), SIZE_MAX},
      {wire::pdu(4, pdv(command, "") + pdv(command, store) + pdv(lastCommand, "") + pdv(data, "") +
                        pdv(data, values) + pdv(lastData, "")),
       SIZE_MAX},
  };
  for (const auto& [bytes, pieceSize] : deliveries) {
    // The release request behind the message acts as a marker. It can be recognized by the last
    // check of the loop only if the two receives before it took exactly the bytes of their halves,
    // including a closing empty fragment.
    ScriptedAssociation peer(bytes + wire::releaseRequest(), uid::LittleEndianExplicit);
    peer.pieceSize = pieceSize;
    const Received request = receiveNext(peer.get());
    ASSERT_GOOD(request.outcome);
    EXPECT_EQ(request.message.as<CStoreRQ>()->AffectedSOPInstanceUID, "1.2.3.4");
    EXPECT_EQ(request.statusDetail, nullptr);
    std::unique_ptr<DcmDataset> dataSet;
    ASSERT_GOOD(receiveData(peer, dataSet));
    EXPECT_EQ(bytesWrittenBy(*dataSet), everyVRDataset(false));
    EXPECT_EQ(receiveNext(peer.get()).outcome, DulCondPeerRequestedRelease);
  }
}

// Each case goes wrong at a different step of reading a command, and the text must name that step.
TEST(Receiving, ExplainsABrokenCommand) {
  const std::string echo = wire::echoCommand();
  const std::string failed = "DIMSE Failed to receive message\n";
  // In order: a data fragment where a command has to start, a command that moves from context 1 to
  // 3 after 8 bytes, a context that was not accepted, an odd fragment, a command cut 2 bytes
  // short, an empty command, and a PDU of unknown type. The first text has 14 characters, an even
  // number, so its length cannot be what is refused.
  const std::pair<std::string, std::string> cases[] = {
      {dataPdu(lastData, "not a command."), failed + "0006:020f DIMSE: Command PDV Expected"},
      {dataPdu(command, echo.substr(0, 8)) + dataPdu(lastCommand, echo.substr(8), 3),
       failed + "0006:0206 DIMSE: Different PIDs inside Command Set: 1 != 3"},
      {dataPdu(lastCommand, echo, 5), failed + "0006:0101 ASC Bad presentation context ID"},
      {dataPdu(command, "abc"), "DIMSE: Odd Fragment Length: 3"},
      {dataPdu(lastCommand, echo.substr(0, echo.size() - 2)),
       "DIMSE: receiveCommand: cmdSet->read() Failed\n"},
      {dataPdu(lastCommand, ""), "DIMSE_parseCmdObject: Missing CommandField"},
      {wire::pdu(9, ""),
       failed + "0006:020c DIMSE Read PDV failed\n0006:0321 Unrecognized PDU type:  9"},
  };
  for (const auto& [bytes, text] : cases) {
    ScriptedAssociation peer(bytes);
    // Compares the beginning only, so details that follow the quoted text may change without
    // failing the test.
    EXPECT_THAT(textIn(receiveNext(peer.get()).outcome), testing::StartsWith(text));
  }
}

// Sends each possible cut through the elements, one after another, behind all the elements that
// came before it whole. A parser that takes the end of the input for the end of an element would
// give a shortened data set here.
TEST(Receiving, NeverCallsATruncatedDataSetGood) {
  const CapturedConsole console;
  std::string complete;
  for (const std::string& element : everyVRElements(true)) {
    // Starts at 2 because a cut at 0 would leave only whole elements, which is a complete data
    // set. The step of 2 keeps the length even, as an odd fragment is refused before it could test
    // the parser. An element of 10 bytes is cut at 2, 4, 6 and 8.
    for (size_t size = 2; size < element.size(); size += 2) {
      // Marked as the last fragment, so the receiver has to judge what it has and cannot wait for
      // more.
      ScriptedAssociation peer(dataPdu(lastData, complete + element.substr(0, size)),
                               uid::LittleEndianExplicit);
      std::unique_ptr<DcmDataset> dataSet;
      ASSERT_EQ(receiveData(peer, dataSet), DimseCondReceiveFailed) << complete.size() + size;
      // A failed receive must not hand out the part that it managed to read.
      ASSERT_EQ(dataSet, nullptr);
    }
    complete += element;
  }
  EXPECT_THAT(
      console.errors(),
      HasSubstr(
          "DIMSE Warning: (CALLING,CALLED): DIMSE_receiveDataSetInMemory: dset->read() Failed ("));
}

TEST(Receiving, ChecksEachFragmentOfADataSet) {
  // Every second fragment follows an empty data fragment on context 1, which has already fixed the
  // kind and the context. So a command fragment, a change to context 3, an odd length and an abort
  // are each met in the middle of a data set.
  const std::pair<std::string, StatusCondition> cases[] = {
      {kEchoPdu, DimseCondUnexpectedPdvType},
      {dataPdu(lastData, kName, 3), DimseCondReceiveFailed},
      {dataPdu(lastData, "x"), DimseCondReceiveFailed},
      {wire::abortPdu(), DulCondPeerAborted},
  };
  for (const auto& [second, expected] : cases) {
    ScriptedAssociation peer(dataPdu(data, "") + second);
    std::unique_ptr<DcmDataset> dataSet;
    EXPECT_EQ(receiveData(peer, dataSet), expected);
  }
}

// The counts start at 100 and 10 to show that the call adds to them. The 16 bytes come as 6, 6 and
// 4, which gives 100 + 16 = 116 bytes and 10 + 3 = 13 fragments. The echo at the end must still be
// there to read.
TEST(Receiving, DiscardsADataSetAndAddsToTheCounts) {
  ScriptedAssociation peer(inPieces(kName, 6, data, lastData) + kEchoPdu);
  uint32_t bytes = 100;
  uint32_t pdvs = 10;
  ASSERT_GOOD(DIMSE_discardDataSet(peer.get(), DimseBlocking, 0, bytes, pdvs));
  EXPECT_EQ(bytes, 116U);
  EXPECT_EQ(pdvs, 13U);
  EXPECT_GOOD(receiveNext(peer.get()).outcome);
}

TEST(ReceivingIntoAFile, WritesTheMetaHeaderAndTheBytesAsTheyCame) {
  const TemporaryFolder folder;
  ScriptedAssociation peer(inPieces(kName, 10, data, lastData));
  const CStoreRQ request{.AffectedSOPClassUID = "1.22", .AffectedSOPInstanceUID = "1.33"};
  std::unique_ptr<DcmFileWriteStream> stream;
  // A missing folder fails when the file is opened. The device /dev/full can be opened but refuses
  // every write for lack of space, so the second call can report its failure only if the header is
  // really written out before the call returns.
  EXPECT_EQ(textIn(DIMSE_createFilestream("/no/file", &request, peer.get(), 1, true, stream)),
            "DIMSE_createFilestream: cannot create file '/no/file'");
  EXPECT_EQ(textIn(DIMSE_createFilestream("/dev/full", &request, peer.get(), 1, true, stream)),
            "DIMSE_createFilestream: cannot write metaheader to file '/dev/full'");

  // The two failed calls above used the same stream pointer, so a failure must leave it fit for
  // another try.
  ASSERT_GOOD(DIMSE_createFilestream(folder.path("a"), &request, peer.get(), 1, true, stream));
  uint8_t contextID = 0;
  std::vector<uint32_t> progress;
  ASSERT_GOOD(DIMSE_receiveDataSetInFile(peer.get(), DimseBlocking, 0, contextID, stream.get(),
                                         [&](uint32_t count) { progress.push_back(count); }));
  // The callback gets running totals and not piece sizes: 10 after the first fragment, then 10 + 6
  // = 16.
  EXPECT_THAT(progress, testing::ElementsAre(10, 16));
  using namespace encoded;
  // Spelled out by hand so that the writer is not checked against itself. Values are padded to
  // even length, UIDs with a zero byte and text with a space: the 27 characters of the
  // implementation class UID take 28 bytes.
  const std::string group = element({2, 0x01}, "OB", hex("0001")) +
                            element({2, 0x02}, "UI", "1.22") + element({2, 0x03}, "UI", "1.33") +
                            syntaxElement("1.2.840.10008.1.2") +
                            element({2, 0x12}, "UI", "1.2.999.0.4611823.3.0.3.5.4" + hex("00")) +
                            element({2, 0x13}, "SH", "ZARVO_HOLVA_354 ");
  // The group length counts the bytes after its own element, hence the size of group alone. The
  // data set follows exactly as it was received.
  EXPECT_EQ(readFile(folder.path("a")),
            preamble() + element({2, 0}, "UL", u32(group.size())) + group + kName);
}

TEST(ReceivingIntoAFile, ReportsAFullDiskAndLeavesTheNextMessageAlone) {
  // The first fails only when it is flushed, the second long before its end.
  for (const std::string& bytes : {kName, std::string(200000, 'x')}) {
    // 200000 bytes in pieces of 16000 make twelve full fragments and a last one of 8000. After the
    // write fails, the remaining ones must still be read from the connection, or the echo would be
    // met behind leftover data.
    ScriptedAssociation peer(inPieces(bytes, 16000, data, lastData) + kEchoPdu);
    DcmFileWriteStream stream("/dev/full");
    uint8_t contextID = 0;
    EXPECT_EQ(DIMSE_receiveDataSetInFile(peer.get(), DimseBlocking, 0, contextID, &stream),
              DimseCondOutOfResources);
    EXPECT_GOOD(receiveNext(peer.get()).outcome);
  }
}

TEST(Sending, WritesTheStandardsBytesAndEndsEvenAnEmptyDataSet) {
  ScriptedAssociation peer;
  ASSERT_GOOD(send(peer, echoRequest()));
  // Takes the bytes out and leaves the buffer empty, so that the comparison below sees the store
  // message alone.
  EXPECT_EQ(std::exchange(peer.outgoing, {}), kEchoPdu);

  DcmDataset empty;
  const CStoreRQ store{.MessageID = 7,
                       .AffectedSOPClassUID = "1.2.3",
                       .DataSetType = DataSetPresent,
                       .AffectedSOPInstanceUID = "1.2.3.4"};
  // The command announces a data set, so the receiver waits for a last data fragment. With nothing
  // to send, an empty one has to go out, or the peer would wait on.
  ASSERT_GOOD(send(peer, store, &empty));
  EXPECT_EQ(peer.outgoing, dataPdu(lastCommand, wire::storeCommand()) + dataPdu(lastData, ""));
}

TEST(Sending, KeepsToOurOwnPduLimit) {
  DcmDataset sent;
  ASSERT_GOOD(readFromBytes(sent, everyVRDataset()));
  for (const auto syntax : {uid::LittleEndianExplicit, uid::DeflatedLittleEndianExplicit}) {
    // The limit covers the whole PDU. Of 24 bytes, 6 go to the PDU header and 6 to the PDV header,
    // which leaves 12 for data. With 25 there would be room for 13, but a fragment must be even,
    // so 12 is again the most that fits.
    for (const uint32_t limit : {24U, 25U, 38U, 101U}) {
      SCOPED_TRACE(testing::Message() << syntax << " " << limit);
      const ScopedSetting setting(dimseMaxOutgoingPduSize, limit);
      ScriptedAssociation sender("", syntax);
      ASSERT_GOOD(send(sender, storeRequest(), &sent));

      ScriptedAssociation receiver(sender.outgoing, syntax);
      // The length field of a PDU does not count its own 6-byte header, so a limit of 24 on the
      // sender is 18 on the receiver. One byte too many makes the receive fail.
      receiver.upperLayer()->receiveLimit = limit - 6;
      std::unique_ptr<DcmDataset> received;
      ASSERT_GOOD(receiveNext(receiver.get()).outcome);
      ASSERT_GOOD(receiveData(receiver, received));
      EXPECT_EQ(bytesWrittenBy(*received), everyVRDataset());
    }
  }
  // 23 is one below the smallest limit that works, and 11 does not even cover the 12 bytes of
  // headers. Zero is refused too and does not mean unlimited.
  for (const uint32_t limit : {0U, 11U, 23U}) {
    const ScopedSetting setting(dimseMaxOutgoingPduSize, limit);
    ScriptedAssociation peer;
    EXPECT_EQ(send(peer, echoRequest()), DimseCondSendFailed);
  }
}

TEST(Sending, MovesTheStatusDetailIntoTheCommand) {
  DcmDataset detail;
  ASSERT_GOOD(detail.setElementU16(tag::Status, 0x0110));
  ASSERT_GOOD(detail.setElementText(tag::ErrorComment, "out of film"));
  ScriptedAssociation sender;
  // Status is left at its default here. The 0x0110 that arrives below can therefore have come only
  // from the detail.
  DimseMessage response = NGetRSP{};
  std::unique_ptr<DcmDataset> sent;
  ASSERT_GOOD(DIMSE_sendMessageWithDataset(sender.get(), 3, response, &detail, nullptr, {}, &sent));
  // The elements are moved and not copied, so a caller finds its detail empty after the call and
  // cannot send it a second time.
  EXPECT_EQ(detail.count(), 0U);
  EXPECT_TRUE(sent->containsTag(tag::ErrorComment));

  ScriptedAssociation receiver(sender.outgoing);
  const Received received = receiveNext(receiver.get());
  ASSERT_GOOD(received.outcome);
  EXPECT_EQ(received.contextID, 3);
  EXPECT_EQ(received.message.as<NGetRSP>()->Status, 0x0110);
  // Status belongs to the command itself and is not repeated in the detail, so the comment alone
  // remains. Its 11 characters are padded with a space to 12.
  EXPECT_EQ(bytesWrittenBy(*received.statusDetail, {XS_LittleEndianImplicit}),
            wire::element(0, 0x0902, "out of film "));
}

TEST(Sending, TakesTheDataSetFromAFile) {
  const TemporaryFolder folder;
  const auto image = makeImage(100);
  // Saved in big endian, which is not the encoding the association uses. The file has to be read
  // and converted, and copying its bytes through would show in the comparison with the data set
  // sent from memory.
  ASSERT_GOOD(DcmFileFormat(*image).saveToFile(folder.path("a"), XS_BigEndianExplicit));
  ScriptedAssociation fromFile;
  ScriptedAssociation fromMemory;
  DimseMessage request = storeRequest();
  uint32_t byteCount = 0;
  ASSERT_GOOD(DIMSE_sendMessageWithFile(fromFile.get(), 1, request, nullptr, folder.path("a"),
                                        [&](uint32_t count) { byteCount = count; }));
  ASSERT_GOOD(send(fromMemory, request, image.get()));
  // Compares inside EXPECT_TRUE, so a failure does not print two whole images.
  EXPECT_TRUE(fromFile.outgoing == fromMemory.outgoing);
  EXPECT_EQ(byteCount, image->encodedValueLength());
}

// All the calls share one peer, whose outgoing bytes are checked once at the end. A command that
// went out before its data set was found to be unusable would leave the receiver waiting, so every
// check has to come before the first byte.
TEST(Sending, SendsNothingOfAMessageThatCannotBeCompleted) {
  const CapturedConsole console;
  ScriptedAssociation peer("", uid::JPEGBaseline);
  DimseMessage store = storeRequest();
  EXPECT_EQ(send(peer, CStoreRQ{}), DimseCondBadMessage);
  EXPECT_EQ(send(peer, CEchoRQ{.DataSetType = DataSetPresent}), DimseCondBadMessage);
  EXPECT_EQ(send(peer, {}), DimseCondBadCommandType);
  EXPECT_EQ(DIMSE_sendMessageWithDataset(peer.get(), 5, store), AscCondBadPresentationContextId);
  EXPECT_EQ(DIMSE_sendMessageWithDataset(nullptr, 1, store), DimseCondIllegalAssociation);
  EXPECT_EQ(DIMSE_sendMessageWithFile(peer.get(), 1, store, nullptr, "/no/file"),
            DimseCondSendFailed);
  // An uncompressed image cannot be turned into JPEG Baseline, the syntax of this association, so
  // the conversion is refused.
  EXPECT_EQ(send(peer, store, makeImage(2).get()), DimseCondSendFailed);
  EXPECT_EQ(peer.outgoing, "");

  std::string expected;
  // The empty store request gives two warnings, the echo one, the missing file two and the
  // conversion one. The other three calls fail through their return value alone and print nothing.
  for (const char* warning :
       {"CStoreRQ: DataSetType == NULL", "CStoreRQ: AffectedSOPInstanceUID: bad size",
        "CEchoRQ: DataSetType != NULL",
        "sendMessage: cannot open dicom file (/no/file): No such file or directory\n",
        "sendMessage: no dataset to send\n",
        "sendMessage: unable to convert dataset\nfrom 'UnknownTransferSyntax' transfer syntax to "
        "'JPEG Baseline'.\n"}) {
    // The sendMessage texts bring a line end of their own, so a blank line follows each of them.
    expected += "DIMSE Warning: (CALLING,CALLED): " + std::string(warning) + '\n';
  }
  EXPECT_EQ(console.errors(), expected);

  // An echo has no data set, and yet the send fails: the transfer syntax of the context is looked
  // up for every message.
  ScriptedAssociation strange("", "1.2.666");
  EXPECT_EQ(
      textIn(send(strange, echoRequest())),
      "DIMSE Failed to receive message\n0006:0212 DIMSE Unsupported transfer syntax: 1.2.666");
}

TEST(Diagnostics, TraceAndSaveBothDirections) {
  const TemporaryFolder folder;
  const auto home = std::filesystem::current_path();
  // The message files go to the current folder, so the process moves into the temporary one and
  // back again. The checks in between are EXPECTs, since an ASSERT would return early and leave
  // the later tests in a folder that is gone.
  std::filesystem::current_path(folder.path());
  const ScopedSetting debug(dimseDebug, 1);
  const ScopedSetting save(dimseSaveMessagesToFiles, true);
  const CapturedConsole console;
  ScriptedAssociation peer(dataPdu(lastCommand, wire::storeCommand()) + dataPdu(lastData, kName));
  std::unique_ptr<DcmDataset> dataSet;
  EXPECT_GOOD(send(peer, echoRequest()));
  EXPECT_GOOD(receiveNext(peer.get()).outcome);
  EXPECT_GOOD(receiveData(peer, dataSet));
  DIMSE_debugFileName(dataSet.get(), false, true);
  std::filesystem::current_path(home);

  // The numbers run on through the whole process, so only the first one is taken from the folder.
  const std::vector<std::string> names = folder.list();
  ASSERT_EQ(names.size(), 4U);
  // In sorted order the received command comes first and the sent one second. The prefix
  // "dimse-cmd-snd-" has 14 characters, so the four digits start at 14, and the received command
  // has the next number: 0007 gives 0008.
  const std::string& sent = names.at(1);
  ASSERT_THAT(sent, testing::MatchesRegex("dimse-cmd-snd-[0-9]{4}\\.dcm"));
  const std::string received = formatText("%04d", std::stoi(sent.substr(14, 4)) + 1).str();
  // Two data set files share the number of their command, and the suffix -02 keeps one from
  // overwriting the other. It sorts first because a hyphen comes before a full stop.
  EXPECT_THAT(names, testing::ElementsAre("dimse-cmd-rcv-" + received + ".dcm", sent,
                                          "dimse-dat-rcv-" + received + "-02.dcm",
                                          "dimse-dat-rcv-" + received + ".dcm"));
  EXPECT_EQ(readFile(folder.path("dimse-dat-rcv-" + received + ".dcm")), kName);
  for (const char* line :
       {"DIMSE Command To Send:\n", "DIMSE sendDcmDataset: sending 68 bytes\n",
        "DIMSE receiveCommand: 1 pdv's (82 bytes), presID=1\nDIMSE Command Received:\n",
        "DIMSE receiveFileData: 16 bytes read (last: YES)\n"}) {
    EXPECT_THAT(console.output(), HasSubstr(line));
  }
}

}  // namespace
}  // namespace zolpren::test
