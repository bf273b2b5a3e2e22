#pragma once

#include "report/values/composite_ref.h"
#include "report/values/value_list.h"

namespace zolpren {

/// The value of a WAVEFORM item: an object of a waveform storage class, and perhaps some of its
/// channels only.
class ReportWaveformRef : public ReportCompositeRef {
 public:
  ReportWaveformRef() = default;
  ReportWaveformRef(std::string_view sopClassUID, std::string_view sopInstanceUID);

  void reset() override;
  /// False when there are channels to list and the flags ask for that.
  virtual bool isCompact(uint32_t htmlFlags) const;

  /// An empty list stands for all channels.
  ReportWaveformChannelList& channelList() { return channels_; }
  const ReportWaveformChannelList& channelList() const { return channels_; }
  bool isChannelReferenced(uint16_t multiplexGroup, uint16_t channel) const;

  StatusCondition assignValue(const ReportWaveformRef& other);
  StatusCondition copyValueTo(ReportWaveformRef& target) const;

  StatusCondition printText(std::ostream& stream, uint32_t flags) const override;
  StatusCondition importXml(const ReportXmlDocument& document, ReportXmlCursor cursor) override;
  StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                            ConsoleStreams* log) const override;
  StatusCondition exportHtml(std::ostream& page, std::ostream& annex, uint32_t& annexNumber,
                             uint32_t flags, ConsoleStreams* log) const override;

 protected:
  StatusCondition readReferenceItem(const DcmItem& item, ConsoleStreams* log) override;
  StatusCondition writeReferenceItem(DcmItem& item, ConsoleStreams* log) const override;
  bool isAcceptedSOPClassUID(std::string_view uid) const override;

 private:
  ReportWaveformChannelList channels_;
};

}  // namespace zolpren
