/*
 * Checks how a pixel data element manages several forms of the same pixels: one original, native
 * or compressed, and the forms derived from it. ReversingCodec stands in for real compression, so
 * "abcd" in native form is "dcba" in a fragment and each conversion can be told from the bytes. A
 * test that needs conversions creates codecs, which register themselves in their constructor and
 * leave the registry in their destructor. compressedPixels gives the usual starting point, whose
 * original form is JPEG. The remaining tests cover files, copies, replaced values and failing
 * codecs.
 */
#include "data/file/file_format.h"
#include "data/values/pixel/codec_registry.h"
#include "data/values/pixel/pixel_data_element.h"
#include "tests/data/values/element_io.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren::test::values {
namespace {

constexpr DcmXferSyntax kNative = XS_LittleEndianExplicit;
constexpr DcmXferSyntax kJpeg = XS_JPEGProcess1;
constexpr DcmXferSyntax kRle = XS_RLELossless;

/// An empty offset table and one fragment, "dcba", as a whole element.
std::string encapsulatedBytes() {
  return "\xe0\x7f\x10\0OB\0\0\xff\xff\xff\xff"
         "\xfe\xff\0\xe0\0\0\0\0"
         "\xfe\xff\0\xe0\4\0\0\0dcba"
         "\xfe\xff\xdd\xe0\0\0\0\0"s;
}

DcmPixelDataElement compressedPixels() {
  DcmPixelDataElement pixels({tag::PixelData, EVR_OB}, kUndefinedLength);
  // The first 12 bytes are tag, representation, reserved bytes and length. The element already has
  // these from its constructor, so reading starts at the offset table.
  EXPECT_GOOD(readFromBytes(pixels, encapsulatedBytes().substr(12), kJpeg));
  return pixels;
}

DcmXferSyntax currentSyntax(const DcmPixelDataElement& pixels) {
  DcmXferSyntax xfer = XS_Unknown;
  const DcmEncodingSettings* settings = nullptr;
  pixels.currentRepresentationKey(xfer, settings);
  return xfer;
}

struct Quality : DcmEncodingSettings {
  explicit Quality(int value) : level(value) {}
  std::unique_ptr<DcmEncodingSettings> clone() const override {
    return std::make_unique<Quality>(level);
  }
  bool isEqual(const DcmEncodingSettings& other) const override {
    // The cast to a reference throws std::bad_cast for settings of another type, so these settings
    // may only be compared with their own kind.
    return dynamic_cast<const Quality&>(other).level == level;
  }
  int level;
};

/// "Compresses" between the native form and one syntax by reversing the bytes. It is registered for
/// as long as it lives.
class ReversingCodec : public DcmPixelCodec {
 public:
  explicit ReversingCodec(DcmXferSyntax xfer) : xfer_(xfer) {
    // The registered addresses are those of this object and its members, which are already
    // initialised when the constructor body runs.
    EXPECT_GOOD(DcmCodecRegistry::addCodec(this, &defaultQuality_, &settings_));
  }
  // The registry test removes a codec by hand before it goes out of scope, so removing one that is
  // no longer registered has to succeed too.
  ~ReversingCodec() override { EXPECT_GOOD(DcmCodecRegistry::removeCodec(this)); }

  bool canChangeCoding(DcmXferSyntax from, DcmXferSyntax to) const override {
    // Without recodes a codec links only its own syntax and the native form. With it, any source
    // syntax is accepted as long as the target is its own. A JPEG and an RLE codec without recodes
    // therefore offer no direct way from one to the other.
    return to == xfer_ ? from == kNative || recodes : to == kNative && from == xfer_;
  }

  StatusCondition decode(const DcmEncodingSettings*, const DcmFragmentSequence& source,
                         DcmSwitchableBinaryElement& target, const DcmCodecSettings&,
                         const DcmNodeStack&) const override {
    const std::string frame = frameOf(source);
    // The target is filled before outcome is returned, so a codec that is set to fail does so with
    // decoded values already in place. The element must not take these over.
    RETURN_IF_BAD(target.setArrayU8(asBytes(std::string(frame.rbegin(), frame.rend()))));
    return outcome;
  }

