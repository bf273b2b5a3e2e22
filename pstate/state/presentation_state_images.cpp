// The images of a presentation state: referencing them, and deriving a state from one.

#include <utility>

#include "pstate/state/presentation_state.h"

namespace zolpren {
namespace {

/// The first value of one of the image's UIDs; empty when it has none.
PlainString uidOf(const DcmItem& image, DcmTagId id) {
  DcmUIDElement element(id);
  return readAttribute(image, element).good() ? element.valueString() : PlainString();
}

/// The text of one of the image's attributes if that has two values, else an empty one.
PlainString pairOf(const DcmItem& image, DcmTagId id) {
  DcmDecimalStringElement element(id);
  // Row and column each need their number, so one value or three count as no pair at all. The
  // empty text lets takePixelGeometry() go on to its next source.
  if (readAttribute(image, element).bad() || !hasValues(element, 2)) return {};
  return element.text();
}

/// No list means all frames too.
PlainString frameListOf(const DcmItem& image) {
  DcmIntegerStringElement element(tag::NumberOfFrames);
  const int32_t frames = readAttribute(image, element).good() ? s32OrZero(element) : 0;
  // Besides single frames, a count above kMaxListedFrames gets no list, which keeps the text from
  // growing without bound. The comparison is made with std::cmp_greater so that a signed and an
  // unsigned number compare by value, and the test for 1 or less keeps negative counts away from
  // the cast below. Three frames are listed in full; 1, 0 and -2 give an empty text.
  if (frames <= 1 || std::cmp_greater(frames, kMaxListedFrames)) return {};
  return listOfAllFrames(static_cast<uint32_t>(frames));
}

// A failure of the read or of the fetch is passed on, which lets selectWholeImage() give up before
// it touches the list of areas.
StatusCondition readDimension(const DcmItem& image, DcmTagId id, uint16_t& pixels) {
  DcmUShortElement element(id);
  RETURN_IF_BAD(readAttribute(image, element));
  return element.getValueU16(pixels);
}

// Tries the sources in order of preference and takes the first one that the area accepts: the
// spacing at the imager, the pixel spacing, then the aspect ratio. Refusals on the way are not
// errors, since an image may have none of these.
StatusCondition takePixelGeometry(DisplayedAreaSelection& area, const DcmItem& image) {
  for (const DcmTagId id : {tag::ImagerPixelSpacing, tag::PixelSpacing}) {
    if (area.setPresentationPixelSpacingText(pairOf(image, id)).good()) return StatusNormal;
  }
  if (area.setPresentationPixelAspectRatioText(pairOf(image, tag::PixelAspectRatio)).good()) {
    return StatusNormal;
  }
  // With nothing usable in the image, its pixels are taken as square.
  return area.setPresentationPixelAspectRatio(1.0);
}

}  // namespace

// Lenient with a missing interpretation and strict with a foreign one: none, or several values,
// count as normal, while a single term such as RGB gives notMonochrome, on which deriveFromImage()
// refuses the image. The spellings with a space are accepted as well.
Photometry photometryOf(const DcmItem& image) {
  DcmCodeStringElement element(tag::PhotometricInterpretation);
  if (readAttribute(image, element).bad() || !hasValues(element, 1)) return Photometry::normal;
  const PlainString term = element.valueString();
  if (term == "MONOCHROME1" || term == "MONOCHROME 1") return Photometry::inverse;
  if (term == "MONOCHROME2" || term == "MONOCHROME 2") return Photometry::normal;
  return Photometry::notMonochrome;
}

StatusCondition PresentationStateObject::referenceImageByUID(
    GivenUID studyUID, GivenUID seriesUID, GivenUID classUID, GivenUID instanceUID,
    std::string_view frames, std::string_view retrieveAETitle, std::string_view fileSetID,
    std::string_view fileSetUID) {
  if (!studyUID || !seriesUID || !classUID || !instanceUID) return DcmCondIllegalCall;
  // A state refers to images of a single study, its own. The references therefore hold no study
  // UID, and fetchReferencedImage() can answer with the one in identity_.
  if (identity_.studyInstanceUID.valueString() != *studyUID) {
    log().print("Error: cannot add reference to image with different Study Instance UID.");
    return DcmCondIllegalCall;
  }
  return referencedSeriesList_.addImageReference(seriesUID, classUID, instanceUID, frames,
                                                 retrieveAETitle, fileSetID, fileSetUID);
}

StatusCondition PresentationStateObject::referenceImage(const DcmItem& image,
                                                        std::string_view retrieveAETitle,
                                                        std::string_view fileSetID,
                                                        std::string_view fileSetUID) {
  RETURN_IF_BAD(
      referenceImageByUID(uidOf(image, tag::StudyInstanceUID), uidOf(image, tag::SeriesInstanceUID),
                          uidOf(image, tag::SOPClassUID), uidOf(image, tag::SOPInstanceUID),
                          frameListOf(image), retrieveAETitle, fileSetID, fileSetUID));
  // The reference comes first because the area is looked up with the help of the referenced
  // series. A failure here is ignored: the image stays referenced even if its size cannot be read,
  // and the caller can make an area later.
  makeDisplayedAreaForImage(image).ignore();
  return StatusNormal;
}

StatusCondition PresentationStateObject::removeImageReferenceByUID(GivenUID studyUID,
                                                                   GivenUID seriesUID,
                                                                   GivenUID instanceUID) {
  if (!studyUID || !seriesUID || !instanceUID) return DcmCondIllegalCall;
  if (identity_.studyInstanceUID.valueString() != *studyUID) return DcmCondIllegalCall;
  // What the list finds does not affect the result: success means that the UIDs were given and
  // that the study is that of this state.
  referencedSeriesList_.removeImage(*seriesUID, *instanceUID);
  return StatusNormal;
}

StatusCondition PresentationStateObject::removeImageReference(const DcmItem& image) {
  return removeImageReferenceByUID(uidOf(image, tag::StudyInstanceUID),
                                   uidOf(image, tag::SeriesInstanceUID),
                                   uidOf(image, tag::SOPInstanceUID));
}

StatusCondition PresentationStateObject::fetchReferencedImage(
    size_t index, PlainString& studyUID, PlainString& seriesUID, PlainString& classUID,
    PlainString& instanceUID, PlainString& frames, PlainString& retrieveAETitle,
    PlainString& fileSetID, PlainString& fileSetUID) const {
  // On failure studyUID is left untouched, since it is filled only after the reference has been
  // found.
  RETURN_IF_BAD(referencedSeriesList_.getImageReference(
      index, seriesUID, classUID, instanceUID, frames, retrieveAETitle, fileSetID, fileSetUID));
  return identity_.studyInstanceUID.getValueString(studyUID);
}

StatusCondition PresentationStateObject::makeDisplayedAreaForImage(const DcmItem& image) {
  return selectWholeImage(image, /*frame=*/1, ImageApplicability::thisImage);
}

// Until an area names the image, the call makes one for the image and leaves the frame number
// aside. So a first request for frame 3 covers the whole image, and once the image is named, a
// request for frame 3 is made for that frame.
StatusCondition PresentationStateObject::makeDisplayedAreaForFrame(const DcmItem& image,
                                                                   uint32_t frame) {
  if (!displayedAreaSelectionList_.namesImage(uidOf(image, tag::SOPInstanceUID))) {
    return makeDisplayedAreaForImage(image);
  }
  return selectWholeImage(image, frame, ImageApplicability::thisFrame);
}

// Both dimensions are read before an area is asked for, so an image without a readable size leaves
// the list as it was.
StatusCondition PresentationStateObject::selectWholeImage(const DcmItem& image, uint32_t frame,
                                                          ImageApplicability applicability) {
  uint16_t columns = 0;
  uint16_t rows = 0;
  RETURN_IF_BAD(readDimension(image, tag::Columns, columns));
  RETURN_IF_BAD(readDimension(image, tag::Rows, rows));

  // The number of frames matters only in taking one frame out of an area that covers it.
  DisplayedAreaSelection& area = displayedAreaSelectionList_.itemForImage(
      referencedSeriesList_, uidOf(image, tag::SOPClassUID), uidOf(image, tag::SOPInstanceUID),
      frame, /*numberOfFrames=*/frame, applicability);
  // The corners count from 1 and belong to the area: an image of 512 columns and 256 rows is
  // selected from 1,1 to 512,256.
  RETURN_IF_BAD(area.setDisplayedArea(PresentationSizeMode::scaleToFit, 1, 1, columns, rows));
  return takePixelGeometry(area, image);
}

StatusCondition PresentationStateObject::deriveFromImage(
    const DcmItem& image, OverlayActivationMode overlayMode, VoiActivationMode voiMode,
    bool curveActivation, bool shutterActivation, bool presentationLutActivation,
    GraphicLayeringMode layering, std::string_view retrieveAETitle, std::string_view fileSetID,
    std::string_view fileSetUID) {
  clear();
  // The status is held back until photometry and study have been looked at, so an image that is
  // not monochrome gets its own message even if copying failed as well.
  const StatusCondition copied = copyModulesOfImage(image, overlayMode, shutterActivation);
  const Photometry photometry = photometryOf(image);
  if (photometry == Photometry::notMonochrome) {
    log().print("Error: Wrong image photometric interpretation - not MONOCHROME1/2");
    return DcmCondIllegalCall;
  }
  // This must come before beginNewSeries(), which would fill an empty study UID with a new one.
  // The state would then belong to a study that the image is not part of, and referencing the
  // image would fail.
  if (!hasValues(identity_.studyInstanceUID, 1)) return DcmCondIllegalCall;
  RETURN_IF_BAD(copied);

  const PlainString classUID = uidOf(image, tag::SOPClassUID);
  RETURN_IF_BAD(identity_.beginNewSeries());
  RETURN_IF_BAD(
      derivePresentationLut(image, photometry == Photometry::inverse, presentationLutActivation));
  modality_.useForImage(classUID);
  shutters_.useCompleteGeometry();
  RETURN_IF_BAD(activationList_.makeDefaultLayers(image, graphicLayerList_, overlayList_,
                                                  overlayMode, curveActivation, layering));
  // The study UIDs match here because identity_ was copied from the same image. The areas and the
  // VOI settings below are both given the referenced series, so the image has to be entered first.
  RETURN_IF_BAD(referenceImage(image, retrieveAETitle, fileSetID, fileSetUID));
  // referenceImage() has already tried this but ignored the outcome. The second call reports it,
  // so an image whose rows or columns cannot be read ends the derivation.
  RETURN_IF_BAD(makeDisplayedAreaForImage(image));
  return softcopyVoiList_.createFromImage(image, referencedSeriesList_, classUID,
                                          uidOf(image, tag::SOPInstanceUID), voiMode);
}

// Reads only what is asked for. Since deriveFromImage() has cleared the state, shutters that are
// not activated stay empty, and so does the overlay list in modes other than copyOverlays. An
// image may have more than one modality LUT item.
StatusCondition PresentationStateObject::copyModulesOfImage(const DcmItem& image,
                                                            OverlayActivationMode overlayMode,
                                                            bool shutterActivation) {
  RETURN_IF_BAD(identity_.copyFromImage(image));
  if (shutterActivation) RETURN_IF_BAD(shutters_.readFromItem(image));
  RETURN_IF_BAD(modality_.readFromItem(image, ItemCount::atLeastOne));
  if (overlayMode != OverlayActivationMode::copyOverlays) return StatusNormal;
  return overlayList_.readFromItem(image);
}

StatusCondition PresentationStateObject::derivePresentationLut(const DcmItem& image, bool inverse,
                                                               bool takeShape) {
  DcmCodeStringElement shape(tag::PresentationLUTShape);
  if (takeShape) RETURN_IF_BAD(readAttribute(image, shape));

  // A shape in the image goes before its photometry. With takeShape and a shape of IDENTITY, even
  // a MONOCHROME1 image gets identity; without takeShape the element is still empty, so the same
  // image gets inverse.
  PresentationLutType type = presentationLutShapeOf(shape).value_or(
      inverse ? PresentationLutType::inverse : PresentationLutType::identity);
  // Comes after the choice above and before the assignment, so a state derived from an image does
  // not start with a type that writeLists() would have to replace.
  if (type == PresentationLutType::linOD) {
    log().print("Warning LIN OD found in prsentation state; set to IDENTITY");
    type = PresentationLutType::identity;
  }
  return presentationLut_.assignType(type);
}

}  // namespace zolpren
