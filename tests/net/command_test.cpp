/*
 * Checks how DIMSE command messages are parsed, built back and printed, and how status codes and
 * data set values are looked up. A table of commands drives the broad tests: `valuesOf` turns a
 * command field into element values, `bytesWith` encodes them and `Parsed` runs them through the
 * parser, after which `build`, `print` or `describe` gives the output to compare. Letters in that
 * table lead to expected lines in a second one, so both must agree with the sample values. The
 * later tests take cases the table cannot express, such as overlong texts, odd lists and unknown
 * commands.
 */
#include <cstdio>
#include <map>
#include <sstream>

#include "data/base/switches.h"
#include "data/file/file_format.h"
#include "net/dimse/command_build.h"
#include "net/dimse/command_elements.h"
#include "net/dimse/command_parse.h"
#include "net/dimse/dataset_values.h"
#include "net/dimse/message_print.h"
#include "net/dimse/status_text.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/fixtures/tree_transfer.h"
#include "tests/net/common.h"

namespace zolpren::test {
namespace {

/// A command with every element that it may have (PS3.7 9.3 and 10.3), and how it is printed: each
/// line after the first, by the letter that `kLines` gives it.
struct Command {
  // A response has the request's value with the bit 0x8000 added: C-Store is 0x0001 and 0x8001.
  uint16_t field;
  // Element numbers in group 0000, without those that `valuesOf` adds by itself: command field,
  // message ID, data set type and, for responses, status.
  std::vector<int> elements;
  // The whole first line of the compact form. Its part before the first colon, in capitals, is
  // also the message type in the described form.
  std::string_view firstLine;
  // Letters in the order of printing: "cipDto" stands for class UID, instance UID, priority, data
  // set, originator title and originator ID.
  std::string_view compact;
  std::string_view described;
};

// Each command field has one row. The first lines follow the printer's wording to the letter:
// C-Echo RQ has no colon after MsgID, and status 0 reads "Success" for C-Store, "Unknown Status:
// 0x0" for C-Get and plain "0x0" for the N- commands.
const Command kCommands[] = {
    {0x0001, {0x0002, 0x0700, 0x1000, 0x1030, 0x1031}, "C-Store RQ: MsgID: 7", "cipDto", "mciDpto"},
    {0x8001, {0x0002, 0x1000}, "C-Store RSP: MsgID: 7 [Status=Success]", "ciD", "rciDs"},
    {0x0010, {0x0002, 0x0700}, "C-Get RQ: MsgID: 7", "cpD", "mcDp"},
    {0x8010,
     {0x0002, 0x1020, 0x1021, 0x1022, 0x1023},
     "C-Get RSP: MsgID: 7 [Status=Unknown Status: 0x0]",
     "cD1234",
     "rc1234Ds"},
    {0x0020, {0x0002, 0x0700}, "C-Find RQ: MsgID: 7", "cpD", "mcDp"},
    {0x8020, {0x0002}, "C-Find RSP: MsgID: 7 [Status=Success]", "cD", "rcDs"},
    {0x0021, {0x0002, 0x0600, 0x0700}, "C-Move RQ: MsgID: 7", "cpDd", "mcDpd"},
    {0x8021,
     {0x0002, 0x1020, 0x1021, 0x1022, 0x1023},
     "C-Move RSP: MsgID: 7 [Status=Success]",
     "cD1234",
     "rc1234Ds"},
    {0x0030, {0x0002}, "C-Echo RQ: MsgID 7", "cD", "mD"},
    {0x8030, {0x0002}, "C-Echo RSP: MsgID: 7 [Status=Success]", "cD", "rcDs"},
    {0x0FFF, {}, "C-Cancel RQ: MsgID: 7", "D", "rD"},
    {0x0100, {0x0002, 0x1000, 0x1002}, "N-Event-Report RQ: MsgID: 7", "cieD", "mciDe"},
    {0x8100,
     {0x0002, 0x1000, 0x1002},
     "N-Event-Report RSP: MsgID: 7 [Status=0x0]",
     "cieD",
     "rciDes"},
    {0x0110, {0x0003, 0x1001, 0x1005}, "N-Get RQ: MsgID: 7", "CIDl", "mCIDl"},
    {0x8110, {0x0002, 0x1000}, "N-Get RSP: MsgID: 7 [Status=0x0]", "ciD", "rciDs"},
    {0x0120, {0x0003, 0x1001}, "N-Set RQ: MsgID: 7", "CID", "mCID"},
    {0x8120, {0x0002, 0x1000}, "N-Set RSP: MsgID: 7 [Status=0x0]", "ciD", "rciDs"},
    {0x0130, {0x0003, 0x1001, 0x1008}, "N-Action RQ: MsgID: 7", "CIaD", "mCIaD"},
    {0x8130, {0x0002, 0x1000, 0x1008}, "N-Action RSP: MsgID: 7 [Status=0x0]", "ciaD", "rciDas"},
    {0x0140, {0x0002, 0x1000}, "N-Create RQ: MsgID: 7", "ciD", "mciD"},
    {0x8140, {0x0002, 0x1000}, "N-Create RSP: MsgID: 7 [Status=0x0]", "ciD", "rciDs"},
    {0x0150, {0x0003, 0x1001}, "N-Delete RQ: MsgID: 7", "CID", "mCID"},
    {0x8150, {0x0002, 0x1000}, "N-Delete RSP: MsgID: 7 [Status=0x0]", "ciD", "rciDs"},
};

// One element as each of the two printers shows it. The compact text is empty for message ID and
// status, which that form puts in its first line.
struct Line {
  std::string_view compact;
  std::string_view described;
};

// The numbers come from `valueOf` and `valuesOf`, so a change to a sample value there needs a
// change here. Lookups use `at`, which throws on a letter that has no entry and so fails the test.
const std::map<char, Line> kLines = {
    {'m', {"", "Message ID                    : 7"}},
    {'r', {"", "Message ID Being Responded To : 7"}},
    {'s', {"", "DIMSE Status                  : 0x0000: Success"}},
    {'D', {"Data Set: Present", "Data Set                      : present"}},
    {'c',
     {"AffectedSOPClassUID: =VerificationSOPClass",
      "Affected SOP Class UID        : VerificationSOPClass"}},
    {'C', {"RequestedSOPClassUID: 1.3", "Requested SOP Class UID       : 1.3"}},
    {'i', {"AffectedSOPInstanceUID: 1.1000", "Affected SOP Instance UID     : 1.1000"}},
    {'I', {"RequestedSOPInstanceUID: 1.1001", "Requested SOP Instance UID    : 1.1001"}},
    {'p', {"Priority: 2", "Priority                      : low"}},
    {'d', {"Move Destination: TO", "Move Destination              : TO"}},
    {'t', {"Move Originator AE Title: FROM", "Move Originator AE Title      : FROM"}},
    {'o', {"Move Originator ID: 49", "Move Originator ID            : 49"}},
    {'1', {"NumberOfRemainingSubOperations: 32", "Remaining Suboperations       : 32"}},
    {'2', {"NumberOfCompletedSubOperations: 33", "Completed Suboperations       : 33"}},
    {'3', {"NumberOfFailedSubOperations: 34", "Failed Suboperations          : 34"}},
    {'4', {"NumberOfWarningSubOperations: 35", "Warning Suboperations         : 35"}},
    {'e', {"EventTypeID: 0x2", "Event Type ID                 : 2"}},
    {'a', {"ActionTypeID: 0x8", "Action Type ID                : 8"}},
    {'l',
     {"AttributeIdentiferList[0-1]: (0x7fe0,0x10)",
      "Attribute Identifier List     : (7FE0,0010) "}},
};

// By default the value is the low byte of the element number as a two-byte integer, so that
// neighbouring elements differ and a mix-up shows: 0x1020 gives 0x20, printed as 32, and 0x1031
// gives 0x31, printed as 49.
std::string valueOf(int element) {
  switch (element) {
    case 0x0002: return std::string(wire::kVerification);
    case 0x0003: return "1.3";
    case 0x0600: return "TO";
    case 0x0700: return hex("0200");
    case 0x1000: return "1.1000";
    case 0x1001: return "1.1001";
    // Two little-endian words, group before element: 0x7FE0 and 0x0010, the tag that the letter
    // 'l' expects.
    case 0x1005: return hex("e07f 1000");
    case 0x1030: return "FROM";
    default: return wire::littleEndian(element & 0xFF, 2);
  }
}

using Values = std::map<int, std::string>;

// The field must have a row in `kCommands`, because the row that `find` returns is dereferenced at
// once.
Values valuesOf(uint16_t field) {
  const bool isResponse = (field & 0x8000) != 0;
  Values values{{0x0100, wire::littleEndian(field, 2)}, {0x0800, hex("0100")}};
  // Responses and C-Cancel RQ name the message they refer to in 0x0120, while other requests carry
  // their own ID in 0x0110. Either way it is 7.
  values[isResponse || field == 0x0FFF ? 0x0120 : 0x0110] = hex("0700");
  if (isResponse) values[0x0900] = hex("0000");
  for (const int element : std::ranges::find(kCommands, field, &Command::field)->elements) {
    values[element] = valueOf(element);
  }
  return values;
}

// The map iterates by ascending element number, the order in which a data set is encoded, so
// callers may add or erase values in any order.
std::string bytesWith(const Values& values) {
  std::string bytes;
  for (const auto& [element, value] : values) {
    bytes += wire::element(0, element, value);
  }
  return bytes;
}

// Parsing takes the elements it accepts out of `rest`, so what is still there afterwards is what
// the parser left. A failed parse is only kept in `outcome`, since several tests expect one.
struct Parsed {
  explicit Parsed(const Values& values) {
    EXPECT_GOOD(readFromBytes(rest, bytesWith(values), XS_LittleEndianImplicit));
    outcome = DIMSE_parseCmdObject(message, rest);
  }
  DcmDataset rest;
  DimseMessage message;
  StatusCondition outcome;
};

/// Without the group length; or the text of the failure.
std::string build(DimseMessage message) {
  std::unique_ptr<DcmDataset> commandSet;
  // `message` is a copy, so texts that building trims do not change for the caller.
  const StatusCondition outcome = DIMSE_buildCmdObject(message, commandSet);
  EXPECT_EQ(commandSet != nullptr, outcome.good());
  if (outcome.bad()) return outcome.text();
  // `remove` gives null when there was nothing to remove, so this checks that a group length was
  // built for every command but C-Cancel RQ. It also strips the length, which `bytesWith` does not
  // write for these values, so that the bytes can be compared.
  EXPECT_EQ(commandSet->remove(tag::CommandGroupLength) == nullptr,
            message.as<CCancelRQ>() != nullptr);
  return bytesWrittenBy(*commandSet, {XS_LittleEndianImplicit});
}

std::string describe(const DimseMessage& message) {
  std::ostringstream out;
  DIMSE_describeMessage(out, message);
  return out.str();
}

std::string print(const DimseMessage& message) {
  std::array<char, 1024> text{};
  // The printer wants a `FILE*`, so a stream over the array catches its output. The text has to
  // fit into 1024 bytes with its closing zero.
  std::FILE* file = ::fmemopen(text.data(), text.size(), "w");
  DIMSE_printCommand(file, message);
  // Closing flushes the stream into the array; before that the text may still sit in the stream's
  // own buffer.
  std::fclose(file);
  return text.data();
}

// The parser must use up every element, and the builder must give back the same bytes, with the
// optional elements included.
TEST(Commands, AllParseAndBuildBack) {
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.firstLine);
    const Values values = valuesOf(command.field);
    const Parsed parsed(values);
    ASSERT_GOOD(parsed.outcome);
    EXPECT_EQ(commandElementCount(parsed.rest), 0U);
    EXPECT_TRUE(messageHasDataSet(parsed.message));
    EXPECT_EQ(build(parsed.message), bytesWith(values));
  }
}

