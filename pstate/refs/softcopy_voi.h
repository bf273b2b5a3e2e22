#pragma once

#include <cstdint>
#include <string_view>

#include "pstate/lut/lut_elements.h"
#include "pstate/refs/scoped_list.h"

namespace zolpren {

/// Which VOI of an image a derived presentation state takes when the image has both kinds.
enum class VoiActivationMode : int32_t { voiNone = 0, voiPreferWindow = 1, voiPreferLut = 2 };

/// Refuses a width below 1, or one that is not a number, with a message and `DcmCondIllegalCall`.
/// Ask before `itemForImage`, which would otherwise leave an item without a VOI behind.
StatusCondition checkWindowWidth(double width, const LogSettings& log);

/// The window or the VOI LUT of some images (PS3.3 C.11.8). A new item is a window without values.
class SoftcopyVoiItem : public ScopedItem {
 public:
  StatusCondition readFromItem(const DcmItem& item);
  StatusCondition writeToItem(DcmItem& item) const;

  bool usesLut() const { return useLUT_; }
  const DcmUShortElement& lutDescriptor() const { return voiLut_.descriptor; }
  const DcmUShortElement& lutData() const { return voiLut_.data; }

  /// The explanation of the LUT or of the window.
  std::string_view voiDescriptionText() const;

  /// A failure, `DcmCondIllegalCall` for a LUT, leaves the output alone.
  StatusCondition windowWidthValue(double& width) const;
  StatusCondition windowCenterValue(double& center) const;

  /// Each replaces the other kind of VOI, and changes nothing when it fails. A window is stored,
  /// and so rendered, with six significant digits.
  StatusCondition assignVoiWindow(double center, double width, std::string_view description = {});
  StatusCondition assignVoiLut(const DcmElement& descriptor, const DcmElement& data,
                               const DcmElement& explanation);

 private:
  friend class SoftcopyVoiList;

  struct Window {
    static AttributeTable<Window> attributes();

    DcmDecimalStringElement windowCenter{tag::WindowCenter};
    DcmDecimalStringElement windowWidth{tag::WindowWidth};
    DcmLongStringElement windowCenterWidthExplanation{tag::WindowCenterWidthExplanation};
  };

  StatusCondition checkConsistency() const;
  StatusCondition windowValue(const DcmElement& element, double& value) const;

  bool useLUT_ = false;
  LutElements voiLut_;
  Window window_;
};

class SoftcopyVoiList : public ScopedList<SoftcopyVoiItem> {
 public:
  SoftcopyVoiList() : ScopedList(tag::SoftcopyVOILUTSequence, WhenEmpty::writeNothing) {}

  /// Null when no item applies.
  const SoftcopyVoiItem* findItemForImage(std::string_view instanceUID, uint32_t frame) const {
    return findForImage(instanceUID, frame);
  }

  /// Takes over the first window or the first VOI LUT of `image`, for all its frames. An empty
  /// VOILUTSequence is `DcmCondTagNotFound`.
  StatusCondition createFromImage(const DcmItem& image, const ReferencedSeriesList& allSeries,
                                  std::string_view classUID, std::string_view instanceUID,
                                  VoiActivationMode mode);
};

}  // namespace zolpren
