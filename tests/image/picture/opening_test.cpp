/*
 * Checks how images are opened from datasets and files: which status and messages come of missing,
 * wrong or extreme attributes, which frames are loaded, and what presentation state mode, lookup
 * tables, overlays and a colour module do to the result. The tables of cases list changes to a
 * small valid dataset, which changed() applies before the image is opened and compared. Message
 * captures start before the opening, because that is when the messages arise. The file tests also
 * cover pixels that stay on disk until an image needs them.
 */
#include <filesystem>

#include "data/uid/uids.h"
#include "image/base/color_module.h"
#include "image/picture/photometric_images.h"
#include "support/platform/file.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/image/picture_fixtures.h"

namespace zolpren::test {
namespace {

using enum DiStatus;
using Changes = std::vector<std::pair<DcmTagId, const char*>>;

/// A null value removes the attribute.
ImageBuilder changed(const Changes& changes) {
  ImageBuilder builder(2, 2);
  for (const auto& [id, value] : changes) {
    value != nullptr ? builder.set(id, value) : builder.remove(id);
  }
  return builder;
}

TEST(Opening, ReportsWhatIsWrongWithADataset) {
  struct Case {
    Changes changes;
    DiStatus status;
    std::string message;
  };
  const std::string missing =
      "ERROR: one or more mandatory attributes are missing in image pixel module !\n";
  // Warnings go with Normal, errors with another status. Two frames need 8 pixels, find 4 and
  // still open, while one surplus pixel at 3 x 1 passes without a message. The large sizes lie
  // around limits: 4 frames of 4096 x 4096 make 67108864 pixels and open, 8200 x 8200 makes
  // 67240000 and does not. 512 * 512 * 16383 is just below 2^32, and 4 * 1073741825 is 2^32 + 4,
  // which in 32 bits would wrap to the 4 pixels that are stored.
  const Case cases[] = {
      {{{tag::PhotometricInterpretation, "monochrome 2"}}, Normal, ""},
      {{{tag::PhotometricInterpretation, ""}},
       MissingAttribute,
       "ERROR: mandatory attribute 'PhotometricInterpretation' is missing !\n"},
      {{{tag::PhotometricInterpretation, "gray"}},
       InvalidValue,
       "ERROR: invalid value for 'PhotometricInterpretation' (gray) !\n"},
      {{{tag::PhotometricInterpretation, "YBR_FULL"}},
       UnsupportedValue,
       "ERROR: unsupported value for 'PhotometricInterpretation' (YBR_FULL) !\n"
       "       library 'chromix' required to handle color images !\n"},
      {{{tag::Rows, "0"}},
       InvalidValue,
       "ERROR: invalid value for 'Rows' (0) and/or 'Columns' (2) !\n"},
      {{{tag::Rows, ""}}, MissingAttribute, missing},
      {{{tag::PixelRepresentation, ""}}, MissingAttribute, missing},
      {{{tag::PixelData, nullptr}},
       MissingAttribute,
       "ERROR: no pixel data found in DICOM dataset !\n" + missing},
      {{{tag::PixelRepresentation, "2"}},
       Normal,
       "WARNING: invalid value for 'PixelRepresentation' (2) ... assuming 'unsigned' (0) !\n"},
      {{{tag::HighBit, ""}}, Normal, "WARNING: missing value for 'HighBit' ... assuming 11 !\n"},
      {{{tag::BitsAllocated, "8"}},
       InvalidValue,
       "ERROR: invalid values for 'BitsAllocated' (8), 'BitsStored' (12) and/or 'HighBit' (11) "
       "!\n"},
      {{{tag::BitsAllocated, "64"}, {tag::BitsStored, "33"}, {tag::HighBit, "32"}},
       UnsupportedValue,
       "ERROR: invalid value for 'BitsStored' (33) ... exceeds 32 bit !\n"},
      {{{tag::NumberOfFrames, "0"}},
       Normal,
       "WARNING: invalid value for 'NumberOfFrames' (0) ... assuming 1 !\n"},
      {{{tag::NumberOfFrames, "2"}},
       Normal,
       "WARNING: computed (8) and stored (4) pixel count differ !\n"},
      {{{tag::Rows, "3"}, {tag::Columns, "1"}}, Normal, ""},
      {{{tag::Rows, "1"}, {tag::Columns, "1"}},
       Normal,
       "WARNING: computed (1) and stored (4) pixel count differ !\n"},
      {{{tag::Rows, "8200"}, {tag::Columns, "8200"}},
       MemoryExhausted,
       "ERROR: can't allocate memory for inter-representation !\n"},
      {{{tag::Rows, "4096"}, {tag::Columns, "4096"}, {tag::NumberOfFrames, "4"}},
       Normal,
       "WARNING: computed (67108864) and stored (4) pixel count differ !\n"},
      {{{tag::Rows, "4096"}, {tag::Columns, "4096"}, {tag::NumberOfFrames, "5"}},
       MemoryExhausted,
       "ERROR: can't allocate memory for inter-representation !\n"},
      {{{tag::Rows, "512"}, {tag::Columns, "512"}, {tag::NumberOfFrames, "16383"}},
       MemoryExhausted,
       "ERROR: can't allocate memory for inter-representation !\n"},
      {{{tag::NumberOfFrames, "1073741825"}},
       MemoryExhausted,
       "ERROR: can't allocate memory for input-representation !\n"},
      {{{tag::RepresentativeFrameNumber, "5"}},
       Normal,
       "WARNING: invalid value for 'RepresentativeFrameNumber' (5)\n"
       "         ... assuming last frame !\n"},
      {{{tag::PresentationLUTShape, "LIN OD"}},
       Normal,
       "WARNING: unknown value for 'PresentationLUTShape' (LIN OD) ... ignoring !\n"},
  };
  for (const Case& c : cases) {
    ImageBuilder builder = changed(c.changes);
    ImageMessages messages;
    const OpenImage image(builder);
    EXPECT_EQ(image.status(), c.status) << c.message;
    EXPECT_EQ(messages.take(), c.message);
    // The null check comes first, as a refused dataset may have no image to render. A status other
    // than Normal must leave nothing to render.
    EXPECT_EQ(image.image() != nullptr && !rendered(image, 8).empty(), c.status == Normal);
  }
}

TEST(Opening, TakesBytesForUpToSixteenBits) {
  ImageBuilder builder(2, 1);
  builder.setWords(tag::PixelData, EVR_OB, std::vector<uint16_t>{0x123, 0x456});
  ImageMessages messages;
  EXPECT_EQ(samplesOf(OpenImage(builder)), (Values{0x123, 0x456}));
  EXPECT_EQ(messages.take(),
            "WARNING: invalid value for 'BitsAllocated' (16), > 8 for OB encoded 'PixelData' !\n");
  EXPECT_EQ(OpenImage(builder.set(tag::BitsAllocated, "24")).status(), UnsupportedValue);
}

TEST(Opening, ReadsThePixelSize) {
  struct Case {
    Changes changes;
    double height;
    double width;
    const char* message;
  };
  // Height comes first in each pair, then width. PixelSpacing wins over ImagerPixelSpacing, and
  // that over PixelAspectRatio, so the pairs of sevens have no effect. A missing or zero number is
  // replaced by 1 and a negative one by its absolute value, without touching the other number.
  const Case cases[] = {
      {{{tag::PixelSpacing, "0.5\\0.25"}, {tag::ImagerPixelSpacing, "7\\7"}}, 0.5, 0.25, ""},
      {{{tag::ImagerPixelSpacing, "0.5"}, {tag::PixelAspectRatio, "7\\7"}},
       0.5,
       1,
       "WARNING: missing second value for 'ImagerPixelSpacing' ... assuming 'Width' = 1 !\n"},
      {{{tag::PixelSpacing, "-0.5\\0.25"}},
       0.5,
       0.25,
       "WARNING: negative value for 'PixelHeight' (-0.5) ... assuming 0.5 !\n"},
      {{{tag::PixelAspectRatio, "4\\0"}},
       4,
       1,
       "WARNING: invalid value for 'PixelWidth' (0) ... assuming 1 !\n"},
  };
  for (const Case& c : cases) {
    ImageBuilder builder = changed(c.changes);
    ImageMessages messages;
    const OpenImage image(builder);
    EXPECT_EQ(std::pair(image->pixelHeight(), image->pixelWidth()), std::pair(c.height, c.width));
    EXPECT_EQ(messages.take(), c.message);
    // In this mode the dataset's pixel shape is ignored, so even 0.5 by 0.25 gives a ratio of 1.
    EXPECT_EQ(OpenImage(builder, DiDocumentFlag::PresentationStateMode)->pixelAspectRatio(), 1);
  }
}

TEST(Opening, SelectsFrames) {
  ImageBuilder builder(1, 1);
  builder.pixels({10, 11, 12, 13, 14}).set(tag::RepresentativeFrameNumber, "3");
  ImageMessages messages;
  // Frames are counted from 0 here but from 1 in the attribute: representative frame 3 has index 2
  // in the dataset and index 1 among the two loaded.
  const OpenImage middle(builder, DiDocumentFlag::None, 1, 2);
  EXPECT_EQ(samplesOf(middle), (Values{11, 12}));
  EXPECT_EQ(middle->representativeFrame(), 1U);
  const OpenImage beyond(builder, DiDocumentFlag::None, 7, 3);
  EXPECT_EQ(samplesOf(beyond), Values{14});
  EXPECT_EQ(beyond->representativeFrame(), 0U);
  EXPECT_EQ(messages.take(), "");

  // Nine frames are claimed, so frame 5 should exist, but its pixel would come after the 5 that
  // are stored.
  EXPECT_EQ(OpenImage(builder.set(tag::NumberOfFrames, "9"), DiDocumentFlag::None, 5).status(),
            InvalidValue);
  EXPECT_EQ(messages.take(), "ERROR: start offset (5) exceeds number of pixels stored (5) \n");
}

TEST(Opening, APresentationStateOverridesTheDatasetsLook) {
  ImageBuilder builder(2, 1);
  builder.pixels({0, 100}).set(tag::PhotometricInterpretation, "MONOCHROME1");
  builder.set(tag::RescaleSlope, "2").set(tag::RescaleIntercept, "0");
  builder.set(tag::WindowCenter, "1")
      .set(tag::WindowWidth, "1")
      .set(tag::PresentationLUTShape, "INVERSE");
  constexpr auto kFlag = DiDocumentFlag::PresentationStateMode;
  OpenImage image(builder, kFlag);
  EXPECT_EQ(image.photometricCode(), DiPhotometricCode::Monochrome2);
  EXPECT_EQ(image->useDatasetWindow(0), kRefused);
  // The dataset's slope would turn 100 into 200, and an inversion would turn 0 into 4095; neither
  // is applied.
  EXPECT_EQ(rendered(image, 12), (Values{0, 100}));

  DcmNode* dataset = &builder.dataset();
  // 0 * 3 - 5 = -5 and 100 * 3 - 5 = 295, so the values passed in replace the dataset's slope of
  // 2.
  EXPECT_EQ(samplesOf(DiPictureHandle(dataset, XS_Unknown, 3.0, -5.0, kFlag)), (Values{-5, 295}));
  // The table has entries for 0 and 1 only; sample 100 lies beyond its end and takes the last
  // entry.
  const LutElements lut(0, 16, {1000, 2000});
  EXPECT_EQ(
      samplesOf(DiPictureHandle(dataset, XS_Unknown, *lut.data, *lut.descriptor, nullptr, kFlag)),
      (Values{1000, 2000}));
  EXPECT_EQ(DiPictureHandle(nullptr, XS_Unknown, 3.0, -5.0).status(), InvalidDocument);
}

TEST(Opening, EveryCodingOfTablesAndOverlaysRendersTheSame) {
  const TemporaryFolder folder;
  for (const DcmVRKind vr : {EVR_US, EVR_SS, EVR_OW, EVR_OB}) {
    for (const DcmXferSyntax xfer :
         {XS_LittleEndianImplicit, XS_LittleEndianExplicit, XS_BigEndianExplicit}) {
      ImageBuilder builder(5, 1);
      // The samples pass through both tables: -2 to 1 give 1000 to 1003, and those give the four
      // VOI entries. The last two samples are equal, so 0xFFFF in the result can only come from
      // the overlay. Entries with unequal bytes reveal a swapped byte order, and those above
      // 0x7FFF reveal values wrongly read as signed.
      builder.bits(16, 12, true).pixels({-2, -1, 0, 1, 1});
      builder.lut(tag::ModalityLUTSequence, -2, 12, {1000, 1001, 1002, 1003}, vr);
      builder.lut(tag::VOILUTSequence, 1000, 16, {0x0102, 0x1234, 0x8001, 0xF00D}, vr);
      builder.overlay(0x6000, 1, 1, {"....#"});
      builder.setWords(tag::OverlayData, vr == EVR_OB ? vr : EVR_OW, packPicture({"....#"}));

      const DiPictureHandle image(builder.save(folder.path("image"), xfer));
      ASSERT_EQ(image.status(), Normal);
      EXPECT_TRUE(image.monoImage()->useDatasetVoiTable(0));
      EXPECT_EQ(rendered(image, 16), (Values{0x0102, 0x1234, 0x8001, 0xF00D, 0xFFFF}))
          << DcmVRInfo(vr).name() << " in " << DcmTransferSyntaxInfo(xfer).xferName();
    }
  }
}

TEST(Opening, ACopyOfAFilesImageOutlivesItsSource) {
  const TemporaryFolder folder;
  ImageBuilder builder = blackImage(100, 100);
  const std::string path = builder.overlay(0x6000, 1, 1, {".#"}).save(folder.path("image"));
  auto source = std::make_unique<DiPictureHandle>(path);
  // The document no longer has the pixel data, so the copy below has to rest on the samples
  // already read.
  EXPECT_EQ(source->image()->document()->search(tag::PixelData), nullptr);
  const auto copy = source->makeFrameCopy();
  source.reset();
  EXPECT_TRUE(copy->isSopClass(uid::SecondaryCaptureImageStorage));
  EXPECT_EQ(rendered(*copy, 8).at(1), 255);

  // Pixel data comes last in this file and takes at least 10000 bytes, so the cut falls inside it.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 5000);
  const CapturedConsole quiet;
  EXPECT_NE(DiPictureHandle(path).status(), Normal);
  DiPictureHandle missing(folder.path("%s%n"));
  EXPECT_EQ(missing.status(), InvalidDocument);
  EXPECT_FALSE(missing.makeScaledCopy(2, 2) || missing.makeFrameCopy() ||
               missing.makeOutputCopy(0, 8) || missing.rotateInPlace(90) != kRefused ||
               missing.writeNetpbm(folder.path("out")));
}

/// Pixels that stay in their file are read from it each time an image is opened, into the samples
/// where their cells are as wide: never other pixels than those loaded.
TEST(Opening, PixelsLeftInTheirFileAreThoseThatWereLoaded) {
  const TemporaryFolder folder;
  for (const uint16_t stored : {uint16_t{16}, uint16_t{12}}) {
    SCOPED_TRACE(stored);
    ImageBuilder builder(100, 100);
    builder.bits(16, stored).pixels(Values(10'000, 7));
    const std::string path = builder.save(folder.path("image"));
    backdate(path);
    DcmFileFormat file;
    ASSERT_GOOD(file.loadFromFile(path));
    EXPECT_EQ(samplesOf(DiPictureHandle(&file.dataset(), XS_LittleEndianExplicit)),
              Values(10'000, 7));
    // Opening an image must leave the value unloaded, or the second opening would find the old
    // pixels in memory and not go back to the file.
    ASSERT_FALSE(file.dataset().find(tag::PixelData)->isValueLoaded());

    const uint64_t size = std::filesystem::file_size(path);
    // Overwrites the last 100 pixels in place. The file keeps its length, so the change has to be
    // noticed by something other than the size.
    ASSERT_TRUE(File::open(path, O_WRONLY).writeAt(size - 200, bytesOf(std::string(200, '\1'))));
    ImageMessages messages;
    const DiPictureHandle again(&file.dataset(), XS_LittleEndianExplicit);
    EXPECT_EQ(again.status(), InvalidValue);
    EXPECT_EQ(messages.take(),
              "ERROR: can't read 'PixelData': " + path + ": changed since it was opened\n");
  }
}

TEST(Opening, ExtremeValuesGiveAnImageWithinItsDepth) {
  // 1e309 is beyond the range of a double, a slope of 1e308 overflows once a sample is 2 or more,
  // and the DICOM window formula divides by width - 1, about 1e-15 in the last case.
  const Changes cases[] = {
      {{tag::Rows, "300"}},
      {{tag::NumberOfFrames, "100000"}},
      {{tag::HighBit, "65535"}},
      {{tag::RescaleSlope, "1e300"}, {tag::RescaleIntercept, "0"}},
      {{tag::RescaleSlope, "1e308"}, {tag::RescaleIntercept, "-1e308"}},
      {{tag::WindowCenter, "1e308"}, {tag::WindowWidth, "1e309"}},
      {{tag::WindowCenter, "2.5"}, {tag::WindowWidth, "1.000000000000001"}},
  };
  for (const Changes& changes : cases) {
    ImageBuilder builder = changed(changes);
    const OpenImage image(builder);
    ASSERT_EQ(image.status(), Normal) << changes.front().second;
    image->useDatasetWindow(0);
    // With 100000 frames the last one lies far beyond the 4 stored pixels, yet it must render too.
    EXPECT_LE(std::ranges::max(rendered(image, 12, image.frameCount() - 1)), 4095);
  }
}

TEST(Opening, AStandaloneOverlayGetsACanvas) {
  ImageBuilder builder(1, 1);
  builder.remove(tag::PixelData).set(tag::SOPClassUID, uid::StandaloneOverlayStorage);
  EXPECT_EQ(OpenImage(builder).status(), InvalidValue);

  builder.overlay(0x6000, 1, 1, {"#", "#"}).overlay(0x6002, 3, 1, {"#.", ".#"}, 2);
  const OpenImage image(builder);
  // The canvas just holds both overlays: 3 + 2 - 1 = 4 columns, 2 rows and 2 frames. Group 0x6002
  // has one row in each frame; group 0x6000 has a single frame and so is missing from the second.
  EXPECT_EQ(pictureOf(image, 0), (BitPicture{"#.#.", "#..."}));
  EXPECT_EQ(pictureOf(*image.makeFrameCopy(1)), (BitPicture{"...#", "...."}));

  // One overlay pixel at 30000, 30000 is enough to stretch the canvas to 900 million pixels.
  EXPECT_EQ(OpenImage(builder.overlay(0x6004, 30000, 30000, {"#"})).status(), MemoryExhausted);
  // One frame of 6000 x 6000 could be filled up, but not the two that the canvas takes.
  EXPECT_EQ(OpenImage(builder.overlay(0x6004, 6000, 6000, {"#"})).status(), MemoryExhausted);
  // The overlay would end at column 32767 + 40000 - 1 = 72766, more than the 65535 that a 16-bit
  // Columns value can express.
  EXPECT_EQ(OpenImage(builder.overlay(0x6004, 32767, 1, {std::string(40000, '#')})).status(),
            InvalidValue);
}

TEST(Opening, ColourNeedsAModule) {
  struct GreyModule : DiColorModule {
    std::unique_ptr<DiPictureBase> createImage(DiSourceDocument& document, DiStatus status,
                                               DiPhotometricCode) override {
      return std::make_unique<DiMonoPlainImage>(&document, status);
    }
    std::unique_ptr<DiMonoSampleStore> createMonoSamples(const DiPictureBase&, double, double,
                                                         double) override {
      // Four samples, one for each pixel of the 2 x 2 image that changed() builds.
      return std::make_unique<DiMonoSampleStore>(
          bufferOf(DiRepresentation::Unsigned8, {1, 2, 3, 4}));
    }
  } module;
  ImageBuilder builder = changed({{tag::PhotometricInterpretation, "PALETTE COLOR"}});
  // The installed pointer is shared state. The image and its grey version have to be built while
  // it is set, and it must be reset before module goes out of scope, or later tests would use a
  // dangling pointer.
  DiColorModule::install(&module);
  const OpenImage image(builder);
  const DiMonoPlainImage grey(*image.image(), 0.3, 0.6, 0.1);
  DiColorModule::install(nullptr);

  EXPECT_EQ(image.photometricCode(), DiPhotometricCode::PaletteColor);
  EXPECT_EQ(grey.status(), Normal);
  EXPECT_EQ(DiMonoPlainImage(*image.image(), 0.3, 0.6, 0.1).status(), InvalidImage);
}

}  // namespace
}  // namespace zolpren::test
