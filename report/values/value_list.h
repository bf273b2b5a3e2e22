#pragma once

#include <algorithm>
#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "support/base/status.h"

namespace zolpren {

class ConsoleStreams;
class DcmItem;

struct ReportWaveformChannel {
  uint16_t multiplexGroup = 0;
  uint16_t channel = 0;

  bool operator==(const ReportWaveformChannel&) const = default;
};

struct ReportGraphicPoint {
  float column = 0;
  float row = 0;

  bool operator==(const ReportGraphicPoint&) const = default;
};

/// The values of one multi-valued attribute of a content item. The entry type decides which
/// attribute that is; the six lists below are all there are.
template <typename Entry>
class ReportValueList {
 public:
  void clear() { entries_.clear(); }
  bool isEmpty() const { return entries_.empty(); }
  size_t count() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  void addItem(Entry entry) { entries_.push_back(std::move(entry)); }
  bool contains(const Entry& entry) const { return std::ranges::find(entries_, entry) != end(); }

  /// Counts from 1. No such entry is `StatusIllegalParameter`.
  StatusCondition getItem(size_t index, Entry& entry) const;

  /// The entries as text; `report_print::shortenLongValues` cuts it after the first one.
  PlainString toText(uint32_t flags = 0, char separator = ',', char pairSeparator = '/') const;
  StatusCondition printText(std::ostream& stream, uint32_t flags = 0, char separator = ',') const;

  /// Replaces the entries by those of a text as `toText` gives it. An entry that cannot be read is
  /// `DcmCondCorruptedData`; those before it stay.
  StatusCondition parseText(std::string_view text);

  /// Replaces the entries, unless the attribute is missing or fails its check. An incomplete last
  /// pair is left out and gives `StatusIllegalParameter`.
  StatusCondition readAttribute(const DcmItem& item, ConsoleStreams* log);
  StatusCondition writeAttribute(DcmItem& item, ConsoleStreams* log) const;

 private:
  std::vector<Entry> entries_;
};

/// A list whose entries can also be given and taken as two numbers.
template <typename Entry, typename Number>
class ReportPairList : public ReportValueList<Entry> {
  using List = ReportValueList<Entry>;

 public:
  using List::addItem;
  using List::contains;
  using List::getItem;

  void addItem(Number first, Number second) { addItem({first, second}); }
  bool contains(Number first, Number second) const { return contains({first, second}); }

  StatusCondition getItem(size_t index, Number& first, Number& second) const;
  /// A pair of zeros when there is no such entry.
  Entry getItem(size_t index) const;

  StatusCondition printText(std::ostream& stream, uint32_t flags = 0, char pairSeparator = '/',
                            char separator = ',') const;
};

using ReportWaveformChannelList = ReportPairList<ReportWaveformChannel, uint16_t>;
using ReportGraphicDataList = ReportPairList<ReportGraphicPoint, float>;
using ReportImageFrameList = ReportValueList<int32_t>;
using ReportSamplePositionList = ReportValueList<uint32_t>;
/// In seconds.
using ReportTimeOffsetList = ReportValueList<double>;
using ReportDateTimeList = ReportValueList<PlainString>;

}  // namespace zolpren