TEST(Commands, AllPrintInBothForms) {
  for (const Command& command : kCommands) {
    std::string compact = std::string(command.firstLine) + '\n';
    for (const char line : command.compact) {
      compact += "  " + std::string(kLines.at(line).compact) + '\n';
    }
    // "C-Store RQ: MsgID: 7" is cut at its first colon and becomes "C-STORE RQ".
    std::string described(command.firstLine.substr(0, command.firstLine.find(':')));
    std::ranges::transform(described, described.begin(), toupper);
    described = "Message Type                  : " + described + '\n';
    for (const char line : command.described) {
      described += std::string(kLines.at(line).described) + '\n';
    }
    const Parsed parsed(valuesOf(command.field));
    EXPECT_EQ(print(parsed.message), compact);
    EXPECT_EQ(describe(parsed.message), described);
  }
}

// Takes one element at a time out of a complete command. Without a required one the parse fails;
// without an optional one the command still parses and is built back with the same gap.
TEST(Commands, NeedTheirRequiredElementsAndNoOthers) {
  for (const Command& command : kCommands) {
    for (const int element : command.elements) {
      SCOPED_TRACE(testing::Message() << command.firstLine << " without " << std::hex << element);
      Values values = valuesOf(command.field);
      values.erase(element);
      const Parsed parsed(values);
      // Optional are the listed elements of responses, the move originator pair 0x1030 and 0x1031,
      // the attribute list 0x1005 and the instance UID of N-Create RQ. For C-Store RQ that leaves
      // 0x0002, 0x0700 and 0x1000 as required.
      const bool optional = command.field >= 0x8000 || element >= 0x1030 || element == 0x1005 ||
                            (command.field == 0x0140 && element == 0x1000);
      EXPECT_EQ(parsed.outcome, optional ? StatusNormal : DimseCondParseFailed);
      if (optional) {
        EXPECT_EQ(build(parsed.message), bytesWith(values));
      }
    }
  }
}

