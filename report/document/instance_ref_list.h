#pragma once

#include <iosfwd>

#include "data/base/tag_id.h"
#include "report/document/keyed_list.h"
#include "report/xmlread/xml_cursor.h"
#include "support/base/status.h"

namespace zolpren {

class ConsoleStreams;
class DcmItem;
class ReportXmlDocument;

struct ReportInstanceRefInstance {
  explicit ReportInstanceRefInstance(std::string_view key) : uid(key) {}

  const PlainString uid;
  PlainString sopClassUID;
};

struct ReportInstanceRefSeries {
  explicit ReportInstanceRefSeries(std::string_view key) : uid(key) {}

  const PlainString uid;
  /// All titles, with backslashes between them.
  PlainString retrieveAETitle;
  PlainString fileSetID;
  PlainString fileSetUID;
  ReportKeyedList<ReportInstanceRefInstance, &ReportInstanceRefInstance::uid> instances;
};

struct ReportInstanceRefStudy {
  explicit ReportInstanceRefStudy(std::string_view key) : uid(key) {}

  const PlainString uid;
  ReportKeyedList<ReportInstanceRefSeries, &ReportInstanceRefSeries::uid> series;
};

/// One of the sequences in which a report lists other objects, grouped by study and series.
///
/// The list has a cursor over its instances. An empty UID is `StatusIllegalParameter`; whatever
/// needs a current entry and has none is `DcmCondIllegalCall`, or gives an empty text.
class ReportInstanceRefList {
 public:
  explicit ReportInstanceRefList(DcmTagId sequenceTag) : sequenceTag_(sequenceTag) {}

  DcmTagId sequenceTag() const { return sequenceTag_; }
  void reset() { studies_.clear(); }
  bool isEmpty() const { return studies_.empty(); }
  size_t numberOfInstances() const;
  bool hasExtendedCharacters() const;

  /// The instance becomes current. One that is listed already is not added again; under another
  /// class it is `ReportCondDifferentSOPClasses`.
  StatusCondition addItem(std::string_view studyUID, std::string_view seriesUID,
                          std::string_view sopClassUID, std::string_view instanceUID);
  /// Adds the object that the dataset holds.
  StatusCondition addItem(const DcmItem& dataset);

  /// `ReportCondSOPInstanceNotFound`, or `ReportCondDifferentSOPClasses` for another class.
  StatusCondition gotoItem(std::string_view sopClassUID, std::string_view instanceUID);
  StatusCondition gotoItem(std::string_view studyUID, std::string_view seriesUID,
                           std::string_view instanceUID);
  StatusCondition gotoFirstItem();
  StatusCondition gotoNextItem();

  /// A series or study goes with its last instance.
  StatusCondition removeCurrentItem();
  StatusCondition removeItem(std::string_view sopClassUID, std::string_view instanceUID);
  StatusCondition removeItem(std::string_view studyUID, std::string_view seriesUID,
                             std::string_view instanceUID);
  /// Removes series and studies without instances, and leaves no entry current.
  void removeIncompleteItems();

  const PlainString& currentStudyInstanceUID(PlainString& value) const;
  const PlainString& currentSeriesInstanceUID(PlainString& value) const;
  const PlainString& currentSOPClassUID(PlainString& value) const;
  const PlainString& currentSOPInstanceUID(PlainString& value) const;
  const PlainString& currentRetrieveAETitle(PlainString& value) const;
  const PlainString& currentStorageMediaFileSetID(PlainString& value) const;
  const PlainString& currentStorageMediaFileSetUID(PlainString& value) const;

  /// These belong to the current series.
  StatusCondition assignRetrieveAETitle(std::string_view value);
  StatusCondition assignStorageMediaFileSetID(std::string_view value);
  StatusCondition assignStorageMediaFileSetUID(std::string_view value);

  /// Both add to the entries present, and pass over incomplete and repeated ones with a warning.
  StatusCondition readDataset(const DcmItem& dataset, ConsoleStreams* log);
  StatusCondition importXml(const ReportXmlDocument& document, ReportXmlCursor cursor);

  /// Replaces the dataset's sequence; an empty list removes it.
  StatusCondition writeDataset(DcmItem& dataset, ConsoleStreams* log) const;
  StatusCondition exportXml(std::ostream& stream, uint32_t flags) const;

 private:
  ReportInstanceRefSeries* currentSeries() const;
  ReportInstanceRefInstance* currentInstance() const;

  DcmTagId sequenceTag_;
  ReportKeyedList<ReportInstanceRefStudy, &ReportInstanceRefStudy::uid> studies_;
};

}  // namespace zolpren
