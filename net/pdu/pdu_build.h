#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "net/pdu/pdu.h"
#include "net/pdu/service_parameters.h"
#include "support/base/status.h"

/// Fills PDU records and computes their lengths. A text that is empty or too long for its field,
/// or an item too long for its 16-bit length, gives `DulCondIllegalServiceParameter`. Where a
/// `type` is asked for, it is `associateRQ` or `associateAC`.
namespace zolpren {

/// A request is made of the requested contexts and the calling implementation, an acceptance of
/// the accepted contexts and the called one.
StatusCondition buildAssociatePDU(const DulServiceParameters& parameters, DulPduType type,
                                  DulAssociatePDU& pdu);

StatusCondition buildSubItem(std::string_view text, DulItemType type, DulSubItem& subItem);
/// A requested context without transfer syntaxes gives `DulCondListError`.
StatusCondition buildContextItems(DulPduType type, const DulContextItem& context,
                                  DulPresentationContextItem& item);
StatusCondition buildUserInfoItem(DulPduType type, const DulServiceParameters& parameters,
                                  DulUserInfoItem& userInfo);
/// Carries the peer marker in place of `maxPDU` when `dulCompatibilityFlags` asks for that.
DulMaxLengthItem buildMaxLengthItem(uint32_t maxPDU);
/// Both add the bytes that their items take on the wire to `size`.
StatusCondition buildRoleItems(DulPduType type, const DulServiceParameters& parameters,
                               DulQueue<DulRoleSubItem>& roles, size_t& size);
void buildExtNegItems(DulPduType type, const DulServiceParameters& parameters,
                      std::optional<DulExtNegList>& extNegList, size_t& size);
StatusCondition buildRoleSubItem(std::string_view sopClassUID, bool scuRole, bool scpRole,
                                 DulRoleSubItem& item);

/// The length field of an extended negotiation sub-item.
size_t extNegItemLength(const DulExtNegItem& item);

DulRejectReleaseAbortPDU buildRejectPDU(uint8_t result, uint8_t source, uint8_t reason);
DulRejectReleaseAbortPDU buildReleaseRPPDU();
/// A `markerValue` other than 0 is put into the reserved bytes; in an abort it also displaces
/// source and reason.
DulRejectReleaseAbortPDU buildReleaseRQPDU(uint32_t markerValue);
DulRejectReleaseAbortPDU buildAbortPDU(uint8_t source, uint8_t reason, uint32_t markerValue);

DulDataPDU buildDataPDU(std::span<const std::byte> fragment, DulPdvType pdvType, uint8_t contextID,
                        bool last);

/// When on, `buildAssociatePDU` announces itself on the console.
void setConstructDebug(bool on);

}  // namespace zolpren
