/*
 * Drives a ViewerInterface through storing images and films, queueing print jobs and loading
 * stored films back, and checks what reaches the database folder, the index, the spool files and
 * the log. Stored hardcopies also become image boxes of the current job, which is why the tests
 * count boxes after each step. Refused calls are checked for what they leave behind as well as for
 * their result. Two tests at the end need no viewer and cover the log and the building of command
 * lines.
 */
#include <gmock/gmock.h>

#include <limits>

#include "app/viewer_interface.h"
#include "data/uid/uids.h"
#include "print/job/stored_print.h"
#include "tests/app/workstation.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/state_builder.h"

namespace zolpren {
namespace {

using namespace test;
using fields::valuesOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::SizeIs;

class PrintJobTest : public ::testing::Test {
 protected:
  PrintJobTest() {
    EXPECT_GOOD(viewer_.openImageFile(ImageBuilder(2, 2).save(station_.path("image"))));
  }

  // The buffer has 65536 samples whatever size is asked for, so a caller can describe a bitmap
  // smaller or larger than its data.
  StatusCondition storeHardcopy(uint32_t columns = 2, uint32_t rows = 2, double ratio = 1) {
    Buffer pixels;
    RETURN_IF_BAD(pixels.allocateZeroed<uint16_t>(65536));
    return viewer_.storeHardcopyImageInDatabase(std::move(pixels), columns, rows, ratio);
  }

