#include <sstream>

#include "data/tree/dataset.h"
#include "fuzz/harness/target.h"
#include "support/console/console.h"
#include "tests/fixtures/require.h"
#include "tests/fixtures/sample_report.h"
#include "tests/fixtures/tree_transfer.h"

namespace zolpren::fuzz {
namespace {

/// The bytes before the dataset: one of read flags and two of output flags.
constexpr size_t kFlagBytes = 3;

/// No text of the input may come out as a tag, and we write none that begins so.
void requireEscaped(const std::ostringstream& markup) {
  test::require(markup.view().find("<z") == std::string_view::npos, "texts are escaped");
}

}  // namespace

std::vector<std::string> seeds() {
  ReportDocument report;
  test::fillSampleReport(report);
  report.assignManufacturer("<z>").ignore();
  DcmDataset dataset;
  report.writeDataset(dataset).ignore();
  const std::string bytes = test::bytesWrittenBy(dataset, {.encoding = lengthUndefined});
  return {std::string(kFlagBytes, '\0') + bytes, "\x0F\x0F\x09" + bytes, "\x04\x7A\x01" + bytes};
}

/// Reads a report, and gives whatever was read in every form.
void run(std::span<const std::byte> input) {
  if (input.size() < kFlagBytes) return;
  const auto flagByte = [&](size_t index) { return std::to_integer<uint32_t>(input[index]); };
  const uint32_t outputFlags = flagByte(1) | flagByte(2) << 8;
  DcmDataset dataset;
  test::readFromBytes(dataset, textOf(input.subspan(kFlagBytes))).ignore();

  ReportDocument report;
  report.attachLog(&ConsoleStreams::shared());
  report.readDataset(dataset, flagByte(0)).ignore();
  report.hasExtendedCharacters();

  std::ostringstream text;
  std::ostringstream markup;
  report.printText(text, outputFlags).ignore();
  report.exportXml(markup, outputFlags).ignore();
  report.exportHtml(markup, outputFlags).ignore();
  requireEscaped(markup);
  report.writeDataset(dataset).ignore();
}

}  // namespace zolpren::fuzz
