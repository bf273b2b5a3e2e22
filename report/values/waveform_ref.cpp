/*
 * Reads, writes, prints and renders a reference to a waveform object together with its list of
 * channels. Reading, writing, assigning and XML export run the inherited ReportCompositeRef step
 * first and turn to the channels once that has succeeded. An empty channel list shortens the
 * output: no channel attribute is written to the item, no channel parameter is put in the HTML
 * link and no annex detail is produced.
 */
#include "report/values/waveform_ref.h"

#include "data/uid/uids.h"
#include "report/markup/html_writer.h"
#include "report/markup/xml_writer.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

constexpr std::string_view kWaveformClasses[] = {
    uid::TwelveLeadECGWaveformStorage,
    uid::GeneralECGWaveformStorage,
    uid::AmbulatoryECGWaveformStorage,
    uid::HemodynamicWaveformStorage,
    uid::CardiacElectrophysiologyWaveformStorage,
    uid::BasicVoiceAudioWaveformStorage,
};

}  // namespace

// The base's constructor would apply the base's rule for SOP classes.
ReportWaveformRef::ReportWaveformRef(std::string_view sopClassUID,
                                     std::string_view sopInstanceUID) {
  // A constructor cannot return the status, so it is dropped here; the caller gets no sign of a
  // refused pair from this call.
  assignReference(sopClassUID, sopInstanceUID).ignore();
}

void ReportWaveformRef::reset() { *this = ReportWaveformRef(); }

bool ReportWaveformRef::isCompact(uint32_t htmlFlags) const {
  return channels_.isEmpty() || !hasFlags(htmlFlags, report_html::fullData);
}

bool ReportWaveformRef::isAcceptedSOPClassUID(std::string_view uid) const {
  return std::ranges::find(kWaveformClasses, uid) != std::end(kWaveformClasses);
}

bool ReportWaveformRef::isChannelReferenced(uint16_t multiplexGroup, uint16_t channel) const {
  return channels_.isEmpty() || channels_.contains(multiplexGroup, channel);
}

StatusCondition ReportWaveformRef::assignValue(const ReportWaveformRef& other) {
  // Assigning the base part first means that a refusal there returns before the channels of this
  // object change.
  RETURN_IF_BAD(ReportCompositeRef::assignValue(other));
  return other.copyValueTo(*this);
}

StatusCondition ReportWaveformRef::copyValueTo(ReportWaveformRef& target) const {
  target = *this;
  return StatusNormal;
}

StatusCondition ReportWaveformRef::readReferenceItem(const DcmItem& item, ConsoleStreams* log) {
  RETURN_IF_BAD(ReportCompositeRef::readReferenceItem(item, log));
  // The channel status is dropped on purpose of the result: an item whose base part was read
  // counts as read even when its channel attribute gives an error.
  channels_.readAttribute(item, log).ignore();
  return StatusNormal;
}

StatusCondition ReportWaveformRef::writeReferenceItem(DcmItem& item, ConsoleStreams* log) const {
  RETURN_IF_BAD(ReportCompositeRef::writeReferenceItem(item, log));
  return channels_.isEmpty() ? StatusNormal : channels_.writeAttribute(item, log);
}

StatusCondition ReportWaveformRef::printText(std::ostream& stream, uint32_t flags) const {
  printReference(stream, flags, classNameOr({}), channels_.toText(flags));
  return StatusNormal;
}

StatusCondition ReportWaveformRef::exportXml(std::ostream& stream, uint32_t flags,
                                             ConsoleStreams* log) const {
  RETURN_IF_BAD(ReportCompositeRef::exportXml(stream, flags, log));
  XmlWriter(stream, flags).textElement("channels", channels_.toText());
  return StatusNormal;
}

StatusCondition ReportWaveformRef::exportHtml(std::ostream& page, std::ostream& annex,
                                              uint32_t& annexNumber, uint32_t flags,
                                              ConsoleStreams* /*log*/) const {
  HtmlWriter html(page);
  html.openObjectLink("waveform", sopClassUID(), sopInstanceUID());
  // The link's address is still open after openObjectLink, so the channels have to be appended
  // before the closing quote that the next statement writes.
  if (!channels_.isEmpty()) html << "&channels=" << channels_.toText(0, '+', '+');
  html << "\">" << classNameOr("unknown waveform") << "</a>";
  if (!isCompact(flags)) {
    writeHtmlDetails(page, annex, annexNumber, flags, "Referenced Waveform Channels",
                     channels_.toText());
  }
  return StatusNormal;
}

}  // namespace zolpren
