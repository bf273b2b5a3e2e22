#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "print/job/annotation.h"
#include "print/job/film_box.h"
#include "print/job/image_box_list.h"
#include "print/job/job_identity.h"
#include "print/job/lut_list.h"

namespace zolpren {

class DiPictureHandle;
class PrintAssociationClient;
class RequestCheck;
struct PrinterEntry;

/// One print job: a film box with its image boxes, annotations and presentation LUTs. It is written
/// and read as a Stored Print object, sent to a printer, or built up from a client's requests.
///
/// An empty text means "none", and empties an attribute. A text that a getter returns is terminated
/// and lasts until that attribute changes. Densities are in hundredths of optical density, light in
/// cd/m². Copies are deep.
class StoredPrintObject : public LoggingObject {
 public:
  StoredPrintObject(uint16_t illumination, uint16_t reflectedLight,
                    std::string_view originator = {});

  /// Keeps only the log settings; even the constructor's values go.
  void resetAll();

  /// Makes the missing UIDs, with their dates and times, and gives a film without a layout one box.
  StatusCondition fillDefaults();

  // The job and its printer.

  StatusCondition assignOriginator(std::string_view text) { return originator_.setValueText(text); }
  StatusCondition assignDestinationAE(std::string_view text) {
    return destinationAE_.setValueText(text);
  }
  StatusCondition assignPrinterName(std::string_view text) {
    return printerName_.setValueText(text);
  }
  /// An empty UID is `DcmCondIllegalCall`.
  StatusCondition assignInstanceUID(std::string_view instanceUID);

  /// Drops the settings that were chosen for the last printer, in the image boxes too. A name or
  /// title that is not given stays.
  StatusCondition switchPrinter(std::optional<std::string_view> printerName,
                                std::optional<std::string_view> destinationAE);

  std::string_view originatorText() const { return originator_.text(); }
  std::string_view destinationAEText() const { return destinationAE_.text(); }
  std::string_view printerNameText() const { return printerName_.text(); }
  std::string_view studyUIDText() const { return identity_.studyUID.text(); }
  /// The object's own series, which is not that of its hardcopy images.
  std::string_view seriesUIDText() const { return identity_.seriesUID.text(); }
  std::string_view instanceUIDText() const { return identity_.instanceUID.text(); }

  // The film box.

  /// No columns or no rows is `DcmCondIllegalCall`.
  StatusCondition assignDisplayFormat(uint32_t columns, uint32_t rows) {
    return film_.assignLayout({columns, rows});
  }
  StatusCondition assignFilmSize(std::string_view text) {
    return film_.filmSize.setValueText(text);
  }
  StatusCondition assignMagnification(std::string_view text) {
    return film_.magnification.setValueText(text);
  }
  StatusCondition assignSmoothing(std::string_view text) {
    return film_.smoothing.setValueText(text);
  }
  StatusCondition assignConfigInfo(std::string_view text) {
    return film_.configInfo.setValueText(text);
  }
  StatusCondition assignResolution(std::string_view text) {
    return film_.resolution.setValueText(text);
  }
  StatusCondition assignBorderDensity(std::string_view text) {
    return film_.borderDensity.setValueText(text);
  }
  StatusCondition assignEmptyImageDensity(std::string_view text) {
    return film_.emptyImageDensity.setValueText(text);
  }
  /// See `assignDensity`.
  StatusCondition assignMaxDensity(std::string_view text) {
    return assignDensity(film_.maxDensity, text);
  }
  StatusCondition assignMinDensity(std::string_view text) {
    return assignDensity(film_.minDensity, text);
  }
  StatusCondition assignOrientation(FilmOrientationCode code);
  StatusCondition assignTrim(TrimCode code);
  /// For all image boxes, which receive it when the object is written.
  StatusCondition assignDecimateCrop(DecimateCropCode code);
  StatusCondition assignIllumination(uint16_t value);
  StatusCondition assignReflectedLight(uint16_t value);

