#include "net/pdu/pdu_write.h"

#include "net/conditions.h"
#include "net/pdu/pdu_build.h"
#include "net/pdu/pdu_bytes.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

StatusCondition finish(const PduWriter& out, std::string_view routine, size_t& written) {
  if (out.overran()) return withDetail(DulCondCodingError, concat("buffer too short in ", routine));
  written = out.written();
  return StatusNormal;
}

void streamTitle(PlainString title, PduWriter& out) {
  out.putText(title.resize(kLongestTitle, ' '));
}

void streamCountedUid(const PlainString& uid, PduWriter& out) {
  out.write(static_cast<uint16_t>(uid.length()));
  out.putText(uid);
}

void streamSubItem(const DulSubItem& item, PduWriter& out) {
  if (item.length == 0) return;
  out.writeHeader(item);
  out.putText(item.value);
}

StatusCondition streamPresentationContexts(const DulQueue<DulPresentationContextItem>& items,
                                           PduWriter& out) {
  if (items.empty()) return DulCondListError;
  for (const DulPresentationContextItem& item : items) {
    out.writeHeader(item);
    out.write(item.contextID, item.reserved2, item.result, item.reserved3);
    streamSubItem(item.abstractSyntax, out);
    if (item.transferSyntaxes.empty()) return DulCondListError;
    for (const DulSubItem& transferSyntax : item.transferSyntaxes) {
      streamSubItem(transferSyntax, out);
    }
  }
  return StatusNormal;
}

void streamMaxLengthItem(const DulMaxLengthItem& item, PduWriter& out) {
  out.writeHeader(item);
  out.write(item.maxLength);
}

void streamRoleSubItem(const DulRoleSubItem& item, PduWriter& out) {
  out.writeHeader(item);
  streamCountedUid(item.sopClassUID, out);
  out.write(item.scuRole, item.scpRole);
}

void streamRoleItems(const DulQueue<DulRoleSubItem>& items, PduWriter& out) {
  for (const DulRoleSubItem& item : items) {
    streamRoleSubItem(item, out);
  }
}

void streamExtNegItem(const DulExtNegItem& item, PduWriter& out) {
  const auto length = static_cast<uint16_t>(extNegItemLength(item));
  // Reserved fields go out as 0, even in an item that came from the peer (PS3.8 9.3).
  out.writeHeader(DulItemHeader{DulItemType::extendedNegotiation, 0, length});
  streamCountedUid(item.sopClassUID, out);
  out.put(item.serviceClassAppInfo);
}

void streamExtNegItems(const DulExtNegList& items, PduWriter& out) {
  for (const DulExtNegItem& item : items) {
    streamExtNegItem(item, out);
  }
}

void streamUserInfoItem(const DulUserInfoItem& item, PduWriter& out) {
  out.writeHeader(item);
  streamMaxLengthItem(item.maxLength, out);
  streamSubItem(item.implementationClassUID, out);
  streamRoleItems(item.roles, out);
  streamSubItem(item.implementationVersionName, out);
  if (item.extNegList) streamExtNegItems(*item.extNegList, out);
}

}  // namespace

StatusCondition serializeAssociatePDU(const DulAssociatePDU& pdu, std::span<std::byte> buffer,
                                      size_t& written) {
  PduWriter out(buffer);
  out.writeHeader(pdu);
  out.write(pdu.protocolVersion);
  out.put(pdu.reserved2);
  streamTitle(pdu.calledAPTitle, out);
  streamTitle(pdu.callingAPTitle, out);
  out.put(decltype(pdu.reserved3){});
  streamSubItem(pdu.applicationContext, out);
  RETURN_IF_BAD(streamPresentationContexts(pdu.presentationContexts, out));
  streamUserInfoItem(pdu.userInfo, out);
  return finish(out, "serializeAssociatePDU", written);
}

StatusCondition streamRejectReleaseAbortPDU(const DulRejectReleaseAbortPDU& pdu,
                                            std::span<std::byte> buffer, size_t& written) {
  PduWriter out(buffer);
  out.writeHeader(pdu);
  out.put(std::as_bytes(std::span(pdu.body)));
  return finish(out, "streamRejectReleaseAbortPDU", written);
}

StatusCondition streamDataPDUHead(const DulDataPDU& pdu, std::span<std::byte> buffer,
                                  size_t& written) {
  PduWriter out(buffer);
  out.writeHeader(pdu);
  out.write(pdu.pdvLength, pdu.contextID, pdu.messageControlHeader);
  return finish(out, "streamDataPDUHead", written);
}

}  // namespace zolpren
