// The life of the state and of its image, the frames and the presentation LUT.

#include "pstate/viewer/viewer_presentation_state.h"

#include <utility>

#include "image/picture/mono_image.h"
#include "image/picture/picture_handle.h"

namespace zolpren {
namespace {

/// Takes the first value, which is the one that references name. An absent attribute is no error.
StatusCondition readUid(const DcmItem& image, DcmTagId id, PlainString& value) {
  // Without the element, `value` keeps what it had. For `readImageAttributes` that is the state
  // left by `forgetImage`, so no UID of an earlier image can linger.
  const DcmElement* element = image.find(id);
  if (!element) return StatusNormal;
  // `text` is not used afterwards. The call is there for its status, so that an element whose text
  // cannot be had ends here, before `value` is written.
  const char* text = nullptr;
  RETURN_IF_BAD(element->getRawText(text));
  value = element->valueString();
  return StatusNormal;
}

}  // namespace

ViewerPresentationState::ViewerPresentationState(const DisplayFunctions* displayFunctions,
                                                 uint32_t minPrintX, uint32_t minPrintY,
                                                 uint32_t maxPrintX, uint32_t maxPrintY,
                                                 uint32_t maxPreviewX, uint32_t maxPreviewY)
    : displayFunctions_(displayFunctions),
      minPrintResolution_{minPrintX, minPrintY},
      maxPrintResolution_{maxPrintX, maxPrintY},
      maxPreviewResolution_{maxPreviewX, maxPreviewY} {}

// Members are destroyed in reverse order of declaration, so both picture handles go before
// `ownedImage_`, from which they borrow. Declaring `ownedImage_` after them would break that.
ViewerPresentationState::~ViewerPresentationState() = default;

// The image goes first because its handle borrows tables and planes from the state, which the base
// is about to drop.
void ViewerPresentationState::clear() {
  releaseImage();
  PresentationStateObject::clear();
}

// The base cannot reach the three lists that belong to this class, so a new list of that kind must
// be added here to get the log.
void ViewerPresentationState::passLogOn() {
  PresentationStateObject::passLogOn();
  imageCurves_.attachLog(log());
  imageVoiLuts_.attachLog(log());
  imageVoiWindows_.attachLog(log());
}

/// The engine borrowed from what is gone, so it must be given everything afresh.
void ViewerPresentationState::contentDropped() {
  // `forgetInstalledState` covers the VOI and the overlays but not the presentation LUT. The
  // second call clears that flag, and its status is only the one passed in.
  forgetInstalledState();
  static_cast<void>(adoptPresentationLut(StatusNormal));
}

StatusCondition ViewerPresentationState::readState(const DcmItem& dataset) {
  // The argument is evaluated first, so the LUT flag is cleared after reading, and also when
  // reading fails half way.
  return adoptPresentationLut(readFromItem(dataset));
}

StatusCondition ViewerPresentationState::deriveFromImage(
    const DcmItem& image, OverlayActivationMode overlayMode, VoiActivationMode voiMode,
    bool curveActivation, bool shutterActivation, bool presentationLutActivation,
    GraphicLayeringMode layering, std::string_view retrieveAETitle, std::string_view fileSetID,
    std::string_view fileSetUID) {
  // The qualified name is needed: this class hides the base method, and a plain call would come
  // back here.
  return adoptPresentationLut(PresentationStateObject::deriveFromImage(
      image, overlayMode, voiMode, curveActivation, shutterActivation, presentationLutActivation,
      layering, retrieveAETitle, fileSetID, fileSetUID));
}

void ViewerPresentationState::forgetInstalledState() {
  image_.voiValid = false;
  requestOverlayRebuild();
}

std::unique_ptr<DiPictureHandle> ViewerPresentationState::openImage(DcmDataset& dataset) const {
  // The modality transform is fixed when the handle is constructed, so a later change in the state
  // does not reach a handle already open. Nothing of the attached image is touched here, which
  // lets `bindImageDataset` try a dataset before it gives up the old one.
  const auto open = [&dataset](const auto&... modalityTransform) {
    return std::make_unique<DiPictureHandle>(&dataset, dataset.originalTransferSyntax(),
                                             modalityTransform...,
                                             DiDocumentFlag::PresentationStateMode);
  };
  // Rescaling takes precedence over a table if both are switched on.
  if (modality_.useModalityRescale) {
    double slope = 0;
    if (modality_.rescaleSlope.getValueF64(slope).bad()) {
      log().print("warning: unable to evaluate Modality Rescale Slope, ignoring.");
      // The intercept still counts: with slope 1 and intercept -1024, a stored 1000 becomes -24.
      slope = 1;
    }
    return open(slope, f64OrZero(modality_.rescaleIntercept));
  }
  if (!modality_.useModalityLUT) return open();
  const LutElements& table = modality_.modalityLUT;
  return open(table.data, table.descriptor, &table.explanation);
}

StatusCondition ViewerPresentationState::bindImageDataset(DcmDataset& dataset) {
  std::unique_ptr<DiPictureHandle> handle = openImage(dataset);
  if (handle->status() != DiStatus::Normal || !handle->monoImage()) return DcmCondIllegalCall;

  // An image that is attached again must not be deleted on the way.
  if (&dataset == image_.dataset) {
    forgetImage();
  } else {
    releaseImage();
  }
  // This must follow the branch above, since `forgetImage` resets both the handle and the record
  // that are filled from here on.
  imageHandle_ = std::move(handle);
  image_.dataset = &dataset;
  image_.size = {imageHandle_->width(), imageHandle_->height()};
  // `frameIndex` subtracts 1 from an unsigned number, so the 0 of an empty record would wrap round
  // to 4294967295.
  image_.currentFrame = 1;

  // The status is held back rather than returned at once, so that an image with faulty attributes
  // still gets its preview planned.
  StatusCondition result = readImageAttributes(dataset);
  planPreview(maxPreviewResolution_);
  return result;
}

StatusCondition ViewerPresentationState::bindImageDataset(std::unique_ptr<DcmDataset>&& dataset) {
  if (!dataset) return DcmCondIllegalCall;
  StatusCondition result = bindImageDataset(*dataset);
  // The pointer is compared instead of testing `result`, because a failure in
  // `readImageAttributes` leaves the image attached and it must then be owned. After a refusal the
  // pointers differ, and the caller's `unique_ptr` stays filled.
  if (image_.dataset == dataset.get()) ownedImage_ = std::move(dataset);
  return result;
}

StatusCondition ViewerPresentationState::attachImageFile(std::unique_ptr<DcmFileFormat>&& file) {
  if (!file) return DcmCondIllegalCall;
  StatusCondition result = attachImageFile(*file);
  // What is attached is the dataset within the file, but the file as a whole has to be kept alive
  // for it.
  if (image_.dataset == &file->dataset()) ownedImage_ = std::move(file);
  return result;
}

StatusCondition ViewerPresentationState::readImageAttributes(const DcmDataset& dataset) {
  DcmCodeStringElement modality(tag::Modality);
  // A modality that cannot be read leaves the text empty and is no failure, unlike the attributes
  // below.
  if (readAttribute(dataset, modality).good()) image_.modality = modality.text();
  image_.monochrome1 = photometryOf(dataset) == Photometry::inverse;

  // The first failure ends the reading. Lists that were not reached stay empty, as `forgetImage`
  // left them.
  RETURN_IF_BAD(readUid(dataset, tag::SOPClassUID, image_.sopClassUid));
  RETURN_IF_BAD(readUid(dataset, tag::SOPInstanceUID, image_.sopInstanceUid));
  RETURN_IF_BAD(imageCurves_.readFromImage(dataset));
  RETURN_IF_BAD(imageVoiLuts_.readFromImage(dataset));
  return imageVoiWindows_.readFromImage(dataset);
}

// `ownedImage_` is left alone, which is what allows the same dataset to be attached again.
void ViewerPresentationState::forgetImage() {
  dropPreview();
  imageHandle_.reset();
  // A fresh record also marks the VOI, LUT and overlays as not installed, as suits the next
  // handle, which has been given nothing yet.
  image_ = AttachedImage();
  imageCurves_.clear();
  imageVoiLuts_.clear();
  imageVoiWindows_.clear();
}

void ViewerPresentationState::releaseImage() {
  forgetImage();
  // Comes last, because the handles dropped above borrow from this object.
  ownedImage_.reset();
}

// Call only with an image attached. `bindImageDataset` has then already checked that `monoImage`
// is not null.
DiMonoImage& ViewerPresentationState::mono() const { return *imageHandle_->monoImage(); }

StatusCondition ViewerPresentationState::imageWidth(uint32_t& width) const {
  // Written in either case, so a caller without an image gets 0 along with the failure.
  width = image_.size.x;
  return hasImage() ? StatusNormal : DcmCondIllegalCall;
}

StatusCondition ViewerPresentationState::imageHeight(uint32_t& height) const {
  height = image_.size.y;
  return hasImage() ? StatusNormal : DcmCondIllegalCall;
}

StatusCondition ViewerPresentationState::referenceAttachedImage(std::string_view retrieveAETitle,
                                                                std::string_view fileSetID,
                                                                std::string_view fileSetUID) {
  if (!hasImage()) return DcmCondIllegalCall;
  return referenceImage(*image_.dataset, retrieveAETitle, fileSetID, fileSetUID);
}

StatusCondition ViewerPresentationState::removeAttachedImageReference() {
  if (!hasImage()) return DcmCondIllegalCall;
  return removeImageReference(*image_.dataset);
}

uint32_t ViewerPresentationState::frameCount() const {
  return hasImage() ? imageHandle_->frameCount() : 0;
}

bool ViewerPresentationState::canEditScope(ImageApplicability applicability) const {
  if (!hasImage()) return false;
  // Giving one frame a setting of its own lists all the others, whether or not the file has their
  // pixels.
  return applicability != ImageApplicability::thisFrame || frameCount() <= kMaxListedFrames;
}

StatusCondition ViewerPresentationState::numberOfFrames(uint32_t& count) const {
  count = frameCount();
  return hasImage() ? StatusNormal : DcmCondIllegalCall;
}

StatusCondition ViewerPresentationState::selectFrame(uint32_t frame) {
  // Without an image `frameCount` is 0, so no number passes. With 10 frames, 1 to 10 do.
  if (frame < 1 || frame > frameCount()) return DcmCondIllegalCall;
  // `std::exchange` stores the new frame and returns the old one. A VOI may apply to single
  // frames, so a real change requires it to be installed again, while choosing the same frame
  // costs nothing.
  if (std::exchange(image_.currentFrame, frame) != frame) image_.voiValid = false;
  return StatusNormal;
}

StatusCondition ViewerPresentationState::setPresentationLutShape(PresentationLutType shape) {
  return adoptPresentationLut(presentationLut_.assignType(shape));
}

StatusCondition ViewerPresentationState::resetPresentationLutShape() {
  using enum PresentationLutType;
  // Without an image `monochrome1` is false, which gives `identity`.
  return setPresentationLutShape(image_.monochrome1 ? inverse : identity);
}

StatusCondition ViewerPresentationState::setPresentationLutTable(const DcmElement& descriptor,
                                                                 const DcmElement& data,
                                                                 const DcmElement& explanation) {
  // Must be asked before the table is assigned, since the answer comes from the LUT that is about
  // to be replaced.
  const bool wasInverted = isDisplayInverted();
  return keepInversion(wasInverted, presentationLut_.assignTable(descriptor, data, explanation));
}

StatusCondition ViewerPresentationState::loadPresentationLut(const DcmItem& item) {
  const bool wasInverted = isDisplayInverted();
  presentationLut_.resetToIdentity();
  const StatusCondition result = presentationLut_.readFromItem(item, /*withSOPInstance=*/false);
  // A failed reading may have filled the LUT in part. `keepInversion` runs even then, so a display
  // that was inverted is kept so with the replacement too.
  if (result.bad()) presentationLut_.resetToIdentity();
  return keepInversion(wasInverted, result);
}

/// Follows a change of the LUT, and passes on its `result`.
StatusCondition ViewerPresentationState::adoptPresentationLut(StatusCondition result) {
  // Cleared whatever `result` says, because a failed change may still have altered the table that
  // the engine borrows.
  image_.presentationLutValid = false;
  return result;
}

/// As `adoptPresentationLut`, but inverts a LUT that would change whether the display is inverted
/// from what it was before (`wasInverted`).
StatusCondition ViewerPresentationState::keepInversion(bool wasInverted,
                                                       const StatusCondition& change) {
  StatusCondition result = adoptPresentationLut(change);
  // If the display was inverted and the new table rises from 0 to 4095, the two answers differ and
  // the table is inverted. A table that falls from 4095 to 0 is kept as it is.
  if (isDisplayInverted() != wasInverted) result.keepFirstFailure(invertPresentationLut());
  return result;
}

// Changes the LUT in the state itself. The engine receives it at the next rendering, through
// `applyDisplayTransforms`.
StatusCondition ViewerPresentationState::invertPresentationLut() {
  RETURN_IF_BAD(presentationLut_.toggleInversion());
  image_.presentationLutValid = false;
  return StatusNormal;
}

}  // namespace zolpren
