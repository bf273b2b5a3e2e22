#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "print/job/print_codes.h"
#include "pstate/lut/presentation_lut.h"

namespace zolpren {

class DcmDataset;
class StoredPrintPresentationLutList;
class ViewerConfiguration;
struct DimseMessage;

/// One place on a film: the stored image that goes there, and how it is to be printed.
///
/// An empty text means "none". A text that a getter returns lasts until that attribute changes.
class StoredPrintImageBox : public LoggingObject {
 public:
  /// Keeps only the log settings.
  void clear();

  /// Makes this the box of an image. Without one of the first six texts the result is
  /// `DcmCondIllegalCall`, and nothing changes.
  StatusCondition assignContent(std::string_view instanceUID, std::string_view retrieveAETitle,
                                std::string_view studyUID, std::string_view seriesUID,
                                std::string_view imageClassUID, std::string_view imageUID,
                                std::string_view requestedSize, std::string_view patientID,
                                std::string_view lutUID);

  /// Says where the image that the provider is yet to receive will be found.
  StatusCondition assignFilmBoxContext(const DcmUIDElement& studyUID,
                                       const DcmUIDElement& seriesUID,
                                       std::string_view retrieveAETitle);

  /// An empty UID is `DcmCondIllegalCall`.
  StatusCondition assignInstanceUID(std::string_view instanceUID);

  /// "NORMAL", "REVERSE" or none. Any other text is `DcmCondIllegalCall` and changes nothing.
  StatusCondition assignPolarity(std::string_view text);

  StatusCondition assignRequestedSize(std::string_view text);
  StatusCondition assignMagnification(std::string_view text);
  StatusCondition assignSmoothing(std::string_view text);
  StatusCondition assignConfigInfo(std::string_view text);
  StatusCondition assignDecimateCrop(DecimateCropCode code);

  /// The settings whose terms belong to one printer: magnification, smoothing and configuration.
  bool hasPrintSettings() const;
  StatusCondition clearPrintSettings();

  std::string_view instanceUIDText() const { return instanceUID_.text(); }
  std::string_view polarityText() const { return polarity_.text(); }
  std::string_view requestedSizeText() const { return requestedSize_.text(); }
  std::string_view magnificationText() const { return magnification_.text(); }
  std::string_view smoothingText() const { return smoothing_.text(); }
  std::string_view configInfoText() const { return configInfo_.text(); }
  std::string_view lutInstanceUIDText() const { return lutReference_.text(); }
  std::string_view referencedSopClassText() const { return imageClassUID_.text(); }
  DecimateCropCode decimateCropCode() const;

  /// Counted from 1; 0 when the box has none.
  uint16_t positionValue() const { return u16OrZero(position_); }

  StatusCondition imageReference(std::string_view& studyUID, std::string_view& seriesUID,
                                 std::string_view& imageUID) const;

  /// Whether the image that the provider received, if any, suits a presentation LUT of that kind.
  bool matchesLutDepth(LutDepthKind kind) const;

  // The item of a Stored Print object.

  /// What is absent keeps its value. A LUT reference must name one of `luts`.
  StatusCondition readFromItem(const DcmItem& item, const StoredPrintPresentationLutList& luts);

  /// Gives the box an instance UID if it has none and, with `renumber`, the position. An incomplete
  /// box is `DcmCondTagNotFound`; with `ignoreEmpty`, one without a position passes unchecked.
  StatusCondition prepareForWriting(bool renumber, uint16_t position, bool ignoreEmpty);

  StatusCondition writeToItem(DcmItem& item, bool withRequestedSize, bool withLutReference) const;
  StatusCondition writeLutReference(DcmItem& item) const;

  // The N-SET of a Basic Grayscale Image Box (PS3.4 H.4.3.1).

  /// All of the request but the image.
  StatusCondition writeSetAttributes(DcmItem& request) const;

  /// The provider's side: checks `request` against the printer's entry in the configuration and
  /// takes it over. `image` becomes a Hardcopy Grayscale image for the caller to store, to which
  /// the box then refers. With `checkLut` it has to suit a LUT of `lutKind`, if the printer says
  /// so.
  ///
  /// False sets the status of the N-SET `response`, and leaves no `responseData`. What was taken
  /// over by then stays, so work on a copy of the box.
  bool scpUpdateImageBox(const ViewerConfiguration& configuration, std::string_view printerId,
                         const DcmDataset* request, DimseMessage& response,
                         std::unique_ptr<DcmDataset>& responseData, DcmDataset& image,
                         LutDepthKind lutKind, bool checkLut);

  /// The part of that which concerns the item of the BasicGrayscaleImageSequence.
  bool scpStoreHardcopyImage(const ViewerConfiguration& configuration, std::string_view printerId,
                             const DcmItem* item, DimseMessage& response, DcmDataset& image,
                             LutDepthKind lutKind, bool checkLut);

 private:
  enum class ImageDepth : int32_t { none = 0, eightBit = 1, twelveBit = 2 };

  static AttributeTable<StoredPrintImageBox> boxAttributes();
  static AttributeTable<StoredPrintImageBox> imageAttributes();

  StatusCondition readImageReference(const DcmItem& item);
  StatusCondition checkAfterReading() const;
  StatusCondition identifyHardcopyImage(DcmDataset& image);

  DcmUIDElement instanceUID_{tag::SOPInstanceUID};
  DcmUShortElement position_{tag::ImageBoxPosition};
  DcmCodeStringElement polarity_{tag::Polarity};
  DcmCodeStringElement magnification_{tag::MagnificationType};
  DcmShortTextElement configInfo_{tag::ConfigurationInformation};
  DcmCodeStringElement smoothing_{tag::SmoothingType};
  DcmDecimalStringElement requestedSize_{tag::RequestedImageSize};
  DcmCodeStringElement decimateCrop_{tag::RequestedDecimateCropBehavior};

  DcmAppEntityElement retrieveAETitle_{tag::RetrieveAETitle};
  DcmUIDElement imageClassUID_{tag::ReferencedSOPClassUID};
  DcmUIDElement imageUID_{tag::ReferencedSOPInstanceUID};
  DcmUIDElement studyUID_{tag::StudyInstanceUID};
  DcmUIDElement seriesUID_{tag::SeriesInstanceUID};
  DcmIntegerStringElement frameNumber_{tag::ReferencedFrameNumber};
  DcmLongStringElement patientID_{tag::PatientID};

  DcmUIDElement lutReference_{tag::ReferencedSOPInstanceUID};
  ImageDepth imageDepth_ = ImageDepth::none;
};

}  // namespace zolpren
