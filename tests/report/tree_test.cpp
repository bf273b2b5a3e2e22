#include <random>

#include "tests/fixtures/tree_transfer.h"
#include "tests/report/report_fixtures.h"

namespace zolpren::test {
namespace {

/// A tree as nested vectors, with its cursor as a path of indices that is empty when it is lost.
struct Model {
  struct Node {
    ReportNodeId id = 0;
    std::string name;
    std::vector<Node> children;
  };
  using Path = std::vector<size_t>;

  std::vector<Node> top;
  Path cursor;

  std::vector<Node>& siblings(const Path& path) {
    std::vector<Node>* level = &top;
    for (size_t depth = 0; depth + 1 < path.size(); ++depth)
      level = &(*level)[path[depth]].children;
    return *level;
  }
  Node& at(const Path& path) { return siblings(path)[path.back()]; }
  ReportNodeId id() { return cursor.empty() ? 0 : at(cursor).id; }

  /// The node at `path`, the siblings after it and all below them, in document order.
  std::vector<Path> pathsFrom(Path path, bool descend = true) {
    std::vector<Path> paths;
    for (; !path.empty() && path.back() < siblings(path).size(); ++path.back()) {
      paths.push_back(path);
      Path child = path;
      child.push_back(0);
      if (descend) std::ranges::copy(pathsFrom(child), std::back_inserter(paths));
    }
    return paths;
  }

  /// A failed search ends on the last node, or nowhere if it had to climb from there.
  ReportNodeId search(const std::vector<Path>& paths, auto matches) {
    if (paths.empty()) return 0;
    const auto hit =
        std::ranges::find_if(paths, [&](const Path& path) { return matches(at(path)); });
    cursor = hit != paths.end() ? *hit : paths.back();
    if (hit != paths.end()) return id();
    if (cursor.size() > paths.front().size()) cursor.clear();
    return 0;
  }

  void insert(Node node, ReportInsertMode mode) {
    if (top.empty()) {
      cursor = {0};
    } else if (mode == ReportInsertMode::below) {
      cursor.push_back(at(cursor).children.size());
    } else if (mode == ReportInsertMode::after) {
      ++cursor.back();
    }
    auto& level = siblings(cursor);
    level.insert(level.begin() + std::ptrdiff_t(cursor.back()), std::move(node));
  }

  ReportNodeId remove() {
    if (cursor.empty()) return 0;
    auto& level = siblings(cursor);
    level.erase(level.begin() + std::ptrdiff_t(cursor.back()));
    if (level.empty()) {
      cursor.pop_back();
    } else if (cursor.back() == level.size()) {
      --cursor.back();
    }
    return id();
  }

  static std::string text(const Path& path) {
    std::string result;
    for (const size_t index : path)
      result += (result.empty() ? "" : ".") + std::to_string(index + 1);
    return result;
  }
};

void applyRandomStep(ReportTree& tree, Model& model, std::mt19937& random) {
  const std::string name(1, char('A' + random() % 12));
  const std::vector<Model::Path> all = model.pathsFrom({0});
  const Model::Path somewhere = all.empty() ? Model::Path{0} : all[random() % all.size()];
  const auto hasName = [&](const Model::Node& node) { return node.name == name; };
  switch (random() % 10) {
    case 0: ASSERT_EQ(tree.removeContentItemAtCursor(), model.remove()); break;
    case 1: {
      const ReportNodeId id =
          all.empty() || random() % 3 == 0 ? UINT32_MAX : model.at(somewhere).id;
      ASSERT_EQ(tree.moveToNodeId(id),
                model.search(all, [&](auto& node) { return node.id == id; }));
      break;
    }
    case 2: {
      const bool descend = random() % 2 == 0;
      ASSERT_EQ(tree.moveToConcept(testCode(name), false, descend),
                model.search(model.pathsFrom(model.cursor, descend), hasName));
      break;
    }
    case 3: ASSERT_EQ(tree.moveToConcept(testCode(name)), model.search(all, hasName)); break;
    case 4: {
      if (all.empty()) break;
      ReportTreeCursor other(tree.rootNode());
      other.seekPosition(Model::text(somewhere));
      model.cursor = somewhere;
      ASSERT_EQ(tree.moveToNode(other.currentNode()), model.id());
      break;
    }
    case 5:
      model.cursor = all.empty() ? Model::Path() : somewhere;
      ASSERT_EQ(tree.moveToPosition(Model::text(somewhere)), model.id());
      break;
    default: {
      const auto mode = ReportInsertMode(random() % 3);
      const ReportNodeId id = tree.appendContentItem(Relation::root, Type::container, mode);
      ASSERT_EQ(id != 0, all.empty() || !model.cursor.empty());
      if (id == 0) break;
      ASSERT_GOOD(tree.contentItemAtCursor().assignConceptName(testCode(name)));
      model.insert({id, name, {}}, mode);
    }
  }
}

TEST(Tree, RandomEditsAndSearchesAgreeWithAPlainModel) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 random(seed);
    // A document type without a checker, so that the top level may grow too.
    ReportTree tree(ReportDocumentType{9});
    Model model;
    for (int count = 0; count < 200; ++count) {
      SCOPED_TRACE(concat("seed ", seed, ", step ", count).str());
      ASSERT_NO_FATAL_FAILURE(applyRandomStep(tree, model, random));
      PlainString position;
      ASSERT_EQ(ReportTreeCursor(tree).positionString(position), Model::text(model.cursor));
      ASSERT_EQ(tree.nodeId(), model.id());

      ReportTreeCursor walk(tree.rootNode());
      for (const Model::Path& path : model.pathsFrom({0})) {
        ASSERT_EQ(walk.nodeId(), model.at(path).id);
        ASSERT_EQ(ReportTreeCursor(walk).moveToPrevious(),
                  path.back() == 0 ? 0 : model.siblings(path)[path.back() - 1].id);
        walk.step();
      }
      ASSERT_EQ(walk.step(), 0U);
    }
  }
}

