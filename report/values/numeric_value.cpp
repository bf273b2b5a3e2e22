/*
 * Holds a measured number as text with its unit and an optional qualifier, and carries them
 * between datasets, setters and printed, XML or HTML output. Two standards apply to the number:
 * reading keeps whatever text the dataset holds and at most warns, while setters insist on a
 * decimal string. Setters check their arguments before they change a member. Number and unit
 * travel together inside the measurement item, whereas the qualifier is stored beside that
 * sequence and handled separately, even when the value itself is blank.
 */
#include "report/values/numeric_value.h"

#include <ostream>

#include "data/dict/tags.h"
#include "report/markup/html_writer.h"
#include "report/markup/xml_writer.h"
#include "report/types/attributes.h"
#include "report/types/messages.h"
#include "report/types/text.h"
#include "report/values/decimal_string.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

// If one argument is refused, all three members stay blank. During construction the virtual checks
// resolve to this class, so stricter ones in a derived class do not apply here.
ReportNumericValue::ReportNumericValue(std::string_view number, const ReportCodedEntry& unit,
                                       const ReportCodedEntry& qualifier) {
  assignValue(number, unit, qualifier).ignore();
}

void ReportNumericValue::reset() { *this = ReportNumericValue(); }

// Blankness depends on number and unit alone, so a value without both is valid whatever its
// qualifier. The number need not be decimal here: "12,5" from a dataset passes this check, though
// no setter would take it.
bool ReportNumericValue::checkValidity() const {
  return isBlank() ||
         (isAcceptedNumber(number_) && isAcceptedUnit(unit_) && isAcceptedQualifier(qualifier_));
}

// The virtual check lets a derived class narrow the choice, but it cannot widen it beyond decimal
// strings. An empty number is therefore refused too.
bool ReportNumericValue::isAssignableNumber(std::string_view number) const {
  return isAcceptedNumber(number) && isDecimalString(number);
}

bool ReportNumericValue::isAcceptedQualifier(const ReportCodedEntry& qualifier) const {
  return qualifier.isBlank() || qualifier.checkValidity();
}

bool ReportNumericValue::hasExtendedCharacters() const {
  return unit_.hasExtendedCharacters() || qualifier_.hasExtendedCharacters();
}

StatusCondition ReportNumericValue::assignValue(std::string_view number,
                                                const ReportCodedEntry& unit) {
  // Both arguments are tested before either member changes, so number and unit cannot end up from
  // different calls.
  if (!isAssignableNumber(number) || !isAcceptedUnit(unit)) return StatusIllegalParameter;
  number_ = number;
  unit_ = unit;
  return StatusNormal;
}

StatusCondition ReportNumericValue::assignValue(std::string_view number,
                                                const ReportCodedEntry& unit,
                                                const ReportCodedEntry& qualifier) {
  // Checked ahead of the other two, because a qualifier refused after they were stored would leave
  // the value half changed.
  if (!isAcceptedQualifier(qualifier)) return StatusIllegalParameter;
  RETURN_IF_BAD(assignValue(number, unit));
  return assignQualifier(qualifier);
}

// Goes through the setter checks, so a blank source, or one read with a number that is not
// decimal, is refused. copyValueTo() copies such values unchecked.
StatusCondition ReportNumericValue::assignValue(const ReportNumericValue& other) {
  return assignValue(other.number_, other.unit_, other.qualifier_);
}

// Leaves the unit alone. On a blank value this ends the blank state, and checkValidity() then also
// demands an accepted unit.
StatusCondition ReportNumericValue::assignNumericValue(std::string_view number) {
  if (!isAssignableNumber(number)) return StatusIllegalParameter;
  number_ = number;
  return StatusNormal;
}

StatusCondition ReportNumericValue::assignMeasurementUnit(const ReportCodedEntry& unit) {
  if (!isAcceptedUnit(unit)) return StatusIllegalParameter;
  return unit.copyValueTo(unit_);
}

StatusCondition ReportNumericValue::assignQualifier(const ReportCodedEntry& qualifier) {
  if (!isAcceptedQualifier(qualifier)) return StatusIllegalParameter;
  return qualifier.copyValueTo(qualifier_);
}

StatusCondition ReportNumericValue::copyValueTo(ReportNumericValue& target) const {
  target = *this;
  return StatusNormal;
}

StatusCondition ReportNumericValue::copyMeasurementUnitTo(ReportCodedEntry& target) const {
  return unit_.copyValueTo(target);
}

