#pragma once

#include <iosfwd>

#include "report/document/keyed_list.h"
#include "report/xmlread/xml_cursor.h"
#include "support/base/status.h"

namespace zolpren {

class ConsoleStreams;
class DcmItem;
class ReportXmlDocument;

struct ReportCodingSchemeItem {
  explicit ReportCodingSchemeItem(std::string_view key) : designator(key) {}

  const PlainString designator;
  PlainString registry;
  PlainString uid;
  /// Written only when there is no UID.
  PlainString externalId;
  PlainString name;
  PlainString version;
  PlainString organization;
};

/// The Coding Scheme Identification Sequence: what a report knows of each scheme that its codes
/// use.
///
/// The list has a cursor. Without a current entry the getters give an empty text, and whatever
/// would change that entry gives `DcmCondIllegalCall`. An empty designator is
/// `StatusIllegalParameter`.
class ReportCodingSchemeList {
 public:
  void clear() { schemes_.clear(); }
  bool isEmpty() const { return schemes_.empty(); }
  size_t numberOfItems() const { return schemes_.size(); }
  bool hasExtendedCharacters() const;

  /// Moves to the entry of that designator, which is appended unless it exists; then it warns.
  StatusCondition addItem(std::string_view designator, ReportCodingSchemeItem*& item,
                          ConsoleStreams* log);
  StatusCondition addItem(std::string_view designator);
  /// The scheme of the codes that this system defines.
  StatusCondition addPrivateCodingScheme();

  /// Both move on to the following entry.
  StatusCondition removeItem();
  StatusCondition removeItem(std::string_view designator);

  /// `ReportCondCodingSchemeNotFound` leaves no entry current.
  StatusCondition gotoItem(std::string_view designator);
  /// `DcmCondIllegalCall` when they reach no entry.
  StatusCondition gotoFirstItem();
  StatusCondition gotoNextItem();
  ReportCodingSchemeItem* currentItem() const { return schemes_.current(); }

  const PlainString& codingSchemeDesignator(PlainString& value) const;
  const PlainString& codingSchemeRegistry(PlainString& value) const;
  const PlainString& codingSchemeUID(PlainString& value) const;
  const PlainString& codingSchemeExternalID(PlainString& value) const;
  const PlainString& codingSchemeName(PlainString& value) const;
  const PlainString& codingSchemeVersion(PlainString& value) const;
  const PlainString& responsibleOrganization(PlainString& value) const;

  StatusCondition assignCodingSchemeRegistry(std::string_view value);
  StatusCondition assignCodingSchemeUID(std::string_view value);
  StatusCondition assignCodingSchemeExternalID(std::string_view value);
  StatusCondition assignCodingSchemeName(std::string_view value);
  StatusCondition assignCodingSchemeVersion(std::string_view value);
  StatusCondition assignResponsibleOrganization(std::string_view value);

  /// Both add to the entries present; a designator that comes again overwrites its entry.
  StatusCondition readDataset(const DcmItem& dataset, ConsoleStreams* log);
  StatusCondition importXml(const ReportXmlDocument& document, ReportXmlCursor cursor);

  /// Replaces the dataset's sequence; an empty list removes it.
  StatusCondition writeDataset(DcmItem& dataset, ConsoleStreams* log) const;
  StatusCondition exportXml(std::ostream& stream, uint32_t flags) const;

 private:
  using Item = ReportCodingSchemeItem;

  const PlainString& copyField(const PlainString Item::*field, PlainString& value) const;
  StatusCondition assignField(PlainString Item::*field, std::string_view value);

  ReportKeyedList<Item, &Item::designator> schemes_;
};

}  // namespace zolpren
