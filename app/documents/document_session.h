#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/database/database_store.h"
#include "app/documents/document_observer.h"

namespace zolpren {

class DiDisplayCurve;
class ViewerPresentationState;

enum class DisplayFunctionKind : int32_t { gsdf = 0, cielab = 1, none = 2 };

struct PreviewLimit {
  uint32_t width = 0;
  uint32_t height = 0;

  bool operator==(const PreviewLimit&) const = default;
};

/// The current image and its presentation state, and the monitor on which they are shown.
///
/// A load builds its objects aside, so that a failure leaves the current ones as they were. A load
/// from the database leaves the index locked, unless it marks something as reviewed.
class DocumentSession {
 public:
  DocumentSession(const ViewerConfiguration& configuration, const ViewerLog& log,
                  IndexBrowser& browser, DatabaseStore& store);
  DocumentSession(const DocumentSession&) = delete;
  DocumentSession& operator=(const DocumentSession&) = delete;
  ~DocumentSession();

  /// There always is one. Loading, resetting and switching replace it: never keep the reference.
  ViewerPresentationState& currentState() { return *state_; }
  const ViewerPresentationState& currentState() const { return *state_; }
  /// Null until an image has been loaded.
  const DcmFileFormat* currentImageFile() const { return imageFile_.get(); }

  /// `observer` is borrowed until another, or null, takes its place.
  void setDocumentObserver(DocumentObserver* observer) { observer_ = observer; }

  // Loading.

  /// The image gets a state that shows it as its own attributes ask.
  StatusCondition openImageFile(std::string_view fileName);

  /// Without an image file the current image stays. The state need not reference the image.
  StatusCondition openStateAndImageFiles(std::string_view stateFileName,
                                         std::optional<std::string_view> imageFileName);

  StatusCondition openImageFromDatabase(std::string_view studyUID, std::string_view seriesUID,
                                        std::string_view instanceUID, bool markReviewed);

  /// Comes with the first image that the state references.
  StatusCondition openStateFromDatabase(std::string_view studyUID, std::string_view seriesUID,
                                        std::string_view instanceUID, bool markReviewed);

  /// Keeps the state, and shows it on another of its images.
  StatusCondition openReferencedImage(size_t index, bool markReviewed);
  size_t referencedImageCount() const;

  /// The image must be in the database, and of the state's study.
  StatusCondition addImageToState(std::string_view studyUID, std::string_view seriesUID,
                                  std::string_view instanceUID);

  /// Makes current a state and the image file that is attached to it. `stateFile` is what the state
  /// was read from, if anything; without the other two the result is `DcmCondIllegalCall`.
  StatusCondition installState(std::unique_ptr<ViewerPresentationState> state,
                               std::unique_ptr<DcmFileFormat> imageFile,
                               std::unique_ptr<DcmFileFormat> stateFile);

  // Saving.

  /// What was written is what a reset returns to from now on.
  StatusCondition writeStateFile(std::string_view fileName, bool newInstanceUID, bool explicitVR);
  StatusCondition writeImageFile(std::string_view fileName, bool explicitVR);

  /// Stores the image too, unless it came from the database and still is there.
  StatusCondition storeStateInDatabase(bool newInstanceUID);

  // The state as a whole.

  /// Discards the changes since the state was loaded, written or saved for this purpose.
  StatusCondition resetPresentationState();
  StatusCondition saveStateForReset();

  /// Sets the state aside for the image's default one, and brings it back. A load or a reset in
  /// between drops it.
  StatusCondition disablePresentationState();
  StatusCondition enablePresentationState();

  // The monitor.

  /// Null when the monitor's characteristics are unknown, or it calibrates itself.
  DiDisplayCurve* displayFunction(DisplayFunctionKind kind) const;
  bool displayFunctionAvailable(DisplayFunctionKind kind) const {
    return displayFunction(kind) != nullptr;
  }

  /// In cd/m².
  StatusCondition getAmbientLightValue(double& value) const;
  StatusCondition setAmbientLightValue(double value);

  /// A new limit holds for the states that are made from then on.
  PreviewLimit previewLimit() const { return previewLimit_; }
  void setPreviewLimit(PreviewLimit limit) { previewLimit_ = limit; }

 private:
  using StatePointer = std::unique_ptr<ViewerPresentationState>;
  using FilePointer = std::unique_ptr<DcmFileFormat>;

  void loadDisplayFunctions();
  StatePointer makeEmptyState() const;
  /// A state for `imageFile`: the one in `stateFile`, or without that the default one.
  StatusCondition makeState(DcmFileFormat& imageFile, const DcmFileFormat* stateFile,
                            StatePointer& state) const;

  void replaceState(StatePointer state, FilePointer stateFile);
  void replaceStateFile(FilePointer stateFile, bool readFromFile);
  void replaceImageFile(FilePointer imageFile);
  StatusCondition attachInPlaceOfImage(DcmFileFormat& imageFile);
  void tellObserver(DocumentKind kind, DcmFileFormat* file, bool readFromFile);
  StatusCondition storeImageIfMissing();

  const ViewerConfiguration& configuration_;
  const ViewerLog& log_;
  IndexBrowser& browser_;
  DatabaseStore& store_;
  DocumentObserver* observer_ = nullptr;
  PreviewLimit previewLimit_;

  // The states borrow from all that stands before them.
  std::array<std::unique_ptr<DiDisplayCurve>, 2> ownedDisplayFunctions_;
  std::array<DiDisplayCurve*, 2> displayFunctions_{};
  FilePointer imageFile_;
  FilePointer stateFile_;
  /// Stands in for the state's file in a reset. That file stays, since the observer may need it.
  FilePointer savedForReset_;
  StatePointer state_;
  StatePointer setAsideState_;
  bool imageInDatabase_ = false;
};

}  // namespace zolpren