// An optional element that does not fit stays in the set without failing the command, whereas a
// missing or overlong required one ends the parse with an error that names it.
TEST(CommandParsing, LeavesWhatItCannotTake) {
  Values response = valuesOf(0x8130);
  // A UID may have up to 64 characters, so this one is taken and the next, one longer, is not.
  response[0x0002] = std::string(64, '1');
  response[0x1000] = std::string(65, '1');
  // These bytes read as 0x0102, which is neither the usual 0x0001 nor the 0x0101 for "no data
  // set", and still count as `DataSetPresent`.
  response[0x0800] = hex("0201");
  response[0x0902] = "no";
  const Parsed parsed(response);
  ASSERT_GOOD(parsed.outcome);
  // Two bits for three optional elements: class UID and action type were taken, the overlong
  // instance UID was not.
  EXPECT_EQ(parsed.message.as<NActionRSP>()->PresenceFlags, 0x05U);
  EXPECT_EQ(parsed.message.as<NActionRSP>()->DataSetType, DataSetPresent);
  // The instance UID 0x1000 and the unexpected 0x0902 remain.
  EXPECT_EQ(commandElementCount(parsed.rest), 2U);
  PlainString tooLong;
  EXPECT_EQ(textIn(getString(parsed.rest, tag::AffectedSOPInstanceUID, tooLong)),
            "DIMSE: Command Parse Failed: DimseCommand:getString: string too small: "
            "Element: (0000,1000) AffectedSOPInstanceUID");

  // A C-Echo RSP (0x8030) without its status. The input has message ID 7, yet the record shows 0
  // after the failure.
  const Parsed noStatus(
      Values{{0x0100, hex("3080")}, {0x0120, hex("0700")}, {0x0800, hex("0101")}});
  EXPECT_EQ(textIn(noStatus.outcome), "DIMSE: Command Parse Failed: Element: (0000,0900) Status");
  EXPECT_EQ(noStatus.message.as<CEchoRSP>()->MessageIDBeingRespondedTo, 0);

  Values move = valuesOf(0x0021);
  // An application entity title has at most 16 characters, and this one has 17.
  move[0x0600] = "SEVENTEEN_LETTERS";
  EXPECT_EQ(textIn(Parsed(move).outcome),
            "DIMSE: Command Parse Failed: Element: (0000,0600) MoveDestination");
  EXPECT_EQ(textIn(Parsed(Values{{0x0110, hex("0100")}}).outcome),
            "DIMSE_parseCmdObject: Missing CommandField");

  // No command has the field 2. The message keeps the number all the same, but claims no data set.
  const Parsed unknown(Values{{0x0100, hex("0200")}});
  EXPECT_EQ(textIn(unknown.outcome), "DIMSE_parseCmdObject: Invalid Command Message: 0x2");
  EXPECT_EQ(unknown.message.CommandField, DimseCommandField{2});
  EXPECT_FALSE(messageHasDataSet(unknown.message));
}

