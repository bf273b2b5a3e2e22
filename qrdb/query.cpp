/*
 * Turns the identifier of a request into a level and a list of known keys, and judges index
 * records by them. A successful parse has to come first, since it sets the root, the lowest level,
 * the keys and the query level that the other methods read. Constant tables say which levels,
 * information models and keys exist. From there checkKeys and requireHigherKeys judge the request
 * alone, hierarchicalCompare tests one record, and makeResponseList and entityOf draw values from
 * a record.
 */
#include "qrdb/query.h"

#include <algorithm>

#include "data/tree/dataset.h"
#include "data/uid/uids.h"
#include "support/console/console.h"
#include "support/text/characters.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

using enum DcmQRLevel;
using enum DcmQRKeyClass;
using Kind = DcmQRValueKind;

struct Level {
  DcmQRLevel level;
  std::string_view name;
  size_t uniqueSlot;
};

// The rows must stand in the order of the enumerators: levelName uses the level as an index, and
// entityOf stops at the first row below the query level. Each unique key here must have a slot, or
// the constant would not compile.
constexpr Level kLevels[] = {
    {patient, "PATIENT", *slotOf(tag::PatientID)},
    {study, "STUDY", *slotOf(tag::StudyInstanceUID)},
    {series, "SERIES", *slotOf(tag::SeriesInstanceUID)},
    {image, "IMAGE", *slotOf(tag::SOPInstanceUID)},
};

struct InformationModel {
  std::string_view findClass;
  std::string_view moveClass;
  std::string_view getClass;
  DcmQRLevel root;
  DcmQRLevel lowest;
};

// The last two columns bound the query level. The third model ends at study, so checkKeys refuses
// a SERIES request under it.
constexpr InformationModel kModels[] = {
    {uid::FINDPatientRootQueryRetrieveInformationModel,
     uid::MOVEPatientRootQueryRetrieveInformationModel,
     uid::GETPatientRootQueryRetrieveInformationModel, patient, image},
    {uid::FINDStudyRootQueryRetrieveInformationModel,
     uid::MOVEStudyRootQueryRetrieveInformationModel,
     uid::GETStudyRootQueryRetrieveInformationModel, study, image},
    {uid::FINDPatientStudyOnlyQueryRetrieveInformationModel,
     uid::MOVEPatientStudyOnlyQueryRetrieveInformationModel,
     uid::GETPatientStudyOnlyQueryRetrieveInformationModel, patient, study},
};

// Each level has exactly one unique row, on which uniqueKey and checkLevel rely. The kind picks
// the comparison: PatientID is a string, so "12*" finds "123", while the UIDs accept lists. A key
// without a slot in the index may still be requested, but it neither narrows the matches nor
// appears in a response.
constexpr DcmQRKeyAttribute kKeys[] = {
    {tag::PatientsBirthDate, patient, optional, Kind::date},
    {tag::PatientsSex, patient, optional, Kind::string},
    {tag::PatientsName, patient, required, Kind::string},
    {tag::PatientID, patient, unique, Kind::string},
    {tag::PatientsBirthTime, patient, optional, Kind::time},
    {tag::OtherPatientIDs, patient, optional, Kind::string},
    {tag::OtherPatientNames, patient, optional, Kind::string},
    {tag::EthnicGroup, patient, optional, Kind::string},
    {tag::PatientComments, patient, optional, Kind::string},
    {tag::NumberOfPatientRelatedStudies, patient, optional, Kind::string},
    {tag::NumberOfPatientRelatedSeries, patient, optional, Kind::string},
    {tag::NumberOfPatientRelatedInstances, patient, optional, Kind::string},
    {tag::StudyDate, study, required, Kind::date},
    {tag::StudyTime, study, required, Kind::time},
    {tag::StudyID, study, required, Kind::string},
    {tag::AccessionNumber, study, required, Kind::string},
    {tag::ReferringPhysiciansName, study, optional, Kind::string},
    {tag::StudyDescription, study, optional, Kind::string},
    {tag::NameOfPhysiciansReadingStudy, study, optional, Kind::string},
    {tag::StudyInstanceUID, study, unique, Kind::uid},
    {tag::OtherStudyNumbers, study, optional, Kind::other},
    {tag::AdmittingDiagnosesDescription, study, optional, Kind::string},
    {tag::PatientsAge, study, optional, Kind::string},
    {tag::PatientsSize, study, optional, Kind::other},
    {tag::PatientsWeight, study, optional, Kind::other},
    {tag::Occupation, study, optional, Kind::string},
    {tag::AdditionalPatientHistory, study, optional, Kind::string},
    {tag::NumberOfStudyRelatedSeries, study, optional, Kind::other},
    {tag::NumberOfStudyRelatedInstances, study, optional, Kind::other},
    {tag::SeriesNumber, series, required, Kind::other},
    {tag::SeriesInstanceUID, series, unique, Kind::uid},
    {tag::Modality, series, optional, Kind::string},
    {tag::InstanceNumber, image, required, Kind::other},
    {tag::SOPInstanceUID, image, unique, Kind::uid},
};

