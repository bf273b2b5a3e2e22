#include "net/assoc/parameter_dump.h"

#include <array>

#include "data/uid/uid_tables.h"
#include "support/console/console.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

PlainString nameOrUid(const PlainString& uid) {
  const char* name = uidNameOf(uid);
  return name ? concat('=', name) : uid;
}

std::string_view resultName(ContextResult result) {
  switch (result) {
    case ContextResult::acceptance: return "Accepted";
    case ContextResult::userRejection: return "User Rejection";
    case ContextResult::noReason: return "No Reason";
    case ContextResult::abstractSyntaxNotSupported: return "Abstract Syntax Not Supported";
    case ContextResult::transferSyntaxesNotSupported: return "Transfer Syntaxes Not Supported";
    case ContextResult::proposed: return "Proposed";
  }
  return "--Invalid Result/Reason--";
}

std::string_view roleName(AscRole role) {
  constexpr std::array kNames{"Default", "SCU", "SCP", "SCP/SCU"};
  const auto index = static_cast<size_t>(role);
  return index < kNames.size() ? kNames[index] : "Unknown";
}

void printRole(std::string_view label, DulRole role) {
  constexpr std::array kNames{"Default", "SCU", "SCP", "SCUSCP"};
  const auto index = static_cast<size_t>(role);
  if (index < kNames.size()) printOutputLine(label, kNames[index]);
}

void printUidName(const PlainString& uid, uint32_t indent) {
  const char* name = uid.empty() ? "No UID" : uidNameOf(uid);
  printOutputLine(PlainString(indent, ' '), name ? name : "Unknown UID");
}

void printUid(std::string_view label, const PlainString& uid, uint32_t indent) {
  printOutputLine(label, uid);
  printUidName(uid, indent);
}

void printExtNegOrNone(std::ostream& out, std::string_view label, const DulExtNegList* list) {
  writeLine(out, label, " Extended Negotiation:", list ? "" : " none");
  if (list) printExtNegList(*list);
}

void printExtNegIfAny(std::string_view label, const DulExtNegList* list) {
  if (!list) return;
  printOutputLine(label, " Extended Negotiation");
  printExtNegList(*list);
}

}  // namespace

void ASC_printParameters(const AscParameters& parameters, std::ostream& out) {
  const DulServiceParameters& service = parameters.service;
  writeLine(out, "Our Implementation Class UID:    ", parameters.ourImplementationClassUID);
  writeLine(out, "Our Implementation Version Name: ", parameters.ourImplementationVersionName);
  writeLine(out, "Their Implementation Class UID:    ", parameters.theirImplementationClassUID);
  writeLine(out, "Their Implementation Version Name: ", parameters.theirImplementationVersionName);
  writeLine(out, "Application Context Name:    ", service.applicationContextName);
  writeLine(out, "Calling Application Name:    ", service.callingAPTitle);
  writeLine(out, "Called Application Name:     ", service.calledAPTitle);
  writeLine(out, "Responding Application Name: ", service.respondingAPTitle);
  writeLine(out, "Our Max PDU Receive Size: ", parameters.ourMaxPDUReceiveSize);
  writeLine(out, "Their Max PDU Receive Size: ", parameters.theirMaxPDUReceiveSize);
  writeLine(out, "Presentation Contexts:");
  for (int32_t position = 0; position < ASC_presentationContextCount(parameters); ++position) {
    AscPresentationContext context;
    const StatusCondition read = ASC_getPresentationContext(parameters, position, context);
    if (read.good()) {
      ASC_printPresentationContext(context, out);
    } else {
      writeLine(out, "  ", read.text());
    }
  }
  printExtNegOrNone(out, "Requested", service.requestedExtNegList.get());
  printExtNegOrNone(out, "Accepted", service.acceptedExtNegList.get());
}

