/*
 * Checks the print job in memory: its densities, layout, LUTs, annotations and image boxes, and
 * how a change to one of them affects the others. Boxes refer to shared LUTs by UID, so deleting
 * boxes, switching printers and setting a film box LUT are tested for what they drop and what they
 * must keep. Refused calls are followed by a look at the old value, since some leave it alone and
 * others have already removed it. The lists of LUTs, annotations and boxes are also tested without
 * a job around them.
 */
#include "print/job/stored_print.h"

#include <gmock/gmock.h>

#include "tests/fixtures/captured_console.h"
#include "tests/print/sample_jobs.h"

namespace zolpren::test {
namespace {

using namespace fields;
using enum PresentationLutType;

TEST(StoredPrint, TakesOnlyDensitiesThatFit) {
  StoredPrintObject job(2000, 10);
  // Space before the number and text after it are dropped, so 250 is stored. Densities are in
  // hundredths, so this is 2.50 OD.
  ASSERT_GOOD(job.assignMaxDensity(" 250 OD"));
  // No number, a number above the 16-bit limit of 65535, and a negative number. None of them may
  // disturb the 250 set before.
  for (const char* text : {"abc", "70000", "-1"}) {
    EXPECT_EQ(job.assignMaxDensity(text), DcmCondIllegalCall) << text;
    EXPECT_EQ(job.assignMinDensity(text), DcmCondIllegalCall) << text;
  }
  EXPECT_EQ(job.maxDensityText(), "250");
  // An empty text clears the attribute. The text is then empty, but the number falls back to 300
  // for the maximum and 20 for the minimum, so calculations still have a range.
  ASSERT_GOOD(job.assignMaxDensity(""));
  EXPECT_EQ(job.maxDensityText(), "");
  EXPECT_EQ(job.maxDensityNumber(), 300);
  EXPECT_EQ(job.minDensityNumber(), 20);
}

TEST(StoredPrint, IgnoresWhatIsNoCodeAndRefusesWhatIsNoLayout) {
  StoredPrintObject job = fullJob(1);
  // A code outside the known ones reports success and changes nothing, so callers cannot tell from
  // the status that it was ignored.
  EXPECT_GOOD(job.assignOrientation(FilmOrientationCode{5}));
  EXPECT_GOOD(job.assignOrientation(FilmOrientationCode{-1}));
  EXPECT_EQ(job.orientationCode(), FilmOrientationCode::landscape);
  EXPECT_GOOD(job.assignTrim(TrimCode::printerDefault));
  EXPECT_EQ(job.trimCode(), TrimCode::printerDefault);

  ASSERT_GOOD(job.assignDisplayFormat(4, 5));
  // A layout without columns is refused, and both parts of the earlier 4 by 5 must survive.
  EXPECT_EQ(job.assignDisplayFormat(0, 1), DcmCondIllegalCall);
  EXPECT_EQ(job.displayFormatColumns(), 4U);
  EXPECT_EQ(job.displayFormatRows(), 5U);
  EXPECT_EQ(job.assignInstanceUID(""), DcmCondIllegalCall);
}

// The values are columns and then rows. A space after the comma and a zero count are accepted by
// the parser, although assignDisplayFormat refuses zero columns. The last case is 2^32 + 1, which
// would become 1 if it were cut to 32 bits.
TEST(StoredPrint, ParsesOnlyTheStandardDisplayFormat) {
  const struct {
    std::string text;
    FilmLayout layout;
    std::string warning;
  } cases[] = {
      {R"(STANDARD\3, 4)", {3, 4}, ""},      {R"(STANDARD\2,0)", {2, 0}, ""},
      {R"(ROW\1,2)", {}, "unknown"},         {R"(STANDARD\x)", {}, "cannot parse"},
      {R"(STANDARD\2)", {}, "cannot parse"}, {R"(STANDARD\4294967297,1)", {}, "cannot parse"},
  };
  for (const auto& [text, layout, warning] : cases) {
    const CapturedConsole console;
    FilmBoxAttributes film;
    ASSERT_GOOD(film.displayFormat.setValueText(text));
    // A format that gives no layout yields the empty one, and the warning tells whether its name
    // is unknown or its numbers cannot be parsed.
    EXPECT_EQ(film.layout(LogSettings(nullptr, true, false)), layout) << text;
    EXPECT_EQ(
        console.errors(),
        warning.empty() ? "" : "Warning: " + warning + " image display format '" + text + "'\n");
  }
}

TEST(StoredPrint, ConvertsDensitiesAlongTheDisplayFunction) {
  // Illumination 2000 and ambient light 10 give a luminance of 10 + 2000 * 10^-D. Density 150 is D
  // = 1.5 and gives 73.25; the default limits 300 and 20 give 12 and 1271.9. On the JND scale that
  // is (435.5 - 233.3) / (847.2 - 233.3) = 0.3294, and 0.3294 * 4095 is about 1348.
  StoredPrintObject job(2000, 10);
  // PS3.14: 12, 73.25 and 1271.9 cd/m² have the JND indices 233.3, 435.5 and 847.2.
  EXPECT_NEAR(job.densityToPValue(150, 12), 1348, 1);
  EXPECT_EQ(job.densityToPValue(300, 12), 0);
  EXPECT_EQ(job.densityToPValue(20, 16), 65535);
  // Density 0 is lighter than the minimum of 20, so it is held at the top of the range, 255 for 8
  // bits.
  EXPECT_EQ(job.densityToPValue(0, 8), 255);
  // The density is the one that worked with 12 bits; it is the depth of 10 bits that is refused.
  EXPECT_EQ(job.densityToPValue(150, 10), -1);

  // Without illumination every density has the luminance of the ambient light, 10. The range has
  // no width, and -1 is returned in place of a division by zero.
  ASSERT_GOOD(job.assignIllumination(0));
  EXPECT_EQ(job.densityToPValue(150, 12), -1);
  // The minimum now equals the default maximum of 300, which again leaves no range.
  ASSERT_GOOD(job.assignMinDensity("300"));
  EXPECT_EQ(job.densityToPValue(300, 12), -1);
}

TEST(StoredPrint, SwitchingPrintersDropsOnlyWhatBelongsToThePrinter) {
  StoredPrintObject job = fullJob(1);
  ASSERT_GOOD(job.assignImageSmoothing(0, "SHARP"));
  ASSERT_GOOD(job.assignImagePolarity(0, "REVERSE"));
  // Copied before the switch to show at the end that the copy has image boxes of its own: its
  // "SHARP" outlives the change to the job.
  const StoredPrintObject before = job;
  // An absent destination means that the old one is kept, hence "PRINTER" below.
  ASSERT_GOOD(job.switchPrinter("Other", std::nullopt));

  const DcmDataset dataset = written(job);
  const DcmItem film = itemsOf(dataset, tag::FilmBoxContentSequence).at(0);
  std::vector<DcmTagId> withValues;
  for (const DcmElement& element : film) {
    // Empty elements are passed over, so the list holds just what survived the switch. Layout,
    // orientation and lighting belong to the film and not to the printer.
    if (!element.isEmpty()) withValues.push_back(element.tag().id());
  }
  EXPECT_THAT(withValues, testing::ElementsAre(tag::ImageDisplayFormat,
                                               tag::AnnotationDisplayFormatID, tag::FilmOrientation,
                                               tag::Illumination, tag::ReflectedAmbientLight));
  EXPECT_EQ(job.printerNameText(), "Other");
  EXPECT_EQ(job.destinationAEText(), "PRINTER");
  EXPECT_FALSE(job.imageBoxes().hasPrintSettingsAt(0));
  EXPECT_EQ(job.imageBoxes().polarityAt(0), "REVERSE");
  EXPECT_EQ(job.imageBoxes().boxAt(0)->decimateCropCode(), DecimateCropCode::unspecified);
  EXPECT_EQ(before.imageBoxes().smoothingAt(0), "SHARP");

  job.resetAll();
  EXPECT_EQ(job.illuminationValue(), 0);
  EXPECT_EQ(job.imageBoxCount(), 0U);
}

// Images printed from one job are put into one study and series, which the job's own image
// references then name as well. The patient's name stays with each image and is not taken over by
// the job.
TEST(StoredPrint, HardcopiesShareAStudyAndSeriesButKeepTheirPatient) {
  StoredPrintObject job(2000, 10);
  DcmDataset first = datasetOf({{tag::PatientsName, "Doe^Jane"}, {tag::SeriesNumber, "7"}});
  DcmDataset second;
  ASSERT_GOOD(job.putHardcopySeriesAttributes(first));
  ASSERT_GOOD(job.putHardcopySeriesAttributes(second));
  addImage(job);

  std::string_view study;
  std::string_view series;
  std::string_view image;
  ASSERT_GOOD(job.imageBoxReference(0, study, series, image));
  for (const DcmDataset* hardcopy : {&first, &second}) {
    EXPECT_EQ(valuesOf(*hardcopy, tag::StudyInstanceUID), study);
    EXPECT_EQ(valuesOf(*hardcopy, tag::SeriesInstanceUID), series);
    // The number 7 that came with the first image belonged to its old series, so it is emptied.
    EXPECT_EQ(valuesOf(*hardcopy, tag::SeriesNumber), "");
    EXPECT_EQ(valuesOf(*hardcopy, tag::Modality), "HC");
  }
  EXPECT_TRUE(study.starts_with("1.2.999.0.4611823.3.1.2."));
  EXPECT_EQ(study, job.studyUIDText());
  // The job itself is in the same study but in another series than the images.
  EXPECT_NE(series, job.seriesUIDText());
  EXPECT_EQ(valuesOf(first, tag::PatientsName), "Doe^Jane");
  EXPECT_EQ(valuesOf(written(job), tag::PatientsName), "^^^^");
  EXPECT_EQ(job.imageBoxReference(1, study, series, image), DcmCondIllegalCall);
}

TEST(StoredPrint, SharesEquivalentLuts) {
  StoredPrintPresentationLutList luts;
  // Returns the UID as a string of its own, so it stays valid while the list grows.
  const auto add = [&](const PresentationLut& lut, bool invert = false) {
    return std::string(luts.addUnlessEquivalent(&lut, invert));
  };
  // An inverse shape is stored as identity, and an identity LUT added with the invert flag is the
  // same thing. Both must therefore lead to one entry.
  const std::string ofInverse = add(shapeLut(inverse));
  EXPECT_EQ(luts.findByUID(ofInverse)->type(), identity);
  EXPECT_EQ(add(shapeLut(identity), true), ofInverse);
  EXPECT_NE(add(shapeLut(linOD)), ofInverse);

  const std::string ofMirrored = add(rampLut(4), true);
  EXPECT_NE(add(rampLut(4)), ofMirrored);
  // A ramp that already runs the other way equals the first ramp added inverted, so no new entry
  // is made.
  EXPECT_EQ(add(rampLut(4, true)), ofMirrored);
  EXPECT_EQ(luts.addUnlessEquivalent(nullptr, false), "");
  // The entries are the identity, the linOD shape, the mirrored ramp and the plain ramp; the null
  // LUT added nothing.
  EXPECT_EQ(luts.size(), 4U);
}

TEST(StoredPrint, DropsTheBoxesOfOneFilmAndTheirLuts) {
  const PresentationLut shape = shapeLut(linOD);
  const PresentationLut ramp = rampLut(4);
  StoredPrintObject job(2000, 10);
  EXPECT_EQ(job.dropPrintedImageBoxes(), DcmCondIllegalCall);
  ASSERT_GOOD(job.assignDisplayFormat(2, 1));
  // The two ramps share one entry. With a film of 2 by 1, the first two boxes go and take the
  // linOD shape with them, while the ramp stays because the third box still uses it.
  for (const PresentationLut* lut : {&shape, &ramp, &ramp}) {
    addImage(job, lut);
  }
  addImage(job);

  ASSERT_GOOD(job.dropPrintedImageBoxes());
  EXPECT_EQ(job.imageBoxCount(), 2U);
  EXPECT_EQ(job.presentationLuts().size(), 1U);
  EXPECT_EQ(job.lutForImageBox(0)->type(), table);
  EXPECT_EQ(job.lutForImageBox(1), nullptr);

  EXPECT_EQ(job.deleteImageBox(2), DcmCondIllegalCall);
  // This box was the last user of the ramp, so the LUT goes with it.
  ASSERT_GOOD(job.deleteImageBox(0));
  EXPECT_TRUE(job.presentationLuts().empty());

  // 65536 * 65536 is 2^32, which is 0 in 32 bits. The number of boxes to drop must not wrap like
  // that, or the remaining box would stay.
  ASSERT_GOOD(job.assignDisplayFormat(65536, 65536));
  ASSERT_GOOD(job.dropPrintedImageBoxes());
  EXPECT_EQ(job.imageBoxCount(), 0U);
}

TEST(StoredPrint, AFailedLoadLeavesNoFilmBoxLut) {
  StoredPrintObject job(2000, 10);
  ASSERT_GOOD(job.assignFilmBoxLutShape(linOD));
  // A refused shape keeps the old LUT, whereas a failed load, as below, leaves the film box with
  // none.
  EXPECT_EQ(job.assignFilmBoxLutShape(inverse), DcmCondIllegalCall);
  EXPECT_EQ(job.filmBoxLut()->type(), linOD);

  ASSERT_GOOD(job.loadFilmBoxLut(rampAttributes(4)));
  EXPECT_EQ(job.filmBoxLut()->type(), table);
  EXPECT_EQ(job.loadFilmBoxLut(DcmDataset()), DcmCondIllegalCall);
  EXPECT_EQ(job.filmBoxLut(), nullptr);
}

TEST(Annotations, AreRefusedUnlessTheyCouldBeReadBack) {
  StoredPrintObject job = fullJob(1);
  // Refused before anything is removed, so the old annotation is still there.
  EXPECT_EQ(job.replaceAnnotation("FOOTER", std::nullopt, 1), DcmCondIllegalCall);
  EXPECT_EQ(job.annotations().annotationCount(), 1U);
  // A backslash would split the text into two values. Here the old annotation has already been
  // removed when the new one is refused, so the count falls to 0.
  EXPECT_EQ(job.replaceAnnotation("FOOTER", R"(left\right)", 1), DcmCondIllegalCall);
  EXPECT_EQ(job.annotations().annotationCount(), 0U);

  const CapturedConsole console;
  StoredPrintAnnotationList list;
  list.attachLog(nullptr, true, false);
  // An empty text can be added; it is writing that refuses it. Both faults of the entry are
  // reported and the dataset stays empty.
  ASSERT_GOOD(list.addAnnotation("1.2.3", "", 1));
  list.clearInstanceUIDs();
  DcmDataset dataset;
  EXPECT_EQ(list.writeToItem(dataset), DcmCondTagNotFound);
  EXPECT_EQ(dataset.count(), 0U);
  EXPECT_EQ(console.errors(),
            "Error: cannot write Stored Print Annotation: SOPInstanceUID empty\n"
            "Error: cannot write Stored Print Annotation: TextString empty\n");
  EXPECT_EQ(list.deleteAt(1), DcmCondIllegalCall);
  // Asking for more than there are removes all of them and is no error.
  EXPECT_GOOD(list.deleteLeading(9));
  EXPECT_TRUE(list.empty());
}

TEST(ImageBoxes, KeepTheirPolarityWhenANewOneIsRefused) {
  StoredPrintObject job = fullJob(1);
  // Spaces around a valid value do no harm, and an empty text, as below, clears the polarity.
  ASSERT_GOOD(job.assignImagePolarity(0, " NORMAL "));
  ASSERT_GOOD(job.assignImagePolarity(0, "REVERSE"));
  EXPECT_EQ(job.assignImagePolarity(0, "INVERTED"), DcmCondIllegalCall);
  EXPECT_EQ(job.imageBoxes().polarityAt(0), "REVERSE");
  EXPECT_GOOD(job.assignImagePolarity(0, ""));
  EXPECT_EQ(job.imageBoxes().polarityAt(0), "");
  EXPECT_EQ(job.assignImagePolarity(1, "NORMAL"), DcmCondIllegalCall);
}

TEST(ImageBoxes, AnswerQuestionsAboutLutsAndPositions) {
  StoredPrintImageBoxList boxes;
  const auto add = [&](std::string_view boxUID, std::string_view lutUID) {
    return boxes.appendImageBox(boxUID, "AE", "1.1", "1.2", "1.3", "1.4", "", "", lutUID);
  };
  EXPECT_EQ(add("", ""), DcmCondIllegalCall);
  // Without boxes there is no common LUT. Later, a box that has no LUT does not stand in the way
  // of one shared by the others.
  EXPECT_EQ(boxes.commonLutInstanceUID("9.1"), "");
  ASSERT_GOOD(add("2.1", "9.1"));
  ASSERT_GOOD(add("2.2", ""));
  EXPECT_EQ(boxes.commonLutInstanceUID("9.1"), "9.1");
  EXPECT_EQ(boxes.commonLutInstanceUID("9.2"), "");
  EXPECT_TRUE(boxes.referencesLut("9.1"));
  // The second box has an empty LUT UID, but an empty UID never counts as a reference.
  EXPECT_FALSE(boxes.referencesLut(""));

  EXPECT_TRUE(boxes.allPositionsEmpty());
  EXPECT_EQ(boxes.prepareForWriting(false, false), DcmCondTagNotFound);
  ASSERT_GOOD(boxes.boxAt(1)->prepareForWriting(true, 7, false));
  // Position 7 belongs to box 2.2, so it is taken from the view of 2.1 but not from that of 2.2
  // itself.
  EXPECT_TRUE(boxes.positionUsedByOther("2.1", 7));
  EXPECT_FALSE(boxes.positionUsedByOther("2.2", 7));

  // A box that is left out still counts towards the limit.
  DcmDataset dataset;
  // The first box still has no position and is left out, yet it uses up the limit of 1. With a
  // limit of 2 the second box is reached.
  ASSERT_GOOD(boxes.writeToItem(dataset, false, 1, true, true));
  EXPECT_EQ(dataset.count(), 0U);
  ASSERT_GOOD(boxes.writeToItem(dataset, false, 2, true, true));
  EXPECT_EQ(itemsOf(dataset, tag::ImageBoxContentSequence).size(), 1U);

  // The replaced box moves to the end: 2.1 was at index 0 and is now at 1, and the size is
  // unchanged.
  boxes.replaceBox(boxes.copyOfBox("2.1"));
  EXPECT_EQ(boxes.size(), 2U);
  EXPECT_EQ(boxes.instanceUIDAt(1), "2.1");
}

}  // namespace
}  // namespace zolpren::test
