#include "net/assoc/contexts.h"

#include <algorithm>
#include <iterator>

#include "data/base/conditions.h"
#include "data/uid/uids.h"
#include "net/conditions.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

constexpr std::string_view kGetRoutine = "ASC_getPresentationContext";

template <class To, class From>
To convertRole(From role) {
  return role >= From::scu && role <= From::scuAndScp ? static_cast<To>(role) : To::standard;
}

bool isAccepted(const DulContextItem& context) {
  return context.result == ContextResult::acceptance;
}

bool proposes(const DulContextItem& proposal, std::string_view transferSyntax) {
  return std::ranges::any_of(proposal.transferSyntaxes, [&](const DulTransferSyntaxItem& item) {
    return item.transferSyntax == transferSyntax;
  });
}

StatusCondition codingError(std::string_view routine, std::string_view fault) {
  return StatusCondition::compose(AscCondCodingError,
                                  concat("ASC Coding error in ", routine, ": ", fault));
}

StatusCondition checkSyntaxCount(const DulContextItem& context, std::string_view routine) {
  if (DulQueue_count(context.transferSyntaxes) <= kMostTransferSyntaxes) return StatusNormal;
  return codingError(routine, "too many transfer syntaxes");
}

AscPresentationContext copyOf(const DulContextItem& item) {
  AscPresentationContext context;
  context.contextID = item.contextID;
  context.abstractSyntax = item.abstractSyntax;
  for (const DulTransferSyntaxItem& proposed : item.transferSyntaxes) {
    context.proposedTransferSyntaxes.push_back(proposed.transferSyntax);
  }
  if (isAccepted(item)) context.acceptedTransferSyntax = item.acceptedTransferSyntax;
  context.result = item.result;
  context.proposedRole = toAscRole(item.proposedRole);
  context.acceptedRole = toAscRole(item.acceptedRole);
  return context;
}

StatusCondition findAccepted(const AscParameters& parameters, uint8_t contextID,
                             const DulContextItem*& item) {
  item = findContextById(parameters.service.requestedContexts, contextID);
  if (!item || !isAccepted(*item)) return AscCondBadPresentationContextId;
  return checkSyntaxCount(*item, "ASC_findAcceptedPresentationContext");
}

void updateRequestedPCFromAcceptedPC(DulContextItem& requested, const DulContextItem& answer) {
  requested.result = answer.result;
  requested.acceptedTransferSyntax = isAccepted(answer) ? answer.acceptedTransferSyntax : "";
  requested.acceptedRole = answer.acceptedRole;
}

/// Finds or appends the answer to a proposal, and gives both of them the result.
DulContextItem& answerWith(ContextResult result, DulContextItem& proposal,
                           DulContextList& answers) {
  DulContextItem* answer = findContextById(answers, proposal.contextID);
  if (!answer) answer = &DulQueue_enqueue(answers, {});
  answer->contextID = proposal.contextID;
  answer->abstractSyntax = proposal.abstractSyntax;
  answer->result = result;
  proposal.result = result;
  return *answer;
}

StatusCondition answerProposal(AscParameters& parameters, const DulContextItem& proposal,
                               std::string_view transferSyntax, UidList abstractSyntaxes,
                               AscRole acceptedRole) {
  RETURN_IF_BAD(checkSyntaxCount(proposal, kGetRoutine));
  const bool known = std::ranges::count(abstractSyntaxes, proposal.abstractSyntax.view()) != 0;
  const uint8_t id = proposal.contextID;
  if (known && proposes(proposal, transferSyntax)) {
    return ASC_acceptPresentationContext(parameters, id, transferSyntax, acceptedRole);
  }

  using enum ContextResult;
  const DulContextItem* earlier = findContextById(parameters.service.acceptedContexts, id);
  if (earlier && isAccepted(*earlier)) return StatusNormal;
  const bool supported = known || (earlier && earlier->result == transferSyntaxesNotSupported);
  return ASC_refusePresentationContext(
      parameters, id, supported ? transferSyntaxesNotSupported : abstractSyntaxNotSupported);
}

}  // namespace

DulRole toDulRole(AscRole role) { return convertRole<DulRole>(role); }

AscRole toAscRole(DulRole role) { return convertRole<AscRole>(role); }

StatusCondition ASC_proposePresentationContext(AscParameters& parameters, uint8_t contextID,
                                               std::string_view abstractSyntax,
                                               UidList transferSyntaxes, AscRole proposedRole) {
  DulContextList& proposals = parameters.service.requestedContexts;
  if (contextID % 2 == 0) return withDetail(AscCondBadPresentationContextId, concat(contextID));
  if (findContextById(proposals, contextID)) {
    return withDetail(AscCondDuplicatePresentationContextId, concat(contextID));
  }
  if (transferSyntaxes.empty()) return AscCondMissingTransferSyntax;
  DulContextItem& proposal = DulQueue_enqueue(
      proposals, makeContextItem(toDulRole(proposedRole), DulRole::standard, contextID,
                                 ContextResult::proposed, abstractSyntax, {}));
  // An empty text is kept, so that the request fails on it instead of passing over it.
  for (const std::string_view syntax : transferSyntaxes) {
    DulQueue_enqueue(proposal.transferSyntaxes, {syntax});
  }
  return StatusNormal;
}

