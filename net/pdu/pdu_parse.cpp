#include "net/pdu/pdu_parse.h"

#include "net/conditions.h"
#include "support/text/characters.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

/// An item whose body has been found to lie within what encloses it.
struct Item {
  DulItemHeader header;
  PduReader body;
  /// The items and sub-items of the whole PDU so far.
  size_t& itemCount;

  StatusCondition outcome() const { return body.overran() ? DulCondIllegalPdu : StatusNormal; }
};

/// Hands each of the remaining items to `decode`. One that it leaves unread is thereby skipped.
StatusCondition forEachItem(PduReader& in, size_t& itemCount, const auto& decode) {
  while (!in.atEnd()) {
    const DulItemHeader header = in.readItemHeader();
    Item item{header, PduReader(in.take(header.length)), itemCount};
    if (in.overran() || ++itemCount > kMostAssociateItems) return DulCondIllegalPdu;
    RETURN_IF_BAD(decode(item));
  }
  return in.overran() ? DulCondIllegalPdu : StatusNormal;
}

PlainString trimTrailingBlanks(const PlainString& text) { return trimRight(text, " "); }

std::string_view takeCountedUid(PduReader& in) { return in.takeText(in.read<uint16_t>()); }

StatusCondition decodeSubItem(DulSubItem& subItem, Item& item) {
  if (item.header.length > kLongestUidText) return DulCondIllegalPdu;
  subItem = {item.header, item.body.takeText(item.header.length)};
  return StatusNormal;
}

StatusCondition decodeMaxLengthItem(DulMaxLengthItem& maxLength, Item& item) {
  maxLength = {item.header, item.body.read<uint32_t>()};
  return item.outcome();
}

StatusCondition decodeRoleItem(DulRoleSubItem& role, Item& item) {
  const std::string_view uid = takeCountedUid(item.body);
  if (uid.size() > kLongestUidText) return DulCondIllegalPdu;
  role = {item.header, uid, item.body.read<uint8_t>(), item.body.read<uint8_t>()};
  return item.outcome();
}

StatusCondition decodeExtNegItem(DulExtNegItem& extNeg, Item& item) {
  extNeg.reserved = item.header.reserved;
  extNeg.sopClassUID = takeCountedUid(item.body);
  extNeg.serviceClassAppInfo.assign(item.body.rest().begin(), item.body.rest().end());
  return item.outcome();
}

StatusCondition decodePresentationContextItem(DulPresentationContextItem& context, Item& item) {
  static_cast<DulItemHeader&>(context) = item.header;
  context.contextID = item.body.read<uint8_t>();
  context.reserved2 = item.body.read<uint8_t>();
  context.result = item.body.read<ContextResult>();
  context.reserved3 = item.body.read<uint8_t>();
  const bool refused = context.type == DulItemType::presentationContextAC &&
                       context.result != ContextResult::acceptance;
  if (refused) return item.outcome();

  return forEachItem(item.body, item.itemCount, [&context](Item& subItem) -> StatusCondition {
    switch (subItem.header.type) {
      case DulItemType::abstractSyntax: return decodeSubItem(context.abstractSyntax, subItem);
      case DulItemType::transferSyntax:
        return decodeSubItem(DulQueue_enqueue(context.transferSyntaxes, {}), subItem);
      default: return StatusNormal;
    }
  });
}

StatusCondition decodeUserInfoItem(DulUserInfoItem& userInfo, Item& item) {
  static_cast<DulItemHeader&>(userInfo) = item.header;
  return forEachItem(item.body, item.itemCount, [&userInfo](Item& subItem) -> StatusCondition {
    switch (subItem.header.type) {
      case DulItemType::maxLength: return decodeMaxLengthItem(userInfo.maxLength, subItem);
      case DulItemType::implementationClassUID:
        return decodeSubItem(userInfo.implementationClassUID, subItem);
      case DulItemType::implementationVersionName:
        return decodeSubItem(userInfo.implementationVersionName, subItem);
      case DulItemType::roleSelection:
        return decodeRoleItem(DulQueue_enqueue(userInfo.roles, {}), subItem);
      case DulItemType::extendedNegotiation:
        if (!userInfo.extNegList) userInfo.extNegList.emplace();
        return decodeExtNegItem(userInfo.extNegList->emplace_back(), subItem);
      default: return StatusNormal;
    }
  });
}

StatusCondition decodeItem(DulAssociatePDU& pdu, Item& item) {
  switch (item.header.type) {
    case DulItemType::applicationContext: return decodeSubItem(pdu.applicationContext, item);
    case DulItemType::presentationContextRQ:
    case DulItemType::presentationContextAC:
      return decodePresentationContextItem(DulQueue_enqueue(pdu.presentationContexts, {}), item);
    case DulItemType::userInfo: return decodeUserInfoItem(pdu.userInfo, item);
    default: return StatusNormal;
  }
}

StatusCondition checkProtocolVersion(uint16_t version) {
  if ((version & kProtocolVersion) != 0) return StatusNormal;
  return StatusCondition::compose(
      DulCondUnsupportedPeerProtocol,
      formatText("DUL Unsupported peer protocol %04x; expected %04x in parseAssociate", version,
                 kProtocolVersion));
}

}  // namespace

StatusCondition parseAssociate(std::span<const std::byte> bytes, DulAssociatePDU& pdu) {
  pdu = {};
  PduReader whole(bytes);
  static_cast<DulPduHeader&>(pdu) = whole.readPduHeader();
  PduReader in(whole.take(pdu.length));
  if (whole.overran() || pdu.length < kAssociateFixedSize) return DulCondIllegalPdu;

  pdu.protocolVersion = in.read<uint16_t>();
  RETURN_IF_BAD(checkProtocolVersion(pdu.protocolVersion));
  in.copyTo(pdu.reserved2);
  pdu.calledAPTitle = trimTrailingBlanks(in.takeText(kLongestTitle));
  pdu.callingAPTitle = trimTrailingBlanks(in.takeText(kLongestTitle));
  in.copyTo(pdu.reserved3);

  size_t itemCount = 0;
  return forEachItem(in, itemCount, [&pdu](Item& item) { return decodeItem(pdu, item); });
}

std::optional<DulPdvItem> decodePdvItem(PduReader& body) {
  PduReader item(body.take(body.read<uint32_t>()));
  DulPdvItem pdv;
  pdv.contextID = item.read<uint8_t>();
  const auto control = item.read<uint8_t>();
  if (item.overran()) return std::nullopt;
  pdv.type = (control & kCommandFragment) != 0 ? DulPdvType::command : DulPdvType::dataSet;
  pdv.last = (control & kLastFragment) != 0;
  pdv.data = item.rest();
  return pdv;
}

}  // namespace zolpren
