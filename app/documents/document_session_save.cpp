/*
 * Writes the session's current presentation state and image, either to a file the caller names or
 * into the database. The database path reuses the file path: the store gets the class and instance
 * UIDs together with a callback that writes one file. Storing a state also stores the session's
 * image unless the index is known to list it, so that the state does not refer to an image the
 * database lacks.
 */
#include <utility>

#include "app/documents/document_session.h"
#include "pstate/common/presentation_helpers.h"
#include "pstate/viewer/viewer_presentation_state.h"

namespace zolpren {
namespace {

constexpr std::string_view kStoreAction = "Save presentation state to database";
constexpr StoreTexts kStateTexts{kStoreAction, "presentation state", &DcmCondIllegalCall};
constexpr StoreTexts kImageTexts{kStoreAction, "image", &DcmCondIllegalCall,
                                 "could not register image in index file."};

}  // namespace

StatusCondition DocumentSession::writeStateFile(std::string_view fileName, bool newInstanceUID,
                                                bool explicitVR) {
  if (fileName.empty()) return DcmCondIllegalCall;

  auto file = std::make_unique<DcmFileFormat>();
  StatusCondition result = state_->writeToItem(file->dataset(), newInstanceUID);
  if (result.good()) {
    // The file must be stored before it is moved into the session, because `file` is null after
    // the move.
    result = storeDicomFile(fileName, *file, explicitVR);
    replaceStateFile(std::move(file), /*readFromFile=*/false);
  }
  return log_.logIfBad(std::move(result),
                       "Save presentation state to file failed: could not write fileformat.");
}

StatusCondition DocumentSession::writeImageFile(std::string_view fileName, bool explicitVR) {
  if (fileName.empty() || !imageFile_) return DcmCondIllegalCall;
  return log_.logIfBad(storeDicomFile(fileName, *imageFile_, explicitVR),
                       "Save image to file failed: could not write fileformat.");
}

StatusCondition DocumentSession::storeStateInDatabase(bool newInstanceUID) {
  browser_.releaseIndexFile().ignore();
  const PlainString instanceUID =
      newInstanceUID ? state_->renewInstanceUID() : state_->instanceUIDText();
  // Without an instance UID the state cannot be addressed in the database, so this stops before
  // any file is written.
  if (instanceUID.empty()) return DcmCondIllegalCall;

  // The UID was settled above, so the callback must not ask for a new one. Otherwise the file
  // would carry a different UID from the one given to the store.
  const auto write = [this](const PlainString& fileName) {
    return writeStateFile(fileName, /*newInstanceUID=*/false, /*explicitVR=*/true);
  };
  StatusCondition result =
      store_.store(PresentationStateObject::sopClassUIDText(), instanceUID, write, kStateTexts);
  // The image is attempted even if the state could not be stored. If both fail, the state's
  // failure is the one returned.
  result.keepFirstFailure(storeImageIfMissing());
  return result;
}

StatusCondition DocumentSession::storeImageIfMissing() {
  if (!imageFile_) return StatusNormal;
  const DcmDataset& dataset = imageFile_->dataset();
  const PlainString classUID = dataset.valueString(tag::SOPClassUID);
  const PlainString study = dataset.valueString(tag::StudyInstanceUID);
  const PlainString series = dataset.valueString(tag::SeriesInstanceUID);
  const PlainString instance = dataset.valueString(tag::SOPInstanceUID);
  // An image that lacks its class or one of the three address UIDs cannot be registered. That
  // counts as success, so it does not spoil the storing of the state.
  if (classUID.empty() || !InstanceAddress{study, series, instance}.isComplete()) {
    return StatusNormal;
  }

  // The index is asked only when the flag is set; with the flag clear, the image is stored without
  // a lookup. The answer is reduced to a bool before the index is released.
  const bool isListed = imageInDatabase_ && browser_.getFilename(study, series, instance);
  browser_.releaseIndexFile().ignore();
  if (isListed) return StatusNormal;

  const auto write = [this](const PlainString& fileName) {
    return writeImageFile(fileName, /*explicitVR=*/true);
  };
  RETURN_IF_BAD(store_.store(classUID, instance, write, kImageTexts));
  // Set only after a successful store, so a failed one is tried again with the next state.
  imageInDatabase_ = true;
  return StatusNormal;
}

}  // namespace zolpren
