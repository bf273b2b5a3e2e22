/*
 * Keeps the graphic layers of a presentation state: reads and writes their attributes, and adds,
 * renames, reorders and drops layers. The order number stored in a layer is separate from its
 * position in the list, and renumberLayers brings the two into line by sorting and then numbering
 * consecutively. Appending a layer and moving one to the front or back rely on that step, so they
 * can change the indexes of other layers. An index without a layer changes nothing.
 */
#include "pstate/graphics/graphic_layer.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "pstate/common/attribute_checker.h"
#include "pstate/graphics/activation_layer.h"
#include "pstate/graphics/graphic_annotation.h"

namespace zolpren {
namespace {

constexpr uint32_t kChannels = 3;

/// With the weights of ITU-R BT.601, truncated.
uint16_t luminance(uint16_t red, uint16_t green, uint16_t blue) {
  // The weights add up to 1, so the result fits 16 bits. Red 100, green 150 and blue 200 give 29.9
  // + 88.05 + 22.8 = 140.75, which becomes 140.
  return static_cast<uint16_t>(0.299 * red + 0.587 * green + 0.114 * blue);
}

}  // namespace

AttributeTable<GraphicLayerItem> GraphicLayerItem::attributes() {
  using Self = GraphicLayerItem;
  // One table serves both reading and writing, so a new attribute needs a row here. The name and
  // the order are the two that readFromItem requires; the others are optional.
  static constexpr Attribute<Self> kRows[] = {
      always<&Self::graphicLayer_>,
      always<&Self::graphicLayerOrder_>,
      ifSet<&Self::grayValue_>,
      ifSet<&Self::rgbValue_>,
      ifSet<&Self::graphicLayerDescription_>,
  };
  return AttributeTable<Self>(kRows);
}

StatusCondition GraphicLayerItem::readFromItem(const DcmItem& item) {
  AttributeChecker check(log(), "presentation state contains a graphic layer SQ item with ");
  check.include(attributes().read(*this, item));
  check.require(graphicLayer_, "graphicLayer");
  check.require(graphicLayerOrder_, "graphicLayerOrder");
  check.allow(grayValue_, "graphicLayerRecommendedDisplayGrayscaleValue");
  check.allow(rgbValue_, "graphicLayerRecommendedDisplayRGBValue", kChannels);
  check.limit(graphicLayerDescription_, "graphicLayerDescription");
  return check.result();
}

StatusCondition GraphicLayerItem::writeToItem(DcmItem& item) const {
  return attributes().write(*this, item);
}

void GraphicLayerItem::assignName(std::string_view newName) {
  graphicLayer_.setValueText(newName).ignore();
}

// The order is stored as decimal text, so the number is converted first.
void GraphicLayerItem::assignOrder(int32_t newOrder) {
  graphicLayerOrder_.setValueText(concat(newOrder)).ignore();
}

void GraphicLayerItem::assignDescription(std::string_view newDescription) {
  graphicLayerDescription_.setValueText(newDescription).ignore();
}

// An RGB value with fewer than three channels counts as none.
bool GraphicLayerItem::hasRecommendedDisplayValue() const {
  return hasValues(grayValue_, 1) || hasValues(rgbValue_, kChannels);
}

StatusCondition GraphicLayerItem::recommendedGray(uint16_t& gray) const {
  // Set first so that the caller gets 0 when neither value is present. A stored gray value wins
  // over one computed from RGB.
  gray = 0;
  if (hasValues(grayValue_, 1)) return grayValue_.getValueU16(gray);
  if (!hasValues(rgbValue_, kChannels)) return DcmCondIllegalCall;
  gray = luminance(u16OrZero(rgbValue_, 0), u16OrZero(rgbValue_, 1), u16OrZero(rgbValue_, 2));
  return StatusNormal;
}

StatusCondition GraphicLayerItem::recommendedRGB(uint16_t& red, uint16_t& green,
                                                 uint16_t& blue) const {
  if (!hasValues(rgbValue_, kChannels)) {
    // Without a full RGB value the gray one is used for all channels, so gray 300 gives 300, 300,
    // 300. If there is no gray value either, all three are 0 and the condition is bad.
    StatusCondition result = recommendedGray(red);
    green = red;
    blue = red;
    return result;
  }
  red = u16OrZero(rgbValue_, 0);
  green = u16OrZero(rgbValue_, 1);
  blue = u16OrZero(rgbValue_, 2);
  return StatusNormal;
}

// Leaves an RGB value in place. A layer may hold both, and then recommendedRGB still returns the
// stored colour, not this gray.
void GraphicLayerItem::assignRecommendedGray(uint16_t gray) {
  assignOnlyValue(grayValue_, gray).ignore();
}

void GraphicLayerItem::assignRecommendedRGB(uint16_t red, uint16_t green, uint16_t blue) {
  rgbValue_.setArrayU16(std::array{red, green, blue}).ignore();
}

// Removing just one of the two does not leave the layer without a recommendation if the other is
// set, as each getter falls back on the other value.
void GraphicLayerItem::removeRecommendedDisplayValue(bool rgb, bool gray) {
  if (rgb) makeAllEmpty(rgbValue_);
  if (gray) makeAllEmpty(grayValue_);
}

int32_t GraphicLayerList::indexOfLayer(std::string_view name) const {
  // An unnamed layer and an index past the end both read as an empty name, so an empty name must
  // never match. If several layers share a name, the first is found.
  if (name.empty()) return kNoLayer;
  for (size_t index = 0; index < size(); ++index) {
    if (layerName(index) == name) return static_cast<int32_t>(index);
  }
  return kNoLayer;
}

bool GraphicLayerList::isFreeName(std::string_view name) const {
  return !name.empty() && indexOfLayer(name) == kNoLayer;
}

// Takes the order as given, even if another layer has it, and adds the layer at the end of the
// list whatever its order.
StatusCondition GraphicLayerList::addLayer(std::string_view name, int32_t order,
                                           std::string_view description) {
  if (!isFreeName(name)) return DcmCondIllegalCall;
  GraphicLayerItem& layer = append();
  layer.assignName(name);
  layer.assignOrder(order);
  layer.assignDescription(description);
  return StatusNormal;
}

StatusCondition GraphicLayerList::appendLayer(std::string_view name, std::string_view description) {
  // Done before the name is checked, so the list is sorted and renumbered even when addLayer then
  // refuses the name.
  renumberLayers();
  return addLayer(name, nextOrder(), description);
}

StatusCondition GraphicLayerList::renameLayer(size_t index, std::string_view name) {
  GraphicLayerItem* layer = layerAt(index);
  // The layer's own present name is not free, so renaming a layer to the name it has is refused
  // too.
  if (!layer || !isFreeName(name)) return DcmCondIllegalCall;
  layer->assignName(name);
  return StatusNormal;
}

// Activations and annotations that name the layer are not changed, and the remaining layers keep
// their order numbers.
StatusCondition GraphicLayerList::removeLayer(size_t index) {
  return take(index) ? StatusNormal : DcmCondIllegalCall;
}

void GraphicLayerList::dropUnusedLayers(const ActivationLayerList& activations,
                                        const GraphicAnnotationList& annotations) {
  // Holds views into the annotations, which must stay unchanged while the set is in use. An
  // annotation without objects still keeps its layer, so dropEmptyAnnotations has to run first if
  // such layers are to go.
  std::unordered_set<std::string_view> annotated;
  for (const GraphicAnnotationItem& annotation : annotations) {
    if (!annotation.layer().empty()) annotated.insert(annotation.layer());
  }
  removeIf([&](const GraphicLayerItem& layer) {
    return !activations.usesLayer(layer.name()) && !annotated.contains(layer.name());
  });
}

void GraphicLayerList::renumberLayers(int32_t firstOrder) {
  // Stable, so layers with equal orders keep their relative position. Layers A, B and C with
  // orders 5, 2 and 5 become B, A, C, numbered 1, 2, 3 when the first order is 1.
  std::ranges::stable_sort(items(), {}, [](const auto& layer) { return layer->order(); });
  // Wider than the stored order, so that the increment after a layer numbered with the largest
  // 32-bit value does not overflow.
  int64_t order = firstOrder;
  for (GraphicLayerItem& layer : *this) {
    layer.assignOrder(static_cast<int32_t>(order++));
  }
}

StatusCondition GraphicLayerList::moveToFront(size_t index) {
  // Taken out before the renumbering, because sorting could put another layer at this index, and
  // because the others must be numbered without a gap.
  std::unique_ptr<GraphicLayerItem> layer = take(index);
  if (!layer) return DcmCondIllegalCall;
  renumberLayers();
  layer->assignOrder(nextOrder());
  append(std::move(layer));
  return StatusNormal;
}

StatusCondition GraphicLayerList::moveToBack(size_t index) {
  std::unique_ptr<GraphicLayerItem> layer = take(index);
  if (!layer) return DcmCondIllegalCall;
  // Leaves 1 free for the moved layer. Moving C back in A, B, C numbers A and B 2 and 3, and C
  // goes in front of them with 1, so positions and orders agree again.
  renumberLayers(2);
  layer->assignOrder(1);
  items().insert(items().begin(), std::move(layer));
  return StatusNormal;
}

// Exchanges the order numbers, not the positions, so both indexes stay valid until the next
// renumbering sorts the list. Equal indexes succeed at once, without a check that the layer
// exists.
StatusCondition GraphicLayerList::exchangeLayers(size_t first, size_t second) {
  if (first == second) return StatusNormal;
  GraphicLayerItem* firstLayer = layerAt(first);
  GraphicLayerItem* secondLayer = layerAt(second);
  if (!firstLayer || !secondLayer) return DcmCondIllegalCall;

  const int32_t firstOrder = firstLayer->order();
  const int32_t secondOrder = secondLayer->order();
  if (firstOrder != secondOrder) {
    firstLayer->assignOrder(secondOrder);
    secondLayer->assignOrder(firstOrder);
  }
  return StatusNormal;
}

// An index past the end gives an empty name, the same as a layer without a name.
std::string_view GraphicLayerList::layerName(size_t index) const {
  const GraphicLayerItem* layer = layerAt(index);
  return layer ? layer->name() : std::string_view();
}

std::string_view GraphicLayerList::layerDescription(size_t index) const {
  const GraphicLayerItem* layer = layerAt(index);
  return layer ? layer->description() : std::string_view();
}

StatusCondition GraphicLayerList::assignLayerDescription(size_t index,
                                                         std::string_view description) {
  GraphicLayerItem* layer = layerAt(index);
  if (!layer) return DcmCondIllegalCall;
  layer->assignDescription(description);
  return StatusNormal;
}

bool GraphicLayerList::hasRecommendedDisplayValue(size_t index) const {
  const GraphicLayerItem* layer = layerAt(index);
  return layer && layer->hasRecommendedDisplayValue();
}

// An index past the end leaves gray untouched, whereas a layer without a value sets it to 0. Both
// give the same condition, so hasRecommendedDisplayValue does not tell them apart either.
StatusCondition GraphicLayerList::recommendedGray(size_t index, uint16_t& gray) const {
  const GraphicLayerItem* layer = layerAt(index);
  if (!layer) return DcmCondIllegalCall;
  return layer->recommendedGray(gray);
}

StatusCondition GraphicLayerList::recommendedRGB(size_t index, uint16_t& red, uint16_t& green,
                                                 uint16_t& blue) const {
  const GraphicLayerItem* layer = layerAt(index);
  if (!layer) return DcmCondIllegalCall;
  return layer->recommendedRGB(red, green, blue);
}

// A normal result means that the layer exists; whether the element accepted the value is not
// reported.
StatusCondition GraphicLayerList::assignRecommendedGray(size_t index, uint16_t gray) {
  GraphicLayerItem* layer = layerAt(index);
  if (!layer) return DcmCondIllegalCall;
  layer->assignRecommendedGray(gray);
  return StatusNormal;
}

StatusCondition GraphicLayerList::assignRecommendedRGB(size_t index, uint16_t red, uint16_t green,
                                                       uint16_t blue) {
  GraphicLayerItem* layer = layerAt(index);
  if (!layer) return DcmCondIllegalCall;
  layer->assignRecommendedRGB(red, green, blue);
  return StatusNormal;
}

// Nothing is reported for an index past the end, which is simply ignored.
void GraphicLayerList::removeRecommendedDisplayValue(size_t index, bool rgb, bool gray) {
  if (GraphicLayerItem* layer = layerAt(index)) layer->removeRecommendedDisplayValue(rgb, gray);
}

}  // namespace zolpren
