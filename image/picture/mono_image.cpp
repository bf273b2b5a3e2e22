// Making monochrome images and their copies, and changing their geometry.

#include "image/picture/mono_image.h"

#include <algorithm>
#include <utility>

#include "data/dict/tags.h"
#include "image/base/color_module.h"
#include "image/base/messages.h"
#include "image/geometry/flipper.h"
#include "image/geometry/geometric_stores.h"
#include "image/geometry/rotator.h"
#include "image/pixels/modality_converter.h"
#include "image/render/mono_renderer.h"

namespace zolpren {
namespace {

/// A `Store` made from `source`, if there is one.
template <typename Store, typename... Arguments>
std::unique_ptr<DiMonoSampleStore> derive(const DiMonoSampleStore* source, Arguments... arguments) {
  // A null result leaves the new image without a store, which checkSampleCount then turns into a
  // failure status.
  return source != nullptr ? std::make_unique<Store>(*source, arguments...) : nullptr;
}

}  // namespace

// Does nothing when the base class has already failed, so that its status stands. The raw pixel
// reader has to last until createSampleStore, which uses it after the transform and then deletes
// it.
template <typename... Arguments>
void DiMonoImage::initialize(const Arguments&... modalityArguments) {
  if (status_ != DiStatus::Normal) return;
  const bool forPresentationState = hasDocumentFlag(DiDocumentFlag::PresentationStateMode);
  const auto transform =
      makeRef<DiModalityTransform>(*document(), *rawPixelReaderForWrite(), modalityArguments...);

  const auto& overlays = overlays_[kDatasetOverlays] =
      makeRef<DiOverlaySet>(document(), traits_.layout.bitsAllocated);
  if (forPresentationState) {
    settings_.presentationShape = DiPresentationShape::Identity;
  } else {
    overlays->showAllPlanes();
  }
  // Embedded planes lie in the pixel data itself, so it is released here only when there are none.
  if (!overlays->hasEmbeddedData()) {
    releasePixelData();
  }
  createSampleStore(transform);
  // In presentation state mode the dataset's windows and VOI LUTs are not counted: both counts
  // stay 0 and the shape stays Identity.
  if (checkSampleCount(/*compareCounts=*/true) && !forPresentationState) {
    readDisplaySettings();
  }
}

/// Replaces the sets in `copies` by transformed ones, where this image has planes. False when a
/// plane that should be seen is lost: a frame without its shutter must not pass for complete.
template <typename... Arguments>
bool DiMonoImage::copyOverlays(OverlaySets& copies, const Arguments&... arguments) const {
  // A set without planes leaves its slot in `copies` untouched: empty in a new image, the present
  // set in an in-place change.
  for (size_t i = 0; i < overlays_.size(); ++i) {
    if (overlays_[i] && overlays_[i]->count() > 0) {
      copies[i] = makeRef<DiOverlaySet>(*overlays_[i], arguments...);
      if (copies[i]->lostVisiblePlanes()) return false;
    }
  }
  return true;
}

// Needs store_ to be set already. The settings are taken over in any case, the overlays only when
// the samples are usable, and a lost visible plane makes the whole copy fail.
template <typename... Arguments>
void DiMonoImage::finishCopy(const DiMonoImage& source, const Arguments&... overlayArguments) {
  settings_ = source.settings_;
  if (checkSampleCount(/*compareCounts=*/false) &&
      !source.copyOverlays(overlays_, overlayArguments...)) {
    status_ = DiStatus::MemoryExhausted;
  }
}

DiMonoImage::DiMonoImage(DiSourceDocument* document, DiStatus status)
    : DiPictureBase(document, status, 1) {
  initialize();
}

DiMonoImage::DiMonoImage(DiSourceDocument* document, DiStatus status, double slope,
                         double intercept)
    : DiPictureBase(document, status, 1) {
  initialize(slope, intercept);
}

DiMonoImage::DiMonoImage(DiSourceDocument* document, DiStatus status, const DcmElement& data,
                         const DcmElement& descriptor, const DcmElement* explanation)
    : DiPictureBase(document, status, 1) {
  initialize(data, descriptor, explanation);
}

DiMonoImage::DiMonoImage(DiSourceDocument* document, DiStatus status, Bare /*marker*/)
    : DiPictureBase(document, status) {}

// Selecting frames moves no pixel, so the references to the overlay sets are copied and no new
// sets are built.
DiMonoImage::DiMonoImage(const DiMonoImage& source, DiFrameRange frames)
    : DiPictureBase(source, frames),
      store_(
          derive<DiFrameCopySampleStore>(source.sampleStore(), frames.first, frames.count, size())),
      overlays_(source.overlays_),
      settings_(source.settings_) {
  checkSampleCount(/*compareCounts=*/true);
}

// The base class is built first, so size() is already that of the copy, while source.size() is
// still that of the samples to be read.
DiMonoImage::DiMonoImage(const DiMonoImage& source, const DiScaling& scaling)
    : DiPictureBase(source, scaling),
      store_(derive<DiScaledSampleStore>(source.sampleStore(), source.size(), scaling.left,
                                         scaling.top, scaling.region, size(), frameCount(),
                                         scaling.interpolation, scaling.fill)) {
  // The overlay set derives its factors from the last two arguments: a region of 100 columns in a
  // copy of 200 gives 2.0.
  finishCopy(source, scaling.left, scaling.top, scaling.region, size());
}

DiMonoImage::DiMonoImage(const DiMonoImage& source, DiFlip flip)
    : DiPictureBase(source, 0),
      store_(derive<DiFlippedSampleStore>(source.sampleStore(), size(), frameCount(),
                                          flip.horizontal, flip.vertical)) {
  finishCopy(source, flip.horizontal, flip.vertical, size());
}

DiMonoImage::DiMonoImage(const DiMonoImage& source, int degree)
    : DiPictureBase(source, degree),
      store_(
          derive<DiRotatedSampleStore>(source.sampleStore(), source.size(), frameCount(), degree)) {
  // The overlays are given the size after the turn, whereas the sample store above takes the size
  // before it.
  finishCopy(source, degree, size());
}

DiMonoImage::DiMonoImage(const DiPictureBase& colorImage, double red, double green, double blue)
    : DiPictureBase(colorImage, 0) {
  if (DiColorModule* module = DiColorModule::installed()) {
    store_ = module->createMonoSamples(colorImage, red, green, blue);
  }
  // Without an installed colour module there is no store either, and that counts as an invalid
  // image here, not as exhausted memory.
  if (!store_ || !store_->samples()) {
    status_ = DiStatus::InvalidImage;
  }
}

// The layout is read from `output` before the body moves the buffer into the store; after that
// `output` must not be used.
DiMonoImage::DiMonoImage(const DiMonoImage& source, SampleBuffer output, uint32_t frame,
                         uint32_t bitsStored)
    : DiPictureBase(
          source, frame,
          layoutOf(bytesPerSample(output.representation()), bitsStored, /*isSigned=*/false)) {
  // The layout is declared unsigned, so signed samples are not taken. They leave the store empty,
  // as a missing buffer does, and the check below sets the failure status.
  if (output && !isSigned(output.representation())) {
    store_ = std::make_unique<DiMonoSampleStore>(std::move(output),
                                                 makeRef<DiModalityTransform>(bitsStored));
  }
  checkSampleCount(/*compareCounts=*/false);
}

DiMonoImage::~DiMonoImage() = default;

void DiMonoImage::createSampleStore(const Ref<DiModalityTransform>& transform) {
  const DiRawPixelBase& raw = *rawPixelReader();
  // The count asked for is at least one full frame, even if the reader requested less. On refusal
  // the store stays null and checkSampleCount reports it.
  if (mayFillUp(std::max<uint64_t>(raw.requestedCount(), size().area()), raw.count())) {
    store_ = std::make_unique<DiModalityConverter>(*rawPixelReaderForWrite(), transform);
    store_->noteBlankFrames(size(), rawPixelReader()->count());
  }
  // `raw` refers to this reader, so its counts must be used before this point.
  deleteRawPixelReader();
  // A bit count of 0 leaves the depth that the base class has set.
  if (transform->bitCount() != 0) {
    traits_.bitDepth = static_cast<int>(transform->bitCount());
  }
}

void DiMonoImage::readDisplaySettings() {
  const DiSourceDocument& source = *document();
  // A window takes both a centre and a width, so 3 centres with 2 widths give 2 windows.
  settings_.windowCount =
      std::min(source.valueCount(tag::WindowCenter), source.valueCount(tag::WindowWidth));
  const DcmSequenceOfItems* voiLuts = nullptr;
  settings_.voiLutCount = source.getSequence(tag::VOILUTSequence, voiLuts);

  PlainString shape;
  // Without a value the shape remains None, as it does for an unknown one below.
  if (source.getString(tag::PresentationLUTShape, shape) == 0) return;
  if (shape == "IDENTITY") {
    settings_.presentationShape = DiPresentationShape::Identity;
  } else if (shape == "INVERSE") {
    settings_.presentationShape = DiPresentationShape::Inverse;
  } else {
    imageWarning("unknown value for 'PresentationLUTShape' (", shape, ") ... ignoring !");
  }
}

// A missing store means exhausted memory only while the status is Normal. In other cases a missing
// store, or one without samples, gives InvalidImage, even over an earlier failure. Differing
// counts only cause a warning.
bool DiMonoImage::checkSampleCount(bool compareCounts) {
  if (!store_ && status_ == DiStatus::Normal) {
    refuseStore();
  } else if (!store_ || !store_->samples()) {
    status_ = DiStatus::InvalidImage;
  } else if (compareCounts && status_ == DiStatus::Normal) {
    const uint64_t computed = size().area() * totalFrames();
    const uint64_t stored = store_->inputCount();
    // True when `stored` and `computed + 1` differ at most in the lowest bit. For 15 computed
    // pixels 16 and 17 pass as padded, for 16 computed pixels 17 does.
    const bool onlyPadded = (stored ^ (computed + 1)) <= 1;
    if (stored != computed && !onlyPadded) {
      imageWarning("computed (", computed, ") and stored (", stored, ") pixel count differ !");
    }
  }
  return status_ == DiStatus::Normal;
}

void DiMonoImage::refuseStore() {
  status_ = DiStatus::MemoryExhausted;
  imageError("can't allocate memory for inter-representation !");
}

// The new overlay sets are built aside and before the samples are touched, so a lost plane refuses
// the flip with the image unchanged.
int DiMonoImage::flipInPlace(bool horizontal, bool vertical) {
  OverlaySets flipped = overlays_;
  if (!store_ || !copyOverlays(flipped, horizontal, vertical, size()) ||
      !DiFlipper(size(), frameCount()).flipInPlace(*store_, horizontal, vertical)) {
    return kRefused;
  }
  // The old sets are replaced, not altered, because frame copies may share them.
  overlays_ = std::move(flipped);
  return kDone;
}

// Follows the order of flipInPlace: overlays aside, then samples, then the members.
int DiMonoImage::rotateInPlace(int degree) {
  OverlaySets rotated = overlays_;
  if (!store_ || !copyOverlays(rotated, degree, size().turnedBy(degree)) ||
      !DiRotator(size(), frameCount()).rotateInPlace(*store_, degree)) {
    return kRefused;
  }
  // Comes after the rotator, which needs size() as it was before the turn.
  DiPictureBase::rotateInPlace(degree);
  overlays_ = std::move(rotated);
  return kDone;
}

}  // namespace zolpren
