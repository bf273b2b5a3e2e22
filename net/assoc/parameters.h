#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "net/pdu/service_parameters.h"
#include "support/base/status.h"

/// What is settled before an association is requested or answered. A text that is not given, or
/// not asked for, is left alone.
namespace zolpren {

/// Told when the acceptor announces the peer marker as its maximum PDU length.
class AscModeCallback {
 public:
  virtual ~AscModeCallback() = default;
  virtual void notify(uint32_t peerMaxPDU) = 0;
};

struct AscParameters {
  PlainString ourImplementationClassUID;
  PlainString ourImplementationVersionName;
  /// Known after negotiation, as is `theirMaxPDUReceiveSize`.
  PlainString theirImplementationClassUID;
  PlainString theirImplementationVersionName;
  /// Borrowed.
  AscModeCallback* modeCallback = nullptr;
  DulServiceParameters service;
  int32_t ourMaxPDUReceiveSize = 0;
  int32_t theirMaxPDUReceiveSize = 0;
};

/// Makes a block with our identification and placeholders as titles and addresses. An odd size is
/// lowered by one and one below 4096 raised to that, each with a warning on the console.
StatusCondition ASC_createAssociationParameters(std::unique_ptr<AscParameters>& parameters,
                                                int32_t maxReceivePDUSize);
StatusCondition ASC_freeAssociationParameters(std::unique_ptr<AscParameters>& parameters);

/// Each title is cut to 16 characters.
StatusCondition ASC_setApplicationTitles(AscParameters& parameters,
                                         std::optional<std::string_view> calling,
                                         std::optional<std::string_view> called,
                                         std::optional<std::string_view> responding = {});
StatusCondition ASC_readApplicationTitles(const AscParameters& parameters, PlainString* calling,
                                          PlainString* called, PlainString* responding = nullptr);

/// The calling address is cut to 63 characters. The called one, "host:port", is not, as that could
/// change the port: when it is longer, the request fails.
StatusCondition ASC_setPeerAddresses(AscParameters& parameters,
                                     std::optional<std::string_view> calling,
                                     std::optional<std::string_view> called);
StatusCondition ASC_readPeerAddresses(const AscParameters& parameters, PlainString* calling,
                                      PlainString* called);

StatusCondition ASC_readApplicationContextName(const AscParameters& parameters, PlainString* name);

/// Null parameters give `AscCondNullKey`.
StatusCondition ASC_setUseSecureTransport(AscParameters* parameters, bool useSecureLayer);
void ASC_setModeCallback(AscParameters* parameters, AscModeCallback* callback);

/// The lists are null when there is no extended negotiation.
std::shared_ptr<DulExtNegList> ASC_getRequestedExtNegList(const AscParameters& parameters);
std::shared_ptr<DulExtNegList> ASC_getAcceptedExtNegList(const AscParameters& parameters);
void ASC_setRequestedExtNegList(AscParameters& parameters, std::shared_ptr<DulExtNegList> list);
void ASC_setAcceptedExtNegList(AscParameters& parameters, std::shared_ptr<DulExtNegList> list);

}  // namespace zolpren
