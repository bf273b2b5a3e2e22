/*
 * Runs the print program on small images and checks the result from the outside: the hardcopies
 * and the Stored Print object in the database, the index, the job files and the arguments with
 * which spoolers were started. A test writes its inputs into a Workstation, calls print and reads
 * the stored objects back. For tests that only ask what an option does to the film, filmFor takes
 * all these steps. Most runs go through expectSilentSuccess, so an unexpected warning fails them
 * even if the stored objects are right.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <thread>

#include "data/uid/uids.h"
#include "tests/app/workstation.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/state_builder.h"
#include "tests/fixtures/voi_window.h"

namespace zolpren {
namespace {

using namespace test;
using fields::itemsOf;
using fields::valuesOf;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::SizeIs;
using ::testing::StartsWith;
using Words = std::vector<std::string>;

constexpr std::string_view kHardcopy = uid::HardcopyGrayscaleImageStorage;
constexpr std::string_view kStoredPrint = uid::StoredPrintStorage;

void expectSilentSuccess(const ProgramResult& result) {
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.allOutput(), "");
}

// Only the listed attributes are compared; others may have any value. An attribute that must be
// missing is listed with the text "(absent)".
void expectValues(const DcmItem& item, const Attributes& expected) {
  for (const auto& [id, text] : expected)
    EXPECT_EQ(valuesOf(item, id), text) << id;
}

// A wrong number of items is reported but does not stop the test. An empty item stands in for a
// missing one, so that the caller's next checks fail normally instead of reading past the end of
// the vector.
DcmItem onlyItem(const DcmItem& item, DcmTagId sequence) {
  const std::vector<DcmItem> items = itemsOf(item, sequence);
  EXPECT_THAT(items, SizeIs(1)) << sequence;
  return items.empty() ? DcmItem() : items[0];
}

/// The Stored Print object of a run with one small image.
DcmDataset filmFor(Words arguments) {
  const Workstation station;
  arguments.push_back(ImageBuilder(2, 2).save(station.path("image.dcm")));
  // Silence is part of the check: an option that is ignored with a warning fails here, before its
  // attribute is looked at.
  expectSilentSuccess(station.print(arguments));
  return station.stored(kStoredPrint).at(0);
}

TEST(PrintProgram, WindowsAndEnlargesARamp) {
  const auto ramp = [](size_t column, size_t row) { return int64_t(column * 7 + row); };
  std::vector<int64_t> pixels;
  for (size_t index = 0; index < size_t{512} * 512; ++index) {
    pixels.push_back(ramp(index % 512, index / 512));
  }

  for (const bool inverse : {false, true}) {
    // The bitmap must become twice as wide and high as the image, so each source pixel is printed
    // as a block of 2 by 2.
    const Workstation station("MinPrintResolution = 1024\\1024");
    ImageBuilder image(512, 512);
    image.pixels(pixels).set(tag::WindowCenter, "2000").set(tag::WindowWidth, "3000");
    image.set(tag::PatientsName, "Doe^Jane").set(tag::PatientID, "4711");
    // The hardcopy is MONOCHROME2 in both rounds. For a MONOCHROME1 image the gray values
    // themselves must therefore be turned round, from value to 4095 - value.
    image.set(tag::PhotometricInterpretation, inverse ? "MONOCHROME1" : "MONOCHROME2");
    expectSilentSuccess(station.print({image.save(station.path("ramp.dcm"))}));

    const DcmDataset hardcopy = station.stored(kHardcopy).at(0);
    expectValues(hardcopy, {{tag::Rows, "1024"},
                            {tag::Columns, "1024"},
                            {tag::BitsAllocated, "16"},
                            {tag::BitsStored, "12"},
                            {tag::HighBit, "11"},
                            {tag::PhotometricInterpretation, "MONOCHROME2"},
                            {tag::PixelAspectRatio, "(absent)"},
                            {tag::Modality, "HC"},
                            {tag::PatientsName, "Doe^Jane"},
                            {tag::PatientID, "4711"},
                            {tag::SpecificCharacterSet, "(absent)"}});
    const std::vector<uint16_t> printed = pixelsOf(hardcopy);
    ASSERT_THAT(printed, SizeIs(1024 * 1024));
    double worst = 0;
    // The largest deviation is collected and checked once, since a check per pixel could report a
    // million failures.
    for (size_t index = 0; index < printed.size(); ++index) {
      // Leads back from the printed to the source pixel. Index 3077 is column 5 of row 3; 3077 %
      // 1024 / 2 gives source column 2 and 3077 / 2048 gives source row 1, where the ramp is 2 * 7
      // + 1 = 15.
      const double value = windowed(double(ramp(index % 1024 / 2, index / 2048)), 2000, 3000);
      worst = std::max(worst, std::abs(printed[index] - (inverse ? 4095 - value : value)));
    }
    EXPECT_LE(worst, 2) << "inverse: " << inverse;
  }
}

TEST(PrintProgram, ComposesAFilmOfTwoImages) {
  const Workstation station;
  const std::vector<uint16_t> curve = station.writeCurveLut();
  station.write("mark.pbm", "P1\n2 1\n0 1\n");

  ImageBuilder image(3, 2);
  image.pixels({10, 20, 30, 40, 50, 60}).set(tag::SOPInstanceUID, fields::kImageA);
  image.save(station.path("a.dcm"));
  image.set(tag::SOPInstanceUID, fields::kImageB).set(tag::PixelAspectRatio, "2\\1");
  image.save(station.path("b.dcm"));
  // The corners are those that are top left and bottom right after rotation and flip.
  const fields::Fields area =
      fields::with(fields::displayedArea(), {{tag::DisplayedAreaTopLeftHandCorner, "1\\1"},
                                             {tag::DisplayedAreaBottomRightHandCorner, "3\\2"}});
  DcmFileFormat state(fields::datasetOf(fields::with(
      fields::state(), {{tag::ImageRotation, "90"},
                        {tag::ImageHorizontalFlip, "Y"},
                        {tag::SOPInstanceUID, "1.2.999.77"},
                        fields::sequence(tag::DisplayedAreaSelectionSequence, {area})})));
  ASSERT_GOOD(state.saveToFile(station.path("turn.dcm"), XS_LittleEndianExplicit));

  // The state applies only to a.dcm, the image that follows it. The overlay is put at column 0 of
  // row 1 on both images. As -pd leaves out the date, the annotation consists of printer,
  // illumination, reflection and text.
  expectSilentSuccess(station.print(
      {"--layout",       "2",        "1",     "--plut",   "CURVE", "-a", "Ward 4", "-pd",
       "--illumination", "1500",     "+O",    "mark.pbm", "0",     "1",  "+Og",    "999",
       "--pstate",       "turn.dcm", "a.dcm", "b.dcm"}));

  const std::vector<DcmDataset> hardcopies = station.stored(kHardcopy);
  ASSERT_THAT(hardcopies, SizeIs(2));
  // The rows 10 20 30 and 40 50 60 turned by 90 degrees are 40 10, 50 20 and 60 30, and after the
  // flip 10 40, 20 50 and 30 60. The overlay has the values 0 1, so in row 1 it spares the 20 and
  // replaces the 50 by 999. It is thus applied after rotation and flip.
  EXPECT_THAT(pixelsOf(hardcopies[0]), ElementsAre(10, 40, 20, 999, 30, 60));
  EXPECT_THAT(pixelsOf(hardcopies[1]), ElementsAre(10, 20, 30, 40, 999, 60));
  expectValues(hardcopies[0], {{tag::Columns, "2"}, {tag::Rows, "3"}});
  // The pixels are not resampled for the ratio 2\1; it is passed on in another form, as 1000\500.
  expectValues(hardcopies[1], {{tag::Columns, "3"}, {tag::PixelAspectRatio, "1000\\500"}});
  const std::vector<DcmItem> sources = itemsOf(hardcopies[0], tag::SourceImageSequence);
  expectValues(sources.at(0), {{tag::ReferencedSOPInstanceUID, fields::kImageA}});
  // The second source is the presentation state through which the first image was shown.
  expectValues(sources.at(1), {{tag::ReferencedSOPInstanceUID, "1.2.999.77"}});
  EXPECT_THAT(itemsOf(hardcopies[1], tag::PresentationLUTSequence), SizeIs(1));

  const DcmDataset film = station.stored(kStoredPrint).at(0);
  expectValues(onlyItem(film, tag::FilmBoxContentSequence),
               {{tag::ImageDisplayFormat, "STANDARD\\2,1"}, {tag::Illumination, "1500"}});
  expectValues(onlyItem(film, tag::PrinterCharacteristicsSequence), {{tag::PrinterName, "FILM"}});
  expectValues(onlyItem(film, tag::AnnotationContentSequence),
               {{tag::TextString, "FILM 1500/10 Ward 4"}, {tag::AnnotationPosition, "3"}});

  // The film holds the table once, with a UID of its own, and the image boxes below refer to that
  // UID.
  const DcmItem lut = onlyItem(film, tag::PresentationLUTContentSequence);
  const DcmItem table = onlyItem(lut, tag::PresentationLUTSequence);
  std::span<const uint16_t> entries;
  ASSERT_GOOD(table.findArrayU16(tag::LUTData, entries));
  EXPECT_TRUE(std::equal(entries.begin(), entries.end(), curve.begin(), curve.end()));

  // Box n must show the n-th hardcopy, so this relies on stored() giving the hardcopies in the
  // order of printing. Positions on the film count from 1, the vector from 0. Film and hardcopies
  // share one study, which the index confirms below.
  const std::vector<DcmItem> boxes = itemsOf(film, tag::ImageBoxContentSequence);
  ASSERT_THAT(boxes, SizeIs(2));
  for (size_t box = 0; box < boxes.size(); ++box) {
    expectValues(boxes[box], {{tag::ImageBoxPosition, std::to_string(box + 1)}});
    expectValues(onlyItem(boxes[box], tag::ReferencedImageSequence),
                 {{tag::ReferencedSOPInstanceUID, valuesOf(hardcopies[box], tag::SOPInstanceUID)},
                  {tag::SeriesInstanceUID, valuesOf(hardcopies[box], tag::SeriesInstanceUID)},
                  {tag::StudyInstanceUID, valuesOf(film, tag::StudyInstanceUID)}});
    expectValues(onlyItem(boxes[box], tag::ReferencedPresentationLUTSequence),
                 {{tag::ReferencedSOPInstanceUID, valuesOf(lut, tag::SOPInstanceUID)}});
  }

  const RawIndex index = station.index();
  EXPECT_TRUE(index.isConsistent());
  EXPECT_THAT(index.studies, SizeIs(1));
  // The order is that of the characters' codes, in which capitals come before small letters, so
  // index.dat is last.
  EXPECT_THAT(station.list(Workstation::kDatabase),
              ElementsAre(StartsWith("HG_"), StartsWith("HG_"), StartsWith("SP_"), "index.dat"));
  // Ties the index to the files: the file named in a record must be readable by another program
  // and contain the UID that the record gives.
  for (const RawIndex::Record& record : index.records) {
    EXPECT_TRUE(record.isNew);
    const ProgramResult dump = runProgram({"dcdump", record.fileName});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_THAT(dump.allOutput(), AllOf(HasSubstr(record.instanceUid), Not(HasSubstr("Error"))));
  }
}

TEST(PrintProgram, GivesTheHardcopyThePatientsCharacterSet) {
  const Workstation station;
  ImageBuilder image(2, 2);
  image.set(tag::SpecificCharacterSet, "ISO_IR 100").save(station.path("plain.dcm"));
  // The character set is the same in both files, but only this name goes beyond ASCII. The first
  // hardcopy must therefore leave the character set out, while the second needs it to keep the
  // name readable.
  image.set(tag::PatientsName, "M\xFCller").save(station.path("umlaut.dcm"));
  expectSilentSuccess(station.print({"-l", "2", "1", "plain.dcm", "umlaut.dcm"}));

  const std::vector<DcmDataset> hardcopies = station.stored(kHardcopy);
  expectValues(hardcopies.at(0), {{tag::SpecificCharacterSet, "(absent)"}});
  expectValues(hardcopies.at(1),
               {{tag::SpecificCharacterSet, "ISO_IR 100"}, {tag::PatientsName, "M\xFCller"}});
}

TEST(PrintProgram, HandsEachOptionToItsAttribute) {
  // Options with and without the prefix img- can end in the same attribute of different sequences:
  // --magnification CUBIC belongs to the film box, --img-magnification NONE to the image box.
  // Distinct values reveal a mix-up.
  const DcmDataset film =
      filmFor({"--filmsize",          "A4",      "--magnification",    "CUBIC",
               "--smoothing",         "SOFT",    "--configinfo",       "X=1",
               "--resolution",        "HIGH",    "--border",           "BLACK",
               "--empty-image",       "WHITE",   "--max-density",      "280",
               "--min-density",       "15",      "--reflection",       "7",
               "--img-polarity",      "REVERSE", "--img-request-size", "120",
               "--img-magnification", "NONE",    "--img-smoothing",    "SHARP",
               "--img-configinfo",    "Y=2",     "--request-crop",     "--no-trim"});
  expectValues(onlyItem(film, tag::FilmBoxContentSequence), {{tag::FilmSizeID, "A4"},
                                                             {tag::MagnificationType, "CUBIC"},
                                                             {tag::SmoothingType, "SOFT"},
                                                             {tag::ConfigurationInformation, "X=1"},
                                                             {tag::RequestedResolutionID, "HIGH"},
                                                             {tag::BorderDensity, "BLACK"},
                                                             {tag::EmptyImageDensity, "WHITE"},
                                                             {tag::MaxDensity, "280"},
                                                             {tag::MinDensity, "15"},
                                                             {tag::ReflectedAmbientLight, "7"},
                                                             {tag::Trim, "NO"}});
  // The size is there although no printer was named: the default one supports it.
  expectValues(onlyItem(film, tag::ImageBoxContentSequence),
               {{tag::Polarity, "REVERSE"},
                {tag::RequestedImageSize, "120"},
                {tag::MagnificationType, "NONE"},
                {tag::SmoothingType, "SHARP"},
                {tag::ConfigurationInformation, "Y=2"},
                {tag::RequestedDecimateCropBehavior, "CROP"}});
  EXPECT_THAT(itemsOf(film, tag::AnnotationContentSequence), IsEmpty());
}

// The alternatives that lose must have no effect at all. As filmFor demands silence, neither the
// overruled printer NONE may cause a warning, nor may --version and --help print anything when a
// job is given. In the annotation case the three switches drop date, printer name and
// illumination, so that just the last text remains.
TEST(PrintProgram, TheLastOfAlternativesCounts) {
  const struct {
    Words arguments;
    DcmTagId sequence;
    DcmTagId attribute;
    std::string value;
  } cases[] = {
      {{"--landscape", "--portrait"},
       tag::FilmBoxContentSequence,
       tag::FilmOrientation,
       "PORTRAIT"},
      {{"--portrait", "--landscape"},
       tag::FilmBoxContentSequence,
       tag::FilmOrientation,
       "LANDSCAPE"},
      {{"--filmsize", "A3", "--filmsize", "A4"},
       tag::FilmBoxContentSequence,
       tag::FilmSizeID,
       "A4"},
      {{"--plut", "NONE", "--identity"},
       tag::PresentationLUTContentSequence,
       tag::PresentationLUTShape,
       "IDENTITY"},
      {{"--identity", "--lin-od"},
       tag::PresentationLUTContentSequence,
       tag::PresentationLUTShape,
       "LIN OD"},
      {{"-a", "old", "--no-annotation", "-a", "new", "-pd", "-pn", "-pl"},
       tag::AnnotationContentSequence,
       tag::TextString,
       "new"},
      {{"--printer", "NONE", "--version", "--help", "--printer", "PAPER"},
       tag::PrinterCharacteristicsSequence,
       tag::PrinterName,
       "PAPER"},
  };
  for (const auto& [arguments, sequence, attribute, value] : cases) {
    SCOPED_TRACE(arguments[0]);
    expectValues(onlyItem(filmFor(arguments), sequence), {{attribute, value}});
  }
}

TEST(PrintProgram, TheAnnotationRunsTogetherAndIsCut) {
  const DcmDataset film = filmFor({"--annotation", std::string(100, 'x')});
  // The date and time take 15 characters, with no space between day and hour, and "FILM 2000/10 "
  // takes 13. This leaves room for 36 of the 100 letters, since 15 + 13 + 36 = 64, the longest
  // value DICOM allows for this kind of text.
  EXPECT_THAT(valuesOf(onlyItem(film, tag::AnnotationContentSequence), tag::TextString),
              MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{4}:[0-9]{2}FILM 2000/10 x{36}"));
  // With the other parts switched off and a blank text nothing is left to print, and the sequence
  // must be missing, not empty.
  EXPECT_FALSE(filmFor({"-a", " ", "-pd", "-pn", "-pl"}).find(tag::AnnotationContentSequence));
}

TEST(PrintProgram, ShowsUsageAndVersion) {
  const std::string program = builtProgram("zolpren");
  const ProgramResult usage = runProgram({program, "-h"});
  EXPECT_EQ(usage.exitCode, 0);
  EXPECT_THAT(usage.output, AllOf(HasSubstr("usage: zolpren [options] [imagefile_in...]\n"),
                                  HasSubstr("  +Og   --ovl-graylevel        [v]alue: integer")));

  const ProgramResult version = runProgram({program, "--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_THAT(version.output,
              MatchesRegex("\\$PLARO: zolpren v[0-9.]+ [0-9-]{10}\\$\n.*Host type: [^\n]+\n\n"
                           "External libraries used:\n- ZLIB, Version [0-9][^\n]+\n"));

  // Without arguments there is nothing to do: no message, and no database or other file in the
  // working folder.
  const TemporaryFolder folder;
  expectSilentSuccess(runProgram({program}, folder.path()));
  EXPECT_THAT(folder.list(), IsEmpty());
}

// The pattern has four digits after the second dash because day and hour are written without a
// space between them.
std::string withoutTime(const std::string& spoolFile) {
  return std::regex_replace(spoolFile, std::regex(R"(\d{4}-\d\d-\d{4}:\d\d:\d\d)"), "NOW");
}

std::string heading(const std::string& printer) {
  return "#\n# print job created NOW\n# target printer: [" + printer + "]\n#\n";
}

TEST(PrintProgram, SpoolsAJobAndEndsItsSpoolers) {
  const Workstation station("DetailedLog = yes");
  ImageBuilder(2, 2).save(station.path("an image.dcm"));
  // The label contains a line break followed by "terminate", the word that ends a spooler. Each of
  // the two control characters has to become a space; otherwise the label would put that word on a
  // line of its own in the job file.
  const ProgramResult result = station.print(
      {"-v", "-s", "--copies", "2", "--medium-type", "BLUE FILM", "--destination", "BIN_1",
       "--label", "a\r\nterminate", "--priority", "HIGH", "--owner", "me", "an image.dcm"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output,
            "loading image file 'an image.dcm'\n"
            "writing DICOM grayscale hardcopy image to database.\n"
            "spooling print job to printer 'FILM'\n");

  const Words names = station.list(Workstation::kSpool);
  // The part before the first underscore differs from run to run, so it is taken from the first
  // name and then expected in the others and in the spoolers' arguments. The number goes on
  // counting across printers: 0000 is the job, 0001 and 0002 end the two spoolers.
  const std::string session = names.at(0).substr(0, names.at(0).find('_'));
  EXPECT_THAT(names, ElementsAre(session + "_FILM_0000.job", session + "_FILM_0001.job",
                                 session + "_PAPER_0002.job"));
  const auto argumentsFor = [&](const std::string& printer) {
    return "<own><--verbose><--dump><--spool><" + session + "><--printer><" + printer +
           "><--config><" + station.configuration() + "><--sleep><1>";
  };
  EXPECT_THAT(station.spoolerArguments(2),
              ElementsAre(argumentsFor("FILM"), argumentsFor("PAPER")));

  // Record 0 is the hardcopy, which is stored before the film that refers to it.
  const RawIndex::Record film = station.index().records.at(1);
  const Words files = station.spoolFiles();
  EXPECT_EQ(withoutTime(files.at(0)), heading("FILM") + "study        " + film.studyUid +
                                          "\nseries       " + film.seriesUid + "\ninstance     " +
                                          film.instanceUid +
                                          "\nmediumtype   BLUE FILM\n"
                                          "destination  BIN_1\n"
                                          "label        a  terminate\n"
                                          "priority     HIGH\n"
                                          "owner_id     me\n"
                                          "copies       2\n");
  EXPECT_EQ(withoutTime(files.at(1)), heading("FILM") + "terminate\n");
  EXPECT_EQ(withoutTime(files.at(2)), heading("PAPER") + "terminate\n");
}

// The spoolers are already running when the second image fails, so the run must still write a file
// to end each of them. The first hardcopy stays, but there is neither a film nor a print job.
TEST(PrintProgram, EndsItsSpoolersAfterABadImageToo) {
  const Workstation station;
  ImageBuilder(2, 2).save(station.path("good.dcm"));
  const ProgramResult result = station.print({"--spool", "good.dcm", "bad.dcm"});
  EXPECT_EQ(result.exitCode, 10);
  EXPECT_EQ(result.output, "error: loading image file 'bad.dcm' failed.\n");
  EXPECT_THAT(station.spoolFiles(), ElementsAre(EndsWith("terminate\n"), EndsWith("terminate\n")));
  EXPECT_THAT(station.spoolerArguments(2), SizeIs(2));
  EXPECT_THAT(station.list(Workstation::kDatabase), ElementsAre(StartsWith("HG_"), "index.dat"));
}

TEST(PrintProgram, TwentyRunsAtOnceLoseNothing) {
  constexpr size_t kRuns = 20;
  const Workstation station;
  for (size_t run = 0; run < kRuns; ++run) {
    // The single pixel carries the number of the run, by which its hardcopies are recognised
    // afterwards.
    ImageBuilder(1, 1).pixels({int64_t(run)}).save(station.path(std::to_string(run)));
  }
  {
    // The threads are joined at the end of this block, so the checks that follow see the finished
    // state.
    std::vector<std::jthread> runs;
    for (size_t run = 0; run < kRuns; ++run) {
      // The image name is captured by value, as run changes while the threads are at work. The
      // station outlives them and can be shared by reference.
      runs.emplace_back([&station, image = std::to_string(run)] {
        expectSilentSuccess(station.print({"--spool", "--layout", "2", "1", image, image}));
      });
    }
  }

  const RawIndex index = station.index();
  EXPECT_TRUE(index.isConsistent());
  EXPECT_THAT(index.studies, SizeIs(kRuns));
  // Two hardcopies and one film per run, and a single index for all: 3 * 20 + 1 = 61.
  EXPECT_THAT(station.list(Workstation::kDatabase), SizeIs(3 * kRuns + 1));
  std::multiset<size_t> printed;
  for (const DcmDataset& hardcopy : station.stored(kHardcopy)) {
    printed.insert(pixelsOf(hardcopy).at(0));
  }
  for (size_t run = 0; run < kRuns; ++run)
    EXPECT_EQ(printed.count(run), 2U);

  const Words files = station.spoolFiles();
  // A run writes one print job and one file to end each of its two spoolers. A name that does not
  // end in .job would be a leftover.
  EXPECT_THAT(station.list(Workstation::kSpool), AllOf(SizeIs(3 * kRuns), Each(EndsWith(".job"))));
  const std::vector<DcmDataset> films = station.stored(kStoredPrint);
  EXPECT_THAT(films, SizeIs(kRuns));
  for (const DcmDataset& film : films) {
    // No job options are given here, so the instance is the last line of a job file and identifies
    // the film it prints.
    EXPECT_THAT(files, Contains(EndsWith(valuesOf(film, tag::SOPInstanceUID) + "\n")));
  }
  EXPECT_THAT(station.spoolerArguments(2 * kRuns), SizeIs(2 * kRuns));
}

}  // namespace
}  // namespace zolpren
