#include <ostream>
#include <sstream>

#include "data/dict/tags.h"
#include "report/document/report_document.h"
#include "report/markup/xml_writer.h"
#include "report/types/messages.h"
#include "report/types/readable.h"
#include "report/types/terms.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

constexpr unsigned char kLastAscii = 0x7F;

/// The bytes of the UTF-8 sequence at the front of `text` when they are one character above
/// U+007F that XML 1.0 allows; 0 when they are not: a stray or overlong byte, a surrogate, U+FFFE,
/// U+FFFF, or beyond U+10FFFF.
size_t utf8CharacterLength(std::string_view text) {
  const auto byteAt = [&](size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned char lead = byteAt(0);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return 0;

  uint32_t code = lead & (0x7FU >> length);
  for (size_t index = 1; index < length; ++index) {
    if ((byteAt(index) & 0xC0U) != 0x80U) return 0;
    code = code << 6U | (byteAt(index) & 0x3FU);
  }
  constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool allowed = code >= kShortest[length] && code <= 0x10FFFF &&
                       (code < 0xD800 || code > 0xDFFF) && code != 0xFFFE && code != 0xFFFF;
  return allowed ? length : 0;
}

/// Copies `xml`, each byte above 127 that is no character of the document's encoding becoming a
/// reference to U+FFFD. Without `utf8`, no such byte is a character.
void writeKnownCharacters(std::ostream& stream, std::string_view xml, bool utf8) {
  while (!xml.empty()) {
    size_t length = 1;
    if (static_cast<unsigned char>(xml.front()) > kLastAscii) {
      length = utf8 ? utf8CharacterLength(xml) : 0;
    }
    if (length == 0) {
      stream << "&#65533;";
      length = 1;
    } else {
      stream.write(xml.data(), static_cast<std::streamsize>(length));
    }
    xml.remove_prefix(length);
  }
}

}  // namespace

class ReportDocument::XmlExport {
 public:
  XmlExport(ReportDocument& report, std::ostream& stream, uint32_t flags)
      : report_(report), stream_(stream), xml_(stream, flags), flags_(flags) {}

  StatusCondition write() {
    writeDeclaration();
    writeRootTag();
    xml_.sopClassElement(report_.firstValue(tag::SOPClassUID));
    writeValue("charset", tag::SpecificCharacterSet);
    writeValue("modality", tag::Modality);
    writeValue("manufacturer", tag::Manufacturer);
    writeWrappedValue("referringphysician", "name", tag::ReferringPhysiciansName);
    writePatient();
    writeStudy();
    writeSeries();
    writeInstance();
    writeList("coding", report_.codingSchemes_);
    writeList("evidence", report_.currentEvidence_, "Current Requested Procedure");
    if (!report_.isKeyObject()) writeList("evidence", report_.otherEvidence_, "Pertinent Other");

    xml_ << "<document>\n";
    if (!report_.isKeyObject()) {
      writeCompletion();
      writeVerification();
      writeList("predecessor", report_.predecessors_);
    }
    writeList("identical", report_.identicals_);
    xml_ << "<content>\n";
    writeDateAndTime(tag::ContentDate, tag::ContentTime);
    StatusCondition result = report_.tree_.exportXml(stream_, flags_);
    xml_ << "</content>\n</document>\n</report>\n";
    return result;
  }

 private:
  void writeDeclaration() {
    xml_ << "<?xml version=\"1.0\"";
    const std::string_view encoding = xmlEncodingOfCharacterSet(report_.characterSet_);
    if (encoding == kUnmappableCharacterSet) {
      printWarningMessage(report_.log_,
                          "cannot map SpecificCharacterSet to equivalent XML encoding");
    } else if (!encoding.empty()) {
      xml_ << MarkupAttribute{"encoding", encoding};
    }
    xml_ << "?>\n";
  }

  void writeRootTag() {
    constexpr std::string_view kNextLine = "\n       ";
    const bool withNamespace = hasFlags(flags_, report_xml::declareNamespace);
    xml_ << "<report";
    if (withNamespace) xml_ << MarkupAttribute{"xmlns", "http://zarvo.example/quenda"};
    if (hasFlags(flags_, report_xml::schemaReference)) {
      if (withNamespace) xml_.verbatim(kNextLine);
      xml_ << MarkupAttribute{"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"};
      xml_.verbatim(kNextLine) << MarkupAttribute{"xsi:noNamespaceSchemaLocation", "velmor.xsd"};
      xml_.verbatim(kNextLine);
    }
    xml_ << MarkupAttribute{"type", nameOfDocumentType(report_.documentType())} << ">\n";
  }

  void writePatient() {
    xml_ << "<patient>\n";
    writeValue("id", tag::PatientID);
    writeValue("name", tag::PatientsName);
    if (xml_.wants(report_.has(tag::PatientsBirthDate))) {
      xml_ << "<birthday>\n";
      writeDate(tag::PatientsBirthDate);
      xml_ << "</birthday>\n";
    }
    writeValue("sex", tag::PatientsSex);
    xml_ << "</patient>\n";
  }

