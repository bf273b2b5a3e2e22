/*
 * Fills the tree from XML. `importXml` tries the nodes from the cursor onwards until one is
 * accepted as the root container, and lets that root import its content. `translateImportedIds`
 * then replaces the document's IDs in the references by the tree's own, which has to happen before
 * `resolveReferences` looks the targets up by node ID.
 */
#include <unordered_map>

#include "report/document/report_tree.h"
#include "report/document/tree_walk.h"
#include "report/nodes/by_reference_node.h"
#include "report/types/flags.h"
#include "report/types/messages.h"
#include "report/xmlread/xml_document.h"

namespace zolpren {

using namespace ReportTypes;

StatusCondition ReportTree::importXml(const ReportXmlDocument& document, ReportXmlCursor cursor,
                                      ReportDocumentType type, uint32_t flags) {
  // Tested before `beginReading`, so an invalid cursor leaves the present content alone.
  if (!cursor.isValid()) return rejectRoot();
  RETURN_IF_BAD(beginReading(type));
  for (; cursor.isValid(); cursor.gotoNext()) {
    const bool isEnclosed = hasFlags(flags, report_xml::templateEnclosesItem) &&
                            document.matchesNode(cursor, "template");
    const ReportXmlCursor item = isEnclosed ? cursor.childNode() : cursor;
    if (appendContentItem(ReportRelationshipType::root, document.valueTypeOfNode(item)) == 0) {
      continue;
    }
    if (isEnclosed && root()->importXmlTemplate(document, cursor).bad()) {
      printWarningMessage(log_, "Root content item has invalid/incomplete template identification");
    }
    StatusCondition result = root()->importXml(document, item, type, flags);
    translateImportedIds();
    resolveReferences(/*updatePositions=*/true).ignore();
    return result;
  }
  return rejectRoot();
}

void ReportTree::translateImportedIds() {
  // The first node with an imported ID wins over later duplicates. A reference to an ID that is
  // not in the map gets 0, the value that stands for no node.
  std::unordered_map<uint32_t, ReportNodeId> nodeIds;
  forEachContentNode(rootNode(), [&](ReportContentNode& node) {
    if (node.importedId() != 0) nodeIds.emplace(node.importedId(), node.nodeId());
  });
  forEachContentNode(rootNode(), [&](ReportContentNode& node) {
    if (auto* reference = dynamic_cast<ReportByReferenceNode*>(&node)) {
      reference->assignTarget(nodeIds[reference->targetNodeId()], {}, /*exists=*/false);
    }
  });
}

}  // namespace zolpren
