// Requests to a printer, and the events that it reports in between.

#include <concepts>
#include <ostream>
#include <utility>
#include <vector>

#include "data/uid/uid_generator.h"
#include "net/conditions.h"
#include "net/dimse/message_print.h"
#include "net/dimse/send.h"
#include "print/scu/print_client.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

/// The condition's own text, without the causes that follow it line by line.
std::string_view firstLineOf(std::string_view text) { return text.substr(0, text.find('\n')); }

// N-CREATE names its object in the "affected" fields, the other requests in the "requested" ones.
// Only in N-CREATE is the instance UID optional, so its presence flag is set only when there is
// one; without it the printer picks the UID.
template <class Request>
void address(Request& request, std::string_view classUID, std::string_view instanceUID) {
  if constexpr (std::same_as<Request, NCreateRQ>) {
    request.AffectedSOPClassUID = classUID;
    request.AffectedSOPInstanceUID = instanceUID;
    if (!instanceUID.empty()) request.PresenceFlags |= presence::AffectedSOPInstanceUID;
  } else {
    request.RequestedSOPClassUID = classUID;
    request.RequestedSOPInstanceUID = instanceUID;
  }
}

}  // namespace

// The common path of all requests: check, address, send, wait past events, match the response,
// read its dataset, and only then hand out results. `affectedUID` is given by sendCreate alone.
template <class Response, class Request>
StatusCondition PrintAssociationClient::exchangeRequest(Request request, std::string_view classUID,
                                                        std::string_view instanceUID,
                                                        DcmDataset* data, uint16_t& status,
                                                        std::unique_ptr<DcmDataset>& reply,
                                                        PlainString* affectedUID) {
  // Stops a request from being paired with the response type of another command at compile time.
  static_assert(Response::kCommand == responseTo(Request::kCommand));
  // Must precede contextIdFor and the message counter, which both work on the association. Up to
  // the call of send, a failure leaves the connection as it was.
  if (!association_) return DimseCondIllegalAssociation;
  if (classUID.empty()) return DimseCondNullKey;
  if (classUID.size() > kMaxUIDLength || instanceUID.size() > kMaxUIDLength) {
    return DcmCondIllegalCall;
  }
  const uint8_t contextID = contextIdFor(classUID);
  if (contextID == 0) return DimseCondNoValidPresentationContextId;

  address(request, classUID, instanceUID);
  // Each request takes a fresh number. The response has to quote it, which is how the check below
  // recognises an answer to this request.
  request.MessageID = association_->nextMessageID++;
  // A dataset without elements is announced as none, exactly like a null pointer.
  request.DataSetType = data && data->count() != 0 ? DataSetPresent : DataSetNull;
  RETURN_IF_BAD(send(contextID, request, data));

  DimseMessage message;
  RETURN_IF_BAD(receivePastEvents(message));
  const Response* response = message.as<Response>();
  // Catches both a wrong kind of message and a response to some other request. The condition
  // carries the command field in hexadecimal. A dataset belonging to that message stays unread, so
  // the association is not fit for another request.
  if (!response || response->MessageIDBeingRespondedTo != request.MessageID) {
    return withDetail(DimseCondUnexpectedResponse,
                      formatText("0x%x", toUnderlying(message.CommandField)));
  }
  // Received into a local, so that a failure while reading leaves the caller's `status` and
  // `reply` unchanged.
  std::unique_ptr<DcmDataset> received;
  RETURN_IF_BAD(receiveDataOf(message, received));

  status = response->Status;
  reply = std::move(received);
  // When the response names no instance, the caller's string keeps its value: the UID it asked
  // for, or an empty one if the choice was left to the printer.
  if (affectedUID && (response->PresenceFlags & presence::AffectedSOPInstanceUID) != 0) {
    *affectedUID = response->AffectedSOPInstanceUID;
  }
  return StatusNormal;
}

StatusCondition PrintAssociationClient::sendCreate(std::string_view classUID,
                                                   PlainString& instanceUID, DcmDataset* attributes,
                                                   uint16_t& status,
                                                   std::unique_ptr<DcmDataset>& reply) {
  // The same string goes in twice, as the view to read and as the place to write. That works
  // because the view is last read when the request is addressed, long before the response
  // overwrites the string.
  return exchangeRequest<NCreateRSP>(NCreateRQ(), classUID, instanceUID, attributes, status, reply,
                                     &instanceUID);
}

StatusCondition PrintAssociationClient::sendSet(std::string_view classUID,
                                                std::string_view instanceUID,
                                                DcmDataset& modifications, uint16_t& status,
                                                std::unique_ptr<DcmDataset>& reply) {
  return exchangeRequest<NSetRSP>(NSetRQ(), classUID, instanceUID, &modifications, status, reply);
}

StatusCondition PrintAssociationClient::sendGet(std::string_view classUID,
                                                std::string_view instanceUID,
                                                std::span<const uint16_t> attributeList,
                                                uint16_t& status,
                                                std::unique_ptr<DcmDataset>& reply) {
  const std::vector<uint16_t> words(attributeList.begin(), attributeList.end());
  // An empty list is not set at all; the default request is what asks for all attributes.
  const NGetRQ request = words.empty() ? NGetRQ() : NGetRQ{.AttributeIdentiferList = words};
  return exchangeRequest<NGetRSP>(request, classUID, instanceUID, nullptr, status, reply);
}

