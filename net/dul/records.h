#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "net/pdu/pdu.h"
#include "net/transport/deadline.h"
#include "net/transport/socket.h"
#include "net/transport/transport_layer.h"
#include "support/base/buffer.h"

/// The two records on which the upper layer works. Each is used by one thread at a time.
namespace zolpren {

/// The states of PS3.8 9.2.1.
enum class DulState : int32_t {
  /// Idle.
  sta1 = 1,
  /// Connected, awaiting the A-ASSOCIATE-RQ.
  sta2,
  /// Awaiting the local answer to the request.
  sta3,
  /// Awaiting the transport connection.
  sta4,
  /// Awaiting the A-ASSOCIATE-AC or -RJ.
  sta5,
  /// Established.
  sta6,
  /// Awaiting the A-RELEASE-RP.
  sta7,
  /// Awaiting the local answer to a release request.
  sta8,
  /// Release collision: the requestor awaits the local answer.
  sta9,
  /// Release collision: the acceptor awaits the A-RELEASE-RP.
  sta10,
  /// Release collision: the requestor awaits the A-RELEASE-RP.
  sta11,
  /// Release collision: the acceptor awaits the local answer.
  sta12,
  /// Awaiting the close of the connection.
  sta13,
};

/// Whether a wait lasts as long as it takes or is bounded by a time-out in seconds.
enum class DulBlockMode : int32_t { blocking = 0, timed = 1 };

/// When an abort closes the connection: once the peer has closed it or the ARTIM timer has run out
/// (PS3.8 9.2), or at once, which suits a peer that has already let a whole time-out pass.
enum class DulAbortClose : int32_t { afterPeer = 0, atOnce = 1 };

/// As the time-out of a read: the one that the association has from its network.
inline constexpr int32_t kAssociationTimeout = -1;

/// The network option that names an accepted peer by its host name with the domain.
inline constexpr uint32_t kFullDomainName = 4;

enum class DulNetworkRole : int32_t { acceptor = 1, requestor = 2, both = 3 };

struct DulRejectParameters {
  uint8_t result = 0;
  uint8_t source = 0;
  uint8_t reason = 0;
};

/// Only source and reason are sent.
struct DulAbortParameters {
  uint8_t result = 0;
  uint8_t source = 0;
  uint8_t reason = 0;
};

/// Told when a release request or an abort carries the peer marker.
class DulPeerMarkerCallback {
 public:
  virtual ~DulPeerMarkerCallback() = default;
  virtual void notify(uint32_t markerValue) = 0;
};

struct DulNetwork {
  static constexpr std::string_view kTag = "KEY NETWORK";

  bool accepts() const { return role != DulNetworkRole::requestor; }
  bool requests() const { return role != DulNetworkRole::acceptor; }

  std::string_view tag = kTag;
  DulNetworkRole role = DulNetworkRole::requestor;
  DulState initialState = DulState::sta1;
  /// Seconds; every association inherits it.
  int32_t readTimeout = 0;
  uint32_t options = 0;

  /// The port that `listener` is bound to, -1 without one.
  int32_t port = -1;
  Socket listener;

  /// Either `ownedTransportLayer` or one that is borrowed.
  DcmTransportLayer* transportLayer = nullptr;
  std::unique_ptr<DcmTransportLayer> ownedTransportLayer;
};

/// How far the next PDU has been read. A time-out leaves this as it is, so a later read goes on.
struct DulPduInput {
  /// The header is complete, and the body has still to be taken.
  bool isPending() const { return headerBytesRead == kPduHeaderSize; }
  /// The pending PDU has had its answer: the next read drops its body and goes on to the next
  /// header, so that the body is never taken for a PDU of its own.
  void dropPending() { dropsBody = isPending(); }

  std::array<std::byte, kPduHeaderSize> headerBytes{};
  size_t headerBytesRead = 0;
  DulPduHeader header;
  /// The mode in which the header was asked for, and so the mode for its body.
  DulBlockMode mode = DulBlockMode::blocking;
  size_t bodyBytesRead = 0;
  bool dropsBody = false;
  /// Receives the body of a rejection, a release or an abort.
  std::array<std::byte, 128> shortBody{};
};

struct DulAssociation {
  static constexpr std::string_view kTag = "KEY ASSOCIATION";

  DulAssociation() = default;
  DulAssociation(const DulAssociation&) = delete;
  DulAssociation& operator=(const DulAssociation&) = delete;
  ~DulAssociation() {
    if (connection) connection->closeConnection();
  }

  std::string_view tag = kTag;
  /// This side opened the connection.
  bool isRequestor = false;
  /// On the accepting side, the peer's host name or dotted address.
  PlainString remoteNode;
  DulState state = DulState::sta1;

  /// Seconds. While the ARTIM timer runs, timed reads count them from its start.
  int32_t readTimeout = 0;
  std::optional<Deadline::Clock::time_point> artimStart;

  /// What the peer announced, in its request or in its acceptance; 0 sets no limit.
  uint32_t requestorMaxPDU = 0;
  uint32_t acceptorMaxPDU = 0;
  uint32_t peerMaxPDU = 0;
  /// The longest P-DATA-TF that this side takes.
  uint32_t receiveLimit = 0;

  std::unique_ptr<DcmSocketConnection> connection;
  DulPduInput input;

  /// Holds the body of the last P-DATA-TF.
  Buffer fragmentBuffer;
  /// The PDVs in it that have not been handed out. Their lengths have been checked.
  std::span<const std::byte> unreadPdvs;

  /// When not 0, the marker value that our release request and abort carry.
  uint32_t compatibilityMode = 0;
  /// Borrowed.
  DulPeerMarkerCallback* peerMarkerCallback = nullptr;

  /// Asks for a copy of each A-ASSOCIATE PDU, sent or received; the later replaces the earlier.
  bool keepsAssociatePDU = false;
  Buffer associatePDU;
};

}  // namespace zolpren
