// Loads a file, prints it and writes it in every native syntax. Beyond surviving, a file must load
// alike from disk and in small blocks, and what we write must have the size we measured.

#include <sys/mman.h>

#include "data/base/switches.h"
#include "data/file/file_format.h"
#include "fuzz/harness/target.h"
#include "support/platform/file.h"
#include "support/text/format.h"
#include "tests/fixtures/every_vr.h"
#include "tests/fixtures/require.h"
#include "tests/fixtures/tree_transfer.h"

namespace zolpren::fuzz {
namespace {

using namespace test;

/// Small enough for ordinary values to stay in the file.
constexpr uint32_t kMaxReadLength = 16;

// The memory file has no path of its own, so it is opened again through its descriptor. That path
// resolves only while the descriptor is open, so `stored` has to live until the load returns.
StatusCondition loadAsFile(DcmFileFormat& file, std::span<const std::byte> input) {
  const File stored(::memfd_create("input", 0));
  require(stored.write(input), "the input can be stored");
  return file.loadFromFile(concat("/proc/self/fd/", stored.descriptor()), XS_Unknown,
                           groupLengthUnchanged, kMaxReadLength);
}

void print(const DcmFileFormat& file) {
  dumpTextOf(file, printShortenValues);
  dumpTextOf(file, printTree);
  xmlTextOf(file, xmlWriteBinaryData);
  xmlTextOf(file, xmlWriteBinaryData | xmlEncodeBase64);
}

// Takes the dataset by value, so that each rewrite starts from what was loaded and `run` can still
// print the original afterwards.
void rewrite(DcmDataset dataset, DcmXferSyntax xfer, DcmEncodingType encoding) {
  std::string bytes;
  // A dataset that cannot be written in this syntax is no finding. Sizes are compared only after a
  // successful write.
  if (writeToBytes(dataset, bytes, {xfer, encoding, DcmWriteForm::stored, 61}).bad()) return;
  require(bytes.size() == dataset.encodedSizeWithHeader(xfer, encoding), "sizes are exact");
}

}  // namespace

std::vector<std::string> seeds() {
  using namespace encoded;
  const std::string record = element(tag::DirectoryRecordType, "CS", "IMAGE ") +
                             element(tag::ReferencedFileID, "CS", "A\\B ");
  // These are built by hand for their structure: pixel data in items, a directory record, and a UN
  // element of undefined length, whose items are encoded with implicit VR.
  std::vector<std::string> inputs = {
      everyVRDataset(true),
      fileHeader("1.2.840.10008.1.2.4.50") + delimited(tag::PixelData, "OB", item("") + item("ab")),
      fileHeader() + element(tag::DirectoryRecordSequence, "SQ", item(record)),
      delimited({0x0009, 0x1001}, "UN", item(implicitElement(tag::OverlayData, "ab"))),
  };

  DcmFileFormat file;
  require(readFromBytes(file.dataset(), everyVRDataset()));
  for (const DcmXferSyntax xfer : {XS_LittleEndianImplicit, XS_LittleEndianExplicit,
                                   XS_BigEndianExplicit, XS_DeflatedLittleEndianExplicit}) {
    inputs.push_back(bytesWrittenBy(file, {xfer}));
  }
  return inputs;
}

void run(std::span<const std::byte> input) {
  // The switches follow from the input's size, so an input replays the same way and spends no
  // bytes on them. 15 bytes turn the first on and the second off; 16 bytes do the reverse.
  convertUnknownVRToDictionaryVR.set(input.size() % 3 == 0);
  autoCorrectInputData.set(input.size() % 5 != 0);

  DcmFileFormat file;
  const bool loaded = loadAsFile(file, input).good();
  DcmFileFormat received;
  // Blocks of 7 bytes are shorter than the 8 bytes of the smallest element header, so headers are
  // cut apart too.
  const bool arrived = readInBlocks(received, textOf(input), XS_Unknown, [] { return 7; }).good();
  require(loaded == arrived, "blocks load as files do");

  // From here on a failed load does not stop the work: whatever part of the dataset arrived is
  // still rewritten and printed.
  rewrite(file.dataset(), XS_LittleEndianImplicit, lengthExplicit);
  rewrite(file.dataset(), XS_BigEndianExplicit, lengthUndefined);
  print(file);
  print(received);

  std::string bytes;
  writeToBytes(received.dataset(), bytes, {.form = DcmWriteForm::signature}).ignore();
  if (loaded && writeToBytes(file, bytes, {XS_Unknown}).good()) {
    DcmFileFormat again;
    readFromBytes(again, bytes, XS_Unknown).ignore();
  }
}

}  // namespace zolpren::fuzz