StatusCondition PrintAssociationClient::sendAction(std::string_view classUID,
                                                   std::string_view instanceUID,
                                                   uint16_t actionType, DcmDataset* information,
                                                   uint16_t& status,
                                                   std::unique_ptr<DcmDataset>& reply) {
  return exchangeRequest<NActionRSP>(NActionRQ{.ActionTypeID = actionType}, classUID, instanceUID,
                                     information, status, reply);
}

StatusCondition PrintAssociationClient::sendDelete(std::string_view classUID,
                                                   std::string_view instanceUID, uint16_t& status) {
  // A dataset that comes with the response is still read off the association, and then discarded.
  std::unique_ptr<DcmDataset> reply;
  return exchangeRequest<NDeleteRSP>(NDeleteRQ(), classUID, instanceUID, nullptr, status, reply);
}

// Traces before sending, so the dump also shows a message whose sending fails.
StatusCondition PrintAssociationClient::send(uint8_t contextID, DimseMessage message,
                                             DcmDataset* data) {
  traceMessage(message, data, Direction::outgoing);
  return DIMSE_sendMessageWithDataset(association_.get(), contextID, message, nullptr, data);
}

// Returns with the first message that is not an event report; its dataset, if any, is still to be
// read. Events are answered on the context on which they came. Each pass waits afresh, so events
// that keep arriving prolong the request beyond a single time-out.
StatusCondition PrintAssociationClient::receivePastEvents(DimseMessage& message) {
  while (true) {
    uint8_t contextID = 0;
    std::unique_ptr<DcmDataset> statusDetail;
    // The call is non-blocking even in blocking mode, because that is what makes the limit from
    // waitSeconds count: 30 seconds in blocking mode, the caller's time-out otherwise.
    RETURN_IF_BAD(abortIfStalled(receiveCommand(association_.get(), DimseNonBlocking, waitSeconds(),
                                                contextID, message, &statusDetail)));
    if (!message.as<NEventReportRQ>()) return StatusNormal;
    RETURN_IF_BAD(answerEvent(contextID, message, statusDetail.get()));
  }
}

// A dataset that the message announces has to be taken off the association before the next command
// can be read. Without one, `data` keeps its value, null for both callers. The trace comes last so
// that the dump shows command and dataset together.
StatusCondition PrintAssociationClient::receiveDataOf(const DimseMessage& message,
                                                      std::unique_ptr<DcmDataset>& data) {
  if (messageHasDataSet(message)) {
    uint8_t contextID = 0;
    RETURN_IF_BAD(abortIfStalled(DIMSE_receiveDataSetInMemory(association_.get(), DimseNonBlocking,
                                                              waitSeconds(), contextID, data)));
  }
  traceMessage(message, data.get(), Direction::incoming);
  return StatusNormal;
}

// Every wait for the printer passes its outcome through here. Without blocking mode the outcome is
// returned as it is, and a time-out leaves the association open.
StatusCondition PrintAssociationClient::abortIfStalled(StatusCondition outcome) {
  if (blockMode_ != DimseBlocking) return outcome;
  // Either nothing came, or a PDU began and its rest did not come in time, even if it came in
  // a trickle.
  const bool silent = outcome == DimseCondNoDataAvailable;
  // The read time-out may lie beneath other conditions, so the causes are searched too. Success
  // and other failures pass through unchanged.
  if (!silent && !DIMSE_isCausedBy(outcome, DulCondReadTimeout)) return outcome;
  // A printer that has let a whole time-out pass is not waited for a second time.
  dropAssociation(DulAbortClose::atOnce).ignore();
  const PlainString happened =
      silent
          ? PlainString("DIMSE No data available: the printer sent nothing")
          : concat(firstLineOf(outcome.text()), ": the printer began a PDU and did not finish it");
  // Gives, for example, "DIMSE No data available: the printer sent nothing for 30 seconds;
  // association aborted". The other case says "within 30 seconds".
  return StatusCondition::compose(outcome,
                                  concat(happened, silent ? " for " : " within ", kNetworkTimeout,
                                         " seconds; association aborted"));
}

// The event's dataset is read before the answer is sent, since the handler needs it. A failure to
// read or to answer ends the request that is waiting in receivePastEvents.
StatusCondition PrintAssociationClient::answerEvent(uint8_t contextID, const DimseMessage& message,
                                                    const DcmDataset* statusDetail) {
  std::unique_ptr<DcmDataset> information;
  RETURN_IF_BAD(receiveDataOf(message, information));

  // May be dereferenced unchecked, because receivePastEvents calls this only for an event report.
  const NEventReportRQ& event = *message.as<NEventReportRQ>();
  // Repeats the event's message ID and type, by which the printer matches the answer. The status
  // keeps its default, success, unless a handler supplies another.
  NEventReportRSP response{.MessageIDBeingRespondedTo = event.MessageID,
                           .EventTypeID = event.EventTypeID,
                           .PresenceFlags = presence::EventTypeID};
  if (eventHandler_) {
    response.Status = eventHandler_->handleEventReport(event, information.get(), statusDetail);
  }
  return send(contextID, response, nullptr);
}

// Flushes around the description, so the dump is not held back in a buffer during a long wait for
// the printer.
void PrintAssociationClient::traceMessage(const DimseMessage& message, const DcmDataset* data,
                                          Direction direction) const {
  if (!dumpStream_) return;
  std::ostream& out = *dumpStream_;
  out << "===================== " << (direction == Direction::outgoing ? "OUTGOING" : "INCOMING")
      << " DIMSE MESSAGE ====================\n"
      << std::flush;
  DIMSE_describeMessage(out, message, data);
  out << "======================= END DIMSE MESSAGE =======================\n\n" << std::flush;
}

}  // namespace zolpren
