// How the values of content items are read from their XML form.

#include "report/types/conditions.h"
#include "report/types/messages.h"
#include "report/values/image_ref.h"
#include "report/values/numeric_value.h"
#include "report/values/spatial_coords.h"
#include "report/values/string_value.h"
#include "report/values/temporal_coords.h"
#include "report/values/waveform_ref.h"
#include "report/xmlread/xml_document.h"

namespace zolpren {
namespace {

StatusCondition invalidUnless(bool isValid) {
  if (!isValid) return ReportCondInvalidValue;
  return StatusNormal;
}

// Works for any list with a `parseText`. The local string stays alive for the whole call, as
// `parseText` receives only a view, and its status goes back unchanged.
template <typename List>
StatusCondition parseContent(const ReportXmlDocument& document, ReportXmlCursor cursor,
                             List& list) {
  PlainString text;
  return list.parseText(document.contentString(cursor, text));
}

}  // namespace

StatusCondition ReportStringValue::importXml(const ReportXmlDocument& document,
                                             ReportXmlCursor cursor, bool encode) {
  if (!cursor.isValid()) return ReportCondCorruptedXMLStructure;
  document.contentString(cursor, value_, {}, encode);
  // The text is judged after it has been stored, unlike in `assignValue`, so a refused text stays
  // in the member. `checkValidity` is virtual, which lets a derived class apply its own rule here.
  return invalidUnless(checkValidity());
}

// Reads either of two forms. If the element has a `codValue` attribute, the code comes from
// attributes and the meaning from the element's content; otherwise the parts are sought in child
// elements. Both end in the same validity check.
StatusCondition ReportCodedEntry::importXml(const ReportXmlDocument& document,
                                            ReportXmlCursor cursor) {
  if (!cursor.isValid()) return ReportCondCorruptedXMLStructure;
  if (document.hasAttribute(cursor, "codValue")) {
    document.attributeString(cursor, value_, "codValue", /*encode=*/true);
    document.attributeString(cursor, designator_, "codScheme", /*encode=*/true);
    document.attributeString(cursor, version_, "codVersion", /*encode=*/true, /*required=*/false);
    document.contentString(cursor, meaning_, {}, /*encode=*/true);
    return invalidUnless(checkValidity());
  }
  for (ReportXmlCursor child = cursor.childNode(); child.isValid(); child.gotoNext()) {
    if (document.matchesNode(child, "scheme")) {
      designator_ = document.childText(child, "designator", /*required=*/true);
      version_ = document.childText(child, "version");
    } else {
      // Each child other than the scheme is offered for both names. Clearing is switched off so
      // that a value taken from one child survives when a later child, such as the meaning, does
      // not match.
      document.contentString(child, value_, "value", /*encode=*/true, /*clear=*/false);
      document.contentString(child, meaning_, "meaning", /*encode=*/true, /*clear=*/false);
    }
  }
  return invalidUnless(checkValidity());
}

StatusCondition ReportNumericValue::importXml(const ReportXmlDocument& document,
                                              ReportXmlCursor cursor) {
  if (!cursor.isValid()) return ReportCondCorruptedXMLStructure;
  const ReportXmlCursor children = cursor.childNode();
  StatusCondition result;
  number_ = document.childText(cursor, "value");
  // The unit is read only when there is a number. Without one `result` keeps its initial state,
  // and `checkValidity` decides whether an empty value is acceptable.
  if (!number_.empty()) {
    result = unit_.importXml(document, document.namedChildNode(children, "unit"));
  }
  // `report_xml::emptyElements` writes the element even when there is no qualifier.
  const ReportXmlCursor element =
      document.namedChildNode(children, "qualifier", /*required=*/false);
  PlainString text;
  // A code may come as child elements or as attributes with the meaning as text, so either child
  // nodes or content count as a qualifier. After a failed unit the qualifier is not read.
  if (result.good() &&
      (element.childNode().isValid() || !document.contentString(element, text).empty())) {
    // A qualifier that cannot be imported does not by itself fail the value, so its status is
    // dropped.
    qualifier_.importXml(document, element).ignore();
  }
  // An invalid value takes precedence: a failure from the unit is returned only if the object
  // still passes its check.
  return checkValidity() ? result : ReportCondInvalidValue;
}

StatusCondition ReportCompositeRef::importXml(const ReportXmlDocument& document,
                                              ReportXmlCursor cursor) {
  const ReportXmlCursor children = cursor.childNode();
  if (!children.isValid()) return ReportCondCorruptedXMLStructure;
  // The two elements are looked up by name from the first child, so their order does not matter.
  document.attributeString(document.namedChildNode(children, "sopclass"), classUID_, "uid");
  document.attributeString(document.namedChildNode(children, "instance"), instanceUID_, "uid");
  return invalidUnless(checkValidity());
}

StatusCondition ReportImageRef::importXml(const ReportXmlDocument& document,
                                          ReportXmlCursor cursor) {
  // The UIDs are read and checked first; if they fail, frames and presentation state are left as
  // they were.
  RETURN_IF_BAD(ReportCompositeRef::importXml(document, cursor));
  const ReportXmlCursor frames =
      document.namedChildNode(cursor.childNode(), "frames", /*required=*/false);
  // Frames may be absent, but when the element is there its text must parse, or the import ends
  // before the presentation state.
  if (frames.isValid()) RETURN_IF_BAD(parseContent(document, frames, frames_));
  const ReportXmlCursor state =
      document.namedChildNode(cursor.childNode(), "pstate", /*required=*/false);
  // The element alone is not enough: without child nodes it counts as no presentation state and
  // the import succeeds.
  return state.childNode().isValid() ? presentationState_.importXml(document, state) : StatusNormal;
}

StatusCondition ReportWaveformRef::importXml(const ReportXmlDocument& document,
                                             ReportXmlCursor cursor) {
  RETURN_IF_BAD(ReportCompositeRef::importXml(document, cursor));
  const ReportXmlCursor channels =
      document.namedChildNode(cursor.childNode(), "channels", /*required=*/false);
  // Without the element the import succeeds and `channels_` is not touched; with it, "1/2,1/3"
  // gives channels 2 and 3 of group 1.
  return channels.isValid() ? parseContent(document, channels, channels_) : StatusNormal;
}

StatusCondition ReportSpatialCoords::importXml(const ReportXmlDocument& document,
                                               ReportXmlCursor cursor) {
  const ReportXmlCursor data = document.namedChildNode(cursor.childNode(), "data");
  // Unlike frames and channels, the data element is required. Its text holds column and row pairs:
  // "10/20,30/40" gives two points.
  return data.isValid() ? parseContent(document, data, points_) : ReportCondCorruptedXMLStructure;
}

// Fills just the list that the `type` attribute names and leaves the other two and the range type
// alone. It therefore does not call `checkCoordinates`, which would also judge the range type. The
// three names must match those that `listing` supplies for the export.
StatusCondition ReportTemporalCoords::importXml(const ReportXmlDocument& document,
                                                ReportXmlCursor cursor) {
  const ReportXmlCursor data = document.namedChildNode(cursor.childNode(), "data");
  if (!data.isValid()) return ReportCondCorruptedXMLStructure;
  PlainString type;
  document.attributeString(data, type, "type");
  if (type == "SAMPLE POSITION") return parseContent(document, data, positions_);
  if (type == "TIME OFFSET") return parseContent(document, data, offsets_);
  if (type == "DATETIME") return parseContent(document, data, dateTimes_);
  ReportTypes::printUnsupportedValueMessage(document.log(), "TCOORD data type", type);
  return ReportCondInvalidValue;
}

}  // namespace zolpren
