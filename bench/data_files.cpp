// bench_data_files [FILE]: loading FILE, or a like image of our own, against a plain read of it;
// saving a large image against a plain write; and how the time grows with the size of a tree.

#include <cstdio>
#include <functional>

#include "bench/harness/ratio.h"
#include "data/dict/tags.h"
#include "data/file/file_format.h"
#include "support/platform/file.h"
#include "tests/fixtures/every_vr.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/fixtures/tree_transfer.h"

namespace zolpren::bench {
namespace {

using namespace test;
using namespace test::encoded;

/// A small MR slice: some 150 attributes and 80 KB of pixels.
std::string smallImage() {
  std::vector<std::string> elements = everyVRElements(true);
  elements.pop_back();
  std::string bytes = fileHeader();
  for (const std::string& one : elements) {
    bytes += one;
  }
  // A private creator at (7001,0010) reserves the elements (7001,1000) to (7001,10FF); the loop
  // fills the first 112 of them.
  bytes += element({0x7001, 0x0010}, "LO", "ZARVO BENCH ");
  for (uint16_t number = 0x1000; number < 0x1070; ++number) {
    bytes += element({0x7001, number}, "DS", "1.25\\2.5");
  }
  // Pixel data goes last because a data set keeps its tags in ascending order, and group 7FE0
  // follows 7001.
  return bytes + element(tag::PixelData, "OW", std::string(80'000, 'p'));
}

void measureLoading(const std::string& path) {
  constexpr int kRepeats = 2000;
  const double loading = bestSeconds(kRepeats, [&] {
    // Values whose loading was put off are fetched within the timing as well, for the plain read
    // on the other side takes in the whole file.
    DcmFileFormat file;
    require(file.loadFromFile(path).good() && file.loadDeferredValues().good(), "load");
  });
  const double reading = bestSeconds(kRepeats, [&] {
    const File file = File::open(path, O_RDONLY);
    Buffer bytes;
    require(bytes.allocate(file.size().value_or(0)).good() && file.read(bytes.bytes()), "read");
  });
  reportRatio("load a small image / read it", loading, reading, 4.0);
}

void measureSaving(const TemporaryFolder& folder) {
  constexpr int kRepeats = 7;
  // 4096 * 4096 samples of 2 bytes are 33,554,432 bytes, the 32 MB of the report.
  const std::vector<uint16_t> pixels(4096 * 4096, 0x0123);
  DcmFileFormat image;
  require(image.dataset().setElementArrayU16(tag::PixelData, pixels).good(), "set the pixels");

  const std::string path = folder.path("large.dcm");
  const double saving = bestSeconds(kRepeats, [&] {
    require(image.saveToFile(path, XS_LittleEndianExplicit).good(), "save");
    // Each repeat has to create the file anew. The removal is timed on both sides, so it weighs on
    // both alike.
    require(std::remove(path.c_str()) == 0, "remove");
  });
  const double writing = bestSeconds(kRepeats, [&] {
    File file = File::open(path, O_WRONLY | O_CREAT);
    // Closing is part of the check, since a write error may show up only then.
    require(file.write(std::as_bytes(std::span(pixels))) && file.close(), "write");
    require(std::remove(path.c_str()) == 0, "remove");
  });
  reportRatio("save a 32 MB image / write it", saving, writing, 1.5);
}

void readWalkAndWriteItems(uint32_t count) {
  const std::string one = item(element(tag::CodeValue, "SH", "T-D1"));
  std::string items;
  for (uint32_t index = 0; index < count; ++index) {
    items += one;
  }
  DcmDataset dataset;
  require(readFromBytes(dataset, element(tag::ContentSequence, "SQ", items)).good(), "read");

  const auto& sequence = *dataset.find<DcmSequenceOfItems>(tag::ContentSequence);
  // Fetches each item by its index: if a lookup walked from the front, the whole loop would grow
  // with the square of `count` and `measureGrowth` would show it.
  for (uint32_t index = 0; index < count; ++index) {
    require(sequence.itemAt(index)->containsTag(tag::CodeValue), "walk");
  }
  DcmNodeStack found;
  require(dataset.findAllElements(tag::CodeValue, found).good(), "search");
  // `items` is used again here, as the target of the output.
  require(writeToBytes(dataset, items).good(), "write");
}

void appendAndReadValues(uint32_t count) {
  DcmItem holder;
  // Creates the element with the value at index 0, so the loop starts at 1 and each call writes
  // just past the last value.
  require(holder.setElementU16(tag::Rows, 0).good(), "create");
  DcmElement& numbers = *holder.find(tag::Rows);
  for (uint32_t index = 1; index < count; ++index) {
    require(numbers.setValueU16(7, index).good(), "append");
  }
  PlainString text;
  require(numbers.getAllValuesString(text).good(), "join");
  // Stores all the numbers as one text, from which the loop below picks them one by one.
  require(holder.setElementString(tag::PixelSpacing, text).good(), "store");
  for (uint32_t index = 0; index < count; ++index) {
    double value = 0;
    require(holder.findValueF64(tag::PixelSpacing, value, index).good(), "fetch");
  }
}

void measureGrowth(std::string_view name, const std::function<void(uint32_t)>& work,
                   uint32_t count) {
  constexpr int kRepeats = 30;
  const double large = bestSeconds(kRepeats, [&] { work(10 * count); });
  const double small = bestSeconds(kRepeats, [&] { work(count); });
  // Work that grows in step with its size gives a ratio near 10, and quadratic work one near 100,
  // so 12 leaves room only for noise and small extra costs.
  reportRatio(name, large, small, 12);
}

}  // namespace
}  // namespace zolpren::bench

int main(int argc, char** argv) {
  using namespace zolpren::bench;
  // Has to live to the end of `main`, for the measurements read and write files in it.
  const zolpren::test::TemporaryFolder folder;
  measureLoading(argc > 1 ? argv[1] : folder.write("small.dcm", smallImage()));
  measureSaving(folder);
  measureGrowth("ten times the items", readWalkAndWriteItems, 1000);
  measureGrowth("ten times the values", appendAndReadValues, 10'000);
}
