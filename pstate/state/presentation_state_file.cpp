// Reading a presentation state from a dataset, and writing it into one.

#include "pstate/common/attribute_checker.h"
#include "pstate/common/presentation_helpers.h"
#include "pstate/state/presentation_state.h"

namespace zolpren {
namespace {

constexpr std::string_view kModality = "PR";
constexpr std::string_view kInState = " in presentation state";

// Two checkers are used because their messages differ: the names given to the first are completed
// by kInState, while the texts of the second are whole sentences. The second starts from the
// result of the first, so both comparisons are made even when an attribute is missing, and the
// caller gets one status for presence and value.
StatusCondition checkKindOfObject(const DcmItem& dataset, const LogSettings& log) {
  DcmUIDElement sopClass(tag::SOPClassUID);
  DcmCodeStringElement modality(tag::Modality);

  AttributeChecker present(log, "", kInState);
  present.include(readAttributes(dataset, sopClass, modality));
  present.require(sopClass, "SOPClassUID");
  present.require(modality, "Modality");

  AttributeChecker check(log);
  check.include(present.result());
  check.expect(sopClass.valueString() == PresentationStateObject::sopClassUIDText(),
               "SOP Class UID does not match GrayscaleSoftcopyPresentationStateStorage");
  check.expect(modality.valueString() == kModality,
               "Modality does not match 'PR' for presentation state");
  return check.result();
}

}  // namespace

// Starts from an empty state, so nothing of an earlier dataset is mixed in. The mask check follows
// even when reading the content fails, and both outcomes end up in one status. After a failure the
// object keeps what had been read up to then.
StatusCondition PresentationStateObject::readFromItem(const DcmItem& dataset) {
  clear();
  AttributeChecker check(log());
  check.include(readContent(dataset));
  // Presence alone counts here: the tag is refused whatever its value, even an empty one.
  for (const DcmTagId id : {tag::MaskSubtractionSequence, tag::RecommendedViewingMode}) {
    check.expect(!dataset.containsTag(id),
                 "mask module present in presentation state, but unsupported");
  }
  return check.result();
}

// Stops at the first step that fails, so the order matters. The kind of object is settled before a
// module is read, and the checks come after both reading steps because they compare modules with
// each other: checkBitmapShutter(), for example, needs the shutters from readModules() and the
// overlays from readLists().
StatusCondition PresentationStateObject::readContent(const DcmItem& dataset) {
  RETURN_IF_BAD(checkKindOfObject(dataset, log()));
  RETURN_IF_BAD(readModules(dataset));
  RETURN_IF_BAD(readLists(dataset));
  RETURN_IF_BAD(checkModules());
  RETURN_IF_BAD(shutters_.useAllShapes(log()));
  RETURN_IF_BAD(checkBitmapShutter());
  return referencedSeriesList_.checkConsistency() ? StatusNormal : DcmCondIllegalCall;
}

StatusCondition PresentationStateObject::readModules(const DcmItem& dataset) {
  RETURN_IF_BAD(identity_.readFromItem(dataset));
  RETURN_IF_BAD(shutters_.readFromItem(dataset));
  RETURN_IF_BAD(readAttributes(dataset, imageRotation_, imageHorizontalFlip_));
  // One right angle is defined. The first of several values is shown, and an angle that is no
  // right angle is shown as none; so each must be written.
  const uint16_t first = u16OrZero(imageRotation_);
  // The value the angle will have from here on. For 90\180 it is 90, and the element is rewritten
  // because it has two values; for 45 it is 0, and it is rewritten because 45 differs from 0; a
  // single 270 is left as it is.
  const uint16_t shown = rotationCode() == RotationCode::none ? 0 : first;
  // An absent angle must stay absent and not become 0, because checkModules() demands a flip as
  // soon as the rotation has a value.
  if (!imageRotation_.isEmpty() && (!hasValues(imageRotation_, 1) || first != shown)) {
    PlainString values;
    // Taken before the assignment below, so that the warning shows the values as they came. The
    // text serves only this message, so a failure to get it does not stop the reading.
    imageRotation_.getAllValuesString(values).ignore();
    log().print("Warning: imageRotation ", values, " is none of 0, 90, 180 and 270", kInState,
                "; set to ", shown);
    RETURN_IF_BAD(assignOnlyValue(imageRotation_, shown));
  }

  // A presentation state may carry just one item here, whereas copyModulesOfImage() accepts an
  // image with more. The status is returned after the message too, so a wrong number of items ends
  // the reading.
  StatusCondition result = modality_.readFromItem(dataset, ItemCount::exactlyOne);
  if (result == DcmCondTagNotFound) {
    log().print("Error: Modality LUT SQ does not have exactly one item", kInState);
  }
  return result;
}

StatusCondition PresentationStateObject::readLists(const DcmItem& dataset) {
  RETURN_IF_BAD(overlayList_.readFromItem(dataset));
  RETURN_IF_BAD(activationList_.readFromItem(dataset));
  RETURN_IF_BAD(graphicLayerList_.readFromItem(dataset));
  RETURN_IF_BAD(referencedSeriesList_.readFromItem(dataset));
  RETURN_IF_BAD(graphicAnnotationList_.readFromItem(dataset));
  RETURN_IF_BAD(displayedAreaSelectionList_.readFromItem(dataset));
  RETURN_IF_BAD(softcopyVoiList_.readFromItem(dataset));
  RETURN_IF_BAD(presentationLut_.readFromItem(dataset, /*withSOPInstance=*/false));
  // LIN OD is replaced in the object itself, so a state that was read does not hold it.
  // writeLists() still has to deal with it, since it may find a type that was not set by reading.
  if (presentationLut_.type() != PresentationLutType::linOD) return StatusNormal;
  log().print("Warning: LIN OD found", kInState, "; set to IDENTITY");
  return presentationLut_.assignType(PresentationLutType::identity);
}

// Goes through all conditions and returns one status at the end, so one missing attribute does not
// hide the next. It only looks at the values: defaults are filled in when writing, not when
// reading.
StatusCondition PresentationStateObject::checkModules() {
  AttributeChecker check(log(), "", kInState);
  check.require(identity_.patientName, "patientName");
  check.require(identity_.studyInstanceUID, "studyInstanceUID");
  check.expect(!displayedAreaSelectionList_.empty(), "displayedAreaSelectionSQ absent or empty");
  check.require(identity_.instanceNumber, "instanceNumber");
  check.require(identity_.presentationLabel, "presentationLabel");
  check.require(identity_.presentationCreationDate, "presentationCreationDate");
  check.require(identity_.presentationCreationTime, "presentationCreationTime");
  check.require(identity_.sOPInstanceUID, "sOPInstanceUID");

  // Together the two conditions accept rotation and flip as a pair or not at all. A rotation of 90
  // without a flip fails the first, a flip without a rotation fails the second.
  if (!imageRotation_.isEmpty()) {
    check.requireValue(imageHorizontalFlip_, "imageRotation present but imageHorizontalFlip");
  }
  if (!imageHorizontalFlip_.isEmpty()) {
    check.requireValue(imageRotation_, "imageHorizontalFlip present but imageRotation");
  }
  check.include(modality_.useAsRead(log()));
  return check.result();
}

// Needs shutters and overlays to be read already. A group below the first overlay group gets a
// message of its own, since no overlay could have it; other groups are looked up among the
// overlays of this state.
StatusCondition PresentationStateObject::checkBitmapShutter() const {
  if (!shutters_.useShutterBitmap) return StatusNormal;
  AttributeChecker check(log(), "", kInState);
  const uint16_t group = shutters_.bitmapGroup();
  if (group < kOverlayGroups.front()) {
    check.fail("wrong overlay group specified for bitmap shutter");
  } else if (!overlayList_.haveOverlayGroup(group)) {
    check.fail("bitmap shutter specified but referenced overlay group missing");
  }
  return check.result();
}

// Changes the object as well as the dataset: unused layers go and defaults are filled in first, so
// that the lists and modules written below agree with what the object then holds. It stops at the
// first failure, and the dataset keeps the elements put in before that.
StatusCondition PresentationStateObject::writeToItem(DcmItem& dataset, bool replaceSOPInstanceUID) {
  dropUnusedLayers();
  RETURN_IF_BAD(fillDefaults(replaceSOPInstanceUID));

  RETURN_IF_BAD(putStringElement(dataset, tag::SOPClassUID, sopClassUIDText()));
  RETURN_IF_BAD(putStringElement(dataset, tag::Modality, kModality));
  RETURN_IF_BAD(identity_.writeToItem(dataset));
  RETURN_IF_BAD(shutters_.writeToItem(dataset));
  RETURN_IF_BAD(writeLists(dataset));
  // Rotation and flip are written together as soon as one of them has an effect, because
  // checkModules() refuses one without the other. A state turned by 90 and not flipped writes
  // both; one with rotation 0 and no flip writes neither, which reads back as the same display.
  if (u16OrZero(imageRotation_) != 0 || isFlipped()) {
    RETURN_IF_BAD(insertCopies(dataset, imageRotation_, imageHorizontalFlip_));
  }
  return modality_.writeToItem(dataset);
}

StatusCondition PresentationStateObject::writeLists(DcmItem& dataset) {
  RETURN_IF_BAD(referencedSeriesList_.writeToItem(dataset));
  RETURN_IF_BAD(overlayList_.writeToItem(dataset));
  RETURN_IF_BAD(activationList_.writeToItem(dataset));
  RETURN_IF_BAD(graphicAnnotationList_.writeToItem(dataset));
  RETURN_IF_BAD(displayedAreaSelectionList_.writeToItem(dataset));
  RETURN_IF_BAD(softcopyVoiList_.writeToItem(dataset));
  RETURN_IF_BAD(graphicLayerList_.writeToItem(dataset));
  if (presentationLut_.type() != PresentationLutType::linOD) {
    return presentationLut_.writeToItem(dataset, /*withSOPInstance=*/false);
  }
  // LIN OD serves printing; a softcopy state defines only IDENTITY and INVERSE.
  PresentationLut softcopy = presentationLut_;
  // Only the copy is changed, so writing leaves LIN OD in the object itself.
  RETURN_IF_BAD(softcopy.assignType(PresentationLutType::identity));
  return softcopy.writeToItem(dataset, /*withSOPInstance=*/false);
}

}  // namespace zolpren
