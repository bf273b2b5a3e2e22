/*
 * Turns service parameters and single values into PDU records with their wire lengths filled in;
 * it writes no bytes itself. An associate PDU is built from the inside out: each sub-item gets its
 * header first, its wire size is added to the item around it, and the sums end in the PDU's own
 * length. The PDU type chooses whether the requestor's or the acceptor's contexts, UIDs and roles
 * are used. An error ends the build at once and leaves the record partly filled, so the caller
 * must discard it. Release, reject, abort and data PDUs are made in one step and cannot fail.
 */
#include "net/pdu/pdu_build.h"

#include <atomic>
#include <utility>

#include "net/conditions.h"
#include "net/options.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

/// The context ID, the result and their two reserved bytes.
constexpr size_t kContextFixedSize = 4;
/// The length that precedes the UID in a role selection or an extended negotiation.
constexpr size_t kUidLengthSize = 2;
// One byte for the SCU role and one for the SCP role.
constexpr size_t kRoleFlagsSize = 2;

// Atomic, so that switching it while another thread builds a PDU is no data race.
constinit std::atomic<bool> constructDebug = false;

// Every other type is treated as an A-ASSOCIATE-AC by the builders, so they must be given one of
// these two.
bool isRequest(DulPduType type) { return type == DulPduType::associateRQ; }

const DulContextList& contextsOf(DulPduType type, const DulServiceParameters& parameters) {
  return isRequest(type) ? parameters.requestedContexts : parameters.acceptedContexts;
}

// Accepts 1 to `longest` characters. An empty text is an error, so callers must skip an optional
// field themselves. `name` becomes the detail of the condition.
StatusCondition checkText(std::string_view text, size_t longest, std::string_view name) {
  if (text.empty() || text.size() > longest) {
    return withDetail(DulCondIllegalServiceParameter, name);
  }
  return StatusNormal;
}

// Lengths are summed as size_t and narrowed only here: 65535 passes and 65536 is refused, where
// the bare cast would turn it into 0.
StatusCondition setHeader(DulItemHeader& item, DulItemType type, size_t length,
                          std::string_view name) {
  if (!std::in_range<uint16_t>(length)) return withDetail(DulCondIllegalServiceParameter, name);
  // Assigns through the base class, so only the header changes and the fields of the derived item
  // stay.
  item = {type, 0, static_cast<uint16_t>(length)};
  return StatusNormal;
}

// Adds the whole sub-item to `length`, header included: a UID of 17 characters adds 21.
StatusCondition addTransferSyntax(std::string_view uid, DulPresentationContextItem& item,
                                  size_t& length) {
  DulSubItem& subItem = DulQueue_enqueue(item.transferSyntaxes, {});
  RETURN_IF_BAD(buildSubItem(uid, DulItemType::transferSyntax, subItem));
  length += subItem.wireSize();
  return StatusNormal;
}

// These PDUs all have four bytes after the header, so the length is 4. `reserved` goes into the
// header, where an abort carries part of the peer marker.
DulRejectReleaseAbortPDU shortPdu(DulPduType type, std::array<uint8_t, 4> body,
                                  uint8_t reserved = 0) {
  return {{type, reserved, static_cast<uint32_t>(body.size())}, body};
}

// Most significant byte first: 0xA504005A becomes A5, 04, 00, 5A.
std::array<uint8_t, 4> bigEndianBytes(uint32_t value) {
  return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
          static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

}  // namespace

StatusCondition buildAssociatePDU(const DulServiceParameters& parameters, DulPduType type,
                                  DulAssociatePDU& pdu) {
  pdu = {};
  pdu.type = type;
  pdu.protocolVersion = kProtocolVersion;
  RETURN_IF_BAD(checkText(parameters.calledAPTitle, kLongestTitle, "Called AP Title"));
  RETURN_IF_BAD(checkText(parameters.callingAPTitle, kLongestTitle, "Calling AP Title"));
  pdu.calledAPTitle = parameters.calledAPTitle;
  pdu.callingAPTitle = parameters.callingAPTitle;
  RETURN_IF_BAD(buildSubItem(parameters.applicationContextName, DulItemType::applicationContext,
                             pdu.applicationContext));
  // An application context name of 21 characters takes 25 bytes, which makes 93 before the
  // contexts and the user information are added.
  pdu.length = kAssociateFixedSize + pdu.applicationContext.wireSize();

  if (constructDebug) {
    printOutputLine("Constructing Associate ", isRequest(type) ? "RQ" : "AC", " PDU");
  }
  for (const DulContextItem& context : contextsOf(type, parameters)) {
    // The item is built in place in the queue, and its wire size is right only after
    // buildContextItems has set its header.
    DulPresentationContextItem& item = DulQueue_enqueue(pdu.presentationContexts, {});
    RETURN_IF_BAD(buildContextItems(type, context, item));
    pdu.length += item.wireSize();
  }
  RETURN_IF_BAD(buildUserInfoItem(type, parameters, pdu.userInfo));
  pdu.length += pdu.userInfo.wireSize();
  return StatusNormal;
}

