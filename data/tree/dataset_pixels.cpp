// The operations of a dataset on all its Pixel Data elements, those of icons included.

#include <algorithm>
#include <vector>

#include "data/dict/tags.h"
#include "data/tree/dataset.h"
#include "data/values/pixel/pixel_data_element.h"

namespace zolpren {
namespace {

/// Every node with the Pixel Data tag, last first; null for one of another class.
std::vector<DcmPixelDataElement*> pixelElementsOf(const DcmDataset& dataset) {
  DcmNodeStack found;
  // The status can be dropped because a search that finds nothing leaves the stack, and so the
  // list, empty.
  dataset.findAllElements(tag::PixelData, found).ignore();
  std::vector<DcmPixelDataElement*> elements;
  while (DcmNode* node = found.popNode()) {
    elements.push_back(nodeCast<DcmPixelDataElement>(node));
  }
  return elements;
}

}  // namespace

// The first loop only asks and the second one switches. A node of another class, or an element
// that cannot take the syntax, thus ends the call before anything has been changed.
StatusCondition DcmDataset::selectRepresentation(DcmXferSyntax xfer,
                                                 const DcmEncodingSettings* settings) {
  std::vector<DcmNodeStack> paths;
  DcmNodeStack path;
  path.pushNode(this);
  while (findTag(tag::PixelData, path, searchContinue).good()) {
    auto* pixels = nodeCast<DcmPixelDataElement>(path.topNode());
    if (pixels == nullptr || !pixels->canSelectRepresentation(xfer, settings)) {
      return DcmCondRepresentationFixed;
    }
    // A copy, because the search goes on in the same stack and each element later needs the path
    // that led to it.
    paths.push_back(path);
  }

  // Runs from the last element found to the first. A failure returns at once, and the elements
  // already handled keep their new representation.
  for (; !paths.empty(); paths.pop_back()) {
    auto* pixels = nodeCast<DcmPixelDataElement>(paths.back().topNode());
    RETURN_IF_BAD(pixels->selectRepresentation(xfer, settings, paths.back()));
  }
  return record(StatusNormal);
}

bool DcmDataset::holdsRepresentation(DcmXferSyntax xfer,
                                     const DcmEncodingSettings* settings) const {
  // A dataset without Pixel Data gives true for any syntax, as all_of does for an empty list; a
  // node of another class gives false.
  return std::ranges::all_of(pixelElementsOf(*this), [&](const DcmPixelDataElement* pixels) {
    return pixels != nullptr && pixels->holdsRepresentation(xfer, settings);
  });
}

void DcmDataset::keepOnlyCurrentRepresentations() {
  for (DcmPixelDataElement* pixels : pixelElementsOf(*this)) {
    if (pixels != nullptr) {
      pixels->keepOnlyCurrentRepresentation();
    }
  }
}

void DcmDataset::keepOnlyOriginalRepresentations() {
  for (DcmPixelDataElement* pixels : pixelElementsOf(*this)) {
    if (pixels != nullptr) {
      pixels->keepOnlyOriginalRepresentation();
    }
  }
}

}  // namespace zolpren
