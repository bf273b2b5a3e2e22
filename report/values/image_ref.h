#pragma once

#include "report/values/composite_ref.h"
#include "report/values/value_list.h"

namespace zolpren {

/// The value of an IMAGE item: an image, perhaps some of its frames only, and perhaps a grayscale
/// softcopy presentation state to show it with.
class ReportImageRef : public ReportCompositeRef {
 public:
  ReportImageRef() = default;
  ReportImageRef(std::string_view sopClassUID, std::string_view sopInstanceUID)
      : ReportCompositeRef(sopClassUID, sopInstanceUID) {}
  ReportImageRef(std::string_view sopClassUID, std::string_view sopInstanceUID,
                 std::string_view stateClassUID, std::string_view stateInstanceUID);
  ReportImageRef(const ReportCompositeRef& image, const ReportCompositeRef& presentationState);

  void reset() override;
  bool checkValidity() const override;
  /// False when there are frames to list and the flags ask for that.
  virtual bool isCompact(uint32_t htmlFlags) const;

  const ReportCompositeRef& presentationState() const { return presentationState_; }
  /// Accepts a blank reference, or a valid one to a grayscale softcopy presentation state.
  StatusCondition assignPresentationState(const ReportCompositeRef& reference);

  /// An empty list stands for all frames.
  ReportImageFrameList& frameList() { return frames_; }
  const ReportImageFrameList& frameList() const { return frames_; }
  bool isFrameReferenced(int32_t frame) const {
    return frames_.isEmpty() || frames_.contains(frame);
  }

  StatusCondition assignValue(const ReportImageRef& other);
  StatusCondition copyValueTo(ReportImageRef& target) const;

  StatusCondition printText(std::ostream& stream, uint32_t flags) const override;
  StatusCondition importXml(const ReportXmlDocument& document, ReportXmlCursor cursor) override;
  StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                            ConsoleStreams* log) const override;
  StatusCondition exportHtml(std::ostream& page, std::ostream& annex, uint32_t& annexNumber,
                             uint32_t flags, ConsoleStreams* log) const override;

 protected:
  StatusCondition readReferenceItem(const DcmItem& item, ConsoleStreams* log) override;
  StatusCondition writeReferenceItem(DcmItem& item, ConsoleStreams* log) const override;

  static bool checkPresentationState(const ReportCompositeRef& reference);

 private:
  ReportCompositeRef presentationState_;
  ReportImageFrameList frames_;
};

}  // namespace zolpren