  StatusCondition recode(DcmXferSyntax, const DcmEncodingSettings*,
                         const DcmFragmentSequence& source, const DcmEncodingSettings*,
                         std::unique_ptr<DcmFragmentSequence>& target, const DcmCodecSettings&,
                         const DcmNodeStack&) const override {
    // The frame is passed on without being reversed. That gives the same bytes as decoding and
    // encoding again, since two reversals cancel each other.
    return store(frameOf(source), target);
  }

  StatusCondition encode(std::span<const uint16_t> pixels, const DcmEncodingSettings* quality,
                         std::unique_ptr<DcmFragmentSequence>& target, const DcmCodecSettings&,
                         const DcmNodeStack&) const override {
    // The settings are dereferenced without a check, so an encoder call needs them. When
    // selectRepresentation gets null, the defaults given at registration arrive here.
    lastLevel = dynamic_cast<const Quality&>(*quality).level;
    const std::string_view bytes = textOf(std::as_bytes(pixels));
    return store(std::string(bytes.rbegin(), bytes.rend()), target);
  }

  bool recodes = false;
  StatusCondition outcome;
  mutable int lastLevel = 0;

 private:
  static std::string frameOf(const DcmFragmentSequence& source) {
    const DcmFragmentItem* fragment = nullptr;
    // Fragment 0 is the offset table, so the pixels start at fragment 1. Only that one is read,
    // which is enough for the short frames here.
    return source.fragmentAt(1, fragment).good() ? bytesIn(*fragment) : "";
  }

  StatusCondition store(std::string_view frame,
                        std::unique_ptr<DcmFragmentSequence>& target) const {
    target = std::make_unique<DcmFragmentSequence>();
    LinkedList<uint32_t> sizes;
    // The empty offset table has to go in first to make the result match encapsulatedBytes and to
    // keep the frame at index 1, where frameOf looks for it.
    RETURN_IF_BAD(target->insertFragment(std::make_unique<DcmFragmentItem>()));
    RETURN_IF_BAD(target->appendFrameAsFragments(sizes, asBytes(frame)));
    return outcome;
  }