  void writeStudy() {
    openWithUid("study", tag::StudyInstanceUID);
    writeValue("id", tag::StudyID);
    writeDateAndTime(tag::StudyDate, tag::StudyTime);
    writeWrappedValue("accession", "number", tag::AccessionNumber);
    writeValue("description", tag::StudyDescription);
    xml_ << "</study>\n";
  }

  void writeSeries() {
    openWithUid("series", tag::SeriesInstanceUID);
    writeValue("number", tag::SeriesNumber);
    writeValue("description", tag::SeriesDescription);
    xml_ << "</series>\n";
  }

  void writeInstance() {
    openWithUid("instance", tag::SOPInstanceUID);
    writeValue("number", tag::InstanceNumber);
    const bool hasCreator = report_.has(tag::InstanceCreatorUID);
    if (xml_.wants(hasCreator || report_.has(tag::InstanceCreationDate) ||
                   report_.has(tag::InstanceCreationTime))) {
      if (hasCreator) {
        openWithUid("creation", tag::InstanceCreatorUID);
      } else {
        xml_ << "<creation>\n";
      }
      writeDateAndTime(tag::InstanceCreationDate, tag::InstanceCreationTime);
      xml_ << "</creation>\n";
    }
    xml_ << "</instance>\n";
  }

  void writeCompletion() {
    const std::string_view flag = termOfCompletionFlag(report_.completionFlag_);
    xml_ << "<completion" << MarkupAttribute{"flag", flag} << ">\n";
    writeValue("description", tag::CompletionFlagDescription);
    xml_ << "</completion>\n";
  }

  void writeVerification() {
    const std::string_view flag = termOfVerificationFlag(report_.verificationFlag_);
    xml_ << "<verification" << MarkupAttribute{"flag", flag} << ">\n";
    for (uint32_t index = 1; index <= report_.verifyingObserverCount(); ++index) {
      xml_ << "<observer pos=\"" << index << "\">\n";
      if (const std::optional<Observer> observer = report_.observerAt(index)) {
        PlainString dateTime;
        xml_.textElement("datetime", xmlDateTime(observer->dateTime, dateTime));
        xml_.nameElement("name", observer->name, xml_.writesEmpty());
        if (observer->code.checkValidity()) observer->code.writeXmlCode(stream_, "code", flags_);
        xml_.textElement("organization", observer->organization);
      }
      xml_ << "</observer>\n";
    }
    xml_ << "</verification>\n";
  }

  void writeList(std::string_view name, const auto& list, std::string_view type = {}) {
    if (!xml_.wants(!list.isEmpty())) return;
    xml_ << "<" << name;
    if (!type.empty()) xml_ << MarkupAttribute{"type", type};
    xml_ << ">\n";
    list.exportXml(stream_, flags_).ignore();
    xml_ << "</" << name << ">\n";
  }

  void openWithUid(std::string_view name, DcmTagId id) {
    xml_ << "<" << name << MarkupAttribute{"uid", report_.firstValue(id)} << ">\n";
  }

  void writeValue(std::string_view name, DcmTagId id) {
    xml_.valueElement(name, report_.element(id));
  }

  void writeWrappedValue(std::string_view wrapper, std::string_view name, DcmTagId id) {
    if (!xml_.wants(report_.has(id))) return;
    xml_ << "<" << wrapper << ">\n";
    writeValue(name, id);
    xml_ << "</" << wrapper << ">\n";
  }

  void writeDate(DcmTagId id) {
    PlainString date;
    xml_.textElement("date", readableDate(report_.firstValue(id), date));
  }

  void writeDateAndTime(DcmTagId dateId, DcmTagId timeId) {
    writeDate(dateId);
    PlainString time;
    xml_.textElement("time", readableTime(report_.firstValue(timeId), time));
  }

  ReportDocument& report_;
  std::ostream& stream_;
  XmlWriter xml_;
  uint32_t flags_;
};

StatusCondition ReportDocument::exportXml(std::ostream& stream, uint32_t flags) {
  if (!checkValidity()) return ReportCondInvalidDocument;
  refreshAttributes();
  // Without an encoding that XML can name, the document says UTF-8, or nothing, which means the
  // same; a byte above 127 of the report's texts is then no character that anyone could know. In
  // UTF-8, so is a byte that makes no character.
  const std::string_view encoding = xmlEncodingOfCharacterSet(characterSet_);
  const bool named = characterSet_ != ReportCharacterSet::ascii &&
                     encoding != kUnmappableCharacterSet && !encoding.empty();
  if (named && characterSet_ != ReportCharacterSet::utf8) {
    StatusCondition result = XmlExport(*this, stream, flags).write();
    stream.flush();
    return result;
  }
  std::ostringstream xml;
  StatusCondition result = XmlExport(*this, xml, flags).write();
  writeKnownCharacters(stream, std::move(xml).str(), /*utf8=*/named);
  stream.flush();
  return result;
}

}  // namespace zolpren
