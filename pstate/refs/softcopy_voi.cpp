/*
 * Holds the VOI transformation of a presentation state item either as a window or as a lookup
 * table, with `useLUT_` telling which one is in force. Reading derives that flag from the data,
 * and the assign methods set it while clearing the other form. Writing and the value getters
 * follow the flag alone. `createFromImage` takes a window or table from an image's own dataset and
 * stores it in the list item that applies to exactly that image.
 */
#include "pstate/refs/softcopy_voi.h"

#include <utility>

#include "pstate/common/attribute_checker.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

StatusCondition setWindowNumber(DcmElement& element, double value) {
  return element.setValueText(FileAndTextUtil::ftoa(value, float_format::upperCase));
}

}  // namespace

StatusCondition checkWindowWidth(double width, const LogSettings& log) {
  // A width of exactly 1 passes and 0.99 does not. NaN is refused too, since every comparison with
  // it is false.
  if (width >= 1.0) return StatusNormal;
  log.print("Error: Window Width < 1 not allowed.");
  return DcmCondIllegalCall;
}

AttributeTable<SoftcopyVoiItem::Window> SoftcopyVoiItem::Window::attributes() {
  static constexpr Attribute<Window> kRows[] = {
      always<&Window::windowCenter>,
      always<&Window::windowWidth>,
      ifSet<&Window::windowCenterWidthExplanation>,
  };
  return AttributeTable<Window>(kRows);
}

StatusCondition SoftcopyVoiItem::readFromItem(const DcmItem& item) {
  RETURN_IF_BAD(Window::attributes().read(window_, item));
  const StatusCondition lutRead =
      voiLut_.readFromSequence(item, tag::VOILUTSequence, ItemCount::exactlyOne);
  if (lutRead == DcmCondTagNotFound) {
    log().print("Error: VOI LUT SQ does not have exactly one item in presentation state");
  }
  RETURN_IF_BAD(lutRead);
  RETURN_IF_BAD(readReferences(item));

  // The window center alone decides the form. The flag must be set before `checkConsistency`,
  // which tests the other elements against it.
  useLUT_ = window_.windowCenter.isEmpty();
  return checkConsistency();
}

// Expects exactly one form. A center without LUT data needs a width, LUT data without a center
// needs a descriptor, and both together or neither are errors.
StatusCondition SoftcopyVoiItem::checkConsistency() const {
  AttributeChecker check(log(), "", " in presentation state");
  if (!useLUT_) {
    check.require(window_.windowWidth, "windowCenter present but windowWidth");
    check.allow(window_.windowCenter, "windowCenter present but");
  }
  if (voiLut_.data.isEmpty()) {
    check.expect(!useLUT_, "neither VOI window nor LUT present");
  } else {
    check.expect(useLUT_, "both VOI window and LUT present");
    check.require(voiLut_.descriptor, "voiLUTData present but voiLUTDescriptor",
                  LutElements::kDescriptorValues);
  }
  return check.result();
}

StatusCondition SoftcopyVoiItem::writeToItem(DcmItem& item) const {
  // Only the form in force is written, so an item never puts out a window and a table together.
  RETURN_IF_BAD(useLUT_ ? voiLut_.writeAsSequence(item, tag::VOILUTSequence)
                        : Window::attributes().write(window_, item));
  return writeReferences(item);
}

std::string_view SoftcopyVoiItem::voiDescriptionText() const {
  return useLUT_ ? voiLut_.explanation.text() : window_.windowCenterWidthExplanation.text();
}

StatusCondition SoftcopyVoiItem::windowValue(const DcmElement& element, double& value) const {
  if (useLUT_) return DcmCondIllegalCall;
  // Read into a local first, so the caller's variable keeps its value when the conversion fails.
  double stored = 0;
  RETURN_IF_BAD(element.getValueF64(stored));
  value = stored;
  return StatusNormal;
}

StatusCondition SoftcopyVoiItem::windowWidthValue(double& width) const {
  return windowValue(window_.windowWidth, width);
}

StatusCondition SoftcopyVoiItem::windowCenterValue(double& center) const {
  return windowValue(window_.windowCenter, center);
}

StatusCondition SoftcopyVoiItem::assignVoiWindow(double center, double width,
                                                 std::string_view description) {
  RETURN_IF_BAD(checkWindowWidth(width, log()));
  // The new window is built aside and moved in only once all its parts are accepted. A failure up
  // to that point leaves the item with its former window or table.
  Window window;
  RETURN_IF_BAD(setWindowNumber(window.windowCenter, center));
  RETURN_IF_BAD(setWindowNumber(window.windowWidth, width));
  RETURN_IF_BAD(window.windowCenterWidthExplanation.setValueText(description));

  window_ = std::move(window);
  voiLut_.clear();
  useLUT_ = false;
  return StatusNormal;
}

StatusCondition SoftcopyVoiItem::assignVoiLut(const DcmElement& descriptor, const DcmElement& data,
                                              const DcmElement& explanation) {
  // The window is given up only after the table has been accepted; on failure the window and the
  // flag stay as they were.
  RETURN_IF_BAD(voiLut_.assign(descriptor, data, explanation));
  window_ = Window();
  useLUT_ = true;
  return StatusNormal;
}

StatusCondition SoftcopyVoiList::createFromImage(const DcmItem& image,
                                                 const ReferencedSeriesList& allSeries,
                                                 std::string_view classUID,
                                                 std::string_view instanceUID,
                                                 VoiActivationMode mode) {
  using enum VoiActivationMode;
  if (mode == voiNone) return StatusNormal;

  SoftcopyVoiItem::Window window;
  LutElements lut;
  RETURN_IF_BAD(SoftcopyVoiItem::Window::attributes().read(window, image));
  // An image may offer several VOI LUTs, whereas an item of the presentation state must have
  // exactly one.
  RETURN_IF_BAD(lut.readFromSequence(image, tag::VOILUTSequence, ItemCount::atLeastOne));
  const bool hasWindow = !window.windowCenter.isEmpty() && !window.windowWidth.isEmpty();
  const bool hasLut = lut.isComplete();

  // `itemForImage` can append an item and cut back the scope of others, so it is wrapped here and
  // called only once there is something to assign. The scope is the whole image; frame 1 serves to
  // look up the item now in force.
  const auto itemOfImage = [&]() -> SoftcopyVoiItem& {
    return itemForImage(allSeries, classUID, instanceUID, /*frame=*/1, /*numberOfFrames=*/1,
                        ImageApplicability::thisImage);
  };
  // The mode matters only when the image has both forms. With `voiPreferLut` and just a window,
  // `hasLut` is false and the window is used all the same.
  if (hasWindow && (mode == voiPreferWindow || !hasLut)) {
    double center = 0;
    double width = 0;
    RETURN_IF_BAD(window.windowCenter.getValueF64(center));
    RETURN_IF_BAD(window.windowWidth.getValueF64(width));
    // `assignVoiWindow` checks the width again, but by then the list has been changed. Failing
    // here leaves the list as it was.
    RETURN_IF_BAD(checkWindowWidth(width, log()));
    return itemOfImage().assignVoiWindow(center, width, window.windowCenterWidthExplanation.text());
  }
  if (hasLut && (mode == voiPreferLut || !hasWindow)) {
    return itemOfImage().assignVoiLut(lut.descriptor, lut.data, lut.explanation);
  }
  // An image with neither form is no error and adds no item.
  return StatusNormal;
}

}  // namespace zolpren
