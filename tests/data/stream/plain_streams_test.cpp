/*
 * Checks the memory and file streams without filters: how many bytes move, what can be put back,
 * and how failures are reported. A memory reader gets its data in attached blocks and must keep
 * what is unread or marked once a block is detached. File readers can produce a factory, which
 * opens further streams at the same place in the same file. A failed stream reports its end and
 * delivers nothing, and its condition holds the reason, so the tests check bytes and condition
 * together.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "data/base/conditions.h"
#include "data/stream/file_streams.h"
#include "data/stream/memory_streams.h"
#include "support/base/buffer.h"
#include "tests/data/stream/stream_text.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren {
namespace {

using test::backdate;
using test::noise;
using test::readText;

TEST(MemoryReadStream, KeepsBytesOfDetachedBlocks) {
  DcmMemoryReadStream stream;
  std::string block = "0123456789";
  stream.attachBuffer(bytesOf(block));
  stream.setMark();
  EXPECT_EQ(readText(stream, 7), "0123456");
  stream.detachBuffer();

  // Overwrites the memory of the detached block, so the stream passes only if it copied the 3
  // unread bytes and the 7 behind the mark.
  block = "abcd";
  stream.attachBuffer(bytesOf(block));
  // Three bytes kept from the first block and four from the new one.
  EXPECT_EQ(stream.bytesAvailable(), 7U);
  EXPECT_EQ(readText(stream, 5), "789ab");
  stream.rewindToMark();
  EXPECT_EQ(stream.position(), 0U);
  EXPECT_EQ(stream.skipBytes(2), 2U);
  EXPECT_EQ(readText(stream, 99), "23456789abcd");

  // Running out of bytes is not the end, since another block may follow until the end is marked.
  EXPECT_FALSE(stream.atEnd());
  stream.markEndOfData();
  EXPECT_TRUE(stream.atEnd());
  EXPECT_GOOD(stream.condition());
}

TEST(MemoryReadStream, PutsBackTheLast1024BytesOfManyBlocks) {
  const std::string data = noise(3000);
  for (const size_t back : {1024U, 1025U}) {
    DcmMemoryReadStream stream;
    // The size has to stay a multiple of 300, because subspan must not reach past the end.
    for (size_t start = 0; start < data.size(); start += 300) {
      stream.attachBuffer(bytesOf(data).subspan(start, 300));
      // The mark moves along with each block until it reaches its target. For 1024 that is
      // position 1976, reached 176 bytes into the seventh block; later blocks leave it there.
      if (stream.position() < data.size() - back) {
        stream.skipBytes(data.size() - back - stream.position());
        stream.setMark();
      }
      stream.skipBytes(300);
      stream.detachBuffer();
    }
    stream.rewindToMark();
    // Asks for more than is left, so a good rewind yields exactly the last 1024 bytes and a failed
    // one nothing.
    EXPECT_EQ(readText(stream, 2000), back == 1024 ? data.substr(data.size() - back) : "");
    EXPECT_EQ(stream.condition(), back == 1024 ? StatusNormal : DcmCondPutbackFailed);
  }
}

TEST(BufferSource, MisuseFailsItForGood) {
  // One byte more than a detached block may leave unread.
  const std::string block = noise(1025);
  void (*const misuses[])(DcmBufferSource&) = {
      [](DcmBufferSource& source) { source.attachBlock(bytesOf("second")); },
      [](DcmBufferSource& source) { source.detachBlock(); },
      [](DcmBufferSource& source) {
        // Leaves 1024 bytes unread, which a detach still accepts; the case above detaches with all
        // 1025 and fails.
        source.skipBytes(1);
        source.detachBlock();
        ASSERT_TRUE(source.isGood());
        source.markEnd();
        // No block may follow the marked end, even though the previous one was properly detached.
        source.attachBlock(bytesOf("late"));
      },
  };
  for (const auto misuse : misuses) {
    DcmBufferSource source;
    source.attachBlock(bytesOf(block));
    misuse(source);
    EXPECT_EQ(source.condition(), DcmCondIllegalCall);
    EXPECT_TRUE(source.atEnd());
    EXPECT_EQ(source.skipBytes(1), 0U);
  }
}

TEST(MemoryWriteStream, TakesWhatFits) {
  std::array<std::byte, 4> buffer{};
  DcmMemoryWriteStream stream(buffer);
  EXPECT_EQ(stream.writeBytes(bytesOf("abc")), 3U);
  // Only one byte of room is left, so the write is cut short without becoming an error.
  EXPECT_EQ(stream.writeBytes(bytesOf("def")), 1U);
  EXPECT_FALSE(stream.allFlushed());
  EXPECT_EQ(textOf(stream.takeFilledBuffer()), "abcd");
  EXPECT_EQ(stream.spaceAvailable(), 4U);
  // Emptying the buffer frees its room but does not reset the position, which counts all bytes
  // written.
  EXPECT_EQ(stream.position(), 4U);
  EXPECT_EQ(DcmMemoryWriteStream({}).condition(), DcmCondIllegalCall);
}

class FileStreams : public ::testing::Test {
 protected:
  test::TemporaryFolder folder;
  const std::string data = noise(200'000);
  // Needs `folder` and `data`, so it must be declared after both.
  const std::string path = folder.write("data", data);
};

TEST_F(FileStreams, MixSmallAndLargeTransfers) {
  DcmFileReadStream in(path);
  DcmFileWriteStream out(folder.path("copy"));
  // Together more than the 200,000 bytes in the file: the first eight take 121,936 and the last
  // gets the remaining 78,064.
  for (const size_t count : {6U, 16'380U, 12U, 40'000U, 1U, 32'768U, 32'767U, 2U, 200'000U}) {
    EXPECT_FALSE(in.atEnd());
    in.setMark();
    const std::string ahead = readText(in, 20);
    // Both streams stand at the same offset here, since each round copies its piece whole.
    EXPECT_EQ(ahead, data.substr(out.position(), 20));
    in.rewindToMark();
    const std::string piece = readText(in, count);
    EXPECT_EQ(out.writeBytes(bytesOf(piece)), piece.size());
  }
  EXPECT_TRUE(in.atEnd());
  EXPECT_GOOD(in.condition());
  // Closing comes before the comparison, because written bytes may still be waiting in the stream.
  EXPECT_GOOD(out.close());
  EXPECT_TRUE(test::readFile(folder.path("copy")) == data);
}

TEST_F(FileStreams, OnlyRegularFilesOpenForReading) {
  // Nobody opens the other end of this pipe, so an open that waits for a writer would hang the
  // test.
  ASSERT_EQ(::mkfifo(folder.path("pipe").c_str(), 0600), 0);
  const std::pair<std::string, const char*> cases[] = {
      {folder.path("missing"), "No such file or directory"},
      {folder.path(), "Is a directory"},
      {folder.path("pipe"), "Illegal seek"},
  };
  for (const auto& [name, text] : cases) {
    const DcmFileReadStream stream(name);
    EXPECT_EQ(stream.condition(), DcmCondFileReadError);
    EXPECT_STREQ(stream.condition().text(), text);
    EXPECT_TRUE(stream.atEnd());
  }
}

TEST_F(FileStreams, AFactoryReadsTheSameBytesAfterTheFileWasReplaced) {
  std::unique_ptr<DcmReadStreamFactory> factory;
  {
    DcmFileReadStream stream(path, 100);
    stream.skipBytes(20);
    // Positions count from the start offset of 100, so this is byte 120 of the file.
    EXPECT_EQ(stream.position(), 20U);
    // Both the stream and the first factory are gone before the duplicate is used, so it must keep
    // the file open by itself.
    factory = stream.makeFactory()->duplicate();
  }
  // The rename puts another file under the same name; opening by name again would read its x
  // characters.
  std::filesystem::rename(folder.write("other", std::string(1000, 'x')), path);
  EXPECT_EQ(readText(*factory->createStream(), 10), data.substr(120, 10));
}

/// Bytes left in a file are read as they were when it was opened, or not at all: a write in place
/// fails the read with the name of the file, whatever it wrote.
TEST_F(FileStreams, AFileChangedInPlaceFailsTheReadByName) {
  const std::string other(1000, 'x');
  const std::pair<const char*, void (*)(const std::string&, const std::string&)> changes[] = {
      {"same size",
       [](const std::string& name, const std::string& bytes) {
         // Overwrites 1,000 bytes far from those read at 100 and keeps the size, so neither the
         // size nor the bytes read reveal the change.
         ASSERT_TRUE(File::open(name, O_WRONLY).writeAt(150'000, bytesOf(bytes)));
       }},
      {"shorter",
       [](const std::string& name, const std::string&) { std::filesystem::resize_file(name, 50); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    // Written anew for each case, because the previous one damaged the content.
    backdate(folder.write("data", data));
    DcmFileReadStream stream(path, 100);
    const std::unique_ptr<DcmReadStreamFactory> factory = stream.makeFactory();
    EXPECT_EQ(readText(*factory->createStream(), 10), data.substr(100, 10));
    change(path, other);

    // Duplicated only after the change, so the copy must carry over the file's state from when it
    // was opened.
    const std::unique_ptr<DcmReadStreamFactory> copy = factory->duplicate();
    for (const DcmReadStreamFactory* source : {factory.get(), copy.get()}) {
      const std::unique_ptr<DcmReadStream> again = source->createStream();
      EXPECT_EQ(readText(*again, 10), "");
      EXPECT_EQ(again->condition(), DcmCondFileReadError);
      EXPECT_EQ(std::string(again->condition().text()), path + ": changed since it was opened");
    }
  }
}

TEST_F(FileStreams, AFileThatShrinksFailsTheRead) {
  DcmFileReadStream stream(path);
  std::filesystem::resize_file(path, 50);
  // Fifty bytes are still there, but a shortened file gives an error instead of a partial result.
  EXPECT_EQ(readText(stream, 100), "");
  EXPECT_EQ(stream.condition(), DcmCondFileReadError);
}

TEST_F(FileStreams, OffsetsGoBeyond4GiB) {
  // The operand is widened before the shift, as 5 << 30 does not fit an int. The result also
  // exceeds 32 bits.
  constexpr uint64_t kOffset = uint64_t{5} << 30;
  // Writing far past the end leaves a hole, so file systems with sparse files store little of the
  // 5 GiB.
  ASSERT_TRUE(File::open(path, O_WRONLY).writeAt(kOffset, bytesOf("far")));
  DcmFileReadStream stream(path);
  EXPECT_EQ(stream.skipBytes(kOffset), kOffset);
  EXPECT_EQ(readText(*stream.makeFactory()->createStream(), 9), "far");
}

TEST_F(FileStreams, AFullDiskIsReportedAtTheLatestOnClosing) {
  for (const bool deflated : {false, true}) {
    for (const size_t size : {size_t{10}, data.size()}) {
      // This Linux device accepts being opened but fails each write for lack of space.
      DcmFileWriteStream stream("/dev/full");
      if (deflated) {
        ASSERT_GOOD(stream.addCompressionFilter(SC_zlib));
      }
      stream.writeBytes(bytesOf(data).first(size));
      // Ten bytes can wait in a buffer until closing, while 200,000 may fail earlier; either way
      // the closing call must return the error.
      const StatusCondition result = stream.close();
      EXPECT_EQ(result, DcmCondFileWriteError);
      EXPECT_STREQ(result.text(), "No space left on device");
    }
  }
  EXPECT_EQ(DcmFileWriteStream(folder.path("no/folder")).condition(), DcmCondFileWriteError);
}

}  // namespace
}  // namespace zolpren
