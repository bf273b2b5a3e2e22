#include "data/dict/tags.h"
#include "report/document/report_document.h"
#include "report/types/attributes.h"
#include "report/types/readable.h"

namespace zolpren {

using namespace ReportTypes;

void ReportDocument::startNewStudy() {
  store(tag::StudyInstanceUID, {});
  startNewSeries();
}

void ReportDocument::startNewSeries() {
  store(tag::SeriesInstanceUID, {});
  startNewInstance();
}

StatusCondition ReportDocument::startNewSeriesInStudy(const PlainString& studyUID) {
  if (studyUID.empty()) return StatusIllegalParameter;
  RETURN_IF_BAD(assign(tag::StudyInstanceUID, studyUID));
  startNewSeries();
  return StatusNormal;
}

void ReportDocument::startNewInstance() {
  store(tag::SOPInstanceUID, {});
  final_ = false;
  refreshAttributes();
}

StatusCondition ReportDocument::switchDocumentType(ReportDocumentType type) {
  RETURN_IF_BAD(tree_.assignDocumentType(type));
  reset();
  startNewInstance();
  return StatusNormal;
}

bool ReportDocument::isComplete() const {
  return completionFlag_ == ReportCompletionFlag::complete && !isKeyObject();
}

StatusCondition ReportDocument::markComplete(std::string_view description) {
  if (isComplete() || isKeyObject()) return DcmCondIllegalCall;
  completionFlag_ = ReportCompletionFlag::complete;
  store(tag::CompletionFlagDescription, description);
  return StatusNormal;
}

StatusCondition ReportDocument::markFinal() {
  if (!isComplete()) return DcmCondIllegalCall;
  final_ = true;
  return StatusNormal;
}

StatusCondition ReportDocument::makeRevision(bool clearPredecessors) {
  if (!isComplete()) return DcmCondIllegalCall;
  const std::string_view study = element(tag::StudyInstanceUID).text();
  const std::string_view series = element(tag::SeriesInstanceUID).text();
  const std::string_view sopClass = element(tag::SOPClassUID).text();
  const std::string_view instance = element(tag::SOPInstanceUID).text();
  if (study.empty() || series.empty() || sopClass.empty() || instance.empty()) {
    return StatusIllegalParameter;
  }
  if (clearPredecessors) predecessors_.reset();
  RETURN_IF_BAD(predecessors_.addItem(study, series, sopClass, instance));

  identicals_.reset();
  completionFlag_ = ReportCompletionFlag::partial;
  store(tag::CompletionFlagDescription, {});
  store(tag::ContentDate, {});
  store(tag::ContentTime, {});
  dropVerification();
  tree_.dropItemSignatures();
  startNewInstance();
  return StatusNormal;
}

StatusCondition ReportDocument::addVerifyingObserver(std::string_view name,
                                                     const ReportCodedEntry& code,
                                                     std::string_view organization,
                                                     std::string_view dateTime) {
  if (!isComplete()) return DcmCondIllegalCall;
  if (name.empty() || organization.empty()) return StatusIllegalParameter;
  Observer observer{dateTime, name, code, organization};
  if (dateTime.empty()) currentDateTime(observer.dateTime);
  RETURN_IF_BAD(appendObserver(observer));
  verificationFlag_ = ReportVerificationFlag::verified;
  final_ = false;
  return StatusNormal;
}

StatusCondition ReportDocument::addVerifyingObserver(std::string_view name,
                                                     std::string_view organization,
                                                     std::string_view dateTime) {
  return addVerifyingObserver(name, ReportCodedEntry(), organization, dateTime);
}

StatusCondition ReportDocument::appendObserver(const Observer& observer) {
  auto item = std::make_unique<DcmItem>();
  RETURN_IF_BAD(putValueString(*item, tag::VerifyingObserverName, observer.name));
  observer.code.writeSequence(*item, tag::VerifyingObserverIdentificationCodeSequence, log_)
      .ignore();
  RETURN_IF_BAD(putValueString(*item, tag::VerifyingOrganization, observer.organization));
  RETURN_IF_BAD(putValueString(*item, tag::VerificationDateTime, observer.dateTime));
  return sequence(tag::VerifyingObserverSequence).appendItem(std::move(item));
}

void ReportDocument::dropVerification() {
  element(tag::VerifyingObserverSequence).makeEmpty().ignore();
  verificationFlag_ = ReportVerificationFlag::unverified;
  final_ = false;
}

size_t ReportDocument::verifyingObserverCount() const {
  return sequence(tag::VerifyingObserverSequence).count();
}

StatusCondition ReportDocument::verifyingObserver(size_t index, PlainString& dateTime,
                                                  PlainString& name, ReportCodedEntry& code,
                                                  PlainString& organization) const {
  dateTime.clear();
  name.clear();
  code.reset();
  organization.clear();
  if (index == 0 || index > verifyingObserverCount()) return StatusIllegalParameter;

  const DcmItem& item =
      *sequence(tag::VerifyingObserverSequence).itemAt(static_cast<uint32_t>(index - 1));
  const auto read = [&](DcmTagId id, PlainString& value) {
    return fetchAndVerifyValueString(item, id, value, {}, {}, nullptr);
  };
  RETURN_IF_BAD(read(tag::VerificationDateTime, dateTime));
  RETURN_IF_BAD(read(tag::VerifyingObserverName, name));
  code.readSequence(item, tag::VerifyingObserverIdentificationCodeSequence, "2", log_).ignore();
  RETURN_IF_BAD(read(tag::VerifyingOrganization, organization));
  if (dateTime.empty() || name.empty() || organization.empty()) return ReportCondInvalidValue;
  return StatusNormal;
}

StatusCondition ReportDocument::verifyingObserver(size_t index, PlainString& dateTime,
                                                  PlainString& name,
                                                  PlainString& organization) const {
  ReportCodedEntry code;
  return verifyingObserver(index, dateTime, name, code, organization);
}

std::optional<ReportDocument::Observer> ReportDocument::observerAt(size_t index) const {
  Observer observer;
  const StatusCondition read = verifyingObserver(index, observer.dateTime, observer.name,
                                                 observer.code, observer.organization);
  return read.good() ? std::optional(observer) : std::nullopt;
}

}  // namespace zolpren
