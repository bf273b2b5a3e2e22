/*
 * Checks the XML and HTML that a report is exported to, from two starting points. One fixture
 * overwrites the string values of the sample with markup characters, reads the result leniently
 * and checks that the output keeps its structure. The other reads the sample as it is and looks
 * for the exact pieces that flags, character sets and style sheets bring about. Some XML goes
 * through a temporary folder to the external program xmllint, which those tests need installed,
 * while HTML is judged by regular expression and substring.
 */
#include <iomanip>
#include <set>

#include "tests/fixtures/run_program.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/report/report_fixtures.h"

namespace zolpren::test {
namespace {

// Holds what could end an attribute in either kind of quotes, open a tag or start an entity, plus
// a CR LF pair and a form feed, a control character that XML 1.0 does not allow.
constexpr std::string_view kHostile = "\"><script>&\r\n\f' onload=x";

/// Makes every text hostile, but for the terms that give the report its structure.
void poison(DcmItem& item) {
  // Reading recognises the document class and its items by these values; an unknown SOP class or
  // value type makes an ordinary read fail instead of passing the text on.
  static const std::set<DcmTagId> kStructure = {
      tag::SOPClassUID,          tag::Modality,           tag::ValueType, tag::RelationshipType,
      tag::SpecificCharacterSet, tag::ContinuityOfContent};
  for (DcmElement& element : item) {
    // A sequence has no text of its own, so its items are visited instead; this recursion reaches
    // the whole content tree, which is stored as nested sequences.
    if (auto* sequence = nodeCast<DcmSequenceOfItems>(&element)) {
      std::for_each(sequence->begin(), sequence->end(), poison);
    } else if (element.tag().vr().isStringVR() && !kStructure.contains(element.tag().id())) {
      // Only behind a good date is the time of a date-time shown.
      ASSERT_GOOD(element.setValueString(
          concat(element.tag().evr() == EVR_DT ? "20240101" : "", kHostile)));
    }
  }
}

class HostileReport : public ::testing::Test {
 protected:
  void SetUp() override {
    DcmDataset dataset = sampleDataset();
    DcmItem& range = contentItemOf(dataset, {8});
    // Trades the time offsets of item 1.8 for a date-time. This must come before the poisoning,
    // which then replaces "2024" by "20240101" and the hostile text.
    ASSERT_GOOD(range.removeAndDeleteElement(tag::ReferencedTimeOffsets));
    ASSERT_GOOD(range.setElementString(tag::ReferencedDateTime, "2024"));
    poison(dataset);
    // Poisoned values no longer keep to the formats of their attributes, hence the flag that lets
    // invalid ones through.
    ASSERT_GOOD(report_.readDataset(dataset, report_read::acceptInvalidValues));
    // The poisoning spares the character set, so a hostile one is assigned once the reading is
    // over.
    ASSERT_GOOD(report_.assignSpecificCharacterSet(kHostile));
  }

