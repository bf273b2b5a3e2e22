#include <ostream>

#include "data/dict/tags.h"
#include "report/document/report_document.h"
#include "report/types/terms.h"
#include "report/types/text.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

/// Starts a line of the header; an empty label continues the line before.
std::ostream& label(std::ostream& stream, std::string_view text) {
  constexpr PlainString::size_type kLabelWidth = 19;
  return stream << PlainString(text).resize(kLabelWidth, ' ') << (text.empty() ? "  " : ": ");
}

}  // namespace

void ReportDocument::printHeader(std::ostream& stream, uint32_t flags) const {
  const auto shown = [&](DcmTagId id) { return printableString(firstValue(id)); };
  const auto printIfSet = [&](std::string_view text, DcmTagId id) {
    if (has(id)) label(stream, text) << shown(id) << '\n';
  };
  const auto printCount = [&](std::string_view text, const ReportInstanceRefList& list) {
    if (!list.isEmpty()) label(stream, text) << concat(list.numberOfInstances()) << '\n';
  };

  PlainString title;
  stream << titleOfDocumentType(documentType(), title) << "\n\n";
  if (has(tag::PatientsName)) {
    const PlainString details = patientDetails(
        shown(tag::PatientsSex), shown(tag::PatientsBirthDate), shown(tag::PatientID));
    label(stream, "Patient") << shown(tag::PatientsName) << details << '\n';
  }
  printIfSet("Referring Physician", tag::ReferringPhysiciansName);
  printIfSet("Manufacturer", tag::Manufacturer);
  if (!isKeyObject()) {
    label(stream, "Completion Flag") << termOfCompletionFlag(completionFlag_) << '\n';
    printIfSet({}, tag::CompletionFlagDescription);
    printCount("Predecessor Docs", predecessors_);
  }
  printCount("Identical Docs", identicals_);
  if (!isKeyObject()) {
    label(stream, "Verification Flag") << termOfVerificationFlag(verificationFlag_) << '\n';
    for (size_t index = 1; index <= verifyingObserverCount(); ++index) {
      const std::optional<Observer> observer = observerAt(index);
      if (!observer) continue;
      label(stream, {}) << printableString(concat(observer->dateTime, ": ", observer->name));
      if (observer->code.checkValidity()) {
        observer->code.printText(stream << ' ', hasFlags(flags, report_print::allCodes));
      }
      stream << ", " << printableString(observer->organization) << '\n';
    }
  }
  if (has(tag::ContentDate) && has(tag::ContentTime)) {
    label(stream, "Content Date/Time")
        << shown(tag::ContentDate) << ' ' << shown(tag::ContentTime) << '\n';
  }
  stream << '\n';
}

PlainString ReportDocument::patientDetails(std::string_view sex, std::string_view birth,
                                           std::string_view id) const {
  PlainString details;
  const auto add = [&](DcmTagId attribute, std::string_view text) {
    if (has(attribute)) details.append(details.empty() ? "" : ", ").append(text);
  };
  add(tag::PatientsSex, sex);
  add(tag::PatientsBirthDate, birth);
  add(tag::PatientID, concat('#', id));
  return details.empty() ? details : concat(" (", details, ')');
}

StatusCondition ReportDocument::printText(std::ostream& stream, uint32_t flags) {
  if (!checkValidity()) return ReportCondInvalidDocument;
  refreshAttributes(/*full=*/false);
  if (!hasFlags(flags, report_print::noHeader)) printHeader(stream, flags);
  StatusCondition result = tree_.printText(stream, flags);
  stream.flush();
  return result;
}

}  // namespace zolpren
