/*
 * Prints images with the real print program, opens the resulting film in a viewer and checks the
 * size and the pixels of its preview. The viewer and the program share one configuration and one
 * database, so the fixture releases the index before each run and then looks for the film in the
 * last study. A last test connects to a test printer and inspects the request that creates a film
 * session.
 */
#include <filesystem>
#include <utility>

#include "tests/app/configured_viewer.h"
#include "tests/fixtures/image_builder.h"
#include "tests/fixtures/run_program.h"
#include "tests/fixtures/state_builder.h"
#include "tests/fixtures/test_printer.h"

namespace zolpren::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using Size = std::pair<uint32_t, uint32_t>;

class ViewerPrintPreview : public ConfiguredViewerTest {
 protected:
  /// Has the print program store a film of `image`, and opens that.
  void printAndOpen(ImageBuilder& image) {
    const std::string file = image.save(folder.path("image.dcm"));
    // Lets go of the index before the other process has to write to it.
    ASSERT_GOOD(viewer->releaseIndexFile());
    const ProgramResult run =
        runProgram({builtProgram("zolpren"), "--config", configurationFile(), file});
    ASSERT_EQ(run.exitCode, 0) << run.allOutput();

    ASSERT_GOOD(viewer->selectStudy(viewer->numberOfStudies() - 1));
    ASSERT_EQ(viewer->numberOfSeries(), 2U);
    ASSERT_EQ(viewer->seriesType(), InstanceType::hardcopyImage);
    // Taken while the hardcopy series is still selected; tests use the path to damage or replace
    // the file behind the film.
    hardcopyFile = viewer->getFilenameOfRecord().view();
    ASSERT_GOOD(viewer->selectSeries(size_t{1}));
    ASSERT_EQ(viewer->instanceType(), InstanceType::storedPrint);
    ASSERT_GOOD(viewer->openStoredPrintFromDatabase(viewer->getStudyInstanceUID(),
                                                    viewer->getSeriesInstanceUID(),
                                                    viewer->getSOPInstanceUID(), true));
  }

  Size previewSize() const {
    // The pair starts as 0 x 0 and the condition is ignored, so a missing preview shows up as that
    // size.
    Size size;
    viewer->printPreviewWidthHeight(size.first, size.second).ignore();
    return size;
  }

  std::vector<uint8_t> rendered() {
    std::vector<uint8_t> pixels(viewer->printPreviewSize());
    EXPECT_GOOD(viewer->renderPrintPreview(std::as_writable_bytes(std::span(pixels))));
    return pixels;
  }

  std::string hardcopyFile;
};

TEST_F(ViewerPrintPreview, ShowsWhatWasPrintedUntilThatIsDeleted) {
  configure("[MONITOR]\nPreviewSize = 4\\4");
  // The 12-bit values are thirds of the range: 1365 of 4095 becomes 85 of 255, and 2730 becomes
  // 170.
  printAndOpen(ImageBuilder(4, 1).pixels({0, 1365, 2730, 4095}));
  ASSERT_GOOD(viewer->selectStudy(size_t{0}));
  // Opening the film marked it as reviewed, but the hardcopy in the same study is still new.
  EXPECT_EQ(viewer->studyStatus(), ReviewStatus::partlyNew);

  ASSERT_GOOD(viewer->openHardcopyPreview(0, false, /*markReviewed=*/true));
  EXPECT_THAT(rendered(), ElementsAre(0, 85, 170, 255));
  ASSERT_GOOD(viewer->selectStudy(size_t{0}));
  EXPECT_EQ(viewer->studyStatus(), ReviewStatus::notNew);

  ASSERT_GOOD(viewer->printHandler().assignImagePolarity(0, "REVERSE"));
  // The preview has to be opened again to take over the new polarity.
  ASSERT_GOOD(viewer->openHardcopyPreview(0, false, false));
  EXPECT_THAT(rendered(), ElementsAre(255, 170, 85, 0));

  // What fails leaves the preview.
  std::byte tooSmall[3];
  EXPECT_EQ(viewer->renderPrintPreview(tooSmall), DcmCondIllegalCall);
  EXPECT_EQ(viewer->openHardcopyPreview(1, false, false), DcmCondIllegalCall);
  std::filesystem::resize_file(hardcopyFile, 200);
  EXPECT_EQ(viewer->openHardcopyPreview(0, false, false), DcmCondIllegalCall);
  EXPECT_THAT(logText(), HasSubstr("for print preview failed: could not read image."));
  ASSERT_GOOD(viewer->deleteStudy(viewer->getStudyInstanceUID()));
  EXPECT_THAT(folder.list("data base"), ElementsAre("index.dat"));
  EXPECT_EQ(viewer->openHardcopyPreview(0, false, false), DcmCondIllegalCall);
  EXPECT_THAT(logText(), HasSubstr("for print preview failed: UIDs not in index file."));

  // Setting the size already in force keeps the preview, even though its image has been deleted. A
  // different size discards it.
  viewer->setPrintPreviewMaxSize(4, 4);
  EXPECT_EQ(previewSize(), Size(4, 1));
  viewer->setPrintPreviewMaxSize(4, 5);
  EXPECT_EQ(previewSize(), Size(0, 0));
  EXPECT_EQ(viewer->renderPrintPreview(tooSmall), DcmCondIllegalCall);
}