TEST(Tree, TheSearchForTheNextConceptStaysInItsScope) {
  LoggedReport report;
  ReportTree& tree = report.contentTree();
  report.addRoot();
  report.add("1", Relation::contains, Type::container, "Section");
  const ReportNodeId first = report.addText("1.1", Relation::contains, "a");
  const ReportNodeId second = report.addText("1.1", Relation::contains, "b");
  report.addText("1", Relation::contains, "c");

  tree.moveToPosition("1.1.1");
  EXPECT_EQ(tree.moveToConcept(testCode("Note"), false), first);
  EXPECT_EQ(tree.moveToNextConcept(testCode("Note")), second);
  EXPECT_EQ(tree.moveToNextConcept(testCode("Note")), 0U);
  for (const char* nowhere : {"0", "2", "1.3", "1.x", "1.", "1.4294967297"}) {
    EXPECT_EQ(tree.moveToPosition(nowhere), 0U) << nowhere;
  }
}

TEST(Tree, AGenericTreeOfAnyShapeIsDestroyedWithoutRecursion) {
  for (const auto mode : {ReportInsertMode::below, ReportInsertMode::after}) {
    ReportGenericTree tree;
    for (int count = 0; count < 300'000; ++count) {
      tree.insertNode(std::make_unique<ReportTreeNode>(), mode);
    }
    EXPECT_EQ(tree.insertNode(std::make_unique<ReportTreeNode>(), ReportInsertMode{3}), 0U);
  }
}

TEST(Tree, TheDeepestTreeCanBeReadBackAndOneLevelMoreIsRefused) {
  LoggedReport report;
  ReportTree& tree = report.contentTree();
  report.addRoot();
  const ReportNodeId target = report.addText("1", Relation::contains, "target");
  tree.moveToRoot();
  while (tree.appendContentItem(tree.depth() == 1 ? Relation::contains : Relation::inferredFrom,
                                Type::num, ReportInsertMode::below) != 0) {
    ASSERT_GOOD(tree.contentItemAtCursor().assignConceptName(testCode("Size")));
    ASSERT_GOOD(tree.contentItemAtCursor().assignNumericValue({"1", testCode("Unit")}));
  }
  EXPECT_EQ(tree.depth(), 254U);
  EXPECT_EQ(tree.appendReference(Relation::inferredFrom, target), 0U);

  DcmDataset written = datasetOf(report);
  DcmDataset decoded;
  ASSERT_GOOD(readFromBytes(decoded, bytesWrittenBy(written)));
  ASSERT_GOOD(report.readDataset(decoded));
  EXPECT_THAT(xmlOf(report), HasSubstr("</report>"));
  EXPECT_THAT(htmlOf(report), HasSubstr("Annex 251"));

  DcmItem* item = &contentItemOf(decoded, {2});
  for (int depth = 2; depth <= 254; ++depth)
    item = &contentItemOf(*item, {1});
  ASSERT_GOOD(item->setElementString(tag::RelationshipType, "HAS CONCEPT MOD"));
  ASSERT_GOOD(item->setElementString(tag::ValueType, "TEXT"));
  EXPECT_EQ(report.readDataset(decoded), ReportCondInvalidDocumentTree);
}

}  // namespace
}  // namespace zolpren::test
