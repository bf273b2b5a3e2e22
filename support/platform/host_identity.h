#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zolpren {

using AdapterAddress = std::array<std::byte, 6>;

/// Facts that tell this host from others and seldom change. What cannot be found out is zero.
struct HostIdentity {
  /// The first IPv4 address that is not a loopback one, in network order.
  std::array<std::byte, 4> networkAddress{};
  AdapterAddress adapterAddress{};
  /// The machine id, folded to 32 bits.
  uint32_t machineNumber = 0;
  /// The system's name, the architecture and the host's name, each folded.
  uint16_t systemNumber = 0;
  uint16_t processorNumber = 0;
  uint32_t nameNumber = 0;
};

/// Asks the kernel and reads one small file; no name is resolved, so it never waits for a network.
HostIdentity readHostIdentity();

/// The hardware address of the first Ethernet adapter that has one; zeros without such an adapter.
AdapterAddress readAdapterAddress();

}  // namespace zolpren
