#pragma once

#include <cstdint>
#include <string_view>

#include "pstate/common/owned_list.h"
#include "pstate/lut/lut_elements.h"

/// The VOI transforms that an image brings along, for a viewer to offer.
namespace zolpren {

class SoftcopyVoiItem;

/// One pair of an image's WindowCenter and WindowWidth (PS3.3 C.11.2).
class ImageVoiWindow : public LoggingObject {
 public:
  void clear();

  /// Takes the values at `index`; a failure changes nothing. Without an explanation of its own the
  /// window gets one that states its numbers.
  StatusCondition readFromImage(uint32_t index, const DcmElement& centers, const DcmElement& widths,
                                const DcmElement* explanations = nullptr);

  double center() const { return voiCenter_; }
  double width() const { return voiWidth_; }
  std::string_view explanationText() const { return voiExplanation_; }

 private:
  double voiCenter_ = 0;
  double voiWidth_ = 0;
  PlainString voiExplanation_;
};

class ImageVoiWindowList : public OwnedList<ImageVoiWindow> {
 public:
  /// Appends the image's windows, leaving out those that are malformed.
  StatusCondition readFromImage(const DcmItem& image);
};

/// One item of an image's VOILUTSequence.
class ImageVoiLut : public LoggingObject {
 public:
  void clear() { table_.clear(); }

  /// An incomplete table is `DcmCondIllegalCall`. Without an explanation of its own the table gets
  /// one that states its size.
  StatusCondition readFromItem(const DcmItem& item);

  std::string_view explanationText() const { return table_.explanation.text(); }
  StatusCondition assignToVoiItem(SoftcopyVoiItem& item) const;

 private:
  LutElements table_;
};

class ImageVoiLutList : public OwnedList<ImageVoiLut> {
 public:
  /// Appends the image's tables, leaving out those that are malformed.
  StatusCondition readFromImage(const DcmItem& image);
};

}  // namespace zolpren
