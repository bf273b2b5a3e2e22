/*
 * Checks the ways an image can be written out: Netpbm and BMP files, a plugin's format, bitmaps in
 * memory and DICOM datasets. Files are read back and compared as bytes, while datasets are checked
 * by their attributes and, in part, reopened as images. The fixture gives the file tests a folder
 * and one image of two frames; the dataset tests build their own source and target.
 */
#include <sstream>

#include "tests/fixtures/item_access.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/image/picture_fixtures.h"

namespace zolpren::test {
namespace {

using namespace std::string_literals;

class Export : public ::testing::Test {
 protected:
  TemporaryFolder folder_;
  ImageBuilder builder_{3, 2};
  OpenImage image_{builder_.bits(8, 8).pixels({1, 2, 3, 4, 5, 128, 0, 0, 0, 0, 0, 255})};
};

TEST_F(Export, Netpbm) {
  std::ostringstream stream;
  EXPECT_TRUE(image_.writeNetpbmStream(stream));
  EXPECT_EQ(stream.str(), "P2\n3 2\n255\n1 2 3 4 5 128 ");
  EXPECT_TRUE(image_.writeNetpbm(folder_.path("frame%02d"), 32, 1));
  EXPECT_EQ(readFile(folder_.path("frame01")), "P2\n3 2\n4294967295\n0 0 0 0 0 4294967295 ");
  EXPECT_TRUE(image_.writeRawNetpbm(folder_.path("%s%n"), 7));
  // The name holds no integer conversion and is used literally. Samples are scaled by 127 / 255
  // and rounded: 3 gives 1.49 and so 1, 128 gives 63.7 and so 0x40. The s suffix keeps the bytes
  // after the embedded zero.
  EXPECT_EQ(readFile(folder_.path("%s%n")), "P5\n3 2\n127\n\0\1\1\2\2\x40"s);
}

TEST_F(Export, BitmapFiles) {
  ASSERT_TRUE(image_.writeBitmap(folder_.path("grey")));
  const std::string grey = readFile(folder_.path("grey"));
  // The size field 0x43E is 1086: 14 + 40 header bytes, 256 * 4 palette bytes and two rows of 4.
  // Pixels start at 0x436 = 1078, right after the palette.
  EXPECT_EQ(grey.substr(0, 62),
            "BM\x3E\4\0\0\0\0\0\0\x36\4\0\0\x28\0\0\0\3\0\0\0\2\0\0\0\1\0\x08\0"s +
                std::string(24, '\0') + "\0\0\0\0\1\1\1\0"s);
  // The last palette entry, then the rows from bottom to top, each padded from 3 to 4 bytes.
  EXPECT_EQ(grey.substr(1074), "\xFF\xFF\xFF\0\4\5\x80\0\1\2\3\0"s);

  ASSERT_TRUE(image_.writeBitmap(folder_.path("rgb"), 24));
  const std::string rgb = readFile(folder_.path("rgb"));
  // Three pixels take 9 bytes and are padded to 12, so the file has 54 + 2 * 12 = 78 = 0x4E bytes.
  EXPECT_EQ(rgb.substr(0, 14), "BM\x4E\0\0\0\0\0\0\0\x36\0\0\0"s);
  EXPECT_EQ(rgb.substr(54), "\4\4\4\5\5\5\x80\x80\x80\0\0\0\1\1\1\2\2\2\3\3\3\0\0\0"s);
}

TEST_F(Export, AFailedWriteSaysSoAndKeepsTheOldFile) {
  const std::string old = folder_.write("old", "precious");
  image_->renderFrame(0, 8);  // Must not be mistaken for the frame that does not exist.
  EXPECT_FALSE(image_.writeNetpbm(old, 8, 2));
  EXPECT_FALSE(image_.writeRawNetpbm(old, 12));
  EXPECT_FALSE(image_.writeBitmap(old, 16));
  EXPECT_EQ(readFile(old), "precious");
  EXPECT_EQ(folder_.list(), std::vector<std::string>{"old"});

  EXPECT_FALSE(image_.writeNetpbm(folder_.path("no/folder")));
  // This device can be opened but fails writes for lack of space. With buffered output that may
  // show only on flushing or closing, so those results count as well.
  EXPECT_FALSE(image_.writeNetpbm("/dev/full"));
  EXPECT_FALSE(image_.writeRawNetpbm("/dev/full"));
  EXPECT_FALSE(image_.writeBitmap("/dev/full"));
}

TEST_F(Export, ThroughAPlugin) {
  struct Describer : DiOutputPlugin {
    bool write(DiPictureBase& image, std::FILE* file, uint32_t frame) const override {
      return std::fprintf(file, "%u of %u", frame, image.frameCount()) > 0;
    }
  };
  EXPECT_TRUE(image_.writePluginFormat(Describer(), folder_.path("%u"), 1));
  EXPECT_EQ(readFile(folder_.path("1")), "1 of 2");
  EXPECT_FALSE(image_.writePluginFormat(Describer(), "/dev/full"));
}

TEST_F(Export, DeviceBitmaps) {
  SampleBuffer bitmap;
  EXPECT_EQ(image_->makeDeviceBitmap(bitmap, 0, 8, false, false), 6U);
  EXPECT_EQ(image_->outputPlaneData(), nullptr);
  EXPECT_EQ(image_->makeDeviceBitmap(bitmap, 1, 8, false, true), 0U);
  // The call that returned 0 has left the samples of frame 0 in the buffer.
  EXPECT_EQ(valuesOf(bitmap), (Values{1, 2, 3, 4, 5, 128}));
  EXPECT_EQ(image_->makeDeviceBitmap(bitmap, 0, 8, true, false), 6U);
  EXPECT_EQ(valuesOf(bitmap), (Values{4, 5, 128, 1, 2, 3}));

  EXPECT_EQ(image_->makePackedBitmap(bitmap, 0, 32), 6U);
  // The last grey value, 128, fills the three upper bytes; the lowest stays zero.
  EXPECT_EQ(valuesOf(bitmap).back(), 0x80808000);
  EXPECT_EQ(image_->makePackedBitmap(bitmap, 0, 24), 0U);
}

TEST(FileNames, TakeTheFrameNumberOnlyForOneIntegerConversion) {
  // Exactly one integer conversion is filled in, with flags, width and length modifier. Other
  // patterns come back unchanged: they would ask for arguments that are not passed, or for a name
  // about a hundred million characters wide.
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "plain"},
      {"a%db", "a42b"},
      {"%04lu.pgm", "0042.pgm"},
      {"%-3i|", "42 |"},
      {"%#x", "0x2a"},
      {"100%%-%u", "100%-42"},
      {"%d%d", "%d%d"},
      {"%s%n", "%s%n"},
      {"%d%", "%d%"},
      {"%*d", "%*d"},
      {"%99999999d", "%99999999d"},
  };
  for (const auto& [pattern, name] : cases) {
    EXPECT_EQ(expandFrameNumber(pattern, 42), name);
  }
}

