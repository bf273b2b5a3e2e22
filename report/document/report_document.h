#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "report/document/coding_scheme_list.h"
#include "report/document/instance_ref_list.h"
#include "report/document/report_tree.h"
#include "report/types/conditions.h"
#include "report/types/flags.h"

namespace zolpren {

class DcmElement;
class DcmSequenceOfItems;

/// A structured report: the attributes of patient, study, series and document, the lists of coding
/// schemes and related objects, and the content tree.
///
/// A new document has its UIDs and dates, and becomes valid with its root container. Every output
/// of a document that is not valid is `ReportCondInvalidDocument` and writes nothing. A Key Object
/// Selection Document has no completion, verification, predecessors or pertinent other evidence.
class ReportDocument {
 public:
  explicit ReportDocument(ReportDocumentType type = ReportDocumentType::basicText);
  ReportDocument(const ReportDocument&) = delete;
  ReportDocument& operator=(const ReportDocument&) = delete;
  virtual ~ReportDocument();

  /// The log is borrowed; null, the default, silences the document.
  void attachLog(ConsoleStreams* log);

  /// Empties everything, UIDs included; only the document type stays.
  void reset();
  bool checkValidity() const;
  /// Whether some text needs a Specific Character Set.
  virtual bool hasExtendedCharacters() const;

  ReportDocumentType documentType() const { return tree_.documentType(); }
  ReportTree& contentTree() { return tree_; }
  ReportCodingSchemeList& codingSchemeList() { return codingSchemes_; }
  ReportInstanceRefList& predecessorDocuments() { return predecessors_; }
  ReportInstanceRefList& identicalDocuments() { return identicals_; }
  ReportInstanceRefList& currentRequestedProcedureEvidence() { return currentEvidence_; }
  ReportInstanceRefList& pertinentOtherEvidence() { return otherEvidence_; }

  // Forms.

  /// Whether SOP class and modality are those of a known document type, and of which.
  StatusCondition checkDatasetForSR(const DcmItem& dataset, ReportDocumentType& type) const;
  /// Replaces the document. Faulty document attributes only draw warnings; `flags`, of
  /// `report_read`, say how much the content may be at fault.
  StatusCondition readDataset(const DcmItem& dataset, uint32_t flags = report_read::none);
  /// Pushes the dataset items of the marked content items onto `markedItems`, to be signed. The two
  /// performed procedure sequences are written empty. Content, observers and list entries that the
  /// dataset held before are replaced or removed. What was written before a failure stays.
  StatusCondition writeDataset(DcmItem& dataset, DcmNodeStack* markedItems = nullptr);

  /// `flags` are those of `report_print`, `report_xml` and `report_html`. A failure of the stream
  /// shows in its own state, not in the result.
  StatusCondition printText(std::ostream& stream, uint32_t flags = 0);
  StatusCondition exportXml(std::ostream& stream, uint32_t flags = 0);
  StatusCondition exportHtml(std::ostream& stream, uint32_t flags = 0,
                             const PlainString& styleSheet = {});

  /// There is no XML parser to load the file, so this is `DcmCondIllegalCall` and changes nothing.
  StatusCondition importXml(std::string_view fileName, uint32_t flags = 0);
  /// Replaces the document by one that the caller has parsed. What was read before a failure stays.
  StatusCondition importXml(ReportXmlDocument& source, uint32_t flags = 0);

  // Life cycle. A step that the document's state does not allow is `DcmCondIllegalCall`.

  /// Each gives new UIDs from its level down, and clears the final flag.
  void startNewStudy();
  void startNewSeries();
  StatusCondition startNewSeriesInStudy(const PlainString& studyUID);
  void startNewInstance();

  /// Starts afresh as an empty document in a new study.
  StatusCondition switchDocumentType(ReportDocumentType type);
  StatusCondition switchDocumentType() { return switchDocumentType(documentType()); }

  ReportCompletionFlag completionFlag() const { return completionFlag_; }
  StatusCondition markComplete(std::string_view description = {});
  /// Turns a complete document into a partial, unverified and unsigned one with a new instance UID,
  /// whose predecessor is the old instance.
  StatusCondition makeRevision(bool clearPredecessors = true);

  ReportVerificationFlag verificationFlag() const { return verificationFlag_; }
  /// Verifies a complete document, by default at this moment. An empty name or organisation is
  /// `StatusIllegalParameter`.
  StatusCondition addVerifyingObserver(std::string_view name, const ReportCodedEntry& code,
                                       std::string_view organization,
                                       std::string_view dateTime = {});
  StatusCondition addVerifyingObserver(std::string_view name, std::string_view organization,
                                       std::string_view dateTime = {});
  void dropVerification();

  size_t verifyingObserverCount() const;
  /// Counts from 1. No such observer is `StatusIllegalParameter`; one with an empty date, name or
  /// organisation is `ReportCondInvalidValue`.
  StatusCondition verifyingObserver(size_t index, PlainString& dateTime, PlainString& name,
                                    ReportCodedEntry& code, PlainString& organization) const;
  StatusCondition verifyingObserver(size_t index, PlainString& dateTime, PlainString& name,
                                    PlainString& organization) const;

  /// Says that a complete document may be signed and stored as it is.
  StatusCondition markFinal();
  bool isFinal() const { return final_; }

  // Attributes. The first getter of each gives the whole stored text, or null when there is none;
  // the second copies the first value, normalised. The setters take null as empty and check
  // nothing.

  ReportCharacterSet characterSetType() const { return characterSet_; }
  StatusCondition assignCharacterSetType(ReportCharacterSet characterSet);

