#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "net/assoc/parameters.h"

/// Proposing and answering presentation contexts. An ID that was not proposed gives
/// `AscCondBadPresentationContextId`.
namespace zolpren {

/// With `standard` no role selection is sent, and the requestor is the service user.
enum class AscRole : int32_t { standard = 0, scu = 1, scp = 2, scuAndScp = 3 };

/// Both turn a value that is no role into the standard one.
DulRole toDulRole(AscRole role);
AscRole toAscRole(DulRole role);

/// A context with more cannot be read, and gives `AscCondCodingError`.
inline constexpr int32_t kMostTransferSyntaxes = 50;

using UidList = std::span<const std::string_view>;

/// A copy of one context with its answer.
struct AscPresentationContext {
  uint8_t contextID = 0;
  PlainString abstractSyntax;
  std::vector<PlainString> proposedTransferSyntaxes;
  /// Empty unless the context was accepted.
  PlainString acceptedTransferSyntax;
  ContextResult result = ContextResult::acceptance;
  AscRole proposedRole = AscRole::standard;
  AscRole acceptedRole = AscRole::standard;
};

/// The ID must be odd and new, and there must be a transfer syntax. A failure changes nothing.
StatusCondition ASC_proposePresentationContext(AscParameters& parameters, uint8_t contextID,
                                               std::string_view abstractSyntax,
                                               UidList transferSyntaxes,
                                               AscRole proposedRole = AscRole::standard);

int32_t ASC_presentationContextCount(const AscParameters& parameters);
int32_t ASC_acceptedContextCount(const AscParameters& parameters);

/// The proposed context at `position`, counted from 0.
StatusCondition ASC_getPresentationContext(const AscParameters& parameters, int32_t position,
                                           AscPresentationContext& context);

/// Fails unless the context was accepted.
StatusCondition ASC_findAcceptedPresentationContext(const AscParameters& parameters,
                                                    uint8_t contextID,
                                                    AscPresentationContext& context);

/// The same without a copy, for use with each message. The text belongs to the parameters.
StatusCondition ASC_findAcceptedTransferSyntax(const AscParameters& parameters, uint8_t contextID,
                                               std::string_view& transferSyntax);

/// Writes the acceptor's answers into the proposals. An acceptance in a transfer syntax that was
/// not proposed, or of a context that was not, becomes a refusal (transfer syntaxes not supported).
StatusCondition updateRequestedContexts(DulServiceParameters& service);

/// A later answer to a context replaces an earlier one. A transfer syntax that the requestor did
/// not propose for the context is `DcmCondIllegalCall`.
StatusCondition ASC_acceptPresentationContext(AscParameters& parameters, uint8_t contextID,
                                              std::string_view transferSyntax,
                                              AscRole acceptedRole = AscRole::standard);
StatusCondition ASC_refusePresentationContext(AscParameters& parameters, uint8_t contextID,
                                              ContextResult result);

/// Accepts each context that has one of the abstract syntaxes and proposes `transferSyntax`, and
/// refuses every other one that is not accepted already.
StatusCondition ASC_acceptContextsForSyntaxes(AscParameters& parameters,
                                              std::string_view transferSyntax,
                                              UidList abstractSyntaxes,
                                              AscRole acceptedRole = AscRole::standard);

/// The same for several transfer syntaxes, of which the earliest that was proposed wins.
StatusCondition ASC_acceptContextsWithPreferredSyntaxes(AscParameters& parameters,
                                                        UidList abstractSyntaxes,
                                                        UidList transferSyntaxes,
                                                        AscRole acceptedRole = AscRole::standard);

}  // namespace zolpren
