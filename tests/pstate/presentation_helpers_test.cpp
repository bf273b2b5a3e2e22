/*
 * Checks the shared helpers that put values into datasets, search lists of SOP classes, and load
 * and store files. The element helpers refuse a tag whose VR does not fit and replace an element
 * that is already there. The file helpers are tested on real files in a temporary folder,
 * including a save over the file that is still loaded.
 */
#include "pstate/common/presentation_helpers.h"

#include <gtest/gtest.h>

#include "tests/fixtures/conditions.h"
#include "tests/fixtures/state_builder.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren {
namespace {

using namespace test::fields;

TEST(PresentationHelpers, PutOnlyElementsOfAFittingVR) {
  DcmItem item;
  for (const DcmTagId id : {tag::PixelData, tag::Rows, tag::TextValue, DcmTagId(0x0011, 0x1001)}) {
    EXPECT_EQ(putStringElement(item, id, "1"), DcmCondIllegalCall) << id;
  }
  // An empty value still creates the element, which accounts for one of the two counted below; the
  // second descriptor replaces the first.
  ASSERT_GOOD(putStringElement(item, tag::PatientsName, {}));
  ASSERT_GOOD(putUnsignedShortElement(item, tag::LUTDescriptor, 1));
  ASSERT_GOOD(putUnsignedShortElement(item, tag::LUTDescriptor, 2));
  EXPECT_EQ(item.count(), 2U);
  EXPECT_EQ(valuesOf(item, tag::LUTDescriptor), "2");

  DcmElement& name = *item.find(tag::PatientsName);
  StatusCondition failed = DcmCondTagNotFound;
  StatusCondition good;
  // The status is carried from call to call: once it is bad, nothing more is put and the first
  // failure is kept.
  putDefaultIfEmpty(failed, name, "first");
  putDefaultIfEmpty(good, name, "second");
  putDefaultIfEmpty(good, name, "third");
  EXPECT_EQ(failed, DcmCondTagNotFound);
  EXPECT_EQ(name.text(), "second");
}

TEST(PresentationHelpers, KeepAListOfSopClasses) {
  DcmSequenceOfItems classes(tag::PrintManagementCapabilitiesSequence);
  // An item without a class UID comes first, so the search has to get past it.
  ASSERT_GOOD(classes.appendItem(std::make_unique<DcmItem>()));
  EXPECT_EQ(appendReferencedSopItem(classes, {}), DcmCondIllegalCall);
  ASSERT_GOOD(appendReferencedSopItem(classes, "1.2.3"));
  EXPECT_TRUE(hasReferencedSopClass(classes, "1.2.3"));
  // UIDs must match as a whole; a leading part is not enough.
  EXPECT_FALSE(hasReferencedSopClass(classes, "1.2"));
}

TEST(PresentationHelpers, SaveOverTheLoadedFileWithItsLongValues) {
  const test::TemporaryFolder folder;
  const std::string path = folder.path("image");
  const std::string comments(9000, 'x');
  DcmFileFormat original(datasetOf(with(image(), {{tag::ImageComments, comments}})));
  ASSERT_GOOD(storeDicomFile(path, original, true));
  EXPECT_TRUE(storeDicomFile(folder.path("missing/image"), original, true).bad());

  std::unique_ptr<DcmFileFormat> file;
  ASSERT_GOOD(openDicomFile(path, file));
  // Overwrites the file that the object was loaded from, so the long comment must not depend on
  // the old contents. The false flag also makes the result implicit little endian.
  ASSERT_GOOD(storeDicomFile(path, *file, false));
  ASSERT_GOOD(openDicomFile(path, file));
  EXPECT_EQ(file->dataset().originalTransferSyntax(), XS_LittleEndianImplicit);
  EXPECT_EQ(valuesOf(file->dataset(), tag::ImageComments), comments);

  EXPECT_TRUE(openDicomFile(folder.path("missing"), file).bad());
  // The pointer held the loaded file before; a failed open must not leave that in place.
  EXPECT_EQ(file, nullptr);
}

}  // namespace
}  // namespace zolpren
