#include "data/values/derived/derived_image.h"

#include "tests/data/values/element_io.h"

namespace zolpren::test::values {
namespace {

TEST(DerivedImage, SecondaryCaptureKeepsWhatIsThere) {
  DcmDataset dataset;
  ASSERT_GOOD(dataset.setElementText(tag::SOPClassUID, "1.2.840.10008.5.1.4.1.1.4"));
  ASSERT_GOOD(dataset.setElementText(tag::StudyInstanceUID, "1.2.3"));
  ASSERT_GOOD(dataset.setElementText(tag::Modality, "MR"));
  ASSERT_GOOD(makeSecondaryCapture(&dataset));
  EXPECT_EQ(dataset.count(), 18u);
  EXPECT_EQ(dataset.find(tag::SOPClassUID)->text(), "1.2.840.10008.5.1.4.1.1.7");
  EXPECT_EQ(dataset.find(tag::StudyInstanceUID)->text(), "1.2.3");
  EXPECT_EQ(dataset.find(tag::Modality)->text(), "MR");
  EXPECT_EQ(dataset.find(tag::ConversionType)->text(), "WSD");
  EXPECT_TRUE(dataset.find(tag::SeriesInstanceUID)->text().starts_with("1.2.999.0.4611823.3.1.3."));
  EXPECT_EQ(addStringIfAbsent(nullptr, tag::Modality, "OT"), DcmCondIllegalCall);
}

TEST(DerivedImage, ANewInstanceNamesItsSource) {
  DcmDataset dataset;
  ASSERT_GOOD(assignNewSOPInstance(&dataset));
  EXPECT_FALSE(dataset.containsTag(tag::SourceImageSequence));

  ASSERT_GOOD(dataset.setElementText(tag::SOPClassUID, "1.2.3"));
  const PlainString first = dataset.find(tag::SOPInstanceUID)->text();
  ASSERT_GOOD(assignNewSOPInstance(&dataset, "DCM", "121320", ""));
  EXPECT_NE(dataset.find(tag::SOPInstanceUID)->text(), first);
  DcmItem* source = nullptr;
  DcmItem* purpose = nullptr;
  ASSERT_GOOD(dataset.findSequenceItem(tag::SourceImageSequence, source));
  EXPECT_EQ(source->find(tag::ReferencedSOPInstanceUID)->text(), first);
  ASSERT_GOOD(source->findSequenceItem(tag::PurposeOfReferenceCodeSequence, purpose));
  EXPECT_EQ(purpose->find(tag::CodeValue)->text(), "121320");
  EXPECT_EQ(purpose->count(), 3u);

  ASSERT_GOOD(assignNewSOPInstance(&dataset, "DCM"));
  ASSERT_GOOD(dataset.findSequenceItem(tag::SourceImageSequence, source, DcmItem::kLastItem));
  EXPECT_EQ(source->count(), 2u);
}

TEST(DerivedImage, ReplacesOnlyTheFirstValueOfImageType) {
  DcmDataset dataset;
  ASSERT_GOOD(setImageTypeDerived(&dataset));
  EXPECT_EQ(dataset.find(tag::ImageType)->text(), "DERIVED");
  ASSERT_GOOD(dataset.setElementText(tag::ImageType, "ORIGINAL\\PRIMARY \\\\AXIAL"));
  ASSERT_GOOD(setImageTypeDerived(&dataset));
  EXPECT_EQ(dataset.find(tag::ImageType)->text(), "DERIVED\\PRIMARY\\\\AXIAL");

  // Read as a text, it would have a value at every position.
  ASSERT_GOOD(dataset.setElementText({tag::ImageType, EVR_LT}, "ORIGINAL"));
  EXPECT_GOOD(setImageTypeDerived(&dataset));
}

}  // namespace
}  // namespace zolpren::test::values
