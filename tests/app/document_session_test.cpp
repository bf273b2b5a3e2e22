#include "app/documents/document_session.h"

#include <gmock/gmock.h>

#include "pstate/viewer/viewer_presentation_state.h"
#include "tests/app/workstation.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/state_builder.h"

namespace zolpren {
namespace {

using namespace test;
using fields::kImageA;
using fields::kImageB;
using fields::kSeries;
using fields::kStudy;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

struct Documents {
  explicit Documents(std::string_view moreSections = {}) : station("", moreSections) {}

  Workstation station;
  ViewerConfiguration configuration{station.configuration()};
  ViewerLog log{configuration, /*openLog=*/true};
  IndexBrowser browser{configuration, log};
  DatabaseStore store{configuration, log, browser};
  DocumentSession session{configuration, log, browser, store};
};

class DocumentSessionTest : public ::testing::Test, protected Documents {
 protected:
  static ImageBuilder image(const char* instanceUID) {
    ImageBuilder built(4, 2);
    built.set(tag::StudyInstanceUID, kStudy).set(tag::SeriesInstanceUID, kSeries);
    built.set(tag::SOPInstanceUID, instanceUID);
    return built;
  }

  void openImageA() { ASSERT_GOOD(session.openImageFile(image(kImageA).save(station.path("a")))); }
  ViewerPresentationState& state() { return session.currentState(); }