  Workstation station_;
  ViewerInterface viewer_{station_.configuration(), /*openLog=*/true};
};

TEST_F(PrintJobTest, RefusesABitmapThatAnImageCannotDescribe) {
  // The ratio is stored as a whole number of thousandths: 0.0009 would become 0, and 2147483.648
  // would become 2147483648, one more than a signed 32-bit number holds. NaN fails every ordered
  // comparison, so a check for values that are too small or too large would let it through.
  for (const double ratio :
       {0.0, -1.0, 0.0009, 2147483.648, std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(storeHardcopy(2, 2, ratio), DcmCondIllegalCall) << ratio;
  }
  // In turn: no columns, more rows than 16 bits can count, and 90000 pixels from 65536 samples.
  EXPECT_EQ(storeHardcopy(0, 1), DcmCondIllegalCall);
  EXPECT_EQ(storeHardcopy(1, 65536), DcmCondIllegalCall);
  EXPECT_EQ(storeHardcopy(300, 300), DcmCondIllegalCall);
  EXPECT_THAT(station_.list(Workstation::kDatabase), ElementsAre("index.dat"));

  ASSERT_GOOD(storeHardcopy(65535, 1, 4.0 / 3));
  const DcmDataset hardcopy = station_.stored(uid::HardcopyGrayscaleImageStorage).at(0);
  // 4/3 becomes 1333 thousandths. The surplus sample of the buffer is not stored.
  EXPECT_EQ(valuesOf(hardcopy, tag::PixelAspectRatio), "1000\\1333");
  EXPECT_THAT(pixelsOf(hardcopy), SizeIs(65535));
}

TEST_F(PrintJobTest, EachSecondaryCaptureIsAStudyOfItsOwn) {
  const uint8_t pixels[] = {1, 2, 3};
  ASSERT_GOOD(viewer_.storeSecondaryCaptureInDatabase(pixels, 3, 1, 2.0));
  // Surplus pixels are accepted, as here with one used of three; the next call needs four and is
  // refused.
  ASSERT_GOOD(viewer_.storeSecondaryCaptureInDatabase(pixels, 1, 1, 1.0));
  EXPECT_EQ(viewer_.storeSecondaryCaptureInDatabase(pixels, 2, 2, 1.0), DcmCondIllegalCall);
  EXPECT_EQ(viewer_.numberOfStudies(), 2U);

  const std::string fileName = station_.index().records.at(0).fileName;
  // The length of 12 is needed because the text contains null bytes. It spells the value type, a
  // little-endian length of 4, the three pixels and a zero that pads them to an even length.
  EXPECT_THAT(readFile(fileName), EndsWith(std::string("OB\0\0\4\0\0\0\1\2\3\0", 12)));
  EXPECT_EQ(valuesOf(loadDataset(fileName), tag::PixelAspectRatio), "1000\\2000");
  EXPECT_THAT(runProgram({"dciodvfy", fileName}).allOutput(), HasSubstr("SCImage"));
}

TEST_F(PrintJobTest, AFailedRegistrationRemovesTheFileAndSaysSo) {
  const CapturedConsole console;
  viewer_.attachLog(nullptr, /*verbose=*/true, /*debug=*/false);
  // Reports success without creating a file, so the failure comes only at registration.
  const auto writeNothing = [](const PlainString&) -> StatusCondition { return StatusNormal; };
  EXPECT_EQ(viewer_.store(uid::StoredPrintStorage, "1.2", writeNothing, {"Save it", "thing"}),
            DcmCondIllegalCall);
  EXPECT_THAT(console.errors(), MatchesRegex(".*unable to register thing '.*' in database.\n"));
  EXPECT_THAT(station_.log(), HasSubstr("Save it failed: could not register in index file."));
  EXPECT_THAT(station_.list(Workstation::kDatabase), ElementsAre("index.dat"));
}

TEST_F(PrintJobTest, QueuesOneFilmAtATime) {
  ASSERT_GOOD(viewer_.chooseCurrentPrinter("LABELLER"));
  EXPECT_EQ(viewer_.chooseCurrentPrinter("UNKNOWN"), DcmCondIllegalCall);
  viewer_.annotateDate(false);
  viewer_.assignAnnotationText("Ward\n4");
  ASSERT_GOOD(viewer_.printHandler().assignDisplayFormat(2, 2));
  // A 2 x 2 film takes four of the five images. The first job drops those and leaves one; the
  // second prints it and keeps it.
  for (int image = 0; image < 5; ++image)
    ASSERT_GOOD(storeHardcopy());

  ASSERT_GOOD(viewer_.queuePrintJob(/*dropPrinted=*/true));
  EXPECT_EQ(viewer_.numberOfImageBoxes(), 1U);
  ASSERT_GOOD(viewer_.queuePrintJob(/*dropPrinted=*/false));
  EXPECT_EQ(viewer_.numberOfImageBoxes(), 1U);
  EXPECT_THAT(station_.stored(uid::StoredPrintStorage), SizeIs(2));
  // The date is switched off because it would change from run to run. The line break in the text
  // has become a space, and the refused printer has not replaced the chosen one.
  EXPECT_THAT(station_.spoolFiles().at(0), EndsWith("\nlabel        LABELLER 2000/10 Ward 4\n"));
}

TEST_F(PrintJobTest, StoresTheAnnotationAsOneLineThatEndsOnACharacter) {
  ASSERT_GOOD(viewer_.chooseCurrentPrinter("FILM"));
  viewer_.annotateDate(false);
  viewer_.annotatePrinterName(false);
  viewer_.annotateLighting(false);
  ASSERT_GOOD(storeHardcopy());
  const std::string fill(55, 'x');
  // The limit is 64 bytes. In the first case line feed, carriage return, tab and delete each
  // become one space, while escape is kept.
  const struct {
    std::string text;
    std::string stored;
  } cases[] = {
      {"Ward\n4\r\tbed\x7f\x1b.", "Ward 4  bed \x1b."},
      // The euro sign takes bytes 63 to 65 and the second e acute bytes 64 and 65.
      {"Bed 12 " + fill + "\xE2\x82\xAC", "Bed 12 " + fill},
      {"Bed 1 " + fill + "\xC3\xA9\xC3\xA9z", "Bed 1 " + fill + "\xC3\xA9"},
      // Bytes that continue no sequence, as in Latin-1, are kept up to the limit; so is a sequence
      // that ends at byte 64.
      {"Bed 12 a" + fill + "\xA4\xA4", "Bed 12 a" + fill + "\xA4"},
      {"Bed 1 " + fill + "\xE2\x82\xAC\xA4", "Bed 1 " + fill + "\xE2\x82\xAC"},
  };
  for (const auto& [text, stored] : cases) {
    viewer_.assignAnnotationText(text);
    ASSERT_GOOD(viewer_.storeStoredPrintInDatabase(false));
    // Nothing is deleted in this test, so the last record is the film just stored.
    const RawIndex::Record film = station_.index().records.back();
    const std::vector<DcmItem> boxes =
        itemsOf(loadDataset(film.fileName), tag::AnnotationContentSequence);
    ASSERT_THAT(boxes, SizeIs(1));
    EXPECT_EQ(valuesOf(boxes.at(0), tag::TextString), stored);
    if (text.starts_with("Ward")) {
      EXPECT_THAT(runProgram({"dciodvfy", film.fileName}).allOutput(),
                  Not(HasSubstr("Text String")));
    }
  }
}

TEST_F(PrintJobTest, StoresNoFilmThatWouldLackItsAnnotation) {
  // The backslash separates values in DICOM, so this text cannot be stored as one value. The job
  // fails as a whole and keeps its image, although printed ones were to be dropped.
  viewer_.assignAnnotationText(R"(left\right)");
  ASSERT_GOOD(storeHardcopy());
  EXPECT_EQ(viewer_.queuePrintJob(/*dropPrinted=*/true), DcmCondIllegalCall);
  EXPECT_THAT(station_.stored(uid::StoredPrintStorage), SizeIs(0));
  EXPECT_EQ(viewer_.numberOfImageBoxes(), 1U);
}

TEST_F(PrintJobTest, TakesTheNextNumberRatherThanAnotherRunsFile) {
  PlainString temporary;
  PlainString name;
  ASSERT_GOOD(viewer_.makeJobFileName("FILM", temporary, name));
  ASSERT_THAT(name.str(), EndsWith("_FILM_0000.job"));
  const std::string stem = name.str().substr(station_.path().size() + 1, std::string::npos);
  // Cuts the last five characters, "0.job", which leaves the name up to "_FILM_000" for the two
  // files below to complete.
  const std::string prefix = stem.substr(0, stem.size() - 5);
  station_.write(prefix + "1.job", "finished");
  station_.write(prefix + "2.tmp", "in the making");

  // A number is taken whether its file is a finished job or still a temporary one; neither may be
  // overwritten.
  ASSERT_GOOD(viewer_.writePrintJobFile("1", "1.2", "1.2.3"));
  EXPECT_THAT(station_.spoolFiles(), ElementsAre("finished", "in the making", EndsWith("1.2.3\n")));
}

TEST_F(PrintJobTest, LoadsWhatItStored) {
  ASSERT_GOOD(storeHardcopy());
  ASSERT_GOOD(viewer_.storeStoredPrintInDatabase(false));
  const RawIndex::Record image = station_.index().records.at(0);
  const RawIndex::Record film = station_.index().records.at(1);
  ASSERT_GOOD(viewer_.openHardcopyImage(image.studyUid, image.seriesUid, image.instanceUid));
  ASSERT_GOOD(viewer_.assignCopyCount(3));

  // A hardcopy image is not a stored print. The failed load must leave the job alone, with its two
  // images and three copies.
  EXPECT_TRUE(viewer_.openStoredPrintFile(image.fileName).bad());
  EXPECT_EQ(viewer_.numberOfImageBoxes(), 2U);
  EXPECT_EQ(viewer_.copyCount(), 3U);

  ASSERT_GOOD(
      viewer_.openStoredPrintFromDatabase(film.studyUid, film.seriesUid, film.instanceUid, true));
  // A successful load replaces the job rather than adding to it, and the copy count is reset too.
  EXPECT_EQ(viewer_.numberOfImageBoxes(), 1U);
  EXPECT_EQ(viewer_.copyCount(), 0U);
  ASSERT_GOOD(viewer_.selectInstance(film.instanceUid, ""));
  EXPECT_EQ(viewer_.instanceType(), InstanceType::storedPrint);
  EXPECT_EQ(viewer_.instanceStatus(), ReviewStatus::notNew);
}

TEST_F(PrintJobTest, ForgetsALutOnlyForAFileWithoutOne) {
  station_.writeCurveLut();
  ASSERT_GOOD(viewer_.choosePrintLut("CURVE"));
  EXPECT_NE(viewer_.printHandler().filmBoxLut(), nullptr);
  EXPECT_EQ(viewer_.choosePrintLut("UNKNOWN"), DcmCondIllegalCall);
  EXPECT_EQ(viewer_.currentPrintLut(), "CURVE");

  // Puts an image without a table in place of the LUT file. Unlike the unknown name above, this
  // failure clears the current choice.
  ImageBuilder(1, 1).save(station_.path("curve.dcm"));
  EXPECT_TRUE(viewer_.choosePrintLut("CURVE").bad());
  EXPECT_EQ(viewer_.currentPrintLut(), "");
  EXPECT_THAT(station_.log(),
              HasSubstr("Load print presentation LUT from file: invalid data structures."));
}

TEST(ViewerLog, FramesTheRunAndFiltersByLevel) {
  const Workstation station;
  const ViewerConfiguration configuration(station.configuration());
  EXPECT_EQ(ViewerLog(configuration, false).writeLogMessage(LogLevel::error, "M", "lost"),
            DcmCondIllegalCall);
  // A filtered message still counts as success, whereas a log that is not open refuses the error
  // above. The temporary ends with the statement, which writes the closing line.
  EXPECT_GOOD(ViewerLog(configuration, true).writeLogMessage(LogLevel::debug, "M", "lost"));
  EXPECT_THAT(station.log(), MatchesRegex(".*   --- Application started ---\n.*"
                                          "   Application terminated.\n"));
  EXPECT_THAT(station.log(), Not(HasSubstr("lost")));
}

TEST(CommandLine, SplitsOnlyTheProgramAndKeepsValuesFromReadingAsOptions) {
  // Quotes group text even inside a word, so a"b c"d is the one argument "ab cd", and a pair with
  // nothing between gives an empty argument.
  CommandLine command(R"( "/my tools/send"  -x a"b c"d "")");
  // Added values are taken whole, without splitting or expansion. File names that begin with - or
  // @ get ./ in front, so that the program reads them as paths.
  command.add({"two words", "$(x)"}).addFileName("-rf").addFileName("@list").addIdentifier("1.2");
  EXPECT_TRUE(command.isUsable());
  EXPECT_THAT(command.arguments(), ElementsAre("/my tools/send", "-x", "ab cd", "", "two words",
                                               "$(x)", "./-rf", "./@list", "1.2"));

  EXPECT_FALSE(CommandLine("send").addIdentifier("+1.2").isUsable());
  EXPECT_FALSE(CommandLine(" ").addFileName("image").isUsable());
  // These two lines pin the length limit: after this program name, 4090 characters still fit and
  // 4091 do not.
  EXPECT_TRUE(CommandLine("send").add({std::string(4090, 'x')}).isUsable());
  EXPECT_FALSE(CommandLine("send").add({std::string(4091, 'x')}).isUsable());
}

}  // namespace
}  // namespace zolpren
