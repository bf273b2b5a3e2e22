#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/uid/uids.h"
#include "pstate/graphics/activation_layer.h"
#include "pstate/graphics/graphic_annotation.h"
#include "pstate/graphics/graphic_layer.h"
#include "pstate/graphics/presentation_overlay.h"
#include "pstate/lut/presentation_lut.h"
#include "pstate/refs/displayed_area.h"
#include "pstate/refs/referenced_series.h"
#include "pstate/refs/softcopy_voi.h"
#include "pstate/state/display_shutters.h"
#include "pstate/state/modality_lut_module.h"
#include "pstate/state/state_identity.h"

namespace zolpren {

/// The single-byte character sets without code extensions (PS3.3 C.12.1.1.2).
enum class CharacterSetCode : int32_t {
  ascii = 0,
  latin1 = 1,
  latin2 = 2,
  latin3 = 3,
  latin4 = 4,
  latin5 = 5,
  cyrillic = 6,
  arabic = 7,
  greek = 8,
  hebrew = 9,
  japanese = 10,
  other = 11,
};

enum class Photometry : uint8_t { normal, inverse, notMonochrome };

/// An image that does not name exactly one interpretation gets the benefit of the doubt.
Photometry photometryOf(const DcmItem& image);

/// A Grayscale Softcopy Presentation State (PS3.3 A.33.1). It holds copies of all that it reads, so
/// no dataset has to outlive it.
///
/// An empty text means "none". Texts that are handed out are borrowed until their attribute
/// changes. Refused input is `DcmCondIllegalCall`; reasons are printed only when the log is
/// verbose.
class PresentationStateObject : public LoggingObject {
 public:
  /// An empty state with a new instance UID.
  PresentationStateObject();
  PresentationStateObject(const PresentationStateObject&) = default;
  PresentationStateObject(PresentationStateObject&&) = default;

  /// Drops everything but the log settings, the instance UID included. `readFromItem` and
  /// `deriveFromImage` begin with it.
  void clear();

  /// Replaces the content by that of a dataset, and checks it. A failure leaves what was read.
  StatusCondition readFromItem(const DcmItem& dataset);

  /// Replaces the content by a state that shows all of a monochrome image as its own attributes
  /// ask. The last three say where the image can be retrieved. A failure leaves what was derived.
  StatusCondition deriveFromImage(
      const DcmItem& image, OverlayActivationMode overlayMode = OverlayActivationMode::copyOverlays,
      VoiActivationMode voiMode = VoiActivationMode::voiPreferLut, bool curveActivation = true,
      bool shutterActivation = true, bool presentationLutActivation = true,
      GraphicLayeringMode layering = GraphicLayeringMode::separateLayers,
      std::string_view retrieveAETitle = {}, std::string_view fileSetID = {},
      std::string_view fileSetUID = {});

  /// Changes the state too: it begins with `dropUnusedLayers` and `fillDefaults`. Consistency is
  /// not checked.
  StatusCondition writeToItem(DcmItem& dataset, bool replaceSOPInstanceUID);

  /// Gives every attribute that writing may need, and that is empty, a value.
  StatusCondition fillDefaults(bool replaceSOPInstanceUID);

  // Identity.

  /// Returns the new UID, or nothing on failure. An instance creation date and time are kept.
  std::string_view renewInstanceUID();

  static constexpr std::string_view sopClassUIDText() {
    return uid::GrayscaleSoftcopyPresentationStateStorage;
  }
  std::string_view instanceUIDText() const { return identity_.sOPInstanceUID.text(); }
  std::string_view studyUIDText() const { return identity_.studyInstanceUID.text(); }
  std::string_view patientIDText() const { return identity_.patientID.text(); }

  std::string_view labelText() const { return identity_.presentationLabel.text(); }
  std::string_view descriptionText() const { return identity_.presentationDescription.text(); }
  std::string_view creatorsNameText() const { return identity_.presentationCreatorsName.text(); }
  StatusCondition assignLabel(std::string_view label);
  StatusCondition assignDescription(std::string_view description);
  StatusCondition assignCreatorsName(std::string_view name);

