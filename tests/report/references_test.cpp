/*
 * Checks by-reference relationships, items that stand for another item of the same tree and name
 * it by its position. In memory such an item follows its target by node id, and the position is
 * worked out when the tree is written. The tests build references through the tree's cursor or
 * plant them in a dataset, then follow them through insertion, export, writing and reading. Faulty
 * references from a dataset are read with a warning, whereas the tree refuses to append them.
 */
#include "data/tree/node_stack.h"
#include "data/values/elements.h"
#include "tests/report/report_fixtures.h"

namespace zolpren::test {
namespace {

// Turns the item into a reference. The position counts the root, unlike the paths of
// contentItemOf: the item with path {1, 1} has the position {1, 1, 1}.
void addReferenceItem(DcmItem& item, const std::vector<uint32_t>& position,
                      const char* relationship = "INFERRED FROM") {
  DcmULongElement identifier(tag::ReferencedContentItemIdentifier);
  ASSERT_GOOD(identifier.setArrayU32(position));
  ASSERT_GOOD(item.insertCopy(identifier));
  ASSERT_GOOD(item.setElementString(tag::RelationshipType, relationship));
}

class References : public ::testing::Test {
 protected:
  void SetUp() override {
    report_.addRoot();
    // Ten texts give the positions 1.1 to 1.10, so that a number of two digits is among them.
    for (int count = 0; count < 10; ++count)
      report_.addText("1", Relation::contains, "text");
  }

  // Gives the id of the new reference, or 0 if the tree refuses it. Both moves share one cursor,
  // so the target is looked up first and the source last, since the reference is appended where
  // the cursor stands.
  ReportNodeId refer(std::string_view source, std::string_view target,
                     Relation relationship = Relation::inferredFrom) {
    const ReportNodeId id = tree_.moveToPosition(target);
    tree_.moveToPosition(source);
    return tree_.appendReference(relationship, id);
  }

