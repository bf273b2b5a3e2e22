#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "data/file/file_format.h"
#include "pstate/state/presentation_state.h"
#include "pstate/viewer/image_curve.h"
#include "pstate/viewer/image_voi.h"

namespace zolpren {

class DiDisplayCurve;
class DiMonoImage;
class DiOverlaySet;

/// The display functions of a monitor: the GSDF and then the CIELAB one. Either may be null.
using DisplayFunctions = std::array<DiDisplayCurve*, 2>;

/// The depth of the values of a print bitmap, each of which takes a 16-bit word.
inline constexpr int kPrintBitmapBits = 12;

/// Adds an overlay of a presentation state to the planes of `image`, which borrows its data. Only
/// as a bitmap shutter does it show in rendered frames.
StatusCondition activateOverlayInImage(const PresentationOverlay& overlay, DiPictureHandle& image,
                                       bool asShutter = false, uint16_t shutterValue = 0);

/// A presentation state together with one image: it renders the image as the state describes, for
/// print or for display, and edits what the state says about it.
///
/// Read or derive the state first: its modality transform is applied when the image is attached.
/// Everything else may change at any time. Operations concern the selected frame; without an image
/// they give `DcmCondIllegalCall`, 0, false, null or an empty text. A VOI or a displayed area for
/// `thisFrame` is refused in the same way when the image declares more than a million frames.
class ViewerPresentationState : public PresentationStateObject {
 public:
  /// `displayFunctions` may be null; it is borrowed, and so are its curves. Limits are in pixels.
  /// A print limit of 0 is none, and a preview limit of 0 means no preview.
  explicit ViewerPresentationState(const DisplayFunctions* displayFunctions = nullptr,
                                   uint32_t minPrintX = 0, uint32_t minPrintY = 0,
                                   uint32_t maxPrintX = 0, uint32_t maxPrintY = 0,
                                   uint32_t maxPreviewX = 0, uint32_t maxPreviewY = 0);
  ViewerPresentationState(const ViewerPresentationState&) = delete;
  ViewerPresentationState& operator=(const ViewerPresentationState&) = delete;
  ~ViewerPresentationState() override;

  /// Drops the state and releases the image.
  void clear();

  /// As `readFromItem` and `deriveFromImage` of the base. An image stays attached.
  StatusCondition readState(const DcmItem& dataset);
  StatusCondition deriveFromImage(
      const DcmItem& image, OverlayActivationMode overlayMode = OverlayActivationMode::copyOverlays,
      VoiActivationMode voiMode = VoiActivationMode::voiPreferLut, bool curveActivation = true,
      bool shutterActivation = true, bool presentationLutActivation = true,
      GraphicLayeringMode layering = GraphicLayeringMode::separateLayers,
      std::string_view retrieveAETitle = {}, std::string_view fileSetID = {},
      std::string_view fileSetUID = {});

  // The image. One whose pixels cannot be used is `DcmCondIllegalCall`, and the former image stays;
  // after any other failure the new one is attached all the same.

  /// These borrow the image until it is released or replaced.
  StatusCondition attachImageFile(DcmFileFormat& file) { return bindImageDataset(file.dataset()); }
  StatusCondition bindImageDataset(DcmDataset& dataset);

  /// These take the image over. One that is not attached stays with the caller.
  StatusCondition attachImageFile(std::unique_ptr<DcmFileFormat>&& file);
  StatusCondition bindImageDataset(std::unique_ptr<DcmDataset>&& dataset);

  /// Keeps the state.
  void releaseImage();

  /// Before any rotation.
  StatusCondition imageWidth(uint32_t& width) const;
  StatusCondition imageHeight(uint32_t& height) const;

  bool isMonochrome1() const { return image_.monochrome1; }
  std::string_view imageModalityText() const { return image_.modality; }
  std::string_view imageSopClassUidText() const { return image_.sopClassUid; }
  std::string_view imageSopInstanceUidText() const { return image_.sopInstanceUid; }

