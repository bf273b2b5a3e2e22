#include "support/platform/host_identity.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/utsname.h>

#include <cstring>
#include <memory>
#include <span>

#include "support/base/buffer.h"
#include "support/platform/file.h"
#include "support/text/crc32.h"

namespace zolpren {
namespace {

constexpr const char* kMachineIdFiles[] = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
constexpr size_t kMachineIdLength = 32;

/// The first address other than zeros that `extract` takes from an interface of the family.
template <typename Address, typename SocketAddress>
Address firstAddress(int family, Address (*extract)(const SocketAddress&)) {
  ifaddrs* first = nullptr;
  if (::getifaddrs(&first) != 0) return {};
  const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owner(first, &::freeifaddrs);

  for (const ifaddrs* entry = first; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != family) continue;
    if ((entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
    const Address address = extract(*reinterpret_cast<const SocketAddress*>(entry->ifa_addr));
    if (address != Address{}) return address;
  }
  return {};
}

std::array<std::byte, 4> internetAddressOf(const sockaddr_in& socketAddress) {
  std::array<std::byte, 4> address{};
  std::memcpy(address.data(), &socketAddress.sin_addr, address.size());
  return address;
}

AdapterAddress ethernetAddressOf(const sockaddr_ll& link) {
  AdapterAddress address{};
  if (link.sll_hatype == ARPHRD_ETHER && link.sll_halen == address.size()) {
    std::memcpy(address.data(), link.sll_addr, address.size());
  }
  return address;
}

uint32_t readMachineNumber() {
  for (const char* path : kMachineIdFiles) {
    std::array<std::byte, kMachineIdLength> id{};
    if (File::open(path, O_RDONLY).read(id) == id.size()) return Crc32::compute(id);
  }
  return 0;
}

}  // namespace

HostIdentity readHostIdentity() {
  HostIdentity identity;
  identity.networkAddress = firstAddress(AF_INET, internetAddressOf);
  identity.adapterAddress = readAdapterAddress();
  identity.machineNumber = readMachineNumber();
  if (utsname system{}; ::uname(&system) == 0) {
    identity.systemNumber = static_cast<uint16_t>(Crc32::compute(bytesOf(system.sysname)));
    identity.processorNumber = static_cast<uint16_t>(Crc32::compute(bytesOf(system.machine)));
    identity.nameNumber = Crc32::compute(bytesOf(system.nodename));
  }
  return identity;
}

AdapterAddress readAdapterAddress() { return firstAddress(AF_PACKET, ethernetAddressOf); }

}  // namespace zolpren
