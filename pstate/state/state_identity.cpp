/*
 * Moves the identifying attributes of a presentation state between its elements and datasets, and
 * makes up values that are lacking. Two tables divide the attributes into those shared with images
 * and those of the state itself. Reading and writing run through both, copying from an image uses
 * only the first, and beginning a new series clears only the second. fillDefaults() leaves
 * elements that have a value alone, except for the SOP Instance UID, which it replaces on request.
 */
#include "pstate/state/state_identity.h"

#include "data/uid/uid_generator.h"
#include "pstate/common/presentation_helpers.h"

namespace zolpren {
namespace {

using Self = StateIdentity;

// A row here is taken over from the image and survives beginNewSeries(). An attribute that must
// differ between image and state belongs in the next table.
constexpr Attribute<Self> kSharedRows[] = {
    always<&Self::patientName>,      always<&Self::patientID>,
    always<&Self::patientBirthDate>, always<&Self::patientSex>,
    always<&Self::studyInstanceUID>, always<&Self::studyDate>,
    always<&Self::studyTime>,        always<&Self::referringPhysiciansName>,
    always<&Self::studyID>,          always<&Self::accessionNumber>,
    always<&Self::manufacturer>,     ifSet<&Self::specificCharacterSet>,
};

// beginNewSeries() clears these rows, so nothing of an earlier series or instance carries over.
constexpr Attribute<Self> kOwnRows[] = {
    always<&Self::seriesInstanceUID>,        always<&Self::seriesNumber>,
    always<&Self::instanceNumber>,           always<&Self::presentationLabel>,
    always<&Self::presentationDescription>,  always<&Self::presentationCreationDate>,
    always<&Self::presentationCreationTime>, always<&Self::presentationCreatorsName>,
    always<&Self::sOPInstanceUID>,           ifSet<&Self::instanceCreationDate>,
    ifSet<&Self::instanceCreationTime>,      ifSet<&Self::instanceCreatorUID>,
};

constexpr AttributeTable<Self> kSharedWithImages(kSharedRows);
constexpr AttributeTable<Self> kOwn(kOwnRows);

void putNowIfEmpty(StatusCondition& status, DcmElement& date, DcmElement& time) {
  PlainString text;
  putCurrentDate(text);
  putDefaultIfEmpty(status, date, text);
  putCurrentTime(text);
  putDefaultIfEmpty(status, time, text);
}

void putNewUIDIfEmpty(StatusCondition& status, DcmElement& element) {
  // Tested here as well, so that no UID is generated just to be thrown away.
  if (element.isEmpty()) putDefaultIfEmpty(status, element, createUniqueUID());
}

}  // namespace

StatusCondition StateIdentity::readFromItem(const DcmItem& item) {
  RETURN_IF_BAD(kSharedWithImages.read(*this, item));
  return kOwn.read(*this, item);
}

StatusCondition StateIdentity::writeToItem(DcmItem& item) const {
  RETURN_IF_BAD(kSharedWithImages.write(*this, item));
  return kOwn.write(*this, item);
}

StatusCondition StateIdentity::copyFromImage(const DcmItem& image) {
  return kSharedWithImages.read(*this, image);
}

StatusCondition StateIdentity::beginNewSeries() {
  kOwn.clear(*this);
  // A name that is absent or has several values is emptied, so that fillDefaults() below puts in
  // ^^^^ instead of keeping it.
  if (!hasValues(patientName, 1)) makeAllEmpty(patientName);

  // Set before fillDefaults(), which would otherwise give the series a UID without the series
  // root.
  StatusCondition result = seriesInstanceUID.setValueText(createUniqueUID(uid::SeriesRoot));
  // With this UID in place, the call of fillDefaults() below does not renew it, and the instance
  // creation date and time stay empty for now.
  putNewUIDIfEmpty(result, sOPInstanceUID);
  putDefaultIfEmpty(result, seriesNumber, "1");
  putDefaultIfEmpty(result, specificCharacterSet, "ISO_IR 100");
  RETURN_IF_BAD(result);
  return fillDefaults(/*replaceSOPInstanceUID=*/false);
}

StatusCondition StateIdentity::renewInstanceUID() {
  StatusCondition result = sOPInstanceUID.setValueText(createUniqueUID());
  putNowIfEmpty(result, instanceCreationDate, instanceCreationTime);
  return result;
}

StatusCondition StateIdentity::fillDefaults(bool replaceSOPInstanceUID) {
  StatusCondition result;
  putDefaultIfEmpty(result, patientName, kUnknownPatientName);
  putNewUIDIfEmpty(result, studyInstanceUID);
  putNewUIDIfEmpty(result, seriesInstanceUID);
  putDefaultIfEmpty(result, instanceNumber, "1");
  putDefaultIfEmpty(result, presentationLabel, "UNNAMED");
  putNowIfEmpty(result, presentationCreationDate, presentationCreationTime);
  // The defaults must have succeeded before the instance gets a new UID.
  RETURN_IF_BAD(result);

  if (replaceSOPInstanceUID || sOPInstanceUID.isEmpty()) return renewInstanceUID();
  return StatusNormal;
}

}  // namespace zolpren
