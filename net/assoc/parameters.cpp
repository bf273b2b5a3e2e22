/*
 * Fills in and reads back the parameter block an association is negotiated from. Creation
 * allocates the block, enters our identification and receive size, repeats them in the nested
 * `service` part, and then uses the ordinary setters to plant placeholder titles and addresses.
 * Setters and readers mirror each other: a setter skips an absent optional and a reader skips a
 * null pointer, so a caller can handle one text without touching the rest.
 */
#include "net/assoc/parameters.h"

#include <utility>

#include "data/uid/uids.h"
#include "net/conditions.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

// An absent text keeps the old value, while a given but empty one clears the field. Starting at
// position 0, `substr` cannot throw, and it returns a shorter text whole.
void setIfGiven(PlainString& field, std::optional<std::string_view> text, size_t longest) {
  if (text) field = text->substr(0, longest);
}

void readIfAsked(const PlainString& field, PlainString* out) {
  if (out) *out = field;
}

// Oddness is dealt with before the minimum, so one size can cause both warnings: 4095 becomes 4094
// and is then raised to 4096, while 4097 becomes 4096 and is kept. Negative odd sizes are caught
// too, as their remainder is -1, and the lowest `int32_t` is even, so the decrement cannot
// overflow.
int32_t usableReceiveSize(int32_t size) {
  if (size % 2 != 0) {
    printErrorLine("ASSOC: Warning: PDV receive length ", size, " is odd (using ", size - 1, ")");
    --size;
  }
  if (size >= kSmallestMaxPdu) return size;
  printErrorLine("ASC_createAssociationParameters: Warning: maxReceivePDUSize ", size,
                 " too small (using ", kSmallestMaxPdu, ")");
  return kSmallestMaxPdu;
}

}  // namespace

StatusCondition ASC_createAssociationParameters(std::unique_ptr<AscParameters>& parameters,
                                                int32_t maxReceivePDUSize) {
  // A block that the pointer already owns is destroyed here, so nothing may still refer to it.
  parameters = std::make_unique<AscParameters>();
  parameters->ourImplementationClassUID = uid::ImplementationClass;
  parameters->ourImplementationVersionName = kImplementationVersionName;
  parameters->ourMaxPDUReceiveSize = usableReceiveSize(maxReceivePDUSize);

  DulServiceParameters& service = parameters->service;
  service.callingImplementationClassUID = parameters->ourImplementationClassUID;
  service.callingImplementationVersionName = parameters->ourImplementationVersionName;
  service.applicationContextName = uid::StandardApplicationContext;
  // The cast keeps the value, because the size has been raised to at least the minimum and cannot
  // be negative.
  service.maxPDU = static_cast<uint32_t>(parameters->ourMaxPDUReceiveSize);
  // `calling AP Title` has exactly 16 characters, so none of the placeholders is cut.
  RETURN_IF_BAD(ASC_setApplicationTitles(*parameters, "calling AP Title", "called AP Title",
                                         "resp AP Title"));
  return ASC_setPeerAddresses(*parameters, "calling Presentation Address",
                              "called Presentation Address");
}

StatusCondition ASC_freeAssociationParameters(std::unique_ptr<AscParameters>& parameters) {
  // Leaves the pointer null, and does nothing when it already is.
  parameters.reset();
  return StatusNormal;
}

StatusCondition ASC_setApplicationTitles(AscParameters& parameters,
                                         std::optional<std::string_view> calling,
                                         std::optional<std::string_view> called,
                                         std::optional<std::string_view> responding) {
  setIfGiven(parameters.service.callingAPTitle, calling, kLongestTitle);
  setIfGiven(parameters.service.calledAPTitle, called, kLongestTitle);
  setIfGiven(parameters.service.respondingAPTitle, responding, kLongestTitle);
  return StatusNormal;
}

StatusCondition ASC_readApplicationTitles(const AscParameters& parameters, PlainString* calling,
                                          PlainString* called, PlainString* responding) {
  readIfAsked(parameters.service.callingAPTitle, calling);
  readIfAsked(parameters.service.calledAPTitle, called);
  readIfAsked(parameters.service.respondingAPTitle, responding);
  return StatusNormal;
}

StatusCondition ASC_setPeerAddresses(AscParameters& parameters,
                                     std::optional<std::string_view> calling,
                                     std::optional<std::string_view> called) {
  setIfGiven(parameters.service.callingPresentationAddress, calling, kLongestAddress);
  // Bypasses `setIfGiven` and its limit: losing one digit would turn port 11112 into 1111, which
  // is still a valid port.
  if (called) parameters.service.calledPresentationAddress = *called;
  return StatusNormal;
}

StatusCondition ASC_readPeerAddresses(const AscParameters& parameters, PlainString* calling,
                                      PlainString* called) {
  readIfAsked(parameters.service.callingPresentationAddress, calling);
  readIfAsked(parameters.service.calledPresentationAddress, called);
  return StatusNormal;
}

StatusCondition ASC_readApplicationContextName(const AscParameters& parameters, PlainString* name) {
  readIfAsked(parameters.service.applicationContextName, name);
  return StatusNormal;
}

StatusCondition ASC_setUseSecureTransport(AscParameters* parameters, bool useSecureLayer) {
  if (!parameters) return AscCondNullKey;
  parameters->service.useSecureLayer = useSecureLayer;
  return StatusNormal;
}

void ASC_setModeCallback(AscParameters* parameters, AscModeCallback* callback) {
  // The callback is not owned and must outlive its use through the block. A null callback removes
  // an earlier one, and null parameters are ignored, as there is no status to report them with.
  if (parameters) parameters->modeCallback = callback;
}

std::shared_ptr<DulExtNegList> ASC_getRequestedExtNegList(const AscParameters& parameters) {
  // Shares the list instead of copying it: changes made through the result show in the block, and
  // the list lives on while the caller holds it.
  return parameters.service.requestedExtNegList;
}

std::shared_ptr<DulExtNegList> ASC_getAcceptedExtNegList(const AscParameters& parameters) {
  return parameters.service.acceptedExtNegList;
}

void ASC_setRequestedExtNegList(AscParameters& parameters, std::shared_ptr<DulExtNegList> list) {
  parameters.service.requestedExtNegList = std::move(list);
}

void ASC_setAcceptedExtNegList(AscParameters& parameters, std::shared_ptr<DulExtNegList> list) {
  parameters.service.acceptedExtNegList = std::move(list);
}

}  // namespace zolpren
