/*
 * Holds a reference to a composite object as a pair of UIDs, SOP class and SOP instance, and
 * reads, writes, prints and exports it. The assign functions test a UID with the two acceptance
 * functions before storing it, while reading from a dataset stores what it finds, so checkValidity
 * is the way to judge a reference afterwards. For display the class UID is replaced by its
 * registered name where one is known.
 */
#include "report/values/composite_ref.h"

#include <ostream>

#include "data/dict/tags.h"
#include "data/uid/uid_tables.h"
#include "report/markup/html_writer.h"
#include "report/markup/xml_writer.h"
#include "report/types/attributes.h"
#include "report/types/text.h"

namespace zolpren {

using namespace ReportTypes;

ReportCompositeRef::ReportCompositeRef(std::string_view sopClassUID,
                                       std::string_view sopInstanceUID) {
  // A refused pair leaves both UIDs as they were constructed, so the status need not be kept.
  assignReference(sopClassUID, sopInstanceUID).ignore();
}

void ReportCompositeRef::reset() {
  classUID_.clear();
  instanceUID_.clear();
}

// An empty UID is not a dotted number, so a reference that has been reset is not valid.
bool ReportCompositeRef::checkValidity() const {
  return isAcceptedSOPClassUID(classUID_) && isAcceptedSOPInstanceUID(instanceUID_);
}

bool ReportCompositeRef::isAcceptedSOPClassUID(std::string_view uid) const {
  return isDottedNumber(uid);
}

bool ReportCompositeRef::isAcceptedSOPInstanceUID(std::string_view uid) const {
  return isDottedNumber(uid);
}

StatusCondition ReportCompositeRef::assignReference(std::string_view sopClassUID,
                                                    std::string_view sopInstanceUID) {
  // Both UIDs are tested before either is stored, so the object never ends up with the class of
  // one reference and the instance of another.
  if (!isAcceptedSOPClassUID(sopClassUID) || !isAcceptedSOPInstanceUID(sopInstanceUID)) {
    return StatusIllegalParameter;
  }
  classUID_ = sopClassUID;
  instanceUID_ = sopInstanceUID;
  return StatusNormal;
}

// Replaces one half of the pair and leaves the instance UID alone. To change both, assignReference
// is the better choice, as it accepts or refuses them together.
StatusCondition ReportCompositeRef::assignSOPClassUID(std::string_view uid) {
  if (!isAcceptedSOPClassUID(uid)) return StatusIllegalParameter;
  classUID_ = uid;
  return StatusNormal;
}

StatusCondition ReportCompositeRef::assignSOPInstanceUID(std::string_view uid) {
  if (!isAcceptedSOPInstanceUID(uid)) return StatusIllegalParameter;
  instanceUID_ = uid;
  return StatusNormal;
}

// Fails for a source with an unacceptable UID and then changes nothing; copyValueTo copies without
// any test.
StatusCondition ReportCompositeRef::assignValue(const ReportCompositeRef& other) {
  return assignReference(other.classUID_, other.instanceUID_);
}

StatusCondition ReportCompositeRef::copyValueTo(ReportCompositeRef& target) const {
  target = *this;
  return StatusNormal;
}

StatusCondition ReportCompositeRef::readReferenceSequence(const DcmItem& dataset,
                                                          std::string_view type,
                                                          ConsoleStreams* log) {
  const DcmItem* item = nullptr;
  RETURN_IF_BAD(borrowSingleItem(dataset, tag::ReferencedSOPSequence, item, type, log));
  // The item is borrowed from the dataset, and its UIDs are read into this object's own strings.
  return readReferenceItem(*item, log);
}

StatusCondition ReportCompositeRef::writeReferenceSequence(DcmItem& dataset,
                                                           ConsoleStreams* log) const {
  DcmItem item;
  RETURN_IF_BAD(writeReferenceItem(item, log));
  return dataset.setSingleItemSequence(tag::ReferencedSOPSequence, std::move(item));
}

// The acceptance functions are not asked here. If the instance UID cannot be read, the class UID
// just read remains stored.
StatusCondition ReportCompositeRef::readReferenceItem(const DcmItem& item, ConsoleStreams* log) {
  const auto read = [&](DcmTagId id, PlainString& uid) {
    return fetchAndVerifyValueString(item, id, uid, "1", "1", log, "ReferencedSOPSequence");
  };
  RETURN_IF_BAD(read(tag::ReferencedSOPClassUID, classUID_));
  return read(tag::ReferencedSOPInstanceUID, instanceUID_);
}

// Writes the UIDs without testing them, so a caller that needs a valid reference checks it
// beforehand.
StatusCondition ReportCompositeRef::writeReferenceItem(DcmItem& item,
                                                       ConsoleStreams* /*log*/) const {
  RETURN_IF_BAD(putValueString(item, tag::ReferencedSOPClassUID, classUID_));
  return putValueString(item, tag::ReferencedSOPInstanceUID, instanceUID_);
}

std::string_view ReportCompositeRef::classNameOr(std::string_view fallback) const {
  const char* name = uidNameOf(classUID_);
  // The lookup gives null for a UID it does not know, and a string view must not be built from a
  // null pointer. The result may be the caller's own fallback, so that text must outlive it.
  return name != nullptr ? name : fallback;
}

// The comma after the class is written even when the instance UID is not, so the places stay
// recognizable. With class "1.2", instance "1.2.3", no class name and the list "4,5", the output
// is ("1.2","1.2.3",4,5) with the instanceUids flag and ("1.2",,4,5) without it.
void ReportCompositeRef::printReference(std::ostream& stream, uint32_t flags,
                                        std::string_view className, std::string_view list) const {
  stream << '(';
  if (className.empty()) {
    stream << '"' << classUID_ << '"';
  } else {
    stream << className;
  }
  stream << ',';
  if (hasFlags(flags, report_print::instanceUids)) stream << '"' << instanceUID_ << '"';
  if (!list.empty()) stream << ',' << list;
  stream << ')';
}

StatusCondition ReportCompositeRef::printText(std::ostream& stream, uint32_t flags) const {
  // The empty fallback makes printReference show the quoted class UID when the class has no known
  // name.
  printReference(stream, flags, classNameOr({}));
  return StatusNormal;
}

StatusCondition ReportCompositeRef::exportXml(std::ostream& stream, uint32_t flags,
                                              ConsoleStreams* /*log*/) const {
  XmlWriter xml(stream, flags);
  // A blank reference is passed to the writer as a condition, which leaves it to the writer
  // whether an empty one appears.
  if (xml.wants(!isBlank())) xml.sopReference(classUID_, instanceUID_);
  return StatusNormal;
}

StatusCondition ReportCompositeRef::exportHtml(std::ostream& page, std::ostream& /*annex*/,
                                               uint32_t& /*annexNumber*/, uint32_t /*flags*/,
                                               ConsoleStreams* /*log*/) const {
  HtmlWriter html(page);
  html.openObjectLink("composite", classUID_, instanceUID_);
  // The link is still inside its quoted address at this point, so the quote and bracket must come
  // before the visible text.
  html << "\">" << classNameOr("unknown composite object") << "</a>";
  return StatusNormal;
}

}  // namespace zolpren
