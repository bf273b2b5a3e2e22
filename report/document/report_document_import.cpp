/*
 * Rebuilds a document from a parsed XML tree. `XmlImport` empties the report, takes the document
 * type from the leading `sopclass` element and then walks the remaining elements in order,
 * choosing a reader by element name. Plain attributes are found through the table `kFields`; the
 * reference lists, the coding schemes and the content tree import their own subtrees. Unexpected
 * elements are warned about and skipped, whereas a bad result ends the walk and is returned. The
 * document type has to be known first, because it decides which elements are allowed.
 */
#include "data/dict/tags.h"
#include "report/document/report_document.h"
#include "report/types/attributes.h"
#include "report/types/messages.h"
#include "report/types/readable.h"
#include "report/types/terms.h"
#include "report/xmlread/xml_document.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

// Chooses how `readField` turns an element's content into the attribute's text.
enum class Syntax : uint8_t { text, date, time, personName };

/// Where the XML form keeps an attribute: in the element `name` of `parent`, or in that element's
/// child `inner`.
struct XmlField {
  std::string_view parent;
  std::string_view name;
  DcmTagId id;
  Syntax syntax = Syntax::text;
  // When empty, the value is the content of the element `name` itself.
  std::string_view inner = {};
};

// Two rows may name the same element: `creation` and `content` each hold a date and a time.
// `parent` keeps equal names apart, as with the `number` of a series and that of an instance.
constexpr XmlField kFields[] = {
    {"report", "manufacturer", tag::Manufacturer},
    {"report", "referringphysician", tag::ReferringPhysiciansName, Syntax::personName, "name"},
    {"patient", "id", tag::PatientID},
    {"patient", "name", tag::PatientsName, Syntax::personName},
    {"patient", "birthday", tag::PatientsBirthDate, Syntax::date, "date"},
    {"patient", "sex", tag::PatientsSex},
    {"study", "id", tag::StudyID},
    {"study", "date", tag::StudyDate, Syntax::date},
    {"study", "time", tag::StudyTime, Syntax::time},
    {"study", "accession", tag::AccessionNumber, Syntax::text, "number"},
    {"study", "description", tag::StudyDescription},
    {"series", "number", tag::SeriesNumber},
    {"series", "description", tag::SeriesDescription},
    {"instance", "number", tag::InstanceNumber},
    {"instance", "creation", tag::InstanceCreationDate, Syntax::date, "date"},
    {"instance", "creation", tag::InstanceCreationTime, Syntax::time, "time"},
    {"document", "completion", tag::CompletionFlagDescription, Syntax::text, "description"},
    {"document", "content", tag::ContentDate, Syntax::date, "date"},
    {"document", "content", tag::ContentTime, Syntax::time, "time"},
};

}  // namespace

// Serves for one import and writes straight into the report's private members, so each step takes
// effect at once and is not undone by a later failure.
class ReportDocument::XmlImport {
 public:
  XmlImport(ReportDocument& report, ReportXmlDocument& source, uint32_t flags)
      : report_(report), source_(source), flags_(flags) {}

  // The reset comes before the first check, so even a tree with the wrong root leaves the report
  // emptied. `sopclass` must be the first child of the root; the elements after it are matched by
  // name.
  StatusCondition read() {
    report_.reset();
    RETURN_IF_BAD(source_.checkNode(source_.rootNode(), "report"));
    const ReportXmlCursor sopClass = source_.rootNode().childNode();
    RETURN_IF_BAD(source_.checkNode(sopClass, "sopclass"));
    PlainString uid;
    source_.attributeString(sopClass, uid, "uid");
    // This has to happen before any other element is read: switching starts an empty document and
    // would wipe out what had been stored. Later readers also ask for the type, to leave out what
    // a Key Object Selection Document does not have.
    if (StatusCondition switched = report_.switchDocumentType(documentTypeOfSOPClass(uid));
        switched.bad()) {
      printErrorMessage(source_.log(), "Unknown/Unsupported SOP Class UID");
      return switched;
    }
    return readSiblings(sopClass.nextNode(), &XmlImport::readHeaderElement);
  }

 private:
  using Reader = StatusCondition (XmlImport::*)(ReportXmlCursor);

  // Stops at the first bad result. As `document` is read by a nested call, a failure in its
  // `content` is handed to `printNodeError` twice, first with the inner element and then with the
  // outer one.
  StatusCondition readSiblings(ReportXmlCursor cursor, Reader reader) {
    for (; cursor.isValid(); cursor.gotoNext()) {
      const StatusCondition result = (this->*reader)(cursor);
      source_.printNodeError(cursor, result);
      RETURN_IF_BAD(result);
    }
    return StatusNormal;
  }

