// From a presentation state and an image to the print bitmap. One dataset serves as both, so that
// the two agree often enough. The first bytes of the input choose the limits and some edits.

#include <algorithm>

#include "fuzz/harness/target.h"
#include "pstate/viewer/viewer_presentation_state.h"
#include "tests/fixtures/image_builder.h"
#include "tests/fixtures/require.h"
#include "tests/fixtures/state_builder.h"
#include "tests/fixtures/tree_transfer.h"

namespace zolpren::fuzz {
namespace {

using namespace test::fields;

// Byte 0 gives the bitmap limits, byte 1 the preview size and the inversion, and bytes 2 to 5 one
// edit each. The dataset follows.
constexpr size_t kChoices = 6;
/// A few bytes can declare an image or an area that is valid but takes minutes.
constexpr uint64_t kMaxPixels = 1 << 16;

/// Beyond 32 bits, the refusal is what is tested.
bool isTooSlow(uint64_t pixels) { return pixels > kMaxPixels && pixels <= UINT32_MAX; }

// Multiplies the three counts and caps the product at 2^32, the first value that `isTooSlow` lets
// through again. For 65535 rows, 65535 columns and 3 frames the product is 12884508675, which
// becomes 4294967296.
uint64_t declaredPixels(const DcmItem& dataset, DcmTagId rows, DcmTagId columns, DcmTagId frames) {
  uint64_t pixels = 1;
  for (const DcmTagId id : {rows, columns, frames}) {
    int32_t value = 0;
    dataset.findValueAsLong(id, value).ignore();
    // A count that is missing, zero or negative is taken as 1. The cap is applied at each step, so
    // the next product stays below 2^63 and cannot overflow.
    pixels = std::min<uint64_t>(pixels * static_cast<uint32_t>(std::max(value, 1)), 1ULL << 32);
  }
  return pixels;
}

bool declaresTooMuch(const DcmItem& dataset) {
  return isTooSlow(declaredPixels(dataset, tag::Rows, tag::Columns, tag::NumberOfFrames)) ||
         std::ranges::any_of(kOverlayGroups, [&](uint16_t group) {
           // Each overlay group has its own size, so each is measured by itself and a single large
           // one is enough to reject the input.
           return isTooSlow(declaredPixels(dataset, tag::OverlayRows.inGroup(group),
                                           tag::OverlayColumns.inGroup(group),
                                           tag::NumberOfFramesInOverlay.inGroup(group)));
         });
}

// Both bounds belong to the area, hence the 1 added: from 1 to 8 is 8 pixels. The corners may come
// in either order, and the 64-bit parameters keep the difference of two 32-bit bounds from
// overflowing. If no bounds are written, the zeros give one pixel.
uint64_t pixelsInArea(ViewerPresentationState& object) {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  object.displayedAreaBounds(left, top, right, bottom).ignore();
  const auto length = [](int64_t from, int64_t to) {
    return static_cast<uint64_t>(std::abs(to - from) + 1);
  };
  return length(left, right) * length(top, bottom);
}

void printAndShow(ViewerPresentationState& object, bool inverseLut) {
  DcmItem hardcopy;
  PlainString trueSize;
  object.putHardcopySourceReferences(hardcopy).ignore();
  object.putPresentationLutForPrint(hardcopy).ignore();
  object.printBitmapTrueSizeText(trueSize).ignore();
  test::require(object.printBitmapAspectRatio() > 0, "the aspect ratio is positive");

  // The object states the size itself, so the buffer follows the preview limits and whatever the
  // edits have changed.
  std::vector<std::byte> preview(object.previewByteCount());
  object.renderPreview(preview).ignore();

  const size_t words = object.printBitmapByteCount() / sizeof(uint16_t);
  // The area is measured as well as the bitmap. Leaving on zero words also matters for
  // `std::ranges::max` below, which needs a range that is not empty.
  if (words == 0 || isTooSlow(words) || isTooSlow(pixelsInArea(object))) return;
  // Filled with 65535, so that a word the renderer leaves untouched breaks the check below for any
  // depth under 16 bits.
  std::vector<uint16_t> bitmap(words, UINT16_MAX);
  if (object.renderPrintBitmap(std::as_writable_bytes(std::span(bitmap)), inverseLut).good()) {
    test::require(std::ranges::max(bitmap) < 1 << kPrintBitmapBits, "the bitmap fits its depth");
  }
}

// The low four bits of the byte choose the edit and the high four its amount, 0 to 15. For
// example, 0x22 selects frame 2, and 0x47 sets a gamma of 4 / 4.0 = 1 with scope 4 % 3 = 1.
// Refusals are ignored, as many edits do not fit the state.
void edit(ViewerPresentationState& object, const DcmItem& dataset, uint8_t choice) {
  const auto amount = static_cast<uint8_t>(choice / 16);
  const ImageApplicability scope{amount % 3};
  switch (choice % 16) {
    case 0: return object.assignRotation(RotationCode{amount % 4}).ignore();
    case 1: return object.assignFlip(amount % 2 != 0).ignore();
    case 2: return object.selectFrame(amount).ignore();
    case 3: return object.readState(dataset).ignore();
    case 4: return object.deriveFromImage(dataset).ignore();
    case 5: return object.loadPresentationLut(dataset).ignore();
    case 6: return object.invertPresentationLut().ignore();
    case 7: return object.setGammaVoiLut(amount / 4.0, scope).ignore();
    case 8: return object.selectImageVoiWindow(0, scope).ignore();
    case 9: return object.deactivateVoi(scope);
    case 10: return object.removeGraphicLayer(0).ignore();
    case 11: return object.useOverlayAsBitmapShutter(amount % 2U).ignore();
    case 12: return object.removeStateOverlay(amount % 2U).ignore();
    case 13:
      // Odd amounts give odd group numbers, which DICOM does not use for overlays.
      return object.changeStateOverlayGroup(0, static_cast<uint16_t>(0x6000 + amount)).ignore();
    case 14: return object.activateStateOverlay(0, amount % 2U).ignore();
    default:
      // The amount is promoted to `int` before the subtraction, so amounts below 4 give negative
      // coordinates.
      return object
          .setDisplayedArea(PresentationSizeMode::scaleToFit, amount - 4, 2, 5, amount, 1, scope)
          .ignore();
  }
}

}  // namespace

std::vector<std::string> seeds() {
  // The shutter names its overlay group in decimal: 24576 is 0x6000, the group of the overlay
  // added here.
  const Fields common = with(with(with(state(), window()), with(overlay(0x6000), curve(0x5000))),
                             {{tag::ShutterShape, "BITMAP"},
                              {tag::ShutterOverlayGroup, "24576"},
                              {tag::ShutterPresentationValue, "32768"},
                              {tag::ImageRotation, "90"},
                              {tag::ImageHorizontalFlip, "Y"}});
  const Fields windowed = {{tag::RescaleSlope, "2"},
                           {tag::RescaleIntercept, "-10"},
                           {tag::RescaleType, "US"},
                           sequence(tag::SoftcopyVOILUTSequence, {window()})};
  // Shape and table are alternatives for the presentation LUT, so the shape is taken out where the
  // table goes in.
  const Fields tabled = {
      {tag::PhotometricInterpretation, "MONOCHROME1"},
      absent(tag::PresentationLUTShape),
      sequence(tag::PresentationLUTSequence, {lut()}),
      sequence(tag::ModalityLUTSequence, {with(lut(), {{tag::ModalityLUTType, "US"}})}),
      sequence(tag::SoftcopyVOILUTSequence, {{sequence(tag::VOILUTSequence, {lut()})}})};

  std::vector<std::string> inputs;
  for (const Fields& variant : {windowed, tabled}) {
    test::ImageBuilder builder(8, 4);
    builder.pixels(std::vector<int64_t>(64, 2));
    for (const DcmElement& element : datasetOf(with(common, variant))) {
      builder.dataset().insertCopy(element).ignore();
    }
    // As choices these bytes print with the inverse LUT, then set a displayed area, select frame
    // 2, derive from the image and set a gamma.
    inputs.push_back(std::string("\x10\x05\x3F\x22\x04\x47", kChoices) + builder.encoded());
  }
  return inputs;
}

void run(std::span<const std::byte> input) {
  DcmDataset dataset;
  // The order of the tests matters: `subspan` needs at least `kChoices` bytes, and the declared
  // sizes can be looked up only once the dataset is read.
  if (input.size() <= kChoices ||
      test::readFromBytes(dataset, textOf(input.subspan(kChoices))).bad() ||
      declaresTooMuch(dataset)) {
    return;
  }
  const auto choice = [input](size_t index) { return static_cast<uint8_t>(input[index]); };
  // The minimum is 0 to 31 and the maximum a multiple of 3 up to 21, so they can contradict each
  // other: 0x10 gives a minimum of 16 and a maximum of 0.
  const uint32_t minimum = choice(0) % 32U;
  const uint32_t maximum = choice(0) / 32U * 3;
  const uint32_t preview = choice(1) / 2U % 16;
  ViewerPresentationState object(nullptr, minimum, minimum, maximum, maximum, preview, preview);
  object.attachLog(nullptr, true, false);
  // A dataset that is no valid state is tried as an image instead, and the run goes on even if
  // that fails too.
  if (object.readState(dataset).bad()) object.deriveFromImage(dataset).ignore();
  object.bindImageDataset(dataset).ignore();

  // Printing comes before each edit and once more after the last, so every state in between is
  // rendered: five times for four edits.
  for (size_t step = 2; step < kChoices; ++step) {
    printAndShow(object, choice(1) % 2 != 0);
    edit(object, dataset, choice(step));
  }
  printAndShow(object, false);
}

}  // namespace zolpren::fuzz
