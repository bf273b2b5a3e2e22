/*
 * Runs tables of inputs through the small types that decide how data is encoded: VRs, transfer
 * syntaxes, multi-valued strings and byte swapping. A VR can be built from a name, a number or the
 * two letters of a header, and the tests pin down where these routes differ. A transfer syntax
 * takes a VR to work out the size of an element header.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/base/conditions.h"
#include "data/base/switches.h"
#include "data/base/transfer_syntax.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/scoped_setting.h"

namespace zolpren {
namespace {

// Two capitals that match no kind give EVR_unknown, as does a null name; other unmatched text, a
// single letter included, gives EVR_unknownShortLength.
TEST(VRInfo, TellsUnknownCapitalsFromOtherUnknownNames) {
  const std::pair<const char*, DcmVRKind> cases[] = {
      {"OB", EVR_OB},
      {"ox", EVR_ox},
      {"it", EVR_item},
      {"UR", EVR_unknown},
      {nullptr, EVR_unknown},
      {"zz", EVR_unknownShortLength},
      {"1A", EVR_unknownShortLength},
      {"??", EVR_unknownShortLength},
      {"O", EVR_unknownShortLength},
  };
  for (const auto& [name, kind] : cases) {
    EXPECT_EQ(DcmVRInfo(name).evr(), kind) << textOrEmpty(name);
  }
  EXPECT_EQ(DcmVRInfo(DcmVRKind{44}).evr(), EVR_unknown);
  EXPECT_EQ(DcmVRInfo(DcmVRKind{-1}).evr(), EVR_unknown);
}

// The constructor turns "it" into EVR_item, but the same letters read from a header must not, or
// encoded data could pass for an internal kind.
TEST(VRInfo, AHeaderCannotNameAKindOfNode) {
  for (const char* name : {"it", "mi", "ds", "ff", "dd", "dr", "ps", "pi", "Pi", "Ov"}) {
    EXPECT_EQ(DcmVRInfo::fromHeader(name[0], name[1]).evr(), EVR_unknownShortLength) << name;
  }
  EXPECT_EQ(DcmVRInfo::fromHeader('S', 'Q').evr(), EVR_SQ);
  EXPECT_EQ(DcmVRInfo::fromHeader('U', 'N').evr(), EVR_UN);
}

TEST(VRInfo, IsWrittenAsAStandardVR) {
  const struct {
    DcmVRKind kind;
    const char* byDefault;
    const char* switchedOff;
  } cases[] = {
      {EVR_ox, "OB", "OB"}, {EVR_pixelSQ, "OB", "OB"}, {EVR_xs, "US", "US"},
      {EVR_lt, "OW", "OW"}, {EVR_up, "UL", "UL"},      {EVR_UT, "UT", "OB"},
      {EVR_UN, "UN", "OB"}, {EVR_unknown, "UN", "OB"}, {EVR_unknownShortLength, "UN", "OB"},
  };
  for (const auto& [kind, byDefault, switchedOff] : cases) {
    EXPECT_STREQ(DcmVRInfo(kind).encodableVRName(), byDefault);
    // Both guards must undo their change by the end of the round, because the next row again
    // expects its default name, such as "UT" and not "OB".
    const test::ScopedSetting noUN(enableUnknownVRWriting, false);
    const test::ScopedSetting noUT(enableUnlimitedTextWriting, false);
    EXPECT_STREQ(DcmVRInfo(kind).encodableVRName(), switchedOff);
  }
}

TEST(VRInfo, EquivalenceIsSymmetricButNotTransitive) {
  EXPECT_TRUE(DcmVRInfo(EVR_SS).isEquivalent(EVR_lt));
  EXPECT_TRUE(DcmVRInfo(EVR_lt).isEquivalent(EVR_SS));
  EXPECT_FALSE(DcmVRInfo(EVR_SS).isEquivalent(EVR_US));
  EXPECT_FALSE(DcmVRInfo(EVR_xs).isEquivalent(EVR_lt));
}

TEST(MultiValues, KeepEmptyValues) {
  // Three backslashes part four values, the second and fourth of them empty. Taking the last one
  // leaves the cursor without a value, which differs from "", a single empty value.
  std::optional<std::string_view> cursor = R"(a\\b\)";
  EXPECT_EQ(countMultiValues(cursor), 4U);
  for (const char* expected : {"a", "", "b", ""}) {
    EXPECT_EQ(takeNextMultiValue(cursor), expected);
  }
  EXPECT_EQ(takeNextMultiValue(cursor), std::nullopt);
  EXPECT_EQ(countMultiValues(cursor), 0U);
  EXPECT_EQ(countMultiValues(""), 1U);
}

TEST(TransferSyntax, IsFoundByValueUIDAndName) {
  for (int32_t value = 0; value <= 30; ++value) {
    const DcmTransferSyntaxInfo syntax(DcmXferSyntax{value});
    EXPECT_EQ(DcmTransferSyntaxInfo(syntax.xferUID()).xferID(), DcmXferSyntax{value});
    EXPECT_EQ(DcmTransferSyntaxInfo(syntax.xferName()).xferID(), DcmXferSyntax{value});
  }
  const DcmTransferSyntaxInfo deflated("1.2.840.10008.1.2.1.99");
  EXPECT_EQ(deflated.streamCompression(), SC_zlib);
  EXPECT_FALSE(deflated.isEncapsulated());
  EXPECT_EQ(DcmTransferSyntaxInfo("1.2.840.10008.1.2.4.51").jpegProcess12Bit(), 4U);

  for (const DcmTransferSyntaxInfo unknown :
       {DcmTransferSyntaxInfo(DcmXferSyntax{31}), DcmTransferSyntaxInfo("1.2.3")}) {
    EXPECT_EQ(unknown.xferID(), XS_Unknown);
    EXPECT_EQ(unknown.byteOrder(), BO_unknown);
    EXPECT_STREQ(unknown.xferName(), "UnknownTransferSyntax");
  }
}

TEST(TransferSyntax, OnlyExplicitSyntaxesHaveLongHeaders) {
  std::string longHeaders;
  for (int32_t value = 0; value <= 43; ++value) {
    const DcmVRInfo vr(DcmVRKind{value});
    EXPECT_EQ(DcmTransferSyntaxInfo(XS_LittleEndianImplicit).headerSizeForVR(vr), 8U);
    // An explicit header takes 8 bytes with a 16-bit length and 12 with a 32-bit one. Names are
    // gathered in the order of the kind numbers, so renumbering kinds can change the expected text
    // too.
    if (DcmTransferSyntaxInfo(XS_BigEndianExplicit).headerSizeForVR(vr) == 12) {
      longHeaders += std::string(vr.name()) + ' ';
    }
  }
  EXPECT_EQ(longHeaders, "OB OF OW SQ UT ox lt ?? UN ");
}

TEST(ByteOrder, SwapsWholeUnitsOnly) {
  const std::pair<size_t, const char*> cases[] = {
      {0, "-abcdefghi"}, {1, "-abcdefghi"}, {2, "-badcfehgi"}, {4, "-dcbahgfei"}, {8, "-hgfedcbai"},
  };
  for (const auto& [unit, expected] : cases) {
    std::string text = "-abcdefghi";
    // Skipping the dash leaves nine bytes that start off the string's own alignment. With units of
    // 4, "abcd" and "efgh" are reversed and the odd "i" stays where it is.
    const auto unaligned = std::as_writable_bytes(std::span(text)).subspan(1);
    EXPECT_EQ(swapIfOrderDiffers(BO_unknown, BO_bigEndian, unaligned, unit), DcmCondIllegalCall);
    EXPECT_GOOD(swapIfOrderDiffers(BO_bigEndian, BO_bigEndian, unaligned, unit));
    EXPECT_EQ(text, "-abcdefghi");
    EXPECT_GOOD(swapIfOrderDiffers(BO_bigEndian, BO_littleEndian, unaligned, unit));
    EXPECT_EQ(text, expected);
  }
}

}  // namespace
}  // namespace zolpren