void ASC_printPresentationContext(const AscPresentationContext& context, std::ostream& out) {
  writeLine(out, "  Context ID:        ", context.contextID, " (", resultName(context.result), ")");
  writeLine(out, "    Abstract Syntax: ", nameOrUid(context.abstractSyntax));
  writeLine(out, "    Proposed SCP/SCU Role: ", roleName(context.proposedRole));
  writeLine(out, "    Accepted SCP/SCU Role: ", roleName(context.acceptedRole));
  if (context.result == ContextResult::acceptance) {
    writeLine(out, "    Accepted Transfer Syntax: ", nameOrUid(context.acceptedTransferSyntax));
  } else if (context.result == ContextResult::proposed) {
    writeLine(out, "    Proposed Transfer Syntax(es):");
    for (const PlainString& syntax : context.proposedTransferSyntaxes) {
      writeLine(out, "      ", nameOrUid(syntax));
    }
  }
}

void DUL_printParameters(const DulServiceParameters& parameters) {
  constexpr uint32_t kIndent = 13;
  printUid("APP CTX NAME:", parameters.applicationContextName, kIndent);
  printOutputLine("AP TITLE:     ", parameters.callingAPTitle);
  printOutputLine("AP TITLE:     ", parameters.calledAPTitle);
  printOutputLine("AP TITLE:     ", parameters.respondingAPTitle);
  printOutputLine("MAX PDU:      ", parameters.maxPDU);
  printOutputLine("Peer MAX PDU: ", parameters.peerMaxPDU);
  printOutputLine("PRES ADDR:    ", parameters.callingPresentationAddress);
  printOutputLine("PRES ADDR:    ", parameters.calledPresentationAddress);
  printUid("REQ IMP UID:  ", parameters.callingImplementationClassUID, kIndent);
  printOutputLine("REQ VERSION:  ", parameters.callingImplementationVersionName);
  printUid("ACC IMP UID:  ", parameters.calledImplementationClassUID, kIndent);
  printOutputLine("ACC VERSION:  ", parameters.calledImplementationVersionName);
  printOutputLine("Requested Presentation Ctx");
  printContextList(parameters.requestedContexts);
  printOutputLine("Accepted Presentation Ctx");
  printContextList(parameters.acceptedContexts);
  printExtNegIfAny("Requested", parameters.requestedExtNegList.get());
  printExtNegIfAny("Accepted", parameters.acceptedExtNegList.get());
}

void printContextList(const DulContextList& contexts) {
  constexpr uint32_t kIndent = 24;
  constexpr uint32_t kProposalIndent = 18;
  for (const DulContextItem& context : contexts) {
    printOutputLine("  Context ID:           ", context.contextID);
    printUid("  Abstract Syntax:      ", context.abstractSyntax, kIndent);
    printOutputLine("  Result field:         ", toUnderlying(context.result));
    printRole("  Proposed SCU/SCP Role:  ", context.proposedRole);
    printRole("  Accepted SCU/SCP Role:  ", context.acceptedRole);
    printOutputLine("  Proposed Xfer Syntax(es)");
    for (const DulTransferSyntaxItem& proposed : context.transferSyntaxes) {
      printUid(PlainString(kProposalIndent, ' '), proposed.transferSyntax, kProposalIndent);
    }
    printUid("  Accepted Xfer Syntax: ", context.acceptedTransferSyntax, kIndent);
  }
}

void printExtNegList(const DulExtNegList& items) {
  for (const DulExtNegItem& item : items) {
    const char* name = uidNameOf(item.sopClassUID);
    printOutputLine("  =", name ? name : "Unknown-UID", " (", item.sopClassUID, ")");
    PlainString bytes;
    for (const std::byte byte : item.serviceClassAppInfo) {
      bytes += formatText("%s0x%02x", bytes.empty() ? "" : ", ", std::to_integer<unsigned>(byte));
    }
    printOutputLine("    [", bytes, "]");
  }
}

}  // namespace zolpren