  /// The code goes by the first value alone. Assigning converts no text, and refuses `other`.
  CharacterSetCode charsetCode() const;
  std::string_view charsetText() const { return identity_.specificCharacterSet.text(); }
  StatusCondition assignCharset(CharacterSetCode code);

  // The images that the state covers. All are of its study, and of one SOP class.

  /// `frames` are numbers separated by backslashes; none means the whole image.
  StatusCondition referenceImageByUID(GivenUID studyUID, GivenUID seriesUID, GivenUID classUID,
                                      GivenUID instanceUID, std::string_view frames = {},
                                      std::string_view retrieveAETitle = {},
                                      std::string_view fileSetID = {},
                                      std::string_view fileSetUID = {});

  /// References all frames of the image, and gives it a displayed area.
  StatusCondition referenceImage(const DcmItem& image, std::string_view retrieveAETitle = {},
                                 std::string_view fileSetID = {}, std::string_view fileSetUID = {});

  /// An image of the study that is not referenced is no error.
  StatusCondition removeImageReferenceByUID(GivenUID studyUID, GivenUID seriesUID,
                                            GivenUID instanceUID);
  StatusCondition removeImageReference(const DcmItem& image);

  size_t countReferencedImages() const { return referencedSeriesList_.numberOfImages(); }
  StatusCondition fetchReferencedImage(size_t index, PlainString& studyUID, PlainString& seriesUID,
                                       PlainString& classUID, PlainString& instanceUID,
                                       PlainString& frames, PlainString& retrieveAETitle,
                                       PlainString& fileSetID, PlainString& fileSetUID) const;

  /// Selects the whole of the image, in all its frames, scaled to fit.
  StatusCondition makeDisplayedAreaForImage(const DcmItem& image);

  // Grayscale and geometry.

  const PresentationLut& presentationLut() const { return presentationLut_; }

  /// The flip is horizontal and follows the rotation. The setters keep the corners of the displayed
  /// areas in step.
  RotationCode rotationCode() const;
  bool isFlipped() const { return saysYes(imageHorizontalFlip_); }
  StatusCondition assignRotation(RotationCode rotation);
  StatusCondition assignFlip(bool flipped);

  // Shutters, in image pixels counted from 1. What cannot be read is 0.

  bool hasShutter(ShutterKind kind) const { return shutters_.uses(kind); }

  int32_t shutterLeftEdge() const { return s32OrZero(shutters_.shutterLeftVerticalEdge); }
  int32_t shutterRightEdge() const { return s32OrZero(shutters_.shutterRightVerticalEdge); }
  int32_t shutterUpperEdge() const { return s32OrZero(shutters_.shutterUpperHorizontalEdge); }
  int32_t shutterLowerEdge() const { return s32OrZero(shutters_.shutterLowerHorizontalEdge); }

  int32_t circularShutterCenterX() const { return s32OrZero(shutters_.centerOfCircularShutter, 1); }
  int32_t circularShutterCenterY() const { return s32OrZero(shutters_.centerOfCircularShutter, 0); }
  int32_t circularShutterRadius() const { return s32OrZero(shutters_.radiusOfCircularShutter); }

  size_t polygonVertexCount() const;
  StatusCondition polygonVertex(size_t index, int32_t& x, int32_t& y) const;

  /// Switches the polygonal shutter off, and makes this its only vertex.
  StatusCondition startPolygonalShutter(int32_t x, int32_t y);

  /// The P-value of what the shutters hide.
  uint16_t shutterPresentationValue() const {
    return u16OrZero(shutters_.shutterPresentationValue);
  }
  StatusCondition assignShutterPresentationValue(uint16_t value);

  // Graphic layers, by their position; see `GraphicLayerList`.

  size_t graphicLayerCount() const;
  std::string_view graphicLayerName(size_t layer) const;
  int32_t graphicLayerIndex(std::string_view name) const;
  std::string_view graphicLayerDescription(size_t layer) const;
  StatusCondition assignGraphicLayerDescription(size_t layer, std::string_view description);