const InformationModel* findModel(DcmQRService service, std::string_view sopClassUid) {
  for (const InformationModel& model : kModels) {
    const bool retrieves = sopClassUid == model.moveClass || sopClassUid == model.getClass;
    if (service == DcmQRService::find ? sopClassUid == model.findClass : retrieves) return &model;
  }
  return nullptr;
}

// Only the beginning of the text has to agree, so "study" and a padded "STUDY " both give the
// study level.
std::optional<DcmQRLevel> parseLevel(std::string_view text) {
  for (const Level& candidate : kLevels) {
    if (startsWithIgnoringCase(text, candidate.name)) return candidate.level;
  }
  return std::nullopt;
}

/// What no record holds cannot tell records apart.
bool matches(const DcmQRIdentifierElement& requested, const DcmQRIndexRecord& record) {
  const DcmQRKeyAttribute& key = *requested.key;
  return !key.slot || matchKeyValue(key.kind, requested.value, record.valueAt(*key.slot));
}

StatusCondition reportMissingKey(DcmQRLevel level) {
  printErrorLine("hierarchicalCompare : No UID Key found at level ", toUnderlying(level));
  return DcmQRIndexDatabaseError;
}

}  // namespace

std::string_view levelName(DcmQRLevel level) { return kLevels[toUnderlying(level)].name; }

// The members are replaced step by step, so after a failure they may mix the new model and keys
// with the level of an earlier request. Use the query only after a good return.
StatusCondition DcmQRQuery::parse(DcmQRService service, std::string_view sopClassUid,
                                  const DcmDataset& identifier, DcmQRDatabaseStatus& status) {
  const InformationModel* model = findModel(service, sopClassUid);
  if (!model) return status.fail(DcmQRStatusCode::sopClassNotSupported);
  rootLevel_ = model->root;
  lowestLevel_ = model->lowest;

  keys_.clear();
  for (const DcmElement& element : identifier) {
    const auto* key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                   [&](const auto& row) { return row.id == element.tag().id(); });
    if (key == std::end(kKeys)) continue;
    // A value that is no text must not pass for the empty one, which would match everything.
    const char* text = nullptr;
    if (!element.isEmpty() && element.getRawText(text).bad()) {
      return status.fail(DcmQRStatusCode::unableToProcess);
    }
    // A key without a value is listed too: it matches every record, yet it counts in checkLevel
    // and is filled in by makeResponseList.
    keys_.push_back({key, text});
  }

  // The level has no row in the key table, so the loop above passed over it and it is fetched
  // separately.
  const DcmElement* levelElement = identifier.find(tag::QueryRetrieveLevel);
  if (!levelElement) {
    printErrorLine(service == DcmQRService::find ? "DB_startFindRequest" : "DB_startMoveRequest",
                   "(): missing Query/Retrieve Level");
    return status.fail(DcmQRStatusCode::identifierMismatch);
  }
  const auto level = parseLevel(levelElement->text());
  if (!level) return status.fail(DcmQRStatusCode::unableToProcess);
  level_ = *level;
  return StatusNormal;
}

// Levels are checked from patient downwards, so the reason names the highest one at fault. A
// PATIENT request under a study root is refused before that, as level 0 lies above root level 1.
PlainString DcmQRQuery::checkKeys(DcmQRService service) const {
  const auto refusal = [](const char* reason, DcmQRLevel level) {
    return concat(reason, " (level ", toUnderlying(level), ')');
  };
  if (level_ < rootLevel_ || level_ > lowestLevel_) {
    return refusal("Level incompatible with Information Model", level_);
  }
  for (const Level& row : kLevels) {
    if (const char* reason = checkLevel(service, row.level)) return refusal(reason, row.level);
  }
  return {};
}

