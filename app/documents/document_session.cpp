/*
 * Keeps the current image, its presentation state and the display functions of the monitor, and
 * replaces them in an order that respects who borrows from whom. New states are built by
 * makeState() and become current only when complete. The replace methods then drop the old objects
 * and tell the observer which dataset now stands behind the document. Reset, disable and enable
 * work on the image in memory and swap only the state.
 */
#include "app/documents/document_session.h"

#include <utility>

#include "image/display/cielab_curve.h"
#include "image/display/gsdf_curve.h"
#include "pstate/viewer/viewer_presentation_state.h"

namespace zolpren {

DocumentSession::DocumentSession(const ViewerConfiguration& configuration, const ViewerLog& log,
                                 IndexBrowser& browser, DatabaseStore& store)
    : configuration_(configuration),
      log_(log),
      browser_(browser),
      store_(store),
      previewLimit_{configuration.previewWidth(), configuration.previewHeight()} {
  // Fills `displayFunctions_` before the first state is made, which is given the address of that
  // array.
  loadDisplayFunctions();
  state_ = makeEmptyState();
}

// Defined here because the header only declares the classes that the smart pointers delete.
DocumentSession::~DocumentSession() = default;

void DocumentSession::loadDisplayFunctions() {
  const std::string_view fileName = textOrEmpty(configuration_.monitorCharacteristicsFile());
  if (fileName.empty() || configuration_.guiFlag("HIGHRESOLUTIONGRAPHICS", false)) return;

  auto& [gsdf, cielab] = ownedDisplayFunctions_;
  gsdf = std::make_unique<DiGsdfCurve>(fileName);
  if (!gsdf->isValid()) {
    gsdf.reset();
    log_.printIfVerbose("warning: unable to load monitor characterics file '", fileName,
                        "', ignoring.");
    // Leaves both display functions null. An invalid CIELAB curve, in contrast, costs only itself
    // and the GSDF curve stays in use.
    return;
  }
  cielab = std::make_unique<DiCielabCurve>(fileName);
  if (!cielab->isValid()) cielab.reset();
  displayFunctions_ = {gsdf.get(), cielab.get()};
}

DiDisplayCurve* DocumentSession::displayFunction(DisplayFunctionKind kind) const {
  const auto index = static_cast<size_t>(kind);
  // `DisplayFunctionKind::none` has the value 2, which is past the two entries, and so gives null.
  return index < displayFunctions_.size() ? displayFunctions_[index] : nullptr;
}

StatusCondition DocumentSession::getAmbientLightValue(double& value) const {
  const DiDisplayCurve* gsdf = displayFunction(DisplayFunctionKind::gsdf);
  if (!gsdf) return DcmCondIllegalCall;
  value = gsdf->ambientLight();
  return StatusNormal;
}

StatusCondition DocumentSession::setAmbientLightValue(double value) {
  bool accepted = false;
  for (DiDisplayCurve* curve : displayFunctions_) {
    // Every curve is offered the value, and one that accepts it is enough for success.
    if (curve && curve->changeAmbientLight(value) != kRefused) accepted = true;
  }
  return accepted ? StatusNormal : DcmCondIllegalCall;
}

DocumentSession::StatePointer DocumentSession::makeEmptyState() const {
  auto state = std::make_unique<ViewerPresentationState>(
      &displayFunctions_, configuration_.minPrintResolutionX(),
      configuration_.minPrintResolutionY(), configuration_.maxPrintResolutionX(),
      configuration_.maxPrintResolutionY(), previewLimit_.width, previewLimit_.height);
  state->attachLog(log_.consoleSettings());
  return state;
}

StatusCondition DocumentSession::makeState(DcmFileFormat& imageFile, const DcmFileFormat* stateFile,
                                           StatePointer& state) const {
  StatePointer made = makeEmptyState();
  RETURN_IF_BAD(stateFile ? made->readState(stateFile->dataset())
                          : made->deriveFromImage(imageFile.dataset()));
  RETURN_IF_BAD(made->attachImageFile(imageFile));
  // `state` is assigned only after every step has succeeded, so callers can pass a member and keep
  // its old value on failure.
  state = std::move(made);
  return StatusNormal;
}

StatusCondition DocumentSession::installState(StatePointer state, FilePointer imageFile,
                                              FilePointer stateFile) {
  if (!state || !imageFile) return DcmCondIllegalCall;
  // The state goes before the image file, because the old state borrows from the old image, which
  // must outlive it.
  replaceState(std::move(state), std::move(stateFile));
  replaceImageFile(std::move(imageFile));
  return StatusNormal;
}

void DocumentSession::replaceState(StatePointer state, FilePointer stateFile) {
  setAsideState_.reset();
  state_ = std::move(state);
  replaceStateFile(std::move(stateFile), /*readFromFile=*/true);
}

void DocumentSession::replaceStateFile(FilePointer stateFile, bool readFromFile) {
  // A state saved for an earlier reset must not win over the new file in resetPresentationState().
  savedForReset_.reset();
  stateFile_ = std::move(stateFile);
  tellObserver(DocumentKind::presentationState, stateFile_.get(), readFromFile);
}

void DocumentSession::replaceImageFile(FilePointer imageFile) {
  // The state set aside is attached to the old image and has to go before it.
  setAsideState_.reset();
  imageFile_ = std::move(imageFile);
  tellObserver(DocumentKind::image, imageFile_.get(), /*readFromFile=*/true);
}

void DocumentSession::tellObserver(DocumentKind kind, DcmFileFormat* file, bool readFromFile) {
  if (!observer_) return;
  if (file) {
    observer_->documentHasDataset(kind, file->dataset(), readFromFile);
  } else {
    observer_->documentHasNoDataset(kind);
  }
}

StatusCondition DocumentSession::resetPresentationState() {
  if (!imageFile_) return StatusNormal;
  // With neither file, `source` is null and makeState() derives the default state from the image
  // again.
  const FilePointer& source = savedForReset_ ? savedForReset_ : stateFile_;
  RETURN_IF_BAD(makeState(*imageFile_, source.get(), state_));
  setAsideState_.reset();
  return StatusNormal;
}

StatusCondition DocumentSession::saveStateForReset() {
  auto file = std::make_unique<DcmFileFormat>();
  // Keeps the instance UID, so a reset brings the state back under the same identity.
  RETURN_IF_BAD(state_->writeToItem(file->dataset(), /*replaceSOPInstanceUID=*/false));
  savedForReset_ = std::move(file);
  return StatusNormal;
}

StatusCondition DocumentSession::disablePresentationState() {
  if (setAsideState_ || !imageFile_) return DcmCondIllegalCall;
  RETURN_IF_BAD(makeState(*imageFile_, nullptr, setAsideState_));
  // The default state was built in `setAsideState_`; the swap makes it current and sets the user's
  // state aside. If building fails, nothing has changed.
  state_.swap(setAsideState_);
  return StatusNormal;
}

StatusCondition DocumentSession::enablePresentationState() {
  if (!setAsideState_) return DcmCondIllegalCall;
  // Destroys the default state and empties `setAsideState_`, so a second call in a row is refused.
  state_ = std::move(setAsideState_);
  return StatusNormal;
}

}  // namespace zolpren
