// Takes the input for a Stored Print object, and for each of the requests that a provider checks.

#include "fuzz/harness/target.h"
#include "tests/fixtures/print_requests.h"
#include "tests/fixtures/require.h"
#include "tests/fixtures/test_printer.h"
#include "tests/fixtures/tree_transfer.h"

namespace zolpren::fuzz {
namespace {

using namespace test::fields;

void readAndRewrite(const DcmDataset& dataset) {
  StoredPrintObject job(0, 0);
  job.attachLog(nullptr, true, false);
  // A failed read does not end the run: the job is still edited and written, and only the demand
  // on the write is dropped.
  const bool wasGood = job.readFromItem(dataset).good();
  job.densityToPValue(150, 12);
  job.appendHardcopyImageBox("AE", "1.2", "", "", job.lutForImageBox(0), true).ignore();

  DcmDataset written;
  const bool good = job.writeToItem(written, true, true, true, false).good();
  // This is an implication: after a good read the write must succeed too, so the two edits in
  // between must not make the job unwritable.
  test::require(good || !wasGood, "what was read can be written");
  job.dropPrintedImageBoxes().ignore();
}

// One dataset plays all four requests in turn. Results are not looked at, so each later call also
// meets what a refused one left behind.
void answerAsProvider(const DcmDataset& request) {
  const ViewerConfiguration& configuration = test::printerConfiguration();
  StoredPrintPresentationLutList luts;
  std::unique_ptr<DcmDataset> reply;

  auto lut = std::make_unique<PresentationLut>();
  // The seeds refer to a table by this same UID, "1.2", so a mutated film box request can still
  // name the one made here.
  DimseMessage created(NCreateRSP{.AffectedSOPInstanceUID = "1.2"});
  lut->scpCreateLut(&request, created, reply, true, true);
  // The list gets the table whether or not the request could fill it.
  luts.adoptLut(std::move(lut));

  StoredPrintObject film(0, 0);
  film.attachLog(nullptr, true, false);
  const DcmUIDElement study(tag::StudyInstanceUID);
  const DcmUIDElement series(tag::SeriesInstanceUID);
  DimseMessage updated(NSetRSP{});
  film.scpCreateFilmBox(configuration, "FULL", &request, created, reply, true, luts, kFilmSession,
                        study, series, series);
  film.scpUpdateFilmBox(configuration, "FULL", &request, updated, reply, true, luts);

  StoredPrintImageBox box;
  box.attachLog(film.log());
  DcmDataset image;
  box.scpUpdateImageBox(configuration, "FULL", &request, updated, reply, image, LutDepthKind::shape,
                        true);
}

}  // namespace

std::vector<std::string> seeds() {
  const Fields table = {sequence(tag::PresentationLUTSequence, {lut()})};
  const Fields settings = {{tag::MagnificationType, "CUBIC"},
                           {tag::BorderDensity, "150"},
                           {tag::MinDensity, "20"},
                           lutReference("1.2")};
  // The table must stay first, since `datasets.front()` is read as a lookup table below.
  std::vector<DcmDataset> datasets = {datasetOf(table), datasetOf(settings),
                                      datasetOf(with(filmBoxRequest(), settings)),
                                      datasetOf(imageBoxRequest())};

  StoredPrintObject job(2000, 10, "AE");
  PresentationLut boxLut;
  boxLut.readFromItem(datasets.front(), false).ignore();
  job.switchPrinter("Printer", "AE").ignore();
  job.replaceAnnotation("FOOTER", "Text", 1).ignore();
  job.appendHardcopyImageBox("AE", "1.2", "100", "ID", &boxLut, false).ignore();
  // `emplace_back()` may move the elements, so no reference into the vector is kept; `front()` is
  // asked for anew afterwards.
  job.writeToItem(datasets.emplace_back(), true, true, true, false).ignore();
  // The job is written once before and once after this call, which makes six inputs in all.
  job.loadFilmBoxLut(datasets.front()).ignore();
  job.writeToItem(datasets.emplace_back(), true, true, true, false).ignore();

  std::vector<std::string> inputs;
  for (DcmDataset& dataset : datasets) {
    // With undefined lengths a sequence ends at its delimiter, so a mutation may add or drop bytes
    // inside without contradicting a stored length.
    test::writeToBytes(dataset, inputs.emplace_back(), {.encoding = lengthUndefined}).ignore();
  }
  return inputs;
}

void run(std::span<const std::byte> input) {
  DcmDataset dataset;
  if (test::readFromBytes(dataset, textOf(input)).bad()) return;
  readAndRewrite(dataset);
  answerAsProvider(dataset);
}

}  // namespace zolpren::fuzz
