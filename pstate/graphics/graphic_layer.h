#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pstate/common/sequence_list.h"

namespace zolpren {

class ActivationLayerList;
class GraphicAnnotationList;

/// A named layer on which annotations, overlays and curves are drawn (PS3.3 C.10.7). They refer to
/// it by its name alone.
class GraphicLayerItem : public LoggingObject {
 public:
  StatusCondition readFromItem(const DcmItem& item);
  StatusCondition writeToItem(DcmItem& item) const;

  std::string_view name() const { return graphicLayer_.text(); }
  std::string_view description() const { return graphicLayerDescription_.text(); }

  /// Lower orders are drawn first. 0 when it cannot be read.
  int32_t order() const { return s32OrZero(graphicLayerOrder_); }

  void assignName(std::string_view newName);
  void assignOrder(int32_t newOrder);
  void assignDescription(std::string_view newDescription);

  bool hasRecommendedDisplayValue() const;

  /// Each falls back on the other kind of value. With neither: `DcmCondIllegalCall`, and zeros.
  StatusCondition recommendedGray(uint16_t& gray) const;
  StatusCondition recommendedRGB(uint16_t& red, uint16_t& green, uint16_t& blue) const;

  void assignRecommendedGray(uint16_t gray);
  void assignRecommendedRGB(uint16_t red, uint16_t green, uint16_t blue);
  void removeRecommendedDisplayValue(bool rgb, bool gray);

 private:
  static AttributeTable<GraphicLayerItem> attributes();

  DcmCodeStringElement graphicLayer_{tag::GraphicLayer};
  DcmIntegerStringElement graphicLayerOrder_{tag::GraphicLayerOrder};
  DcmUShortElement grayValue_{tag::GraphicLayerRecommendedDisplayGrayscaleValue};
  DcmUShortElement rgbValue_{tag::GraphicLayerRecommendedDisplayRGBValue};
  DcmLongStringElement graphicLayerDescription_{tag::GraphicLayerDescription};
};

/// The layers of a presentation state, addressed by their position in the list. A position past the
/// end gives null, an empty text, false or `DcmCondIllegalCall`.
///
/// Adding and renaming refuse an empty name and one that any layer bears. Renaming and removing do
/// not touch what refers to the layer.
class GraphicLayerList : public SequenceList<GraphicLayerItem> {
 public:
  static constexpr int32_t kNoLayer = -1;

  GraphicLayerList() : SequenceList(tag::GraphicLayerSequence, WhenEmpty::writeNothing) {}

  size_t layerCount() const { return size(); }
  GraphicLayerItem* layerAt(size_t index) { return itemAt(index); }
  const GraphicLayerItem* layerAt(size_t index) const { return itemAt(index); }

  /// `kNoLayer` when no layer has exactly that name.
  int32_t indexOfLayer(std::string_view name) const;

  StatusCondition addLayer(std::string_view name, int32_t order, std::string_view description = {});

  /// Renumbers the layers, and adds one in front of them all.
  StatusCondition appendLayer(std::string_view name, std::string_view description = {});

  StatusCondition renameLayer(size_t index, std::string_view name);
  StatusCondition removeLayer(size_t index);
  void dropUnusedLayers(const ActivationLayerList& activations,
                        const GraphicAnnotationList& annotations);

  /// Sorts the list by order, keeping ties as they are, and numbers it from `firstOrder`.
  void renumberLayers(int32_t firstOrder = 1);

  /// These renumber the list, and make the layer its last, or its first.
  StatusCondition moveToFront(size_t index);
  StatusCondition moveToBack(size_t index);

  /// Exchanges the orders of two layers, but not their positions.
  StatusCondition exchangeLayers(size_t first, size_t second);

  // The operations of one layer.

  std::string_view layerName(size_t index) const;
  std::string_view layerDescription(size_t index) const;
  StatusCondition assignLayerDescription(size_t index, std::string_view description);
  bool hasRecommendedDisplayValue(size_t index) const;
  StatusCondition recommendedGray(size_t index, uint16_t& gray) const;
  StatusCondition recommendedRGB(size_t index, uint16_t& red, uint16_t& green,
                                 uint16_t& blue) const;
  StatusCondition assignRecommendedGray(size_t index, uint16_t gray);
  StatusCondition assignRecommendedRGB(size_t index, uint16_t red, uint16_t green, uint16_t blue);
  void removeRecommendedDisplayValue(size_t index, bool rgb, bool gray);

 private:
  bool isFreeName(std::string_view name) const;
  int32_t nextOrder() const { return static_cast<int32_t>(size() + 1); }
};

}  // namespace zolpren