  /// As `referenceImage` and `removeImageReference`.
  StatusCondition referenceAttachedImage(std::string_view retrieveAETitle = {},
                                         std::string_view fileSetID = {},
                                         std::string_view fileSetUID = {});
  StatusCondition removeAttachedImageReference();

  /// Frames count from 1.
  StatusCondition numberOfFrames(uint32_t& count) const;
  StatusCondition selectFrame(uint32_t frame);
  uint32_t selectedFrame() const { return image_.currentFrame; }

  // Printing.

  /// The displayed area, enlarged by the least whole factor that reaches the minimum resolution and
  /// then reduced by the least that keeps within the maximum. A side above 65535, of the area or of
  /// the bitmap, and a bitmap of 4 GB or more are `DcmCondIllegalCall`. A failure gives 0.
  StatusCondition printBitmapDimensions(uint32_t& width, uint32_t& height);
  StatusCondition printBitmapWidth(uint32_t& width);
  StatusCondition printBitmapHeight(uint32_t& height);
  uint32_t printBitmapByteCount();

  /// Fills `buffer`, which has exactly `printBitmapByteCount` bytes and is aligned for words, row
  /// by row. Of the shutters, overlays and annotations only a bitmap shutter shows. A presentation
  /// LUT that is a table is left to the printer, unless its inverse is asked for.
  StatusCondition renderPrintBitmap(std::span<std::byte> buffer, bool renderInverseLut = false);

  /// A pixel's width over its height, after rotation; 1 when the state has no usable ratio.
  double printBitmapAspectRatio();

  /// The width of the print in mm. Any size mode but TRUE SIZE is `DcmCondIllegalCall`.
  StatusCondition printBitmapTrueSizeText(PlainString& text);

  /// Writes the presentation LUT that goes with the bitmap: for MONOCHROME1, the inverted one.
  StatusCondition putPresentationLutForPrint(DcmItem& item) const;

  /// Writes the patient, and a SourceImageSequence that names the image and this state. A state
  /// without a patient's name gets `kUnknownPatientName`.
  StatusCondition putHardcopySourceReferences(DcmItem& item);

  /// These refuse limits under which a maximum would be less than twice a minimum.
  StatusCondition setMinimumPrintResolution(uint32_t x, uint32_t y);
  StatusCondition setMaximumPrintResolution(uint32_t x, uint32_t y);

  // Display: the whole rotated frame, one byte for each pixel, through the display function.

  /// Gives the image engine whatever has changed in the state. Every rendering begins with this.
  /// What cannot be applied is only logged.
  void applyDisplayTransforms(bool forDisplay);

  /// `pixels` is borrowed until the next rendering.
  StatusCondition renderDisplayImage(const uint8_t*& pixels, uint32_t& width, uint32_t& height);
  StatusCondition renderDisplayImageInto(std::span<std::byte> buffer);

  /// Draws the part of an activated overlay that lies within the image, with 8 or 12 bits: in bytes
  /// or in words. `bitmap` is borrowed until the next call; `left` and `top` count from 0.
  StatusCondition renderOverlayInLayer(size_t layer, size_t index, const void*& bitmap,
                                       uint32_t& width, uint32_t& height, uint32_t& left,
                                       uint32_t& top, bool& isROI, uint16_t& foreground,
                                       int bits = 8);

  /// For 8 or 12 bits, of which only 8 go through the display function; otherwise 0.
  uint16_t pvalueToDisplayValue(uint16_t pValue, int bits = 8);

  /// Replaces the preview by one that fits these limits. It follows all later changes, but keeps
  /// its scale. Attaching provides one with the constructor's limits, scaled when first needed.
  StatusCondition createPreview(uint32_t maxWidth, uint32_t maxHeight);
  void dropPreview();