// Checks and measures the stored PlainString, not the view passed in, so the length always
// describes the text that is kept. `subItem` is written only on success.
StatusCondition buildSubItem(std::string_view text, DulItemType type, DulSubItem& subItem) {
  const PlainString value = text;
  RETURN_IF_BAD(checkText(value, kLongestUidText, value));
  subItem = {{type, 0, static_cast<uint16_t>(value.length())}, value};
  return StatusNormal;
}

// Two UIDs of 17 characters make a request item of length 4 + 21 + 21 = 46; an answer has no
// abstract syntax and comes to 25.
StatusCondition buildContextItems(DulPduType type, const DulContextItem& context,
                                  DulPresentationContextItem& item) {
  constexpr std::string_view kName = "Presentation Context too long";
  item = {};
  item.contextID = context.contextID;
  size_t length = kContextFixedSize;
  // In a request the result byte is reserved, and so 0 (PS3.8 9.3.2.2).
  if (!isRequest(type)) {
    item.result = context.result;
    // An answer carries exactly one transfer syntax whatever its result, so even a rejected
    // context needs a text here that is not empty.
    RETURN_IF_BAD(addTransferSyntax(context.acceptedTransferSyntax, item, length));
    return setHeader(item, DulItemType::presentationContextAC, length, kName);
  }

  RETURN_IF_BAD(
      buildSubItem(context.abstractSyntax, DulItemType::abstractSyntax, item.abstractSyntax));
  length += item.abstractSyntax.wireSize();
  // A proposal without a transfer syntax would leave the peer nothing to choose from.
  if (context.transferSyntaxes.empty()) return DulCondListError;
  for (const DulTransferSyntaxItem& proposed : context.transferSyntaxes) {
    RETURN_IF_BAD(addTransferSyntax(proposed.transferSyntax, item, length));
  }
  return setHeader(item, DulItemType::presentationContextRQ, length, kName);
}

// The running `length` must take in each sub-item, as the header is set from it last. The maximum
// length item adds 8 and a class UID of 20 characters adds 24, so the sum starts at 32. The
// version name is optional and is left out when empty.
StatusCondition buildUserInfoItem(DulPduType type, const DulServiceParameters& parameters,
                                  DulUserInfoItem& userInfo) {
  const PlainString& classUID = isRequest(type) ? parameters.callingImplementationClassUID
                                                : parameters.calledImplementationClassUID;
  const PlainString& versionName = isRequest(type) ? parameters.callingImplementationVersionName
                                                   : parameters.calledImplementationVersionName;
  userInfo = {};
  userInfo.maxLength = buildMaxLengthItem(parameters.maxPDU);
  RETURN_IF_BAD(
      buildSubItem(classUID, DulItemType::implementationClassUID, userInfo.implementationClassUID));
  size_t length = userInfo.maxLength.wireSize() + userInfo.implementationClassUID.wireSize();
  if (!versionName.empty()) {
    RETURN_IF_BAD(buildSubItem(versionName, DulItemType::implementationVersionName,
                               userInfo.implementationVersionName));
    length += userInfo.implementationVersionName.wireSize();
  }
  RETURN_IF_BAD(buildRoleItems(type, parameters, userInfo.roles, length));
  buildExtNegItems(type, parameters, userInfo.extNegList, length);
  return setHeader(userInfo, DulItemType::userInfo, length, "User Information too long");
}

DulMaxLengthItem buildMaxLengthItem(uint32_t maxPDU) {
  const uint32_t flags = dulCompatibilityFlags.get();
  // The marker replaces the real maximum length. Flags in the two middle bytes do not disturb it,
  // as hasPeerMarker compares only the outer ones: 0x8000 gives 0xA504805A, which is still
  // recognised.
  const uint32_t value = (flags & kAnnouncePeerMarker) != 0 ? flags | kPeerMarker : maxPDU;
  return {{DulItemType::maxLength, 0, sizeof value}, value};
}

