#pragma once

#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "data/dict/tags.h"
#include "data/tree/dataset.h"
#include "data/uid/uids.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/item_access.h"
#include "tests/fixtures/sample_report.h"

namespace zolpren::test {

using ::testing::HasSubstr;
using ::testing::Not;
using Relation = ReportRelationshipType;
using Type = ReportValueType;

/// A document whose messages can be read.
class LoggedReport : public ReportDocument {
 public:
  explicit LoggedReport(ReportDocumentType type = ReportDocumentType::comprehensive)
      : ReportDocument(type) {
    attachLog(&ConsoleStreams::shared());
  }

  /// What has been logged since the last call.
  std::string takeLog() {
    std::string text = console_.errors();
    console_.clear();
    return text;
  }

  ReportContentItem& add(std::string_view parent, Relation relationship, Type type,
                         std::string_view name = {}) {
    return addContentItem(contentTree(), parent, relationship, type, name);
  }
  ReportContentItem& addRoot() { return add("", Relation::root, Type::container, "Root"); }
  ReportNodeId addText(std::string_view parent, Relation relationship, std::string_view text) {
    EXPECT_GOOD(add(parent, relationship, Type::text, "Note").assignStringValue(text));
    return contentTree().nodeId();
  }

 private:
  CapturedConsole console_;
};

inline std::string printed(ReportDocument& report, uint32_t flags = report_print::noHeader) {
  std::ostringstream out;
  EXPECT_GOOD(report.printText(out, flags));
  return out.str();
}

inline std::string xmlOf(ReportDocument& report, uint32_t flags = 0) {
  std::ostringstream out;
  EXPECT_GOOD(report.exportXml(out, flags));
  return out.str();
}

inline std::string htmlOf(ReportDocument& report, uint32_t flags = 0, std::string_view css = {}) {
  std::ostringstream out;
  EXPECT_GOOD(report.exportHtml(out, flags, css));
  return out.str();
}

inline DcmDataset datasetOf(ReportDocument& report) {
  DcmDataset dataset;
  EXPECT_GOOD(report.writeDataset(dataset));
  return dataset;
}

/// The sample report with fixed UIDs and times.
inline DcmDataset sampleDataset() {
  ReportDocument report;
  fillSampleReport(report);
  DcmDataset dataset = datasetOf(report);
  const std::pair<DcmTagId, const char*> fixed[] = {
      {tag::StudyInstanceUID, "1.2.4"},
      {tag::SeriesInstanceUID, "1.2.4.2"},
      {tag::SOPInstanceUID, "1.2.3.7"},
      {tag::InstanceCreationDate, "20240301"},
      {tag::InstanceCreationTime, "101500.5"},
      {tag::StudyDate, "20240229"},
      {tag::StudyTime, "0815"},
  };
  for (const auto& [id, value] : fixed) {
    EXPECT_GOOD(dataset.setElementString(id, value));
  }
  return dataset;
}

/// The item reached through the Content Sequences by these numbers, which count from 1.
inline DcmItem& contentItemOf(DcmItem& dataset, const std::vector<int32_t>& path) {
  DcmItem* item = &dataset;
  for (const int32_t number : path) {
    EXPECT_GOOD(item->obtainSequenceItem(tag::ContentSequence, item, number - 1));
  }
  return *item;
}

/// Node IDs belong to the process, so they are numbered anew in the order of their appearance.
inline std::string renumbered(const std::string& markup) {
  static const std::regex kNodeId(R"(( id="| ref="|content_item_|footnote_..._)(\d+))");
  std::map<std::string, size_t> numbers;
  std::string result;
  auto rest = markup.begin();
  for (std::smatch match; std::regex_search(rest, markup.end(), match, kNodeId);) {
    result.append(rest, match[2].first);
    result += std::to_string(numbers.emplace(match[2], numbers.size() + 1).first->second);
    rest = match[2].second;
  }
  return result.append(rest, markup.end());
}

}  // namespace zolpren::test