  FilmLayout splitDisplayFormat() const { return film_.layout(log()); }
  uint32_t displayFormatColumns() const { return splitDisplayFormat().columns; }
  uint32_t displayFormatRows() const { return splitDisplayFormat().rows; }
  std::string_view filmSizeText() const { return film_.filmSize.text(); }
  std::string_view magnificationText() const { return film_.magnification.text(); }
  std::string_view smoothingText() const { return film_.smoothing.text(); }
  std::string_view configInfoText() const { return film_.configInfo.text(); }
  std::string_view resolutionText() const { return film_.resolution.text(); }
  std::string_view borderDensityText() const { return film_.borderDensity.text(); }
  std::string_view emptyImageDensityText() const { return film_.emptyImageDensity.text(); }
  PlainString maxDensityText() const { return film_.maxDensity.valueString(); }
  PlainString minDensityText() const { return film_.minDensity.valueString(); }
  /// 300 and 20 when the choice is left to the printer.
  uint16_t maxDensityNumber() const;
  uint16_t minDensityNumber() const;
  FilmOrientationCode orientationCode() const;
  TrimCode trimCode() const;
  uint16_t illuminationValue() const { return u16OrZero(film_.illumination); }
  uint16_t reflectedLightValue() const { return u16OrZero(film_.reflectedLight); }

  /// The P-value of 8, 12 or 16 bits that prints with this density (PS3.14 7.2). -1 for another
  /// depth, and when the film's densities or its light leave no range.
  int32_t densityToPValue(uint16_t density, int bits) const;

  // The film box's own presentation LUT. While there is one, it replaces those of the image boxes.

  const PresentationLut* filmBoxLut() const { return filmBoxLut_ ? &*filmBoxLut_ : nullptr; }
  /// Any type but IDENTITY and LIN OD is `DcmCondIllegalCall`, and changes nothing.
  StatusCondition assignFilmBoxLutShape(PresentationLutType type);
  /// After a failure there is none.
  StatusCondition loadFilmBoxLut(const DcmItem& dataset);
  StatusCondition clearFilmBoxLut();

  // Annotations.

  /// Leaves only this one, or none when its text is refused. Without the two texts the result is
  /// `DcmCondIllegalCall`, and nothing changes.
  StatusCondition replaceAnnotation(std::optional<std::string_view> formatID,
                                    std::optional<std::string_view> text, uint16_t position);
  void dropAnnotations();
  const StoredPrintAnnotationList& annotations() const { return annotations_; }

  // Image boxes. Indices count from 0; one past the end is `DcmCondIllegalCall`.

  /// Gives a hardcopy image the job's study and the series of its hardcopies, but no patient.
  StatusCondition putHardcopySeriesAttributes(DcmItem& dataset);

  /// Adds the box of such an image. `lut` may be null, and is copied as by `addUnlessEquivalent`.
  StatusCondition appendHardcopyImageBox(std::string_view retrieveAETitle,
                                         std::string_view imageUID, std::string_view requestedSize,
                                         std::string_view patientID, const PresentationLut* lut,
                                         bool invertLut);

  /// The same for any image.
  StatusCondition appendImageBox(std::string_view retrieveAETitle, std::string_view studyUID,
                                 std::string_view seriesUID, std::string_view imageClassUID,
                                 std::string_view imageUID, std::string_view requestedSize,
                                 std::string_view patientID, const PresentationLut* lut,
                                 bool invertLut);

  /// These also delete the LUTs that are no longer referred to. The last deletes the boxes of one
  /// film, and is `DcmCondIllegalCall` when its layout is not known.
  StatusCondition deleteImageBox(size_t index);
  StatusCondition deleteLeadingImageBoxes(size_t count);
  StatusCondition dropPrintedImageBoxes();

  size_t imageBoxCount() const { return imageBoxes_.size(); }
  StoredPrintImageBoxList& imageBoxes() { return imageBoxes_; }
  const StoredPrintImageBoxList& imageBoxes() const { return imageBoxes_; }