const char* DcmQRQuery::checkLevel(DcmQRService service, DcmQRLevel level) const {
  const auto count = std::count_if(keys_.begin(), keys_.end(),
                                   [&](const auto& given) { return given.key->level == level; });
  const bool find = service == DcmQRService::find;
  // This can only be the patient level under a study root. A find at study level may use patient
  // keys, because hierarchicalCompare then treats them as study keys; a find at series level may
  // not.
  if (level < rootLevel_) {
    const bool allowed = count == 0 || (find && level_ == study);
    return allowed ? nullptr : "Key found in Study Root Information Model";
  }
  if (level > level_) return count == 0 ? nullptr : "Key found beyond query level";
  // A find needs some key of any class at its own level. A move goes on to the stricter rule
  // below, which also covers its own level.
  if (find && level == level_) return count > 0 ? nullptr : "No Key found at query level";

  // A dataset holds each tag once, so there cannot be a second unique key.
  if (count > (uniqueKey(level) ? 1 : 0)) return "Non Unique Key found";
  // What remains may hold the unique key alone: StudyInstanceUID together with StudyDate counts 2
  // and was refused above. A find that lacks the unique key passes here, and requireHigherKeys is
  // what catches it.
  return find || count > 0 ? nullptr : "No Unique Key found";
}

// The result points into the key list, so it is valid only until the next parse.
const DcmQRIdentifierElement* DcmQRQuery::uniqueKey(DcmQRLevel level) const {
  for (const DcmQRIdentifierElement& given : keys_) {
    if (given.key->level == level && given.key->keyClass == unique) return &given;
  }
  return nullptr;
}

// For an image request this demands the patient, study and series keys under a patient root, but
// only the study and series keys under a study root.
StatusCondition DcmQRQuery::requireHigherKeys() const {
  if (level_ < rootLevel_) return DcmQRIndexDatabaseError;
  for (const Level& row : kLevels) {
    if (liesAbove(row.level) && !uniqueKey(row.level)) return reportMissingKey(row.level);
  }
  return StatusNormal;
}

StatusCondition DcmQRQuery::hierarchicalCompare(const DcmQRIndexRecord& record, bool& match) const {
  // Set first, so that each early return, good or bad, leaves no match behind.
  match = false;
  if (level_ < rootLevel_) return DcmQRIndexDatabaseError;

  for (const Level& above : kLevels) {
    if (!liesAbove(above.level)) continue;
    const DcmQRIdentifierElement* key = uniqueKey(above.level);
    if (!key) return reportMissingKey(above.level);
    // A mismatch is a normal outcome, not an error. It also ends the walk before lower levels are
    // looked at, so a key missing there goes unreported for this record.
    if (!matches(*key, record)) return StatusNormal;
  }

  // Where the study is the root, the patient's attributes count as the study's.
  match = std::all_of(keys_.begin(), keys_.end(), [&](const DcmQRIdentifierElement& given) {
    // Keys of other levels count as fulfilled here. With study (1) as root and query level, a
    // patient key gives max(0, 1) = 1 and is compared; at series level (2) it is skipped.
    return std::max(given.key->level, rootLevel_) != level_ || matches(given, record);
  });
  return StatusNormal;
}

// Keeps the order of the request. The key pointers refer to the constant table, so they stay valid
// after the query is parsed anew.
std::vector<DcmQRIdentifierElement> DcmQRQuery::makeResponseList(
    const DcmQRIndexRecord& record) const {
  std::vector<DcmQRIdentifierElement> response;
  for (const DcmQRIdentifierElement& given : keys_) {
    if (given.key->slot) response.push_back({given.key, record.valueAt(*given.key->slot)});
  }
  return response;
}

// Starts at the patient even under a study root, so one study UID filed under two patient IDs
// gives two entities.
PlainString DcmQRQuery::entityOf(const DcmQRIndexRecord& record) const {
  PlainString entity;
  for (const Level& row : kLevels) {
    if (row.level > level_) break;
    // The length in front keeps one value from running into the next; it is never NUL.
    const std::string_view value = record.valueAt(row.uniqueSlot);
    // At study level "P1" and "1.2" give the bytes 3, "P1", 4, "1.2". Without the lengths, "AB"
    // with "C" would equal "A" with "BC". An empty value still adds a byte of 1.
    entity.append(static_cast<char>(value.size() + 1)).append(value);
  }
  return entity;
}

}  // namespace zolpren