  StatusCondition previewDimensions(uint32_t& width, uint32_t& height);
  StatusCondition previewImageWidth(uint32_t& width);
  StatusCondition previewImageHeight(uint32_t& height);
  uint32_t previewByteCount();
  StatusCondition renderPreview(std::span<std::byte> buffer);

  // The presentation LUT.

  StatusCondition setPresentationLutShape(PresentationLutType shape);

  /// IDENTITY, or INVERSE for a MONOCHROME1 image.
  StatusCondition resetPresentationLutShape();

  /// These keep the display inverted, or not: a LUT that would change that is stored inverted. One
  /// that cannot be read from `item` is replaced by IDENTITY.
  StatusCondition setPresentationLutTable(const DcmElement& descriptor, const DcmElement& data,
                                          const DcmElement& explanation);
  StatusCondition loadPresentationLut(const DcmItem& item);

  /// Whether the presentation LUT inverts: INVERSE, or a table whose first entry is the greater,
  /// however the state came to hold it.
  bool isDisplayInverted() const { return presentationLut_.isInverting(); }
  StatusCondition invertPresentationLut();

  // VOI.

  /// Null when none applies to the frame.
  const SoftcopyVoiItem* currentSoftcopyVoi() const;
  bool haveActiveVoiWindow() const;
  bool haveActiveVoiLut() const;
  std::string_view currentVoiDescription() const;
  StatusCondition currentWindowWidth(double& width) const;
  StatusCondition currentWindowCenter(double& center) const;

  /// What the image itself offers.
  size_t imageVoiWindowCount() const { return imageVoiWindows_.size(); }
  size_t imageVoiLutCount() const { return imageVoiLuts_.size(); }
  std::string_view imageVoiWindowExplanation(size_t index) const;
  std::string_view imageVoiLutExplanation(size_t index) const;
  StatusCondition selectImageVoiWindow(size_t index, ImageApplicability applicability);
  StatusCondition selectImageVoiLut(size_t index, ImageApplicability applicability);

  StatusCondition setVoiWindow(double center, double width, std::string_view description,
                               ImageApplicability applicability);
  StatusCondition setVoiLut(const DcmElement& descriptor, const DcmElement& data,
                            const DcmElement& explanation, ImageApplicability applicability);

  /// A gamma curve over the active window or, failing that, over `imageValueRange`. `gamma` must be
  /// above 0, and the range must have 2 to 65536 values.
  StatusCondition setGammaVoiLut(double gamma, ImageApplicability applicability);
  void deactivateVoi(ImageApplicability applicability);

  /// The modality values that the image could hold, and those that it does hold.
  StatusCondition imageValueRange(double& minimum, double& maximum) const;
  StatusCondition imageMinMaxPixelValue(double& minimum, double& maximum) const;

  // The displayed area. Asking gives a frame without one the whole image.

  DisplayedAreaSelection* currentDisplayedArea();

  /// As stored: the pixels that are top left and bottom right after rotation and flip.
  StatusCondition displayedAreaCorners(int32_t& topLeftX, int32_t& topLeftY, int32_t& bottomRightX,
                                       int32_t& bottomRightY);
  StatusCondition setStandardDisplayedArea(PresentationSizeMode mode, int32_t topLeftX,
                                           int32_t topLeftY, int32_t bottomRightX,
                                           int32_t bottomRightY, double magnification,
                                           ImageApplicability applicability);

