#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "net/pdu/queue.h"
#include "net/pdu/service_parameters.h"
#include "support/base/plain_string.h"

/// The protocol data units of the upper layer (PS3.8 9.3), as records. Every `length` has its
/// meaning on the wire: the number of bytes that follow the header.
namespace zolpren {

enum class DulPduType : uint8_t {
  none = 0,
  associateRQ = 1,
  associateAC = 2,
  associateRJ = 3,
  data = 4,
  releaseRQ = 5,
  releaseRP = 6,
  abort = 7,
};

enum class DulItemType : uint8_t {
  none = 0,
  applicationContext = 0x10,
  presentationContextRQ = 0x20,
  presentationContextAC = 0x21,
  abstractSyntax = 0x30,
  transferSyntax = 0x40,
  userInfo = 0x50,
  maxLength = 0x51,
  implementationClassUID = 0x52,
  asynchronousOperations = 0x53,
  roleSelection = 0x54,
  implementationVersionName = 0x55,
  extendedNegotiation = 0x56,
};

inline constexpr uint32_t kPduHeaderSize = 6;
inline constexpr uint32_t kPduItemHeaderSize = 4;
/// From the protocol version to the first item of an A-ASSOCIATE-RQ or -AC.
inline constexpr uint32_t kAssociateFixedSize = 68;
/// The context ID and the message control header, which count towards the length of a PDV.
inline constexpr uint32_t kPdvPrefixSize = 2;
inline constexpr uint16_t kProtocolVersion = 1;

/// The bits of the message control header (PS3.8 E.2).
inline constexpr uint8_t kCommandFragment = 0x01;
inline constexpr uint8_t kLastFragment = 0x02;

struct DulPduHeader {
  DulPduType type = DulPduType::none;
  uint8_t reserved = 0;
  uint32_t length = 0;

  size_t wireSize() const { return size_t{kPduHeaderSize} + length; }
};

struct DulItemHeader {
  DulItemType type = DulItemType::none;
  uint8_t reserved = 0;
  uint16_t length = 0;

  uint32_t wireSize() const { return kPduItemHeaderSize + length; }
};

/// An item that carries one UID or text. One of length 0 is absent.
struct DulSubItem : DulItemHeader {
  PlainString value;
};

struct DulPresentationContextItem : DulItemHeader {
  uint8_t contextID = 0;
  uint8_t reserved2 = 0;
  ContextResult result = ContextResult::acceptance;
  uint8_t reserved3 = 0;
  /// Absent in an A-ASSOCIATE-AC.
  DulSubItem abstractSyntax;
  DulQueue<DulSubItem> transferSyntaxes;
};

struct DulMaxLengthItem : DulItemHeader {
  uint32_t maxLength = 0;
};

struct DulRoleSubItem : DulItemHeader {
  PlainString sopClassUID;
  uint8_t scuRole = 0;
  uint8_t scpRole = 0;
};

struct DulUserInfoItem : DulItemHeader {
  DulMaxLengthItem maxLength;
  DulSubItem implementationClassUID;
  DulSubItem implementationVersionName;
  DulQueue<DulRoleSubItem> roles;
  std::optional<DulExtNegList> extNegList;
};

/// An A-ASSOCIATE-RQ or -AC.
struct DulAssociatePDU : DulPduHeader {
  uint16_t protocolVersion = 0;
  std::array<std::byte, 2> reserved2{};
  PlainString calledAPTitle;
  PlainString callingAPTitle;
  std::array<std::byte, 32> reserved3{};
  DulSubItem applicationContext;
  DulQueue<DulPresentationContextItem> presentationContexts;
  DulUserInfoItem userInfo;
};

/// An A-ASSOCIATE-RJ, A-RELEASE-RQ, A-RELEASE-RP or A-ABORT.
struct DulRejectReleaseAbortPDU : DulPduHeader {
  std::array<uint8_t, 4> body{};
};

/// A P-DATA-TF with one PDV. The fragment is borrowed.
struct DulDataPDU : DulPduHeader {
  uint32_t pdvLength = 0;
  uint8_t contextID = 0;
  uint8_t messageControlHeader = 0;
  std::span<const std::byte> data;
};

enum class DulPdvType : int32_t { command = 0, dataSet = 1 };

/// One presentation data value: a fragment of a command or a data set. The bytes are borrowed;
/// those of a received one are valid until the next PDU is read.
struct DulPdvItem {
  uint8_t contextID = 0;
  DulPdvType type = DulPdvType::command;
  bool last = false;
  std::span<const std::byte> data;
};

using DulPdvList = std::span<const DulPdvItem>;

}  // namespace zolpren
