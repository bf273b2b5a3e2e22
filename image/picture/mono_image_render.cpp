// Rendering the frames and the overlay planes of a monochrome image.

#include <utility>

#include "image/base/messages.h"
#include "image/display/display_curve.h"
#include "image/picture/photometric_images.h"
#include "image/render/mono_renderer.h"

namespace zolpren {
namespace {

// Size and depth of the table that prepareRendering orders from buildLinOdTable.
constexpr uint32_t kLinOdEntries = 4096;
constexpr int kLinOdBits = 16;
constexpr int kMaxOverlayBits = 16;
constexpr size_t kPastelSamples = 3;

// The pastel code is accepted beside the true depths, so callers must treat it separately before
// they calculate with `bits`.
bool isOutputDepth(int bits) {
  return bits == kPastelColorBits || (bits >= 1 && bits <= kMaxOutputBits);
}

// Equal foreground and background would make the plane invisible, so they count as a refused
// request.
bool canDrawOverlay(int bits, uint16_t foreground, uint16_t background) {
  return bits >= 1 && bits <= kMaxOverlayBits && foreground != background;
}

}  // namespace

// Accepts the pastel code too, which the base class does not list.
int DiMonoImage::normalizeBitDepth(int bits) const {
  return isOutputDepth(bits) ? bits : bitDepth();
}

// The result is in bytes, and 0 for a depth that cannot be rendered. A pastel frame of 100 columns
// and 50 rows takes 100 * 50 * 3 = 15000 bytes.
size_t DiMonoImage::outputSize(int bits) const {
  if (status_ != DiStatus::Normal || !isOutputDepth(bits)) return 0;
  if (bits == kPastelColorBits) return size().area() * kPastelSamples;
  return size().area() * bytesPerSample(representationForBits(static_cast<uint32_t>(bits), false));
}

const void* DiMonoImage::outputPlaneData() const {
  return output_ ? output_->outputData() : nullptr;
}

void DiMonoImage::discardOutput() { output_.reset(); }

// Checks the request, gathers the settings into a DiRenderRequest and lets the builder for the
// stored sample type create `output_`. With a `buffer` the pixels go into the caller's memory,
// without one the renderer supplies it. A null result means that nothing was rendered.
const void* DiMonoImage::renderFrameData(std::optional<std::span<std::byte>> buffer, uint32_t frame,
                                         int bits, bool inverse) {
  // In the order of the representation codes.
  static constexpr std::array kBuilders = {
      &DiMonoImage::buildOutputU8,  &DiMonoImage::buildOutputS8,  &DiMonoImage::buildOutputU16,
      &DiMonoImage::buildOutputS16, &DiMonoImage::buildOutputU32, &DiMonoImage::buildOutputS32};

  if (!store_ || status_ != DiStatus::Normal || frame >= frameCount() || !isOutputDepth(bits)) {
    return nullptr;
  }
  // This test has to follow the check of the depth: outputSize gives 0 for a bad depth, and any
  // buffer would then seem large enough.
  if (buffer && buffer->size() < outputSize(bits)) {
    imageError("given output buffer is too small (only ", buffer->size(), " bytes) !");
    return nullptr;
  }
  // Only an accepted request gives up the former output, and it does so before the new one is
  // made, so that the two need not fit into memory together.
  discardOutput();

  DiRenderRequest request = prepareRendering(bits, inverse);
  request.buffer = buffer ? buffer->data() : nullptr;
  request.frame = frame;
  for (const uint32_t set : {kDatasetOverlays, kAddedOverlays}) {
    // Each overlay set counts frames in its own way, so the frame number is translated for each of
    // them.
    request.overlays[set] = {overlaySet(set), overlayFrame(set, frame)};
  }
  (this->*kBuilders[static_cast<size_t>(store_->representationCode())])(request);

  // Missing data is an allocation failure only if there were pixels to render; the pastel case is
  // left out. The status stays set, so later calls are refused at the top.
  if (outputPlaneData() == nullptr && output_->pixelCount() > 0 && !request.pastel) {
    status_ = DiStatus::MemoryExhausted;
    imageError("can't allocate memory for output-representation !");
  }
  return outputPlaneData();
}

/// Settles the direction of the output and the tables that apply at this depth.
DiRenderRequest DiMonoImage::prepareRendering(int bits, bool inverse) {
  using enum DiPresentationShape;
  const DiPresentationShape shape = settings_.presentationShape;
  const bool hasTable = static_cast<bool>(settings_.presentationLut);
  // A presentation table decides the direction by itself. Otherwise the shape Inverse turns the
  // output round, and the caller's `inverse` counts only when no shape is set. A MONOCHROME1 image
  // without a shape is therefore descending, and one with another shape is not.
  const bool descending = !hasTable && (shape == Inverse || (inverse && shape == None));
  // The table lands in `settings_.presentationLut`, so it is built once and later renderings find
  // it there. If it fails, rendering goes on without one.
  if (!hasTable && shape == LinOd && !buildLinOdTable(kLinOdEntries, kLinOdBits)) {
    imageWarning(
        "could not create presentation LUT for LinOD conversion\n"
        "         ... ignoring presentation LUT shape LinOD !");
  }

  DiRenderRequest request;
  request.store = store_.get();
  request.size = size();
  request.pastel = bits == kPastelColorBits;
  request.bits = request.pastel ? kGreyBitmapBits : static_cast<uint32_t>(bits);
  const uint32_t maxValue = request.pastel ? INT32_MAX : maxValueOfBits(request.bits);
  request.high = maxValue;
  // A descending output and a reverse polarity cancel each other, so the ends are swapped only
  // when exactly one of them applies.
  if (descending != (outputPolarity() == DiPolarity::Reverse)) {
    std::swap(request.low, request.high);
  }

  // The request borrows plain pointers from the settings, which keep the tables alive. It must be
  // used up before the settings change.
  request.voiLut = settings_.voiLut.get();
  if (settings_.windowValid) {
    request.windowCentre = settings_.windowCentre;
    request.windowWidth = settings_.windowWidth;
  }
  request.presentationLut = settings_.presentationLut.get();

  DiDisplayCurve* curve = settings_.displayCurve;
  // A curve made for another depth is left out of this request only: for 8 bits it must end at
  // 255. The settings keep it for requests that fit.
  if (curve != nullptr && curve->isValid() && curve->maxDdlValue() != maxValue) {
    imageWarning("selected display function doesn't fit to requested output depth (", bits,
                 ")\n         ... ignoring display transformation !");
    curve = nullptr;
  }
  request.displayCurve = curve;
  return request;
}

void DiMonoImage::buildOutput(DiRenderRequest request, bool signedSamples) {
  const auto& modality = store_->modality();
  // Unsigned samples count as signed input too if the modality range reaches below zero.
  request.signedInput = signedSamples || (modality && modality->absMinimum() < 0.0);
  output_ = DiMonoRendererBase::create(request);
}

/// Renders a frame and leaves the image without output. Null when the arguments are refused.
std::unique_ptr<DiMonoRendererBase> DiMonoImage::renderForWriting(uint32_t frame, int bits) {
  // A refused request leaves `output_` alone. Without this line, an earlier frame would then be
  // returned as if it were the one asked for.
  discardOutput();
  renderFrame(frame, bits);
  return std::move(output_);
}

// Takes the pixels out of the renderer, which is destroyed on return. The buffer is empty when
// there was nothing to take.
SampleBuffer DiMonoImage::renderAndTake(uint32_t frame, int bits) {
  const auto output = renderForWriting(frame, bits);
  return output ? output->releaseOutputData() : SampleBuffer();
}

std::unique_ptr<DiPictureBase> DiMonoImage::makeOutputImage(uint32_t frame, int bits) {
  SampleBuffer values = renderAndTake(frame, bits);
  if (!values) return nullptr;
  // The inversion of a MONOCHROME1 image is part of the rendered values already, so the new image
  // is a plain one whatever the class of this one.
  return std::make_unique<DiMonoPlainImage>(*this, std::move(values), frame,
                                            static_cast<uint32_t>(bits));
}

// Null stands both for an index out of range and for a set that was never made.
DiOverlaySet* DiMonoImage::overlaySet(uint32_t index) const {
  return index < overlays_.size() ? overlays_[index].get() : nullptr;
}

/// The planes of the dataset count all its frames, whichever of them this image holds.
uint32_t DiMonoImage::overlayFrame(uint32_t setIndex, uint32_t frame) const {
  // In an image that starts at frame 5 of the dataset, its frame 2 uses frame 7 of the dataset's
  // planes. Added planes count from the first frame of this image.
  return setIndex == kDatasetOverlays ? firstFrame() + frame : frame;
}

// The overlay methods below go through this check, so that a bad status, a missing set and a
// missing plane all end in null.
const DiOverlaySet* DiMonoImage::findOverlaySet(uint32_t setIndex, uint32_t plane) const {
  const DiOverlaySet* set = status_ == DiStatus::Normal ? overlaySet(setIndex) : nullptr;
  return set != nullptr && set->hasPlane(plane) ? set : nullptr;
}

int DiMonoImage::addOverlayPlane(uint32_t group, int32_t left, int32_t top, uint16_t columns,
                                 uint16_t rows, const DcmElement& data, const DcmElement* label,
                                 const DcmElement* description, DiOverlayMode mode) {
  // A reference to the slot, so that the set made for the first added plane stays in the image.
  Ref<DiOverlaySet>& added = overlays_[kAddedOverlays];
  if (!added) {
    added = makeRef<DiOverlaySet>();
  }
  return added->insertPlane(group, left, top, columns, rows, data, label, description, mode);
}

int DiMonoImage::dropAddedOverlays() {
  // The exchange empties the slot and tells from the old value whether there was a set to drop.
  return std::exchange(overlays_[kAddedOverlays], nullptr) ? kDone : kNothingToDo;
}

const void* DiMonoImage::renderOverlayPlane(uint32_t frame, uint32_t plane, uint32_t& left,
                                            uint32_t& top, uint32_t& width, uint32_t& height,
                                            DiOverlayMode& mode, uint32_t setIndex, int bits,
                                            uint16_t foreground, uint16_t background) {
  // An index from kAllOverlays on asks for a search in which added planes go before those of the
  // dataset. If neither set has the plane, the lookup that follows gives null.
  if (setIndex >= kAllOverlays) {
    setIndex = findOverlaySet(kAddedOverlays, plane) != nullptr ? kAddedOverlays : kDatasetOverlays;
  }
  const DiOverlaySet* set = findOverlaySet(setIndex, plane);
  if (set == nullptr || !canDrawOverlay(bits, foreground, background)) return nullptr;
  // The image owns the bitmap. The returned pointer holds until the next plane is drawn by this
  // method or by renderOverlayPlaneFull, which uses the same member.
  overlayBitmap_ = set->renderPlane(overlayFrame(setIndex, frame), plane, left, top, width, height,
                                    mode, size(), bits, foreground, background);
  return overlayBitmap_.data();
}

const void* DiMonoImage::renderOverlayPlaneFull(uint32_t frame, uint32_t plane, uint32_t& width,
                                                uint32_t& height, uint32_t setIndex, int bits,
                                                uint16_t foreground, uint16_t background) {
  // The index is taken as given here, without the search that renderOverlayPlane makes.
  const DiOverlaySet* set = findOverlaySet(setIndex, plane);
  if (set == nullptr || !canDrawOverlay(bits, foreground, background)) return nullptr;
  overlayBitmap_ = set->renderWholePlane(overlayFrame(setIndex, frame), plane, width, height, bits,
                                         foreground, background);
  return overlayBitmap_.data();
}

uint32_t DiMonoImage::packOverlayPlane(SampleBuffer& data, uint32_t plane, uint32_t& columns,
                                       uint32_t& rows, uint32_t& frames, uint32_t setIndex) const {
  const DiOverlaySet* set = findOverlaySet(setIndex, plane);
  // Without a plane the result is 0 and the output arguments keep their values.
  return set != nullptr ? set->packPlaneBits(data, plane, columns, rows, frames) : 0;
}

}  // namespace zolpren