  LoggedReport report_;
};

TEST_F(HostileReport, GivesWellFormedXmlThatHoldsItsTexts) {
  using namespace report_xml;
  const TemporaryFolder folder;
  // The form feed comes back as U+FFFD, here in UTF-8, but CR LF comes back whole. A parser folds
  // a literal CR LF into LF, so the CR survives only if it is written as a character reference.
  const std::string replaced = "\"><script>&\r\n\xEF\xBF\xBD' onload=x";
  for (const uint32_t flags :
       {0U, emptyElements | templateIdentification | schemaReference, allItemIds | declareNamespace,
        templateIdentification | everythingAsAttributes,
        templateIdentification | templateEnclosesItem | declareNamespace | schemaReference}) {
    const std::string file = folder.write("report.xml", xmlOf(report_, flags));
    // A parse error lands on the error stream of xmllint, so each query also checks that the file
    // is well formed.
    const auto query = [&](const std::string& path) {
      const ProgramResult result = runProgram({"xmllint", "--xpath", path, file});
      EXPECT_EQ(result.errors, "") << flags;
      return result.output;
    };
    // Comparing local-name() finds elements with and without a namespace; a plain name in the path
    // would miss them in the rounds with declareNamespace.
    EXPECT_EQ(query("count(//*[local-name()='script'] | //@onload)"), "0\n");
    EXPECT_EQ(query("string(//*[local-name()='manufacturer'])"), replaced + '\n');
    EXPECT_EQ(query("string(//*[local-name()='fileset'])"), replaced + '\n');
    // Compares only the part before the line break, since a parser turns literal line breaks
    // within an attribute into spaces.
    EXPECT_THAT(query("string(//*[local-name()='study']/@uid)"), HasSubstr("\"><script>&"));
    EXPECT_EQ(query("string(//*[@type='DATETIME'])"), "20240101" + replaced + '\n');
  }
}

TEST_F(HostileReport, GivesHtmlWithOurOwnTagsOnly) {
  // Lists the tags the export may write, with their attributes spelled out. Declarations, style
  // elements and comments are not among them, so the flags below leave out those that produce such
  // markup.
  const std::regex ownTag(
      R"(</?(html|head|title|body|table|tr|td|b|i|u|p|br|hr|small|sup|h[1-6]|a)>)"
      R"(|<a( name="\w+")?( href="[\w#:/.?=+%&]+")?>)"
      R"(|<link rel=stylesheet type="text/css" href="[^"<>']*">)");
  using namespace report_html;
  for (const uint32_t flags :
       {0U, allCodes | fullData | patientInTitle, contextInAnnex | unitMeaning | html32}) {
    // The hostile text also serves as the style sheet's name and so lands in the href of the link.
    // Once the known tags are gone, any angle bracket left over must have come from a text.
    const std::string text = std::regex_replace(htmlOf(report_, flags, kHostile), ownTag, "");
    EXPECT_EQ(text.find_first_of("<>"), std::string::npos) << text;
    EXPECT_THAT(text, HasSubstr("&quot;&gt;&lt;script&gt;&amp;&para;"));
  }
}

class Markup : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GOOD(report_.readDataset(sampleDataset())); }

  LoggedReport report_;
};

TEST_F(Markup, XmlFlagsChooseAmongTheVariants) {
  using namespace report_xml;
  // Some pairs show what a flag adds: codVersion="" is written for an empty version only when
  // emptyElements joins codesAsAttributes, and is left out otherwise.
  const std::pair<uint32_t, const char*> cases[] = {
      {declareNamespace | schemaReference,
       "<report xmlns=\"http://zarvo.example/quenda\"\n"
       "        xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
       "        xsi:noNamespaceSchemaLocation=\"velmor.xsd\"\n"
       "        type=\"Comprehensive SR\">\n"},
      {emptyElements, "<aetitle></aetitle>\n<fileset></fileset>\n"},
      {emptyElements, "<first>Ann</first>\n<middle></middle>\n"},
      {emptyElements | codesAsAttributes,
       "<value codValue=\"M\" codScheme=\"99T\" codVersion=\"\">Mass</value>\n"},
      {codesAsAttributes, "<code codValue=\"R\" codScheme=\"99T\">Radiologist</code>\n"},
      {valueTypeAsAttribute | relationshipAsAttribute,
       "<item relType=\"INFERRED FROM\" ref=\"1\">\n</item>\n"},
      {valueTypeAsAttribute | allItemIds,
       "<item valType=\"CONTAINER\" id=\"1\" flag=\"SEPARATE\">\n"},
      {templateIdentification | templateAsAttributes,
       "SEPARATE\">\n<template resource=\"DCMR\" tid=\"2000\"/>\n"},
      {templateIdentification | templateEnclosesItem,
       "<template resource=\"DCMR\" tid=\"2000\">\n<container flag"},
  };
  for (const auto& [flags, expected] : cases) {
    // The expected ids count from 1, so the ids in the output are renumbered before the
    // comparison.
    EXPECT_THAT(renumbered(xmlOf(report_, flags)), HasSubstr(expected));
  }
}

TEST_F(Markup, XmlCarriesOnlyTheCharactersOfItsDeclaredSet) {
  const TemporaryFolder folder;
  // Two letters of Latin-1, one of UTF-8, and the UTF-8 form of U+FFFF, which XML forbids.
  const std::string text =
      "Gr\xF6\xDF"
      "e \xC3\xB6 \xEF\xBF\xBF";
  report_.addText("1", Relation::hasObsContext, text);
  const std::string unknown = "&#65533;";
  // One reference for each byte above 127: two for the Latin-1 letters, two for the UTF-8 letter
  // and three for U+FFFF, seven in all.
  const std::string allUnknown =
      "Gr" + unknown + unknown + "e " + unknown + unknown + " " + unknown + unknown + unknown;
  // Without a set that XML can name, the bytes above 127 stand for unknown characters; in UTF-8,
  // so do the bytes that make no character that XML allows.
  const std::pair<const char*, std::string> cases[] = {
      {"", allUnknown},
      {"ISO_IR 6", allUnknown},
      {"ISO_IR 13", allUnknown},
      {"ISO_IR 100", text},
      {"ISO_IR 192", "Gr" + unknown + unknown + "e \xC3\xB6 " + unknown + unknown + unknown}};
  for (const auto& [characterSet, expected] : cases) {
    ASSERT_GOOD(report_.assignSpecificCharacterSet(characterSet));
    const std::string xml = xmlOf(report_);
    EXPECT_THAT(xml, HasSubstr(expected)) << characterSet;
    const ProgramResult check = runProgram({"xmllint", "--noout", folder.write("report.xml", xml)});
    EXPECT_EQ(check.errors, "") << characterSet;
  }
  report_.takeLog();
}

TEST_F(Markup, HtmlFlagsChooseWhatIsShown) {
  using namespace report_html;
  // With its last byte this text is 40 characters long and still appears in quotes on the spot,
  // while the one of 41 moves to the annex and leaves a link. The first case below checks both
  // sides of that limit. The byte E4 is 228, hence the reference &#228;.
  report_.addText("1", Relation::hasObsContext, std::string(39, 'a') + "\xE4");
  report_.addText("1", Relation::hasObsContext, std::string(41, 'b'));
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "a\xE4\"\n<br>\n<u>Observation Context</u>: Note [<a name=\"annex_src_"},
      {convertNonAscii, "a&#228;\""},
      {html32 | documentTypeDeclaration, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n"},
      {html32, "</title>\n</head>"},
      {html32, "a&#228;\""},
      {documentTypeDeclaration, "DTD HTML 4.0//EN\">\n<html>"},
      {patientInTitle, "<title>Dr. Jane Doe (female, *1970-01-02, #P1)</title>"},
      {noHeader | valueOnly, "<body>\n<h1>Report</h1>"},
      {valueOnly, "<b>Onset:</b><br>"},
      {contextInAnnex, "<u>Observation Context</u>: Observer [<a"},
      {conceptNameCodes, "<h1>Report (R, 99T)</h1>"},
      {allCodes, "Ann Roe (R,99T,,\"Radiologist\"), Clinic"},
      {allCodes, "\n12.5 mm (UCUM [1.4], millimetre) [About (A, 99T)]\n"},
      {unitMeaning, "<u>12.5 millimetre</u>"},
  };
  for (const auto& [flags, expected] : cases)
    EXPECT_THAT(htmlOf(report_, flags), HasSubstr(expected));
}

TEST_F(Markup, AStyleSheetIsLinkedOrCopied) {
  const TemporaryFolder folder;
  const std::string css = folder.write("a.css", "p > b {}\r\n");
  // A linked style sheet changes the document type to Transitional; without one, the same flag
  // gives plain HTML 4.0, as the test above expects.
  EXPECT_THAT(
      htmlOf(report_, report_html::documentTypeDeclaration, css),
      ::testing::AllOf(HasSubstr("4.0 Transitional//EN"), HasSubstr("href=\"" + css + "\">\n")));
  // The style sheet is copied byte for byte, with its ">" unescaped and its CR LF kept.
  EXPECT_THAT(htmlOf(report_, report_html::copyStyleSheet, css),
              HasSubstr("<style type=\"text/css\">\n<!--\np > b {}\r\n//-->\n</style>\n"));
  // No file has this name. The export goes on without a style element, and the exact log below
  // shows that the two exports before it gave no warning.
  EXPECT_THAT(htmlOf(report_, report_html::copyStyleSheet, css + "x"), Not(HasSubstr("<style")));
  EXPECT_EQ(report_.takeLog(),
            "QUENDA - Warning: Could not open CSS file \"" + css + "x\" ... ignoring\n");
}

TEST_F(Markup, ACharacterSetWithoutANameIsNotDeclared) {
  ASSERT_GOOD(report_.assignSpecificCharacterSet("ISO_IR 13"));
  EXPECT_THAT(xmlOf(report_), ::testing::StartsWith("<?xml version=\"1.0\"?>\n"));
  EXPECT_THAT(htmlOf(report_), Not(HasSubstr("<meta")));
  // One warning for each export, in the order of the two calls above.
  EXPECT_EQ(report_.takeLog(),
            "QUENDA - Warning: cannot map SpecificCharacterSet to equivalent XML encoding\n"
            "QUENDA - Warning: cannot map SpecificCharacterSet to equivalent HTML charset\n");
}

TEST_F(Markup, NumbersIgnoreTheFlagsOfTheStream) {
  std::ostringstream out;
  // Left in force, these would print ids in hexadecimal with a prefix and pad the first output to
  // 30 characters.
  out << std::hex << std::showbase << std::setw(30);
  ASSERT_GOOD(report_.exportXml(out, report_xml::allItemIds));
  EXPECT_EQ(out.str(), xmlOf(report_, report_xml::allItemIds));
}

}  // namespace
}  // namespace zolpren::test
