/*
 * Moves the selection through the tree of studies, series and instances, and answers questions
 * about what is selected. Each list in the cache remembers its own current entry, so the selection
 * is a path from `cache_.studies` downwards. Selecting a study or series goes on to the first
 * entry on each level below, and ends by reading the selected instance's record into `record_`.
 * Series and instances are selected within the current parent, so the parent has to be selected
 * first.
 */
#include "app/database/index_browser.h"
#include "data/base/conditions.h"
#include "qrdb/index_handle.h"

namespace zolpren {
namespace {

constexpr size_t kFirst = 0;

// With nothing selected the answers are `isNew` and, below, `image`, the same values that a fresh
// entry starts with.
ReviewStatus statusOf(const auto* entry) { return entry ? entry->status : ReviewStatus::isNew; }
InstanceType typeOf(const auto* entry) { return entry ? entry->type : InstanceType::image; }

}  // namespace

const SeriesEntry* IndexBrowser::selectedSeries() const {
  const StudyEntry* study = selectedStudy();
  return study ? study->series.current() : nullptr;
}

const InstanceEntry* IndexBrowser::selectedInstance() const {
  const SeriesEntry* series = selectedSeries();
  return series ? series->instances.current() : nullptr;
}

// Builds the cache if need be, and a failure to do so looks like an empty index. The counts below
// depend on the current selection instead.
size_t IndexBrowser::numberOfStudies() {
  return buildIndexCache().good() ? cache_.studies.size() : 0;
}

size_t IndexBrowser::numberOfSeries() const {
  const StudyEntry* study = selectedStudy();
  return study ? study->series.size() : 0;
}

size_t IndexBrowser::numberOfInstances() const {
  const SeriesEntry* series = selectedSeries();
  return series ? series->instances.size() : 0;
}

ReviewStatus IndexBrowser::studyStatus() const { return statusOf(selectedStudy()); }
ReviewStatus IndexBrowser::seriesStatus() const { return statusOf(selectedSeries()); }
ReviewStatus IndexBrowser::instanceStatus() const { return statusOf(selectedInstance()); }
InstanceType IndexBrowser::seriesType() const { return typeOf(selectedSeries()); }
InstanceType IndexBrowser::instanceType() const { return typeOf(selectedInstance()); }

// `Key` is a position or a UID and picks the matching `EntryList::select()`. A key without a match
// leaves the study with no current series.
template <typename Key>
SeriesEntry* IndexBrowser::selectInStudy(Key key) {
  StudyEntry* study = buildIndexCache().good() ? cache_.studies.current() : nullptr;
  return study ? study->series.select(key) : nullptr;
}

template <typename Key>
InstanceEntry* IndexBrowser::selectInSeries(Key key) {
  StudyEntry* study = buildIndexCache().good() ? cache_.studies.current() : nullptr;
  SeriesEntry* series = study ? study->series.current() : nullptr;
  return series ? series->instances.select(key) : nullptr;
}

// A null entry is handed down the chain, so that readRecordOf() alone turns a failed selection
// into an error.
StatusCondition IndexBrowser::enterStudy(StudyEntry* study) {
  return enterSeries(study ? study->series.select(kFirst) : nullptr);
}

StatusCondition IndexBrowser::enterSeries(SeriesEntry* series) {
  return readRecordOf(series ? series->instances.select(kFirst) : nullptr);
}

StatusCondition IndexBrowser::readRecordOf(const InstanceEntry* instance) {
  if (!instance) return DcmCondIllegalCall;
  // `recordNumber_` tells which record `record_` holds, so selecting the same instance again reads
  // nothing.
  if (recordNumber_ == instance->recordNumber) return StatusNormal;
  if (handle_->DB_readRecord(instance->recordNumber, record_).bad()) return DcmCondIllegalCall;
  recordNumber_ = instance->recordNumber;
  return StatusNormal;
}

StatusCondition IndexBrowser::selectStudy(size_t position) {
  // A failed build is returned as it is, whereas selectSeries() and the selection of an instance
  // by position report it as `DcmCondIllegalCall`.
  RETURN_IF_BAD(buildIndexCache());
  return enterStudy(cache_.studies.select(position));
}

StatusCondition IndexBrowser::selectStudy(std::string_view studyUID) {
  RETURN_IF_BAD(buildIndexCache());
  return enterStudy(cache_.studies.select(studyUID));
}

StatusCondition IndexBrowser::selectSeries(size_t position) {
  return enterSeries(selectInStudy(position));
}

StatusCondition IndexBrowser::selectSeries(std::string_view seriesUID) {
  return enterSeries(selectInStudy(seriesUID));
}

StatusCondition IndexBrowser::selectInstance(size_t position) {
  return readRecordOf(selectInSeries(position));
}

StatusCondition IndexBrowser::selectInstance(std::string_view instanceUID) {
  return readRecordOf(selectInSeries(instanceUID));
}

StatusCondition IndexBrowser::selectInstance(std::string_view instanceUID,
                                             std::string_view classUID) {
  RETURN_IF_BAD(buildIndexCache());
  // The search moves the real selection, because selectInStudy() works on the current study. With
  // two studies, position 2 ends the loop and leaves no study selected, so a failed search loses
  // the earlier selection.
  for (size_t studyPosition = 0; cache_.studies.select(studyPosition); ++studyPosition) {
    for (size_t seriesPosition = 0; selectInStudy(seriesPosition); ++seriesPosition) {
      // Also passes over an instance whose record cannot be read. After a success `record_`
      // belongs to this instance, which the class check relies on.
      if (selectInstance(instanceUID).bad()) continue;
      if (classUID.empty() || record_.sopClassUid() == classUID) return StatusNormal;
    }
  }
  return DcmCondIllegalCall;
}

StatusCondition IndexBrowser::selectInstance(std::string_view studyUID, std::string_view seriesUID,
                                             std::string_view instanceUID) {
  RETURN_IF_BAD(buildIndexCache());
  // The study has to be selected first, since the series is looked for in the current one.
  if (!cache_.studies.select(studyUID) || !selectInStudy(seriesUID)) return DcmCondIllegalCall;
  return selectInstance(instanceUID);
}

}  // namespace zolpren