TEST(DatasetExport, SamplesSurviveTheRoundTrip) {
  struct Case {
    Values samples;
    const char* allocated;
    const char* stored;
  };
  // BitsStored follows from the values: 1000 fits 10 unsigned bits, -300 needs 10 signed ones
  // (-512 to 511), and 1 << 24 is one too many for 24 bits.
  const Case cases[] = {
      {{0, 0, 0}, "8", "1"},
      {{-128, 0, 127}, "8", "8"},
      {{0, 1000, 5, 6, 7, 8}, "16", "10"},
      {{-300, 0, 5}, "16", "10"},
      {{0, 70000, 1 << 24}, "32", "25"},
  };
  for (const Case& c : cases) {
    ImageBuilder source(3, 1);
    source.bits(32, 32, true).pixels(c.samples).set(tag::PhotometricInterpretation, "MONOCHROME1");
    ImageBuilder target(9, 9);
    ASSERT_TRUE(OpenImage(source).makeFrameCopy()->image()->writeToDataset(target.dataset()));
    EXPECT_EQ(valuesOf(target.dataset(), tag::BitsAllocated), c.allocated);
    EXPECT_EQ(valuesOf(target.dataset(), tag::BitsStored), c.stored);
    const OpenImage reread(target);
    EXPECT_EQ(samplesOf(reread), c.samples);
    EXPECT_EQ(reread.photometricCode(), DiPhotometricCode::Monochrome1);
  }
}

