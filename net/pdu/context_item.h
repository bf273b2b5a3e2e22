#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "net/pdu/queue.h"
#include "support/base/plain_string.h"

namespace zolpren {

/// What became of a proposed presentation context (PS3.8 9.3.3.2). A peer may send other values.
enum class ContextResult : uint8_t {
  acceptance = 0,
  userRejection = 1,
  noReason = 2,
  abstractSyntaxNotSupported = 3,
  transferSyntaxesNotSupported = 4,
  /// Not answered yet.
  proposed = 255,
};

/// With `standard` no role selection is sent, and the requestor is the service user.
enum class DulRole : int32_t { standard = 0, scu = 1, scp = 2, scuAndScp = 3 };

struct DulTransferSyntaxItem {
  PlainString transferSyntax;
};

/// One presentation context as the upper layer keeps it.
struct DulContextItem {
  uint8_t contextID = 0;
  PlainString abstractSyntax;
  /// The proposed ones; empty in a list of answers.
  DulQueue<DulTransferSyntaxItem> transferSyntaxes;
  PlainString acceptedTransferSyntax;
  ContextResult result = ContextResult::acceptance;
  DulRole proposedRole = DulRole::standard;
  DulRole acceptedRole = DulRole::standard;
};

using DulContextList = DulQueue<DulContextItem>;

/// Empty texts among the transfer syntaxes are left out.
DulContextItem makeContextItem(DulRole proposedRole, DulRole acceptedRole, uint8_t contextID,
                               ContextResult result, std::string_view abstractSyntax,
                               std::string_view acceptedTransferSyntax,
                               std::span<const std::string_view> transferSyntaxes = {});

void freeContextList(DulContextList& list);

/// The first context with this ID, or null. Lists that are searched this way hold each ID once,
/// so that a search takes at most 256 steps.
DulContextItem* findContextById(DulContextList& list, uint8_t contextID);
const DulContextItem* findContextById(const DulContextList& list, uint8_t contextID);

/// For looking up as many IDs as a peer cares to send. The list must outlive the index.
class DulContextIndex {
 public:
  explicit DulContextIndex(DulContextList& list);

  /// The first context with this ID, or null.
  DulContextItem* findPresentationContextByID(uint8_t contextID) const { return byID_[contextID]; }

 private:
  std::array<DulContextItem*, UINT8_MAX + 1> byID_{};
};

}  // namespace zolpren