  bool graphicLayerHasRecommendedDisplayValue(size_t layer) const;
  StatusCondition graphicLayerRecommendedGray(size_t layer, uint16_t& gray) const;
  StatusCondition graphicLayerRecommendedRGB(size_t layer, uint16_t& red, uint16_t& green,
                                             uint16_t& blue) const;
  StatusCondition assignGraphicLayerRecommendedGray(size_t layer, uint16_t gray);
  StatusCondition assignGraphicLayerRecommendedRGB(size_t layer, uint16_t red, uint16_t green,
                                                   uint16_t blue);
  void removeGraphicLayerRecommendedDisplayValue(size_t layer, bool rgb, bool gray);

  StatusCondition appendGraphicLayer(std::string_view name, std::string_view description = {});
  void renumberGraphicLayers();
  StatusCondition moveGraphicLayerToFront(size_t layer);
  StatusCondition moveGraphicLayerToBack(size_t layer);
  StatusCondition exchangeGraphicLayers(size_t first, size_t second);

  /// Also renames it in the activations and annotations.
  StatusCondition renameGraphicLayer(size_t layer, std::string_view name);

  /// Deletes the annotations without objects, and then the layers on which nothing is drawn.
  void dropUnusedLayers();

  // The curves and overlays that are activated on a layer, by their position within it.

  size_t curveCountInLayer(size_t layer) const;
  size_t overlayCountInLayer(size_t layer) const;

  /// 0 when there is none.
  uint16_t overlayGroupInLayer(size_t layer, size_t index) const;

  StatusCondition removeCurveFromLayer(size_t layer, size_t index);
  StatusCondition moveCurveToLayer(size_t layer, size_t index, size_t newLayer);
  StatusCondition moveOverlayToLayer(size_t layer, size_t index, size_t newLayer);

  // The overlays stored in the state. Past the end these give 0, nothing, false or `kNoLayer`.

  size_t stateOverlayCount() const { return overlayList_.overlayCount(); }
  uint16_t stateOverlayGroup(size_t index) const;
  std::string_view stateOverlayLabel(size_t index) const;
  std::string_view stateOverlayDescription(size_t index) const;
  bool stateOverlayIsROI(size_t index) const;
  int32_t stateOverlayLayerIndex(size_t index) const;
  bool stateOverlayIsBitmapShutter(size_t index) const;

 protected:
  /// Through a reference to the base, assigning would replace what a derived class has lent out
  /// behind its back.
  PresentationStateObject& operator=(const PresentationStateObject&) = default;
  PresentationStateObject& operator=(PresentationStateObject&&) = default;

  /// For a frame to which no displayed area applies: as `makeDisplayedAreaForImage`, but where
  /// other frames of the image have their own areas, the new one is for this frame alone.
  StatusCondition makeDisplayedAreaForFrame(const DcmItem& image, uint32_t frame);

  void passLogOn() override;

  /// Called at the end of `clear`, whichever way it was reached: the tables and overlays that were
  /// handed out before are gone.
  virtual void contentDropped() {}

  StateIdentity identity_;
  ReferencedSeriesList referencedSeriesList_;

  ModalityLutModule modality_;
  SoftcopyVoiList softcopyVoiList_;
  PresentationLut presentationLut_;

  DisplayShutters shutters_;
  DisplayedAreaSelectionList displayedAreaSelectionList_;

  PresentationOverlayList overlayList_;
  ActivationLayerList activationList_;
  GraphicAnnotationList graphicAnnotationList_;
  GraphicLayerList graphicLayerList_;

 private:
  StatusCondition readContent(const DcmItem& dataset);
  StatusCondition readModules(const DcmItem& dataset);
  StatusCondition readLists(const DcmItem& dataset);
  StatusCondition checkModules();
  StatusCondition checkBitmapShutter() const;

  StatusCondition copyModulesOfImage(const DcmItem& image, OverlayActivationMode overlayMode,
                                     bool shutterActivation);
  StatusCondition derivePresentationLut(const DcmItem& image, bool inverse, bool takeShape);

  StatusCondition writeLists(DcmItem& dataset);

  StatusCondition selectWholeImage(const DcmItem& image, uint32_t frame,
                                   ImageApplicability applicability);
  StatusCondition moveActivation(size_t layer, size_t index, size_t newLayer, bool curve);

  DcmUShortElement imageRotation_{tag::ImageRotation};
  DcmCodeStringElement imageHorizontalFlip_{tag::ImageHorizontalFlip};
};

}  // namespace zolpren
