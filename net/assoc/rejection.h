#pragma once

#include <cstdint>
#include <cstdio>
#include <iosfwd>

#include "net/assoc/parameters.h"

/// Why an association was rejected (PS3.8 9.3.4). A peer may send values other than those named.
namespace zolpren {

enum class AscRejectResult : int32_t { permanent = 1, transient = 2 };

enum class AscRejectSource : int32_t {
  serviceUser = 1,
  providerAcse = 2,
  providerPresentation = 3,
};

/// The source in the second byte, its diagnostic in the lowest.
enum class AscRejectReason : int32_t {
  userNoReason = 0x0101,
  applicationContextNotSupported = 0x0102,
  callingTitleNotRecognized = 0x0103,
  calledTitleNotRecognized = 0x0107,
  providerNoReason = 0x0201,
  protocolVersionNotSupported = 0x0202,
  temporaryCongestion = 0x0301,
  localLimitExceeded = 0x0302,
};

struct AscRejectParameters {
  AscRejectResult result{};
  AscRejectSource source{};
  AscRejectReason reason{};
};

/// For use after a request has given `DulCondAssociationRejected`.
StatusCondition ASC_readRejectParameters(const AscParameters& parameters,
                                         AscRejectParameters& reject);

/// The first writes two lines, the second the same on one.
void ASC_printRejectReason(std::FILE* file, const AscRejectParameters& reject);
void ASC_formatRejectReason(std::ostream& out, const AscRejectParameters& reject);

}  // namespace zolpren
