/*
 * Decides whether a rescale or a lookup table serves as the modality transform, and copies either
 * one between a dataset and the module. Reading leaves the two flags alone, so one of two passes
 * has to set them before writing: one takes presence as use and reports conflicts, the other
 * discards what is incomplete or loses. Writing goes by the flags alone.
 */
#include "pstate/state/modality_lut_module.h"

#include <utility>

#include "data/uid/uids.h"
#include "pstate/common/attribute_checker.h"
#include "pstate/common/presentation_helpers.h"

namespace zolpren {
namespace {

bool isXRayClass(std::string_view classUID) {
  return classUID == uid::XRayAngiographicImageStorage ||
         classUID == uid::XRayFluoroscopyImageStorage ||
         classUID == uid::RETIRED_XRayAngiographicBiPlaneImageStorage;
}

}  // namespace

StatusCondition ModalityLutModule::readFromItem(const DcmItem& item, ItemCount count) {
  RETURN_IF_BAD(readAttributes(item, rescaleIntercept, rescaleSlope, rescaleType));
  const DcmItem* lutItem = nullptr;
  RETURN_IF_BAD(findOptionalItem(item, tag::ModalityLUTSequence, count, lutItem));
  // A missing item is no failure, and the table members then keep what they held before.
  if (!lutItem) return StatusNormal;
  RETURN_IF_BAD(modalityLUT.readFromItem(*lutItem));
  return readAttribute(*lutItem, modalityLUTType);
}

StatusCondition ModalityLutModule::useAsRead(const LogSettings& log) {
  // The intercept alone decides, so this has to run before `fillDefaults`, which would give an
  // unused rescale an intercept and make it count as present.
  useModalityRescale = !rescaleIntercept.isEmpty();
  useModalityLUT = !modalityLUT.data.isEmpty();

  AttributeChecker check(log, "", " in presentation state");
  if (useModalityRescale) {
    check.require(rescaleSlope, "rescaleIntercept present but rescaleSlope");
    check.require(rescaleType, "rescaleIntercept present but rescaleType");
    check.allow(rescaleIntercept, "rescaleIntercept present but");
  }
  if (useModalityLUT) {
    check.require(modalityLUT.descriptor, "modalityLUTData present but modalityLUTDescriptor",
                  LutElements::kDescriptorValues);
  }
  check.expect(!useModalityRescale || !useModalityLUT, "both modality rescale and LUT present");
  return check.result();
}

void ModalityLutModule::useForImage(std::string_view classUID) {
  useModalityRescale = hasValues(rescaleIntercept, 1) && hasValues(rescaleSlope, 1);
  if (useModalityRescale && !hasValues(rescaleType, 1)) rescaleType.setValueText("US").ignore();

  // The table goes before its completeness is tested below, so that a rescale and a table cannot
  // both end up in use.
  if (useModalityRescale || isXRayClass(classUID)) {
    modalityLUT.clear();
    makeAllEmpty(modalityLUTType);
  }
  useModalityLUT = modalityLUT.isComplete();
  // A rescale can still be partly filled here, for example an intercept without a slope.
  if (useModalityLUT) makeAllEmpty(rescaleIntercept, rescaleSlope, rescaleType);
}

StatusCondition ModalityLutModule::fillDefaults() {
  StatusCondition result;
  putDefaultIfEmpty(result, rescaleIntercept, "0");
  putDefaultIfEmpty(result, rescaleSlope, "1");
  putDefaultIfEmpty(result, rescaleType, "UNSPECIFIED");
  return result;
}

StatusCondition ModalityLutModule::writeToItem(DcmItem& item) const {
  if (useModalityRescale) {
    RETURN_IF_BAD(insertCopies(item, rescaleIntercept, rescaleSlope, rescaleType));
  }
  if (!useModalityLUT) return StatusNormal;

  DcmItem lutItem;
  RETURN_IF_BAD(modalityLUT.writeToItem(lutItem));
  RETURN_IF_BAD(insertCopy(lutItem, modalityLUTType));
  return item.setSingleItemSequence(tag::ModalityLUTSequence, std::move(lutItem));
}

}  // namespace zolpren
