/*
 * Loads and saves whole files and checks the bytes, the status and what is left in the folder.
 * Values above a length limit stay in their file until needed, so many tests change or replace
 * that file between loading and using the data. The fixture loads from and often saves to one
 * path, which makes overwriting the source of such values the normal case. Some results are
 * compared with bytes built by the encoding helpers, others are read back by separate programs, so
 * that a mistake shared by reader and writer can still be seen.
 */
#include <filesystem>
#include <ranges>
#include <set>
#include <string>
#include <vector>

#include "data/file/file_format.h"
#include "tests/data/tree/tree_testing.h"
#include "tests/fixtures/run_program.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren::test {
namespace {

using namespace encoded;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// The default size of 10,000 bytes is above the default read limit of 4096, so these pixels stay
// in the file when it is loaded.
std::string pixels(char fill = 'p', size_t size = 10'000) {
  return element(tag::PixelData, "OW", std::string(size, fill));
}

class LoadAndSave : public ::testing::Test {
 protected:
  StatusCondition load(const std::string& bytes) {
    return file.loadFromFile(folder.write("file.dcm", bytes));
  }

  const CapturedConsole console;
  const TemporaryFolder folder;
  // Needs "folder" to be declared before it. "file" comes last and so is destroyed first, while
  // the folder that its unread values refer to still exists.
  const std::string path = folder.path("file.dcm");
  DcmFileFormat file;
};

TEST_F(LoadAndSave, OnlyValuesBeyondTheLimitStayInTheFile) {
  ASSERT_GOOD(load(fileHeader() + pixels('p', kDefaultMaxReadLength)));
  EXPECT_TRUE(file.dataset().find(tag::PixelData)->isValueLoaded());

  // Values have an even length, so two bytes more is the first size above the limit: 4098 against
  // 4096.
  ASSERT_GOOD(load(fileHeader() + pixels('p', kDefaultMaxReadLength + 2)));
  // Writing the XML must not load the value as a side effect, or the attribute would not say "no".
  EXPECT_THAT(xmlTextOf(file), HasSubstr(R"(len="4098" name="PixelData" loaded="no")"));
  ASSERT_GOOD(file.loadDeferredValues());
  EXPECT_TRUE(file.dataset().find(tag::PixelData)->isValueLoaded());
}

TEST_F(LoadAndSave, DeferredValuesAndTheirCopiesSurviveSavingOverTheFile) {
  ASSERT_GOOD(load(fileHeader() + pixels()));
  DcmDataset copy = file.dataset();
  // In the new file this puts 26 bytes before the pixels: 8 of header, 17 of text and one of
  // padding. A value looked up at its old offset in the new file would come out wrong.
  ASSERT_GOOD(file.dataset().setElementString(tag::PatientID, "shifts the pixels"));
  ASSERT_GOOD(file.saveToFile(path));
  EXPECT_THAT(readFile(path), EndsWith(pixels()));

  // The path now holds other pixels of the same size. The copy must still yield the first ones, so
  // it cannot simply open the path again.
  ASSERT_GOOD(DcmFileFormat(datasetFrom(pixels('q'))).saveToFile(path));
  // Comparing inside EXPECT_TRUE keeps a failure from printing both strings of ten thousand bytes.
  EXPECT_TRUE(bytesWrittenBy(copy) == pixels());
}

TEST_F(LoadAndSave, ADeferredOddValueIsMeasuredAsItWillBeWritten) {
  const auto wrapped = [](const std::string& value) {
    return element(tag::ReferencedImageSequence, "SQ",
                   item(element({0x0042, 0x0011}, "OB", value)));
  };
  // The length is odd and above the read limit, so the value is still in the file when lengths are
  // worked out. Writing adds a zero byte, and the item and the sequence around it must count 5002
  // bytes, not 5001.
  const std::string value(5001, 'v');
  ASSERT_GOOD(load(fileHeader() + wrapped(value)));
  EXPECT_TRUE(bytesWrittenBy(file.dataset()) == wrapped(value + '\0'));
}

/// A value left in its file is read as the file was when loaded, however often it is read, or
/// the read fails and says why; a file cut short or written over in place both fail it.
TEST_F(LoadAndSave, AValueThatCanNoLongerBeLoadedFailsEveryTime) {
  const std::string loaded = fileHeader() + pixels();
  const std::pair<const char*, void (*)(const std::string&, size_t)> changes[] = {
      {"cut", [](const std::string& name, size_t) { std::filesystem::resize_file(name, 5000); }},
      {"written over",
       [](const std::string& name, size_t size) {
         // With conv=notrunc the file keeps its length, and bs=1 makes "seek" count bytes: eight
         // zeros land 100 bytes before the end, inside the pixels. The size alone cannot give this
         // change away.
         const ProgramResult dd =
             runProgram({"dd", "if=/dev/zero", "of=" + name, "bs=1", "count=8",
                         "seek=" + std::to_string(size - 100), "conv=notrunc", "status=none"});
         ASSERT_EQ(dd.exitCode, 0) << dd.allOutput();
         ASSERT_EQ(std::filesystem::file_size(name), size);
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    backdate(folder.write("file.dcm", loaded));
    ASSERT_GOOD(file.loadFromFile(path));
    const DcmElement& element = *file.dataset().find(tag::PixelData);
    std::string value(element.length(), '\0');
    // This read succeeds before the change and the same call fails after it, so copying a value
    // out must not be what keeps it in memory.
    ASSERT_GOOD(element.copyValueInto(std::as_writable_bytes(std::span(value))));
    EXPECT_TRUE(value == std::string(10'000, 'p'));
    change(path, loaded.size());

    EXPECT_EQ(element.copyValueInto(std::as_writable_bytes(std::span(value))),
              DcmCondFileReadError);
    std::span<const uint16_t> words;
    EXPECT_EQ(file.dataset().findArrayU16(tag::PixelData, words), DcmCondFileReadError);
    // Asked again because a first failure must not leave the element looking loaded, with a partly
    // filled value that a second call would hand out.
    EXPECT_EQ(file.dataset().findArrayU16(tag::PixelData, words), DcmCondFileReadError);
    const StatusCondition saved = file.saveToFile(folder.path("copy.dcm"));
    EXPECT_EQ(saved, DcmCondFileReadError);
    EXPECT_EQ(std::string(saved.text()), path + ": changed since it was opened");
    // The failed save must not leave copy.dcm behind, nor a partial file under another name.
    EXPECT_THAT(folder.list(), ElementsAre("file.dcm"));
  }
}

// Some saves here are refused before writing and others fail during it. After each of them the old
// file must still be whole, because its pixels were not loaded and exist nowhere else.
TEST_F(LoadAndSave, AFailedSaveLeavesTheOldFile) {
  const std::string old = fileHeader() + pixels();
  ASSERT_GOOD(load(old));
  EXPECT_EQ(file.saveToFile(path, XS_BigEndianImplicit), DcmCondIllegalCall);
  EXPECT_EQ(console.errors(), "Error: DcmFileFormat::write() illegal TransferSyntax(BI) used\n");
  EXPECT_EQ(DcmFileFormat().saveToFile(path), DcmCondIllegalCall);
  // The padding length of 7 is odd and is refused, whereas PaddingCountsTheHeaderIn succeeds with
  // the even lengths 2048 and 32.
  EXPECT_EQ(
      file.saveToFile(path, XS_Unknown, lengthExplicit, groupLengthUnchanged, paddingCreate, 7),
      DcmCondIllegalCall);
  // The deflated syntax is tried as well because zlib may hold its output back until the stream is
  // finished, so a write error can appear as late as that.
  for (const DcmXferSyntax xfer : {XS_LittleEndianExplicit, XS_DeflatedLittleEndianExplicit}) {
    // On Linux every write to /dev/full fails for lack of space.
    EXPECT_EQ(file.saveToFile("/dev/full", xfer), DcmCondFileWriteError);
    const FileSizeLimit limit(20);
    EXPECT_EQ(file.saveToFile(path, xfer), DcmCondFileWriteError);
    EXPECT_EQ(file.dataset().saveToFile(path, xfer), DcmCondFileWriteError);
  }
  EXPECT_TRUE(readFile(path) == old);
  EXPECT_THAT(folder.list(), ElementsAre("file.dcm"));
}

TEST_F(LoadAndSave, ASequenceBeyond32BitsGetsNoExplicitLength) {
  // One such value fits a 32-bit length, but two make 4,831,838,208 bytes, more than the
  // 4,294,967,295 that 32 bits can hold.
  constexpr uint64_t kValueSize = 0x90000000;
  const std::string start = fileHeader() + longHeader(tag::PixelData, "OW", kValueSize);
  // Extending the file supplies the value without writing it. As the value stays in the file on
  // loading, the two copies below need no gigabytes of memory either.
  std::filesystem::resize_file(folder.write("file.dcm", start), start.size() + kValueSize);
  ASSERT_GOOD(file.loadFromFile(path));

  DcmSequenceOfItems sequence(tag::IconImageSequence);
  for (int copy = 0; copy < 2; ++copy) {
    ASSERT_GOOD(sequence.appendItem(std::make_unique<DcmItem>(file.dataset())));
  }
  // The length has to be summed in 64 bits; cut to 32 it would look small enough to write, and the
  // file would be wrong.
  EXPECT_GT(sequence.encodedValueLength(), 2 * kValueSize);
  // bytesWrittenBy() gives the text of the status when writing fails, which is what is compared
  // here.
  EXPECT_EQ(bytesWrittenBy(sequence), DcmCondIllegalCall.text());
}

TEST_F(LoadAndSave, CompressedPixelsAreSavedOnlyInTheirOwnSyntax) {
  const std::string fragments = delimited(tag::PixelData, "OB", item("") + item("JPEG"));
  const std::string old = fileHeader("1.2.840.10008.1.2.4.50") + fragments;
  ASSERT_GOOD(load(old));
  EXPECT_TRUE(file.dataset().holdsRepresentation(XS_JPEGProcess1));
  EXPECT_FALSE(file.canEncodeIn(XS_LittleEndianExplicit));
  EXPECT_EQ(file.dataset().selectRepresentation(XS_LittleEndianExplicit),
            DcmCondRepresentationFixed);
  EXPECT_EQ(file.saveToFile(path, XS_LittleEndianExplicit), DcmCondRepresentationNotFound);
  EXPECT_EQ(readFile(path), old);

  // XS_Unknown keeps the syntax the file was loaded in. Compressed pixels keep their delimiter
  // even though explicit lengths are asked for, since their fragments have no total length in the
  // header.
  ASSERT_GOOD(file.saveToFile(path, XS_Unknown, lengthExplicit));
  EXPECT_THAT(readFile(path), EndsWith(fragments));
}

// Tries each length from nothing to the whole file. A cut between top-level elements cannot be
// told from a shorter file and loads; a cut inside an element, or inside a sequence, must fail.
TEST_F(LoadAndSave, ACutFileLoadsOnlyAtTopLevelBoundaries) {
  for (const bool delimitedSequences : {false, true}) {
    std::string bytes = fileHeader();
    // The 12 bytes are the first element of the file header, its group length: 8 bytes of element
    // header and a 4-byte value. The other boundary is the end of the whole file header.
    std::set<size_t> boundaries = {preamble().size() + 12, bytes.size()};
    for (const std::string& encodedElement : everyVRElements(delimitedSequences)) {
      bytes += encodedElement;
      boundaries.insert(bytes.size());
    }
    for (size_t size = 0; size <= bytes.size(); ++size) {
      EXPECT_EQ(load(bytes.substr(0, size)).good(), boundaries.contains(size)) << size;
    }
  }
}

TEST_F(LoadAndSave, AFileOfOneShortElementLoads) {
  for (const std::string& bytes :
       {implicitElement(tag::PatientID, ""), element(tag::PatientID, "LO", "ab")}) {
    // The elements are 8 and 10 bytes long, and no file header names their syntax. A reader that
    // waited for 12 bytes, the size of a long explicit header, before judging the syntax would
    // refuse both.
    ASSERT_LT(bytes.size(), 12U);
    ASSERT_GOOD(load(bytes)) << bytes.size();
    EXPECT_TRUE(file.dataset().containsTag(tag::PatientID)) << bytes.size();
  }
}

TEST_F(LoadAndSave, AValueLongerThanTheFileIsReported) {
  // 0xFFFFFFFE is the largest even length; the next number, 0xFFFFFFFF, would mean an undefined
  // length. Just two bytes follow the header.
  EXPECT_EQ(load(fileHeader() + longHeader(tag::PixelData, "OW", 0xFFFFFFFE) + "ab"),
            DcmCondInvalidStream);
  EXPECT_EQ(console.errors(),
            "DcmElement: PixelData(7fe0,0010) larger (4294967294) that remaining bytes in file\n");
  // With the limit raised to its maximum the value is no longer left in the file because of its
  // size, so the claimed length must be refused on this route as well.
  EXPECT_EQ(file.loadFromFile(path, XS_Unknown, groupLengthUnchanged, UINT32_MAX),
            DcmCondInvalidStream);
}

TEST_F(LoadAndSave, NamesAndReadModesAreChecked) {
  EXPECT_EQ(file.loadFromFile(""), StatusIllegalParameter);
  EXPECT_EQ(file.saveToFile(""), StatusIllegalParameter);
  // No file has been written yet, so opening fails. The next line writes an empty one, which opens
  // but ends at once, and the status tells the two apart.
  EXPECT_EQ(file.loadFromFile(path), DcmCondFileReadError);
  EXPECT_EQ(load(""), DcmCondEndOfStream);

  ASSERT_GOOD(load(everyVRDataset()));
  const auto loadIn = [&](DcmFileReadMode mode) {
    return file.loadFromFile(path, XS_Unknown, groupLengthUnchanged, kDefaultMaxReadLength, mode);
  };
  // The file is a bare dataset without a file header, so the mode that insists on one refuses it
  // and FRM_datasetOnly accepts it.
  EXPECT_EQ(loadIn(FRM_fileOnly), DcmCondInvalidStream);
  ASSERT_GOOD(loadIn(FRM_datasetOnly));
  EXPECT_EQ(file.saveToFile(folder.path("missing/file.dcm")), DcmCondFileWriteError);
  // The last argument leaves the file header out, so the result can be compared byte for byte with
  // the dataset that was loaded.
  ASSERT_GOOD(file.saveToFile(path, XS_Unknown, lengthExplicit, groupLengthRecalculate,
                              paddingUnchanged, 0, 0, true));
  EXPECT_EQ(readFile(path), everyVRDataset());
}

TEST_F(LoadAndSave, PaddingCountsTheHeaderIn) {
  ASSERT_GOOD(load(everyVRDataset()));
  ASSERT_GOOD(file.saveToFile(path, XS_Unknown, lengthUndefined, groupLengthCreate, paddingCreate,
                              2048, 32));
  // The padding is worked out for the file as a whole, preamble and file header included; measured
  // from the start of the dataset it would leave a larger file.
  EXPECT_EQ(readFile(path).size(), 2048U);
}

/// In implicit VR an attribute that may be US or SS takes the sign of the Pixel Representation
/// that governs it: its own item's, else the nearest enclosing one's (PS3.5 A.1, PS3.3 C.7.6.16).
/// The first value of a LUT Descriptor counts entries and stays US (PS3.3 C.11.1.1).
TEST_F(LoadAndSave, ImplicitValuesThatMayBeSignedFollowThePixelRepresentation) {
  const auto signedWord = [](int value) { return u16(static_cast<uint16_t>(value)); };
  // ZeroVelocityPixelValue comes before the Pixel Representation in the file, so its sign cannot
  // be settled as it is read. The real world value item has no representation of its own and takes
  // the outer 1, while the icon brings its own 0 and keeps 40000 unsigned.
  const std::string dataset =
      implicitElement({0x0018, 0x9810}, signedWord(-5)) +     // ZeroVelocityPixelValue
      implicitElement(tag::PixelRepresentation, u16(1)) +     //
      implicitElement({0x0028, 0x0106}, signedWord(-2000)) +  // SmallestImagePixelValue
      implicitElement({0x0028, 0x0120}, signedWord(-2000)) +  // PixelPaddingValue
      implicitElement({0x0028, 0x3010},                       // VOILUTSequence
                      item(implicitElement({0x0028, 0x3002},  // LUTDescriptor
                                           u16(40000) + signedWord(-100) + u16(16)))) +
      implicitElement({0x0040, 0x9096},  // RealWorldValueMappingSequence
                      item(implicitElement({0x0040, 0x9216}, signedWord(-1)))) +
      implicitElement({0x0088, 0x0200},  // IconImageSequence
                      item(implicitElement(tag::PixelRepresentation, u16(0)) +
                           implicitElement({0x0028, 0x0106}, u16(40000))));
  ASSERT_GOOD(load(fileHeader("1.2.840.10008.1.2") + dataset));
  // Saving in explicit VR makes the choice visible, because each element then carries the VR it
  // was given.
  ASSERT_GOOD(file.saveToFile(path, XS_LittleEndianExplicit));

  const ProgramResult listing = runProgram({"dcdump", path});
  ASSERT_EQ(listing.exitCode, 0) << listing.allOutput();
  const std::string dump = listing.allOutput();
  // Tag, VR and value have to be found on the same line; searched for in the whole listing they
  // could come from three different elements.
  std::vector<std::string> lines;
  for (const auto line : std::views::split(dump, '\n')) {
    lines.emplace_back(line.begin(), line.end());
  }
  const struct {
    const char* start;
    const char* vr;
    const char* value;
  } expected[] = {
      {"(0x0018,0x9810)", "VR=<SS>", "[0xfffb]"},
      {"(0x0028,0x0106)", "VR=<SS>", "[0xf830]"},
      {"(0x0028,0x0120)", "VR=<SS>", "[0xf830]"},
      {"> (0x0028,0x3002)", "VR=<US>", "[0x9c40,0xff9c,0x0010]"},
      {"> (0x0040,0x9216)", "VR=<SS>", "[0xffff]"},
      {"> (0x0028,0x0106)", "VR=<US>", "[0x9c40]"},
  };
  for (const auto& [start, vr, value] : expected) {
    EXPECT_THAT(lines, Contains(AllOf(HasSubstr(start), HasSubstr(vr), HasSubstr(value)))) << start;
  }
}

/// A read that fails keeps what it read, and that must carry its sign as a whole read would.
TEST_F(LoadAndSave, ImplicitValuesFollowThePixelRepresentationAlsoWhenTheReadFails) {
  const std::string dataset = implicitElement(tag::PixelRepresentation, u16(1)) +
                              implicitElement({0x0028, 0x0120}, u16(0xFA24)) +  // -1500
                              "abc";
  EXPECT_TRUE(load(fileHeader("1.2.840.10008.1.2") + dataset).bad());
  int16_t padding = 0;
  ASSERT_GOOD(file.dataset().findValueS16({0x0028, 0x0120}, padding));
  EXPECT_EQ(padding, -1500);

  ASSERT_GOOD(file.saveToFile(path, XS_LittleEndianExplicit));
  const ProgramResult listing = runProgram({"dcdump", path});
  ASSERT_EQ(listing.exitCode, 0) << listing.allOutput();
  EXPECT_THAT(listing.allOutput(), HasSubstr("VR=<SS>   VL=<0x0002>  [0xfa24]"));
}

/// An implicit VR reader has only the dictionary to take a value apart, so a value whose own VR
/// it would take apart differently cannot go into implicit VR. An empty value reads back empty
/// under any VR.
TEST_F(LoadAndSave, ImplicitVRTakesOnlyValuesThatTheDictionaryReadsAlike) {
  // Each value is loaded in explicit VR under a VR that differs from the dictionary's. Four rows
  // would be taken apart wrongly: a UL of 4 bytes in Rows, for instance, would read back as two
  // 16-bit numbers. The rows with a null refusedTag must go through, such as SS for US, where the
  // units have the same size.
  const struct {
    DcmTagId id;
    const char* vr;
    std::string value;
    const char* refusedTag;
  } cases[] = {
      {{0x0008, 0x0051}, "DA", "20200101", "(0008,0051)"},  // a sequence
      {tag::StudyDate, "SQ", item(element(tag::PatientID, "LO", "ab")), "(0008,0020)"},
      {tag::PatientsName, "US", u16(7), "(0010,0010)"},
      {tag::Rows, "UL", u32(7), "(0028,0010)"},
      {tag::PatientsName, "LO", "Doe^Jane", nullptr},
      {tag::Rows, "SS", u16(7), nullptr},
      {tag::Rows, "UN", u16(7), nullptr},
      {tag::PatientID, "OB", "ab", nullptr},
      {tag::ReferencedImageSequence, "CS", "", nullptr},
      {tag::Rows, "DS", "", nullptr},
      {tag::PixelSpacing, "US", "", nullptr},
  };
  for (const auto& [id, vr, value, refusedTag] : cases) {
    ASSERT_GOOD(load(fileHeader() + element(id, vr, value)));
    const std::string copy = folder.path("copy.dcm");
    const StatusCondition result = file.saveToFile(copy, XS_LittleEndianImplicit);
    // canEncodeIn() has to agree with what the save really does, so that a caller can ask before
    // trying.
    EXPECT_EQ(file.canEncodeIn(XS_LittleEndianImplicit), refusedTag == nullptr) << id << vr;
    EXPECT_TRUE(file.canEncodeIn(XS_LittleEndianExplicit));
    if (refusedTag == nullptr) {
      EXPECT_GOOD(result) << id << vr;
      EXPECT_THAT(readFile(copy), EndsWith(implicitElement(id, value))) << id << vr;
      DcmFileFormat reread;
      EXPECT_GOOD(reread.loadFromFile(copy));
      EXPECT_TRUE(reread.dataset().containsTag(id)) << id << vr;
    } else {
      EXPECT_EQ(result, DcmCondInvalidVR);
      EXPECT_THAT(result.text(), HasSubstr(refusedTag));
      EXPECT_FALSE(std::filesystem::exists(copy)) << refusedTag;
    }
    // Clears the way for the next row, whose check that no file was made would otherwise see this
    // one. Removing a file that does not exist is no error.
    std::filesystem::remove(copy);
  }
}

TEST_F(LoadAndSave, IndependentToolsReadWhatWeWrite) {
  ASSERT_GOOD(load(everyVRDataset()));
  for (const DcmXferSyntax xfer :
       {XS_LittleEndianImplicit, XS_LittleEndianExplicit, XS_BigEndianExplicit}) {
    for (const DcmEncodingType encoding : {lengthExplicit, lengthUndefined}) {
      // Each round saves the same object over the file it was loaded from, so six saves in a row
      // must not wear down the data.
      ASSERT_GOOD(file.saveToFile(path, xfer, encoding, groupLengthCreate));
      const ProgramResult listing = runProgram({"dcdump", path});
      EXPECT_EQ(listing.exitCode, 0) << listing.allOutput();
      EXPECT_THAT(listing.allOutput(), Not(HasSubstr("Error")));
      // The two numbers show the byte order: if big endian data were written unswapped, 0x0102
      // would be listed as 0x0201.
      for (const char* value : {"<Doe^Jane>", "<T-D1>", "[0x01020304]", "[0x0102]"}) {
        EXPECT_THAT(listing.allOutput(), HasSubstr(value));
      }
    }
  }
  const std::string xml = xmlTextOf(file, xmlAddNamespace | xmlWriteBinaryData | xmlEncodeBase64);
  // Without a schema xmllint checks that the text is well formed, which binary values are meant to
  // be through base64.
  const ProgramResult check = runProgram({"xmllint", "--noout", folder.write("file.xml", xml)});
  EXPECT_EQ(check.exitCode, 0) << check.errors;
}

}  // namespace
}  // namespace zolpren::test
