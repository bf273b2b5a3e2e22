#pragma once

#include <memory>
#include <string_view>

#include "data/tree/sequence.h"

namespace zolpren {

class ConsoleStreams;

/// Taking attributes from the top level of an item, checking them and putting them back.
///
/// A check is given the value multiplicity ("1", "1-n", "2", "2-2n") and the type ("1", "1C", "2",
/// "2C", "3") that the standard asks for, and warns in the log, naming `module` as the place. A
/// missing attribute is `DcmCondTagNotFound`; a sequence where a value belongs, or the reverse, is
/// `ReportCondInvalidValue`.
namespace ReportTypes {

inline constexpr std::string_view kDocumentModule = "SR document";
inline constexpr std::string_view kContentItemModule = "content item";

/// Copies the value of the item's element of the same tag. `element` keeps its own VR, whichever
/// the input chose, and is left alone when there is nothing to copy. A value that would turn into
/// nonsense, such as doubles read as floats, is `ReportCondInvalidValue`.
StatusCondition fetchElement(const DcmItem& item, DcmElement& element);
StatusCondition fetchSequence(const DcmItem& item, DcmSequenceOfItems& sequence);

/// `found` is the result of the search that produced the element.
bool verifyElement(const DcmElement& element, std::string_view vm, std::string_view type,
                   ConsoleStreams* log, const StatusCondition& found = StatusNormal,
                   std::string_view module = kDocumentModule);

/// A failed check is `ReportCondInvalidValue`.
StatusCondition fetchAndVerifyElement(const DcmItem& item, DcmElement& element, std::string_view vm,
                                      std::string_view type, ConsoleStreams* log,
                                      std::string_view module = kDocumentModule);

/// The first value, normalised. A failed check of an attribute that is present is
/// `ReportCondInvalidValue`; every failure empties `value`.
StatusCondition fetchAndVerifyValueString(const DcmItem& item, DcmTagId id, PlainString& value,
                                          std::string_view vm, std::string_view type,
                                          ConsoleStreams* log,
                                          std::string_view module = kDocumentModule);

/// Lends the item's sequence, or null on failure.
StatusCondition borrowSequence(const DcmItem& item, DcmTagId id,
                               const DcmSequenceOfItems*& sequence);
/// The same with a check, which only warns.
StatusCondition borrowAndVerifySequence(const DcmItem& item, DcmTagId id,
                                        const DcmSequenceOfItems*& sequence, std::string_view vm,
                                        std::string_view type, ConsoleStreams* log,
                                        std::string_view module = kDocumentModule);
/// Lends the first item of a sequence that should have one only. An empty sequence is
/// `ReportCondInvalidDocumentTree`.
StatusCondition borrowSingleItem(const DcmItem& item, DcmTagId id, const DcmItem*& first,
                                 std::string_view type, ConsoleStreams* log);

/// These give the first value, or an empty text: as it is, in print form and in markup form.
StatusCondition datasetValueString(const DcmItem& item, DcmTagId id, PlainString& value);
const PlainString& elementValueString(const DcmElement& element, PlainString& value);
const PlainString& elementPrintString(const DcmElement& element, PlainString& value);
const PlainString& elementMarkupString(const DcmElement& element, PlainString& value,
                                       bool convertNonAscii = false);
/// The whole stored text; null when there is none.
const char* elementText(const DcmElement& element);

bool elementHasExtendedCharacters(const DcmElement& element);
/// Looks at every string in and below the node.
bool objectHasExtendedCharacters(const DcmNode& node);

/// All of these replace an attribute of the same tag.
StatusCondition putValueString(DcmItem& item, DcmTagId id, std::string_view value,
                               bool alsoWhenEmpty = true);
/// Does nothing when `result` is bad already; else leaves the outcome there too.
StatusCondition insertElement(StatusCondition& result, DcmItem& item,
                              std::unique_ptr<DcmElement> element);

/// Puts a sequence with one item for each entry, which `writeItem(entry, item)` fills. For no
/// entries an older sequence is removed; a failure changes nothing.
template <typename Entries, typename WriteItem>
StatusCondition putSequence(DcmItem& item, DcmTagId id, const Entries& entries,
                            WriteItem writeItem) {
  if (entries.empty()) {
    item.remove(id);
    return StatusNormal;
  }
  auto sequence = std::make_unique<DcmSequenceOfItems>(id);
  for (const auto& entry : entries) {
    auto child = std::make_unique<DcmItem>();
    RETURN_IF_BAD(writeItem(entry, *child));
    RETURN_IF_BAD(sequence->appendItem(std::move(child)));
  }
  return item.insert(std::move(sequence), /*replaceOld=*/true);
}

/// Deletes the attribute from the sequence's items, at every depth.
void stripAttributeFromItems(DcmSequenceOfItems& sequence, DcmTagId id);

}  // namespace ReportTypes
}  // namespace zolpren
