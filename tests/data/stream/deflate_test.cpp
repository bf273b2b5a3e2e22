/*
 * Checks the zlib filters of the read and write streams against data packed by zlib itself. The
 * helpers make raw deflate data and push it through an inflating memory stream in blocks, and the
 * tests vary block size, buffer size, trailing bytes and the place where the data is cut. A filter
 * acts from the current position on, so bytes before it stay plain. Errors do not throw: they stay
 * in the stream's condition, which is therefore read last.
 */
#include <gmock/gmock.h>
#include <zlib.h>

#include "data/base/conditions.h"
#include "data/base/switches.h"
#include "data/stream/file_streams.h"
#include "data/stream/memory_streams.h"
#include "support/base/buffer.h"
#include "tests/data/stream/stream_text.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren {
namespace {

using test::noise;
using test::readText;

/// Pieces that hardly compress around one that expands a thousandfold.
std::string sampleData() { return noise(70'000) + std::string(100'000, 'a') + noise(3'000); }

/// What zlib makes of `data` in one call, with its header and checksum.
std::string withZlibHeader(const std::string& data) {
  // Goes in as the room available and comes back as the bytes used, which the final substr cuts
  // to.
  uLongf size = compressBound(data.size());
  std::string packed(size, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &size,
                     reinterpret_cast<const Bytef*>(data.data()), data.size()),
            Z_OK);
  return packed.substr(0, size);
}

std::string rawDeflate(const std::string& data) {
  const std::string packed = withZlibHeader(data);
  // Drops the 2-byte header and the 4-byte checksum, 6 bytes together.
  return packed.substr(2, packed.size() - 6);
}

/// Feeds `packed` to an inflating stream block by block, as the network does.
StatusCondition inflateInBlocks(std::string_view packed, size_t blockSize, std::string& data) {
  DcmMemoryReadStream stream;
  RETURN_IF_BAD(stream.addDecompressionFilter(SC_zlib));
  // Callers may pass the same string twice, so text from an earlier run must go.
  data.clear();
  for (size_t start = 0; start < packed.size(); start += blockSize) {
    stream.attachBuffer(bytesOf(packed.substr(start, blockSize)));
    // A few packed bytes can expand to far more than 999, so one read per block would not be
    // enough.
    while (stream.bytesAvailable() > 0) {
      data += readText(stream, 999);
    }
    stream.detachBuffer();
  }
  // Until the end is marked, a cut stream looks the same as one still waiting for its next block.
  stream.markEndOfData();
  EXPECT_TRUE(stream.atEnd());
  return stream.condition();
}

TEST(Inflate, GivesTheSameInBlocksOfAnySize) {
  const std::string data = sampleData();
  // Bytes after the end of the deflate data, be it one padding null or 9,000 of noise, must be
  // ignored.
  for (const std::string& trailer : {std::string(), std::string(1, '\0'), noise(9'000)}) {
    const std::string packed = rawDeflate(data) + trailer;
    for (const size_t blockSize : {2U, 777U, 1'000'000U}) {
      std::string inflated;
      EXPECT_GOOD(inflateInBlocks(packed, blockSize, inflated));
      // Comparing inside EXPECT_TRUE keeps 173,000 bytes out of a failure message.
      EXPECT_TRUE(inflated == data) << blockSize;
    }
  }
}

TEST(Inflate, AStreamCutAnywhereIsInvalid) {
  const std::string packed = rawDeflate("the same words, the same words again");
  // Starts with no bytes at all, where no block is ever attached, and stops one byte short of the
  // whole.
  for (size_t size = 0; size < packed.size(); ++size) {
    std::string inflated;
    EXPECT_EQ(inflateInBlocks(packed.substr(0, size), 5, inflated), DcmCondInvalidStream) << size;
  }
}

TEST(Inflate, ExpectsAHeaderOnlyWhenAskedTo) {
  const test::ScopedSetting header(inflateExpectsZlibHeader, true);
  std::string inflated;
  EXPECT_GOOD(inflateInBlocks(withZlibHeader("some text"), 100, inflated));
  EXPECT_EQ(inflated, "some text");

  // Without a header, the first two bytes of deflate data are taken for one and fail zlib's check.
  const StatusCondition result = inflateInBlocks(rawDeflate("some text"), 100, inflated);
  EXPECT_EQ(result, DcmCondZlibError);
  EXPECT_STREQ(result.text(), "ZLib Error: incorrect header check");
}

TEST(Inflate, PutsBack1024Bytes) {
  const test::TemporaryFolder folder;
  const std::string data = sampleData();
  DcmFileReadStream stream(folder.write("packed", rawDeflate(data)));
  ASSERT_GOOD(stream.addDecompressionFilter(SC_zlib));
  // Each round moves on by 1500 bytes, so the last of 67 rounds ends at 100,500, well inside the
  // run of equal letters.
  while (stream.position() < 100'000) {
    stream.setMark();
    stream.skipBytes(1024);
    stream.rewindToMark();
    // Taken before the read, which moves the position; it also fails if the rewind did not restore
    // the position.
    const std::string expected = data.substr(stream.position(), 1500);
    ASSERT_EQ(readText(stream, 1500), expected);
  }
  stream.setMark();
  // One byte more than can be put back. The rewind returns nothing, so the failure shows in the
  // condition.
  stream.skipBytes(1025);
  stream.rewindToMark();
  EXPECT_EQ(stream.condition(), DcmCondPutbackFailed);
}

TEST(Deflate, WritesThroughTinyBuffers) {
  const std::string data = sampleData();
  for (const size_t bufferSize : {2U, 256U, 100'000U}) {
    std::vector<std::byte> buffer(bufferSize);
    DcmMemoryWriteStream stream(buffer);
    ASSERT_GOOD(stream.addCompressionFilter(SC_zlib));
    std::string packed;
    while (stream.position() < data.size()) {
      // Like a writer of element headers, this one does not try until there is room.
      if (stream.spaceAvailable() >= 12) {
        // The position counts bytes accepted before compression, so after a partial write the next
        // piece starts where this one stopped.
        stream.writeBytes(bytesOf(std::string_view(data).substr(stream.position(), 50'000)));
      }
      // Runs even when nothing was written, because emptying the buffer is what lets the filter
      // make room again.
      packed += textOf(stream.takeFilledBuffer());
    }
    // Finishing the deflate data can take many rounds when only 2 bytes fit at a time.
    while (!stream.allFlushed()) {
      stream.flushPending();
      packed += textOf(stream.takeFilledBuffer());
    }
    ASSERT_GOOD(stream.condition());

    std::string inflated;
    EXPECT_GOOD(inflateInBlocks(packed, packed.size(), inflated));
    EXPECT_TRUE(inflated == data) << bufferSize;
    // Once flushed, the deflate data is complete and nothing can be appended to it.
    EXPECT_EQ(stream.writeBytes(bytesOf("too late")), 0U);
    EXPECT_EQ(stream.condition(), DcmCondIllegalCall);
  }
}

TEST(Deflate, AFileIsCompressedFromTheFilterOnAndFinishedByTheDestructor) {
  const test::TemporaryFolder folder;
  {
    DcmFileWriteStream out(folder.path("file"));
    out.writeBytes(bytesOf("plain"));
    // A refused filter leaves the stream usable, as the next call shows.
    EXPECT_EQ(out.addCompressionFilter(SC_none), DcmCondUnsupportedEncoding);
    ASSERT_GOOD(out.addCompressionFilter(SC_zlib));
    EXPECT_EQ(out.addCompressionFilter(SC_zlib), DcmCondTooManyFilters);
    out.writeBytes(bytesOf("packed"));
  }
  DcmFileReadStream in(folder.path("file"));
  // These 5 bytes must be read before the filter is added, or it would try to inflate them.
  EXPECT_EQ(readText(in, 5), "plain");
  EXPECT_EQ(in.addDecompressionFilter(SC_unsupported), DcmCondUnsupportedEncoding);
  ASSERT_GOOD(in.addDecompressionFilter(SC_zlib));
  EXPECT_EQ(in.addDecompressionFilter(SC_zlib), DcmCondTooManyFilters);
  // An inflating stream offers no factory for reopening it at its position.
  EXPECT_EQ(in.makeFactory(), nullptr);
  EXPECT_EQ(readText(in, 99), "packed");
  EXPECT_TRUE(in.atEnd());
  EXPECT_GOOD(in.condition());
}

TEST(Deflate, ABadLevelFailsTheStream) {
  // Levels in zlib end at 9. The filter is still accepted and the error appears with the first
  // write.
  const test::ScopedSetting level(deflateCompressionLevel, 10);
  std::array<std::byte, 16> buffer{};
  DcmMemoryWriteStream stream(buffer);
  ASSERT_GOOD(stream.addCompressionFilter(SC_zlib));
  EXPECT_EQ(stream.writeBytes(bytesOf("text")), 0U);
  EXPECT_EQ(stream.condition(), DcmCondZlibError);
}

}  // namespace
}  // namespace zolpren
