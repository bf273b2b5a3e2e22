// How images enter a print job, and leave it once they are printed.

#include "data/uid/uid_generator.h"
#include "print/job/stored_print.h"

namespace zolpren {

// The defaults are filled in before the series attributes are written; if that fails, the dataset
// is left untouched.
StatusCondition StoredPrintObject::putHardcopySeriesAttributes(DcmItem& dataset) {
  RETURN_IF_BAD(fillDefaults());
  return identity_.writeHardcopySeries(dataset);
}

StatusCondition StoredPrintObject::appendHardcopyImageBox(
    std::string_view retrieveAETitle, std::string_view imageUID, std::string_view requestedSize,
    std::string_view patientID, const PresentationLut* lut, bool invertLut) {
  // Has to come before the next call, which reads the study UID and the hardcopy series UID as
  // arguments. A failure here does not keep the image from being added.
  fillDefaults().ignore();
  return appendImageBox(retrieveAETitle, studyUIDText(), identity_.hardcopySeriesUID.text(),
                        uid::HardcopyGrayscaleImageStorage, imageUID, requestedSize, patientID, lut,
                        invertLut);
}

StatusCondition StoredPrintObject::appendImageBox(
    std::string_view retrieveAETitle, std::string_view studyUID, std::string_view seriesUID,
    std::string_view imageClassUID, std::string_view imageUID, std::string_view requestedSize,
    std::string_view patientID, const PresentationLut* lut, bool invertLut) {
  // The LUT is registered first because the image box is handed a UID, not the LUT itself;
  // lutForImageBox later finds the LUT by that UID.
  const std::string_view lutUID = luts_.addUnlessEquivalent(lut, invertLut);
  return imageBoxes_.appendImageBox(createUniqueUID(), retrieveAETitle, studyUID, seriesUID,
                                    imageClassUID, imageUID, requestedSize, patientID, lutUID);
}

const PresentationLut* StoredPrintObject::lutForImageBox(size_t index) const {
  const std::string_view own = imageBoxes_.lutInstanceUIDAt(index);
  // A box without a LUT UID of its own falls back on the one the film box refers to.
  return luts_.findByUID(own.empty() ? film_.lutReference.text() : own);
}

// Takes both the film box reference and the image boxes, since lutForImageBox can reach a LUT
// through either.
void StoredPrintObject::purgeLuts() { luts_.purgeUnused(film_.lutReference.text(), imageBoxes_); }

StatusCondition StoredPrintObject::deleteImageBox(size_t index) {
  StatusCondition result = imageBoxes_.deleteAt(index);
  // Runs even when the deletion failed, whose status is kept in result and returned afterwards.
  purgeLuts();
  return result;
}

StatusCondition StoredPrintObject::deleteLeadingImageBoxes(size_t count) {
  StatusCondition result = imageBoxes_.deleteLeading(count);
  purgeLuts();
  return result;
}

StatusCondition StoredPrintObject::dropPrintedImageBoxes() {
  const FilmLayout layout = splitDisplayFormat();
  RETURN_IF_BAD(deleteLeadingImageBoxes(layout.boxCount()));
  return layout.isValid() ? StatusNormal : DcmCondIllegalCall;
}

}  // namespace zolpren
