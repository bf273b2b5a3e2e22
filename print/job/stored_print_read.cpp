// Reading a Stored Print object.

#include <algorithm>

#include "data/uid/uids.h"
#include "print/job/references.h"
#include "print/job/required_attributes.h"
#include "print/job/stored_print.h"

namespace zolpren {
namespace {

// SOP classes that count as images in a job's capabilities. The lookup is a plain search for equal
// text, so the order has no meaning. An image class left out here makes checkCapabilities reject a
// Stored Print that refers to it, unless it is one of the other classes accepted there.
constexpr std::string_view kImageStorageClasses[] = {
    uid::CTImageStorage,
    uid::ComputedRadiographyImageStorage,
    uid::DigitalIntraOralXRayImageStorageForPresentation,
    uid::DigitalIntraOralXRayImageStorageForProcessing,
    uid::DigitalMammographyXRayImageStorageForPresentation,
    uid::DigitalMammographyXRayImageStorageForProcessing,
    uid::DigitalXRayImageStorageForPresentation,
    uid::DigitalXRayImageStorageForProcessing,
    uid::EnhancedCTImageStorage,
    uid::EnhancedMRImageStorage,
    uid::EnhancedXAImageStorage,
    uid::EnhancedXRFImageStorage,
    uid::HardcopyColorImageStorage,
    uid::HardcopyGrayscaleImageStorage,
    uid::MRImageStorage,
    uid::MultiframeGrayscaleByteSecondaryCaptureImageStorage,
    uid::MultiframeGrayscaleWordSecondaryCaptureImageStorage,
    uid::MultiframeSingleBitSecondaryCaptureImageStorage,
    uid::MultiframeTrueColorSecondaryCaptureImageStorage,
    uid::NuclearMedicineImageStorage,
    uid::OphthalmicPhotography16BitImageStorage,
    uid::OphthalmicPhotography8BitImageStorage,
    uid::PETCurveStorage,
    uid::PETImageStorage,
    uid::RETIRED_NuclearMedicineImageStorage,
    uid::RETIRED_UltrasoundImageStorage,
    uid::RETIRED_UltrasoundMultiframeImageStorage,
    uid::RETIRED_VLImageStorage,
    uid::RETIRED_VLMultiFrameImageStorage,
    uid::RETIRED_XRayAngiographicBiPlaneImageStorage,
    uid::RTImageStorage,
    uid::SecondaryCaptureImageStorage,
    uid::UltrasoundImageStorage,
    uid::UltrasoundMultiframeImageStorage,
    uid::VLEndoscopicImageStorage,
    uid::VLMicroscopicImageStorage,
    uid::VLPhotographicImageStorage,
    uid::VLSlideCoordinatesMicroscopicImageStorage,
    uid::VideoEndoscopicImageStorage,
    uid::VideoMicroscopicImageStorage,
    uid::VideoPhotographicImageStorage,
    uid::XRayAngiographicImageStorage,
    uid::XRayFluoroscopyImageStorage,
};

/// What a job may ask of a printer beside film box, image box and images.
constexpr std::string_view kOptionalCapabilities[] = {
    uid::PrinterSOPClass,
    uid::BasicFilmSessionSOPClass,
    uid::PresentationLUTSOPClass,
    uid::BasicAnnotationBoxSOPClass,
};

// Both expectations are tested before the result is returned, so a wrong class does not keep the
// modality from being looked at.
StatusCondition checkClassAndModality(const DcmItem& dataset, const LogSettings& log) {
  AttributeChecker check(log);
  check.expect(dataset.valueString(tag::SOPClassUID) == uid::StoredPrintStorage,
               "SOP Class UID does not match StoredPrintStorage");
  check.expect(dataset.containsTagWithValue(tag::Modality),
               "Modality missing or empty in Stored Print");
  return check.result();
}

StatusCondition checkCapabilities(const DcmItem& dataset, const LogSettings& log) {
  const DcmSequenceOfItems* sequence = nullptr;
  RETURN_IF_BAD(findOptionalSequence(dataset, tag::PrintManagementCapabilitiesSequence, sequence));
  // A good status with a null pointer means the sequence is absent. The search treats that as
  // acceptable, but a Stored Print must have the sequence, so it becomes an error here.
  if (!sequence) {
    log.print("Error: PrintManagementCapabilitiesSequence not found");
    return DcmCondTagNotFound;
  }

  // Works in two rounds: first each item must name a known class, then the classes a job cannot do
  // without must have turned up. Items may come in any order and may repeat, as they merely set
  // flags.
  AttributeChecker check(log, "", " in PrintManagementCapabilitiesSequence");
  bool hasFilmBox = false;
  bool hasImageBox = false;
  bool hasImages = false;
  for (const DcmItem& item : *sequence) {
    const PlainString classUID = item.valueString(tag::ReferencedSOPClassUID);
    if (classUID == uid::BasicFilmBoxSOPClass) {
      hasFilmBox = true;
    } else if (classUID == uid::BasicGrayscaleImageBoxSOPClass) {
      hasImageBox = true;
    } else if (StoredPrintObject::isImageStorageSopClass(classUID)) {
      hasImages = true;
    } else if (std::ranges::count(kOptionalCapabilities, classUID.view()) == 0) {
      // The loop goes on after an unsupported class, so the items behind it are still examined.
      check.fail("Unsupported SOP Class UID");
    }
  }
  // An unsupported class ends the check here, before the search for missing ones.
  RETURN_IF_BAD(check.result());

  // For example, a sequence with just the film box and grayscale image box classes passes the loop
  // but fails here, because hasImages is still false.
  check.expect(hasFilmBox, "Film Box SOP Class not referenced");
  check.expect(hasImageBox, "Basic Grayscale Image Box SOP Class not referenced");
  check.expect(hasImages, "No Image Storage SOP Class referenced");
  return check.result();
}

}  // namespace

bool StoredPrintObject::isImageStorageSopClass(std::string_view classUID) {
  return std::ranges::count(kImageStorageClasses, classUID) != 0;
}

// Replaces the whole content of the object. The first step that fails after the identity ends the
// reading, and what was read up to then stays in the object, so callers should not use it after a
// bad status.
StatusCondition StoredPrintObject::readFromItem(const DcmItem& dataset) {
  resetAll();
  StatusCondition result = checkClassAndModality(dataset, log());
  // The identity is read even when the class or modality was wrong; the earlier failure then
  // remains the one returned.
  result.keepFirstFailure(identity_.readFromItem(dataset));
  RETURN_IF_BAD(result);

  // The LUTs must be read before the film box and the image boxes, because both of those are given
  // luts_ to work out their LUT references.
  RETURN_IF_BAD(luts_.readFromItem(dataset));
  RETURN_IF_BAD(readFilmBox(dataset));
  RETURN_IF_BAD(imageBoxes_.readFromItem(dataset, luts_));
  RETURN_IF_BAD(annotations_.readFromItem(dataset));
  // Judges members filled by the steps above, so it cannot move up.
  RETURN_IF_BAD(checkAfterReading());
  RETURN_IF_BAD(checkCapabilities(dataset, log()));
  return readPrinter(dataset);
}

StatusCondition StoredPrintObject::readFilmBox(const DcmItem& dataset) {
  const DcmItem* item = nullptr;
  StatusCondition found =
      findOptionalItem(dataset, tag::FilmBoxContentSequence, ItemCount::exactlyOne, item);
  if (found == DcmCondTagNotFound) {
    log().print("Error: found FilmBoxContentSequence in Stored Print with number of items != 1");
  }
  // Without an item the search status decides. If that is good, reading goes on and the check of
  // displayFormat in checkAfterReading has to notice the gap.
  if (!item) return found;

  RETURN_IF_BAD(film_.readFromItem(*item));
  return readStoredLutReference(*item, film_.lutReference, luts_, log(), "FilmBoxContentSequence");
}

StatusCondition StoredPrintObject::checkAfterReading() const {
  AttributeChecker check(log(), "", " in Stored Print", DcmCondTagNotFound);
  requireOneValueEach(check, {&identity_.studyUID, &identity_.seriesUID, &identity_.instanceUID});
  // Unlike the three UIDs, a patient name that is missing or has several values is logged but does
  // not fail the reading.
  if (!hasValues(identity_.patientName, 1)) {
    log().print("Warning: PatientsName missing or incorrect in Stored Print");
  }
  requireOneValueEach(check, {&film_.displayFormat});
  check.expect(!imageBoxes_.empty(), "ImageBoxContentSequence missing or empty");
  return check.result();
}

StatusCondition StoredPrintObject::readPrinter(const DcmItem& dataset) {
  const DcmItem* item = nullptr;
  // A missing or empty printer sequence is tolerated, but an item that is there and cannot be read
  // fails the whole reading. An empty printer name merely gives a warning.
  if (dataset.findSequenceItem(tag::PrinterCharacteristicsSequence, item).good()) {
    RETURN_IF_BAD(readAttributes(*item, originator_, destinationAE_, printerName_));
  }
  if (printerName_.isEmpty()) {
    log().print("Warning: PrinterName missing or incorrect in PrinterCharacteristicsSequence");
  }
  return StatusNormal;
}

}  // namespace zolpren
