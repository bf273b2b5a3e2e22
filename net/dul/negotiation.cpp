/*
 * Translates between the queues of a parsed A-ASSOCIATE PDU and the context lists of the service
 * parameters. A request fills `requestedContexts`; an acceptance fills `acceptedContexts` and
 * looks up each answer among the requested ones by ID, so those must still be there when it
 * arrives. Both directions take the role of a context from the same index over the PDU's role
 * items. The fields are stored step by step, so a failure leaves the earlier ones already changed.
 */
#include "net/dul/negotiation.h"

#include <map>
#include <memory>
#include <utility>

#include "net/conditions.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

/// The role selections of one PDU by SOP class. The first for a class counts.
class RoleIndex {
 public:
  explicit RoleIndex(const DulQueue<DulRoleSubItem>& roles) {
    for (const DulRoleSubItem& role : roles) {
      bySopClass_.emplace(role.sopClassUID, &role);
    }
  }

  // Scu and scp flags of 1/1 give both roles, 1/0 gives scu, 0/1 gives scp and 0/0 gives standard.
  // A class without a selection is standard as well.
  DulRole findRoleSelection(std::string_view abstractSyntax) const {
    const auto found = bySopClass_.find(abstractSyntax);
    if (found == bySopClass_.end()) return DulRole::standard;
    const DulRoleSubItem& role = *found->second;
    if (role.scuRole == role.scpRole) {
      return role.scuRole == 0 ? DulRole::standard : DulRole::scuAndScp;
    }
    return role.scuRole == 1 ? DulRole::scu : DulRole::scp;
  }

 private:
  // Keys and pointers refer into the queue given to the constructor, which therefore has to
  // outlive the index and stay unchanged.
  std::map<std::string_view, const DulRoleSubItem*> bySopClass_;
};

StatusCondition illegalSyntaxCount(int32_t count) {
  return StatusCondition::compose(
      DulCondIllegalTransferSyntaxCount,
      concat("DUL Peer supplied illegal number of transfer syntaxes (", count, ")"));
}

StatusCondition convertAnswers(const DulAssociatePDU& pdu, DulServiceParameters& parameters) {
  const DulContextIndex requested(parameters.requestedContexts);
  const RoleIndex roles(pdu.userInfo.roles);
  for (const DulPresentationContextItem& item : pdu.presentationContexts) {
    const int32_t count = DulQueue_count(item.transferSyntaxes);
    // Exactly one syntax is demanded of an accepted context only. A refused one may come with
    // none, which leaves `acceptedTransferSyntax` at its default, or with several, of which the
    // first is kept.
    if (item.result == ContextResult::acceptance && count != 1) return illegalSyntaxCount(count);

    DulContextItem answer;
    answer.contextID = item.contextID;
    answer.result = item.result;
    // The abstract syntax is taken from our own proposal with the same ID. An ID that was not
    // proposed is still stored, but without abstract syntax and proposed role.
    if (const DulContextItem* proposal = requested.findPresentationContextByID(item.contextID)) {
      answer.abstractSyntax = proposal->abstractSyntax;
      answer.proposedRole = proposal->proposedRole;
    }
    // This has to follow the lookup of the proposal, because the role is searched by the abstract
    // syntax filled in there.
    answer.acceptedRole = roles.findRoleSelection(answer.abstractSyntax);
    if (const DulSubItem* syntax = DulQueue_head(item.transferSyntaxes)) {
      answer.acceptedTransferSyntax = syntax->value;
    }
    DulQueue_enqueue(parameters.acceptedContexts, std::move(answer));
  }
  return StatusNormal;
}

void storeCommonFields(const DulAssociatePDU& pdu, DulServiceParameters& parameters) {
  parameters.callingAPTitle = pdu.callingAPTitle;
  parameters.applicationContextName = pdu.applicationContext.value;
  parameters.peerMaxPDU = pdu.userInfo.maxLength.maxLength;
}

void storeUserInfo(const DulUserInfoItem& userInfo, PlainString& classUID, PlainString& versionName,
                   std::shared_ptr<DulExtNegList>& extNegList) {
  classUID = userInfo.implementationClassUID.value;
  versionName = userInfo.implementationVersionName.value.substr(0, kLongestVersionName);
  // The list is copied, so the parameters do not depend on the lifetime of the PDU.
  if (userInfo.extNegList) extNegList = std::make_shared<DulExtNegList>(*userInfo.extNegList);
}

}  // namespace

StatusCondition storeAssociateRequest(const DulAssociatePDU& pdu,
                                      DulServiceParameters& parameters) {
  storeCommonFields(pdu, parameters);
  parameters.calledAPTitle = pdu.calledAPTitle;
  DulContextList& contexts = parameters.requestedContexts;
  // `convertContextItems` appends and refuses IDs that are already in the list, so contexts left
  // from an earlier request would clash with the new ones.
  freeContextList(contexts);
  if (convertContextItems(pdu.presentationContexts, pdu.userInfo.roles, contexts).bad()) {
    return DulCondContextTranslationFailure;
  }
  storeUserInfo(pdu.userInfo, parameters.callingImplementationClassUID,
                parameters.callingImplementationVersionName, parameters.requestedExtNegList);
  return StatusNormal;
}

StatusCondition storeAssociateAcceptance(const DulAssociatePDU& pdu,
                                         DulServiceParameters& parameters) {
  storeCommonFields(pdu, parameters);
  // The called title of the answer goes into a field of its own, and the title we called stays as
  // it was.
  parameters.respondingAPTitle = pdu.calledAPTitle;
  freeContextList(parameters.acceptedContexts);
  RETURN_IF_BAD(convertAnswers(pdu, parameters));
  storeUserInfo(pdu.userInfo, parameters.calledImplementationClassUID,
                parameters.calledImplementationVersionName, parameters.acceptedExtNegList);
  return StatusNormal;
}

StatusCondition convertContextItems(const DulQueue<DulPresentationContextItem>& items,
                                    const DulQueue<DulRoleSubItem>& roles,
                                    DulContextList& contexts) {
  const RoleIndex roleIndex(roles);
  for (const DulPresentationContextItem& item : items) {
    if (item.transferSyntaxes.empty()) return illegalSyntaxCount(0);
    // The search covers what `contexts` held before as well as what this loop has added. With the
    // IDs 1, 3, 1 the third item fails, and the first two remain in the list.
    if (findContextById(contexts, item.contextID)) return DulCondContextTranslationFailure;

    const PlainString& abstractSyntax = item.abstractSyntax.value;
    DulContextItem context =
        makeContextItem(roleIndex.findRoleSelection(abstractSyntax), DulRole::standard,
                        item.contextID, ContextResult::proposed, abstractSyntax, {});
    for (const DulSubItem& syntax : item.transferSyntaxes) {
      DulQueue_enqueue(context.transferSyntaxes, {syntax.value});
    }
    DulQueue_enqueue(contexts, std::move(context));
  }
  return StatusNormal;
}

}  // namespace zolpren
