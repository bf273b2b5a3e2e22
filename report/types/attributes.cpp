/*
 * Reads attributes from an item, converts them where the stored VR differs from the wanted one,
 * checks them and writes them back. Fetching copies a value into the caller's element, while
 * borrowing hands out a pointer into the item. Both kinds of check reduce what they see to a
 * `Contents` and pass it to `verifyContents`, which holds the rules on type and multiplicity. A
 * fetch turns a failed check into an error, whereas a borrow only logs it.
 */
#include "report/types/attributes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/tree/element_factory.h"
#include "report/types/conditions.h"
#include "report/types/messages.h"
#include "report/types/text.h"
#include "support/text/format.h"

namespace zolpren::ReportTypes {
namespace {

bool holdsText(const DcmElement& element) { return element.tag().vr().isStringVR(); }

// Bytes that do not fill a whole number are dropped: 10 bytes read as `uint32_t` give two numbers.
// Copying with `memcpy` asks no alignment of the source, and the test before it keeps a null
// pointer out of the call when there are no bytes.
template <typename Number>
std::vector<Number> numbersIn(std::string_view bytes) {
  std::vector<Number> numbers(bytes.size() / sizeof(Number));
  if (!numbers.empty()) std::memcpy(numbers.data(), bytes.data(), numbers.size() * sizeof(Number));
  return numbers;
}

/// Whether bytes stored under the VR `source` mean the same under the VR `target`.
bool meansTheSame(DcmVRInfo source, DcmVRInfo target) {
  switch (source.evr()) {
    // These say nothing about their bytes.
    case EVR_OB:
    case EVR_OW:
    case EVR_UN:
    case EVR_unknown:
    case EVR_unknownShortLength: return true;
    // This pair and the next two have equal widths, so the bytes can be taken over without
    // converting them.
    case EVR_OF: return target.evr() == EVR_FL;
    case EVR_SL: return target.evr() == EVR_UL;
    case EVR_SS: return target.evr() == EVR_US;
    // Text is never parsed into a number here, so a decimal string is refused for a numeric
    // target, and so is a double.
    default: return source.isStringVR() && target.isStringVR();
  }
}

/// Gives `target` the bytes of a leaf of another VR.
StatusCondition copyAcrossVRs(const DcmElement& source, DcmElement& target) {
  if (!source.isEmpty() && !meansTheSame(source.tag().vr(), target.tag().vr())) {
    return ReportCondInvalidValue;
  }
  const auto* chars = reinterpret_cast<const char*>(source.valueInByteOrder());
  // A length without bytes has to be refused before the view is built, because the view would span
  // memory that is not there.
  if (chars == nullptr && source.length() != 0) return ReportCondInvalidValue;
  const std::string_view bytes(chars, source.length());
  // Text ends at the first NUL. Without one, `find` gives `npos` and `substr` keeps everything.
  if (holdsText(target)) return target.setValueString(bytes.substr(0, bytes.find('\0')));
  switch (target.tag().evr()) {
    case EVR_US: return target.setArrayU16(numbersIn<uint16_t>(bytes));
    case EVR_UL: return target.setArrayU32(numbersIn<uint32_t>(bytes));
    case EVR_FL: return target.setArrayF32(numbersIn<float>(bytes));
    // Even an empty source ends here when the target is neither text nor one of the three numeric
    // VRs above.
    default: return ReportCondInvalidValue;
  }
}

/// What a check looks at. A sequence counts its items.
struct Contents {
  DcmTagId id;
  bool isPresent = false;
  bool isSequence = false;
  bool isEmpty = true;
  uint32_t count = 0;
};

// `isPresent` comes from the caller because an element that was never filled looks just like one
// that was found empty.
Contents contentsOf(const DcmElement& element, bool isPresent) {
  const auto* sequence = nodeCast<DcmSequenceOfItems>(&element);
  const bool isSequence = sequence != nullptr;
  return {.id = element.tag().id(),
          .isPresent = isPresent,
          .isSequence = isSequence,
          .isEmpty = isSequence ? sequence->count() == 0 : element.isEmpty(),
          .count = isSequence ? sequence->count() : element.valueMultiplicity()};
}

bool verifyContents(const Contents& contents, std::string_view vm, std::string_view type,
                    ConsoleStreams* log, std::string_view module) {
  const auto warn = [&](const auto&... finding) {
    if (log == nullptr) return;
    printWarningMessage(log, concat(DcmTagDescriptor(contents.id).tagName(), finding...));
  };
  // Only the plain types demand presence. "1C", "2C" and "3" go on to the count below, since
  // nothing here knows whether their condition holds.
  if (!contents.isPresent && (type == "1" || type == "2")) {
    warn(" absent in ", module, " (type ", type, ')');
    return false;
  }
  if (contents.isEmpty && type == "1") {
    warn(" empty in ", module, " (type 1)");
    return false;
  }
  const uint32_t count = contents.count;
  // For "1" a count of 0 passes, which lets an empty type 2 attribute through. For "2-2n", counts
  // of 0 and 4 pass silently, 3 is logged but still accepted, and 1 is logged and rejected.
  const bool miscounted = (vm == "1" && count > 1) || (vm == "1-n" && type == "1" && count == 0) ||
                          (vm == "2" && count != 2) || (vm == "2-2n" && count % 2 != 0);
  if (!miscounted) return true;
  warn(contents.isSequence ? " #items" : " VM", " != ", vm, " in ", module);
  // A surplus value after complete pairs can be left aside.
  return vm == "2-2n" && count > 1;
}

StatusCondition verifiedValue(const DcmElement& element, PlainString& value, std::string_view vm,
                              std::string_view type, ConsoleStreams* log, std::string_view module) {
  if (!verifyElement(element, vm, type, log, StatusNormal, module)) return ReportCondInvalidValue;
  value.clear();
  // An empty element that passed the check is a success with an empty text, so no first value is
  // asked of it.
  return element.isEmpty() ? StatusNormal : element.getValueString(value);
}

StatusCondition fetchValue(const DcmItem& item, DcmTagId id, PlainString& value,
                           std::string_view vm, std::string_view type, ConsoleStreams* log,
                           std::string_view module) {
  const DcmElement* found = item.find(id);
  if (found == nullptr) {
    // The empty multiplicity matches no count rule, so only absence can be reported. The verdict
    // is dropped because the caller should get "not found" rather than "invalid value".
    verifyContents({id}, {}, type, log, module);
    return DcmCondTagNotFound;
  }
  if (holdsText(*found)) return verifiedValue(*found, value, vm, type, log, module);

  // A value not stored as text goes through a fresh element made for the tag, and `fetchElement`
  // converts it or refuses. The item itself stays as it was.
  std::unique_ptr<DcmElement> converted;
  RETURN_IF_BAD(newElementForTag(converted, id));
  RETURN_IF_BAD(fetchElement(item, *converted));
  return verifiedValue(*converted, value, vm, type, log, module);
}

}  // namespace

StatusCondition fetchElement(const DcmItem& item, DcmElement& element) {
  const DcmElement* found = item.find(element.tag().id());
  if (found == nullptr) return DcmCondTagNotFound;
  // A sequence and a plain value can't stand in for each other, so this test comes before any
  // copying. After it, two sequences are assigned directly whatever their VRs.
  if (found->isLeafNode() != element.isLeafNode()) return ReportCondInvalidValue;
  if (!element.isLeafNode() || found->tag().evr() == element.tag().evr()) {
    return element.assignFrom(*found);
  }
  return copyAcrossVRs(*found, element);
}

StatusCondition fetchSequence(const DcmItem& item, DcmSequenceOfItems& sequence) {
  return fetchElement(item, sequence);
}

bool verifyElement(const DcmElement& element, std::string_view vm, std::string_view type,
                   ConsoleStreams* log, const StatusCondition& found, std::string_view module) {
  // Any failed search or fetch counts as absence, even if the attribute was there with an unusable
  // value.
  return verifyContents(contentsOf(element, found.good()), vm, type, log, module);
}

StatusCondition fetchAndVerifyElement(const DcmItem& item, DcmElement& element, std::string_view vm,
                                      std::string_view type, ConsoleStreams* log,
                                      std::string_view module) {
  StatusCondition found = fetchElement(item, element);
  // The check comes before the fetch result is returned. A type 1 or 2 attribute that is missing
  // therefore yields `ReportCondInvalidValue`, not `DcmCondTagNotFound`. For other types the
  // element still has its earlier contents after a failed fetch, and if these pass, the caller
  // gets the fetch's own result.
  if (!verifyElement(element, vm, type, log, found, module)) return ReportCondInvalidValue;
  return found;
}

StatusCondition fetchAndVerifyValueString(const DcmItem& item, DcmTagId id, PlainString& value,
                                          std::string_view vm, std::string_view type,
                                          ConsoleStreams* log, std::string_view module) {
  StatusCondition result = fetchValue(item, id, value, vm, type, log, module);
  // Clearing in this one place covers the early returns of `fetchValue`, which leave the caller's
  // old text standing.
  if (result.bad()) value.clear();
  return result;
}

StatusCondition borrowSequence(const DcmItem& item, DcmTagId id,
                               const DcmSequenceOfItems*& sequence) {
  const DcmElement* found = item.find(id);
  // The output is set before either test, so a failure does not leave the caller with its former
  // pointer. On success the item remains the owner, and the pointer must not outlive the sequence.
  sequence = nodeCast<DcmSequenceOfItems>(found);
  if (found == nullptr) return DcmCondTagNotFound;
  if (sequence == nullptr) return ReportCondInvalidValue;
  return StatusNormal;
}

StatusCondition borrowAndVerifySequence(const DcmItem& item, DcmTagId id,
                                        const DcmSequenceOfItems*& sequence, std::string_view vm,
                                        std::string_view type, ConsoleStreams* log,
                                        std::string_view module) {
  StatusCondition found = borrowSequence(item, id, sequence);
  // After a failure there is no sequence to inspect, so a bare `Contents` with only the ID is
  // checked as absent. That is also how an attribute that is no sequence gets logged.
  verifyContents(found.good() ? contentsOf(*sequence, /*isPresent=*/true) : Contents{id}, vm, type,
                 log, module);
  return found;
}

StatusCondition borrowSingleItem(const DcmItem& item, DcmTagId id, const DcmItem*& first,
                                 std::string_view type, ConsoleStreams* log) {
  first = nullptr;
  const DcmSequenceOfItems* sequence = nullptr;
  RETURN_IF_BAD(borrowAndVerifySequence(item, id, sequence, "1", type, log, kContentItemModule));
  first = sequence->itemAt(0);
  // The check above merely warns, so an empty sequence gets this far and must be caught here.
  // Surplus items are logged and the first one is still lent.
  if (first == nullptr) return ReportCondInvalidDocumentTree;
  return StatusNormal;
}

StatusCondition datasetValueString(const DcmItem& item, DcmTagId id, PlainString& value) {
  return item.findValueString(id, value);
}

const PlainString& elementValueString(const DcmElement& element, PlainString& value) {
  value = element.valueString();
  return value;
}

const PlainString& elementPrintString(const DcmElement& element, PlainString& value) {
  return printableString(element.valueString(), value);
}

const PlainString& elementMarkupString(const DcmElement& element, PlainString& value,
                                       bool convertNonAscii) {
  return markupString(element.valueString(), value, convertNonAscii);
}

const char* elementText(const DcmElement& element) {
  const char* text = nullptr;
  return element.getRawText(text).good() ? text : nullptr;
}

bool elementHasExtendedCharacters(const DcmElement& element) {
  return textHasExtendedCharacters(element.text());
}

// Items and sequences are searched recursively, and the search ends at the first hit. The sequence
// test must precede the element test, since a sequence is an element too and would be dismissed
// there as holding no text.
bool objectHasExtendedCharacters(const DcmNode& node) {
  if (const auto* item = nodeCast<DcmItem>(&node)) {
    return std::any_of(item->begin(), item->end(), objectHasExtendedCharacters);
  }
  if (const auto* sequence = nodeCast<DcmSequenceOfItems>(&node)) {
    return std::any_of(sequence->begin(), sequence->end(), objectHasExtendedCharacters);
  }
  const auto* element = nodeCast<DcmElement>(&node);
  return element != nullptr && holdsText(*element) && elementHasExtendedCharacters(*element);
}

StatusCondition putValueString(DcmItem& item, DcmTagId id, std::string_view value,
                               bool alsoWhenEmpty) {
  // Skipping leaves an older value of the attribute in place; it does not remove it.
  if (value.empty() && !alsoWhenEmpty) return StatusNormal;
  return item.setElementString(id, value);
}

StatusCondition insertElement(StatusCondition& result, DcmItem& item,
                              std::unique_ptr<DcmElement> element) {
  if (result.good()) {
    // A null element is taken for a failed allocation. Since `result` carries over, a row of calls
    // can be written without tests in between: after the first failure the later elements are
    // simply destroyed.
    result = element ? item.insert(std::move(element), /*replaceOld=*/true) : StatusMemoryExhausted;
  }
  return result;
}

void stripAttributeFromItems(DcmSequenceOfItems& sequence, DcmTagId id) {
  for (DcmItem& item : sequence) {
    // The status is dropped so that an item without the attribute does not stop the work on the
    // rest.
    item.removeAndDeleteElement(id, /*allOccurrences=*/true).ignore();
  }
}

}  // namespace zolpren::ReportTypes
