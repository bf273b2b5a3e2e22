/*
 * Keeps references to instances in three nested keyed lists, study over series over instance, each
 * with a cursor of its own. The current instance is found by following the three cursors down, so
 * moving an outer one changes what the inner levels show. Searches and steps work by moving these
 * cursors; removal, getters and setters then act on where they stand. Removal also takes emptied
 * levels away, because stepping relies on lists that hold something.
 */
#include "report/document/instance_ref_list.h"

#include "data/dict/tags.h"
#include "report/types/attributes.h"
#include "report/types/conditions.h"
#include "report/types/text.h"

namespace zolpren {
namespace {

using Study = ReportInstanceRefStudy;
using Series = ReportInstanceRefSeries;
using Instance = ReportInstanceRefInstance;

// Null stands for a step that found no series, so callers can pass the result of a goto straight
// in.
StatusCondition gotoFirstOf(Series* series) {
  if (series == nullptr || series->instances.gotoFirst() == nullptr) return DcmCondIllegalCall;
  return StatusNormal;
}

StatusCondition gotoFirstOf(Study* study) {
  // Enters the study's first series and looks no further, so it relies on that series having an
  // instance.
  return gotoFirstOf(study != nullptr ? study->series.gotoFirst() : nullptr);
}

template <typename Entry, typename Field>
const PlainString& copyField(const Entry* entry, Field field, PlainString& value) {
  // Without an entry `value` becomes empty and does not keep its former text.
  return value = entry != nullptr ? entry->*field : PlainString();
}

StatusCondition assignField(Series* series, PlainString Series::*field, std::string_view value) {
  if (series == nullptr) return DcmCondIllegalCall;
  series->*field = value;
  return StatusNormal;
}

StatusCondition checkClass(const Instance& instance, std::string_view sopClassUID) {
  if (instance.sopClassUID != sopClassUID) return ReportCondDifferentSOPClasses;
  return StatusNormal;
}

}  // namespace

Series* ReportInstanceRefList::currentSeries() const {
  return studies_.current() != nullptr ? studies_.current()->series.current() : nullptr;
}

Instance* ReportInstanceRefList::currentInstance() const {
  return currentSeries() != nullptr ? currentSeries()->instances.current() : nullptr;
}

size_t ReportInstanceRefList::numberOfInstances() const {
  size_t count = 0;
  for (const Study& study : studies_) {
    for (const Series& series : study.series) {
      count += series.instances.size();
    }
  }
  return count;
}

bool ReportInstanceRefList::hasExtendedCharacters() const {
  for (const Study& study : studies_) {
    for (const Series& series : study.series) {
      // The file-set ID is the one text tested; the UIDs and the AE title are left out.
      if (ReportTypes::textHasExtendedCharacters(series.fileSetID)) return true;
    }
  }
  return false;
}

StatusCondition ReportInstanceRefList::addItem(std::string_view studyUID,
                                               std::string_view seriesUID,
                                               std::string_view sopClassUID,
                                               std::string_view instanceUID) {
  // All four are tested before `obtain` creates missing levels, so a refused call leaves no empty
  // study or series behind.
  if (studyUID.empty() || seriesUID.empty() || sopClassUID.empty() || instanceUID.empty()) {
    return StatusIllegalParameter;
  }
  Series& series = studies_.obtain(studyUID).series.obtain(seriesUID);
  if (const Instance* known = series.instances.gotoKey(instanceUID)) {
    // Adding a known instance again with the same class succeeds and changes no entry. With
    // another class the stored one is kept and the call fails.
    return checkClass(*known, sopClassUID);
  }
  series.instances.obtain(instanceUID).sopClassUID = sopClassUID;
  return StatusNormal;
}

StatusCondition ReportInstanceRefList::addItem(const DcmItem& dataset) {
  const auto uidOf = [&](DcmTagId id) {
    PlainString uid;
    // A failed read is not reported here; a UID that stays empty makes the other `addItem` give
    // `StatusIllegalParameter`.
    ReportTypes::datasetValueString(dataset, id, uid).ignore();
    return uid;
  };
  return addItem(uidOf(tag::StudyInstanceUID), uidOf(tag::SeriesInstanceUID),
                 uidOf(tag::SOPClassUID), uidOf(tag::SOPInstanceUID));
}

StatusCondition ReportInstanceRefList::gotoItem(std::string_view sopClassUID,
                                                std::string_view instanceUID) {
  if (sopClassUID.empty() || instanceUID.empty()) return StatusIllegalParameter;
  // Instances are keyed within their series, so without a study and series UID the series are
  // tried in turn. The loops run on the real cursors, which leaves all three standing on a hit.
  for (Study* study = studies_.gotoFirst(); study; study = studies_.gotoNext()) {
    for (Series* series = study->series.gotoFirst(); series; series = study->series.gotoNext()) {
      if (const Instance* found = series->instances.gotoKey(instanceUID)) {
        // The first entry with that instance UID decides: a different class ends the search, with
        // the cursors left there.
        return checkClass(*found, sopClassUID);
      }
    }
  }
  return ReportCondSOPInstanceNotFound;
}

StatusCondition ReportInstanceRefList::gotoItem(std::string_view studyUID,
                                                std::string_view seriesUID,
                                                std::string_view instanceUID) {
  if (studyUID.empty() || seriesUID.empty() || instanceUID.empty()) return StatusIllegalParameter;
  Study* study = studies_.gotoKey(studyUID);
  // A level is looked up only if the one above was found. A miss further down has already moved
  // the outer cursors.
  Series* series = study != nullptr ? study->series.gotoKey(seriesUID) : nullptr;
  if (series == nullptr || series->instances.gotoKey(instanceUID) == nullptr) {
    return ReportCondSOPInstanceNotFound;
  }
  return StatusNormal;
}

StatusCondition ReportInstanceRefList::gotoFirstItem() { return gotoFirstOf(studies_.gotoFirst()); }

// If a study has series A with two instances and B with one, the steps go A1, A2, B1 and then to
// the first instance of the next study.
StatusCondition ReportInstanceRefList::gotoNextItem() {
  if (Series* series = currentSeries()) {
    if (series->instances.gotoNext() != nullptr) return StatusNormal;
    if (gotoFirstOf(studies_.current()->series.gotoNext()).good()) return StatusNormal;
  }
  return gotoFirstOf(studies_.gotoNext());
}

StatusCondition ReportInstanceRefList::removeCurrentItem() {
  if (currentInstance() == nullptr) return DcmCondIllegalCall;
  // Kept as a reference because its series list is asked once more after its current series may
  // have been erased.
  Study& study = *studies_.current();
  currentSeries()->instances.eraseCurrent();
  // Works from the inside out: removing the only instance of a study's only series takes the
  // series and then the study with it.
  if (currentSeries()->instances.empty()) study.series.eraseCurrent();
  if (study.series.empty()) studies_.eraseCurrent();
  return StatusNormal;
}

StatusCondition ReportInstanceRefList::removeItem(std::string_view sopClassUID,
                                                  std::string_view instanceUID) {
  // A different class fails here too, so the instance is kept although the cursors now stand on
  // it.
  RETURN_IF_BAD(gotoItem(sopClassUID, instanceUID));
  return removeCurrentItem();
}

StatusCondition ReportInstanceRefList::removeItem(std::string_view studyUID,
                                                  std::string_view seriesUID,
                                                  std::string_view instanceUID) {
  RETURN_IF_BAD(gotoItem(studyUID, seriesUID, instanceUID));
  return removeCurrentItem();
}

void ReportInstanceRefList::removeIncompleteItems() {
  studies_.eraseIf([](Study& study) {
    // Empty series go first, so that the outer test sees what is left. A study with series of 0
    // and 0 instances is dropped; one with 0 and 2 stays with a single series.
    study.series.eraseIf([](const Series& series) { return series.instances.empty(); });
    return study.series.empty();
  });
}

const PlainString& ReportInstanceRefList::currentStudyInstanceUID(PlainString& value) const {
  return copyField(studies_.current(), &Study::uid, value);
}

const PlainString& ReportInstanceRefList::currentSeriesInstanceUID(PlainString& value) const {
  return copyField(currentSeries(), &Series::uid, value);
}

const PlainString& ReportInstanceRefList::currentSOPClassUID(PlainString& value) const {
  return copyField(currentInstance(), &Instance::sopClassUID, value);
}

const PlainString& ReportInstanceRefList::currentSOPInstanceUID(PlainString& value) const {
  return copyField(currentInstance(), &Instance::uid, value);
}

const PlainString& ReportInstanceRefList::currentRetrieveAETitle(PlainString& value) const {
  return copyField(currentSeries(), &Series::retrieveAETitle, value);
}

const PlainString& ReportInstanceRefList::currentStorageMediaFileSetID(PlainString& value) const {
  return copyField(currentSeries(), &Series::fileSetID, value);
}

const PlainString& ReportInstanceRefList::currentStorageMediaFileSetUID(PlainString& value) const {
  return copyField(currentSeries(), &Series::fileSetUID, value);
}

// Stored on the current series, and so shared by all its instances; the two file-set setters below
// work alike.
StatusCondition ReportInstanceRefList::assignRetrieveAETitle(std::string_view value) {
  return assignField(currentSeries(), &Series::retrieveAETitle, value);
}

StatusCondition ReportInstanceRefList::assignStorageMediaFileSetID(std::string_view value) {
  return assignField(currentSeries(), &Series::fileSetID, value);
}

StatusCondition ReportInstanceRefList::assignStorageMediaFileSetUID(std::string_view value) {
  return assignField(currentSeries(), &Series::fileSetUID, value);
}

}  // namespace zolpren