int32_t ASC_presentationContextCount(const AscParameters& parameters) {
  return DulQueue_count(parameters.service.requestedContexts);
}

int32_t ASC_acceptedContextCount(const AscParameters& parameters) {
  return static_cast<int32_t>(
      std::ranges::count_if(parameters.service.acceptedContexts, isAccepted));
}

StatusCondition ASC_getPresentationContext(const AscParameters& parameters, int32_t position,
                                           AscPresentationContext& context) {
  context = {};
  if (position < 0 || position >= ASC_presentationContextCount(parameters)) {
    return withDetail(AscCondBadPresentationContextPosition, concat(position));
  }
  const DulContextItem& item = *std::next(parameters.service.requestedContexts.begin(), position);
  RETURN_IF_BAD(checkSyntaxCount(item, kGetRoutine));
  context = copyOf(item);
  return StatusNormal;
}

StatusCondition ASC_findAcceptedPresentationContext(const AscParameters& parameters,
                                                    uint8_t contextID,
                                                    AscPresentationContext& context) {
  const DulContextItem* item = nullptr;
  RETURN_IF_BAD(findAccepted(parameters, contextID, item));
  context = copyOf(*item);
  return StatusNormal;
}

StatusCondition ASC_findAcceptedTransferSyntax(const AscParameters& parameters, uint8_t contextID,
                                               std::string_view& transferSyntax) {
  const DulContextItem* item = nullptr;
  RETURN_IF_BAD(findAccepted(parameters, contextID, item));
  transferSyntax = item->acceptedTransferSyntax;
  return StatusNormal;
}

StatusCondition updateRequestedContexts(DulServiceParameters& service) {
  const DulContextIndex proposals(service.requestedContexts);
  for (DulContextItem& answer : service.acceptedContexts) {
    DulContextItem* proposal = proposals.findPresentationContextByID(answer.contextID);
    // An acceptance in a syntax that was not offered cannot be used, and so counts as a refusal.
    if (isAccepted(answer) && !(proposal && proposes(*proposal, answer.acceptedTransferSyntax))) {
      answer.result = ContextResult::transferSyntaxesNotSupported;
    }
    if (proposal) updateRequestedPCFromAcceptedPC(*proposal, answer);
  }
  return StatusNormal;
}

StatusCondition ASC_acceptPresentationContext(AscParameters& parameters, uint8_t contextID,
                                              std::string_view transferSyntax,
                                              AscRole acceptedRole) {
  DulContextItem* proposal = findContextById(parameters.service.requestedContexts, contextID);
  if (!proposal) return AscCondBadPresentationContextId;
  if (!proposes(*proposal, transferSyntax)) {
    return withDetail(DcmCondIllegalCall, concat("transfer syntax ", transferSyntax,
                                                 " not proposed for context ", contextID));
  }
  DulContextItem& answer =
      answerWith(ContextResult::acceptance, *proposal, parameters.service.acceptedContexts);
  answer.acceptedTransferSyntax = transferSyntax;
  answer.proposedRole = proposal->proposedRole;
  answer.acceptedRole = toDulRole(acceptedRole);
  updateRequestedPCFromAcceptedPC(*proposal, answer);
  return StatusNormal;
}

StatusCondition ASC_refusePresentationContext(AscParameters& parameters, uint8_t contextID,
                                              ContextResult result) {
  DulContextItem* proposal = findContextById(parameters.service.requestedContexts, contextID);
  if (!proposal) return AscCondBadPresentationContextId;
  // The PDU has room for a transfer syntax even in a refusal, though nobody reads it.
  answerWith(result, *proposal, parameters.service.acceptedContexts).acceptedTransferSyntax =
      uid::LittleEndianImplicit;
  return StatusNormal;
}

StatusCondition ASC_acceptContextsForSyntaxes(AscParameters& parameters,
                                              std::string_view transferSyntax,
                                              UidList abstractSyntaxes, AscRole acceptedRole) {
  for (const DulContextItem& proposal : parameters.service.requestedContexts) {
    RETURN_IF_BAD(
        answerProposal(parameters, proposal, transferSyntax, abstractSyntaxes, acceptedRole));
  }
  return StatusNormal;
}

StatusCondition ASC_acceptContextsWithPreferredSyntaxes(AscParameters& parameters,
                                                        UidList abstractSyntaxes,
                                                        UidList transferSyntaxes,
                                                        AscRole acceptedRole) {
  // A later acceptance replaces an earlier one, so the most wanted syntax comes last.
  for (size_t left = transferSyntaxes.size(); left > 0; --left) {
    RETURN_IF_BAD(ASC_acceptContextsForSyntaxes(parameters, transferSyntaxes[left - 1],
                                                abstractSyntaxes, acceptedRole));
  }
  return StatusNormal;
}

}  // namespace zolpren
