#pragma once

#include <cstdint>

#include "support/platform/locks.h"

/// The process-wide settings of the upper layer.
namespace zolpren {

/// Names an accepted peer by its dotted address, without asking for its host name.
inline constinit LockedGlobal<bool> dulSkipHostLookup{false};

/// Seconds to wait for a TCP connect; when negative, for as long as the system does.
inline constinit LockedGlobal<int32_t> dulConnectTimeout{-1};

/// A connected socket from a parent process. While it is set no listening socket is made; the next
/// accept takes it and sets this back to -1.
inline constinit LockedGlobal<int32_t> dulExternalSocket{-1};

/// Travels with `kPeerMarker` to another instance of this system.
inline constinit LockedGlobal<uint32_t> dulCompatibilityFlags{0};

/// The flag that announces the marker in place of the maximum PDU length without being asked.
inline constexpr uint32_t kAnnouncePeerMarker = 0x8000;

/// The value by which two instances of this system recognise each other. It can travel as the
/// maximum PDU length and in the reserved bytes of A-RELEASE-RQ and A-ABORT.
inline constexpr uint32_t kPeerMarker = 0xA504005A;

constexpr bool hasPeerMarker(uint32_t value) {
  constexpr uint32_t kOuterBytes = 0xFF0000FF;
  return (value & kOuterBytes) == (kPeerMarker & kOuterBytes);
}

}  // namespace zolpren