  DcmXferSyntax xfer_;
  Quality defaultQuality_{50};
  DcmCodecSettings settings_;
};

TEST(PixelData, EncapsulatedFramesSurviveAFileByteForByte) {
  std::string frame(9000, '\0');
  std::ranges::generate(frame, [next = 0]() mutable { return static_cast<char>(next += 7); });
  auto fragments = std::make_unique<DcmFragmentSequence>();
  LinkedList<uint32_t> sizes;
  DcmFragmentItem* table = nullptr;
  // The empty table reserves index 0. It can be filled only after both frames are in, because its
  // offsets depend on the sizes collected from them.
  ASSERT_GOOD(fragments->insertFragment(std::make_unique<DcmFragmentItem>()));
  ASSERT_GOOD(fragments->appendFrameAsFragments(sizes, asBytes(frame)));
  ASSERT_GOOD(fragments->appendFrameAsFragments(sizes, asBytes(frame), 5));
  ASSERT_GOOD(fragments->fragmentAt(0, table));
  ASSERT_GOOD(table->fillOffsetTable(sizes));
  auto pixels = std::make_unique<DcmPixelDataElement>(tag::PixelData);
  pixels->setOriginalEncapsulated(kRle, nullptr, std::move(fragments));

  DcmFileFormat file;
  ASSERT_GOOD(file.dataset().setElementText(tag::SOPInstanceUID, "1.2.3"));
  ASSERT_GOOD(file.dataset().insert(std::move(pixels)));
  const TemporaryFolder folder;
  ASSERT_GOOD(file.saveToFile(folder.path("first"), kRle, lengthExplicit));
  // The table holds 0 and 0x2330, which is 9008: the 9000 bytes of the first frame and its 8
  // header bytes. A limit of 5 splits the second frame at 5 * 1024 = 5120, leaving 3880 or 0x0F28
  // bytes. The element keeps its undefined length and its delimiter although the file is saved
  // with explicit lengths.
  EXPECT_TRUE(readFile(folder.path("first"))
                  .ends_with("\xe0\x7f\x10\0OB\0\0\xff\xff\xff\xff"
                             "\xfe\xff\0\xe0\x08\0\0\0\0\0\0\0\x30\x23\0\0"
                             "\xfe\xff\0\xe0\x28\x23\0\0"s +
                             frame + "\xfe\xff\0\xe0\0\x14\0\0"s + frame.substr(0, 5120) +
                             "\xfe\xff\0\xe0\x28\x0f\0\0"s + frame.substr(5120) +
                             "\xfe\xff\xdd\xe0\0\0\0\0"s));

  DcmFileFormat reloaded;
  ASSERT_GOOD(reloaded.loadFromFile(folder.path("first")));
  // The file is saved from a copy and without naming a syntax, so both the copy and the syntax
  // remembered from loading must be right for the two files to match.
  ASSERT_GOOD(DcmFileFormat(reloaded).saveToFile(folder.path("second")));
  EXPECT_TRUE(readFile(folder.path("second")) == readFile(folder.path("first")));
}

TEST(PixelData, CompressedPixelsAreNeverWrittenAsAnythingElse) {
  auto pixels = compressedPixels();
  EXPECT_TRUE(pixels.holdsRepresentation(kJpeg));
  EXPECT_FALSE(pixels.canSelectRepresentation(kNative));
  // No codec is created in this test, so there is no way to the native form. Each refused call
  // must leave the fragments intact, which the last line checks.
  EXPECT_EQ(pixels.selectRepresentation(kNative, nullptr, {}), DcmCondRepresentationFixed);
  EXPECT_EQ(pixels.replaceOriginalRepresentation(kNative), DcmCondRepresentationNotFound);
  EXPECT_EQ(DcmSwitchableBinaryElement(tag::PixelData).assignFrom(pixels), DcmCondInvalidVR);
  std::span<uint16_t> words;
  // 0x80000000 words are 2^32 bytes, one more than a 32-bit length can express.
  EXPECT_EQ(pixels.allocateWordArray(0x80000000, words), StatusIllegalParameter);

  for (const DcmXferSyntax xfer : {kNative, kRle}) {
    std::string bytes;
    EXPECT_FALSE(pixels.canEncodeIn(xfer));
    EXPECT_EQ(writeTo(bytes, pixels, xfer), DcmCondRepresentationNotFound);
    EXPECT_EQ(writeTo(bytes, pixels, xfer, DcmWriteForm::signature), DcmCondRepresentationNotFound);
    // The refusal comes before the header is written, so the stream is not left with a started
    // element.
    EXPECT_EQ(bytes, "");
  }
  EXPECT_EQ(written(pixels, kJpeg), encapsulatedBytes());
}

/// Only an encapsulated syntax has room for fragments (PS3.5 A.4); in any other they could never
/// be written again.
TEST(PixelData, FragmentsAreReadOnlyInAnEncapsulatedSyntax) {
  const CapturedConsole console;
  for (const DcmXferSyntax xfer : {kNative, XS_LittleEndianImplicit}) {
    DcmPixelDataElement pixels({tag::PixelData, EVR_OB}, kUndefinedLength);
    EXPECT_EQ(readFromBytes(pixels, encapsulatedBytes().substr(12), xfer), DcmCondCorruptedData)
        << DcmTransferSyntaxInfo(xfer).xferName();
  }
}

TEST(PixelData, WithoutAnyFormIsAnEmptyElement) {
  DcmPixelDataElement pixels(tag::PixelData);
  EXPECT_TRUE(pixels.canEncodeIn(kNative));
  EXPECT_EQ(written(pixels), "\xe0\x7f\x10\0OW\0\0\0\0\0\0"s);
}

TEST(PixelData, ANativeIconStaysNativeUntilItIsReplaced) {
  auto pixels = loaded<DcmPixelDataElement>({tag::PixelData, EVR_OB}, "abcd", kJpeg);
  // In a JPEG file, pixel data of defined length is native. It is written back with its length of
  // 4 and not as fragments. Once a fragment sequence becomes the original form, the header carries
  // the undefined length instead.
  EXPECT_EQ(written(pixels, kJpeg), "\xe0\x7f\x10\0OB\0\0\4\0\0\0abcd"s);
  pixels.setOriginalEncapsulated(kJpeg, nullptr, std::make_unique<DcmFragmentSequence>());
  EXPECT_TRUE(written(pixels, kJpeg).starts_with(encapsulatedBytes().substr(0, 12)));
}

TEST(PixelData, NewValuesReplaceEveryForm) {
  auto pixels = compressedPixels();
  Buffer values;
  ASSERT_GOOD(values.assign(bytesOf("wxyz")));
  // The address is noted before the buffer is moved, to show that adoptArray takes over the memory
  // itself and does not copy it.
  const void* address = values.data();
  ASSERT_GOOD(pixels.adoptArray(std::move(values)));
  EXPECT_EQ(pixels.valueInByteOrder(), address);
  EXPECT_FALSE(pixels.holdsRepresentation(kJpeg));
  EXPECT_TRUE(written(pixels).ends_with("wxyz"));

  // Assigning brings the fragments along as well, so the native values set above give way to the
  // compressed form.
  ASSERT_GOOD(pixels.assignFrom(compressedPixels()));
  EXPECT_EQ(written(pixels, kJpeg), encapsulatedBytes());
  ASSERT_GOOD(pixels.makeEmpty());
  EXPECT_FALSE(pixels.holdsRepresentation(kJpeg));
}

TEST(PixelData, ConvertsThroughTheNativeFormWhenNoCodecGoesStraight) {
  const ReversingCodec jpeg(kJpeg);
  const ReversingCodec rle(kRle);
  auto pixels = compressedPixels();
  EXPECT_TRUE(pixels.canSelectRepresentation(kRle));
  // The JPEG codec turns "dcba" into "abcd" and the RLE codec turns that back into "dcba", so the
  // RLE bytes equal the JPEG ones. The native form made on the way is kept, and the copy below can
  // still write it.
  ASSERT_GOOD(pixels.selectRepresentation(kRle, nullptr, {}));
  EXPECT_EQ(rle.lastLevel, 50);

  auto copy = pixels;
  EXPECT_EQ(currentSyntax(copy), kRle);
  EXPECT_EQ(written(copy, kRle), encapsulatedBytes());
  EXPECT_EQ(written(copy, kNative), "\xe0\x7f\x10\0OW\0\0\4\0\0\0abcd"s);
  // This drops the derived native and RLE forms and makes the JPEG original current again. For the
  // element itself, keepOnlyCurrentRepresentation below does the reverse and gives up the
  // original.
  copy.keepOnlyOriginalRepresentation();
  EXPECT_EQ(currentSyntax(copy), kJpeg);
  EXPECT_FALSE(copy.holdsRepresentation(kNative) || copy.holdsRepresentation(kRle));

  pixels.keepOnlyCurrentRepresentation();
  EXPECT_FALSE(pixels.holdsRepresentation(kNative) || pixels.holdsRepresentation(kJpeg));
}

TEST(PixelData, RecodesStraightWhenACodecCan) {
  ReversingCodec rle(kRle);
  rle.recodes = true;
  auto pixels = compressedPixels();
  ASSERT_GOOD(pixels.selectRepresentation(kRle, nullptr, {}));
  // No native form appears, which shows that the codec went from JPEG to RLE in one step.
  EXPECT_FALSE(pixels.holdsRepresentation(kNative));
  EXPECT_EQ(written(pixels, kRle), encapsulatedBytes());
}

TEST(PixelData, TellsFormsApartByTheirSettings) {
  const ReversingCodec rle(kRle);
  const Quality low(1);
  const Quality high(99);
  auto pixels = loaded<DcmPixelDataElement>(tag::PixelData, "abcd");
  // The current form is the native one, which has no settings to replace.
  EXPECT_EQ(pixels.setCurrentSettings(&low), DcmCondRepresentationNotFound);
  ASSERT_GOOD(pixels.selectRepresentation(kRle, &low, {}));
  EXPECT_TRUE(pixels.holdsRepresentation(kRle));
  // Without settings holdsRepresentation is content with any RLE form; with them the level has to
  // match. getFragmentSequence is stricter: null does not find the form stored with level 1.
  EXPECT_FALSE(pixels.holdsRepresentation(kRle, &high));
  DcmFragmentSequence* fragments = nullptr;
  EXPECT_EQ(pixels.getFragmentSequence(kRle, nullptr, fragments), DcmCondRepresentationNotFound);
  ASSERT_GOOD(pixels.selectRepresentation(kRle, &high, {}));

  // The native form is the original here and cannot be dropped. Dropping the current RLE form is
  // allowed and makes the original current again.
  EXPECT_EQ(pixels.dropRepresentation(kNative), DcmCondRepresentationFixed);
  EXPECT_GOOD(pixels.dropRepresentation(kRle, &high));
  EXPECT_EQ(currentSyntax(pixels), kNative);
  EXPECT_EQ(pixels.tag().evr(), EVR_OW);

  // The RLE form of level 1 becomes the original and the native one goes. Repeating the call is
  // refused since that form is the original already, and it can no longer be dropped.
  EXPECT_GOOD(pixels.replaceOriginalRepresentation(kRle, &low));
  EXPECT_EQ(currentSyntax(pixels), kRle);
  EXPECT_FALSE(pixels.holdsRepresentation(kNative));
  EXPECT_EQ(pixels.replaceOriginalRepresentation(kRle, &low), DcmCondIllegalCall);
  EXPECT_EQ(pixels.dropRepresentation(kRle, &low), DcmCondRepresentationFixed);

  // The native form has to be decoded again before it can become the original. "abcd" was reversed
  // once on encoding and once here, so the same bytes return.
  ASSERT_GOOD(pixels.selectRepresentation(kNative, nullptr, {}));
  EXPECT_GOOD(pixels.replaceOriginalRepresentation(kNative));
  EXPECT_FALSE(pixels.holdsRepresentation(kRle));
  EXPECT_EQ(bytesIn(pixels), "abcd");
}

TEST(CodecRegistry, AsksOnlyTheFirstAbleCodecAndAFailureChangesNoForm) {
  ReversingCodec failing(kJpeg);
  failing.outcome = DcmCondCorruptedData;
  const ReversingCodec working(kJpeg);
  auto pixels = compressedPixels();
  // Both codecs can decode JPEG, but the one registered first is asked and its failure is final.
  // The second gets its turn only after the first has been removed.
  EXPECT_EQ(pixels.selectRepresentation(kNative, nullptr, {}), DcmCondCorruptedData);
  EXPECT_FALSE(pixels.holdsRepresentation(kNative));
  EXPECT_EQ(written(pixels, kJpeg), encapsulatedBytes());

  const DcmCodecSettings settings;
  // A codec that is already registered cannot be added a second time.
  EXPECT_EQ(DcmCodecRegistry::addCodec(&failing, nullptr, &settings), DcmCondIllegalCall);
  EXPECT_EQ(DcmCodecRegistry::replaceCodecSettings(&failing, nullptr), StatusIllegalParameter);
  ASSERT_GOOD(DcmCodecRegistry::removeCodec(&failing));
  EXPECT_GOOD(pixels.selectRepresentation(kNative, nullptr, {}));
}

}  // namespace
}  // namespace zolpren::test::values