  /// Reads the attached image's pixels, so that a sanitiser notices if they have gone.
  std::string shownImage() {
    std::vector<uint16_t> bitmap(8);
    EXPECT_GOOD(state().renderPrintBitmap(std::as_writable_bytes(std::span(bitmap))));
    return std::string(state().imageSopInstanceUidText());
  }
};

TEST_F(DocumentSessionTest, AFailedLoadChangesNothingAndIsLogged) {
  EXPECT_TRUE(session.openStateAndImageFiles(station.path("absent"), std::nullopt).bad());
  openImageA();
  const std::string other = image(kImageB).save(station.path("b"));
  const std::string empty = image(kImageB).remove(tag::PixelData).save(station.path("empty"));
  ASSERT_GOOD(session.writeStateFile(station.path("state"), false, true));

  const auto expectFailure = [&](const StatusCondition& result, const std::string& entry) {
    EXPECT_TRUE(result.bad()) << entry;
    EXPECT_THAT(station.log(), HasSubstr("Module: MURVEL\n   " + entry + "\n"));
    EXPECT_EQ(shownImage(), kImageA);
  };
  expectFailure(session.openImageFile(station.path("absent")),
                "Load image from file failed: could not read fileformat.");
  expectFailure(session.openImageFile(empty),
                "Load image from file failed: invalid data structures.");
  expectFailure(session.openStateAndImageFiles(other, other),
                "Load presentation state from file failed: invalid data structures.");
  expectFailure(session.openStateAndImageFiles(station.path("state"), ""),
                "Load presentation state from file failed: could not load image.");
  expectFailure(session.openImageFromDatabase(kStudy, "", kImageB, false),
                "Load image from database failed: invalid UIDs.");
  expectFailure(session.openStateFromDatabase(kStudy, kSeries, kImageB, false),
                "Load presentation state from database failed: UIDs not in index file.");
  expectFailure(session.openReferencedImage(1, false),
                "Load referenced image from database failed: internal error.");
  expectFailure(session.addImageToState("1.2", kSeries, kImageB),
                "Add image reference to presentation state failed: not the same study UID.");
}

TEST_F(DocumentSessionTest, AStateGoesIntoTheDatabaseWithItsImageAndComesBack) {
  openImageA();
  ASSERT_GOOD(state().assignLabel("MINE"));
  ASSERT_GOOD(session.storeStateInDatabase(/*newInstanceUID=*/false));
  const RawIndex::Record first = station.index().records.at(0);
  const std::string imageFile = station.index().records.at(1).fileName;

  ASSERT_GOOD(session.openImageFile(image(kImageB).save(station.path("b"))));
  ASSERT_GOOD(session.openStateFromDatabase(kStudy, first.seriesUid, first.instanceUid, true));
  EXPECT_EQ(state().labelText(), "MINE");
  EXPECT_EQ(shownImage(), kImageA);
  for (const RawIndex::Record& record : station.index().records)
    EXPECT_FALSE(record.isNew);

  ASSERT_GOOD(session.storeStateInDatabase(/*newInstanceUID=*/true));
  EXPECT_THAT(station.index().records, SizeIs(3));
  EXPECT_EQ(station.index().records.at(1).fileName, imageFile);
}

TEST_F(DocumentSessionTest, AStoredImageDoesNotHideTheFailureOfItsState) {
  openImageA();
  ASSERT_GOOD(state().assignDescription(std::string(200000, 'x')));
  {
    const FileSizeLimit limit(100000);
    EXPECT_TRUE(session.storeStateInDatabase(/*newInstanceUID=*/false).bad());
  }
  EXPECT_THAT(station.index().instanceUids(), ElementsAre(kImageA));
}

TEST_F(DocumentSessionTest, AReferencedImageReplacesTheImageOrNothing) {
  constexpr const char* kBroken = "1.2.999.1.1.3";
  ASSERT_GOOD(store.storeFileInDatabase(image(kImageB).file()));
  ASSERT_GOOD(store.storeFileInDatabase(image(kBroken).file()));
  openImageA();
  ASSERT_GOOD(session.addImageToState(kStudy, kSeries, kImageB));
  ASSERT_GOOD(session.addImageToState(kStudy, kSeries, kBroken));
  EXPECT_EQ(session.referencedImageCount(), 3U);

  // Its pixels can be used, so this one is refused only after it has been attached.
  const uint16_t number[] = {7};
  image(kBroken)
      .setWords(tag::SOPInstanceUID, EVR_US, number)
      .save(station.index().records.at(1).fileName);

  ASSERT_GOOD(session.openReferencedImage(1, false));
  EXPECT_EQ(shownImage(), kImageB);
  EXPECT_TRUE(session.openReferencedImage(2, false).bad());
  EXPECT_EQ(shownImage(), kImageB);

  // A state that was set aside would come back with an image that is gone.
  ASSERT_GOOD(session.disablePresentationState());
  ASSERT_GOOD(session.openReferencedImage(0, false));
  EXPECT_EQ(session.enablePresentationState(), DcmCondIllegalCall);
}

TEST_F(DocumentSessionTest, ResetsAndSwitchesTheState) {
  EXPECT_GOOD(session.resetPresentationState());
  EXPECT_EQ(session.disablePresentationState(), DcmCondIllegalCall);
  openImageA();
  ASSERT_GOOD(state().assignFlip(true));
  ASSERT_GOOD(session.resetPresentationState());
  EXPECT_FALSE(state().isFlipped());

  ASSERT_GOOD(state().assignFlip(true));
  ASSERT_GOOD(session.saveStateForReset());
  ASSERT_GOOD(state().assignFlip(false));
  ASSERT_GOOD(session.resetPresentationState());
  EXPECT_TRUE(state().isFlipped());

  ASSERT_GOOD(session.disablePresentationState());
  EXPECT_FALSE(state().isFlipped());
  EXPECT_EQ(session.disablePresentationState(), DcmCondIllegalCall);
  ASSERT_GOOD(session.enablePresentationState());
  EXPECT_TRUE(state().isFlipped());
  EXPECT_EQ(shownImage(), kImageA);
}

TEST_F(DocumentSessionTest, TellsItsObserverOfEachDataset) {
  struct Recorder final : DocumentObserver {
    void documentHasDataset(DocumentKind kind, DcmItem& /*dataset*/, bool readFromFile) override {
      note(kind, readFromFile ? " read" : " written");
    }
    void documentHasNoDataset(DocumentKind kind) override { note(kind, " derived"); }
    void note(DocumentKind kind, const std::string& event) {
      events.push_back((kind == DocumentKind::image ? "image" : "state") + event);
    }
    std::vector<std::string> events;
  } recorder;
  session.setDocumentObserver(&recorder);

  openImageA();
  ASSERT_GOOD(session.writeStateFile(station.path("state"), true, false));
  ASSERT_GOOD(session.openStateAndImageFiles(station.path("state"), std::nullopt));
  EXPECT_THAT(recorder.events,
              ElementsAre("state derived", "image read", "state written", "state read"));
}

TEST(DocumentSession, HasDisplayFunctionsOnlyForAMonitorThatNeedsThem) {
  const TemporaryFolder folder;
  const std::string monitor =
      "[MONITOR]\nCharacteristics = " +
      folder.write("monitor", "max 255\namb 1.5\n0 0.5\n64 12\n128 50\n192 120\n255 250\n");

  Documents calibrated(monitor);
  EXPECT_TRUE(calibrated.session.displayFunctionAvailable(DisplayFunctionKind::cielab));
  EXPECT_FALSE(calibrated.session.displayFunctionAvailable(DisplayFunctionKind::none));
  double light = 0;
  EXPECT_GOOD(calibrated.session.setAmbientLightValue(4));
  EXPECT_EQ(calibrated.session.setAmbientLightValue(-1), DcmCondIllegalCall);
  EXPECT_GOOD(calibrated.session.getAmbientLightValue(light));
  EXPECT_EQ(light, 4);

  for (const std::string& sections :
       {monitor + "\n[GUI]\nHighResolutionGraphics = yes", monitor + ".absent"}) {
    EXPECT_EQ(Documents(sections).session.setAmbientLightValue(4), DcmCondIllegalCall);
  }
}

}  // namespace
}  // namespace zolpren
