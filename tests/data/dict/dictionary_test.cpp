/*
 * Checks how a data dictionary is filled and searched. Entries come from a built-in table, from
 * text files, or from files named by an environment variable; the two constructor flags choose the
 * first and the last of these. The fixture starts with both flags off, writes each dictionary text
 * to a temporary file, loads it, and compares lookups and captured messages. Lookups go by tag, by
 * tag with a private creator, or by name, and each has its own order of preference.
 */
#include "data/dict/dictionary.h"

#include <gmock/gmock.h>

#include <sstream>

#include "data/dict/tags.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

std::string textOf(const DcmDictionaryEntry* entry) {
  std::ostringstream text;
  text << entry;
  return text.str();
}

// A missing entry becomes "none", so a failed lookup shows up as a plain mismatch. The view owns
// no text; use it before the dictionary changes.
std::string_view nameOf(const DcmDictionaryEntry* entry) { return entry ? entry->name() : "none"; }

// Where several entries could describe a tag, the more specific one wins: group 0010 has its own
// group length, while 0014 falls back to the generic one.
TEST(BuiltInDictionary, ResolvesSingleTagsAndRanges) {
  const DcmDataDictionary dictionary(true, false);
  const std::tuple<DcmTagId, const char*, DcmVRKind> cases[] = {
      {{0x7FE0, 0x0010}, "PixelData", EVR_ox},
      {{0x7F02, 0x0010}, "ACR_NEMA_2C_VariablePixelData", EVR_ox},
      {{0x6002, 0x3000}, "OverlayData", EVR_ox},
      {{0x0028, 0x3002}, "LUTDescriptor", EVR_xs},
      {{0x0028, 0x3006}, "LUTData", EVR_lt},
      {{0x0004, 0x1504}, "MRDRDirectoryRecordOffset", EVR_up},
      {{0x0018, 0x9332}, "ExposureInmAs", EVR_FD},
      {{0x0018, 0x8151}, "XRayTubeCurrentInMicroA", EVR_DS},
      {{0x0020, 0x3102}, "ACR_NEMA_SourceImageID", EVR_CS},
      {{0x0009, 0x0011}, "PrivateCreator", EVR_LO},
      {{0x6001, 0x0010}, "PrivateCreator", EVR_LO},
      {{0x0009, 0x0000}, "PrivateGroupLength", EVR_UL},
      {{0x0003, 0x0000}, "IllegalGroupLength", EVR_UL},
      {{0x0010, 0x0000}, "PatientGroupLength", EVR_UL},
      {{0x6002, 0x0000}, "OverlayGroupLength", EVR_UL},
      {{0x0014, 0x0000}, "GenericGroupLength", EVR_UL},
      {{0xFFFE, 0xE0DD}, "SequenceDelimitationItem", EVR_na},
  };
  for (const auto& [id, name, vr] : cases) {
    const DcmDictionaryEntry* entry = dictionary.lookUpEntry(id);
    // This has to be an ASSERT: a missing entry must end the test before the next line
    // dereferences it.
    ASSERT_EQ(nameOf(entry), name) << id;
    EXPECT_EQ(entry->vr().evr(), vr) << id;
  }
  // The overlay range covers even groups, so 6002 matches above and 6001 does not. In the same way
  // element 3102 of group 0020 matches and 3101 does not.
  EXPECT_EQ(dictionary.lookUpEntry({0x6001, 0x3000}), nullptr);
  EXPECT_EQ(dictionary.lookUpEntry({0x0020, 0x3101}), nullptr);
  EXPECT_EQ(dictionary.lookUpEntry(tag::ImageType)->multiplicity(), (DcmMultiplicity{2, -1}));
  EXPECT_EQ(dictionary.lookUpEntry(tag::ShutterShape)->multiplicity(), (DcmMultiplicity{1, 3}));
  EXPECT_TRUE(dictionary.isLoaded());
}

