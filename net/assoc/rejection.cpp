/*
 * Turns the raw numbers of a rejection, kept in the service parameters, into typed values and
 * those into text. Reading only casts, so a number without an enumerator passes through unchanged
 * and is named UNKNOWN when printed. Both output functions share `describe` and differ in what
 * separates the reason from the source.
 */
#include "net/assoc/rejection.h"

#include "support/console/console.h"

namespace zolpren {
namespace {

constexpr std::string_view kUnknown = "UNKNOWN";

std::string_view nameOf(AscRejectResult result) {
  // There is no default case, so a compiler can warn about an enumerator without a name. Other
  // values are valid in an enumeration with a fixed underlying type, and they reach the return
  // below.
  switch (result) {
    case AscRejectResult::permanent: return "Rejected Permanent";
    case AscRejectResult::transient: return "Rejected Transient";
  }
  return kUnknown;
}

std::string_view nameOf(AscRejectSource source) {
  switch (source) {
    case AscRejectSource::serviceUser: return "Service User";
    case AscRejectSource::providerAcse: return "Service Provider (ACSE Related)";
    case AscRejectSource::providerPresentation: return "Service Provider (Presentation Related)";
  }
  return kUnknown;
}

std::string_view nameOf(AscRejectReason reason) {
  using enum AscRejectReason;
  switch (reason) {
    case userNoReason:
    case providerNoReason: return "No Reason";
    case applicationContextNotSupported: return "App Context Name Not Supported";
    case callingTitleNotRecognized: return "Calling AE Title Not Recognized";
    case calledTitleNotRecognized: return "Called AE Title Not Recognized";
    case protocolVersionNotSupported: return "Protocol Version Not Supported";
    case temporaryCongestion: return "Temporary Congestion";
    case localLimitExceeded: return "Local Limit Exceeded";
  }
  return kUnknown;
}

PlainString describe(const AscRejectParameters& reject, std::string_view beforeReason) {
  return concat("Result: ", nameOf(reject.result), ", Source: ", nameOf(reject.source),
                beforeReason, "Reason: ", nameOf(reject.reason));
}

}  // namespace

StatusCondition ASC_readRejectParameters(const AscParameters& parameters,
                                         AscRejectParameters& reject) {
  const DulServiceParameters& service = parameters.service;
  reject.result = static_cast<AscRejectResult>(service.result);
  reject.source = static_cast<AscRejectSource>(service.resultSource);
  // Diagnostics are numbered anew for each source, so the source has to be part of the reason.
  // Diagnostic 2 from source 1 gives 0x0102, an unsupported application context, but from source 2
  // it gives 0x0202, an unsupported protocol version.
  reject.reason =
      static_cast<AscRejectReason>((service.resultSource & 0xFF) << 8 | service.diagnostic);
  return StatusNormal;
}

void ASC_printRejectReason(std::FILE* file, const AscRejectParameters& reject) {
  std::fprintf(file, "%s\n", describe(reject, "\n").c_str());
}

void ASC_formatRejectReason(std::ostream& out, const AscRejectParameters& reject) {
  // Gives, for example, `Result: Rejected Permanent, Source: Service User, Reason: No Reason`.
  writeLine(out, describe(reject, ", "));
}

}  // namespace zolpren
