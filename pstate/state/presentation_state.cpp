/*
 * Holds a presentation state's content as separate modules and lists, and implements the
 * operations on its identity, character set, rotation, flip and shutter values. Most setters pass
 * the value to one stored element and return its condition. Rotation and flip also involve the
 * displayed areas, which have to be converted from the old orientation to the new one while the
 * old one is still stored.
 */
#include "pstate/state/presentation_state.h"

#include <algorithm>

#include "pstate/common/presentation_helpers.h"

namespace zolpren {
namespace {

// The position is the `CharacterSetCode`, from `ascii` at 0 to `japanese` at 10. `other` has no
// term, which is why `assignCharset` refuses it before looking one up.
constexpr std::string_view kCharacterSetTerms[] = {
    "ISO_IR 6",   "ISO_IR 100", "ISO_IR 101", "ISO_IR 109", "ISO_IR 110", "ISO_IR 148",
    "ISO_IR 144", "ISO_IR 127", "ISO_IR 126", "ISO_IR 138", "ISO_IR 13"};
constexpr TermTable<CharacterSetCode> kCharacterSets(kCharacterSetTerms);

/// By `RotationCode`.
constexpr uint16_t kDegrees[] = {0, 90, 180, 270};

}  // namespace

PresentationStateObject::PresentationStateObject() { renewInstanceUID(); }

void PresentationStateObject::clear() {
  identity_ = StateIdentity();
  referencedSeriesList_.clear();
  modality_ = ModalityLutModule();
  softcopyVoiList_.clear();
  presentationLut_.resetToIdentity();
  shutters_ = DisplayShutters();
  displayedAreaSelectionList_.clear();
  overlayList_.clear();
  activationList_.clear();
  graphicAnnotationList_.clear();
  graphicLayerList_.clear();
  imageRotation_ = DcmUShortElement(tag::ImageRotation);
  imageHorizontalFlip_ = DcmCodeStringElement(tag::ImageHorizontalFlip);
  // Comes last, so that an override finds the state already emptied.
  contentDropped();
}

// The shutters and the modality module are not among these, because their checks take the log
// settings as an argument.
void PresentationStateObject::passLogOn() {
  displayedAreaSelectionList_.attachLog(log());
  presentationLut_.attachLog(log());
  referencedSeriesList_.attachLog(log());
  overlayList_.attachLog(log());
  activationList_.attachLog(log());
  graphicAnnotationList_.attachLog(log());
  graphicLayerList_.attachLog(log());
  softcopyVoiList_.attachLog(log());
}

StatusCondition PresentationStateObject::fillDefaults(bool replaceSOPInstanceUID) {
  RETURN_IF_BAD(identity_.fillDefaults(replaceSOPInstanceUID));
  RETURN_IF_BAD(shutters_.fillDefaults());
  if (!hasValues(imageRotation_, 1)) RETURN_IF_BAD(assignOnlyValue(imageRotation_, 0));
  StatusCondition result = modality_.fillDefaults();
  putDefaultIfEmpty(result, imageHorizontalFlip_, yesOrNo(false));
  return result;
}

std::string_view PresentationStateObject::renewInstanceUID() {
  return identity_.renewInstanceUID().good() ? instanceUIDText() : std::string_view();
}

StatusCondition PresentationStateObject::assignLabel(std::string_view label) {
  return identity_.presentationLabel.setValueText(label);
}

StatusCondition PresentationStateObject::assignDescription(std::string_view description) {
  return identity_.presentationDescription.setValueText(description);
}

StatusCondition PresentationStateObject::assignCreatorsName(std::string_view name) {
  return identity_.presentationCreatorsName.setValueText(name);
}

CharacterSetCode PresentationStateObject::charsetCode() const {
  if (identity_.specificCharacterSet.isEmpty()) return CharacterSetCode::ascii;
  return kCharacterSets.valueOf(identity_.specificCharacterSet).value_or(CharacterSetCode::other);
}

StatusCondition PresentationStateObject::assignCharset(CharacterSetCode code) {
  if (code == CharacterSetCode::other) return DcmCondIllegalCall;
  if (code == CharacterSetCode::ascii) return identity_.specificCharacterSet.makeEmpty();
  return identity_.specificCharacterSet.setValueText(kCharacterSets.termOf(code));
}

RotationCode PresentationStateObject::rotationCode() const {
  // A stored 90 is found at position 1, which is also its code. A missing value reads as 0, and
  // one outside the table, such as 45, also counts as no rotation.
  const uint16_t* found = std::ranges::find(kDegrees, u16OrZero(imageRotation_));
  if (found == std::end(kDegrees)) return RotationCode::none;
  return static_cast<RotationCode>(found - std::begin(kDegrees));
}

StatusCondition PresentationStateObject::assignRotation(RotationCode rotation) {
  const auto index = static_cast<size_t>(rotation);
  if (index >= std::size(kDegrees)) return DcmCondIllegalCall;
  // Has to come before the assignment: `rotationCode` reads the stored element, so afterwards the
  // old and the new rotation would be the same and the areas would not be converted.
  displayedAreaSelectionList_.changeTransform(rotationCode(), isFlipped(), rotation, isFlipped());
  return assignOnlyValue(imageRotation_, kDegrees[index]);
}

StatusCondition PresentationStateObject::assignFlip(bool flipped) {
  displayedAreaSelectionList_.changeTransform(rotationCode(), isFlipped(), rotationCode(), flipped);
  return imageHorizontalFlip_.setValueText(yesOrNo(flipped));
}

size_t PresentationStateObject::polygonVertexCount() const {
  return shutters_.verticesOfThePolygonalShutter.valueMultiplicity() / 2;
}

StatusCondition PresentationStateObject::polygonVertex(size_t index, int32_t& x, int32_t& y) const {
  x = 0;
  y = 0;
  // The cap keeps a huge index from wrapping in 32 bits and hitting a real vertex. It is one above
  // the count because of a possible odd value at the end: nine values make four vertices, and
  // index 4 would start at position 8, which exists, while the cap of 5 gives position 10, past
  // the end.
  const auto position = static_cast<uint32_t>(2 * std::min(index, polygonVertexCount() + 1));
  RETURN_IF_BAD(shutters_.verticesOfThePolygonalShutter.getValueS32(y, position));
  return shutters_.verticesOfThePolygonalShutter.getValueS32(x, position + 1);
}

StatusCondition PresentationStateObject::startPolygonalShutter(int32_t x, int32_t y) {
  // One vertex makes no polygon yet, so the flag stays off until it is set elsewhere. The row goes
  // first: x 10 and y 20 are stored as 20\10.
  shutters_.useShutterPolygonal = false;
  return shutters_.verticesOfThePolygonalShutter.setValueText(concat(y, '\\', x));
}

StatusCondition PresentationStateObject::assignShutterPresentationValue(uint16_t value) {
  return assignOnlyValue(shutters_.shutterPresentationValue, value);
}

}  // namespace zolpren
