/*
 * Answers questions about value representations from a constant table indexed by kind, and splits
 * multi-valued texts. A name is first reduced to its first two characters and mapped to a kind;
 * after that each property is a table access. Names from a file header take a stricter path than
 * names from code, which may also denote kinds of node. The VR used for writing depends on two
 * global switches that are read at each call, so the same object can answer differently after a
 * switch changes. The two functions for multi-valued texts agree on how many values a text has.
 */
#include "data/base/vr.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/base/switches.h"
#include "support/text/characters.h"

namespace zolpren {
namespace {

// No flag at all means a standard VR that is not text and has the 2-byte length field.
constexpr uint32_t kPlain = 0x0;
constexpr uint32_t kNonStandard = 0x1;
constexpr uint32_t kInternal = 0x2;
constexpr uint32_t kExtendedLength = 0x4;
constexpr uint32_t kString = 0x8;

// Has the same bits as `kUndefinedLength`, but as a maximum it just sets no limit.
constexpr uint32_t kUnlimited = 0xFFFFFFFF;

struct VRTraits {
  DcmVRKind kind;
  const char* name;
  // The unit for byte swapping, not the size of a value: AT has width 2 and length 4, because a
  // tag is two 16-bit numbers that are swapped separately.
  uint32_t width;
  uint32_t flags;
  uint32_t minLength;
  uint32_t maxLength;
};

/// In the order of `DcmVRKind`.
constexpr VRTraits kTraits[] = {
    {EVR_AE, "AE", 1, kString, 0, 16},
    {EVR_AS, "AS", 1, kString, 4, 4},
    {EVR_AT, "AT", 2, kPlain, 4, 4},
    {EVR_CS, "CS", 1, kString, 0, 16},
    {EVR_DA, "DA", 1, kString, 8, 10},
    {EVR_DS, "DS", 1, kString, 0, 16},
    {EVR_DT, "DT", 1, kString, 0, 26},
    {EVR_FL, "FL", 4, kPlain, 4, 4},
    {EVR_FD, "FD", 8, kPlain, 8, 8},
    {EVR_IS, "IS", 1, kString, 0, 12},
    {EVR_LO, "LO", 1, kString, 0, 64},
    {EVR_LT, "LT", 1, kString, 0, 10240},
    {EVR_OB, "OB", 1, kExtendedLength, 0, kUnlimited},
    {EVR_OF, "OF", 4, kExtendedLength, 0, kUnlimited},
    {EVR_OW, "OW", 2, kExtendedLength, 0, kUnlimited},
    {EVR_PN, "PN", 1, kString, 0, 64},
    {EVR_SH, "SH", 1, kString, 0, 16},
    {EVR_SL, "SL", 4, kPlain, 4, 4},
    {EVR_SQ, "SQ", 0, kExtendedLength, 0, kUnlimited},
    {EVR_SS, "SS", 2, kPlain, 2, 2},
    {EVR_ST, "ST", 1, kString, 0, 1024},
    {EVR_TM, "TM", 1, kString, 0, 16},
    {EVR_UI, "UI", 1, kString, 0, 64},
    {EVR_UL, "UL", 4, kPlain, 4, 4},
    {EVR_US, "US", 2, kPlain, 2, 2},
    {EVR_UT, "UT", 1, kExtendedLength | kString, 0, kUnlimited},
    {EVR_ox, "ox", 1, kNonStandard | kExtendedLength, 0, kUnlimited},
    {EVR_xs, "xs", 2, kNonStandard, 2, 2},
    {EVR_lt, "lt", 2, kNonStandard | kExtendedLength, 0, kUnlimited},
    {EVR_na, "na", 0, kNonStandard, 0, 0},
    {EVR_up, "up", 4, kNonStandard, 4, 4},
    {EVR_item, "it_EVR_item", 0, kNonStandard | kInternal, 0, 0},
    {EVR_metainfo, "mi_EVR_metainfo", 0, kNonStandard | kInternal, 0, 0},
    {EVR_dataset, "ds_EVR_dataset", 0, kNonStandard | kInternal, 0, 0},
    {EVR_fileFormat, "ff_EVR_fileFormat", 0, kNonStandard | kInternal, 0, 0},
    {EVR_dicomDir, "dd_EVR_dicomDir", 0, kNonStandard | kInternal, 0, 0},
    {EVR_dirRecord, "dr_EVR_dirRecord", 0, kNonStandard | kInternal, 0, 0},
    {EVR_pixelSQ, "ps_EVR_pixelSQ", 1, kNonStandard | kInternal, 0, kUnlimited},
    {EVR_pixelItem, "pi", 1, kNonStandard, 0, kUnlimited},
    {EVR_unknown, "??", 1, kNonStandard | kInternal | kExtendedLength, 0, kUnlimited},
    {EVR_UN, "UN", 1, kExtendedLength, 0, kUnlimited},
    {EVR_PixelData, "PixelData", 0, kInternal, 0, kUnlimited},
    {EVR_OverlayData, "OverlayData", 0, kInternal, 0, kUnlimited},
    {EVR_unknownShortLength, "??", 1, kNonStandard | kInternal, 0, kUnlimited},
};
// `traitsOf` uses the kind as an index, so the order of the rows must be that of the enumeration.
static_assert(std::ranges::is_sorted(kTraits, {}, &VRTraits::kind));
// Makes the last kind a valid index: it is 43, so 44 rows are needed.
static_assert(std::size(kTraits) == static_cast<size_t>(EVR_unknownShortLength) + 1);

/// Each context-dependent VR with a VR that it may stand for.
constexpr std::pair<DcmVRKind, DcmVRKind> kStandsFor[] = {
    {EVR_ox, EVR_OB}, {EVR_ox, EVR_OW}, {EVR_xs, EVR_US}, {EVR_xs, EVR_SS},
    {EVR_lt, EVR_OW}, {EVR_lt, EVR_US}, {EVR_lt, EVR_SS}, {EVR_up, EVR_UL},
};

// Has no bounds check. It relies on the `DcmVRInfo` constructor, which turns a value outside the
// enumeration into `EVR_unknown`.
const VRTraits& traitsOf(DcmVRKind kind) { return kTraits[static_cast<size_t>(kind)]; }

bool hasFlag(DcmVRKind kind, uint32_t flag) { return (traitsOf(kind).flags & flag) != 0; }

constexpr size_t kLetterCount = 26;

// Both characters must be capitals, or the index leaves the table. "AA" gives 0, "OB" gives 14 *
// 26 + 1 = 365, and "ZZ" gives 675, the last one.
constexpr size_t indexOfCapitals(char first, char second) {
  return static_cast<size_t>(first - 'A') * kLetterCount + static_cast<size_t>(second - 'A');
}

/// What each pair of capitals names. Every explicit VR header asks this.
constexpr auto kKindOfCapitals = [] {
  std::array<DcmVRKind, kLetterCount * kLetterCount> kinds{};
  // Without this, pairs that name nothing would keep the value 0, which is `EVR_AE`.
  kinds.fill(EVR_unknown);
  for (const VRTraits& traits : kTraits) {
    if (isUpper(traits.name[0]) && isUpper(traits.name[1])) {
      kinds[indexOfCapitals(traits.name[0], traits.name[1])] = traits.kind;
    }
  }
  return kinds;
}();

// Two capitals are answered by the table alone, so "QQ" is `EVR_unknown`, which has the long
// length field. Other pairs are searched for, and without a match they count as having the short
// one.
DcmVRKind kindOfName(char first, char second) {
  if (isUpper(first) && isUpper(second)) return kKindOfCapitals[indexOfCapitals(first, second)];
  for (const VRTraits& traits : kTraits) {
    if (traits.name[0] == first && traits.name[1] == second && traits.kind != EVR_unknown) {
      return traits.kind;
    }
  }
  return EVR_unknownShortLength;
}

bool isNodeKind(DcmVRKind kind) {
  // The range check depends on the enumeration keeping the kinds from `EVR_item` to
  // `EVR_pixelItem` together. The other two come later, behind `EVR_UN`, and are tested singly.
  return (kind >= EVR_item && kind <= EVR_pixelItem) || kind == EVR_PixelData ||
         kind == EVR_OverlayData;
}

DcmVRKind encodingOfUnknown() { return enableUnknownVRWriting.get() ? EVR_UN : EVR_OB; }

}  // namespace

DcmVRInfo::DcmVRInfo(const char* name)
    : DcmVRInfo(name != nullptr ? DcmVRInfo(std::string_view(name)) : DcmVRInfo()) {}

// Characters after the second are ignored, so "OB or OW" gives OB. A name with fewer than two
// gives `EVR_unknownShortLength`.
DcmVRInfo::DcmVRInfo(std::string_view name)
    : kind_(name.size() >= 2 ? kindOfName(name[0], name[1]) : EVR_unknownShortLength) {}

// The header characters "pi" would name `EVR_pixelItem` and are therefore turned into
// `EVR_unknownShortLength`. Context-dependent names such as "ox" are no kinds of node and pass
// unchanged.
DcmVRInfo DcmVRInfo::fromHeader(char first, char second) {
  const DcmVRKind kind = kindOfName(first, second);
  return isNodeKind(kind) ? EVR_unknownShortLength : kind;
}

const char* DcmVRInfo::name() const { return traitsOf(kind_).name; }

size_t DcmVRInfo::valueWidth() const { return traitsOf(kind_).width; }

uint32_t DcmVRInfo::minValueLength() const { return traitsOf(kind_).minLength; }

uint32_t DcmVRInfo::maxValueLength() const { return traitsOf(kind_).maxLength; }

bool DcmVRInfo::isStandardVR() const { return !hasFlag(kind_, kNonStandard); }

bool DcmVRInfo::isInternal() const { return hasFlag(kind_, kInternal); }

bool DcmVRInfo::isStringVR() const { return hasFlag(kind_, kString); }

bool DcmVRInfo::usesExtendedLength() const { return hasFlag(kind_, kExtendedLength); }

DcmVRKind DcmVRInfo::encodableVR() const {
  switch (kind_) {
    case EVR_ox:
    case EVR_pixelSQ: return EVR_OB;
    case EVR_xs: return EVR_US;
    case EVR_lt: return EVR_OW;
    case EVR_up: return EVR_UL;
    // OB also has the long length field, so the header takes 12 bytes whichever way the switch is
    // set.
    case EVR_UT: return enableUnlimitedTextWriting.get() ? EVR_UT : EVR_OB;
    case EVR_UN: return encodingOfUnknown();
    // A kind without the non-standard flag is written as itself. What is left, such as `EVR_na` or
    // `EVR_unknown`, becomes UN or OB by the switch.
    default: return isStandardVR() ? kind_ : encodingOfUnknown();
  }
}

const char* DcmVRInfo::encodableVRName() const { return traitsOf(encodableVR()).name; }

// The table holds each pair in one direction, so both orders are compared to make the answer
// symmetric. It is not transitive: US and SS each match `EVR_xs` but do not match each other.
bool DcmVRInfo::isEquivalent(DcmVRInfo other) const {
  return kind_ == other.kind_ || std::ranges::any_of(kStandsFor, [&](const auto& pair) {
           return pair == std::pair(kind_, other.kind_) || pair == std::pair(other.kind_, kind_);
         });
}

size_t countMultiValues(std::optional<std::string_view> text) {
  // Counts separators and adds one, so "a\b" has 2 values and "a\" also has 2, the second one
  // empty.
  return text ? static_cast<size_t>(std::ranges::count(*text, '\\')) + 1 : 0;
}

// For "1\2\" successive calls give "1", "2", an empty value and then none. That is three values,
// as `countMultiValues` says.
std::optional<std::string_view> takeNextMultiValue(std::optional<std::string_view>& cursor) {
  if (!cursor) return std::nullopt;
  const std::string_view text = *cursor;
  const size_t separator = text.find('\\');
  if (separator == std::string_view::npos) {
    cursor.reset();
  } else {
    // For a separator at the very end this is `substr(size())`, which is allowed and empty. The
    // cursor still holds a value, so the empty last one is not lost.
    cursor = text.substr(separator + 1);
  }
  // Without a separator the count is `npos`, which takes the whole rest.
  return text.substr(0, separator);
}

}  // namespace zolpren