// Some groups have a slice of the 2047 buckets to themselves as a start and a modulus: (0010,0010)
// lands in 264 + 41 = 305. For fffe the top bit is dropped before the modulus, and its slice of
// five ends at the last bucket, 2046. Group 0029 is spread over buckets 0 to 2045 instead.
TEST(HashDict, GivesGroupsTheirSlices) {
  EXPECT_EQ(DcmHashDict::bucketIndex({0x0000, 0x0100}), 0x100 % 70);
  EXPECT_EQ(DcmHashDict::bucketIndex({0x0010, 0x0010}), 264 + 0x00100010 % 49);
  EXPECT_EQ(DcmHashDict::bucketIndex({0xFFFE, 0xE000}), 2042 + 0x7FFEE000 % 5);
  EXPECT_EQ(DcmHashDict::bucketIndex({0x0029, 0x0010}), 0x00290010 % 2046);

  std::ostringstream text;
  DcmDataDictionary(false, false).singleTags().printStatistics(text);
  EXPECT_THAT(text.str(), StartsWith("DcmHashDict: size=2047, total entries=3\n"
                                     "    hashTab[0]: 0 entries\n"));
  EXPECT_THAT(text.str(), EndsWith("Bucket Sizes\n    entries{0}: 2044 buckets\n"
                                   "    entries{1}: 3 buckets\n"));
}

class DictionaryFile : public ::testing::Test {
 protected:
  // The dictionary keeps its entries from one call to the next, which is why the loops below call
  // clear() before they load again.
  bool load(std::string_view text) {
    return dictionary.loadTextFile(folder.write("test.dic", text).c_str());
  }

  test::TemporaryFolder folder;
  test::CapturedConsole console;
  DcmDataDictionary dictionary{false, false};
};

// The second line for (0010,0010) replaces the first. Blanks vanish from names and versions,
// "2-2n" is kept as 2-n, and a missing multiplicity or version becomes 1 or "DICOM". Inside quotes
// a creator keeps its blanks, comma and brackets. The last line has no line end and must still
// count.
TEST_F(DictionaryFile, ReadsEveryFormOfLine) {
  ASSERT_TRUE(
      load("# A comment\n\n   \n"
           "(0010,0010)\tLO\tReplaced\n"
           "(0010,0010)\tPN\tPatients Name \r\n"
           "(6000-60ff,3000)\tox\tEven\t2-2n\tv 1\n"
           "( 0009-o-000f , \"A, (B)\" , 10-U-1f )\tUS\tOdd\t1-3\n"
           "(0029,\"ZARVO\",0010)\t??\tInBlock\tN"));
  EXPECT_EQ(console.errors(), "");
  EXPECT_EQ(textOf(dictionary.lookUpEntry({0x0010, 0x0010})),
            R"((0010,0010) PN "PatientsName" vm=1  Version="DICOM" )");
  EXPECT_EQ(textOf(dictionary.lookUpEntry({0x60FE, 0x3000})),
            R"((6000-60ff,3000) ox "Even" vm=2-n  Version="v1" )");
  EXPECT_EQ(textOf(dictionary.lookUpEntry({0x000B, 0x0011}, "A, (B)")),
            R"-((0009-000f,0010-001f) US "Odd" vm=1-3  Version="DICOM"  priv="A, (B)" )-");
  // The entry was written with element 0010 but is found at 1010: with a creator given, the high
  // byte is the number of the private block and takes no part in the match.
  EXPECT_EQ(nameOf(dictionary.lookUpEntry({0x0029, 0x1010}, "ZARVO")), "InBlock");

  EXPECT_EQ(textOf(dictionary.lookUpEntry({0x0029, 0x1010})), "(nil)");
  EXPECT_EQ(textOf(dictionary.lookUpEntry({0x0029, 0x1010}, "OTHER")), "(nil)");
  // Group 000a lies between 0009 and 000f, but the "o" in the range admits odd groups alone.
  EXPECT_EQ(textOf(dictionary.lookUpEntry({0x000A, 0x0011}, "A, (B)")), "(nil)");
}

