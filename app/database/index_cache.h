#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qrdb/index_format.h"
#include "support/base/plain_string.h"

/// The records of an index file as a tree of studies, series and instances.
namespace zolpren {

/// Goes by the record's Modality.
enum class InstanceType : int32_t {
  image = 0,
  presentationState = 1,
  structuredReport = 2,
  storedPrint = 3,
  hardcopyImage = 4,
};

/// An object is new until it has been reviewed.
enum class ReviewStatus : int32_t { notNew = 0, isNew = 1, partlyNew = 2 };

/// Entries in the order of their arrival, found by position or by UID. One may be the current one.
template <typename Entry>
class EntryList {
 public:
  size_t size() const { return entries_.size(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  const Entry* find(std::string_view uid) const { return at(positionOf(uid)); }
  const Entry* current() const { return at(current_); }
  Entry* current() { return current_ < size() ? &entries_[current_] : nullptr; }

  /// Without such an entry there is no current one afterwards.
  Entry* select(size_t position) {
    current_ = position;
    return current();
  }
  Entry* select(std::string_view uid) { return select(positionOf(uid)); }

  /// Selects the entry of that UID, which is appended if there is none.
  Entry& obtain(std::string_view uid) {
    const auto [place, added] = positions_.try_emplace(uid, size());
    if (added) entries_.emplace_back().uid = uid;
    return *select(place->second);
  }

 private:
  static constexpr size_t kNowhere = SIZE_MAX;

  const Entry* at(size_t position) const {
    return position < size() ? &entries_[position] : nullptr;
  }
  size_t positionOf(std::string_view uid) const {
    const auto place = positions_.find(uid);
    return place == positions_.end() ? kNowhere : place->second;
  }

  std::vector<Entry> entries_;
  std::unordered_map<PlainString, size_t, std::hash<PlainString>, std::equal_to<>> positions_;
  size_t current_ = kNowhere;
};

struct InstanceEntry {
  PlainString uid;
  ReviewStatus status = ReviewStatus::isNew;
  InstanceType type = InstanceType::image;
  int32_t recordNumber = -1;
  int32_t imageSize = 0;
  PlainString fileName;
};

struct SeriesEntry {
  PlainString uid;
  ReviewStatus status = ReviewStatus::isNew;
  /// That of its first instance that is no plain image.
  InstanceType type = InstanceType::image;
  EntryList<InstanceEntry> instances;
};

struct StudyEntry {
  PlainString uid;
  ReviewStatus status = ReviewStatus::isNew;
  EntryList<SeriesEntry> series;
};

struct IndexCache {
  /// Of two records for one instance the first counts.
  void add(int32_t recordNumber, const DcmQRIndexRecord& record);

  /// Derives the statuses of the series and studies from those of the instances.
  void updateStatuses();

  const SeriesEntry* findSeries(std::string_view studyUID, std::string_view seriesUID) const;
  const InstanceEntry* findInstance(std::string_view studyUID, std::string_view seriesUID,
                                    std::string_view instanceUID) const;

  EntryList<StudyEntry> studies;
};

}  // namespace zolpren
