/*
 * Gives callers typed access to the document's stored attributes, which sit as DICOM elements in
 * one table and are found by tag. The setters pass their text to `assign`; the getters come in
 * pairs, one over `wholeText` and one over `firstValue`. Tag and accessor must match, since
 * nothing else ties a name to its attribute. Only the two character set setters also change a
 * field, `characterSet_`, which has to agree with the stored text because the exports read the
 * field. Attributes that have a getter but no setter here are changed by the life cycle steps and
 * by reading.
 */
#include "data/dict/tags.h"
#include "report/document/report_document.h"
#include "report/types/terms.h"

namespace zolpren {

// Goes from the enumerator to the text, the opposite way to `assignSpecificCharacterSet`. Both
// must be written together: the HTML export picks its charset from the field, while
// `specificCharacterSet` answers from the element. The field changes first and keeps its new value
// even if `assign` fails.
StatusCondition ReportDocument::assignCharacterSetType(ReportCharacterSet characterSet) {
  characterSet_ = characterSet;
  return assign(tag::SpecificCharacterSet, ReportTypes::termOfCharacterSet(characterSet));
}

// Stores the text as given, even when no single known term matches it. The field then says none
// while the element still holds the text, so none in `characterSetType` does not prove that the
// attribute is empty. `XmlImport` calls this and reads the field straight afterwards to choose an
// encoding.
StatusCondition ReportDocument::assignSpecificCharacterSet(const PlainString& value) {
  characterSet_ = ReportTypes::characterSetOfTerm(value);
  return assign(tag::SpecificCharacterSet, value);
}

// Expects the name in its DICOM form, with `^` between the components, since the HTML export runs
// the stored text through `readablePersonName`. A name already made readable would be converted a
// second time.
StatusCondition ReportDocument::assignPatientName(const PlainString& value) {
  return assign(tag::PatientsName, value);
}

// Expects the DICOM form of a date, such as 19700131. `XmlImport` converts its dates with
// `dateFromXml` before it stores them, and the HTML export turns them into readable ones on the
// way out.
StatusCondition ReportDocument::assignPatientBirthDate(const PlainString& value) {
  return assign(tag::PatientsBirthDate, value);
}

// Takes the coded term, not a word. The HTML header spells out `M`, `F` and `O` and shows other
// text unchanged.
StatusCondition ReportDocument::assignPatientSex(const PlainString& value) {
  return assign(tag::PatientsSex, value);
}

StatusCondition ReportDocument::assignReferringPhysicianName(const PlainString& value) {
  return assign(tag::ReferringPhysiciansName, value);
}

StatusCondition ReportDocument::assignStudyDescription(const PlainString& value) {
  return assign(tag::StudyDescription, value);
}

StatusCondition ReportDocument::assignSeriesDescription(const PlainString& value) {
  return assign(tag::SeriesDescription, value);
}

StatusCondition ReportDocument::assignManufacturer(const PlainString& value) {
  return assign(tag::Manufacturer, value);
}

// Set the content time as well: the HTML header leaves out its date and time row unless both
// attributes are present.
StatusCondition ReportDocument::assignContentDate(const PlainString& value) {
  return assign(tag::ContentDate, value);
}

StatusCondition ReportDocument::assignContentTime(const PlainString& value) {
  return assign(tag::ContentTime, value);
}

StatusCondition ReportDocument::assignStudyID(const PlainString& value) {
  return assign(tag::StudyID, value);
}

StatusCondition ReportDocument::assignPatientID(const PlainString& value) {
  return assign(tag::PatientID, value);
}

// The number is kept as text and is not checked to be numeric. `exportHtml` refreshes without the
// full option, so it does not fill in a number that is missing.
StatusCondition ReportDocument::assignSeriesNumber(const PlainString& value) {
  return assign(tag::SeriesNumber, value);
}

StatusCondition ReportDocument::assignInstanceNumber(const PlainString& value) {
  return assign(tag::InstanceNumber, value);
}

StatusCondition ReportDocument::assignAccessionNumber(const PlainString& value) {
  return assign(tag::AccessionNumber, value);
}

// Changes only the describing text; `completionFlag_` stays as it is, and `markComplete` is the
// call that moves the flag. The HTML header prints this text in a row under the flag, and not at
// all for a Key Object Selection Document.
StatusCondition ReportDocument::assignCompletionFlagDescription(const PlainString& value) {
  return assign(tag::CompletionFlagDescription, value);
}

// There is no setter, because the modality belongs to the document type. `XmlImport` likewise only
// compares the modality it finds with that of the type and does not store it.
const char* ReportDocument::modality() const { return wholeText(tag::Modality); }

// As in every second getter of a pair, the old content of `value` is overwritten and the returned
// reference is to `value` itself. It therefore lives as long as the caller's string and does not
// depend on the document.
const PlainString& ReportDocument::modality(PlainString& value) const {
  return value = firstValue(tag::Modality);
}

const char* ReportDocument::sopClassUID() const { return wholeText(tag::SOPClassUID); }

const PlainString& ReportDocument::sopClassUID(PlainString& value) const {
  return value = firstValue(tag::SOPClassUID);
}

// Has no setter, so that the UIDs from study down to instance change together: use
// `startNewStudy`, or `startNewSeriesInStudy` to join a study that exists.
const char* ReportDocument::studyInstanceUID() const { return wholeText(tag::StudyInstanceUID); }

const PlainString& ReportDocument::studyInstanceUID(PlainString& value) const {
  return value = firstValue(tag::StudyInstanceUID);
}

const char* ReportDocument::seriesInstanceUID() const { return wholeText(tag::SeriesInstanceUID); }

const PlainString& ReportDocument::seriesInstanceUID(PlainString& value) const {
  return value = firstValue(tag::SeriesInstanceUID);
}

// Changes with each new study, series or instance and with `makeRevision`, so a copy taken earlier
// may name the predecessor and no longer this document.
const char* ReportDocument::sopInstanceUID() const { return wholeText(tag::SOPInstanceUID); }

const PlainString& ReportDocument::sopInstanceUID(PlainString& value) const {
  return value = firstValue(tag::SOPInstanceUID);
}

const char* ReportDocument::instanceCreatorUID() const {
  return wholeText(tag::InstanceCreatorUID);
}

const PlainString& ReportDocument::instanceCreatorUID(PlainString& value) const {
  return value = firstValue(tag::InstanceCreatorUID);
}

// This is the form to use when code extensions matter, as the attribute may hold several values
// parted by backslashes.
const char* ReportDocument::specificCharacterSet() const {
  return wholeText(tag::SpecificCharacterSet);
}

// Shows only part of an attribute with several values. From a stored `\ISO 2022 IR 87`, whose
// first value is empty, the result is an empty string, though a character set is declared.
const PlainString& ReportDocument::specificCharacterSet(PlainString& value) const {
  return value = firstValue(tag::SpecificCharacterSet);
}

// Test the result for null before making a string of it; the second form needs no such test.
const char* ReportDocument::patientName() const { return wholeText(tag::PatientsName); }

const PlainString& ReportDocument::patientName(PlainString& value) const {
  return value = firstValue(tag::PatientsName);
}

const char* ReportDocument::patientBirthDate() const { return wholeText(tag::PatientsBirthDate); }

const PlainString& ReportDocument::patientBirthDate(PlainString& value) const {
  return value = firstValue(tag::PatientsBirthDate);
}

const char* ReportDocument::patientSex() const { return wholeText(tag::PatientsSex); }

const PlainString& ReportDocument::patientSex(PlainString& value) const {
  return value = firstValue(tag::PatientsSex);
}

const char* ReportDocument::referringPhysicianName() const {
  return wholeText(tag::ReferringPhysiciansName);
}

const PlainString& ReportDocument::referringPhysicianName(PlainString& value) const {
  return value = firstValue(tag::ReferringPhysiciansName);
}

const char* ReportDocument::studyDescription() const { return wholeText(tag::StudyDescription); }

const PlainString& ReportDocument::studyDescription(PlainString& value) const {
  return value = firstValue(tag::StudyDescription);
}

const char* ReportDocument::seriesDescription() const { return wholeText(tag::SeriesDescription); }

const PlainString& ReportDocument::seriesDescription(PlainString& value) const {
  return value = firstValue(tag::SeriesDescription);
}

const char* ReportDocument::manufacturer() const { return wholeText(tag::Manufacturer); }

const PlainString& ReportDocument::manufacturer(PlainString& value) const {
  return value = firstValue(tag::Manufacturer);
}

// Has no setter. `XmlImport` fills the study date and time through its field table, by way of
// `assign`.
const char* ReportDocument::studyDate() const { return wholeText(tag::StudyDate); }

const PlainString& ReportDocument::studyDate(PlainString& value) const {
  return value = firstValue(tag::StudyDate);
}

const char* ReportDocument::studyTime() const { return wholeText(tag::StudyTime); }

const PlainString& ReportDocument::studyTime(PlainString& value) const {
  return value = firstValue(tag::StudyTime);
}

// Tells when the instance was made, which is apart from the content date: setting the content date
// leaves this one alone.
const char* ReportDocument::instanceCreationDate() const {
  return wholeText(tag::InstanceCreationDate);
}

const PlainString& ReportDocument::instanceCreationDate(PlainString& value) const {
  return value = firstValue(tag::InstanceCreationDate);
}

const char* ReportDocument::instanceCreationTime() const {
  return wholeText(tag::InstanceCreationTime);
}

const PlainString& ReportDocument::instanceCreationTime(PlainString& value) const {
  return value = firstValue(tag::InstanceCreationTime);
}

const char* ReportDocument::contentDate() const { return wholeText(tag::ContentDate); }

const PlainString& ReportDocument::contentDate(PlainString& value) const {
  return value = firstValue(tag::ContentDate);
}

const char* ReportDocument::contentTime() const { return wholeText(tag::ContentTime); }

const PlainString& ReportDocument::contentTime(PlainString& value) const {
  return value = firstValue(tag::ContentTime);
}

const char* ReportDocument::studyID() const { return wholeText(tag::StudyID); }

const PlainString& ReportDocument::studyID(PlainString& value) const {
  return value = firstValue(tag::StudyID);
}

const char* ReportDocument::patientID() const { return wholeText(tag::PatientID); }

const PlainString& ReportDocument::patientID(PlainString& value) const {
  return value = firstValue(tag::PatientID);
}

const char* ReportDocument::seriesNumber() const { return wholeText(tag::SeriesNumber); }

const PlainString& ReportDocument::seriesNumber(PlainString& value) const {
  return value = firstValue(tag::SeriesNumber);
}

const char* ReportDocument::instanceNumber() const { return wholeText(tag::InstanceNumber); }

const PlainString& ReportDocument::instanceNumber(PlainString& value) const {
  return value = firstValue(tag::InstanceNumber);
}

const char* ReportDocument::accessionNumber() const { return wholeText(tag::AccessionNumber); }

const PlainString& ReportDocument::accessionNumber(PlainString& value) const {
  return value = firstValue(tag::AccessionNumber);
}

// An absent description says nothing about the state of the document; ask `completionFlag` for
// that.
const char* ReportDocument::completionFlagDescription() const {
  return wholeText(tag::CompletionFlagDescription);
}

const PlainString& ReportDocument::completionFlagDescription(PlainString& value) const {
  return value = firstValue(tag::CompletionFlagDescription);
}

}  // namespace zolpren