StatusCondition ReportNumericValue::readMeasurementSequence(const DcmItem& dataset,
                                                            ConsoleStreams* log) {
  const DcmSequenceOfItems* sequence = nullptr;
  // Type "2" lets the sequence be present but empty, which is how a blank value is stored.
  RETURN_IF_BAD(borrowAndVerifySequence(dataset, tag::MeasuredValueSequence, sequence, "1", "2",
                                        log, "NUM content item"));
  // Without an item, number and unit keep what they held before, so the object should be blank
  // when reading starts.
  if (const DcmItem* item = sequence->itemAt(0)) RETURN_IF_BAD(readMeasurementItem(*item, log));
  // The qualifier is optional; a failure to read it does not make the measurement fail.
  qualifier_.readSequence(dataset, tag::NumericValueQualifierCodeSequence, "3", log).ignore();
  return StatusNormal;
}

StatusCondition ReportNumericValue::readMeasurementItem(const DcmItem& item, ConsoleStreams* log) {
  RETURN_IF_BAD(fetchAndVerifyValueString(item, tag::NumericValue, number_, "1", "1", log,
                                          "MeasuredValueSequence"));
  // Only a warning: the text is kept as read, and the unit is still read after it.
  if (!number_.empty() && !isDecimalString(number_)) {
    printWarningMessage(log, concat("NumericValue (", number_, ") is not a decimal string"));
  }
  return unit_.readSequence(item, tag::MeasurementUnitsCodeSequence, "1", log);
}

StatusCondition ReportNumericValue::writeMeasurementSequence(DcmItem& dataset,
                                                             ConsoleStreams* log) const {
  // A blank value still writes its sequence, without items, which readMeasurementSequence()
  // accepts.
  if (isBlank()) {
    RETURN_IF_BAD(dataset.addEmptyElement(tag::MeasuredValueSequence));
  } else {
    // The item is completed before it is moved into the dataset, so a failure in number or unit
    // adds no partial sequence.
    DcmItem item;
    RETURN_IF_BAD(writeMeasurementItem(item, log));
    RETURN_IF_BAD(dataset.setSingleItemSequence(tag::MeasuredValueSequence, std::move(item)));
  }
  // Applies to blank values as well, and a failure here is not reported to the caller.
  if (!qualifier_.isBlank()) {
    qualifier_.writeSequence(dataset, tag::NumericValueQualifierCodeSequence, log).ignore();
  }
  return StatusNormal;
}

StatusCondition ReportNumericValue::writeMeasurementItem(DcmItem& item, ConsoleStreams* log) const {
  RETURN_IF_BAD(putValueString(item, tag::NumericValue, number_));
  return unit_.writeSequence(item, tag::MeasurementUnitsCodeSequence, log);
}

StatusCondition ReportNumericValue::printText(std::ostream& stream, uint32_t /*flags*/) const {
  if (isBlank()) {
    stream << "empty";
    return StatusNormal;
  }
  stream << '"' << printableString(number_) << "\" ";
  unit_.printText(stream, /*printCodeValue=*/true, /*printInvalid=*/true);
  return StatusNormal;
}

StatusCondition ReportNumericValue::exportXml(std::ostream& stream, uint32_t flags,
                                              ConsoleStreams* /*log*/) const {
  XmlWriter xml(stream, flags);
  xml.textElement("value", number_);
  // Each code is written when it is set, or when the flags make the writer want empty elements as
  // well.
  if (xml.wants(!unit_.isBlank())) unit_.writeXmlCode(stream, "unit", flags);
  if (xml.wants(!qualifier_.isBlank())) qualifier_.writeXmlCode(stream, "qualifier", flags);
  return StatusNormal;
}

StatusCondition ReportNumericValue::exportHtml(std::ostream& page, std::ostream& /*annex*/,
                                               uint32_t& /*annexNumber*/, uint32_t flags,
                                               ConsoleStreams* log) const {
  HtmlWriter html(page, flags);
  const bool inlineCodes = hasFlags(flags, report_html::inlineCodes);
  if (isBlank()) {
    html << "<i>empty</i>";
  } else {
    // The flag for unit codes is not enough by itself: codes must also be allowed inline or
    // paragraphs be separate. Otherwise number and unit are underlined together.
    const bool fullCode = hasFlags(flags, report_html::unitCodes) &&
                          (inlineCodes || hasFlags(flags, report_html::separateParagraphs));
    const bool valueFirst = !hasFlags(flags, report_html::unitMeaning);
    html.underlinedIf(!fullCode, [&] {
      html << number_ << " ";
      // The unit writes directly to `page`, the stream that `html` wraps, so the order of these
      // calls is the order of the output.
      unit_.exportHtml(page, flags, log, fullCode, valueFirst).ignore();
    });
  }
  // Stands outside the branch above, so a blank value with a qualifier reads "empty [...]".
  if (!qualifier_.isBlank()) {
    html << " [";
    qualifier_.exportHtml(page, flags, log, inlineCodes).ignore();
    html << "]";
  }
  return StatusNormal;
}

}  // namespace zolpren
