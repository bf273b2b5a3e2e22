// The content tree as a dataset, as text, as XML and as HTML.

#include <ostream>

#include "data/dict/tags.h"
#include "report/document/report_tree.h"
#include "report/document/tree_walk.h"
#include "report/types/attributes.h"
#include "report/types/conditions.h"
#include "report/types/flags.h"
#include "report/types/messages.h"
#include "report/types/terms.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

// Without positions the indent shows the depth: the root at depth 1 gets none, an item at depth 3
// gets 2 * (3 - 1) = 4 spaces. The count relies on depths starting at 1.
StatusCondition printLine(std::ostream& stream, const ReportTreeCursor& cursor, uint32_t flags) {
  if (PlainString position; hasFlags(flags, report_print::positions)) {
    stream << cursor.positionString(position) << "  ";
  } else {
    stream << std::string(2 * (cursor.depth() - 1), ' ');
  }
  const ReportContentNode& node = *contentNode(cursor.currentNode());
  // The status is held back until the line is complete, so an item that fails to print still gets
  // its closing bracket and line break before `printText` stops.
  StatusCondition result = node.printText(stream << '<', flags);
  stream << '>';
  PlainString identifier;
  PlainString resource;
  if (hasFlags(flags, report_print::templateIdentification) &&
      node.templateIdentification(identifier, resource).good() && !identifier.empty()) {
    stream << "  # TID " << identifier << " (" << resource << ')';
  }
  stream << '\n';
  return result;
}

}  // namespace

StatusCondition ReportTree::beginReading(ReportDocumentType type) {
  // Empties the tree, so content from before is gone even if the reading fails later. The warnings
  // below do not stop the reading.
  RETURN_IF_BAD(assignDocumentType(type));
  if (!checker_) {
    printWarningMessage(log_, "Check for relationship content constraints not yet supported");
  } else if (checker_->requiresTemplate()) {
    printWarningMessage(log_, "Check for template constraints not yet supported");
  }
  return StatusNormal;
}

StatusCondition ReportTree::rejectRoot() const {
  printErrorMessage(log_, "Root content item should always be a CONTAINER");
  return ReportCondInvalidDocumentTree;
}

StatusCondition ReportTree::readDataset(const DcmItem& dataset, ReportDocumentType type,
                                        uint32_t flags) {
  RETURN_IF_BAD(beginReading(type));
  if (hasFlags(flags, report_read::showProgress)) {
    printPlainMessage(log_, "Processing content item 1");
  }
  PlainString term;
  if (fetchAndVerifyValueString(dataset, tag::ValueType, term, "1", "1", log_).bad()) {
    printErrorMessage(log_, "ValueType attribute for root content item is missing");
    return ReportCondMandatoryAttributeMissing;
  }
  // Returns 0 for anything but a CONTAINER. Only after it succeeds is there a `root()` to read
  // into.
  if (appendContentItem(ReportRelationshipType::root, valueTypeOfTerm(term)) == 0) {
    return rejectRoot();
  }
  StatusCondition result = root()->readDataset(dataset, checker_.get(), flags, log_);
  // Targets are looked up by position here, which needs the items to be in the tree already. It
  // also runs after a failed read, because the items read so far stay.
  resolveReferences(/*updatePositions=*/false, /*updateNodeIds=*/true).ignore();
  return result;
}

StatusCondition ReportTree::writeDataset(DcmItem& dataset, DcmNodeStack* markedItems) {
  if (!checkValidity()) return ReportCondInvalidDocumentTree;
  // Insertions and removals shift positions, so they are derived again from the target IDs before
  // writing. A dangling reference loses its position.
  resolveReferences(/*updatePositions=*/true).ignore();
  return root()->writeDataset(dataset, markedItems, log_);
}

StatusCondition ReportTree::printText(std::ostream& stream, uint32_t flags) {
  if (!checkValidity()) return ReportCondInvalidDocumentTree;
  resolveReferences(/*updatePositions=*/true).ignore();
  ReportTreeCursor cursor(rootNode());
  do {
    RETURN_IF_BAD(printLine(stream, cursor, flags));
  } while (cursor.step() != 0);
  return StatusNormal;
}

StatusCondition ReportTree::exportXml(std::ostream& stream, uint32_t flags) {
  if (!checkValidity()) return ReportCondInvalidDocumentTree;
  // With neither flag a dangling reference keeps its stored ID and position, while one that is
  // found still gets its current position.
  resolveReferences().ignore();
  return root()->exportXml(stream, flags, log_);
}

StatusCondition ReportTree::exportHtml(std::ostream& page, std::ostream& annex, uint32_t flags) {
  if (!checkValidity()) return ReportCondInvalidDocumentTree;
  resolveReferences().ignore();
  // Annexes are numbered from 1 in each export. The `layoutState` bits are cleared so that a
  // caller cannot preset them for the root.
  uint32_t annexNumber = 1;
  return root()->exportHtml(page, annex, /*level=*/1, annexNumber,
                            flags & ~report_html::layoutState, log_);
}

}  // namespace zolpren