  LoggedReport report_;
  // Bound to the report declared above it; members are initialised in the order of their
  // declaration, so the two must not change places.
  ReportTree& tree_ = report_.contentTree();
};

TEST_F(References, MayPointAnywhereButAtTheSourceAndItsAncestors) {
  EXPECT_EQ(refer("1.1", "1.1"), 0U);
  EXPECT_EQ(refer("1.1", "1"), 0U);
  EXPECT_EQ(refer("1.1", "1.2", Relation::hasConceptMod), 0U);
  EXPECT_EQ(tree_.appendReference(Relation::inferredFrom, UINT32_MAX), 0U);
  // Two items may refer to each other, because only the source itself and its ancestors are ruled
  // out as targets.
  EXPECT_NE(refer("1.1", "1.10"), 0U);
  EXPECT_NE(refer("1.10", "1.1"), 0U);
  PlainString position;
  // Appending a reference leaves the cursor on its source.
  EXPECT_EQ(tree_.positionString(position), "1.10");

  // Steps onto the reference below 1.10, which takes neither children nor a concept name of its
  // own.
  tree_.moveToFirstChild();
  EXPECT_EQ(tree_.appendContentItem(Relation::hasConceptMod, Type::text, ReportInsertMode::below),
            0U);
  EXPECT_EQ(tree_.contentItemAtCursor().assignConceptName(testCode("Name")), DcmCondIllegalCall);
  ASSERT_GOOD(report_.readDataset(datasetOf(report_)));
  EXPECT_EQ(report_.takeLog(), "");
}

TEST_F(References, FollowTheirTargetThroughAnInsertion) {
  ASSERT_NE(refer("1.1", "1.2"), 0U);
  EXPECT_THAT(printed(report_), HasSubstr("<inferred from 1.2>"));
  // The cursor is still on 1.1, so the container takes that position. The source moves to 1.2 and
  // the target from 1.2 to 1.3, which the reference at path {2, 1} must name as 1\3.
  tree_.appendContentItem(Relation::contains, Type::container, ReportInsertMode::before);
  DcmDataset dataset = datasetOf(report_);
  EXPECT_EQ(valuesOf(contentItemOf(dataset, {2, 1}), tag::ReferencedContentItemIdentifier), "1\\3");
}

TEST_F(References, EveryLinkHasItsAnchorStraightAfterTheAppending) {
  ASSERT_GOOD(report_.add("1", Relation::contains, Type::container)
                  .assignContinuity(ReportContinuity::continuous));
  report_.addText("1.11", Relation::contains, "with a footnote");
  report_.addText("1.11.1", Relation::hasProperties, "in the footnote");
  // Covers a plain text, a continuous container, a text within it and that text's footnote.
  // Nothing is written or read between the appending and the export.
  for (const char* target : {"1.2", "1.11", "1.11.1", "1.11.1.1"})
    ASSERT_NE(refer("1.1", target), 0U);

  const std::string html = renumbered(htmlOf(report_));
  const std::string xml = renumbered(xmlOf(report_));
  for (const std::string number : {"1", "2", "3", "4"}) {
    EXPECT_THAT(html, HasSubstr("href=\"#content_item_" + number + '"'));
    EXPECT_THAT(html, HasSubstr("name=\"content_item_" + number + '"'));
    EXPECT_THAT(xml, HasSubstr(" ref=\"" + number + '"'));
    EXPECT_THAT(xml, HasSubstr(" id=\"" + number + '"'));
  }
  EXPECT_EQ(report_.takeLog(), "");
}

TEST_F(References, FaultyOnesAreReadWithAWarningAndEveryOutputEnds) {
  const std::string dangling = "Target content item of by-reference relationship does not exist";
  const struct {
    std::vector<uint32_t> target;
    const char* relationship;
    std::string warning;
  } cases[] = {
      {{1, 1, 1},
       "INFERRED FROM",
       "Source and target content item of by-reference relationship are identical"},
      {{1}, "INFERRED FROM", "By-reference relationship to ancestor content item (loop check)"},
      {{1, 2},
       "HAS CONCEPT MOD",
       R"(Invalid by-reference relationship between item "1.1.1" and "1.2")"},
      {{1, 11}, "INFERRED FROM", dangling},
      {{1, 0}, "INFERRED FROM", dangling},
      {{}, "INFERRED FROM", dangling},
  };
  const DcmDataset plain = datasetOf(report_);
  for (const auto& [target, relationship, warning] : cases) {
    DcmDataset dataset = plain;
    addReferenceItem(contentItemOf(dataset, {1, 1}), target, relationship);
    // Clears what the exports and the write of the round before have logged, so that exactly one
    // warning is expected.
    report_.takeLog();
    ASSERT_GOOD(report_.readDataset(dataset));
    EXPECT_EQ(report_.takeLog(), "QUENDA - Warning: " + warning + '\n');
    EXPECT_THAT(htmlOf(report_) + xmlOf(report_) + printed(report_), HasSubstr("by-reference"));
    // Only a dangling target has no position to write; the other faulty references can be written
    // again.
    EXPECT_EQ(report_.writeDataset(dataset).good(), warning != dangling);
  }
  EXPECT_EQ(tree_.resolveReferences(true, true), StatusIllegalParameter);
}

TEST_F(References, ADocumentTypeWithoutThemCarriesThemAlongUnchecked) {
  DcmDataset dataset = datasetOf(report_);
  ASSERT_GOOD(dataset.setElementString(tag::SOPClassUID, uid::BasicTextSR));
  // Position 1.99 does not exist. A Basic Text document passes it through as it stands, while the
  // sample's own type would warn and then refuse to write it.
  addReferenceItem(contentItemOf(dataset, {1, 1}), {1, 99});
  ASSERT_GOOD(report_.readDataset(dataset));
  DcmDataset written = datasetOf(report_);
  EXPECT_EQ(valuesOf(contentItemOf(written, {1, 1}), tag::ReferencedContentItemIdentifier),
            "1\\99");
}

TEST_F(References, AFailedWriteHandsOutNoMarkedItems) {
  ASSERT_NE(refer("1.2", "1.3"), 0U);
  tree_.moveToPosition("1.1");
  tree_.contentItemAtCursor().assignMarkFlag(true);
  DcmDataset dataset;
  DcmNodeStack marked;
  ASSERT_GOOD(report_.writeDataset(dataset, &marked));
  // The stack points at items inside the written dataset, not at nodes of the tree.
  EXPECT_EQ(marked.popNode(), &contentItemOf(dataset, {1}));

  tree_.moveToPosition("1.3");
  // Removes the target of the reference under 1.2, which makes the next write fail. Item 1.1 is
  // still marked, so the empty stack is due to the failure.
  tree_.removeContentItemAtCursor();
  EXPECT_EQ(report_.writeDataset(dataset, &marked), ReportCondInvalidValue);
  EXPECT_TRUE(marked.isEmpty());
}

}  // namespace
}  // namespace zolpren::test