TEST(CommandParsing, ByNameChecksTheCommandField) {
  // Reads the echo command afresh for each parser, because parsing takes elements out of the set.
  // The tuple shows the outcome, the ID that reached the record and how many elements were left.
  const auto parse = [](auto parser, auto record) {
    DcmDataset commandSet;
    EXPECT_GOOD(readFromBytes(commandSet, wire::echoCommand(), XS_LittleEndianImplicit));
    const StatusCondition outcome = parser(record, commandSet);
    return std::tuple(outcome, record.MessageID, commandElementCount(commandSet));
  };
  EXPECT_THAT(parse(parseCEchoRQ, CEchoRQ{}), testing::FieldsAre(StatusCondition(), 7, 1));
  EXPECT_EQ(std::get<0>(parse(parseNDeleteRQ, NDeleteRQ{})), DimseCondParseFailed);
}

// The record holds the UID without its blank, and a presence flag remembers that there was one, so
// that a response can return the UID in the same form.
TEST(Commands, ReturnABlankPaddedInstanceUidAsItCame) {
  const ScopedSetting asItStands(autoCorrectInputData, false);
  Values request = valuesOf(0x0001);
  request[0x1000] = "1.2.3 ";
  const Parsed parsed(request);
  const CStoreRQ& store = *parsed.message.as<CStoreRQ>();
  EXPECT_EQ(store.AffectedSOPInstanceUID, "1.2.3");
  // Three bits are set, and 0x1030 and 0x1031 are the only optional elements of the request, which
  // leaves one bit for the blank.
  EXPECT_EQ(store.PresenceFlags, 0x0BU);

  // 0x0E and the later 0x0A differ only in the bit 0x04. With it the five characters are padded to
  // even length by a blank, without it by a zero byte, the usual padding of a UID. The instance
  // UID comes last in the bytes, so `ends_with` sees it.
  CStoreRSP response{.AffectedSOPInstanceUID = "1.2.3", .PresenceFlags = 0x0E};
  EXPECT_TRUE(build(response).ends_with("1.2.3 "));
  response.PresenceFlags = 0x0A;
  // The explicit length keeps the zero byte, at which a plain literal would end.
  EXPECT_TRUE(build(response).ends_with(std::string("1.2.3\0", 6)));
}

