// Makes the image and the presentation state that scripts/demo prints:
//
//     make_example phantom.dcm closer.dcm
//
// It shows how to build a dataset, how to describe its display, and how failures travel.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <utility>

#include "data/dict/tags.h"
#include "data/file/file_format.h"
#include "data/uid/uid_generator.h"
#include "pstate/viewer/viewer_presentation_state.h"
#include "support/base/buffer.h"
#include "support/console/console.h"

using namespace zolpren;

namespace {

constexpr uint16_t kSide = 512;

/// A disc of some material. The image runs from -1 to 1 in both directions.
struct Disc {
  double x;
  double y;
  double radius;
  uint16_t value;
};

/// A water phantom in a shell. Later discs lie on top.
constexpr Disc kPhantom[] = {
    {0, 0, 0.92, 2600},
    {0, 0, 0.86, 1000},
    // Inserts that any window shows.
    {-0.52, -0.30, 0.13, 100},
    {-0.20, -0.57, 0.13, 600},
    {0.20, -0.57, 0.13, 1500},
    {0.52, -0.30, 0.13, 2200},
    // Inserts that are only a little denser than the water.
    {-0.24, 0.16, 0.120, 1020},
    {0.04, 0.12, 0.090, 1020},
    {0.26, 0.22, 0.065, 1020},
    {0.30, 0.42, 0.045, 1020},
    {0.16, 0.54, 0.030, 1020},
    {0.00, 0.56, 0.020, 1020},
    {-0.20, 0.46, 0.075, 980},
};

uint16_t valueAt(double x, double y) {
  uint16_t value = 0;
  for (const Disc& disc : kPhantom) {
    if (std::hypot(x - disc.x, y - disc.y) <= disc.radius) value = disc.value;
  }
  return value;
}

StatusCondition putPixels(DcmDataset& image) {
  // Operations return a condition. RETURN_IF_BAD hands a bad one on to the caller.
  Buffer memory;
  RETURN_IF_BAD(memory.allocate<uint16_t>(size_t{kSide} * kSide));
  const std::span<uint16_t> pixels = memory.as<uint16_t>();

  const auto coordinate = [](size_t index) { return (2 * double(index) + 1) / kSide - 1; };
  for (size_t row = 0; row < kSide; ++row) {
    for (size_t column = 0; column < kSide; ++column) {
      pixels[row * kSide + column] = valueAt(coordinate(column), coordinate(row));
    }
  }
  return image.setElementArrayU16(tag::PixelData, pixels);
}

StatusCondition makeImage(DcmDataset& image) {
  // The dictionary knows each tag's VR, so numbers can be given as text too.
  const std::pair<DcmTagId, PlainString> attributes[] = {
      {tag::SOPClassUID, uid::SecondaryCaptureImageStorage},
      {tag::SOPInstanceUID, createUniqueUID()},
      {tag::PatientsName, "Phantom^Water"},
      {tag::PatientID, "DEMO-1"},
      {tag::PatientsBirthDate, ""},
      {tag::PatientsSex, "O"},
      {tag::StudyInstanceUID, createUniqueUID(uid::StudyRoot)},
      {tag::StudyID, "1"},
      {tag::StudyDate, ""},
      {tag::StudyTime, ""},
      {tag::AccessionNumber, ""},
      {tag::ReferringPhysiciansName, ""},
      {tag::SeriesInstanceUID, createUniqueUID(uid::SeriesRoot)},
      {tag::SeriesNumber, "1"},
      {tag::Laterality, ""},
      {tag::Modality, "OT"},
      {tag::ConversionType, "SYN"},
      {tag::InstanceNumber, "1"},
      {tag::PatientOrientation, ""},
      {tag::SamplesPerPixel, "1"},
      {tag::PhotometricInterpretation, "MONOCHROME2"},
      {tag::Rows, concat(kSide)},
      {tag::Columns, concat(kSide)},
      {tag::BitsAllocated, "16"},
      {tag::BitsStored, "12"},
      {tag::HighBit, "11"},
      {tag::PixelRepresentation, "0"},
      {tag::WindowCenter, "1300"},
      {tag::WindowWidth, "2600"},
  };
  for (const auto& [id, text] : attributes)
    RETURN_IF_BAD(image.setElementText(id, text));
  return putPixels(image);
}

/// A closer look at the faint inserts, through a narrow window.
StatusCondition makeState(DcmFileFormat& image, DcmDataset& dataset) {
  ViewerPresentationState state;
  RETURN_IF_BAD(state.deriveFromImage(image.dataset()));
  RETURN_IF_BAD(state.attachImageFile(image));

  constexpr ImageApplicability kScope = ImageApplicability::thisImage;
  RETURN_IF_BAD(state.setVoiWindow(/*center=*/1000, /*width=*/60, "Low contrast", kScope));
  RETURN_IF_BAD(state.setDisplayedArea(PresentationSizeMode::scaleToFit, /*left=*/129, /*top=*/209,
                                       /*right=*/384, /*bottom=*/464, /*magnification=*/1, kScope));
  RETURN_IF_BAD(state.assignLabel("CLOSER"));
  return state.writeToItem(dataset, /*replaceSOPInstanceUID=*/false);
}

StatusCondition makeFiles(std::string_view imageName, std::string_view stateName) {
  DcmFileFormat image;
  RETURN_IF_BAD(makeImage(image.dataset()));
  RETURN_IF_BAD(image.saveToFile(imageName, XS_LittleEndianExplicit));

  DcmFileFormat state;
  RETURN_IF_BAD(makeState(image, state.dataset()));
  return state.saveToFile(stateName, XS_LittleEndianExplicit);
}

}  // namespace

int main(int count, char** arguments) {
  if (count != 3) {
    printErrorLine("usage: make_example image-file state-file");
    return EXIT_FAILURE;
  }
  const StatusCondition result = makeFiles(arguments[1], arguments[2]);
  if (result.bad()) printErrorLine("make_example: ", result.text());
  return result.good() ? EXIT_SUCCESS : EXIT_FAILURE;
}
