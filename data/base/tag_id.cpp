/*
 * Gives tags their text form and decides from the numbers alone whether a signature may cover
 * them.
 */
#include "data/base/tag_id.h"

#include <algorithm>
#include <ostream>

#include "data/dict/tags.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

constexpr uint16_t kFirstSignedGroup = 0x0008;

constexpr DcmTagId kNeverSigned[] = {
    tag::ACR_NEMA_LengthToEnd, tag::MACParametersSequence,    tag::DataSetTrailingPadding,
    tag::ItemDelimitationItem, tag::SequenceDelimitationItem,
};

}  // namespace

PlainString DcmTagId::asText() const {
  // Without this case, no tag would print as "(ffff,ffff)", like a real number.
  if (*this == DcmTagId()) {
    return "(????,???\?)";  // The escape keeps the end from reading as a trigraph.
  }
  return formatText("(%04x,%04x)", group_, element_);
}

bool DcmTagId::mayBeSigned() const {
  // Whole ranges are refused first: element 0000, groups below 0008 and the group of the
  // signatures themselves. The list then catches single tags in groups that are otherwise allowed.
  return !isGroupLength() && group_ >= kFirstSignedGroup &&
         group_ != tag::DigitalSignaturesSequence.groupNumber() &&
         std::ranges::find(kNeverSigned, *this) == std::end(kNeverSigned);
}

std::ostream& operator<<(std::ostream& out, DcmTagId id) { return out << id.asText(); }

}  // namespace zolpren