TEST(CommandBuilding, TrimsTextsAndRefusesWhatHasNoForm) {
  DimseMessage message = CEchoRQ{.AffectedSOPClassUID = "  1.2.3\t "};
  std::unique_ptr<DcmDataset> commandSet;
  // Called directly, because `build` would trim only its own copy and the change to `message`
  // would not show.
  ASSERT_GOOD(DIMSE_buildCmdObject(message, commandSet));
  EXPECT_EQ(message.as<CEchoRQ>()->AffectedSOPClassUID, "1.2.3");

  using Words = std::vector<uint16_t>;
  // An empty list is written as an element of zero length, while an absent list gives no element.
  EXPECT_TRUE(
      build(NGetRQ{.AttributeIdentiferList = Words{}}).ends_with(wire::element(0, 0x1005, "")));
  // The list alternates group and element numbers, so three words leave a group without its
  // element.
  EXPECT_EQ(build(NGetRQ{.AttributeIdentiferList = Words{1, 2, 3}}),
            "DIMSE: Command Build Failed: DimseCommand:addAttributeList: Error: Uneven listCount: "
            "Element: (0000,1005) AttributeIdentifierList");
  EXPECT_THAT(build(CMoveRQ{.MoveDestination = "SEVENTEEN_LETTERS"}),
              HasSubstr("Cannot add string"));
  // 0x0FFF with the response bit is 0x8FFF, and a cancel request has no response.
  EXPECT_EQ(build(DimseMessage(responseTo(DimseCommandField::CCancelRQ))),
            "DIMSE_buildCmdObject: Invalid Command Message: 0x8fff");
}

TEST(CommandPrinting, CopesWithGapsAndOddities) {
  // The described form writes "none" for an absent element, while the compact form below leaves
  // its line out.
  EXPECT_THAT(describe(CGetRSP{}), HasSubstr("Affected SOP Class UID        : none\n"
                                             "Remaining Suboperations       : none\n"));
  EXPECT_EQ(print(CMoveRSP{.Status = 0xC123}),
            "C-Move RSP: MsgID: 0 [Status=Failed: UnableToProcess]\n  Data Set: Not Present\n");
  EXPECT_THAT(describe(CFindRQ{.Priority = DimsePriority{7}}),
              testing::EndsWith("Priority                      : \n"));
  // Words are printed in pairs: 1 and 2 make a tag, and 3, which has no partner, is dropped.
  // Building refuses the same list.
  const NGetRQ oddList{.AttributeIdentiferList = std::vector<uint16_t>{1, 2, 3}};
  EXPECT_THAT(describe(oddList), testing::EndsWith(": (0001,0002) \n"));
  EXPECT_THAT(print(oddList),
              testing::EndsWith("Not Present\n  AttributeIdentiferList[0-1]: (0x1,0x2)\n"));
  EXPECT_EQ(describe({}), "Message Type                  : UNKNOWN (DIMSE Protocol Error)\n");
  EXPECT_EQ(print({}), "Undefined Request/Response\n");
  // A message with an unknown field gets another text than an empty one.
  EXPECT_EQ(print(DimseMessage(DimseCommandField{2})),
            "DIMSE_printCommand: Bad msg->CommandField\n");
}