  // The braces list the attributes that the group must have, with the UID first, as `readGroup`
  // expects. A patient has no UID, so its list is empty. Names not matched here are looked up as
  // fields of `report`, such as `manufacturer`.
  StatusCondition readHeaderElement(ReportXmlCursor cursor) {
    const PlainString& name = cursor.node()->name;
    if (name == "charset" && !source_.hasEncodingHandler()) return readCharacterSet(cursor);
    if (name == "modality") return checkModality(cursor);
    if (name == "patient") return readGroup(cursor, {});
    if (name == "study") return readGroup(cursor, {tag::StudyInstanceUID});
    if (name == "series") return readGroup(cursor, {tag::SeriesInstanceUID, tag::SeriesNumber});
    if (name == "instance") return readGroup(cursor, {tag::SOPInstanceUID, tag::InstanceNumber});
    if (name == "coding") return readCodingSchemes(cursor);
    if (name == "evidence") return readEvidence(cursor);
    if (name == "document") {
      return readSiblings(cursor.childNode(), &XmlImport::readDocumentElement);
    }
    return readFields("report", cursor);
  }

  // `identical` and `content` are tested before the key object check because both kinds of
  // document have them. Completion, verification and predecessors are skipped with a warning in a
  // Key Object Selection Document.
  StatusCondition readDocumentElement(ReportXmlCursor cursor) {
    const PlainString& name = cursor.node()->name;
    if (name == "identical") return report_.identicals_.importXml(source_, cursor.childNode());
    if (name == "content") {
      // The same element holds the content date and time as well as the tree, so its fields are
      // read first and then its children go to the tree.
      RETURN_IF_BAD(readFields("document", cursor));
      return report_.tree_.importXml(source_, cursor.childNode(), report_.documentType(), flags_);
    }
    if (report_.isKeyObject()) return skip(cursor);
    if (name == "completion") return readCompletion(cursor);
    if (name == "verification") return readVerification(cursor);
    if (name == "predecessor") return report_.predecessors_.importXml(source_, cursor.childNode());
    return skip(cursor);
  }

  // Returns a good status, so that an unexpected element does not end the import.
  StatusCondition skip(ReportXmlCursor cursor) const {
    source_.printUnexpectedNodeWarning(cursor);
    return StatusNormal;
  }

  /// Fills the attributes that the table keeps in this element.
  StatusCondition readFields(std::string_view parent, ReportXmlCursor cursor) {
    // The loop goes on after a match because one element may fill several attributes: `creation`
    // in `instance` matches two rows, for its `date` and its `time`. If an inner child is missing,
    // that attribute is left alone and the element still counts as known, so no warning follows.
    bool isKnown = false;
    for (const XmlField& field : kFields) {
      if (field.parent != parent || !source_.matchesNode(cursor, field.name)) continue;
      isKnown = true;
      const ReportXmlCursor holder =
          field.inner.empty()
              ? cursor
              : source_.namedChildNode(cursor.childNode(), field.inner, /*required=*/false);
      if (holder.isValid()) RETURN_IF_BAD(readField(holder, field));
    }
    return isKnown ? StatusNormal : skip(cursor);
  }

  // Dates, times and names are converted to their DICOM form and then stored through `assign`.
  // Plain text goes from the node directly into the report's element.
  StatusCondition readField(ReportXmlCursor holder, const XmlField& field) {
    PlainString text;
    switch (field.syntax) {
      case Syntax::date:
        return report_.assign(field.id, dateFromXml(source_.contentString(holder, text)));
      case Syntax::time:
        return report_.assign(field.id, timeFromXml(source_.contentString(holder, text)));
      case Syntax::personName: return report_.assign(field.id, source_.personName(holder));
      default: return source_.elementFromContent(holder, report_.element(field.id));
    }
  }

  /// The first of the mandatory attributes is the element's "uid".
  StatusCondition readGroup(ReportXmlCursor cursor, std::initializer_list<DcmTagId> mandatory) {
    // The UID is an attribute of the group's own element, while the other values are children. For
    // `series`, `uid` fills the Series Instance UID and the child `number` the Series Number. If
    // the UID cannot be taken over, the children are not read.
    if (!std::empty(mandatory)) {
      RETURN_IF_BAD(
          source_.elementFromAttribute(cursor, report_.element(*mandatory.begin()), "uid"));
    }
    for (ReportXmlCursor child = cursor.childNode(); child.isValid(); child.gotoNext()) {
      RETURN_IF_BAD(readFields(cursor.node()->name, child));
    }
    // Runs last, since the children may supply some of these values. The result is not used, so a
    // mandatory attribute that is missing does not stop the import.
    for (const DcmTagId id : mandatory) {
      verifyElement(report_.element(id), "1", "1", source_.log());
    }
    return StatusNormal;
  }

  // Storing the term also sets `characterSet_`, from which the encoding is then looked up, so the
  // assignment must come first. The handler is set only when the encoding is mappable, and failing
  // that the import goes on with a warning. An empty term leaves the source without a handler.
  // Elements that stand before this one have already been read without it.
  StatusCondition readCharacterSet(ReportXmlCursor cursor) {
    PlainString term;
    RETURN_IF_BAD(report_.assignSpecificCharacterSet(source_.contentString(cursor, term)));
    const std::string_view encoding = xmlEncodingOfCharacterSet(report_.characterSet_);
    if (!term.empty() &&
        (encoding == kUnmappableCharacterSet || source_.setEncodingHandler(encoding).bad())) {
      printWarningMessage(source_.log(), concat("Character set '", term, "' not supported"));
    }
    return StatusNormal;
  }

