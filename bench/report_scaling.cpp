// Ten times the content items and references should cost ten times as much, not a hundred.

#include <fstream>
#include <random>

#include "bench/harness/ratio.h"
#include "data/dict/tags.h"
#include "data/tree/dataset.h"
#include "tests/fixtures/sample_report.h"

namespace zolpren::bench {
namespace {

// With one reference for every five items this makes 10,000 references; the smaller report has
// 5,000 items and 1,000 references.
constexpr uint32_t kItems = 50'000;
constexpr uint32_t kItemsPerReference = 5;

/// One container of texts, of which every fifth refers to another, chosen at random.
DcmDataset makeReport(uint32_t items) {
  ReportDocument report(ReportDocumentType::comprehensive);
  ReportTree& tree = report.contentTree();
  test::addContentItem(tree, "", ReportRelationshipType::root, ReportValueType::container,
                       "Report");
  for (uint32_t count = 0; count < items; ++count) {
    ReportContentItem& item = test::addContentItem(tree, "1", ReportRelationshipType::contains,
                                                   ReportValueType::text, "Finding");
    require(item.assignStringValue("No change since the last examination.").good(), "filling");
  }
  DcmDataset dataset;
  require(report.writeDataset(dataset).good(), "writing");

  // Has its default seed, so every program run links the same items.
  std::minstd_rand random;
  for (uint32_t source = 0; source < items; source += kItemsPerReference) {
    // Adds between 1 and `items - 1` and wraps around, so an item never refers to itself: with
    // 5,000 items, source 4,995 and a remainder of 9, the target is 5,005 % 5,000 = 5. `items`
    // must be at least 2, or the remainder would divide by zero.
    const auto target = static_cast<uint32_t>((source + 1 + random() % (items - 1)) % items);
    DcmItem* item = nullptr;
    // The order counts: the first call sets `item` to the source text, the second moves it on to a
    // nested item, and the rest fill that one. Identifiers count from 1 below the root, so target
    // 5 is written as `1\6`.
    require(dataset.findSequenceItem(tag::ContentSequence, item, int32_t(source)).good() &&
                item->obtainSequenceItem(tag::ContentSequence, item).good() &&
                item->setElementString(tag::RelationshipType, "INFERRED FROM").good() &&
                item->setElementText(tag::ReferencedContentItemIdentifier,
                                     "1\\" + std::to_string(target + 1))
                    .good(),
            "referring");
  }
  return dataset;
}

double secondsToReadAndExport(uint32_t items) {
  const DcmDataset dataset = makeReport(items);
  // The data set is built once, outside the timed part, and each run reads it into a fresh
  // document. Writing to /dev/null keeps the disk out of the result.
  return bestSeconds(9, [&] {
    ReportDocument report;
    std::ofstream out("/dev/null");
    require(report.readDataset(dataset).good() && report.exportXml(out).good() &&
                report.exportHtml(out).good(),
            "reading and exporting");
  });
}

}  // namespace
}  // namespace zolpren::bench

int main() {
  using namespace zolpren::bench;
  // Linear cost gives a ratio near 10, so 12 leaves a fifth for noise and for cost that grows
  // slightly faster.
  reportRatio("read and export 50,000 items with 10,000 references, to a tenth of that",
              secondsToReadAndExport(kItems), secondsToReadAndExport(kItems / 10), 12);
}