// The short texts and `DIMSE_describeStatus` know different codes: 0xB001 is unknown to the short
// store text but a plain warning in the description.
TEST(StatusTexts, MatchExactValuesBeforeRanges) {
  EXPECT_EQ(DIMSE_storeStatusText(0xA7FF), "Refused: OutOfResources");
  EXPECT_EQ(DIMSE_storeStatusText(0xB000), "Warning: CoersionOfDataElements");
  EXPECT_EQ(DIMSE_storeStatusText(0xB001), "Unknown Status: 0xb001");
  EXPECT_EQ(DIMSE_findStatusText(0xA701), "Unknown Status: 0xa701");
  using enum DimseCommandField;
  // 0xB006 has a text of its own and 0xB001 only the general one, so the exact value must be tried
  // before the range that would also cover it.
  EXPECT_EQ(DIMSE_describeStatus(CStoreRSP, 0xB006), "0xb006: Warning: elements discarded");
  EXPECT_EQ(DIMSE_describeStatus(CStoreRSP, 0xB001), "0xb001: Warning");
  EXPECT_EQ(DIMSE_describeStatus(CFindRSP, 0xFF01),
            "0xff01: Pending: Warning - unsupported optional keys");
  EXPECT_EQ(DIMSE_describeStatus(CEchoRSP, 0xFF00), "0xff00: Pending");
  EXPECT_EQ(DIMSE_describeStatus(CGetRSP, 0xCFFF), "0xcfff: Error: Failed - Unable to process");
  EXPECT_EQ(DIMSE_describeStatus(NSetRSP, 0xC605),
            "0xC605: Image box failure - Insufficient memory");
  EXPECT_EQ(DIMSE_describeStatus(NSetRSP, 0xB6FF), "0xb6ff: Unknown Status Code");
}

// While the top level has no series UID, the one inside the sequence item is found; once the top
// level has its own, that one wins.
TEST(DatasetValues, PreferTheTopLevelAndRefuseLongTexts) {
  DcmDataset dataSet;
  DcmItem* reference = nullptr;
  ASSERT_GOOD(dataSet.obtainSequenceItem(tag::ReferencedSeriesSequence, reference));
  ASSERT_TRUE(DIMSE_putStringValue(*reference, tag::SeriesInstanceUID, "1.1"));
  PlainString text = "old";
  EXPECT_FALSE(DIMSE_getStringValue(dataSet, tag::StudyInstanceUID, text));
  EXPECT_TRUE(DIMSE_getStringValue(dataSet, tag::SeriesInstanceUID, text));
  EXPECT_EQ(text, "1.1");

  ASSERT_TRUE(DIMSE_putStringValue(dataSet, tag::SeriesInstanceUID, "2.2"));
  // Storing accepts 65 characters, but reading them back fails and leaves `text` at "2.2".
  ASSERT_TRUE(DIMSE_putStringValue(dataSet, tag::StudyInstanceUID, std::string(65, '3')));
  EXPECT_TRUE(DIMSE_getStringValue(dataSet, tag::SeriesInstanceUID, text));
  EXPECT_FALSE(DIMSE_getStringValue(dataSet, tag::StudyInstanceUID, text));
  EXPECT_EQ(text, "2.2");

  uint16_t rows = 0;
  EXPECT_TRUE(DIMSE_putUShortValue(dataSet, tag::Rows, 512) &&
              DIMSE_getUShortValue(dataSet, tag::Rows, rows));
  EXPECT_EQ(rows, 512);
}

TEST(DatasetValues, NameTheObjectInAFile) {
  const TemporaryFolder folder;
  const std::string name = folder.path("image.dcm");
  PlainString sopClass;
  PlainString instance;
  // Nothing is saved under this name yet, so the lookup must give false and the size 0.
  EXPECT_FALSE(DIMSE_getSOPReferenceOfFile(name, sopClass, instance, true));
  EXPECT_EQ(DIMSE_fileSizeOf(name), 0U);
  ASSERT_GOOD(DcmFileFormat(makeImage(2)).saveToFile(name, XS_LittleEndianExplicit));
  EXPECT_TRUE(DIMSE_getSOPReferenceOfFile(name, sopClass, instance, true));
  EXPECT_EQ(sopClass, uid::SecondaryCaptureImageStorage);
  EXPECT_EQ(instance, kImageInstance);
  EXPECT_EQ(DIMSE_fileSizeOf(name), readFile(name).size());
}

}  // namespace
}  // namespace zolpren::test