  // The value found is compared and then dropped. The report keeps the modality of its document
  // type, so a mismatch costs no more than a warning.
  StatusCondition checkModality(ReportXmlCursor cursor) const {
    PlainString found;
    if (source_.contentString(cursor, found) != modalityOfDocumentType(report_.documentType())) {
      printWarningMessage(source_.log(), "Invalid value for 'modality' ... ignoring");
    }
    return StatusNormal;
  }

  StatusCondition readCodingSchemes(ReportXmlCursor cursor) {
    // `report_xml::emptyElements` writes the element even when there is no scheme.
    if (!cursor.childNode().isValid()) return StatusNormal;
    return report_.codingSchemes_.importXml(source_, cursor.childNode());
  }

  // The `type` attribute picks the list. An unknown type is reported, but its references are
  // dropped and the import continues.
  StatusCondition readEvidence(ReportXmlCursor cursor) {
    PlainString type;
    source_.attributeString(cursor, type, "type");
    if (type == "Current Requested Procedure") {
      return report_.currentEvidence_.importXml(source_, cursor.childNode());
    }
    if (type == "Pertinent Other") {
      if (report_.isKeyObject()) return skip(cursor);
      return report_.otherEvidence_.importXml(source_, cursor.childNode());
    }
    printUnsupportedValueMessage(source_.log(), "Evidence type", type);
    return StatusNormal;
  }

  /// Returns whether the flag is a known one.
  template <typename Flag>
  bool readFlag(ReportXmlCursor cursor, std::string_view name, Flag (*flagOfTerm)(std::string_view),
                Flag& flag) const {
    // The flag is stored before it is judged, so an unknown term leaves `invalid` in the report
    // and not the earlier value. The reader that called then skips the rest of the element.
    PlainString term;
    flag = flagOfTerm(source_.attributeString(cursor, term, "flag"));
    if (flag == Flag::invalid) printUnsupportedValueMessage(source_.log(), name, term);
    return flag != Flag::invalid;
  }

  // The describing text is the child `description`, which `kFields` lists under `document` and
  // `completion`. It is read only if the flag is known.
  StatusCondition readCompletion(ReportXmlCursor cursor) {
    if (!readFlag(cursor, "CompletionFlag", completionFlagOfTerm, report_.completionFlag_)) {
      return StatusNormal;
    }
    return readFields("document", cursor);
  }

  StatusCondition readVerification(ReportXmlCursor cursor) {
    if (!readFlag(cursor, "VerificationFlag", verificationFlagOfTerm, report_.verificationFlag_)) {
      return StatusNormal;
    }
    // Begins as a failure, so a document that claims to be verified but has no `observer` child is
    // refused. For an unverified document the result does not count, though observers found are
    // still appended.
    StatusCondition result = ReportCondInvalidDocument;
    for (ReportXmlCursor child = cursor.childNode(); child.isValid(); child.gotoNext()) {
      if (source_.matchesNode(child, "observer")) result = readObserver(child);
    }
    const bool needsObserver = report_.verificationFlag_ == ReportVerificationFlag::verified;
    return needsObserver ? result : StatusNormal;
  }

  // Gathers the children in whatever order they come and appends the observer once at the end. A
  // part that is absent stays empty. The code is optional, so a failure to read it is ignored and
  // the observer is kept.
  StatusCondition readObserver(ReportXmlCursor cursor) {
    Observer observer;
    for (ReportXmlCursor child = cursor.childNode(); child.isValid(); child.gotoNext()) {
      const PlainString& name = child.node()->name;
      if (PlainString text; name == "datetime") {
        observer.dateTime = dateTimeFromXml(source_.contentString(child, text));
      } else if (name == "name") {
        observer.name = source_.personName(child);
      } else if (name == "code") {
        observer.code.importXml(source_, child).ignore();
      } else if (name == "organization") {
        source_.contentString(child, observer.organization, {}, /*encode=*/true);
      } else {
        source_.printUnexpectedNodeWarning(child);
      }
    }
    return report_.appendObserver(observer);
  }

  ReportDocument& report_;
  ReportXmlDocument& source_;
  uint32_t flags_;
};

// Loading comes before the other overload resets the report, so a file that fails to load costs
// the document nothing.
StatusCondition ReportDocument::importXml(std::string_view fileName, uint32_t flags) {
  ReportXmlDocument source;
  RETURN_IF_BAD(source.loadFile(fileName, flags));
  return importXml(source, flags);
}

// The source is tested before `read` empties the report, which is why an invalid source leaves the
// document as it was. The source is given the document's log because `XmlImport` sends its
// messages there.
StatusCondition ReportDocument::importXml(ReportXmlDocument& source, uint32_t flags) {
  if (!source.isValid()) return DcmCondIllegalCall;
  source.attachLog(log_);
  return XmlImport(*this, source, flags).read();
}

}  // namespace zolpren