// Adds one item for each context whose role is not `standard`, and adds their wire sizes to
// `size`.
StatusCondition buildRoleItems(DulPduType type, const DulServiceParameters& parameters,
                               DulQueue<DulRoleSubItem>& roles, size_t& size) {
  for (const DulContextItem& context : contextsOf(type, parameters)) {
    const DulRole role = isRequest(type) ? context.proposedRole : context.acceptedRole;
    if (role == DulRole::standard) continue;
    DulRoleSubItem item;
    // `scu` gives the flags 1 and 0, `scp` gives 0 and 1, and `scuAndScp` gives 1 and 1.
    RETURN_IF_BAD(
        buildRoleSubItem(context.abstractSyntax, role != DulRole::scp, role != DulRole::scu, item));
    size += item.wireSize();
    DulQueue_enqueue(roles, std::move(item));
  }
  return StatusNormal;
}

StatusCondition buildRoleSubItem(std::string_view sopClassUID, bool scuRole, bool scpRole,
                                 DulRoleSubItem& item) {
  const PlainString uid = sopClassUID;
  RETURN_IF_BAD(checkText(uid, kLongestUidText, uid));
  // A UID of 17 characters gives 2 + 17 + 2 = 21; the item header is not counted.
  const auto length = static_cast<uint16_t>(kUidLengthSize + uid.length() + kRoleFlagsSize);
  item = {{DulItemType::roleSelection, 0, length}, uid, scuRole, scpRole};
  return StatusNormal;
}

// Without a source list the target stays unset. The lengths are not checked here; the sum is
// checked when buildUserInfoItem sets its header.
void buildExtNegItems(DulPduType type, const DulServiceParameters& parameters,
                      std::optional<DulExtNegList>& extNegList, size_t& size) {
  const auto& source =
      isRequest(type) ? parameters.requestedExtNegList : parameters.acceptedExtNegList;
  if (!source) return;
  copyExtNegList(*source, extNegList.emplace());
  for (const DulExtNegItem& item : *extNegList) {
    size += kPduItemHeaderSize + extNegItemLength(item);
  }
}

// Leaves out the item header, which buildExtNegItems adds: a UID of 20 characters with 3 bytes of
// information gives 25 here and 29 there.
size_t extNegItemLength(const DulExtNegItem& item) {
  return kUidLengthSize + item.sopClassUID.length() + item.serviceClassAppInfo.size();
}

DulRejectReleaseAbortPDU buildRejectPDU(uint8_t result, uint8_t source, uint8_t reason) {
  return shortPdu(DulPduType::associateRJ, {0, result, source, reason});
}

// The marker fills the four reserved bytes; a value of 0 gives a plain release request.
DulRejectReleaseAbortPDU buildReleaseRQPDU(uint32_t markerValue) {
  return shortPdu(DulPduType::releaseRQ, bigEndianBytes(markerValue));
}

DulRejectReleaseAbortPDU buildReleaseRPPDU() { return shortPdu(DulPduType::releaseRP, {}); }

// With a marker, `source` and `reason` are not sent.
DulRejectReleaseAbortPDU buildAbortPDU(uint8_t source, uint8_t reason, uint32_t markerValue) {
  if (markerValue == 0) return shortPdu(DulPduType::abort, {0, 0, source, reason});
  const auto marker = bigEndianBytes(markerValue);
  // 0xA504005A travels as A5 in the reserved header byte and 04, 00, 00, 5A in the body. The third
  // body byte, the source, stays 0 for the service user, for whom the standard gives the reason
  // byte no meaning.
  return shortPdu(DulPduType::abort, {marker[1], marker[2], 0, marker[3]}, marker[0]);
}

// The fragment is not copied, so its bytes must stay valid until the PDU has been sent.
DulDataPDU buildDataPDU(std::span<const std::byte> fragment, DulPdvType pdvType, uint8_t contextID,
                        bool last) {
  DulDataPDU pdu;
  pdu.type = DulPduType::data;
  // The two lengths nest: a fragment of 100 bytes gives a PDV length of 102, and the PDU length of
  // 106 also counts the four bytes of the PDV length field.
  pdu.pdvLength = static_cast<uint32_t>(fragment.size()) + kPdvPrefixSize;
  pdu.length = pdu.pdvLength + uint32_t{sizeof pdu.pdvLength};
  pdu.contextID = contextID;
  // The last fragment of a command gets 0x03, and a data set fragment with more to follow gets
  // 0x00.
  if (pdvType == DulPdvType::command) pdu.messageControlHeader |= kCommandFragment;
  if (last) pdu.messageControlHeader |= kLastFragment;
  pdu.data = fragment;
  return pdu;
}

void setConstructDebug(bool on) { constructDebug = on; }

}  // namespace zolpren
