/*
 * Tests how a structured report is read from XML. Reports are written out as XML, libxml2 parses
 * it, and the resulting tree is copied into ReportXmlNode objects that are then imported into a
 * report. Outcomes are judged by the returned condition, the captured log and the XML that the
 * report gives afterwards. One test covers sources that offer no tree, one the round trip under
 * several sets of flags, and one a table of single damages to a sound document.
 */
#include <libxml/parser.h>

#include "report/xmlread/xml_document.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/report/report_fixtures.h"

namespace zolpren::test {
namespace {

const char* charsOf(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

// Copies an element and the elements below it by recursion. Text directly inside an element is
// joined into one string, so its place among the children is lost: text "x", a child and text "z"
// become the text "xz" and one child. Comments and CDATA sections are passed over.
ReportXmlNode nodeOf(const xmlNode& element) {
  ReportXmlNode node;
  node.name = charsOf(element.name);
  for (const xmlAttr* attribute = element.properties; attribute; attribute = attribute->next) {
    // libxml2 gives an attribute with an empty value no child node, so the empty string is
    // supplied here instead of reading through a null pointer.
    node.attributes.push_back({charsOf(attribute->name),
                               attribute->children ? charsOf(attribute->children->content) : ""});
  }
  for (const xmlNode* child = element.children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) node.children.push_back(nodeOf(*child));
    if (child->type == XML_TEXT_NODE) node.text += charsOf(child->content);
  }
  return node;
}

// XML that does not parse ends in DcmCondCorruptedData, a result that no case of the fault table
// expects, so a replacement that breaks the syntax cannot pass for the intended fault.
StatusCondition importParsed(ReportDocument& report, const std::string& xml, uint32_t flags = 0) {
  const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> parsed(
      xmlReadMemory(xml.data(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET), xmlFreeDoc);
  if (!parsed) return DcmCondCorruptedData;
  // A document that parsed without recovery is well formed and so has a root element. The copy is
  // declared before the source and outlives it.
  const ReportXmlNode root = nodeOf(*xmlDocGetRootElement(parsed.get()));
  ReportXmlDocument source;
  source.useTree(root);
  return report.importXml(source, flags);
}

/// The log without the warning that every imported ID draws.
std::string faultsLogged(LoggedReport& report) {
  // The dot does not match a line break, so each match is one whole line, and the break at its end
  // goes with it.
  return std::regex_replace(report.takeLog(), std::regex(".*deviates from current node.*\n"), "");
}

TEST(XmlImport, AFileCannotBeImportedAndNothingChanges) {
  LoggedReport report;
  fillSampleReport(report);
  const TemporaryFolder folder;
  const std::string before = xmlOf(report);
  EXPECT_EQ(report.importXml(folder.write("report.xml", before)), DcmCondIllegalCall);

  // A source without a tree gets a different answer from each part: the identical documents accept
  // it, the others refuse it with conditions of their own.
  const ReportXmlDocument nothing;
  EXPECT_EQ(
      report.contentTree().importXml(nothing, nothing.rootNode(), ReportDocumentType::basicText),
      ReportCondInvalidDocumentTree);
  EXPECT_EQ(report.codingSchemeList().importXml(nothing, {}), ReportCondInvalidDocument);
  EXPECT_GOOD(report.identicalDocuments().importXml(nothing, {}));
  EXPECT_EQ(ReportCodedEntry().importXml(nothing, {}), ReportCondCorruptedXMLStructure);
  EXPECT_EQ(xmlOf(report), before);
}

TEST(XmlImport, EveryVariantGivesTheSameXmlAgain) {
  using namespace report_xml;
  LoggedReport report;
  ASSERT_GOOD(report.readDataset(sampleDataset()));
  // The bytes above 0x7F are Latin-1, which the sample declares as ISO_IR 100, so both directions
  // have to convert them. The text below adds the characters that XML must escape.
  ASSERT_GOOD(report.assignPatientName("M\xFCller^J\xF6rg"));
  report.addText("1", Relation::contains, "5 \xB5m <&> \"both\"");
  report.add("1", Relation::contains, Type::num, "Blank");
  for (const bool byPosition : {true, false}) {
    ReportTemporalCoords range(ReportTemporalRangeType::point);
    byPosition ? range.samplePositions().addItem(7) : range.dateTimes().addItem("2024");
    ASSERT_GOOD(
        report.add("1", Relation::contains, Type::temporalCoords).assignTemporalCoords(range));
  }
  for (const uint32_t flags :
       {0U, emptyElements | templateIdentification, allItemIds | declareNamespace | schemaReference,
        templateIdentification | everythingAsAttributes, emptyElements | codesAsAttributes,
        templateIdentification | templateEnclosesItem}) {
    const std::string xml = xmlOf(report, flags);
    // The copy starts as another document type than the sample, so its type has to come from the
    // XML.
    LoggedReport copy(ReportDocumentType::basicText);
    ASSERT_GOOD(importParsed(copy, xml, flags));
    EXPECT_EQ(renumbered(xmlOf(copy, flags)), renumbered(xml));
    EXPECT_THAT(printed(copy), HasSubstr("<inferred from 1.7.2>"));
    EXPECT_EQ(faultsLogged(copy), "");
  }
}

TEST(XmlImport, EachFaultHasItsConditionAndItsMessage) {
  const struct {
    // A regular expression, replaced wherever it matches. If it matched nothing, the message would
    // be missing from the log and the case would fail.
    const char* pattern;
    const char* replacement;
    // StatusNormal marks faults that are only logged while the import goes on; with the other
    // conditions the import fails.
    StatusCondition result;
    const char* message;
  } cases[] = {
      {R"(88\.33">)", R"(88.99">)", ReportCondUnsupportedValue,
       "Unknown/Unsupported SOP Class UID"},
      {"ISO_IR 100", "ISO_IR 13", StatusNormal, "Character set 'ISO_IR 13' not supported"},
      {">SR<", ">CT<", StatusNormal, "Invalid value for 'modality' ... ignoring"},
      {"<sex>F</sex>", "<age/>", StatusNormal, "Unexpected node 'age', skipping"},
      {"Pertinent Other", "Else", StatusNormal, "Reading unknown/unsupported Evidence type (Else)"},
      {"\"COMPLETE\"", "\"DONE\"", StatusNormal,
       "Reading unknown/unsupported CompletionFlag (DONE)"},
      {"<study uid=\"1.2.4\">", "<study>", ReportCondInvalidValue,
       "XML attribute 'uid' missing/empty in study"},
      {"<instance uid=\"1.2.3.6\"/>", "", ReportCondInvalidDocument,
       "Series \"1.2.6.1\" empty in reference list ... ignoring"},
      {"CIRCLE", "BLOB", StatusIllegalParameter, "Reading unknown/unsupported SCOORD type (BLOB)"},
      {"TIME OFFSET", "TICKS", ReportCondInvalidValue,
       "Reading unknown/unsupported TCOORD data type (TICKS)"},
      {"<value>08:15:00", "<value>soon", ReportCondInvalidValue,
       "Parsing node content (Invalid Value)"},
      {"<num id=\"\\d+\"", "<num", StatusNormal,
       "Target content item of by-reference relationship does not exist"},
      {"</reference>", "<text relType=\"HAS CONCEPT MOD\"/></reference>",
       ReportCondInvalidByValueRelationship,
       "Cannot add \"has concept mod TEXT\" to (by-reference) in Comprehensive SR"},
  };
  LoggedReport report;
  ASSERT_GOOD(report.readDataset(sampleDataset()));
  const std::string xml = xmlOf(report);
  // Each case damages the intact XML afresh, so faults do not add up, although one report takes
  // all the imports in turn.
  for (const auto& [pattern, replacement, result, message] : cases) {
    EXPECT_EQ(importParsed(report, std::regex_replace(xml, std::regex(pattern), replacement)),
              result)
        << message;
    EXPECT_THAT(faultsLogged(report), HasSubstr(message));
  }
}

}  // namespace
}  // namespace zolpren::test
