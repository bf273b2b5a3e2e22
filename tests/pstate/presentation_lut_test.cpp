/*
 * Checks the two forms a presentation LUT can take, a named shape or a table, and the descriptor
 * and data elements beneath a table. Small helpers build such an object from a type or a dataset,
 * and the tests send it through reading, writing, inversion, the print checks and the rendering of
 * a two pixel image. Tests of messages attach a log and capture the console before the calls that
 * are to report. The last test leaves the LUT object aside and carries one table through three
 * transfer syntaxes in turn.
 */
#include "pstate/lut/presentation_lut.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "image/lut/data_table.h"
#include "image/picture/picture_handle.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/state_builder.h"
#include "tests/fixtures/tree_transfer.h"

namespace zolpren {
namespace {

using namespace test::fields;
using enum PresentationLutType;

// Reads the fields as the single item of a Presentation LUT sequence; the false means that no
// instance UID is demanded. A failed read is only recorded, since a function that returns a value
// cannot use a fatal assertion.
PresentationLut tableOf(const Fields& fields) {
  PresentationLut result;
  EXPECT_GOOD(
      result.readFromItem(datasetOf({sequence(tag::PresentationLUTSequence, {fields})}), false));
  return result;
}

PresentationLut shapeOf(PresentationLutType type) {
  PresentationLut result;
  EXPECT_GOOD(result.assignType(type));
  return result;
}

TEST(PresentationLut, HasAnInstanceUIDOnlyAsAnObjectOfItsOwn) {
  const Fields shape = {{tag::PresentationLUTShape, " LIN OD "}};
  PresentationLut object;
  object.attachLog(nullptr, true, false);
  test::CapturedConsole console;
  EXPECT_EQ(object.readFromItem(datasetOf(shape), true), DcmCondIllegalCall);
  EXPECT_EQ(console.errors(),
            "Error: sOPInstanceUID absent in Presentation LUT Content Sequence\n");

  EXPECT_EQ(object.assignInstanceUID(""), DcmCondIllegalCall);
  ASSERT_GOOD(object.assignInstanceUID("1.2"));
  DcmItem written;
  ASSERT_GOOD(object.writeToItem(written, true));
  // The shape stems from the read that failed above for want of a UID, and its padding blanks are
  // gone.
  EXPECT_EQ(valuesOf(written, tag::PresentationLUTShape), "LIN OD");
  EXPECT_EQ(valuesOf(written, tag::SOPInstanceUID), "1.2");
  // The item still holds UID 1.2, yet reading with false takes none and clears the one held
  // before.
  ASSERT_GOOD(object.readFromItem(written, false));
  EXPECT_EQ(object.instanceUIDText(), "");
}

TEST(PresentationLut, TellsWhatAPrinterCanUse) {
  using enum LutDepthKind;
  // Tables pass for print at 10 and 16 bits and fail at 9 and 17, just outside. The kind looks at
  // entry count and first value instead: 4096 entries from 0 are twelveBit, 4096 from 1 are other.
  const struct {
    PresentationLut object;
    bool usable;
    LutDepthKind kind;
    bool fits8;
    bool fits12;
  } cases[] = {
      {shapeOf(identity), true, shape, true, true},
      {shapeOf(linOD), true, shape, true, true},
      {shapeOf(inverse), false, shape, false, false},
      {tableOf(lut(R"(256\0\9)")), false, eightBit, true, false},
      {tableOf(lut(R"(4096\0\10)")), true, twelveBit, false, true},
      {tableOf(lut(R"(4096\1\16)")), true, other, false, false},
      {tableOf(lut(R"(0\0\17)")), false, other, false, false},
  };
  for (const auto& [object, usable, kind, fits8, fits12] : cases) {
    EXPECT_EQ(std::tuple(object.usableForPrint(), object.tableDepthKind(),
                         object.fitsImageDepth(false), object.fitsImageDepth(true)),
              std::tuple(usable, kind, fits8, fits12));
  }
}

TEST(PresentationLut, InvertsShapesAndMirrorsTables) {
  PresentationLut object;
  // A fresh object has no table to switch to. It starts as a shape that can be inverted, unlike
  // LIN OD, which has no inverse counterpart.
  EXPECT_EQ(object.assignType(table), DcmCondIllegalCall);
  ASSERT_GOOD(object.toggleInversion());
  EXPECT_TRUE(object.isInverting());
  EXPECT_EQ(shapeOf(linOD).toggleInversion(), DcmCondIllegalCall);

  const PresentationLut rising = tableOf(lut());
  // Inverting the copy must leave the source rising, so the two may not change each other's
  // entries.
  object = rising;
  ASSERT_GOOD(object.toggleInversion());
  EXPECT_TRUE(object.isInverting());
  EXPECT_FALSE(rising.isInverting());
  EXPECT_FALSE(object.sameTableAs(rising.buildImageLut().get()));
  // The temporary LUT behind get() lives until the end of the statement, long enough for the
  // comparison.
  EXPECT_TRUE(object.sameTableAs(tableOf(lut(R"(3\0\12)", R"(4095\100\0)")).buildImageLut().get()));
  EXPECT_EQ(object.describe(), "Unnamed Presentation LUT");
}

TEST(PresentationLut, ChangesHowAnImageIsRendered) {
  // One row of two 8 bit pixels, 0 and 255: the ends of the range, so a swap of dark and bright
  // shows at once.
  DcmDataset dataset = datasetOf(with(image(), {{tag::Columns, "2"},
                                                {tag::Rows, "1"},
                                                {tag::SamplesPerPixel, "1"},
                                                {tag::BitsAllocated, "8"},
                                                {tag::BitsStored, "8"},
                                                {tag::HighBit, "7"},
                                                {tag::PixelRepresentation, "0"},
                                                {{tag::PixelData, EVR_OB}, R"(00\ff)"}}));
  const auto rendered = [&](const PresentationLut& object, bool asVoiStage) {
    // A new picture for each call keeps the LUT of one rendering out of the next.
    DiPictureHandle picture(&dataset, XS_LittleEndianExplicit);
    std::array<uint8_t, 2> pixels{};
    EXPECT_TRUE(object.applyToImage(&picture, asVoiStage));
    EXPECT_TRUE(picture.image()->renderIntoBuffer(std::as_writable_bytes(std::span(pixels)), 0, 8));
    return std::pair<int, int>(pixels[0], pixels[1]);
  };
  EXPECT_EQ(rendered(shapeOf(identity), false), std::pair(0, 255));
  // The bright pixel may come out as 0 or 1, which leaves room for rounding.
  EXPECT_THAT(rendered(shapeOf(inverse), false), testing::Pair(255, testing::Le(1)));
  for (const bool asVoiStage : {false, true}) {
    // Two entries span the whole pixel range: 0 meets the first entry, 255, and 255 meets the
    // second, 0. The stage at which the table is applied must not matter.
    EXPECT_EQ(rendered(tableOf(lut(R"(2\0\8)", R"(255\0)")), asVoiStage), std::pair(255, 0));
  }

  DiPictureHandle picture(&dataset, XS_LittleEndianExplicit);
  PresentationLut object = shapeOf(inverse);
  object.attachLog(nullptr, true, false);
  test::CapturedConsole console;
  EXPECT_FALSE(object.applyToImage(nullptr));
  EXPECT_FALSE(object.applyInverseForPrint(&picture));
  EXPECT_FALSE(object.applyToImage(&picture, true));
  // Three calls were refused, but only one message may appear.
  EXPECT_EQ(console.errors(), "warning: unable to set inverse presentation LUT shape, ignoring.\n");
  EXPECT_TRUE(tableOf(lut()).applyInverseForPrint(&picture));
}

TEST(LutElements, ASignedTableOf65536EntriesSurvivesEverySyntax) {
  std::vector<uint16_t> entries(65536);
  std::iota(entries.begin(), entries.end(), 0);
  DcmSShortElement descriptor({tag::LUTDescriptor, EVR_SS});
  DcmUShortElement data({tag::LUTData, EVR_US});
  // A count of 0 stands for 65536 entries, which a 16 bit field cannot hold. The first mapped
  // value is negative, hence the signed descriptor.
  ASSERT_GOOD(descriptor.setValueText(R"(0\-1024\16)"));
  ASSERT_GOOD(data.setArrayU16(entries));
  LutElements elements;
  ASSERT_GOOD(elements.assign(descriptor, data, DcmLongStringElement(tag::LUTExplanation)));

  // Each pass writes the elements that the pass before read, so a loss adds up. The implicit
  // syntax stores no value representation and therefore comes last, after the SS and OW checks had
  // explicit sources.
  for (const DcmXferSyntax xfer :
       {XS_LittleEndianExplicit, XS_BigEndianExplicit, XS_LittleEndianImplicit}) {
    DcmDataset written;
    DcmDataset loaded;
    ASSERT_GOOD(elements.writeToItem(written));
    EXPECT_EQ(written.find(tag::LUTDescriptor)->tag().evr(), EVR_SS);
    // The data was set as US, but 65536 entries take 131072 bytes, more than the 16 bit length
    // field of an explicit US element can state. OW has a 32 bit length.
    EXPECT_EQ(written.find(tag::LUTData)->tag().evr(), EVR_OW);
    ASSERT_GOOD(test::readFromBytes(loaded, test::bytesWrittenBy(written, {xfer}), xfer));
    ASSERT_GOOD(elements.readFromItem(loaded));

    const DiDataTable engineTable(elements.data, elements.descriptor);
    // The cast makes the sign irrelevant to the comparison: 64512 and -1024 have the same 16 bits.
    EXPECT_EQ(static_cast<int16_t>(engineTable.firstEntry()), -1024);
    EXPECT_TRUE(std::ranges::equal(engineTable.entries(), entries));
  }
}

}  // namespace
}  // namespace zolpren
