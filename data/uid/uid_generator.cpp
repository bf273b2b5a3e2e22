#include "data/uid/uid_generator.h"

#include <atomic>
#include <cstdlib>
#include <span>
#include <string>

#include "support/platform/clock.h"
#include "support/platform/host_identity.h"
#include "support/platform/process.h"
#include "support/text/crc32.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

/// Appends as much of `part` as a UID has room for, and leaves no dot at the end.
void appendPart(std::string& uid, std::string_view part) {
  uid += part.substr(0, kMaxUIDLength - uid.size());
  uid.erase(uid.find_last_not_of('.') + 1);
}

}  // namespace

PlainString createUniqueUID(std::string_view root) {
  static const uint32_t hostIdentifier = computeHostIdentifier();
  static constinit std::atomic<uint32_t> counter = 1;

  std::string uid;
  appendPart(uid, root.empty() ? uid::InstanceRoot : root);
  appendPart(uid, concat('.', hostIdentifier));
  appendPart(uid, concat('.', currentProcessId()));
  appendPart(uid, concat('.', std::abs(currentEpochSeconds())));
  appendPart(uid, concat('.', counter++));
  return uid;
}

uint32_t computeHostIdentifier() {
  const HostIdentity host = readHostIdentity();
  Crc32 crc;
  const auto feed = [&crc](const auto&... fields) {
    (crc.update(std::as_bytes(std::span(&fields, 1))), ...);
  };
  feed(host.networkAddress, host.adapterAddress, host.machineNumber, host.systemNumber,
       host.processorNumber, host.nameNumber);
  return crc.value();
}

}  // namespace zolpren
