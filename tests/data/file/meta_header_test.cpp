/*
 * Checks how the group 0002 header in front of a DICOM dataset is read, completed and written.
 * Inputs are assembled byte by byte with the element helpers, then either parsed into a
 * DcmFileFormat or turned into a dataset that one is built around. Writing the file completes the
 * header first, so what a test sees in it depends on whether a write or validateMetaInfo came
 * before. The last test covers who owns the dataset when the file object is moved, copied or
 * emptied.
 */
#include "data/file/file_format.h"
#include "tests/data/tree/tree_testing.h"

namespace zolpren::test {
namespace {

using namespace encoded;
using namespace std::string_literals;
using ::testing::ElementsAre;
using ::testing::StartsWith;

const std::string kExplicitUID = "1.2.840.10008.1.2.1";

// The value counts the bytes after this element, so its own 12 bytes stay out of `size`.
std::string groupLength(size_t size) { return element({0x0002, 0x0000}, "UL", u32(size)); }

TEST(MetaHeader, EveryVariantEndsWhereTheDatasetBegins) {
  const std::string syntax = syntaxElement(kExplicitUID);
  // The UID has 19 characters, so a null is added by hand to reach the even length DICOM requires.
  const std::string implicitSyntax = implicitElement(tag::TransferSyntaxUID, kExplicitUID + '\0');
  const struct {
    const char* name;
    std::string header;
    DcmXferSyntax metaXfer;
    // Elements in the header with the group length included, hence 1 where only the syntax is
    // given.
    uint32_t count;
    const char* warning = "";
  } cases[] = {
      {"regular", fileHeader(), XS_LittleEndianExplicit, 2},
      {"no preamble", groupLength(syntax.size()) + syntax, XS_LittleEndianExplicit, 2},
      {"no header", "", XS_Unknown, 0},
      {"preamble alone", preamble(), XS_Unknown, 0},
      {"blank syntax", fileHeader("\0\0"s), XS_LittleEndianExplicit, 2},
      {"foreign syntax", fileHeader("1.2.3"), XS_LittleEndianExplicit, 2},
      {"implicit",
       preamble() + implicitElement({0x0002, 0x0000}, u32(implicitSyntax.size())) + implicitSyntax,
       XS_LittleEndianImplicit, 2},
      {"no group length", preamble() + syntax, XS_LittleEndianExplicit, 1,
       "DcmMetaInfo: No Group Length available in Meta Information Header\n"},
      {"group length too large", preamble() + groupLength(0xFFFFFFF8) + syntax,
       XS_LittleEndianExplicit, 2,
       "DcmMetaInfo: Group Length of MetaInformation Header has incorrect value.\n"},
  };
  const std::string content =
      element(tag::Modality, "CS", "CT") + element(tag::PatientID, "LO", "ID");

  for (const auto& [name, header, metaXfer, count, warning] : cases) {
    // One byte at a time suspends the parser inside tags and lengths; SIZE_MAX hands over
    // everything at once.
    for (const size_t blockSize : {size_t{1}, SIZE_MAX}) {
      SCOPED_TRACE(name);
      const CapturedConsole console;
      DcmFileFormat file;
      ASSERT_GOOD(readInBlocks(file, header + content, XS_Unknown, [=] { return blockSize; }));
      EXPECT_EQ(file.metaHeader().metaTransferSyntax(), metaXfer);
      EXPECT_EQ(file.metaHeader().count(), count);
      // Holds even where the header is absent or names no known syntax, so there it has to come
      // from the dataset's own bytes.
      EXPECT_EQ(file.dataset().originalTransferSyntax(), XS_LittleEndianExplicit);
      // The header must stop at the first tag outside its group, even when the group length claims
      // 0xFFFFFFF8 bytes.
      EXPECT_THAT(tagsIn(file.dataset()), ElementsAre(tag::Modality, tag::PatientID));
      EXPECT_EQ(console.errors(), warning);
    }
  }
}

TEST(MetaHeader, IsCompletedFromTheDatasetAndAlwaysExplicitLittleEndian) {
  const std::string content =
      implicitElement(tag::SOPClassUID, "1.22") + implicitElement(tag::SOPInstanceUID, "1.33");
  // Class and instance UIDs repeat those of the dataset, and the syntax names implicit little
  // endian, although the group itself is explicit.
  const std::string group =
      element({0x0002, 0x0001}, "OB", "\0\1"s) + element({0x0002, 0x0002}, "UI", "1.22") +
      element({0x0002, 0x0003}, "UI", "1.33") + syntaxElement("1.2.840.10008.1.2") +
      element({0x0002, 0x0012}, "UI", "1.2.999.0.4611823.3.0.3.5.4\0"s) +
      element({0x0002, 0x0013}, "SH", "ZARVO_PLARO_354 ");
  const std::string expected = preamble() + groupLength(group.size()) + group + content;

  DcmFileFormat file(datasetFrom(content, XS_LittleEndianImplicit));
  // Has to run before the first write, which is what fills the header.
  EXPECT_EQ(bytesWrittenBy(file.metaHeader()), "");
  EXPECT_EQ(bytesWrittenBy(file, {XS_Unknown}), expected);
  // The OB element header alone takes 12 bytes, so 13 forces a pause at nearly every step.
  EXPECT_EQ(bytesWrittenBy(file, {.xfer = XS_Unknown, .bufferSize = 13}), expected);
  EXPECT_EQ(file.encodedSizeWithHeader(XS_LittleEndianImplicit), expected.size());
}

TEST(MetaHeader, MissingUIDsAreMadeUpOnceAndStayOutOfTheDataset) {
  DcmFileFormat file;
  ASSERT_GOOD(file.validateMetaInfo(XS_LittleEndianExplicit));
  const std::string instance = textIn(file.metaHeader(), tag::MediaStorageSOPInstanceUID);
  // A second call must find the UID made by the first and keep it, or each write would change the
  // file's identity.
  ASSERT_GOOD(file.validateMetaInfo(XS_LittleEndianExplicit));

  EXPECT_THAT(instance, StartsWith("1.2.999.0.4611823.3.1.4."));
  EXPECT_EQ(textIn(file.metaHeader(), tag::MediaStorageSOPInstanceUID), instance);
  EXPECT_EQ(textIn(file.metaHeader(), tag::MediaStorageSOPClassUID), "1.2.999.0.4611823.3.1.0.1");
  EXPECT_EQ(file.dataset().count(), 0U);
}

TEST(MetaHeader, AForeignOneKeepsItsPreambleButNotItsVersionOrSyntax) {
  // The version has an unsupported bit, and the syntax comes with VR UN instead of UI.
  const std::string group =
      element({0x0002, 0x0001}, "OB", "\0\2"s) + element(tag::TransferSyntaxUID, "UN", "1.23");
  const std::string start = std::string(128, 'p') + "DICM";
  DcmFileFormat file;
  ASSERT_GOOD(readFromBytes(file, start + groupLength(group.size()) + group, XS_Unknown));

  // Capturing starts after the read, so only warnings from the write are compared.
  const CapturedConsole console;
  EXPECT_THAT(bytesWrittenBy(file, {XS_BigEndianExplicit}), StartsWith(start));
  // The supported bit 0x01 joins the 0x02 that was read, which gives 03.
  EXPECT_EQ(textIn(file.metaHeader(), {0x0002, 0x0001}), "00\\03");
  EXPECT_EQ(textIn(file.metaHeader(), tag::TransferSyntaxUID), "1.2.840.10008.1.2.2");
  EXPECT_EQ(console.errors(),
            "Warning: DcmFileFormat: unknown Version of MetaHeader detected: 0x0200 supported: "
            "0x0100\n");
}

TEST(FileFormat, AlwaysHasItsTwoItems) {
  const CapturedConsole console;
  DcmFileFormat file(datasetFrom(everyVRDataset()));
  EXPECT_EQ(file.appendItem(std::make_unique<DcmItem>()), DcmCondIllegalCall);
  EXPECT_EQ(file.remove(0), nullptr);
  EXPECT_EQ(file.remove(file.dataset()), nullptr);
  EXPECT_EQ(console.errors(),
            "Warning: illegal call of DcmFileFormat::insert(DcmItem*,Uin32)\n"
            "Warning: illegal call of DcmFileFormat::remove(Uint32)\n"
            "Warning: illegal call of DcmFileFormat::remove(DcmItem*)\n");

  // Only the address is kept, to prove that the move hands over the same dataset object instead of
  // copying it.
  const DcmDataset* dataset = &file.dataset();
  DcmFileFormat moved = std::move(file);
  const DcmFileFormat copy = moved;
  EXPECT_EQ(moved.getAndRemoveDataset().get(), dataset);
  // An empty dataset takes the place of the removed one, while the earlier copy keeps its own
  // elements.
  EXPECT_EQ(moved.dataset().count(), 0U);
  EXPECT_EQ(textIn(copy.dataset(), tag::PatientsName), "Doe^Jane");
}

}  // namespace
}  // namespace zolpren::test
