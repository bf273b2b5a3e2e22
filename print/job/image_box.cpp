/*
 * Holds one image box and carries it to and from the item of a Stored Print object. Two attribute
 * tables, each used for reading and writing, separate what describes the box from what describes
 * its image, which lies in a nested item. Reading fills the members from both items and the LUT
 * reference, and only then checks them as a whole. `writeToItem` refuses a box without UID,
 * position or image reference; `prepareForWriting` comes before it and can supply the first two,
 * but not the image.
 */
#include "print/job/image_box.h"

#include <algorithm>
#include <utility>

#include "data/uid/uid_generator.h"
#include "print/job/references.h"
#include "print/job/required_attributes.h"

namespace zolpren {

// Requested size and LUT reference are left out because `writeToItem` writes them only on demand;
// `readFromItem` reads them separately.
AttributeTable<StoredPrintImageBox> StoredPrintImageBox::boxAttributes() {
  using Self = StoredPrintImageBox;
  static constexpr Attribute<Self> kRows[] = {
      always<&Self::instanceUID_>,  always<&Self::position_>,  always<&Self::polarity_>,
      ifSet<&Self::magnification_>, ifSet<&Self::configInfo_>, ifSet<&Self::smoothing_>,
      ifSet<&Self::decimateCrop_>,
  };
  return AttributeTable<Self>(kRows);
}

// The rows for the item inside ReferencedImageSequence. `imageUID_` has the same tag as
// `lutReference_`, so the two must not meet in one item.
AttributeTable<StoredPrintImageBox> StoredPrintImageBox::imageAttributes() {
  using Self = StoredPrintImageBox;
  static constexpr Attribute<Self> kRows[] = {
      always<&Self::retrieveAETitle_>, always<&Self::imageClassUID_>, always<&Self::imageUID_>,
      always<&Self::studyUID_>,        always<&Self::seriesUID_>,     ifSet<&Self::frameNumber_>,
      always<&Self::patientID_>,
  };
  return AttributeTable<Self>(kRows);
}

void StoredPrintImageBox::clear() {
  // Copied first, because the assignment below replaces the log settings along with everything
  // else.
  const LogSettings settings = log();
  *this = StoredPrintImageBox();
  attachLog(settings);
}

// The box is replaced as a whole: position, polarity, print settings, frame number and image depth
// are lost too. Until a position is given, `positionValue` is 0.
StatusCondition StoredPrintImageBox::assignContent(
    std::string_view instanceUID, std::string_view retrieveAETitle, std::string_view studyUID,
    std::string_view seriesUID, std::string_view imageClassUID, std::string_view imageUID,
    std::string_view requestedSize, std::string_view patientID, std::string_view lutUID) {
  for (const std::string_view required :
       {instanceUID, retrieveAETitle, studyUID, seriesUID, imageClassUID, imageUID}) {
    if (required.empty()) return DcmCondIllegalCall;
  }

  // The texts may be this box's own.
  StoredPrintImageBox box;
  // The new box must carry the log settings, since the move at the end overwrites those of this
  // one.
  box.attachLog(log());
  const std::pair<DcmElement&, std::string_view> contents[] = {
      {box.instanceUID_, instanceUID},     {box.retrieveAETitle_, retrieveAETitle},
      {box.imageClassUID_, imageClassUID}, {box.imageUID_, imageUID},
      {box.studyUID_, studyUID},           {box.seriesUID_, seriesUID},
      {box.requestedSize_, requestedSize}, {box.patientID_, patientID},
      {box.lutReference_, lutUID},
  };
  // A text that its element refuses ends the call here, while this box is still unchanged.
  for (const auto& [member, text] : contents) {
    RETURN_IF_BAD(member.setValueText(text));
  }
  *this = std::move(box);
  return StatusNormal;
}

// The class and instance UID of the image are not touched, so a new box stays incomplete for
// `writeToItem` until they are set as well.
StatusCondition StoredPrintImageBox::assignFilmBoxContext(const DcmUIDElement& studyUID,
                                                          const DcmUIDElement& seriesUID,
                                                          std::string_view retrieveAETitle) {
  if (retrieveAETitle.empty()) return DcmCondIllegalCall;
  RETURN_IF_BAD(studyUID_.setValueText(studyUID.text()));
  RETURN_IF_BAD(seriesUID_.setValueText(seriesUID.text()));
  return retrieveAETitle_.setValueText(retrieveAETitle);
}

StatusCondition StoredPrintImageBox::assignInstanceUID(std::string_view instanceUID) {
  // The list finds a box by this UID in `copyOfBox` and `replaceBox`, so it cannot be taken away
  // here.
  if (instanceUID.empty()) return DcmCondIllegalCall;
  return instanceUID_.setValueText(instanceUID);
}

StatusCondition StoredPrintImageBox::assignPolarity(std::string_view text) {
  // Set and checked in a local element, so that a refused text leaves the old polarity in place.
  DcmCodeStringElement polarity(tag::Polarity);
  RETURN_IF_BAD(polarity.setValueText(text));
  // The comparison uses the value as the element gives it back, not the text as passed. An empty
  // text skips it, since "none" is not looked up among the terms.
  if (!text.empty() && std::ranges::count(kPolarityTerms, polarity.valueString().view()) == 0) {
    return DcmCondIllegalCall;
  }
  polarity_ = std::move(polarity);
  return StatusNormal;
}

StatusCondition StoredPrintImageBox::assignRequestedSize(std::string_view text) {
  return requestedSize_.setValueText(text);
}

StatusCondition StoredPrintImageBox::assignMagnification(std::string_view text) {
  return magnification_.setValueText(text);
}

StatusCondition StoredPrintImageBox::assignSmoothing(std::string_view text) {
  return smoothing_.setValueText(text);
}

StatusCondition StoredPrintImageBox::assignConfigInfo(std::string_view text) {
  return configInfo_.setValueText(text);
}

// Writes the term that `decimateCropCode` translates back. Both use `kDecimateCropTerms`, so a new
// code needs its term there.
StatusCondition StoredPrintImageBox::assignDecimateCrop(DecimateCropCode code) {
  return assignCode(decimateCrop_, code, kDecimateCropTerms);
}

DecimateCropCode StoredPrintImageBox::decimateCropCode() const {
  return codeOf<DecimateCropCode>(decimateCrop_, kDecimateCropTerms);
}

bool StoredPrintImageBox::hasPrintSettings() const {
  return !magnification_.isEmpty() || !smoothing_.isEmpty() || !configInfo_.isEmpty();
}

// Empties the same three attributes that `hasPrintSettings` tests; keep the two in step. Polarity,
// requested size and decimate/crop behavior stay.
StatusCondition StoredPrintImageBox::clearPrintSettings() {
  makeAllEmpty(magnification_, smoothing_, configInfo_);
  return StatusNormal;
}

// The views point into this box and are empty for what it lacks; an incomplete reference is still
// `StatusNormal`.
StatusCondition StoredPrintImageBox::imageReference(std::string_view& studyUID,
                                                    std::string_view& seriesUID,
                                                    std::string_view& imageUID) const {
  studyUID = studyUID_.text();
  seriesUID = seriesUID_.text();
  imageUID = imageUID_.text();
  return StatusNormal;
}

bool StoredPrintImageBox::matchesLutDepth(LutDepthKind kind) const {
  switch (kind) {
    case LutDepthKind::shape: return true;
    // Excluding the opposite depth, rather than asking for the same one, lets a box without an
    // image pass. A twelve-bit image fails here. For `other` the result is false even without an
    // image.
    case LutDepthKind::eightBit: return imageDepth_ != ImageDepth::twelveBit;
    case LutDepthKind::twelveBit: return imageDepth_ != ImageDepth::eightBit;
    case LutDepthKind::other: break;
  }
  return false;
}

// Stops at the first failure and keeps what was read by then, so a box that failed to read is a
// mixture of old and new values.
StatusCondition StoredPrintImageBox::readFromItem(const DcmItem& item,
                                                  const StoredPrintPresentationLutList& luts) {
  RETURN_IF_BAD(boxAttributes().read(*this, item));
  RETURN_IF_BAD(readAttribute(item, requestedSize_));
  RETURN_IF_BAD(readImageReference(item));
  RETURN_IF_BAD(
      readStoredLutReference(item, lutReference_, luts, log(), "ImageBoxContentSequence"));
  // Presence alone decides; the content of the sequence is not looked at.
  if (item.containsTag(tag::ReferencedImageOverlayBoxSequence)) {
    log().print("Error: Stored Print: retired ReferencedImageOverlayBoxSequence not supported");
    return DcmCondIllegalCall;
  }
  return checkAfterReading();
}

StatusCondition StoredPrintImageBox::readImageReference(const DcmItem& item) {
  const DcmItem* image = nullptr;
  StatusCondition found =
      findOptionalItem(item, tag::ReferencedImageSequence, ItemCount::exactlyOne, image);
  if (found == DcmCondTagNotFound) {
    log().print(
        "Error: found ReferencedImageSequence in Stored Print Image Box with number of items != 1");
  }
  // Without an image the result of the search is passed on. If that is good, reading continues,
  // and `checkAfterReading` reports the image attributes that the box still lacks.
  return image ? imageAttributes().read(*this, *image) : found;
}

// Looks at the members, not at the item, so a value that the box had before the reading counts as
// present.
StatusCondition StoredPrintImageBox::checkAfterReading() const {
  AttributeChecker check(log(), "", " in Stored Print Image Box", DcmCondTagNotFound);
  requireOneValueEach(check, {&instanceUID_, &position_});
  check.expect(!retrieveAETitle_.isEmpty(), "RetrieveAETitle missing");
  requireOneValueEach(check, {&imageClassUID_, &imageUID_, &studyUID_, &seriesUID_});
  // No frame number is fine, and so is one; "1\2" has two values and fails.
  check.expect(frameNumber_.valueMultiplicity() <= 1, "ReferencedFrameNumber VM>1");
  return check.result();
}

StatusCondition StoredPrintImageBox::prepareForWriting(bool renumber, uint16_t position,
                                                       bool ignoreEmpty) {
  // Happens before the checks, so even a box that then fails or is passed over keeps its new UID.
  if (instanceUID_.isEmpty()) RETURN_IF_BAD(assignInstanceUID(createUniqueUID()));
  if (renumber) RETURN_IF_BAD(assignOnlyValue(position_, position));
  // Renumbering has just set a position, so `ignoreEmpty` makes a difference only without
  // `renumber`.
  if (!hasValues(position_, 1)) return ignoreEmpty ? StatusNormal : DcmCondTagNotFound;

  // Nothing is logged here; `writeToItem` checks these attributes again with the box's own log.
  const LogSettings silent;
  return checkWritable(silent, {},
                       {&retrieveAETitle_, &imageClassUID_, &imageUID_, &studyUID_, &seriesUID_});
}

StatusCondition StoredPrintImageBox::writeToItem(DcmItem& item, bool withRequestedSize,
                                                 bool withLutReference) const {
  // Comes before the first insertion, so an incomplete box adds nothing to the item.
  RETURN_IF_BAD(checkWritable(log(), "Image Box",
                              {&instanceUID_, &position_, &retrieveAETitle_, &imageClassUID_,
                               &imageUID_, &studyUID_, &seriesUID_}));
  RETURN_IF_BAD(boxAttributes().write(*this, item));
  if (withRequestedSize) RETURN_IF_BAD(insertCopyIfSet(item, requestedSize_));

  DcmItem image;
  RETURN_IF_BAD(imageAttributes().write(*this, image));
  RETURN_IF_BAD(item.setSingleItemSequence(tag::ReferencedImageSequence, std::move(image)));
  return withLutReference ? writeLutReference(item) : StatusNormal;
}

StatusCondition StoredPrintImageBox::writeLutReference(DcmItem& item) const {
  return writeStoredLutReference(item, lutReference_);
}

// Unlike the stored item, this has no instance UID, which an N-SET names in its command, and an
// empty polarity is left out. The requested size goes in whenever it is set.
StatusCondition StoredPrintImageBox::writeSetAttributes(DcmItem& request) const {
  using Self = StoredPrintImageBox;
  static constexpr Attribute<Self> kRows[] = {
      always<&Self::position_>,    ifSet<&Self::polarity_>,  ifSet<&Self::magnification_>,
      ifSet<&Self::configInfo_>,   ifSet<&Self::smoothing_>, ifSet<&Self::requestedSize_>,
      ifSet<&Self::decimateCrop_>,
  };
  return AttributeTable<Self>(kRows).write(*this, request);
}

}  // namespace zolpren
