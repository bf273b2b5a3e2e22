#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>

#include "net/dimse/receive.h"
#include "pstate/common/log_settings.h"

namespace zolpren {

/// Receives what a printer reports of its own accord, such as running out of film.
class PrintEventHandler {
 public:
  virtual ~PrintEventHandler() = default;

  /// Returns the status of the response. The datasets may be null, and last only for the call.
  virtual uint16_t handleEventReport(const NEventReportRQ& event, const DcmDataset* information,
                                     const DcmDataset* statusDetail) = 0;
};

/// The service user's end of one association with a printer. Destroying it aborts the association.
///
/// A request waits for its response, and answers the events that come before it. It succeeds when
/// a response has arrived, whatever that says, and only then sets `status` and `reply`; the latter
/// is null when no dataset came. After a failure on the wire, drop the association. A printer that
/// takes nothing, or sends nothing, for the association's time-out of 30 seconds fails the request
/// with `DimseCondSendFailed`, whose text names `DulCondWriteTimeout`, or, in blocking mode,
/// `DimseCondNoDataAvailable`. In blocking mode that, and a PDU that the printer begins but does
/// not finish within the time-out, abort the association and close the connection at once, so that
/// the request returns after about one time-out; the text then says which of the two happened.
///
/// Nothing is sent without an association (`DimseCondIllegalAssociation`), without a class UID
/// (`DimseCondNullKey`), for a class that the printer did not accept
/// (`DimseCondNoValidPresentationContextId`), or with a UID that is too long
/// (`DcmCondIllegalCall`).
class PrintAssociationClient : public LoggingObject {
 public:
  PrintAssociationClient() = default;
  PrintAssociationClient(const PrintAssociationClient&) = delete;
  PrintAssociationClient& operator=(const PrintAssociationClient&) = delete;
  ~PrintAssociationClient() override;

  /// Borrowed. Without one, every event is answered with success.
  void setEventHandler(PrintEventHandler* handler) { eventHandler_ = handler; }
  /// The time-out, in seconds, applies only without blocking; with blocking, the association's
  /// time-out bounds each wait.
  void setBlockMode(DimseBlockingMode mode) { blockMode_ = mode; }
  void setTimeout(int32_t seconds) { timeout_ = seconds; }
  /// Borrowed. It receives a description of every message.
  void setDumpStream(std::ostream* stream) { dumpStream_ = stream; }

  /// Asks for Basic Grayscale Print Management, which the printer must accept, and for the two
  /// optional classes. A `secureLayer` must outlive the association; null is plain TCP. A failure
  /// leaves the client as it was.
  StatusCondition openAssociation(DcmTransportLayer* secureLayer, std::string_view ownAETitle,
                                  std::string_view peerAETitle, std::string_view peerHost,
                                  uint16_t peerPort, int32_t maxReceivePDUSize,
                                  bool proposePresentationLut, bool proposeAnnotationBox,
                                  bool implicitOnly);

  /// Release and abort. Whatever the result, there is no association afterwards.
  StatusCondition closeAssociation();
  StatusCondition dropAssociation(DulAbortClose close = DulAbortClose::afterPeer);

  /// 0 when there is no accepted context for the class.
  uint8_t contextIdFor(std::string_view classUID) const;
  bool peerAcceptedPresentationLut() const;
  bool peerAcceptedAnnotationBox() const;

  /// An empty `instanceUID` leaves the choice to the printer. It becomes the one in the response.
  StatusCondition sendCreate(std::string_view classUID, PlainString& instanceUID,
                             DcmDataset* attributes, uint16_t& status,
                             std::unique_ptr<DcmDataset>& reply);

  StatusCondition sendSet(std::string_view classUID, std::string_view instanceUID,
                          DcmDataset& modifications, uint16_t& status,
                          std::unique_ptr<DcmDataset>& reply);

  /// `attributeList` has group and element of each tag in turn; an empty one asks for all.
  StatusCondition sendGet(std::string_view classUID, std::string_view instanceUID,
                          std::span<const uint16_t> attributeList, uint16_t& status,
                          std::unique_ptr<DcmDataset>& reply);

  StatusCondition sendAction(std::string_view classUID, std::string_view instanceUID,
                             uint16_t actionType, DcmDataset* information, uint16_t& status,
                             std::unique_ptr<DcmDataset>& reply);

  StatusCondition sendDelete(std::string_view classUID, std::string_view instanceUID,
                             uint16_t& status);

 private:
  enum class Direction : uint8_t { outgoing, incoming };

  /// Seconds; the network's time-out, and so that of every read and write on the association.
  static constexpr int32_t kNetworkTimeout = 30;

  StatusCondition negotiate(std::unique_ptr<AscParameters>& parameters);
  void disconnect();

  template <class Response, class Request>
  StatusCondition exchangeRequest(Request request, std::string_view classUID,
                                  std::string_view instanceUID, DcmDataset* data, uint16_t& status,
                                  std::unique_ptr<DcmDataset>& reply,
                                  PlainString* affectedUID = nullptr);
  StatusCondition send(uint8_t contextID, DimseMessage message, DcmDataset* data);
  StatusCondition receivePastEvents(DimseMessage& message);
  /// Even a blocking wait ends at the association's time-out, so that a stalled printer cannot
  /// hold the user up for ever; it is then aborted.
  int32_t waitSeconds() const { return blockMode_ == DimseBlocking ? kNetworkTimeout : timeout_; }
  StatusCondition abortIfStalled(StatusCondition outcome);
  StatusCondition receiveDataOf(const DimseMessage& message, std::unique_ptr<DcmDataset>& data);
  StatusCondition answerEvent(uint8_t contextID, const DimseMessage& message,
                              const DcmDataset* statusDetail);
  void traceMessage(const DimseMessage& message, const DcmDataset* data, Direction direction) const;

  std::unique_ptr<AscNetwork> network_;
  std::unique_ptr<AscAssociation> association_;
  PrintEventHandler* eventHandler_ = nullptr;
  DimseBlockingMode blockMode_ = DimseBlocking;
  int32_t timeout_ = 0;
  std::ostream* dumpStream_ = nullptr;
};

}  // namespace zolpren