  const char* modality() const;
  const PlainString& modality(PlainString& value) const;
  const char* sopClassUID() const;
  const PlainString& sopClassUID(PlainString& value) const;
  const char* studyInstanceUID() const;
  const PlainString& studyInstanceUID(PlainString& value) const;
  const char* seriesInstanceUID() const;
  const PlainString& seriesInstanceUID(PlainString& value) const;
  const char* sopInstanceUID() const;
  const PlainString& sopInstanceUID(PlainString& value) const;
  const char* instanceCreatorUID() const;
  const PlainString& instanceCreatorUID(PlainString& value) const;
  const char* specificCharacterSet() const;
  const PlainString& specificCharacterSet(PlainString& value) const;
  const char* patientName() const;
  const PlainString& patientName(PlainString& value) const;
  const char* patientBirthDate() const;
  const PlainString& patientBirthDate(PlainString& value) const;
  const char* patientSex() const;
  const PlainString& patientSex(PlainString& value) const;
  const char* referringPhysicianName() const;
  const PlainString& referringPhysicianName(PlainString& value) const;
  const char* studyDescription() const;
  const PlainString& studyDescription(PlainString& value) const;
  const char* seriesDescription() const;
  const PlainString& seriesDescription(PlainString& value) const;
  const char* manufacturer() const;
  const PlainString& manufacturer(PlainString& value) const;
  const char* studyDate() const;
  const PlainString& studyDate(PlainString& value) const;
  const char* studyTime() const;
  const PlainString& studyTime(PlainString& value) const;
  const char* instanceCreationDate() const;
  const PlainString& instanceCreationDate(PlainString& value) const;
  const char* instanceCreationTime() const;
  const PlainString& instanceCreationTime(PlainString& value) const;
  const char* contentDate() const;
  const PlainString& contentDate(PlainString& value) const;
  const char* contentTime() const;
  const PlainString& contentTime(PlainString& value) const;
  const char* studyID() const;
  const PlainString& studyID(PlainString& value) const;
  const char* patientID() const;
  const PlainString& patientID(PlainString& value) const;
  const char* seriesNumber() const;
  const PlainString& seriesNumber(PlainString& value) const;
  const char* instanceNumber() const;
  const PlainString& instanceNumber(PlainString& value) const;
  const char* accessionNumber() const;
  const PlainString& accessionNumber(PlainString& value) const;
  const char* completionFlagDescription() const;
  const PlainString& completionFlagDescription(PlainString& value) const;

  /// Also sets the character set type, to none unless the whole text is one known term.
  StatusCondition assignSpecificCharacterSet(const PlainString& value);
  StatusCondition assignPatientName(const PlainString& value);
  StatusCondition assignPatientBirthDate(const PlainString& value);
  StatusCondition assignPatientSex(const PlainString& value);
  StatusCondition assignReferringPhysicianName(const PlainString& value);
  StatusCondition assignStudyDescription(const PlainString& value);
  StatusCondition assignSeriesDescription(const PlainString& value);
  StatusCondition assignManufacturer(const PlainString& value);
  StatusCondition assignContentDate(const PlainString& value);
  StatusCondition assignContentTime(const PlainString& value);
  StatusCondition assignStudyID(const PlainString& value);
  StatusCondition assignPatientID(const PlainString& value);
  StatusCondition assignSeriesNumber(const PlainString& value);
  StatusCondition assignInstanceNumber(const PlainString& value);
  StatusCondition assignAccessionNumber(const PlainString& value);
  StatusCondition assignCompletionFlagDescription(const PlainString& value);

  /// Brings the two flag attributes up to date; `full` also fills in missing UIDs, numbers and
  /// dates. Every output begins with it.
  void refreshAttributes(bool full = true);

 private:
  class HtmlPage;
  class XmlExport;
  class XmlImport;

  struct Observer {
    PlainString dateTime;
    PlainString name;
    ReportCodedEntry code;
    PlainString organization;
  };

  bool isKeyObject() const { return documentType() == ReportDocumentType::keyObjectSelection; }
  /// Whether the document can be verified and revised.
  bool isComplete() const;

  // These take only tags of the document's attribute table.
  DcmElement& element(DcmTagId id) const;
  DcmSequenceOfItems& sequence(DcmTagId id) const;
  ReportInstanceRefList& referenceList(DcmTagId id);
  bool has(DcmTagId id) const;
  const char* wholeText(DcmTagId id) const;
  PlainString firstValue(DcmTagId id) const;
  StatusCondition assign(DcmTagId id, std::string_view value);
  /// For where a failure, which can only be lack of memory, has no one to be told to.
  void store(DcmTagId id, std::string_view value) { assign(id, value).ignore(); }

  /// None for an observer that cannot be read.
  std::optional<Observer> observerAt(size_t index) const;
  StatusCondition appendObserver(const Observer& observer);

  void readAttributes(const DcmItem& dataset, ReportDocumentType type);
  void interpretAttributes(ReportDocumentType type);
  /// " (sex, birth, #id)", as far as the attributes behind these texts are set.
  PlainString patientDetails(std::string_view sex, std::string_view birth,
                             std::string_view id) const;
  void printHeader(std::ostream& stream, uint32_t flags) const;

  ReportTree tree_;
  ConsoleStreams* log_ = nullptr;
  bool final_ = false;
  ReportCompletionFlag completionFlag_ = ReportCompletionFlag::invalid;
  ReportVerificationFlag verificationFlag_ = ReportVerificationFlag::invalid;
  ReportCharacterSet characterSet_ = ReportCharacterSet::none;
  /// One for each row of the attribute table; null where a list stands in its place.
  std::vector<std::unique_ptr<DcmElement>> elements_;
  ReportCodingSchemeList codingSchemes_;
  ReportInstanceRefList predecessors_;
  ReportInstanceRefList identicals_;
  ReportInstanceRefList currentEvidence_;
  ReportInstanceRefList otherEvidence_;
};

}  // namespace zolpren
