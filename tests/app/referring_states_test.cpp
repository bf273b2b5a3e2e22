/*
 * Tests how a viewer lists the presentation states that refer to the selected image and how it
 * applies one of them. The fixture stores images and states through the viewer itself; the tests
 * then select a record by its UID and address its states by position. The list comes from a cache
 * that lasts until the index is released, whereas applying a state needs its file.
 */
#include <filesystem>

#include "pstate/viewer/viewer_presentation_state.h"
#include "tests/app/configured_viewer.h"
#include "tests/fixtures/image_builder.h"
#include "tests/fixtures/state_builder.h"

namespace zolpren::test {
namespace {

using namespace fields;

/// Images A and B of one series, with the states BONE and LUNG for A and SKIN for B.
class ViewerReferringStates : public ConfiguredViewerTest {
 protected:
  ViewerReferringStates() {
    configure();
    for (const char* instance : {kImageA, kImageB}) {
      ImageBuilder picture(4, 4);
      picture.set(tag::StudyInstanceUID, kStudy).set(tag::SeriesInstanceUID, kSeries);
      EXPECT_GOOD(viewer->storeFileInDatabase(picture.set(tag::SOPInstanceUID, instance).file()));
    }
    bone = storeState(kImageA, "BONE");
    storeState(kImageB, "SKIN");
    lung = storeState(kImageA, "LUNG");
  }

  // The image is opened first, because the state to be labelled and stored is the one that belongs
  // to the open image. The order of the calls in the constructor also decides the positions: for
  // A, BONE is 0 and LUNG is 1.
  PlainString storeState(const char* imageUID, const std::string& label) {
    EXPECT_GOOD(viewer->openImageFromDatabase(kStudy, kSeries, imageUID, false));
    EXPECT_GOOD(viewer->currentState().assignLabel(label));
    EXPECT_GOOD(viewer->currentState().assignDescription("For " + label));
    EXPECT_GOOD(viewer->storeStateInDatabase(true));
    return viewer->currentState().instanceUIDText();
  }

  // A failed ASSERT leaves only this helper; the test itself goes on.
  void select(std::string_view instanceUID) {
    ASSERT_GOOD(viewer->selectInstance(instanceUID, ""));
  }

  PlainString bone;
  PlainString lung;
};

TEST_F(ViewerReferringStates, AreThoseOfTheSelectedImage) {
  EXPECT_EQ(viewer->numberOfReferringStates(), 0U);
  select(bone);
  const PlainString boneFile = viewer->getFilenameOfRecord();
  EXPECT_EQ(viewer->numberOfReferringStates(), 0U);

  select(kImageB);
  // Asking for B also reads the states of A, which is why BONE is still listed after its file is
  // gone.
  EXPECT_EQ(viewer->numberOfReferringStates(), 1U);
  EXPECT_EQ(viewer->referringStateDescription(0), "For SKIN");
  EXPECT_EQ(viewer->referringStateLabel(1), std::nullopt);
  EXPECT_EQ(viewer->selectReferringState(1, false), DcmCondIllegalCall);

  // The states have been read, and are not read again while the cache lasts.
  std::filesystem::remove(boneFile.view());
  select(kImageA);
  EXPECT_EQ(viewer->numberOfReferringStates(), 2U);
  EXPECT_EQ(viewer->referringStateLabel(0), "BONE");
  EXPECT_EQ(viewer->selectReferringState(0, false), DcmCondIllegalCall);

  ASSERT_GOOD(viewer->releaseIndexFile());
  select(kImageA);
  // The states are read anew after the release. BONE is now missing, and LUNG moves from position
  // 1 to 0.
  EXPECT_EQ(viewer->numberOfReferringStates(), 1U);
  EXPECT_EQ(viewer->referringStateLabel(0), "LUNG");
}

TEST_F(ViewerReferringStates, AreShownOnThatImageAndNoOther) {
  ASSERT_GOOD(viewer->openImageFile(ImageBuilder(4, 4).save(folder.path("other patient.dcm"))));
  select(kImageA);
  ASSERT_GOOD(viewer->selectReferringState(0, false));
  const DcmFileFormat* loaded = viewer->currentImageFile();
  EXPECT_EQ(valuesOf(loaded->dataset(), tag::SOPInstanceUID), kImageA);
  EXPECT_EQ(viewer->currentState().labelText(), "BONE");

  // The same image stays loaded, as the unchanged pointer shows. The second argument decides
  // whether the state counts as seen: LUNG is no longer new, BONE still is.
  ASSERT_GOOD(viewer->selectReferringState(1, true));
  EXPECT_EQ(viewer->currentImageFile(), loaded);
  EXPECT_EQ(viewer->currentState().labelText(), "LUNG");
  select(lung);
  EXPECT_EQ(viewer->instanceStatus(), ReviewStatus::notNew);
  select(bone);
  EXPECT_EQ(viewer->instanceStatus(), ReviewStatus::isNew);
}

}  // namespace
}  // namespace zolpren::test
