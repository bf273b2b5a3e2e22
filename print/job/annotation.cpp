/*
 * Holds the annotations of a print job, each made of an instance UID, a position and a text, and
 * moves them to and from data set items. One attribute table drives reading, writing and clearing,
 * while separate checks require the three values around the reading and writing. The list builds
 * or finds an annotation by index and passes the work on to it; where there is no such item, its
 * methods that return a status for an index give `DcmCondIllegalCall`.
 */
#include "print/job/annotation.h"

#include <memory>
#include <utility>

#include "print/job/required_attributes.h"

namespace zolpren {

AttributeTable<StoredPrintAnnotation> StoredPrintAnnotation::attributes() {
  using Self = StoredPrintAnnotation;
  // The rows name members rather than values, so one static array serves all annotations. A new
  // attribute needs a row here and a place in the checks below.
  static constexpr Attribute<Self> kRows[] = {always<&Self::sOPInstanceUID_>,
                                              always<&Self::annotationPosition_>,
                                              always<&Self::textString_>};
  return AttributeTable<Self>(kRows);
}

// The members are filled before they are checked, so an item that fails the check may still have
// replaced the earlier values.
StatusCondition StoredPrintAnnotation::readFromItem(const DcmItem& item) {
  RETURN_IF_BAD(attributes().read(*this, item));
  AttributeChecker check(log(), "", " in Stored Print Annotation", DcmCondTagNotFound);
  requireOneValueEach(check, {&sOPInstanceUID_, &annotationPosition_, &textString_});
  return check.result();
}

// The check comes first, so an annotation that fails it adds nothing to `item`.
StatusCondition StoredPrintAnnotation::writeToItem(DcmItem& item) const {
  RETURN_IF_BAD(
      checkWritable(log(), "Annotation", {&sOPInstanceUID_, &annotationPosition_, &textString_}));
  return attributes().write(*this, item);
}

// Copies only the position and the text; the instance UID is left out of the request.
StatusCondition StoredPrintAnnotation::writeSetAttributes(DcmItem& request) const {
  return insertCopies(request, annotationPosition_, textString_);
}

void StoredPrintAnnotation::clear() { attributes().clear(*this); }

// A missing text is refused, but an empty one passes the first check. A backslash separates values
// in DICOM, so a text such as A\B would count as two values. Refused arguments leave the old
// content alone, whereas a failure after `clear` leaves the annotation empty or partly filled.
StatusCondition StoredPrintAnnotation::assignContent(std::string_view instanceUID,
                                                     std::optional<std::string_view> text,
                                                     uint16_t position) {
  if (instanceUID.empty() || !text || text->find('\\') != std::string_view::npos) {
    return DcmCondIllegalCall;
  }
  clear();
  RETURN_IF_BAD(sOPInstanceUID_.setValueText(instanceUID));
  RETURN_IF_BAD(textString_.setValueText(*text));
  return assignOnlyValue(annotationPosition_, position);
}

StatusCondition StoredPrintAnnotation::assignInstanceUID(std::string_view instanceUID) {
  return sOPInstanceUID_.setValueText(instanceUID);
}

StoredPrintAnnotationList::StoredPrintAnnotationList()
    : SequenceList(tag::AnnotationContentSequence, WhenEmpty::writeNothing) {}

// The annotation is completed before it joins the list, so a failure leaves the list unchanged.
StatusCondition StoredPrintAnnotationList::addAnnotation(std::string_view instanceUID,
                                                         std::optional<std::string_view> text,
                                                         uint16_t position) {
  std::unique_ptr<StoredPrintAnnotation> annotation = makeItem();
  RETURN_IF_BAD(annotation->assignContent(instanceUID, text, position));
  append(std::move(annotation));
  return StatusNormal;
}

StatusCondition StoredPrintAnnotationList::deleteAt(size_t index) {
  return take(index) ? StatusNormal : DcmCondIllegalCall;
}

// Reports success whatever `count` is.
StatusCondition StoredPrintAnnotationList::deleteLeading(size_t count) {
  removeLeading(count);
  return StatusNormal;
}

StatusCondition StoredPrintAnnotationList::assignInstanceUIDAt(size_t index,
                                                               std::string_view instanceUID) {
  StoredPrintAnnotation* annotation = itemAt(index);
  return annotation ? annotation->assignInstanceUID(instanceUID) : DcmCondIllegalCall;
}

// An empty result can mean either that there is no such annotation or that its UID is empty.
std::string_view StoredPrintAnnotationList::instanceUIDTextAt(size_t index) const {
  const StoredPrintAnnotation* annotation = itemAt(index);
  return annotation ? annotation->instanceUIDText() : std::string_view();
}

StatusCondition StoredPrintAnnotationList::writeSetAttributesAt(size_t index,
                                                                DcmItem& request) const {
  const StoredPrintAnnotation* annotation = itemAt(index);
  return annotation ? annotation->writeSetAttributes(request) : DcmCondIllegalCall;
}

// Positions and texts stay, so the annotations can be given new UIDs through
// `assignInstanceUIDAt`.
void StoredPrintAnnotationList::clearInstanceUIDs() {
  for (StoredPrintAnnotation& annotation : *this) {
    annotation.assignInstanceUID({}).ignore();
  }
}

}  // namespace zolpren
