/*
 * Applies a profile's rules to MACs, keys and lists of tags. The base class builds its checks on
 * the virtual questions about single types and attributes, so a derived profile need only answer
 * those.
 */
#include "security/sign/security_profile.h"

#include <algorithm>

#include "data/tree/item.h"
#include "data/values/numbers/number_elements.h"
#include "security/sign/algorithm.h"
#include "security/sign/tag_set.h"

namespace zolpren {

bool SigSecurityProfile::acceptsMac(const SigMAC& mac) const {
  return acceptsMacType(mac.macKind());
}

bool SigSecurityProfile::acceptsAlgorithm(const SigAlgorithm& algorithm) const {
  return acceptsKeyType(algorithm.algorithmKind());
}

StatusCondition SigSecurityProfile::completeSignedTagList(const DcmItem& item,
                                                          DcmTagValueElement& tagList) const {
  // Taken before the list is emptied, because the same element is then refilled with the answer.
  const SigTagSet askedFor(tagList);
  tagList.makeEmpty().ignore();
  for (const DcmElement& element : item) {
    const DcmTagId id = element.tag();
    if (!id.mayBeSigned()) continue;
    // If the item holds 1, 2, 3 and 4, the caller asks for 3, 2 and 9, 2 is forbidden and 4
    // required, the list becomes 3, 4.
    if (requiresAttribute(id) || (askedFor.contains(id) && !forbidsAttribute(id))) {
      RETURN_IF_BAD(appendTag(tagList, id));
    }
  }
  return StatusNormal;
}

bool SigSecurityProfile::checkSignedTagList(const DcmItem& item,
                                            const DcmTagValueElement& tagList) const {
  const SigTagSet listed(tagList);
  // Only elements of the item are visited, so a listed tag that the item lacks does not fail the
  // check.
  return std::all_of(item.begin(), item.end(), [&](const DcmElement& element) {
    const DcmTagId id = element.tag();
    if (listed.contains(id)) return id.mayBeSigned() && !forbidsAttribute(id);
    return !id.mayBeSigned() || !requiresAttribute(id);
  });
}

bool SigDefaultProfile::acceptsTransferSyntax(DcmXferSyntax xfer) const {
  return xfer != XS_LittleEndianImplicit && xfer != XS_BigEndianExplicit;
}

}  // namespace zolpren