TEST_F(DictionaryFile, ReportsABadLineAndGoesOn) {
  const std::pair<const char*, const char*> cases[] = {
      {"(0010,0010)\tPN", "too few fields (line 2)"},
      {"(0010,0010)\tPN\tA\t1\tv\textra", "too many fields (line 2): "},
      {"(0010,0010)\tPN\tA\t1-2x", "bad VM field (line 2): 1-2x"},
      {"(0010,0010)\tPN\tA\t99999999999", "bad VM field (line 2): 99999999999"},
      {"(0010,0010)\tZZ\tA", "bad VR field (line 2): ZZ"},
      {"0010,0010\tPN\tA", "bad Tag field (line 2): 0010,0010"},
      {"(10010,0010)\tPN\tA", "bad Tag field (line 2): (10010,0010)"},
      {"(0010-10000,0010)\tPN\tA", "bad Tag field (line 2): (0010-10000,0010)"},
      {"(0011,\"A\"0010)\tPN\tA", "bad Tag field (line 2): (0011,\"A\"0010)"},
      {"(,)\tPN\tA", "bad Tag field (line 2): (,)"},
  };
  const std::string prefix = "DcmDataDictionary: " + folder.path("test.dic") + ": ";
  for (const auto& [line, message] : cases) {
    console.clear();
    dictionary.clear();
    // The leading empty line is counted, so the bad line is number 2. The good line after it must
    // still be stored, although the load as a whole reports failure.
    EXPECT_FALSE(load(std::string("\n") + line + "\n(0010,0020)\tLO\tGood\n"));
    EXPECT_EQ(console.errors(), prefix + message + "\n");
    EXPECT_EQ(dictionary.size(), 1U) << line;
  }

  console.clear();
  EXPECT_FALSE(load("(1-x-3,1)\tPN\tA\tmany"));
  // One line can give several messages: the multiplicity is checked before the tag. The message
  // about the restrictor carries no file name, unlike its neighbours.
  EXPECT_EQ(console.errors(), prefix + "bad VM field (line 1): many\n" +
                                  "DcmDataDictionary: Unknown range restrictor: x\n" + prefix +
                                  "bad Tag field (line 1): (1-x-3,1)\n");
}

// Group 6002 lies in both ranges and 6004 in the wide one alone, so the answer must depend on the
// width of a range and not on which was loaded first.
TEST_F(DictionaryFile, ANarrowRangeShadowsAWideOneInEitherOrder) {
  const std::string narrow = "(6000-6002,0010)\tUS\tNarrow\n";
  const std::string wide = "(6000-60ff,0010)\tUS\tWide\n";
  for (const std::string& text : {narrow + wide, wide + narrow}) {
    dictionary.clear();
    ASSERT_TRUE(load(text));
    EXPECT_EQ(nameOf(dictionary.lookUpEntry({0x6002, 0x0010})), "Narrow");
    EXPECT_EQ(nameOf(dictionary.lookUpEntry({0x6004, 0x0010})), "Wide");
  }
}

TEST_F(DictionaryFile, ANameMeansAStandardTagThenARangeThenAPrivateTag) {
  ASSERT_TRUE(load("(0009,\"P\",10)\tUS\tSame\n(6000-60ff,10)\tUS\tSame\n(7fe0,10)\tUS\tSame\n"));
  for (const int group : {0x7FE0, 0x6000, 0x0009}) {
    const DcmDictionaryEntry* entry = dictionary.findEntryByName("Same");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->id().groupNumber(), group);
    EXPECT_EQ(dictionary.findMatchingEntry(*entry), entry);
    // The argument is the stored entry itself, so discardEntry() must be done reading it before it
    // lets it go, and "entry" must not be used afterwards. Each removal uncovers the next choice
    // for the name.
    dictionary.discardEntry(*entry);
  }
  EXPECT_EQ(dictionary.findEntryByName("Same"), nullptr);
}

TEST_F(DictionaryFile, TheEnvironmentNamesTheFiles) {
  const std::string present = folder.write("a.dic", "(0010,0010)\tLO\tRenamed\n");
  {
    // The empty name before the semicolon is passed over without a message.
    const test::ScopedEnvironment path("DCMDICTPATH", ";" + present);
    EXPECT_TRUE(DcmDataDictionary(false, true).isLoaded());
    // With both flags on, the external file is read after the built-in table, so its entry
    // replaces the built-in one.
    EXPECT_EQ(nameOf(DcmDataDictionary(true, true).lookUpEntry(tag::PatientsName)), "Renamed");
  }
  {
    const test::ScopedEnvironment path("DCMDICTPATH", "");
    EXPECT_FALSE(DcmDataDictionary(false, true).isLoaded());
  }
  EXPECT_EQ(console.errors(), "");

  const test::ScopedEnvironment path("DCMDICTPATH", folder.path("missing") + ";" + present);
  // A file that cannot be opened makes the result false, but the files after it in the list are
  // still read.
  EXPECT_FALSE(dictionary.loadExternalFiles());
  EXPECT_EQ(nameOf(dictionary.lookUpEntry(tag::PatientsName)), "Renamed");
  EXPECT_EQ(console.errors(),
            "DcmDataDictionary: Cannot open file: " + folder.path("missing") + "\n");
}

}  // namespace
}  // namespace zolpren