  /// The edges in the image as it is stored, whatever the rotation and flip.
  StatusCondition displayedAreaBounds(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
  StatusCondition setDisplayedArea(PresentationSizeMode mode, int32_t left, int32_t top,
                                   int32_t right, int32_t bottom, double magnification,
                                   ImageApplicability applicability);

  PresentationSizeMode displayedAreaSizeMode();
  StatusCondition displayedAreaMagnification(double& magnification);
  bool hasDisplayedAreaPixelSpacing();
  StatusCondition displayedAreaPixelSpacing(double& x, double& y);
  double displayedAreaPixelAspectRatio();

  // Shutters. A geometric shutter switches the bitmap shutter off, and the other way round.

  void removeShutter(ShutterKind kind);
  StatusCondition setRectangularShutter(int32_t left, int32_t right, int32_t upper, int32_t lower);
  StatusCondition setCircularShutter(int32_t centerX, int32_t centerY, int32_t radius);

  /// Continues after `startPolygonalShutter`. Returning to the first vertex switches it on.
  StatusCondition addPolygonalShutterVertex(int32_t x, int32_t y);

  /// By the index of an overlay stored in the state. An activated one cannot become the shutter.
  bool isOverlaySuitableAsShutter(size_t index) const;
  StatusCondition useOverlayAsBitmapShutter(size_t index);

  // Layers and what is drawn on them; see `GraphicAnnotationList`.

  /// Also removes its annotations and activations.
  StatusCondition removeGraphicLayer(size_t layer);

  size_t textObjectCount(size_t layer) const;
  TextObjectItem* textObject(size_t layer, size_t index);
  TextObjectItem* addTextObject(size_t layer, ImageApplicability applicability);
  StatusCondition removeTextObject(size_t layer, size_t index);
  StatusCondition moveTextObject(size_t layer, size_t index, size_t newLayer,
                                 ImageApplicability applicability);

  size_t graphicObjectCount(size_t layer) const;
  GraphicObjectItem* graphicObject(size_t layer, size_t index);
  GraphicObjectItem* addGraphicObject(size_t layer, ImageApplicability applicability);
  StatusCondition removeGraphicObject(size_t layer, size_t index);
  StatusCondition moveGraphicObject(size_t layer, size_t index, size_t newLayer,
                                    ImageApplicability applicability);

  size_t imageCurveCount() const { return imageCurves_.size(); }
  const ImageCurve* imageCurve(size_t index) const { return imageCurves_.itemAt(index); }
  const ImageCurve* curveInLayer(size_t layer, size_t index) const;
  StatusCondition activateCurve(size_t layer, size_t curveIndex);

  // Overlays. One that is stored in the state hides the image's overlay of the same group, which
  // then does not count among the image overlays.

  std::string_view overlayInLayerLabel(size_t layer, size_t index) const;
  std::string_view overlayInLayerDescription(size_t layer, size_t index) const;
  bool overlayInLayerIsROI(size_t layer, size_t index) const;
  StatusCondition deactivateOverlay(size_t layer, size_t index);

  size_t imageOverlayCount() const;
  uint16_t imageOverlayGroup(size_t index) const;
  std::string_view imageOverlayLabel(size_t index) const;
  std::string_view imageOverlayDescription(size_t index) const;
  bool imageOverlayIsROI(size_t index) const;
  int32_t imageOverlayLayerIndex(size_t index) const;

  /// These refuse an overlay that is activated already, or is the bitmap shutter.
  StatusCondition activateImageOverlay(size_t layer, size_t index);
  StatusCondition activateStateOverlay(size_t layer, size_t index);

  /// Its activation, or its use as the bitmap shutter, goes with it.
  StatusCondition removeStateOverlay(size_t index);

  /// A `newGroup` of 0 leaves the choice to `findFreeOverlayGroup`.
  StatusCondition changeStateOverlayGroup(size_t index, uint16_t newGroup = 0);
  StatusCondition addImageOverlayToState(const DcmItem& image, uint16_t groupInImage,
                                         uint16_t newGroup = 0);

  /// `currentGroup` if an overlay of the state has it, else the first unused group, else the first
  /// that only the image uses, else 0.
  uint16_t findFreeOverlayGroup(uint16_t currentGroup = 0) const;

 private:
  /// What is still to be done to the planes that the state adds to the image.
  enum class OverlayState : uint8_t { rebuild = 0, prune = 1, upToDate = 2 };

  struct Size {
    uint32_t x = 0;
    uint32_t y = 0;
  };

  /// Pixels counted from 1, edges included. Turning corners from a file takes more than 32 bits.
  struct Area {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;

    int64_t width() const { return right - left + 1; }
    int64_t height() const { return bottom - top + 1; }
    bool operator==(const Area&) const = default;
  };

  /// A preview that is yet to be scaled. One side is 0, and follows from the other.
  struct PreviewPlan {
    Size size;
    double aspectRatio = 1;
  };

  /// All that is forgotten when the image is released.
  struct AttachedImage {
    DcmDataset* dataset = nullptr;
    Size size;
    uint32_t currentFrame = 0;
    bool monochrome1 = false;
    PlainString modality;
    PlainString sopClassUid;
    PlainString sopInstanceUid;

    // What the engine has been given. It borrows tables and planes from the state, so whatever
    // changes those must say so here.
    bool voiValid = false;
    bool presentationLutValid = false;
    OverlayState overlayState = OverlayState::rebuild;
    RotationCode appliedRotation = RotationCode::none;
    bool appliedFlip = false;

    /// The frame, and the displayed area within it, after rotation and flip.
    Size displaySize;
    Area area;
  };

  /// `readState` also follows the presentation LUT that it reads.
  using PresentationStateObject::readFromItem;

  void passLogOn() override;
  void contentDropped() override;

  std::unique_ptr<DiPictureHandle> openImage(DcmDataset& dataset) const;
  StatusCondition readImageAttributes(const DcmDataset& dataset);
  void forgetImage();
  void forgetInstalledState();
  StatusCondition adoptPresentationLut(StatusCondition result);
  StatusCondition keepInversion(bool wasInverted, const StatusCondition& change);

  bool hasImage() const { return image_.dataset != nullptr; }
  bool isTurnedSideways() const;
  uint32_t frameCount() const;
  uint32_t frameIndex() const { return image_.currentFrame - 1; }
  DiMonoImage& mono() const;

  void applyDisplayFunction(bool forDisplay);
  void applyVoi();
  void applyOverlays();
  void pruneOverlays();
  void rebuildOverlays();
  bool applyRotation(RotationCode rotation);
  bool applyFlip(bool flipped);
  Area areaInImage();
  void placeDisplayedArea();
  void requestOverlayPruning();
  void requestOverlayRebuild();

  bool planPreview(Size limit);
  DiPictureHandle* preview();

  bool overrideTableForPrint(bool renderInverseLut);
  bool renderArea(std::span<std::byte> buffer, Size size);
  bool renderCropped(std::span<std::byte> buffer, Size size);
  std::unique_ptr<DiPictureHandle> makeScaledFrame(Size size) const;

  bool canEditScope(ImageApplicability applicability) const;
  DisplayedAreaSelection* areaFor(ImageApplicability applicability);
  SoftcopyVoiItem& voiItemFor(ImageApplicability applicability);
  StatusCondition useGeometricShutter(ShutterKind kind);
  StatusCondition fillShutterValue();
  const DiOverlaySet* imagePlanes() const;
  StatusCondition activateOverlay(size_t layer, uint16_t group);

  const DisplayFunctions* displayFunctions_;
  Size minPrintResolution_;
  Size maxPrintResolution_;
  Size maxPreviewResolution_;

  /// The file or dataset, when it was handed over. The handles borrow from it.
  std::unique_ptr<DcmNode> ownedImage_;
  std::unique_ptr<DiPictureHandle> imageHandle_;
  std::unique_ptr<DiPictureHandle> previewHandle_;
  std::optional<PreviewPlan> previewPlan_;
  AttachedImage image_;

  ImageCurveList imageCurves_;
  ImageVoiLutList imageVoiLuts_;
  ImageVoiWindowList imageVoiWindows_;
};

}  // namespace zolpren
