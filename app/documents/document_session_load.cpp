/*
 * Loads images and presentation states from files or through the index, and attaches further
 * images to the current state. Each load opens its files and builds its state in local variables,
 * and hands them to the session only when nothing can fail any more. Loads from the database first
 * turn UIDs into a file name through `browser_`, and mark instances as reviewed only on request.
 * openReferencedImage() differs in that it changes the current state in place, and so has to undo
 * a failed attempt.
 */
#include <utility>

#include "app/documents/document_session.h"
#include "pstate/common/presentation_helpers.h"
#include "pstate/viewer/viewer_presentation_state.h"

namespace zolpren {
namespace {

constexpr std::string_view kUnreadable = " failed: could not read fileformat.";
constexpr std::string_view kInvalid = " failed: invalid data structures.";

/// The UIDs of an image that a state references.
struct ImageReference {
  // Copies the UIDs out of the state, so they stay valid when the state changes. The values that
  // are not needed all go into `unused`.
  StatusCondition fetch(const PresentationStateObject& state, size_t index) {
    PlainString unused;
    return state.fetchReferencedImage(index, study, series, unused, instance, unused, unused,
                                      unused, unused);
  }

  PlainString study;
  PlainString series;
  PlainString instance;
};

}  // namespace

StatusCondition DocumentSession::openImageFile(std::string_view fileName) {
  constexpr std::string_view kAction = "Load image from file";
  FilePointer image;
  RETURN_IF_BAD(log_.logIfBad(openDicomFile(fileName, image), kAction, kUnreadable));
  StatePointer state;
  RETURN_IF_BAD(log_.logIfBad(makeState(*image, nullptr, state), kAction, kInvalid));
  imageInDatabase_ = false;
  // Without a state file the observer hears that the state has no dataset, and a reset derives the
  // state from the image again.
  return installState(std::move(state), std::move(image), nullptr);
}

StatusCondition DocumentSession::openStateAndImageFiles(
    std::string_view stateFileName, std::optional<std::string_view> imageFileName) {
  constexpr std::string_view kAction = "Load presentation state from file";
  FilePointer stateFile;
  RETURN_IF_BAD(log_.logIfBad(openDicomFile(stateFileName, stateFile), kAction, kUnreadable));
  FilePointer newImage;
  if (imageFileName) {
    RETURN_IF_BAD(log_.logIfBad(openDicomFile(*imageFileName, newImage), kAction,
                                " failed: could not load image."));
  }

  // Without a new image the state is attached to the current one; if there is none either, the
  // load fails with `DcmCondIllegalCall`.
  DcmFileFormat* image = newImage ? newImage.get() : imageFile_.get();
  StatePointer state;
  RETURN_IF_BAD(log_.logIfBad(
      image ? makeState(*image, stateFile.get(), state) : DcmCondIllegalCall, kAction, kInvalid));
  // Must come before the image is replaced, since the old state still borrows from the old image.
  replaceState(std::move(state), std::move(stateFile));
  if (newImage) replaceImageFile(std::move(newImage));
  imageInDatabase_ = false;
  return StatusNormal;
}

StatusCondition DocumentSession::openImageFromDatabase(std::string_view studyUID,
                                                       std::string_view seriesUID,
                                                       std::string_view instanceUID,
                                                       bool markReviewed) {
  RETURN_IF_BAD(browser_.loadRequestedFile(
      "Load image from database", {studyUID, seriesUID, instanceUID}, markReviewed,
      [this](const PlainString& fileName) { return openImageFile(fileName); }));
  // Has to follow the load, because openImageFile() sets the flag to false.
  imageInDatabase_ = true;
  return StatusNormal;
}

StatusCondition DocumentSession::openStateFromDatabase(std::string_view studyUID,
                                                       std::string_view seriesUID,
                                                       std::string_view instanceUID,
                                                       bool markReviewed) {
  constexpr std::string_view kAction = "Load presentation state from database";
  PlainString stateFileName;
  RETURN_IF_BAD(browser_.lookUpFile(kAction, {studyUID, seriesUID, instanceUID}, stateFileName));

  FilePointer stateFile;
  StatePointer state = makeEmptyState();
  RETURN_IF_BAD(log_.logIfBad(openDicomFile(stateFileName, stateFile), kAction, kUnreadable));
  RETURN_IF_BAD(log_.logIfBad(state->readState(stateFile->dataset()), kAction, kUnreadable));

  ImageReference first;
  std::optional<PlainString> imageFileName;
  // Only the reference at index 0 is tried. A state without references ends in the same error as
  // an image that the index does not know.
  if (first.fetch(*state, 0).good()) {
    imageFileName = browser_.getFilename(first.study, first.series, first.instance);
  }
  if (!imageFileName) {
    return log_.logIfBad(DcmCondIllegalCall, kAction,
                         " failed: referenced image not in index file.");
  }

  FilePointer image;
  StatusCondition loaded = openDicomFile(*imageFileName, image);
  // Opening and attaching share one message, and attaching is skipped when the file could not be
  // opened.
  if (loaded.good()) loaded = state->attachImageFile(*image);
  RETURN_IF_BAD(log_.logIfBad(std::move(loaded), kAction, " failed: could not read image data."));

  // This comes first, because the UIDs may lie in the state that is about to go.
  if (markReviewed) {
    // A failure to mark either instance is ignored, so the load can still succeed.
    browser_.instanceReviewed(studyUID, seriesUID, instanceUID).ignore();
    browser_.instanceReviewed(first.study, first.series, first.instance).ignore();
  }
  imageInDatabase_ = true;
  // Neither pointer is null here, so the install goes through. The state file is kept as the
  // source for a later reset.
  return installState(std::move(state), std::move(image), std::move(stateFile));
}

size_t DocumentSession::referencedImageCount() const { return state_->countReferencedImages(); }

StatusCondition DocumentSession::openReferencedImage(size_t index, bool markReviewed) {
  constexpr std::string_view kLookUp = "Load referenced image from database";
  constexpr std::string_view kLoad = "Load referenced image from file";
  ImageReference wanted;
  // The index is checked against the count before anything is fetched: with three references, 0 to
  // 2 are valid.
  if (index >= referencedImageCount() || wanted.fetch(*state_, index).bad()) {
    return log_.logIfBad(DcmCondIllegalCall, kLookUp, " failed: internal error.");
  }
  PlainString fileName;
  RETURN_IF_BAD(
      browser_.lookUpFile(kLookUp, {wanted.study, wanted.series, wanted.instance}, fileName));

  FilePointer image;
  if (openDicomFile(fileName, image).bad()) {
    // The caller gets this condition whatever the reason was that the file could not be opened.
    return log_.logIfBad(DcmCondCorruptedData, kLoad, kUnreadable);
  }
  RETURN_IF_BAD(log_.logIfBad(attachInPlaceOfImage(*image), kLoad, kInvalid));
  // The state already uses the new image, so the old file can go. Moving the pointer leaves the
  // file object where it is, and what the state borrows stays valid.
  replaceImageFile(std::move(image));
  imageInDatabase_ = true;
  if (markReviewed) {
    browser_.instanceReviewed(wanted.study, wanted.series, wanted.instance).ignore();
  }
  return StatusNormal;
}

StatusCondition DocumentSession::attachInPlaceOfImage(DcmFileFormat& imageFile) {
  // Remembered before the attempt, so that the old image can come back with the same frame
  // selected.
  const uint32_t frame = state_->selectedFrame();
  StatusCondition result = state_->attachImageFile(imageFile);
  if (result.good()) return result;

  // A late failure has attached the new file all the same.
  state_->releaseImage();
  // The caller destroys the new file after a failure, so the state must have let go of it by now.
  // If the old image cannot be attached again either, the state is left without one.
  if (imageFile_ && state_->attachImageFile(*imageFile_).good()) {
    state_->selectFrame(frame).ignore();
  }
  // Reports why the new image failed, even when the old one was put back successfully.
  return result;
}

StatusCondition DocumentSession::addImageToState(std::string_view studyUID,
                                                 std::string_view seriesUID,
                                                 std::string_view instanceUID) {
  constexpr std::string_view kAction = "Add image reference to presentation state";
  const InstanceAddress address{studyUID, seriesUID, instanceUID};
  // An incomplete address skips this comparison and is left to lookUpRequestedFile().
  if (address.isComplete() && studyUID != state_->studyUIDText()) {
    return log_.logIfBad(DcmCondIllegalCall, kAction, " failed: not the same study UID.");
  }
  PlainString fileName;
  RETURN_IF_BAD(browser_.lookUpRequestedFile(kAction, address, fileName));
  // Open only for this call: the state gains a reference, while the current image stays as it is.
  FilePointer image;
  RETURN_IF_BAD(log_.logIfBad(openDicomFile(fileName, image), kAction, kUnreadable));
  return log_.logIfBad(state_->referenceImage(image->dataset()), kAction, kInvalid);
}

}  // namespace zolpren
