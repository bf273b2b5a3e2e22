/*
 * Holds a presentation LUT as a type and a table, moves both between DICOM items and this object,
 * and judges whether a printer can use them. The type decides what counts: the table is written,
 * and measured for printing, only while the type is `table`, but it survives a change to a shape.
 * Reading gathers problems and goes on to the end, whereas the assigning methods refuse bad input
 * before they change anything.
 */
#include "pstate/lut/presentation_lut.h"

#include "pstate/common/attribute_checker.h"
#include "pstate/common/presentation_helpers.h"

namespace zolpren {
namespace {

// The terms stand in the order of the enumeration's values. The empty one holds place 2 for
// `table`, which no shape keyword names.
constexpr std::string_view kShapeTerms[] = {"IDENTITY", "INVERSE", "", "LIN OD"};
constexpr TermTable<PresentationLutType> kShapes(kShapeTerms);

constexpr uint16_t kMinPrintBits = 10;
constexpr uint16_t kMaxPrintBits = 16;
constexpr uint16_t kEightBitEntries = 256;
constexpr uint16_t kTwelveBitEntries = 4096;

// The number of values is looked at only if there is a descriptor, so an absent one is not also
// faulted for its VM. The data are checked either way.
void checkTable(AttributeChecker& check, const LutElements& table) {
  if (check.requireValue(table.descriptor, "presentationLUTShape and presentationLUTDescriptor")) {
    check.expect(hasValues(table.descriptor, LutElements::kDescriptorValues),
                 "presentationLUTDescriptor present but VM != 3 in presentation state");
  }
  check.requireValue(table.data, "presentationLUTShape and presentationLUTData");
}

StatusCondition checkInstanceUID(const DcmElement& instanceUID, const LogSettings& log) {
  AttributeChecker check(log, "", " in Presentation LUT Content Sequence");
  check.expect(!instanceUID.isEmpty(), "sOPInstanceUID absent");
  check.allow(instanceUID, "sOPInstanceUID");
  return check.result();
}

}  // namespace

std::optional<PresentationLutType> presentationLutShapeOf(const DcmElement& shape) {
  if (!hasValues(shape, 1)) return std::nullopt;
  return kShapes.valueOf(shape);
}

void PresentationLut::resetToIdentity() {
  lutType_ = PresentationLutType::identity;
  table_.clear();
  sOPInstanceUID_ = DcmUIDElement(tag::SOPInstanceUID);
}

// The shape is a local element, as only the type it names is kept. A shape that names no type
// leaves the old type in place.
StatusCondition PresentationLut::readFromItem(const DcmItem& item, bool withSOPInstance) {
  AttributeChecker check(log());
  DcmCodeStringElement shape(tag::PresentationLUTShape);
  check.include(readAttribute(item, shape));
  // Without an SOP instance the UID is emptied, so that an object read a second time does not keep
  // the UID of its former content.
  check.include(withSOPInstance ? readAttribute(item, sOPInstanceUID_)
                                : sOPInstanceUID_.makeEmpty());

  // The sequence is read before the shape is looked at, so its result counts whichever type is
  // chosen.
  const StatusCondition tableRead =
      table_.readFromSequence(item, tag::PresentationLUTSequence, ItemCount::exactlyOne);
  if (tableRead == DcmCondTagNotFound) {
    log().print("Error: found Presentation LUT SQ with number of items != 1");
  }
  check.include(tableRead);

  // No shape means a table. The type is set before the table is checked, so after a failure it can
  // be `table` with an incomplete table.
  if (shape.isEmpty()) {
    lutType_ = PresentationLutType::table;
    checkTable(check, table_);
  } else if (const auto named = presentationLutShapeOf(shape)) {
    lutType_ = *named;
  } else if (check.allow(shape, "presentationLUTShape present but")) {
    check.fail("unknown presentationLUTShape keyword: ", shape.valueString());
  }

  if (withSOPInstance) check.include(checkInstanceUID(sOPInstanceUID_, log()));
  return check.result();
}

StatusCondition PresentationLut::writeToItem(DcmItem& item, bool withSOPInstance) const {
  if (lutType_ == PresentationLutType::table) {
    RETURN_IF_BAD(table_.writeAsSequence(item, tag::PresentationLUTSequence));
  } else {
    std::string_view shape = kShapes.termOf(lutType_);
    // A type without a term is written as IDENTITY, so that the item does not get an empty shape.
    if (shape.empty()) shape = kShapes.termOf(PresentationLutType::identity);
    RETURN_IF_BAD(putStringElement(item, tag::PresentationLUTShape, shape));
  }
  if (!withSOPInstance) return StatusNormal;
  return insertCopy(item, sOPInstanceUID_);
}

// For a table the result can point into the explanation element, so it must not be kept beyond a
// change of the table.
std::string_view PresentationLut::describe() const {
  switch (lutType_) {
    case PresentationLutType::identity: return "Identity Presentation LUT Shape";
    case PresentationLutType::inverse: return "Inverse Presentation LUT Shape";
    case PresentationLutType::linOD: return "Linear Optical Density Presentation LUT Shape";
    case PresentationLutType::table:
      return explanationText().empty() ? "Unnamed Presentation LUT" : explanationText();
  }
  return {};
}

// A shape leaves the table alone, so after `assignTable` and a change to IDENTITY, going back to
// `table` still succeeds.
StatusCondition PresentationLut::assignType(PresentationLutType type) {
  if (type == PresentationLutType::table && !hasCompleteTable()) return DcmCondIllegalCall;
  lutType_ = type;
  return StatusNormal;
}

StatusCondition PresentationLut::assignTable(const DcmElement& descriptor, const DcmElement& data,
                                             const DcmElement& explanation) {
  RETURN_IF_BAD(table_.assign(descriptor, data, explanation));
  lutType_ = PresentationLutType::table;
  return StatusNormal;
}

StatusCondition PresentationLut::assignInstanceUID(std::string_view instanceUID) {
  if (instanceUID.empty()) return DcmCondIllegalCall;
  return sOPInstanceUID_.setValueText(instanceUID);
}

bool PresentationLut::isPrintableShape() const {
  return lutType_ == PresentationLutType::identity || lutType_ == PresentationLutType::linOD;
}

bool PresentationLut::usableForPrint() const {
  if (lutType_ != PresentationLutType::table) return isPrintableShape();
  // A value that cannot be read counts as 0 bits and so fails the lower limit.
  const uint16_t bits = u16OrZero(table_.descriptor, LutElements::kBitsPerEntry);
  return bits >= kMinPrintBits && bits <= kMaxPrintBits;
}

bool PresentationLut::fitsImageDepth(bool twelveBit) const {
  if (lutType_ != PresentationLutType::table) return isPrintableShape();
  return tableDepthKind() == (twelveBit ? LutDepthKind::twelveBit : LutDepthKind::eightBit);
}

LutDepthKind PresentationLut::tableDepthKind() const {
  if (lutType_ != PresentationLutType::table) return LutDepthKind::shape;

  // The first mapped value is fetched with its status, since `u16OrZero` would make an unreadable
  // value look like a real 0.
  uint16_t firstMapped = 0;
  const bool known = table_.descriptor.getValueU16(firstMapped, LutElements::kFirstMapped).good();
  if (!known || firstMapped != 0) return LutDepthKind::other;

  // A descriptor of 4096\0\12 is `twelveBit`; 4096\1\12 has already been answered with `other`.
  switch (u16OrZero(table_.descriptor, LutElements::kEntryCount)) {
    case kEightBitEntries: return LutDepthKind::eightBit;
    case kTwelveBitEntries: return LutDepthKind::twelveBit;
    default: return LutDepthKind::other;
  }
}

}  // namespace zolpren
