#include "print/job/job_identity.h"

#include "data/uid/uid_generator.h"
#include "pstate/common/presentation_helpers.h"

namespace zolpren {
namespace {

using Self = PrintJobIdentity;

constexpr Attribute<Self> kRows[] = {
    always<&Self::patientName>,      always<&Self::patientID>,
    always<&Self::patientBirthDate>, always<&Self::patientSex>,
    always<&Self::studyUID>,         always<&Self::studyDate>,
    always<&Self::studyTime>,        always<&Self::referringPhysician>,
    always<&Self::studyID>,          always<&Self::accessionNumber>,
    always<&Self::seriesUID>,        always<&Self::seriesNumber>,
    always<&Self::manufacturer>,     always<&Self::instanceNumber>,
    always<&Self::instanceUID>,      ifSet<&Self::characterSet>,
    ifSet<&Self::creationDate>,      ifSet<&Self::creationTime>,
};
constexpr AttributeTable<Self> kAttributes(kRows);

StatusCondition createIfMissing(DcmElement& uidElement, std::string_view root, DcmElement& date,
                                DcmElement& time) {
  if (!uidElement.isEmpty()) return StatusNormal;
  RETURN_IF_BAD(uidElement.setValueText(createUniqueUID(root)));
  PlainString text;
  putCurrentDate(text);
  RETURN_IF_BAD(date.setValueText(text));
  putCurrentTime(text);
  return time.setValueText(text);
}

}  // namespace

StatusCondition PrintJobIdentity::fillDefaults() {
  for (DcmElement* series : {&seriesUID, &hardcopySeriesUID}) {
    if (series->isEmpty()) RETURN_IF_BAD(series->setValueText(createUniqueUID()));
  }
  if (patientName.isEmpty()) RETURN_IF_BAD(patientName.setValueText(kNoPatientName));
  RETURN_IF_BAD(createIfMissing(instanceUID, uid::InstanceRoot, creationDate, creationTime));
  return createIfMissing(studyUID, uid::StudyRoot, studyDate, studyTime);
}

StatusCondition PrintJobIdentity::readFromItem(const DcmItem& dataset) {
  return kAttributes.read(*this, dataset);
}

StatusCondition PrintJobIdentity::writeToItem(DcmItem& dataset) const {
  return kAttributes.write(*this, dataset);
}

StatusCondition PrintJobIdentity::writeHardcopySeries(DcmItem& dataset) const {
  RETURN_IF_BAD(insertCopies(dataset, studyUID, studyDate, studyTime, referringPhysician, studyID,
                             accessionNumber, hardcopySeriesUID));
  RETURN_IF_BAD(putStringElement(dataset, tag::SeriesNumber, {}));
  return putStringElement(dataset, tag::Modality, "HC");
}

}  // namespace zolpren