  StatusCondition imageBoxReference(size_t index, std::string_view& studyUID,
                                    std::string_view& seriesUID, std::string_view& imageUID) const {
    return imageBoxes_.imageReferenceAt(index, studyUID, seriesUID, imageUID);
  }
  StatusCondition assignImagePolarity(size_t index, std::string_view text) {
    return imageBoxes_.assignPolarityAt(index, text);
  }
  StatusCondition assignImageRequestedSize(size_t index, std::string_view text) {
    return imageBoxes_.assignRequestedSizeAt(index, text);
  }
  StatusCondition assignImageMagnification(size_t index, std::string_view text) {
    return imageBoxes_.assignMagnificationAt(index, text);
  }
  StatusCondition assignImageSmoothing(size_t index, std::string_view text) {
    return imageBoxes_.assignSmoothingAt(index, text);
  }
  StatusCondition assignImageConfigInfo(size_t index, std::string_view text) {
    return imageBoxes_.assignConfigInfoAt(index, text);
  }

  /// The listed LUT that the box refers to, or else the film box; null when there is none. A
  /// `filmBoxLut()` is in the list only after the object has been written and read back.
  const PresentationLut* lutForImageBox(size_t index) const;
  const StoredPrintPresentationLutList& presentationLuts() const { return luts_; }

  // The Stored Print object.

  /// Completes the job and writes it; one without image boxes is `DcmCondIllegalCall`.
  ///
  /// `limitToFilm` numbers the boxes from 1 and writes only those that fit on the film.
  /// `applyDecimateCrop` gives every box the film's code. `skipUnpositioned` leaves out the boxes
  /// without a position, where they would otherwise fail the write.
  StatusCondition writeToItem(DcmItem& dataset, bool withRequestedSize, bool limitToFilm,
                              bool applyDecimateCrop, bool skipUnpositioned);

  /// Replaces the job. After a failure it holds what was read until then.
  StatusCondition readFromItem(const DcmItem& dataset);

  static bool isImageStorageSopClass(std::string_view classUID);

  // The service user's steps, in the order of a job (PS3.4 annex H). A request that gets no answer,
  // or a status other than success or a warning, is `DcmCondIllegalCall`. So is a step that lacks
  // what an earlier one creates.

  /// Any answer will do.
  static StatusCondition scuQueryPrinter(PrintAssociationClient& client);

  /// Settles whether the printer or we apply the job's LUT, and whether images go with 12 bits or
  /// 8. The flags are the printer's, from the configuration. If the printer gives the LUT no UID,
  /// it is left to us.
  StatusCondition scuSendPresentationLut(PrintAssociationClient& client,
                                         bool presentationLutMatchRequired,
                                         bool presentationLutPrefersScpRendering,
                                         bool supports12Bit);

  /// `attributes` are those of the film session; the reference to the LUT may be added to them.
  StatusCondition scuCreateFilmSession(PrintAssociationClient& client, DcmDataset& attributes,
                                       bool presentationLutInFilmSession);

  /// Gives the image boxes and annotations the UIDs that the printer chose for them.
  StatusCondition scuCreateFilmBox(PrintAssociationClient& client,
                                   bool presentationLutInFilmSession);

  /// Renders and sends the first frame of `image`, which keeps the LUT and the polarity that it is
  /// given for that. It borrows the LUT's table from this object.
  StatusCondition scuSetImageBox(PrintAssociationClient& client, size_t index,
                                 DiPictureHandle& image, bool asMonochrome1) const;

  /// An annotation for which the printer has no box is left out, with a warning.
  StatusCondition scuSetAnnotationBox(PrintAssociationClient& client, size_t index) const;

  StatusCondition scuPrintFilmBox(PrintAssociationClient& client) const;
  StatusCondition scuPrintFilmSession(PrintAssociationClient& client) const;

  /// Deletes film box, film session and LUT on the printer, and forgets them even if that fails.
  /// The LUT stays known while there is no context for its class.
  StatusCondition scuDeleteObjects(PrintAssociationClient& client);

  /// The viewing conditions and, if it has been created, the reference to the printer's LUT.
  StatusCondition putLutReferenceForRequest(DcmDataset& dataset) const;

  // The provider's side, where each film box is one object. Requests are checked against the
  // printer's entry in the configuration; `providerLuts` are all that the client has created.
  //
  // False sets the status of `response`, and leaves no `responseData`. The values that were
  // received by then stay, so an update is best tried on a copy.

