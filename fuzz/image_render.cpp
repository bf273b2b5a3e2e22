// From the bytes of a dataset to rendered frames. The first bytes of the input choose the settings
// and the changes of geometry.

#include <algorithm>

#include "data/uid/uids.h"
#include "fuzz/harness/target.h"
#include "image/display/gsdf_curve.h"
#include "image/picture/mono_image.h"
#include "image/picture/picture_handle.h"
#include "support/text/numbers.h"
#include "tests/fixtures/image_builder.h"
#include "tests/fixtures/require.h"

namespace zolpren::fuzz {
namespace {

// Bytes 0 and 1 go to the picture's constructor, 2 and 3 to applySettings, and 4 to 7 each choose
// one call of `change`. The dataset starts at byte 8.
constexpr size_t kChoices = 8;
/// Missing pixels read as 0, so a few bytes can declare an image that is valid but takes minutes.
constexpr uint64_t kMaxPixels = 1 << 18;

using Handle = std::unique_ptr<DiPictureHandle>;

uint64_t pixelsOf(FrameSize size, uint64_t frames) { return size.area() * frames; }

// `run` asks this before the first use of a picture and again around each change, so a null
// handle, a bad status or a picture grown beyond the limit ends the work.
bool isWorkable(const Handle& handle) {
  return handle && handle->status() == DiStatus::Normal &&
         pixelsOf(handle->image()->size(), handle->frameCount()) <= kMaxPixels;
}

/// Opening such an image could ask for more memory than the fuzzer allows.
bool declaresTooMuch(const DcmItem& dataset) {
  FrameSize size;
  int32_t frames = 0;
  dataset.findValueU16(tag::Columns, size.columns).ignore();
  dataset.findValueU16(tag::Rows, size.rows).ignore();
  dataset.findValueS32(tag::NumberOfFrames, frames).ignore();
  // Zero or a negative number of frames counts as one.
  const uint64_t pixels = pixelsOf(size, static_cast<uint64_t>(std::max(frames, 1)));
  // One frame of 512 by 512 is exactly the limit of 262,144 and goes on; two such frames are held
  // back. A total above UINT32_MAX is not held back here, so the constructor gets to see it.
  return pixels > kMaxPixels && pixels <= UINT32_MAX;
}

// The low three bits choose the operation and the other five its amount, 0 to 31. Changes in place
// hand back the same picture; a copy takes its place, and the old one is freed on return. 7
// changes nothing.
Handle change(Handle image, uint8_t choice) {
  const int amount = choice / 8;
  switch (choice % 8) {
    case 0: return image->makeRotatedCopy(amount % 4 * kRightTurn);
    case 1: image->rotateInPlace(amount % 4 * kRightTurn); return image;
    case 2: image->flipInPlace(amount % 2 != 0, amount % 4 > 1); return image;
    // The offsets run from -2 to 2 and from -2 to 4, so the clip may begin outside the picture.
    case 3: return image->makeClippedCopy(amount % 5 - 2, amount / 5 - 2, 0, 3, UINT16_MAX);
    case 4:
      // One factor runs from 0.3 to 2.4 and the other from 0.5 to 2.5, so a picture can outgrow
      // the pixel limit here.
      return image->makeScaledCopyByFactors(0.3 + amount % 4 * 0.7, 0.5 + amount % 5 * 0.5,
                                            Interpolation{amount % 3});
    case 5: return image->makeFrameCopy(static_cast<uint32_t>(amount % 2));
    case 6: return image->makeOutputCopy(0, amount + 1);
    default: return image;
  }
}

void applySettings(DiMonoImage& image, uint8_t voi, uint8_t presentation) {
  // Static, so that the curve, which is attached by address, still exists when the image is
  // rendered later.
  static DiGsdfCurve monitor(0.5, 300, 256, DiDeviceType::Monitor);
  // The low three bits choose where the window comes from and the rest its argument: 9 is case 1
  // with the flag set. 4 to 7 leave the window alone.
  switch (voi % 8) {
    case 0: image.useDatasetWindow(voi / 8U % 2); break;
    case 1: image.useDatasetVoiTable(0, voi / 8 % 2 != 0); break;
    case 2: image.useMinMaxWindow(voi / 8 % 2); break;
    case 3: image.useRoiWindow(1, 1, voi / 8U, 2); break;
    default: break;
  }
  // The presentation byte is split by bits: 0 and 1 give the shape, 2 the polarity, 3 the curve
  // and 4 to 6 the overlay mode. 0x18 attaches the curve and selects mode 1.
  image.usePresentationShape(DiPresentationShape{presentation % 4});
  image.useOutputPolarity(DiPolarity{presentation / 4 % 2});
  image.attachDisplayCurve(presentation / 8 % 2 != 0 ? &monitor : nullptr);
  if (DiOverlaySet* planes = image.overlaySet(kDatasetOverlays)) {
    planes->showAllPlanes(1, 0.5, DiOverlayMode{presentation / 16 % 8});
  }
}

void checkOutput(DiMonoImage& image) {
  const uint32_t frame = image.frameCount() - 1;
  const auto* values = static_cast<const uint16_t*>(image.renderFrame(frame, 12));
  test::require(values != nullptr, "the last frame renders");
  // Output of 12 bits comes in 16-bit samples, and none may exceed 4095.
  test::require(std::ranges::max(std::span(values, image.size().area())) <= maxValueOfBits(12),
                "the output fits its depth");
  image.renderFrame(0, 8);

  uint32_t unused = 0;
  DiOverlayMode mode{};
  SampleBuffer bits;
  image.renderOverlayPlane(frame, 0, unused, unused, unused, unused, mode, kAllOverlays, 1, 1, 0);
  image.packOverlayPlane(bits, 0, unused, unused, unused, kDatasetOverlays);
  DcmDataset copy;
  image.writeToDataset(copy);
}

}  // namespace

std::vector<std::string> seeds() {
  std::vector<std::string> inputs;
  // One builder is changed step by step, so a seed keeps what earlier steps set unless a later one
  // replaces it.
  const auto add = [&](test::ImageBuilder& image) {
    for (const DcmXferSyntax xfer : {XS_LittleEndianExplicit, XS_LittleEndianImplicit}) {
      // The length is given because the text starts with zero bytes. The last four bytes make a
      // copy turned once, clip it, scale it by 1.0 and 2.5, and flip it.
      inputs.push_back(std::string("\0\0\0\0\x08\x13\x4C\x0A", kChoices) + image.encoded(xfer));
    }
  };
  test::ImageBuilder image(4, 3);
  image.set(tag::WindowCenter, "5\\40").set(tag::WindowWidth, "10\\1");
  image.set(tag::PixelAspectRatio, "4\\3").overlay(0x6000, 2, 0, {"#.#", ".#."});
  add(image);
  image.bits(8, 6, true).pixels(std::vector<int64_t>(24, 0x65));
  image.set(tag::RescaleSlope, "-1.5").set(tag::RescaleIntercept, "100.25");
  image.overlay(0x6002, 1, 1, {"....", "...."}, 2).remove(tag::OverlayData.inGroup(0x6002));
  add(image);
  image.bits(32, 20).pixels(std::vector<int64_t>(24, 70000));
  image.lut(tag::VOILUTSequence, -1, 12, {0, 300, 4095}, EVR_SS);
  add(image);
  add(image.lut(tag::ModalityLUTSequence, 0, 16, {5, 0x1234, 7, 9}, EVR_OW));
  add(image.set(tag::SOPClassUID, uid::StandaloneOverlayStorage));
  return inputs;
}

void run(std::span<const std::byte> input) {
  if (input.size() <= kChoices) {
    return;
  }
  const auto choice = [input](size_t index) { return static_cast<uint8_t>(input[index]); };
  const auto dataset = test::decodeDataset(input.subspan(kChoices));
  if (!dataset || declaresTooMuch(*dataset)) {
    return;
  }
  // `dataset` keeps the ownership; with this flag the picture would delete the dataset a second
  // time. The picture is declared later and so is destroyed first.
  const DiDocumentFlag flags{choice(0) & ~toUnderlying(DiDocumentFlag::TakeOwnership)};
  Handle image = std::make_unique<DiPictureHandle>(dataset.get(), XS_Unknown, flags, choice(1) % 4U,
                                                   choice(1) / 4U % 4);
  if (!isWorkable(image)) {
    return;
  }
  applySettings(*image->monoImage(), choice(2), choice(3));
  checkOutput(*image->monoImage());
  for (size_t step = 4; step < kChoices && isWorkable(image); ++step) {
    image = change(std::move(image), choice(step));
  }
  if (isWorkable(image)) {
    checkOutput(*image->monoImage());
  }
}

}  // namespace zolpren::fuzz
