/*
 * Checks how parts of a presentation state are tied to images: VOI items with their image and
 * frame references, the list of referenced series, and the displayed area. In the fixture one list
 * names the known images and the other holds the VOI items; asking for an item with a scope may
 * split, widen or drop items, and the outcome is compared as short text lines. The other tests
 * work on single objects and look at which values exclude each other and what a refused call
 * leaves behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "pstate/refs/displayed_area.h"
#include "pstate/refs/softcopy_voi.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/state_builder.h"

namespace zolpren {
namespace {

using namespace test::fields;
using enum ImageApplicability;
using testing::ElementsAre;

/// Image "A" has three frames, image "B" one.
class ScopedVoi : public testing::Test {
 protected:
  // Starts with one item of centre 1 that names no image and so applies to all. The images are
  // registered first, because narrowing that item means spelling out the images that remain.
  ScopedVoi() {
    EXPECT_GOOD(series_.addImageReference("1", kImageClass, "A"));
    EXPECT_GOOD(series_.addImageReference("2", kImageClass, "B"));
    EXPECT_GOOD(itemFor("A", 1, allImages).assignVoiWindow(1, 100));
  }

  // The frame count is fixed at 3, which fits image A, the one the tests ask for through this
  // helper.
  SoftcopyVoiItem& itemFor(std::string_view instanceUID, uint32_t frame, ImageApplicability scope) {
    return list_.itemForImage(series_, kImageClass, instanceUID, frame, 3, scope);
  }

  /// Each item's window centre, and what it applies to.
  std::vector<std::string> contents() const {
    // The line "1: A1\3 B" means centre 1, for frames 1 and 3 of A and the whole of B. A bare "1:"
    // has no references and applies to every image.
    std::vector<std::string> lines;
    for (const SoftcopyVoiItem& item : list_) {
      double center = 0;
      item.windowCenterValue(center).ignore();
      PlainString line = concat(std::lround(center), ':');
      PlainString classUID;
      PlainString instanceUID;
      PlainString frames;
      for (const ReferencedImageItem& reference : item.references()) {
        EXPECT_GOOD(reference.getImageReference(classUID, instanceUID, frames));
        line += concat(' ', instanceUID, frames);
      }
      lines.push_back(line.str());
    }
    return lines;
  }

  // Known images, consulted whenever an item has to list what it still covers.
  ReferencedSeriesList series_;
  SoftcopyVoiList list_;
};

TEST_F(ScopedVoi, NarrowerScopesSplitOffACopy) {
  SoftcopyVoiItem& second = itemFor("A", 2, thisFrame);
  // Frame 2 gets a copy with the same centre, and the original is cut down to frames 1 and 3 of A,
  // and B.
  EXPECT_THAT(contents(), ElementsAre(R"(1: A1\3 B)", "1: A2"));
  // A second request finds the item already made for this frame instead of splitting again.
  EXPECT_EQ(&itemFor("A", 2, thisFrame), &second);
  ASSERT_GOOD(second.assignVoiWindow(2, 100));

  itemFor("A", 1, thisFrame);
  itemFor("A", 3, thisFrame);
  EXPECT_THAT(contents(), ElementsAre("1: B", "2: A2", "1: A1", "1: A3"));
  // Items were added since the reference was taken, yet it must still point to the same item.
  EXPECT_EQ(list_.findItemForImage("A", 2), &second);
  EXPECT_EQ(list_.findItemForImage("A", 4), nullptr);
}

TEST_F(ScopedVoi, WiderScopesReplaceWhatTheyCover) {
  ASSERT_GOOD(itemFor("A", 2, thisFrame).assignVoiWindow(2, 100));
  // The item that covered frame 2 grows to the whole of A and keeps its centre 2; the first item
  // loses A and retains B.
  itemFor("A", 2, thisImage);
  EXPECT_THAT(contents(), ElementsAre("1: B", "2: A"));
  itemFor("A", 1, allImages);
  // The item found for frame 1 of A, centre 2, now covers everything, so the item for B goes and
  // no reference is left to list.
  EXPECT_THAT(contents(), ElementsAre("2:"));
}

TEST_F(ScopedVoi, AnItemThatLosesItsLastImageGoesRatherThanApplyToAll) {
  // A has no frame 4, so no image is lost, but the item that applied to all now names A and B.
  list_.removeImageReference(series_, "A", 4, 3, thisFrame);
  EXPECT_THAT(contents(), ElementsAre("1: A B"));
  list_.removeImageReference(series_, "B", 1, 1, thisFrame);
  EXPECT_THAT(contents(), ElementsAre("1: A"));
  // With A gone the item would have no references, which means all images; it has to be deleted
  // instead.
  list_.removeImageReference(series_, "A", 1, 3, thisImage);
  EXPECT_TRUE(list_.empty());
}

TEST_F(ScopedVoi, CopiesAreDeep) {
  const SoftcopyVoiList copy = list_;
  ASSERT_GOOD(itemFor("A", 1, allImages).assignVoiWindow(2, 100));
  // Had the copy shared its items with the list, centre 2 would come back here instead of 1.
  list_ = copy;
  EXPECT_THAT(contents(), ElementsAre("1:"));
}

TEST(SoftcopyVoi, AWindowAndATableReplaceEachOther) {
  const DcmDataset table = datasetOf(with(lut(), {{tag::LUTExplanation, "table"}}));
  const DcmElement& data = *table.find(tag::LUTData);
  const DcmElement& explanation = *table.find(tag::LUTExplanation);
  SoftcopyVoiItem item;
  ASSERT_GOOD(item.assignVoiLut(*table.find(tag::LUTDescriptor), data, explanation));
  EXPECT_EQ(item.assignVoiWindow(40, 0.5), DcmCondIllegalCall);
  // NaN fails every comparison, so a check for a width below 1 alone would not catch it.
  EXPECT_EQ(item.assignVoiWindow(40, NAN), DcmCondIllegalCall);
  // The 7 is a marker: a getter that fails must leave its argument alone.
  double width = 7;
  EXPECT_EQ(item.windowWidthValue(width), DcmCondIllegalCall);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(item.voiDescriptionText(), "table");

  // The explanation comes from the table that this very call replaces. The width is stored as text
  // of limited precision, so 1.0000001 is read back as 1.
  ASSERT_GOOD(item.assignVoiWindow(40, 1.0000001, item.voiDescriptionText()));
  // An empty descriptor is refused, and the window set before stays in force.
  EXPECT_EQ(item.assignVoiLut(DcmUShortElement(tag::LUTDescriptor), data, explanation),
            DcmCondIllegalCall);
  ASSERT_GOOD(item.windowWidthValue(width));
  EXPECT_EQ(width, 1);
  EXPECT_TRUE(item.lutData().isEmpty());
}

TEST(ReferencedImages, FrameNumbersAreReadAfreshAndToleratePadding) {
  ReferencedImageItem item;
  // Blanks and a plus sign are accepted and the x is passed over, so frame 2 is found.
  item.setFrameNumbers(R"( 5\x\+2 )");
  EXPECT_TRUE(item.appliesToFrame(2));
  EXPECT_FALSE(item.appliesToFrame(3));
  EXPECT_FALSE(item.isOnlyFrame(5));
  // The list was already evaluated above; reading a new one must replace that result.
  ASSERT_GOOD(item.readFromItem(datasetOf(imageReference(kImageA, "3"))));
  EXPECT_TRUE(item.isOnlyFrame(3));
}

TEST(ReferencedSeries, FindsAnImageOnlyInItsSeriesAndKeepsBrokenItems) {
  ReferencedSeriesList list;
  EXPECT_EQ(list.readFromItem(
                datasetOf({sequence(tag::ReferencedSeriesSequence, {{}, seriesReference()})})),
            DcmCondIllegalCall);
  // The empty item makes the read report an error, but it is kept and the good series after it is
  // still read.
  EXPECT_EQ(list.size(), 2U);
  EXPECT_NE(list.lookupImage(kSeries, kImageA), nullptr);
  EXPECT_EQ(list.lookupImage(kSeries, kImageB), nullptr);
  EXPECT_EQ(list.lookupImage(kStudy, kImageA), nullptr);
  list.removeSeries(kSeries);
  EXPECT_EQ(list.numberOfImages(), 0U);
}

std::string writtenValue(DisplayedAreaSelection& area, DcmTagId id) {
  DcmItem item;
  EXPECT_GOOD(area.writeToItem(item));
  return valuesOf(item, id);
}

TEST(DisplayedArea, SpacingAndAspectRatioExcludeEachOther) {
  DisplayedAreaSelection area;
  EXPECT_EQ(writtenValue(area, tag::PresentationPixelAspectRatio), R"(1\1)");

  // Arguments go horizontal first, the written value vertical first, and the sign is dropped. The
  // ratio is horizontal by vertical: 0.5 / 0.25 = 2.
  ASSERT_GOOD(area.setPresentationPixelSpacing(0.5, -0.25));
  EXPECT_EQ(writtenValue(area, tag::PresentationPixelSpacing), R"(0.250000\0.500000)");
  EXPECT_EQ(writtenValue(area, tag::PresentationPixelAspectRatio), "(absent)");
  EXPECT_EQ(area.getPresentationPixelAspectRatio(), 2);
  double x = 0;
  double y = 0;
  ASSERT_GOOD(area.getPresentationPixelSpacing(x, y));
  EXPECT_EQ(std::pair(x, y), std::pair(0.5, 0.25));

  // The ratio is written as integers over 10000, so 1e6 would need 10000000000, beyond a 32 bit
  // integer string.
  for (const double unstorable : {1e6, -1e300, std::nan("")}) {
    EXPECT_EQ(area.setPresentationPixelAspectRatio(unstorable), DcmCondIllegalCall);
  }
  ASSERT_GOOD(area.setPresentationPixelAspectRatio(0.99999));
  // 0.99999 * 10000 is 9999.9, cut to 9999.
  EXPECT_EQ(writtenValue(area, tag::PresentationPixelAspectRatio), R"(10000\9999)");
  EXPECT_EQ(area.getPresentationPixelSpacing(x, y), DcmCondIllegalCall);

  // A refused text still clears the earlier ratio, so the default of 1 applies afterwards.
  EXPECT_EQ(area.setPresentationPixelSpacingText(R"(0\1)"), DcmCondIllegalCall);
  EXPECT_FALSE(area.hasPresentationPixelSpacing());
  EXPECT_EQ(area.getPresentationPixelAspectRatio(), 1);
}

TEST(DisplayedArea, ASizeModeNeedsItsValue) {
  using enum PresentationSizeMode;
  DisplayedAreaSelection area;
  ASSERT_GOOD(area.setDisplayedArea(magnify, -1, 2, 3, 4, 2.5));
  // True size needs a pixel spacing and magnify a positive factor; both refusals leave corners and
  // factor as they were.
  EXPECT_EQ(area.setDisplayedArea(trueSize, 5, 6, 7, 8), DcmCondIllegalCall);
  EXPECT_EQ(area.setDisplayedArea(magnify, 5, 6, 7, 8, 0), DcmCondIllegalCall);
  EXPECT_EQ(writtenValue(area, tag::DisplayedAreaTopLeftHandCorner), R"(-1\2)");
  double ratio = 0;
  ASSERT_GOOD(area.getPresentationPixelMagnificationRatio(ratio));
  EXPECT_EQ(ratio, 2.5);

  ASSERT_GOOD(area.setPresentationPixelSpacing(1, 1));
  ASSERT_GOOD(area.setDisplayedArea(trueSize, 5, 6, 7, 8));
  EXPECT_EQ(area.getPresentationSizeMode(), trueSize);
  // Leaving magnify mode drops the factor of 2.5.
  EXPECT_EQ(area.getPresentationPixelMagnificationRatio(ratio), DcmCondIllegalCall);
}

}  // namespace
}  // namespace zolpren
