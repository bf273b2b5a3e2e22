/*
 * Checks association, release, reject, abort and data PDUs byte for byte as they are written, and
 * feeds hand-made bytes to the association parser. The association writing tests start from
 * requestParameters(), change a detail and compare the result of encode() with bytes put together
 * by the wire helpers. Parsing tests build well-formed and broken PDUs with the same helpers and
 * look at the resulting structure or condition. The last test covers DulQueue, the list with a
 * built-in cursor that holds contexts, roles and transfer syntaxes.
 */
#include <array>

#include "net/options.h"
#include "net/pdu/pdu_build.h"
#include "net/pdu/pdu_parse.h"
#include "net/pdu/pdu_write.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/net/common.h"

namespace zolpren::test {
namespace {

using wire::item;

DulServiceParameters requestParameters() {
  DulServiceParameters parameters;
  DUL_loadDefaultParameters(parameters);
  parameters.callingAPTitle = "CALLING";
  parameters.calledAPTitle = "CALLED";
  parameters.callingImplementationClassUID = "1.2.3";
  parameters.callingImplementationVersionName = "";
  DulQueue_enqueue(parameters.requestedContexts,
                   makeContextItem({}, {}, 1, ContextResult::acceptance, wire::kVerification, {},
                                   {&wire::kImplicit, 1}));
  return parameters;
}

/// The PDU's bytes, or the text of the failure.
std::string encode(const DulServiceParameters& parameters,
                   DulPduType type = DulPduType::associateRQ) {
  DulAssociatePDU pdu;
  StatusCondition outcome = buildAssociatePDU(parameters, type, pdu);
  // The buffer is as long as wireSize() promises and is returned whole, so a writer that stopped
  // short would leave question marks that break the comparison.
  std::string bytes(pdu.wireSize(), '?');
  size_t written = 0;
  if (outcome.good()) {
    outcome = serializeAssociatePDU(pdu, std::as_writable_bytes(std::span(bytes)), written);
  }
  return outcome.good() ? bytes : outcome.text();
}

std::string encode(const DulRejectReleaseAbortPDU& pdu) {
  std::array<std::byte, 16> buffer{};
  size_t written = 0;
  EXPECT_GOOD(streamRejectReleaseAbortPDU(pdu, buffer, written));
  return std::string(textOf(std::span(buffer).first(written)));
}

TEST(PduWriting, ShortPdusHaveTheirStandardBytes) {
  EXPECT_EQ(encode(buildReleaseRQPDU(0)), hex("05 00 00000004 00000000"));
  EXPECT_EQ(encode(buildReleaseRPPDU()), hex("06 00 00000004 00000000"));
  EXPECT_EQ(encode(buildAbortPDU(2, 6, 0)), hex("07 00 00000004 00000206"));
  EXPECT_EQ(encode(buildRejectPDU(1, 1, 7)), hex("03 00 00000004 00010107"));
  EXPECT_EQ(encode(buildReleaseRQPDU(0xA504805A)), hex("05 00 00000004 a504805a"));
  // A nonzero last argument changes the abort: a5 goes into the reserved byte after the type, 04
  // and 80 into the reserved body bytes, and source 2 and reason 6 give way to 00 and 5a.
  EXPECT_EQ(encode(buildAbortPDU(2, 6, 0xA504805A)), hex("07 a5 00000004 0480005a"));

  const std::array<std::byte, 100> fragment{};
  const DulDataPDU data = buildDataPDU(fragment, DulPdvType::command, 3, true);
  std::array<std::byte, 12> head{};
  size_t written = 0;
  ASSERT_GOOD(streamDataPDUHead(data, head, written));
  // The outer length is 100 fragment bytes, 2 for context ID and control byte and 4 for the inner
  // length: 106, or 6a. The inner length is 102, or 66. Control byte 03 sets bit 0 for a command
  // and bit 1 for the last fragment.
  EXPECT_EQ(textOf(head), hex("04 00 0000006a 00000066 03 03"));
  EXPECT_EQ(textIn(streamDataPDUHead(data, std::span(head).first(11), written)),
            "Coding Error in DUL routine: buffer too short in streamDataPDUHead");
}

TEST(PduWriting, RequestPutsRolesBeforeTheVersionName) {
  DulServiceParameters parameters = requestParameters();
  EXPECT_EQ(encode(parameters), wire::request());

  parameters.requestedContexts.begin()->proposedRole = DulRole::scp;
  parameters.callingImplementationVersionName = "V1";
  parameters.requestedExtNegList = std::make_shared<DulExtNegList>();
  parameters.requestedExtNegList->push_back({"1.2", {std::byte{9}}});
  // Items go out in ascending type: role 54, version name 55, extended negotiation 56.
  const std::string extras = wire::role(wire::kVerification, 0, 1) + item(0x55, "V1") +
                             item(0x56, hex("0003") + "1.2" + hex("09"));
  EXPECT_EQ(encode(parameters), wire::associate(1, wire::proposal(1) + wire::userInfo(extras)));

  const ScopedSetting announce(dulCompatibilityFlags, kAnnouncePeerMarker);
  EXPECT_THAT(encode(parameters), HasSubstr(item(0x51, hex("a504805a"))));
}

TEST(PduWriting, SendsReservedFieldsAsZero) {
  // A context as the association layer proposes it, not yet answered.
  DulServiceParameters parameters = requestParameters();
  // An acceptance carries the result in a byte that is reserved in a request. The bytes must match
  // those of a context marked as accepted, so the result stays out of the request.
  parameters.requestedContexts.begin()->result = ContextResult::proposed;
  EXPECT_EQ(encode(parameters), wire::request());

  // An acceptance that hands back a requested extended negotiation whose reserved byte was set.
  parameters.calledImplementationClassUID = "1.2.3";
  DulQueue_enqueue(
      parameters.acceptedContexts,
      makeContextItem({}, {}, 1, ContextResult::acceptance, wire::kVerification, wire::kImplicit));
  parameters.acceptedExtNegList = std::make_shared<DulExtNegList>();
  parameters.acceptedExtNegList->push_back({"1.2", {std::byte{9}}, 0x7F});
  EXPECT_EQ(encode(parameters, DulPduType::associateAC),
            wire::associate(2, wire::answer(1, 0) +
                                   wire::userInfo(item(0x56, hex("0003") + "1.2" + hex("09")))));
}

TEST(PduWriting, RefusesWhatItCannotEncode) {
  const auto encodeWith = [](auto change) {
    DulServiceParameters parameters = requestParameters();
    change(parameters, *parameters.requestedContexts.begin());
    return encode(parameters);
  };
  // A UID may have 64 characters and an AP title 16; this UID and the title below are each one
  // over.
  const std::string longUid(65, '1');
  EXPECT_EQ(encodeWith([](auto& all, auto&) { all.calledAPTitle = "SEVENTEEN_LETTERS"; }),
            "Illegal service parameter: Called AP Title");
  EXPECT_EQ(encodeWith([](auto& all, auto&) { all.callingAPTitle = ""; }),
            "Illegal service parameter: Calling AP Title");
  EXPECT_EQ(encodeWith([&](auto&, auto& context) { context.abstractSyntax = longUid; }),
            "Illegal service parameter: " + longUid);
  EXPECT_EQ(encodeWith([](auto&, auto& context) { context.transferSyntaxes = {}; }),
            "DUL List error");

  // Neither 16-bit length may wrap.
  EXPECT_EQ(encodeWith([&](auto&, auto& context) {
              // Each syntax is 64 characters, the longest legal UID, plus a 4-byte item header:
              // 1000 of them make 68000 bytes, above the 65535 that the length field can hold.
              for (int i = 0; i < 1000; ++i)
                DulQueue_enqueue(context.transferSyntaxes, {longUid.substr(1)});
            }),
            "Illegal service parameter: Presentation Context too long");
  EXPECT_EQ(encodeWith([](auto& all, auto&) {
              all.requestedExtNegList = std::make_shared<DulExtNegList>();
              all.requestedExtNegList->push_back({"1.2", std::vector<std::byte>(65536)});
            }),
            "Illegal service parameter: User Information too long");

  DulServiceParameters unanswered = requestParameters();
  // Filled in so that the empty list of accepted contexts is what fails.
  unanswered.calledImplementationClassUID = "1.2.3";
  EXPECT_EQ(encode(unanswered, DulPduType::associateAC), "DUL List error");
}

TEST(PduParsing, TakesItemsInAnyOrderAndSkipsUnknownOnes) {
  const std::string extras = item(0x53, hex("00010001")) + wire::role("1.2.5", 1, 0) +
                             item(0x56, hex("0003") + "1.2") + item(0x55, "V1") +
                             item(0x56, hex("0001") + "7" + hex("0102"));
  // User information comes before the contexts, with an unknown item 60 between them. Protocol
  // version 3 passes because bit 0 is set; version 2, refused in the next test, lacks it. The NUL
  // after 1.2 is padding that must be gone from the parsed value.
  const std::string bytes =
      wire::associate(2,
                      wire::userInfo(extras, 4096) + item(0x60, "0123456789") + wire::answer(1, 3) +
                          wire::answer(3, 0, std::string("1.2\0", 4)),
                      3);
  DulAssociatePDU pdu;
  ASSERT_GOOD(parseAssociate(bytesOf(bytes), pdu));

  EXPECT_EQ(pdu.calledAPTitle, "CALLED");
  EXPECT_EQ(pdu.callingAPTitle, "CALLING");
  EXPECT_EQ(pdu.userInfo.maxLength.maxLength, 4096U);
  EXPECT_EQ(pdu.userInfo.implementationVersionName.value, "V1");
  EXPECT_EQ(DulQueue_head(pdu.userInfo.roles)->sopClassUID, "1.2.5");
  EXPECT_TRUE(pdu.userInfo.extNegList->front().serviceClassAppInfo.empty());
  EXPECT_EQ(textOf(pdu.userInfo.extNegList->back().serviceClassAppInfo), hex("0102"));
  // Popping removes the refused context 1, so the head on the next line is context 3.
  EXPECT_TRUE(DulQueue_pop(pdu.presentationContexts)->transferSyntaxes.empty());
  EXPECT_EQ(DulQueue_head(DulQueue_head(pdu.presentationContexts)->transferSyntaxes)->value, "1.2");
}

TEST(PduParsing, RefusesBrokenStructure) {
  const std::string longUid(65, '1');
  // In turn: a lone type byte; a length of 5 with 1 byte behind it; a UID over 64; two contexts
  // shorter than their 4 fixed bytes; a nested length past its item; a 3-byte maximum length; a
  // role item with one role byte instead of two; an overlong role UID; a UID length that overruns
  // its item; and an item without even that length.
  const std::string cases[] = {
      hex("60"),
      hex("60 00 0005 00"),
      item(0x10, longUid),
      item(0x20, hex("010000")),
      item(0x21, hex("010003")),
      item(0x20, hex("01000000 40 00 0002 31")),
      item(0x50, item(0x51, hex("000040")) + item(0x52, "1.2")),
      item(0x50, item(0x54, hex("0003") + "1.2" + hex("01"))),
      item(0x50, wire::role(longUid, 1, 1)),
      item(0x50, item(0x56, hex("0004") + "1.2")),
      item(0x50, item(0x56, "")),
  };
  DulAssociatePDU pdu;
  for (const std::string& items : cases) {
    EXPECT_EQ(parseAssociate(bytesOf(wire::associate(1, items)), pdu), DulCondIllegalPdu)
        << testing::PrintToString(items);
  }
  // The fixed part of an association body is 68 bytes, and this has 67. Filling with 01 makes the
  // version 0101, whose bit 0 is set, so the version is not the reason for refusal.
  EXPECT_EQ(parseAssociate(bytesOf(wire::pdu(1, std::string(67, '\1'))), pdu), DulCondIllegalPdu);
  EXPECT_EQ(parseAssociate(bytesOf(wire::request().substr(0, 99)), pdu), DulCondIllegalPdu);
  EXPECT_EQ(textIn(parseAssociate(bytesOf(wire::associate(1, "", 2)), pdu)),
            "DUL Unsupported peer protocol 0002; expected 0001 in parseAssociate");
}

TEST(PduParsing, TakesTheLargestRealRequestButNoFloodOfEmptyItems) {
  const auto parse = [](int syntaxCount, const std::string& syntax) {
    std::string context = hex("01000000");
    for (int i = 0; i < syntaxCount; ++i) {
      context += item(0x40, syntax);
    }
    std::string contexts;
    for (int i = 0; i < 128; ++i) {
      contexts += item(0x20, context);
    }
    DulAssociatePDU pdu;
    return parseAssociate(bytesOf(wire::associate(1, contexts)), pdu);
  };
  // 963 syntaxes of 68 bytes plus 4 fixed bytes are 65488, the most of that size that a 16-bit
  // length allows, and 128 is the number of odd context IDs from 1 to 255. The second call has
  // about a fifth of the bytes but three times the items, so byte count alone cannot decide.
  EXPECT_GOOD(parse(963, std::string(64, '1')));
  EXPECT_EQ(parse(3000, ""), DulCondIllegalPdu);
}

TEST(Queue, CursorWalksAndSurvivesRemovalAndMoves) {
  DulQueue<int> queue;
  for (const int value : {1, 2, 3}) {
    DulQueue_enqueue(queue, value);
  }
  EXPECT_EQ(DulQueue_next(queue), nullptr);
  // Equal in value to the first element but at another address: the cursor is placed by identity.
  const int stranger = 1;
  EXPECT_EQ(DulQueue_position(queue, &stranger), nullptr);

  // Removing the element under the cursor clears the cursor instead of leaving it dangling.
  DulQueue_position(queue, DulQueue_head(queue));
  EXPECT_EQ(DulQueue_dequeue(queue), 1);
  EXPECT_EQ(DulQueue_current(queue), nullptr);

  DulQueue_position(queue, DulQueue_head(queue));
  DulQueue<int> moved = std::move(queue);
  // The cursor stood on 2 and went along with the move. Stepping removes nothing, so both elements
  // are still counted.
  EXPECT_EQ(*DulQueue_next(moved), 3);
  EXPECT_EQ(DulQueue_next(moved), nullptr);
  EXPECT_EQ(DulQueue_count(moved), 2);
}

}  // namespace
}  // namespace zolpren::test
