/*
 * Renders small trees as a dump, as a tree drawing and as XML, and compares the results character
 * by character, blanks included. Changing an indent, a column width or a name in the printers
 * therefore shows up here.
 */
#include "data/file/file_format.h"
#include "tests/data/tree/tree_testing.h"

namespace zolpren::test {
namespace {

using namespace encoded;
using ::testing::HasSubstr;

// The sequence has an undefined length and the item an explicit one, so both notations appear in
// the dump. The item takes 22 bytes: 10 for the code and 12 for Rows. The "<" has to be escaped in
// XML only.
DcmDataset smallDataset() {
  const std::string code = element(tag::CodeValue, "SH", "A<");
  return datasetFrom(delimited(tag::ReferencedImageSequence, "SQ",
                               item(code + element(tag::Rows, "US", u16(1) + u16(2)))));
}

TEST(TextForms, TheDumpHasOneAlignedLineForEachNode) {
  EXPECT_EQ(dumpTextOf(smallDataset()), R"(
# Dicom-Data-Set
# Used TransferSyntax: LittleEndianExplicit
(0008,1140) SQ (Sequence with undefined length #=1)     # u/l, 1 ReferencedImageSequence
  (fffe,e000) na (Item with explicit length #=2)          #  22, 1 Item
    (0008,0100) SH [A<]                                     #   2, 1 CodeValue
    (0028,0010) US 1\2                                      #   4, 2 Rows
  (fffe,e00d) na (ItemDelimitationItem for re-encoding)   #   0, 0 ItemDelimitationItem
(fffe,e0dd) na (SequenceDelimitationItem)               #   0, 0 SequenceDelimitationItem
)");
}

TEST(TextForms, TheTreeMarksTheLastElementOfAnItem) {
  // Fills up to column 34, where values begin. A longer start would make the unsigned subtraction
  // wrap.
  const auto padded = [](std::string start) { return start.append(34 - start.size(), ' '); };
  EXPECT_EQ(dumpTextOf(*smallDataset().elementAt(0), printTree, 1),
            padded("ReferencedImageSequence") + "\n" + padded("| Item") + "\n" +
                padded("| | CodeValue") + "[A<]\n" + padded("| + Rows") + "1\\2\n");
}

TEST(TextForms, OnlyAValueBeyondSeventyCharactersIsShortened) {
  const auto line = [](size_t size) {
    std::ostringstream out;
    DcmItem().printLine(out, printShortenValues, 1, std::string(size, 'x'));
    return out.str();
  };
  EXPECT_THAT(line(70), HasSubstr(" " + std::string(70, 'x') + " # "));
  // Of 71 characters, 67 remain, and with the three dots the text is again 70 long.
  EXPECT_THAT(line(71), HasSubstr(" " + std::string(67, 'x') + "... # "));
}

TEST(TextForms, OnlyTheTopOfTheXmlNamesTheNamespace) {
  EXPECT_EQ(xmlTextOf(DcmFileFormat(smallDataset()), xmlAddNamespace),
            R"(<file-format xmlns="http://zarvo.example/plaro/data">
<meta-header xfer="1.2.840.10008.1.2.1" name="LittleEndianExplicit">
</meta-header>
<data-set xfer="1.2.840.10008.1.2.1" name="LittleEndianExplicit">
<sequence tag="0008,1140" vr="SQ" card="1" name="ReferencedImageSequence">
<item card="2" len="22">
<element tag="0008,0100" vr="SH" vm="1" len="2" name="CodeValue">A&lt;</element>
<element tag="0028,0010" vr="US" vm="2" len="4" name="Rows">1\2</element>
</item>
</sequence>
</data-set>
</file-format>
)");
}

TEST(TextForms, ANewFileDumpsItsThreeHeadings) {
  // The data set has not been read from anything yet, so its syntax is unknown, while the header
  // already names its own.
  EXPECT_EQ(dumpTextOf(DcmFileFormat()), R"(
# Dicom-File-Format

# Dicom-Meta-Information-Header
# Used TransferSyntax: LittleEndianExplicit

# Dicom-Data-Set
# Used TransferSyntax: UnknownTransferSyntax
)");
}

}  // namespace
}  // namespace zolpren::test
