/*
 * Walks an item and everything nested in it, and swaps undecided 16-bit elements for SS copies
 * where the Pixel Representation in force is 1. Each level settles its own sign first and hands it
 * down as the default for the items of its sequences. Elements that remain unsigned are not
 * touched.
 */
#include "data/tree/pixel_sign.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>

#include "data/dict/tags.h"
#include "data/tree/item.h"
#include "data/tree/sequence.h"
#include "data/values/numbers/number_elements.h"

namespace zolpren {
namespace {

constexpr DcmTagId kTableDescriptors[] = {
    tag::ACR_NEMA_GrayLookupTableDescriptor,
    tag::RedPaletteColorLookupTableDescriptor,
    tag::GreenPaletteColorLookupTableDescriptor,
    tag::BluePaletteColorLookupTableDescriptor,
    tag::LargeRedPaletteColorLookupTableDescriptor,
    tag::LargeGreenPaletteColorLookupTableDescriptor,
    tag::LargeBluePaletteColorLookupTableDescriptor,
    tag::LUTDescriptor,
};

/// Whether the item's own Pixel Representation, or else the inherited one, says signed.
bool holdsSignedPixels(const DcmItem& item, bool inherited) {
  const auto* representation = item.find(tag::PixelRepresentation);
  if (representation == nullptr) return inherited;
  uint16_t value = 0;
  // A value that cannot be read counts as unsigned; only a missing element falls back on
  // `inherited`.
  return representation->getValueU16(value).good() && value == 1;
}

bool mayBecomeSigned(const DcmElement& element) {
  return element.tag().evr() == EVR_xs && nodeCast<DcmUShortElement>(&element) != nullptr &&
         std::ranges::find(kTableDescriptors, element.tag().id()) == std::end(kTableDescriptors);
}

/// The same words as SS. Null when the value cannot be had, which leaves the element as it was.
std::unique_ptr<DcmElement> signedCopy(const DcmElement& element) {
  std::span<const uint16_t> words;
  // An empty element skips the fetch and gives an empty SS copy.
  if (element.length() > 0 && element.getArrayU16(words).bad()) return nullptr;
  DcmTagDescriptor tag = element.tag();
  tag.assignVR(EVR_SS);
  auto copy = std::make_unique<DcmSShortElement>(tag, 0);
  // The bits stay and only their reading changes: the word 0xFFFE becomes -2.
  const std::span<const int16_t> values(reinterpret_cast<const int16_t*>(words.data()),
                                        words.size());
  if (copy->setArrayS16(values).bad()) return nullptr;
  return copy;
}

void settle(DcmItem& item, bool inheritedSigned) {
  const bool isSigned = holdsSignedPixels(item, inheritedSigned);
  for (uint32_t index = 0; index < item.count(); ++index) {
    DcmElement& element = *item.elementAt(index);
    // A sequence of fragments holds no items.
    auto* sequence = element.kind() == EVR_SQ ? nodeCast<DcmSequenceOfItems>(&element) : nullptr;
    if (sequence != nullptr) {
      for (uint32_t number = 0; number < sequence->count(); ++number) {
        // With 1 outside, a nested item without a representation gets signed values, while one
        // that holds 0 switches to unsigned for itself and its own descendants.
        if (DcmItem* nested = sequence->itemAt(number)) settle(*nested, isSigned);
      }
    } else if (isSigned && mayBecomeSigned(element)) {
      if (auto copy = signedCopy(element)) {
        // `element` must not be used after this, since the insertion replaces the object it refers
        // to.
        item.insert(std::move(copy), true).ignore();  // replaces an element of the same tag
      }
    }
  }
}

}  // namespace

void settleSignOfUndecidedValues(DcmItem& item) { settle(item, false); }

}  // namespace zolpren