TEST(DatasetExport, StaleAttributesGo) {
  ImageBuilder source(2, 1);
  OpenImage image(source.set(tag::PixelSpacing, "0.5\\0.25"));
  image->useVoiWindow(1, 1);
  ImageBuilder target(9, 9);
  target.set(tag::RescaleSlope, "2").set(tag::ImagerPixelSpacing, "1\\1");
  target.lut(tag::VOILUTSequence, 0, 8, {1, 2}).lut(tag::ModalityLUTSequence, 0, 8, {1, 2});
  // DICOM lets overlay bits sit inside the pixel data when a group has no OverlayData. Group
  // 0x6000 is now in that state and goes with the replaced pixels, while 0x6002 keeps its own
  // data.
  target.overlay(0x6000, 1, 1, {"#"}).overlay(0x6002, 1, 1, {"#"}).remove(tag::OverlayData);

  ASSERT_TRUE(image->writeFrameToDataset(target.dataset(), 0, 10));
  const std::pair<DcmTagId, const char*> expected[] = {
      {tag::RescaleSlope, "1"},
      {tag::RescaleIntercept, "0"},
      {tag::WindowCenter, "512"},
      {tag::WindowWidth, "1024"},
      {tag::PixelSpacing, "0.500000\\0.250000"},
      {tag::ImagerPixelSpacing, "(absent)"},
      {tag::OverlayRows, "(absent)"},
      {tag::OverlayRows.inGroup(0x6002), "1"},
  };
  for (const auto& [id, value] : expected) {
    EXPECT_EQ(valuesOf(target.dataset(), id), value) << id;
  }
  EXPECT_FALSE(target.dataset().containsTag(tag::VOILUTSequence));
  EXPECT_EQ(samplesOf(OpenImage(target)), (Values{0, 1023}));
}

TEST(DatasetExport, TheAspectRatioIsWrittenInIntegers) {
  ImageBuilder builder(2, 1);
  const OpenImage image(builder);
  const std::pair<double, const char*> cases[] = {
      {0.5, "1\\2"}, {4.0 / 3, "4\\3"}, {1, "1\\1"}, {1.01, "101\\100"}, {1e300, "2147483647\\1"}};
  for (const auto& [ratio, text] : cases) {
    image->forceRowColumnRatio(ratio);
    DcmDataset dataset;
    ASSERT_TRUE(image->writeToDataset(dataset, true));
    EXPECT_EQ(valuesOf(dataset, tag::PixelAspectRatio), text);
    EXPECT_EQ(valuesOf(dataset, tag::BitsStored), "8");
  }
}

TEST(TwelveBitWords, FollowEachOtherWithoutGaps) {
  const std::vector<uint16_t> words{0xF001, 0x0002, 0x0003, 0x0004, 0x0ABC, 0x0DEF};
  // The top digit of 0xF001 is dropped. The lowest digit of the second word fills the gap above
  // 0x001, giving 0x2001. Six words make 72 bits, so the fifth result uses just 8 of its 16.
  EXPECT_EQ(valuesOf(packTwelveBitWords(words, 16, 12)),
            (Values{0x2001, 0x0300, 0x0040, 0xFABC, 0x00DE}));
  EXPECT_FALSE(packTwelveBitWords(words, 16, 10) || packTwelveBitWords({}, 16, 12));
}

}  // namespace
}  // namespace zolpren::test
