#include "net/dimse/command_fields.h"

#include "data/dict/tags.h"

namespace zolpren {
namespace {

using Fields = std::vector<DimseField>;

DimseField affectedClass(auto& record) {
  return {tag::AffectedSOPClassUID, &record.AffectedSOPClassUID};
}
DimseField affectedInstance(auto& record) {
  return {tag::AffectedSOPInstanceUID, &record.AffectedSOPInstanceUID};
}
DimseField optionalClass(auto& record) {
  return {tag::AffectedSOPClassUID, &record.AffectedSOPClassUID, presence::AffectedSOPClassUID};
}
DimseField optionalInstance(auto& record) {
  return {tag::AffectedSOPInstanceUID, &record.AffectedSOPInstanceUID,
          presence::AffectedSOPInstanceUID};
}
DimseField requestedClass(auto& record) {
  return {tag::RequestedSOPClassUID, &record.RequestedSOPClassUID};
}
DimseField requestedInstance(auto& record) {
  return {tag::RequestedSOPInstanceUID, &record.RequestedSOPInstanceUID};
}
DimseField priority(auto& record) { return {tag::Priority, &record.Priority}; }

Fields fieldsOf(CEchoRQ& record) { return {affectedClass(record)}; }

template <DimseCommandField Command>
Fields fieldsOf(DimsePlainResponse<Command>& record) {
  return {optionalClass(record)};
}

Fields fieldsOf(CStoreRQ& record) {
  return {
      affectedClass(record),
      affectedInstance(record),
      priority(record),
      {tag::MoveOriginatorApplicationEntityTitle, &record.MoveOriginatorApplicationEntityTitle,
       presence::MoveOriginatorApplicationEntityTitle},
      {tag::MoveOriginatorMessageID, &record.MoveOriginatorID, presence::MoveOriginatorID},
  };
}

Fields fieldsOf(CStoreRSP& record) { return {optionalClass(record), optionalInstance(record)}; }

template <DimseCommandField Command>
Fields fieldsOf(DimseQueryRequest<Command>& record) {
  return {affectedClass(record), priority(record)};
}

Fields fieldsOf(CMoveRQ& record) {
  return {affectedClass(record), priority(record), {tag::MoveDestination, &record.MoveDestination}};
}

template <DimseCommandField Command>
Fields fieldsOf(DimseRetrieveResponse<Command>& record) {
  return {
      optionalClass(record),
      {tag::NumberOfRemainingSubOperations, &record.NumberOfRemainingSubOperations,
       presence::NumberOfRemainingSubOperations},
      {tag::NumberOfCompletedSubOperations, &record.NumberOfCompletedSubOperations,
       presence::NumberOfCompletedSubOperations},
      {tag::NumberOfFailedSubOperations, &record.NumberOfFailedSubOperations,
       presence::NumberOfFailedSubOperations},
      {tag::NumberOfWarningSubOperations, &record.NumberOfWarningSubOperations,
       presence::NumberOfWarningSubOperations},
  };
}

Fields fieldsOf(CCancelRQ& /*record*/) { return {}; }

Fields fieldsOf(NEventReportRQ& record) {
  return {affectedClass(record), affectedInstance(record), {tag::EventTypeID, &record.EventTypeID}};
}

Fields fieldsOf(NEventReportRSP& record) {
  return {optionalClass(record),
          optionalInstance(record),
          {tag::EventTypeID, &record.EventTypeID, presence::EventTypeID}};
}

Fields fieldsOf(NGetRQ& record) {
  return {requestedClass(record),
          requestedInstance(record),
          {tag::AttributeIdentifierList, &record.AttributeIdentiferList}};
}

template <DimseCommandField Command>
Fields fieldsOf(DimseInstanceRequest<Command>& record) {
  return {requestedClass(record), requestedInstance(record)};
}

template <DimseCommandField Command>
Fields fieldsOf(DimseInstanceResponse<Command>& record) {
  return {optionalClass(record), optionalInstance(record)};
}

Fields fieldsOf(NActionRQ& record) {
  return {
      requestedClass(record), requestedInstance(record), {tag::ActionTypeID, &record.ActionTypeID}};
}

Fields fieldsOf(NActionRSP& record) {
  return {optionalClass(record),
          optionalInstance(record),
          {tag::ActionTypeID, &record.ActionTypeID, presence::ActionTypeID}};
}

Fields fieldsOf(NCreateRQ& record) { return {affectedClass(record), optionalInstance(record)}; }

DimseCommandView viewOfRecord(std::monostate /*none*/) { return {}; }

template <class Record>
DimseCommandView viewOfRecord(Record& record) {
  DimseCommandView view;
  view.command = Record::kCommand;
  if constexpr (requires { record.MessageID; }) {
    view.hasOwnID = true;
    view.messageID = &record.MessageID;
  } else {
    view.messageID = &record.MessageIDBeingRespondedTo;
  }
  view.dataSetType = &record.DataSetType;
  if constexpr (requires { record.Status; }) view.status = &record.Status;
  if constexpr (requires { record.PresenceFlags; }) view.presenceFlags = &record.PresenceFlags;
  view.fields = fieldsOf(record);
  return view;
}

}  // namespace

std::optional<DimseCommandView> viewOf(DimseMessage& message) {
  if (!message.isKnown()) return std::nullopt;
  return std::visit([](auto& record) { return viewOfRecord(record); }, message.record);
}

}  // namespace zolpren
