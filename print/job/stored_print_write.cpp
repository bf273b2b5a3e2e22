// Writing a print job as a Stored Print object.

#include <utility>

#include "data/uid/uid_generator.h"
#include "print/job/references.h"
#include "print/job/stored_print.h"
#include "pstate/common/presentation_helpers.h"

namespace zolpren {

// Fills in defaults and prepares the image boxes before anything is put in the dataset. The object
// itself changes too, so this is not a const operation. A failure part way leaves the dataset
// partly written.
StatusCondition StoredPrintObject::writeToItem(DcmItem& dataset, bool withRequestedSize,
                                               bool limitToFilm, bool applyDecimateCrop,
                                               bool skipUnpositioned) {
  RETURN_IF_BAD(fillDefaults());
  if (applyDecimateCrop) RETURN_IF_BAD(imageBoxes_.assignDecimateCropAll(decimateCrop_));
  RETURN_IF_BAD(imageBoxes_.prepareForWriting(limitToFilm, skipUnpositioned));

  RETURN_IF_BAD(identity_.writeToItem(dataset));
  // Must come before writeLuts: it gives the film box LUT the instance UID under which writeLuts
  // then stores it.
  RETURN_IF_BAD(writeFilmBox(dataset));
  RETURN_IF_BAD(putStringElement(dataset, tag::SOPClassUID, uid::StoredPrintStorage));
  RETURN_IF_BAD(putStringElement(dataset, tag::Modality, "STORED_PRINT"));

  const FilmLayout layout = splitDisplayFormat();
  // The same limit goes to the image boxes and to the capabilities, so both cover the same boxes.
  // With limitToFilm and a valid layout of 6 boxes it is 6; with an invalid layout there is no
  // limit.
  const uint64_t boxLimit =
      limitToFilm && layout.isValid() ? layout.boxCount() : StoredPrintImageBoxList::kNoLimit;
  RETURN_IF_BAD(writeLuts(dataset));
  // With a film box LUT, writeLuts leaves out the LUTs in luts_, so image box references to them
  // would point to nothing in the dataset.
  RETURN_IF_BAD(imageBoxes_.writeToItem(dataset, withRequestedSize, boxLimit, skipUnpositioned,
                                        /*withLutReference=*/!filmBoxLut_));
  RETURN_IF_BAD(annotations_.writeToItem(dataset));
  RETURN_IF_BAD(writeCapabilities(dataset, boxLimit));
  return writePrinter(dataset);
}

StatusCondition StoredPrintObject::writeFilmBox(DcmItem& dataset) {
  if (filmBoxLut_) {
    // The LUT gets a fresh UID at each writing, and the film box reference is set to match it.
    const PlainString lutUID = createUniqueUID();
    RETURN_IF_BAD(filmBoxLut_->assignInstanceUID(lutUID));
    RETURN_IF_BAD(film_.lutReference.setValueText(lutUID));
  }

  DcmItem item;
  RETURN_IF_BAD(film_.writeSettings(item));
  RETURN_IF_BAD(insertCopyIfSet(item, film_.annotationFormat));
  // Illumination and reflected light are written just when the job has a LUT, be it for the film
  // box or in luts_.
  if (filmBoxLut_ || !luts_.empty()) {
    RETURN_IF_BAD(insertCopies(item, film_.illumination, film_.reflectedLight));
    RETURN_IF_BAD(putFilmBoxLutReference(item));
  }
  return dataset.setSingleItemSequence(tag::FilmBoxContentSequence, std::move(item));
}

StatusCondition StoredPrintObject::putFilmBoxLutReference(DcmItem& item) const {
  // The reference may be left over from a film box LUT that has been dropped since.
  if (!filmBoxLut_ && !luts_.findByUID(film_.lutReference.text())) return StatusNormal;
  return writeStoredLutReference(item, film_.lutReference);
}

StatusCondition StoredPrintObject::writeLuts(DcmItem& dataset) const {
  // The film box LUT takes the place of the whole list, as the single item of the sequence.
  if (!filmBoxLut_) return luts_.writeToItem(dataset);
  DcmItem item;
  RETURN_IF_BAD(filmBoxLut_->writeToItem(item, /*withSOPInstance=*/true));
  return dataset.setSingleItemSequence(tag::PresentationLUTContentSequence, std::move(item));
}

StatusCondition StoredPrintObject::writeCapabilities(DcmItem& dataset, uint64_t boxLimit) const {
  auto sequence = std::make_unique<DcmSequenceOfItems>(tag::PrintManagementCapabilitiesSequence);
  // These classes are listed whatever the job contains. checkCapabilities insists on the film box
  // and image box classes when the object is read back.
  for (const std::string_view classUID : {uid::BasicFilmSessionSOPClass, uid::BasicFilmBoxSOPClass,
                                          uid::BasicGrayscaleImageBoxSOPClass}) {
    RETURN_IF_BAD(appendReferencedSopItem(*sequence, classUID));
  }
  RETURN_IF_BAD(imageBoxes_.addImageSopClasses(*sequence, boxLimit));
  if (!luts_.empty()) {
    RETURN_IF_BAD(appendReferencedSopItem(*sequence, uid::PresentationLUTSOPClass));
  }
  if (!annotations_.empty()) {
    RETURN_IF_BAD(appendReferencedSopItem(*sequence, uid::BasicAnnotationBoxSOPClass));
  }
  return dataset.insert(std::move(sequence), true);
}

StatusCondition StoredPrintObject::writePrinter(DcmItem& dataset) const {
  // Without a printer name the sequence is written empty, and the originator and destination are
  // left out with it.
  if (printerName_.isEmpty()) return dataset.addEmptyElement(tag::PrinterCharacteristicsSequence);
  DcmItem item;
  RETURN_IF_BAD(insertCopies(item, originator_, destinationAE_, printerName_));
  return dataset.setSingleItemSequence(tag::PrinterCharacteristicsSequence, std::move(item));
}

}  // namespace zolpren
