/*
 * Checks stored print jobs as they pass through a dataset or a file and back. A job is built by
 * the sample helpers, written to a dataset, and then either listed by a separate program, loaded
 * into another job, or altered in one place before loading. The last part is driven by a table:
 * each row names a place, a change, and the status and exact console text that loading must give.
 * Where two jobs are compared as a whole, their written bytes are compared, so a difference in any
 * written attribute shows.
 */
#include <gmock/gmock.h>

#include <regex>

#include "print/job/stored_print.h"
#include "pstate/common/presentation_helpers.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/run_program.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/fixtures/tree_transfer.h"
#include "tests/print/sample_jobs.h"

namespace zolpren::test {
namespace {

using namespace fields;
using testing::ElementsAre;

using Texts = std::vector<std::string>;

// The first 19 characters are the root that the print SOP classes share, 1.2.840.10008.5.1.1, so
// Basic Film Session comes out as ".1" and Presentation LUT as ".23". A text shorter than 19
// characters makes substr throw, which fails the test.
Texts capabilitiesOf(const DcmItem& dataset) {
  Texts suffixes;
  for (const DcmItem& item : itemsOf(dataset, tag::PrintManagementCapabilitiesSequence)) {
    suffixes.push_back(valuesOf(item, tag::ReferencedSOPClassUID).substr(19));
  }
  return suffixes;
}

/// The values of the lines of a `dcdump` listing that begin with this.
Texts valuesListed(const std::string& listing, const std::string& start) {
  // The start is pasted in as part of the pattern, so callers must escape its parentheses. Group 1
  // is the line start and group 2 the value between <> or []. The lazy group followed by " ?"
  // drops one padding space at the end. A match stops before the newline, which leaves that
  // newline to open the next match.
  const std::regex line("(^|\n) *" + start + R"([^\n]*VL=<\w+> +[<\[]([^>\]\n]*?) ?[>\]])");
  Texts values;
  for (auto match = std::sregex_iterator(listing.begin(), listing.end(), line);
       match != std::sregex_iterator(); ++match) {
    // Index 2 is the value; index 0 would be the whole line and index 1 just the newline before
    // it.
    values.push_back((*match)[2]);
  }
  return values;
}

// The listing is made by another program, so the file is not judged by the code that wrote it
// alone. Afterwards the same file is loaded and written again, which must lose nothing.
TEST(StoredPrintFile, HoldsOneFilmWithReferencesThatResolve) {
  StoredPrintObject job = fullJob(5);
  DcmFileFormat file;
  ASSERT_GOOD(job.writeToItem(file.dataset(), true, true, true, false));
  const TemporaryFolder folder;
  ASSERT_GOOD(storeDicomFile(folder.path("job.dcm"), file, true));

  const ProgramResult dump = runProgram({"dcdump", folder.path("job.dcm")});
  ASSERT_EQ(dump.exitCode, 0) << dump.allOutput();
  const std::string listing = dump.allOutput();
  EXPECT_THAT(listing, testing::Not(testing::HasSubstr("Error")));
  // Asks for the "> " mark before the tag, so elements of the main dataset do not match. Leading
  // spaces are allowed, and elements inside inner sequences count too, such as the image UIDs that
  // sit in ReferencedImageSequence within an image box.
  const auto nested = [&](const std::string& group, const std::string& element) {
    return valuesListed(listing, R"(> \(0x)" + group + ",0x" + element + R"(\))");
  };
  // The job was made with five images, but one film is written: four boxes, numbered from 1
  // without a gap.
  EXPECT_THAT(nested("2020", "0010"), ElementsAre("0x0001", "0x0002", "0x0003", "0x0004"));
  EXPECT_THAT(nested("2020", "0040"), ElementsAre("CROP", "CROP", "CROP", "CROP"));
  EXPECT_THAT(nested("2030", "0020"), ElementsAre("Left knee"));
  // One LUT descriptor for four boxes means that the boxes share a single stored LUT instead of
  // each carrying a copy.
  EXPECT_THAT(nested("0028", "3002"), testing::SizeIs(1));
  // Of the four boxes, the annotation and the LUT.
  const Texts instances = nested("0008", "0018");
  ASSERT_EQ(instances.size(), 6U) << listing;
  // The LUT is listed last, so its UID is the last one. The check below relies on this order:
  // every box names its own image first and then this same LUT.
  const std::string& lut = instances.back();
  EXPECT_THAT(nested("0008", "1155"), ElementsAre("1.2.999.5.1", lut, "1.2.999.5.2", lut,
                                                  "1.2.999.5.3", lut, "1.2.999.5.4", lut));
  // In order: film session, film box, grayscale image box, hardcopy grayscale storage,
  // presentation LUT and annotation box. The last two are listed because the job uses a LUT and an
  // annotation; the plain job below has neither.
  EXPECT_THAT(capabilitiesOf(file.dataset()), ElementsAre(".1", ".2", ".4", ".29", ".23", ".15"));

  std::unique_ptr<DcmFileFormat> loaded;
  ASSERT_GOOD(openDicomFile(folder.path("job.dcm"), loaded));
  // Starts with no illumination and no ambient light, so values that match the original afterwards
  // must have come from the file.
  StoredPrintObject again(0, 0);
  ASSERT_GOOD(again.readFromItem(loaded->dataset()));
  DcmDataset original = written(job);
  DcmDataset copy;
  ASSERT_GOOD(again.writeToItem(copy, true, false, false, false));
  EXPECT_EQ(bytesWrittenBy(copy), bytesWrittenBy(original));
  EXPECT_EQ(again.borderDensityText(), "150");
  EXPECT_EQ(again.originatorText(), "ORIGIN");
}

// Starts from a job with nothing but its two light values, to show which attributes are written
// empty and which are left out. In the checks, an empty text stands for an element without a value
// and "(absent)" for an element that is not there.
TEST(StoredPrintFile, APlainJobHasOnlyTheRequiredAttributes) {
  StoredPrintObject job(2000, 10);
  DcmDataset dataset;
  // A job without images cannot be written, and the refusal must come before the dataset is
  // touched, as the count of 0 shows.
  EXPECT_EQ(job.writeToItem(dataset, true, true, true, false), DcmCondIllegalCall);
  EXPECT_EQ(dataset.count(), 0U);

  addImage(job);
  ASSERT_GOOD(job.appendImageBox("AE", "1.1", "1.2", uid::HardcopyColorImageStorage, "1.3", "", "",
                                 nullptr, false));
  ASSERT_GOOD(job.writeToItem(dataset, false, true, true, false));
  EXPECT_EQ(itemsOf(dataset, tag::FilmBoxContentSequence).at(0).count(), 6U);
  // The second image is a colour one, but with the second argument true writing stops after one
  // film, here one box, so the colour class .30 is not listed.
  EXPECT_THAT(capabilitiesOf(dataset), ElementsAre(".1", ".2", ".4", ".29"));
  EXPECT_EQ(valuesOf(dataset, tag::Modality), "STORED_PRINT");
  EXPECT_EQ(valuesOf(dataset, tag::PatientID), "");
  EXPECT_EQ(valuesOf(dataset, tag::SpecificCharacterSet), "(absent)");
  EXPECT_TRUE(dataset.find(tag::PrinterCharacteristicsSequence)->isEmpty());
  const DcmItem box = itemsOf(dataset, tag::ImageBoxContentSequence).at(0);
  EXPECT_EQ(valuesOf(box, tag::Polarity), "");
  EXPECT_EQ(valuesOf(box, tag::RequestedImageSize), "(absent)");

  // With the second argument false the second box is written too and .30 joins the list. The same
  // dataset is used again: the new sequence replaces the old one, giving 5 classes and not 4 + 5.
  ASSERT_GOOD(job.writeToItem(dataset, false, false, true, false));
  EXPECT_THAT(capabilitiesOf(dataset), ElementsAre(".1", ".2", ".4", ".29", ".30"));
}

// A film box LUT overrides the LUTs of the image boxes in what is written, but the boxes keep
// their own references inside the job, so clearing it brings those back.
TEST(StoredPrintFile, TheFilmBoxLutReplacesTheOthersUntilItIsCleared) {
  StoredPrintObject job = fullJob(2);
  ASSERT_GOOD(job.assignFilmBoxLutShape(PresentationLutType::linOD));
  const auto lutUID = [&job] {
    return valuesOf(itemsOf(written(job), tag::PresentationLUTContentSequence).at(0),
                    tag::SOPInstanceUID);
  };
  // Each write gives the film box LUT a new instance UID, so two datasets written from the same
  // job differ here.
  EXPECT_NE(lutUID(), lutUID());

  StoredPrintObject loaded = reloaded(job);
  // After loading, the LUT is neither a separate film box LUT nor tied to the image box by UID; it
  // is found in the job's list of LUTs.
  EXPECT_EQ(loaded.filmBoxLut(), nullptr);
  EXPECT_EQ(loaded.imageBoxes().lutInstanceUIDAt(0), "");
  // Deleting a box also drops LUTs that have lost their last user. This one has no box that names
  // it, yet it must stay, and it must still apply to the remaining box after another round trip.
  ASSERT_GOOD(loaded.deleteImageBox(0));
  EXPECT_EQ(loaded.presentationLuts().size(), 1U);
  EXPECT_EQ(reloaded(loaded).lutForImageBox(0)->type(), PresentationLutType::linOD);

  ASSERT_GOOD(job.clearFilmBoxLut());
  EXPECT_EQ(reloaded(job).lutForImageBox(0)->type(), PresentationLutType::table);
}

TEST(StoredPrintFile, ALutReferenceThatWasAcceptedAlsoLeadsToItsLut) {
  StoredPrintObject job = fullJob(1);
  DcmDataset dataset = written(job);
  DcmItem* item = nullptr;
  ASSERT_GOOD(dataset.findSequenceItem(tag::ImageBoxContentSequence, item));
  // The same pointer is used for search and result, so it steps from the image box down to the
  // first item of its LUT reference.
  ASSERT_GOOD(item->findSequenceItem(tag::ReferencedPresentationLUTSequence, item));
  // The backslash separates values in DICOM, so the reference now holds two: the real UID and 1.2.
  // Loading accepts this, and the lookup must then still find the LUT by the first value instead
  // of comparing the whole text.
  ASSERT_GOOD(putStringElement(*item, tag::ReferencedSOPInstanceUID,
                               concat(job.imageBoxes().lutInstanceUIDAt(0), R"(\1.2)")));
  ASSERT_GOOD(job.readFromItem(dataset));
  EXPECT_NE(job.lutForImageBox(0), nullptr);
}

// One way to spoil a well-formed job, together with what loading it must answer.
struct Damage {
  /// The sequences that lead, each by its first item, to where the change is made.
  std::vector<DcmTagId> path;
  // Takes the place of the element with the same tag; one made by absent() leaves that element out
  // altogether.
  Field change;
  // May be StatusNormal: a missing patient name, for example, gives just a warning and the job
  // still loads.
  StatusCondition result;
  // The complete console output for the case, in order. Empty means that the failure is reported
  // by the status alone.
  std::string messages;
};

// Builds a capabilities sequence with one item for each class given, so that a case can leave out
// required classes or name an unsupported one.
Field capabilities(const std::vector<std::string_view>& classes) {
  std::vector<Fields> items;
  for (const std::string_view classUID : classes) {
    items.push_back({{tag::ReferencedSOPClassUID, std::string(classUID)}});
  }
  return sequence(tag::PrintManagementCapabilitiesSequence, items);
}

// Texts are compared in full, so the order of messages counts. Removing the image reference of a
// box gives five errors in a row, since loading goes on to check the other attributes after the
// first one fails. In the same way, a list with the printer class alone reports three missing
// classes.
std::vector<Damage> damages() {
  const DcmTagId film = tag::FilmBoxContentSequence;
  const DcmTagId box = tag::ImageBoxContentSequence;
  const DcmTagId image = tag::ReferencedImageSequence;
  const DcmTagId lutReference = tag::ReferencedPresentationLUTSequence;
  // A well-formed reference to a UID that no LUT of the job has, used for both the film box and an
  // image box.
  const Field unknownLut = sequence(lutReference, {{{tag::ReferencedSOPInstanceUID, "1.2.3"}}});
  const std::string inBox = " in Stored Print Image Box\n";
  const std::string incorrect = " missing or incorrect";
  const std::string inCapabilities = " in PrintManagementCapabilitiesSequence\n";
  return {
      {{},
       {tag::SOPClassUID, "1.2.3"},
       DcmCondIllegalCall,
       "Error: SOP Class UID does not match StoredPrintStorage\n"},
      {{},
       {tag::Modality, ""},
       DcmCondIllegalCall,
       "Error: Modality missing or empty in Stored Print\n"},
      {{},
       {tag::StudyInstanceUID, R"(1.2\1.3)"},
       DcmCondTagNotFound,
       "Error: StudyInstanceUID missing or incorrect in Stored Print\n"},
      {{},
       absent(tag::PatientsName),
       StatusNormal,
       "Warning: PatientsName missing or incorrect in Stored Print\n"},
      {{},
       absent(tag::PrinterCharacteristicsSequence),
       StatusNormal,
       "Warning: PrinterName missing or incorrect in PrinterCharacteristicsSequence\n"},
      {{},
       absent(film),
       DcmCondTagNotFound,
       "Error: ImageDisplayFormat missing or incorrect in Stored Print\n"},
      {{},
       sequence(film, {{}, {}}),
       DcmCondTagNotFound,
       "Error: found FilmBoxContentSequence in Stored Print with number of items != 1\n"},
      {{}, {{film, EVR_LO}, "no sequence"}, DcmCondIllegalCall, ""},
      {{film},
       unknownLut,
       DcmCondIllegalCall,
       "Error: FilmBoxContentSequence presentation LUT reference cannot be resolved\n"},
      {{film},
       sequence(lutReference, {}),
       DcmCondTagNotFound,
       "Error: found FilmBoxContentSequence in Stored Print with ReferencedPresentationLUTSequence "
       "number of items != 1\n"},
      {{},
       absent(box),
       DcmCondTagNotFound,
       "Error: ImageBoxContentSequence missing or empty in Stored Print\n"},
      {{box},
       absent(tag::ImageBoxPosition),
       DcmCondTagNotFound,
       "Error: ImageBoxPosition" + incorrect + inBox},
      {{box},
       absent(image),
       DcmCondTagNotFound,
       "Error: RetrieveAETitle missing" + inBox + "Error: ReferencedSOPClassUID" + incorrect +
           inBox + "Error: ReferencedSOPInstanceUID" + incorrect + inBox +
           "Error: StudyInstanceUID" + incorrect + inBox + "Error: SeriesInstanceUID" + incorrect +
           inBox},
      {{box},
       sequence(image, {{}, {}}),
       DcmCondTagNotFound,
       "Error: found ReferencedImageSequence in Stored Print Image Box with number of items != "
       "1\n"},
      {{box, image},
       {tag::ReferencedFrameNumber, R"(1\2)"},
       DcmCondTagNotFound,
       "Error: ReferencedFrameNumber VM>1" + inBox},
      {{box},
       unknownLut,
       DcmCondIllegalCall,
       "Error: ImageBoxContentSequence presentation LUT reference cannot be resolved\n"},
      {{box},
       sequence(tag::ReferencedImageOverlayBoxSequence, {}),
       DcmCondIllegalCall,
       "Error: Stored Print: retired ReferencedImageOverlayBoxSequence not supported\n"},
      {{tag::PresentationLUTContentSequence},
       absent(tag::SOPInstanceUID),
       DcmCondIllegalCall,
       "Error: sOPInstanceUID absent in Presentation LUT Content Sequence\n"},
      {{tag::AnnotationContentSequence}, absent(tag::TextString), DcmCondTagNotFound, ""},
      {{},
       absent(tag::PrintManagementCapabilitiesSequence),
       DcmCondTagNotFound,
       "Error: PrintManagementCapabilitiesSequence not found\n"},
      {{},
       capabilities({uid::BasicGrayscalePrintManagementMetaSOPClass}),
       DcmCondIllegalCall,
       "Error: Unsupported SOP Class UID" + inCapabilities},
      {{},
       capabilities({uid::PrinterSOPClass}),
       DcmCondIllegalCall,
       "Error: Film Box SOP Class not referenced" + inCapabilities +
           "Error: Basic Grayscale Image Box SOP Class not referenced" + inCapabilities +
           "Error: No Image Storage SOP Class referenced" + inCapabilities},
  };
}

// The damage is done to the first item of a sequence while a sound item follows. A reader that
// kept just the result of the last item would miss it.
TEST(StoredPrintFile, DamageIsReportedEvenWhenLaterItemsAreSound) {
  StoredPrintObject job = fullJob(2);
  // The added box brings a LUT of its own, so the sequences of boxes and of LUTs both have a
  // second, undamaged item.
  const PresentationLut secondLut;
  addImage(job, &secondLut);
  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.change.tag.tagName());
    // Written anew for every case, so that changes do not add up.
    DcmDataset dataset = written(job);
    DcmItem* item = &dataset;
    for (const DcmTagId step : damage.path) {
      ASSERT_GOOD(item->findSequenceItem(step, item));
    }
    // The old element goes first, so that an absent() case ends here with nothing put in its
    // place. The result is not checked, because the element need not have been there.
    item->remove(damage.change.tag.id());
    for (const DcmElement& element : datasetOf({damage.change})) {
      ASSERT_GOOD(item->insertCopy(element));
    }

    // Must exist before loading starts, and is made for each case so that messages of an earlier
    // one are not counted.
    const CapturedConsole console;
    // Loads into a job that already has contents, so a value left over from before cannot go
    // unnoticed when the dataset lacks it.
    StoredPrintObject loaded = fullJob(1);
    loaded.attachLog(nullptr, true, false);
    EXPECT_EQ(loaded.readFromItem(dataset), damage.result);
    EXPECT_EQ(console.errors(), damage.messages);
  }
}

}  // namespace
}  // namespace zolpren::test