TEST_F(ViewerPrintPreview, KeepsTheFilmsLutWhenTheJobDropsIt) {
  configure("[MONITOR]\nPreviewSize = 2\\2");
  printAndOpen(ImageBuilder(2, 1).pixels({0, 4095}));
  // The table has two 12-bit entries and starts at input 0. Input 0 gives 4095, shown as 255;
  // input 4095 lies past the end and takes the last entry, 1365, shown as 85. The preview must
  // keep this table after the job has cleared it.
  const DcmDataset lut = fields::datasetOf(
      {fields::sequence(tag::PresentationLUTSequence, {fields::lut(R"(2\0\12)", R"(4095\1365)")})});
  ASSERT_GOOD(viewer->printHandler().loadFilmBoxLut(lut));
  ASSERT_GOOD(viewer->openHardcopyPreview(0, false, false));
  ASSERT_GOOD(viewer->printHandler().clearFilmBoxLut());
  EXPECT_THAT(rendered(), ElementsAre(255, 85));
}

TEST_F(ViewerPrintPreview, FitsItsBoxInItsTrueShape) {
  // 1000 x 1000 pixels on a 400 x 200 screen are twice as wide as high, so a square image needs
  // twice as many rows as columns: 100 x 200.
  const std::string widePixels = "Resolution = 1000\\1000\nScreenSize = 400\\200";
  const struct {
    uint16_t columns;
    uint16_t rows;
    const char* aspectRatio;
    std::string monitor;
    Size expected;
  } cases[] = {
      {100, 50, "1\\1", "", {200, 100}},
      {50, 100, "1\\1", "", {100, 200}},
      {100, 150, "1\\2", "", {200, 150}},
      {100, 100, "1\\1", widePixels, {100, 200}},
  };
  for (const auto& [columns, rows, aspectRatio, monitor, expected] : cases) {
    configure("[MONITOR]\nPreviewSize = 200\\200\n" + monitor);
    ImageBuilder image(columns, rows);
    printAndOpen(image);
    // Replaces the hardcopy with the image itself, so the preview sees exactly the size and aspect
    // ratio of the case. With 1\2 the pixels are twice as wide as high, and 100 x 150 fills 200 x
    // 150.
    image.set(tag::PixelAspectRatio, aspectRatio).save(hardcopyFile);
    ASSERT_GOOD(viewer->openHardcopyPreview(0, false, false));
    EXPECT_EQ(previewSize(), expected) << columns << " x " << rows;
  }
}

using ViewerPrinterLink = ConfiguredViewerTest;

TEST_F(ViewerPrinterLink, SendsTheFilmSessionSettingsThatAreSet) {
  configure();
  ASSERT_GOOD(viewer->assignMediumType("BLUE FILM"));
  ASSERT_GOOD(viewer->assignSessionLabel("Left knee"));
  ASSERT_GOOD(viewer->assignOwnerId("ANN"));
  ASSERT_GOOD(viewer->assignCopyCount(12));

  TestPrinter printer;
  PrintAssociationClient client;
  ASSERT_GOOD(printer.connect(client));
  ASSERT_GOOD(viewer->createFilmSessionOnPrinter(client, false));
  // Fails with an exception if the request never arrived.
  const DcmDataset& request = printer.received.at("create film session");
  EXPECT_EQ(fields::valuesOf(request, tag::MediumType), "BLUE FILM");
  EXPECT_EQ(fields::valuesOf(request, tag::FilmSessionLabel), "Left knee");
  EXPECT_EQ(fields::valuesOf(request, tag::OwnerID), "ANN");
  EXPECT_EQ(fields::valuesOf(request, tag::NumberOfCopies), "12");
  // Settings that were not made are left out of the request altogether, not sent as empty values.
  EXPECT_FALSE(request.containsTag(tag::FilmDestination));
  EXPECT_FALSE(request.containsTag(tag::PrintPriority));
  EXPECT_GOOD(client.closeAssociation());
}

}  // namespace
}  // namespace zolpren::test
