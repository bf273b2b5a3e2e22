#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/uid/uids.h"
#include "support/base/plain_string.h"

namespace zolpren {

inline constexpr size_t kMaxUIDLength = 64;

/// A new UID: the root, the host identifier, the process id, the time and a counter, cut to 64
/// characters. It is sure to be unique only while nothing is cut, which holds for roots of up to 23
/// characters. Safe to call from any thread.
PlainString createUniqueUID(std::string_view root = uid::InstanceRoot);

/// A CRC-32 over the addresses, the machine id and the processor of this host.
uint32_t computeHostIdentifier();

}  // namespace zolpren
