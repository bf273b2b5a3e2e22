/*
 * Checks which relationships between content items a report accepts, against a table that spells
 * out the permitted combinations per document type. isListed answers from the table for one
 * source, relationship and target, and expectRulesFor compares that answer with what a ReportTree
 * does when appending and what a content node does when reading. The enumerations are walked by
 * value, so table and loop bounds have to keep pace with them. Two further tests cover the form of
 * the root and the template identification.
 */
#include "report/nodes/content_node.h"
#include "report/types/terms.h"
#include "support/text/numbers.h"
#include "tests/report/report_fixtures.h"

namespace zolpren::test {
namespace {

using namespace ReportTypes;
using enum ReportDocumentType;

// One permitted combination. Both lists hold terms separated by single spaces, or "any", or "any
// but CONTAINER"; names() looks at how the text starts, so another wording after "any" would still
// mean all but CONTAINER. Every row permits the combination by value, and the flag adds references
// to that.
struct Row {
  ReportDocumentType document;
  std::string relationship;
  std::string sources;
  std::string targets;
  bool alsoByReference = false;
};

// Rows add up: one matching row is enough, and what no row covers is expected to be refused. In
// comprehensive, CONTAINS therefore takes two rows, one that also allows references to anything
// but CONTAINER, and one that allows a nested CONTAINER by value alone.
const Row kRows[] = {
    {basicText, "CONTAINS", "CONTAINER",
     "TEXT CODE DATETIME DATE TIME UIDREF PNAME COMPOSITE IMAGE WAVEFORM CONTAINER"},
    {basicText, "HAS OBS CONTEXT", "CONTAINER",
     "TEXT CODE DATETIME DATE TIME UIDREF PNAME COMPOSITE"},
    {basicText, "HAS ACQ CONTEXT", "CONTAINER COMPOSITE IMAGE WAVEFORM",
     "TEXT CODE DATETIME DATE TIME UIDREF PNAME"},
    {basicText, "HAS CONCEPT MOD", "any", "TEXT CODE"},
    {basicText, "HAS PROPERTIES", "TEXT",
     "TEXT CODE DATETIME DATE TIME UIDREF PNAME COMPOSITE IMAGE WAVEFORM"},
    {basicText, "INFERRED FROM", "TEXT",
     "TEXT CODE DATETIME DATE TIME UIDREF PNAME COMPOSITE IMAGE WAVEFORM"},
    {enhanced, "CONTAINS", "CONTAINER", "any"},
    {enhanced, "HAS OBS CONTEXT", "CONTAINER",
     "TEXT CODE NUM DATETIME DATE TIME UIDREF PNAME COMPOSITE"},
    {enhanced, "HAS ACQ CONTEXT", "NUM COMPOSITE IMAGE WAVEFORM CONTAINER",
     "TEXT CODE NUM DATETIME DATE TIME UIDREF PNAME"},
    {enhanced, "HAS CONCEPT MOD", "any", "TEXT CODE"},
    {enhanced, "HAS PROPERTIES", "TEXT CODE NUM", "any but CONTAINER"},
    {enhanced, "INFERRED FROM", "TEXT CODE NUM", "any but CONTAINER"},
    {enhanced, "SELECTED FROM", "SCOORD", "IMAGE"},
    {enhanced, "SELECTED FROM", "TCOORD", "SCOORD IMAGE WAVEFORM"},
    {comprehensive, "CONTAINS", "CONTAINER", "any but CONTAINER", true},
    {comprehensive, "CONTAINS", "CONTAINER", "CONTAINER"},
    {comprehensive, "HAS OBS CONTEXT", "TEXT CODE NUM CONTAINER",
     "TEXT CODE NUM DATETIME DATE TIME UIDREF PNAME COMPOSITE", true},
    {comprehensive, "HAS ACQ CONTEXT", "NUM COMPOSITE IMAGE WAVEFORM CONTAINER",
     "TEXT CODE NUM DATETIME DATE TIME UIDREF PNAME CONTAINER", true},
    {comprehensive, "HAS CONCEPT MOD", "any", "TEXT CODE"},
    {comprehensive, "HAS PROPERTIES", "TEXT CODE NUM", "any", true},
    {comprehensive, "INFERRED FROM", "TEXT CODE NUM", "any", true},
    {comprehensive, "SELECTED FROM", "SCOORD", "IMAGE", true},
    {comprehensive, "SELECTED FROM", "TCOORD", "SCOORD IMAGE WAVEFORM", true},
    {keyObjectSelection, "CONTAINS", "CONTAINER", "TEXT COMPOSITE IMAGE WAVEFORM"},
    {keyObjectSelection, "HAS OBS CONTEXT", "CONTAINER", "TEXT CODE UIDREF PNAME"},
    {keyObjectSelection, "HAS CONCEPT MOD", "CONTAINER", "CODE"},
    {mammographyCad, "CONTAINS", "CONTAINER", "CODE NUM SCOORD IMAGE CONTAINER"},
    {mammographyCad, "HAS OBS CONTEXT", "TEXT CODE NUM CONTAINER",
     "TEXT CODE NUM DATE TIME PNAME COMPOSITE"},
    {mammographyCad, "HAS ACQ CONTEXT", "IMAGE", "TEXT CODE NUM DATE TIME"},
    {mammographyCad, "HAS CONCEPT MOD", "CODE CONTAINER", "TEXT CODE"},
    {mammographyCad, "HAS PROPERTIES", "TEXT CODE", "TEXT CODE NUM DATE SCOORD IMAGE"},
    {mammographyCad, "HAS PROPERTIES", "CODE", "IMAGE", true},
    {mammographyCad, "INFERRED FROM", "CODE NUM", "CODE NUM SCOORD CONTAINER", true},
    {mammographyCad, "SELECTED FROM", "SCOORD", "IMAGE", true},
    {chestCad, "CONTAINS", "CONTAINER", "CODE NUM IMAGE CONTAINER"},
    {chestCad, "HAS OBS CONTEXT", "TEXT CODE NUM CONTAINER",
     "TEXT CODE NUM DATE TIME UIDREF PNAME COMPOSITE"},
    {chestCad, "HAS ACQ CONTEXT", "IMAGE WAVEFORM", "TEXT CODE NUM DATE TIME"},
    {chestCad, "HAS CONCEPT MOD", "CODE COMPOSITE CONTAINER", "TEXT CODE"},
    {chestCad, "HAS PROPERTIES", "TEXT CODE NUM", "TEXT CODE NUM DATE SCOORD TCOORD IMAGE WAVEFORM",
     true},
    {chestCad, "INFERRED FROM", "CODE NUM", "CODE NUM SCOORD TCOORD IMAGE WAVEFORM CONTAINER",
     true},
    {chestCad, "SELECTED FROM", "SCOORD", "IMAGE", true},
    {chestCad, "SELECTED FROM", "TCOORD", "SCOORD IMAGE WAVEFORM", true},
    {procedureLog, "CONTAINS", "CONTAINER", "TEXT CODE NUM PNAME COMPOSITE IMAGE WAVEFORM"},
    {procedureLog, "HAS OBS CONTEXT", "any", "TEXT CODE NUM DATETIME UIDREF PNAME"},
    {procedureLog, "HAS ACQ CONTEXT", "COMPOSITE IMAGE WAVEFORM CONTAINER",
     "TEXT CODE NUM DATETIME DATE TIME UIDREF PNAME"},
    {procedureLog, "HAS CONCEPT MOD", "any", "TEXT CODE"},
    {procedureLog, "HAS PROPERTIES", "any but CONTAINER", "TEXT CODE NUM DATETIME UIDREF PNAME"},
    {procedureLog, "INFERRED FROM", "TEXT CODE NUM", "COMPOSITE IMAGE WAVEFORM"},
    {radiationDose, "CONTAINS", "CONTAINER",
     "TEXT CODE NUM DATETIME UIDREF PNAME COMPOSITE IMAGE CONTAINER"},
    {radiationDose, "HAS OBS CONTEXT", "TEXT CODE NUM",
     "TEXT CODE NUM DATETIME UIDREF PNAME COMPOSITE"},
    {radiationDose, "HAS ACQ CONTEXT", "COMPOSITE IMAGE CONTAINER",
     "TEXT CODE NUM DATETIME UIDREF PNAME CONTAINER"},
    {radiationDose, "HAS CONCEPT MOD", "any", "TEXT CODE"},
    {radiationDose, "HAS PROPERTIES", "TEXT CODE NUM",
     "TEXT CODE NUM DATETIME UIDREF PNAME COMPOSITE IMAGE CONTAINER"},
    {radiationDose, "INFERRED FROM", "TEXT CODE NUM",
     "TEXT CODE NUM DATETIME UIDREF COMPOSITE IMAGE CONTAINER"},
};

template <typename Enumeration>
Enumeration next(Enumeration value) {
  // The result may lie past the last enumerator, and the loops below need that to end. The braces
  // refuse narrowing, so an underlying type too small for the sum does not compile.
  return Enumeration{toUnderlying(value) + 1};
}

bool names(const std::string& list, Type type) {
  if (list.starts_with("any")) return list == "any" || type != Type::container;
  // The added spaces make only whole terms match. Without them TIME would be found inside
  // DATETIME.
  return (' ' + list + ' ').find(' ' + std::string(termOfValueType(type)) + ' ') !=
         std::string::npos;
}

bool isListed(ReportDocumentType document, Type source, Relation relation, Type target,
              bool byReference) {
  // By value the flag does not matter; by reference the matching row itself must carry it. In
  // comprehensive, CONTAINER CONTAINS CONTAINER is thus not listed by reference: the first row has
  // the flag but excludes the target, the second names the target but lacks the flag.
  return std::ranges::any_of(kRows, [&](const Row& row) {
    return row.document == document && row.relationship == termOfRelationshipType(relation) &&
           names(row.sources, source) && names(row.targets, target) &&
           (row.alsoByReference || !byReference);
  });
}

/// Tries every relationship below an item of the given type, by appending it and by reading it.
void expectRulesFor(ReportDocumentType document, Type source) {
  // Not every type can be reached from the root, so the source is put in unchecked.
  DcmItem dataset;
  ASSERT_GOOD(dataset.setElementString(tag::ValueType, "CONTAINER"));
  DcmItem& sourceItem = contentItemOf(dataset, {1});
  ASSERT_GOOD(sourceItem.setElementString(tag::RelationshipType, "CONTAINS"));
  ASSERT_GOOD(sourceItem.setElementString(tag::ValueType, termOfValueType(source)));
  ReportTree tree(document);
  // ignoreConstraints lets in a source that the document type refuses below its root, such as NUM
  // in basicText. The source item is given no value here, hence acceptInvalidValues.
  ASSERT_GOOD(tree.readDataset(dataset, document,
                               report_read::ignoreConstraints | report_read::acceptInvalidValues));
  const auto checker = createIodChecker(document);

  for (auto relation = Relation::invalid; relation <= Relation{9}; relation = next(relation)) {
    for (auto target = Type::text; target <= Type::container; target = next(target)) {
      SCOPED_TRACE(concat(nameOfDocumentType(document), ": ", termOfValueType(source), ' ',
                          toUnderlying(relation), ' ', termOfValueType(target))
                       .str());
      // For a value above selectedFrom, && stops before a term is looked up, and both kinds of
      // insertion are expected to be refused.
      const bool isKnown = relation <= Relation::selectedFrom;
      const bool byValue = isKnown && isListed(document, source, relation, target, false);
      // An earlier append that succeeded has left its item in the tree and may have moved the
      // cursor, so the source is selected again for each pair, and references are queried before
      // the append.
      tree.moveToPosition("1.1");
      ASSERT_EQ(tree.mayAppendReference(relation, target),
                isKnown && isListed(document, source, relation, target, true));
      ASSERT_EQ(tree.appendContentItem(relation, target, ReportInsertMode::below) != 0, byValue);
      // Reading needs the relationship as a term in the dataset, so it is tried from contains to
      // selectedFrom only.
      if (!isKnown || relation < Relation::contains) continue;

      DcmItem parent;
      DcmItem& child = contentItemOf(parent, {1});
      ASSERT_GOOD(child.setElementString(tag::RelationshipType, termOfRelationshipType(relation)));
      ASSERT_GOOD(child.setElementString(tag::ValueType, termOfValueType(target)));
      // The node stands for the source without a tree around it, so the checker is passed in. It
      // is a temporary that ends with this statement; only the status is kept.
      const StatusCondition read =
          createContentNode(Relation::contains, source)
              ->readDataset(parent, checker.get(), report_read::acceptInvalidValues, nullptr);
      ASSERT_EQ(read, byValue ? StatusCondition() : ReportCondInvalidByValueRelationship);
    }
  }
}

TEST(Constraints, EachDocumentTypeAdmitsExactlyItsRelationships) {
  // A document type placed after radiationDose would go unchecked, and one placed before it would
  // be expected to admit nothing until it has rows.
  for (auto document = basicText; document <= radiationDose; document = next(document)) {
    for (auto source = Type::text; source <= Type::container; source = next(source)) {
      // A failed ASSERT returns only from expectRulesFor; this wrapper ends the whole test at the
      // first broken rule.
      ASSERT_NO_FATAL_FAILURE(expectRulesFor(document, source));
    }
  }
}

TEST(Constraints, TheRootIsOneContainerUnlessThereIsNoChecker) {
  for (const auto document : {comprehensive, ReportDocumentType{9}}) {
    ReportTree tree(document);
    EXPECT_EQ(tree.appendContentItem(Relation::root, Type::text), 0U);
    EXPECT_EQ(tree.appendContentItem(Relation::contains, Type::container), 0U);
    EXPECT_NE(tree.appendContentItem(Relation::root, Type::container), 0U);
    // No insert mode is passed, unlike in expectRulesFor. The table lets a comprehensive CONTAINER
    // contain TEXT, so the refusal shows that the default place is not below the root.
    EXPECT_EQ(tree.appendContentItem(Relation::contains, Type::text) != 0,
              document != comprehensive);
    EXPECT_EQ(tree.insertNode(std::make_unique<ReportTreeNode>()), 0U);
  }
}

TEST(Constraints, OnlyTheRootIsHeldToTheTemplateOfItsDocumentType) {
  const std::string prefix = "QUENDA - Warning: ";
  const std::string always = prefix + "Check for template constraints not yet supported\n";
  const struct {
    ReportDocumentType document;
    const char* identifier;
    const char* resource;
    std::string warning;
  } cases[] = {
      {mammographyCad, "4000", "DCMR", ""},
      {chestCad, "4000", "DCMR", "Incorrect value for TemplateIdentifier (4000), 4100 expected"},
      {chestCad, "1", "OWN", "Reading unknown/unsupported MappingResource (OWN)"},
      {procedureLog, "", "",
       "ContentTemplateSequence missing or empty, TemplateIdentifier 3001 (DCMR) expected"},
      {keyObjectSelection, "2010", "DCMR", ""},
  };
  for (const auto& [document, identifier, resource, warning] : cases) {
    LoggedReport report(document);
    ASSERT_GOOD(report.addRoot().assignTemplateIdentification(identifier, resource));
    ReportContentItem& child = report.add("1", Relation::hasConceptMod, Type::code, "Language");
    ASSERT_GOOD(child.assignCodeValue(testCode("English")));
    // 1204 is expected in none of the cases, so a check that reached the child would add a line to
    // the log and break the exact comparison below.
    ASSERT_GOOD(child.assignTemplateIdentification("1204", "DCMR"));
    ASSERT_GOOD(report.readDataset(datasetOf(report)));
    // This object is also written without the evidence that it needs.
    const std::string written =
        document == keyObjectSelection
            ? prefix + "Current Requested Procedure Evidence is empty in a Key Object Selection\n"
            : "";
    // The log is compared as a whole and in order: what writing reports inside datasetOf, then the
    // general notice from reading, then the warning of the case.
    EXPECT_EQ(report.takeLog(),
              written + (warning.empty() ? always : always + prefix + warning + '\n'));
  }
}

}  // namespace
}  // namespace zolpren::test
