/*
 * Keeps an image reference with its optional frame list and presentation state, reads and writes
 * the three as one dataset item, and prints them as text, XML and HTML. The base class looks after
 * the image UIDs; item reading, item writing and XML export call it first and go on only if it
 * succeeds. Assignment checks the presentation state before storing it, whereas a state read from
 * a dataset is stored as found and judged when checkValidity() is called.
 */
#include "report/values/image_ref.h"

#include <ostream>

#include "data/uid/uid_tables.h"
#include "data/uid/uids.h"
#include "report/markup/html_writer.h"
#include "report/markup/xml_writer.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

// A state that is refused does not affect the image: its UIDs stay as the base constructor set
// them, and the state remains blank.
ReportImageRef::ReportImageRef(std::string_view sopClassUID, std::string_view sopInstanceUID,
                               std::string_view stateClassUID, std::string_view stateInstanceUID)
    : ReportCompositeRef(sopClassUID, sopInstanceUID) {
  assignPresentationState({stateClassUID, stateInstanceUID}).ignore();
}

ReportImageRef::ReportImageRef(const ReportCompositeRef& image,
                               const ReportCompositeRef& presentationState)
    : ReportCompositeRef(image.sopClassUID(), image.sopInstanceUID()) {
  assignPresentationState(presentationState).ignore();
}

void ReportImageRef::reset() { *this = ReportImageRef(); }

// The frame list has no influence on the result.
bool ReportImageRef::checkValidity() const {
  return ReportCompositeRef::checkValidity() && checkPresentationState(presentationState_);
}

bool ReportImageRef::isCompact(uint32_t htmlFlags) const {
  return frames_.isEmpty() || !hasFlags(htmlFlags, report_html::fullData);
}

// The setter, assignValue() and checkValidity() share this rule, so a state that can be assigned
// also passes the later check.
bool ReportImageRef::checkPresentationState(const ReportCompositeRef& reference) {
  return reference.isBlank() ||
         (reference.checkValidity() &&
          reference.sopClassUID() == uid::GrayscaleSoftcopyPresentationStateStorage);
}

StatusCondition ReportImageRef::assignPresentationState(const ReportCompositeRef& reference) {
  if (!checkPresentationState(reference)) return StatusIllegalParameter;
  return reference.copyValueTo(presentationState_);
}

StatusCondition ReportImageRef::assignValue(const ReportImageRef& other) {
  // The state is checked before the base assignment changes any UID, so a refused state leaves
  // this object as it was. The full copy comes last because the base class knows nothing of the
  // frames and the state.
  if (!checkPresentationState(other.presentationState_)) return StatusIllegalParameter;
  RETURN_IF_BAD(ReportCompositeRef::assignValue(other));
  return other.copyValueTo(*this);
}

StatusCondition ReportImageRef::copyValueTo(ReportImageRef& target) const {
  target = *this;
  return StatusNormal;
}

StatusCondition ReportImageRef::readReferenceItem(const DcmItem& item, ConsoleStreams* log) {
  RETURN_IF_BAD(ReportCompositeRef::readReferenceItem(item, log));
  // Frames and state are optional, so trouble in reading them does not spoil the image reference.
  // The state comes from a sequence nested inside the image's own item, which is why it is read
  // from `item`.
  frames_.readAttribute(item, log).ignore();
  presentationState_.readReferenceSequence(item, "3", log).ignore();
  return StatusNormal;
}

StatusCondition ReportImageRef::writeReferenceItem(DcmItem& item, ConsoleStreams* log) const {
  RETURN_IF_BAD(ReportCompositeRef::writeReferenceItem(item, log));
  // An empty list means all frames, so the attribute is left out rather than written empty.
  if (!frames_.isEmpty()) RETURN_IF_BAD(frames_.writeAttribute(item, log));
  // A state that fails its own check is skipped, and the item still counts as written.
  if (!presentationState_.checkValidity()) return StatusNormal;
  return presentationState_.writeReferenceSequence(item, log);
}

StatusCondition ReportImageRef::printText(std::ostream& stream, uint32_t flags) const {
  const char* modality = modalityOfSOPClass(sopClassUID());
  // A modality of "CT" gives "CT image"; an unknown one gives an empty name, and printReference()
  // then shows the class UID.
  const PlainString className = modality != nullptr ? concat(modality, " image") : "";
  printReference(stream, flags, className, frames_.toText(flags));
  if (presentationState_.checkValidity()) {
    stream << ",(GSPS,";
    // Without this flag the state still shows up, as ",(GSPS,)".
    if (hasFlags(flags, report_print::instanceUids)) {
      stream << '"' << presentationState_.sopInstanceUID() << '"';
    }
    stream << ')';
  }
  return StatusNormal;
}

StatusCondition ReportImageRef::exportXml(std::ostream& stream, uint32_t flags,
                                          ConsoleStreams* log) const {
  RETURN_IF_BAD(ReportCompositeRef::exportXml(stream, flags, log));
  XmlWriter xml(stream, flags);
  xml.textElement("frames", frames_.toText());
  const bool hasState = presentationState_.checkValidity();
  // The element can be wanted even without a state, hence the second test: the tags are then
  // written with nothing between them.
  if (xml.wants(hasState)) {
    xml << "<pstate>\n";
    if (hasState) RETURN_IF_BAD(presentationState_.exportXml(stream, flags, log));
    xml << "</pstate>\n";
  }
  return StatusNormal;
}

StatusCondition ReportImageRef::exportHtml(std::ostream& page, std::ostream& annex,
                                           uint32_t& annexNumber, uint32_t flags,
                                           ConsoleStreams* /*log*/) const {
  const bool hasState = presentationState_.checkValidity();
  HtmlWriter html(page);
  // The link address stays open after this call. State and frames must be added to it before the
  // `">` further down closes it and the visible text begins.
  html.openObjectLink("image", sopClassUID(), sopInstanceUID());
  if (hasState) {
    html << "&pstate=" << UidInLink{presentationState_.sopClassUID()} << "+"
         << UidInLink{presentationState_.sopInstanceUID()};
  }
  if (!frames_.isEmpty()) html << "&frames=" << frames_.toText(0, '+');
  const char* modality = modalityOfSOPClass(sopClassUID());
  html << "\">" << (modality != nullptr ? modality : "unknown") << " image";
  if (hasState) html << " with GSPS";
  html << "</a>";
  // The link already carries the frames for the viewer; this lists them for the reader, and only
  // when full data is asked for.
  if (!isCompact(flags)) {
    writeHtmlDetails(page, annex, annexNumber, flags, "Referenced Frame Number", frames_.toText());
  }
  return StatusNormal;
}

}  // namespace zolpren
