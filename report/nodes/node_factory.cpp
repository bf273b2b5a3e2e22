/*
 * Creates a content item for a value type by looking up a creator function in a table indexed by
 * the type's number.
 */
#include "report/nodes/by_reference_node.h"
#include "report/nodes/code_nodes.h"
#include "report/nodes/container_node.h"
#include "report/nodes/coordinate_nodes.h"
#include "report/nodes/object_nodes.h"
#include "report/nodes/string_nodes.h"

namespace zolpren {
namespace {

// Each instantiation has the same signature, whatever the node, which lets their addresses share
// one array.
template <typename Node>
std::unique_ptr<ReportContentNode> create(ReportRelationshipType relationship) {
  return std::make_unique<Node>(relationship);
}

/// In the order of `ReportValueType`, from `text` on.
constexpr decltype(&create<ReportTextNode>) kCreators[] = {
    create<ReportTextNode>,          create<ReportCodeNode>,       create<ReportNumNode>,
    create<ReportDateTimeNode>,      create<ReportDateNode>,       create<ReportTimeNode>,
    create<ReportUidRefNode>,        create<ReportPersonNameNode>, create<ReportSpatialCoordNode>,
    create<ReportTemporalCoordNode>, create<ReportCompositeNode>,  create<ReportImageNode>,
    create<ReportWaveformNode>,      create<ReportContainerNode>,  create<ReportByReferenceNode>,
};

}  // namespace

std::unique_ptr<ReportContentNode> ReportTypes::createContentNode(
    ReportRelationshipType relationship, ReportValueType type) {
  const auto number = static_cast<size_t>(type);
  // Number 0 has no creator, so number 1 uses entry 0 and number 15 the last entry, 14; 16 gives
  // null. A new value type needs its creator at the matching place.
  if (number == 0 || number > std::size(kCreators)) return nullptr;
  return kCreators[number - 1](relationship);
}

}  // namespace zolpren