  /// `response` is an N-CREATE response that has the new film box's UID. The three elements say
  /// where the film and its images will be stored.
  bool scpCreateFilmBox(const ViewerConfiguration& configuration, std::string_view printerId,
                        const DcmDataset* request, DimseMessage& response,
                        std::unique_ptr<DcmDataset>& responseData, bool presentationLutNegotiated,
                        StoredPrintPresentationLutList& providerLuts,
                        std::string_view filmSessionUID, const DcmUIDElement& studyUID,
                        const DcmUIDElement& seriesUID, const DcmUIDElement& hardcopySeriesUID);

  /// `response` is an N-SET response.
  bool scpUpdateFilmBox(const ViewerConfiguration& configuration, std::string_view printerId,
                        const DcmDataset* request, DimseMessage& response,
                        std::unique_ptr<DcmDataset>& responseData, bool presentationLutNegotiated,
                        const StoredPrintPresentationLutList& providerLuts);

  bool filmBoxReferencesLut(std::string_view lutUID) const;

  /// The kind of the LUT that the film box refers to, which its images have to suit.
  LutDepthKind filmBoxLutDepthKind() const { return printer_.filmBoxLutDepthKind; }

  /// Before the film is stored: makes a copy of the LUT that it refers to the only one of its list.
  /// A reference that cannot be resolved is dropped.
  void adoptReferencedLut(const StoredPrintPresentationLutList& providerLuts);

  /// For a film whose LUT and viewing conditions came with its film session.
  void assignFilmBoxLutContext(const DcmUShortElement& illumination,
                               const DcmUShortElement& reflectedLight,
                               const DcmUIDElement& lutReference, LutDepthKind depthKind);

 protected:
  void passLogOn() override;

 private:
  /// What exists on the printer, and how images travel there.
  struct PrinterSideState {
    PlainString filmSessionInstanceUID;
    PlainString filmBoxInstanceUID;
    PlainString presentationLutInstanceUID;
    bool transmit12Bit = true;
    bool printerAppliesLut = false;
    LutDepthKind filmBoxLutDepthKind = LutDepthKind::other;
  };

  void purgeLuts();

  StatusCondition writeFilmBox(DcmItem& dataset);
  StatusCondition putFilmBoxLutReference(DcmItem& item) const;
  StatusCondition writeLuts(DcmItem& dataset) const;
  StatusCondition writeCapabilities(DcmItem& dataset, uint64_t boxLimit) const;
  StatusCondition writePrinter(DcmItem& dataset) const;

  StatusCondition readFilmBox(const DcmItem& dataset);
  StatusCondition checkAfterReading() const;
  StatusCondition readPrinter(const DcmItem& dataset);

  StatusCondition takeBoxUIDs(const DcmItem& reply);
  void renderLutInto(DiPictureHandle& image, size_t index) const;

  bool takeNewFilmSettings(RequestCheck& check, const PrinterEntry& printer);
  bool takeNewLutContext(RequestCheck& check, const StoredPrintPresentationLutList& providerLuts);
  bool takeLutReference(RequestCheck& check, const StoredPrintPresentationLutList& providerLuts);
  bool updateLutContext(RequestCheck& check, const PrinterEntry& printer,
                        const StoredPrintPresentationLutList& providerLuts, DcmItem& reply);
  StatusCondition referToDefaultLut(StoredPrintPresentationLutList& providerLuts);

  PrintJobIdentity identity_;
  DcmAppEntityElement originator_{tag::Originator};
  DcmAppEntityElement destinationAE_{tag::DestinationAE};
  DcmLongStringElement printerName_{tag::PrinterName};

  FilmBoxAttributes film_;
  DecimateCropCode decimateCrop_ = DecimateCropCode::unspecified;
  std::optional<PresentationLut> filmBoxLut_;

  StoredPrintImageBoxList imageBoxes_;
  StoredPrintAnnotationList annotations_;
  StoredPrintPresentationLutList luts_;

  PrinterSideState printer_;
};

}  // namespace zolpren
