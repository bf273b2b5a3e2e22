/*
 * Implements the value lists of content items once, as templates, and leaves what differs between
 * entry types to a `Format` specialisation. That specialisation names the attribute and converts
 * entries to and from text, and its `take` and `put` move them out of and into a dataset element.
 * `readAttribute` and `writeAttribute` create the element and call these two, while `toText` and
 * `parseText` handle the comma-separated form. The explicit instantiations at the end make the
 * definitions available to the rest of the program.
 */
#include "report/values/value_list.h"

#include <cmath>
#include <optional>
#include <ostream>

#include "data/dict/tags.h"
#include "data/tree/element_factory.h"
#include "report/types/attributes.h"
#include "report/types/conditions.h"
#include "report/types/flags.h"
#include "report/types/text.h"
#include "report/values/decimal_string.h"
#include "support/text/characters.h"
#include "support/text/format.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

struct ListAttribute {
  DcmTagId id;
  std::string_view vm = {};
  std::string_view type = {};
  std::string_view module = {};
};

// Keeps a zero that was read apart from text without a number: the first gives 0.0, the second an
// empty optional.
std::optional<double> parseReal(std::string_view text) {
  bool found = false;
  const double value = FileAndTextUtil::atof(text, &found);
  return found ? std::optional(value) : std::nullopt;
}

// For each entry type: its attribute, its text (`show`, `parse`), and how the entries get out of an
// element (`take`) and into one (`put`).
template <typename Entry>
struct Format;

/// The transfer for attributes of a string VR. Values that cannot be read are passed over.
template <typename Entry>
struct TextTransfer {
  static StatusCondition take(const DcmElement& element, std::vector<Entry>& entries) {
    for (const std::string_view text : splitText(element.text(), '\\')) {
      // String values in DICOM may be padded with trailing spaces, which have to go before
      // parsing. Since unreadable values leave no gap, the position of an entry can be lower than
      // that of its value in the attribute.
      if (auto entry = Format<Entry>::parse(trimRight(text, " "))) entries.push_back(*entry);
    }
    return StatusNormal;
  }

  static StatusCondition put(const std::vector<Entry>& entries, DcmElement& element) {
    PlainString text;
    std::string_view separator;
    for (const Entry& entry : entries) {
      // `std::exchange` returns the empty separator the first time and leaves a backslash for
      // later rounds, so the frames 1, 2 and 3 become "1\2\3" with none at either end.
      text.append(std::exchange(separator, "\\")).append(Format<Entry>::store(entry));
    }
    return element.setValueString(text);
  }
};

/// The transfer for attributes that hold two binary numbers for each entry.
template <typename Entry, typename Number, auto GetArray, auto SetArray>
struct PairTransfer {
  static StatusCondition take(const DcmElement& element, std::vector<Entry>& entries) {
    std::span<const Number> numbers;
    RETURN_IF_BAD((element.*GetArray)(numbers));
    // Testing `index + 1` against the size also covers an empty span, where subtracting 1 from the
    // unsigned size would wrap around. Five numbers give the pairs at 0 and 2; the fifth is left
    // over and causes the error status below, with both pairs kept.
    for (size_t index = 0; index + 1 < numbers.size(); index += 2) {
      entries.push_back({numbers[index], numbers[index + 1]});
    }
    if (numbers.size() % 2 != 0) return StatusIllegalParameter;
    return StatusNormal;
  }

  static StatusCondition put(const std::vector<Entry>& entries, DcmElement& element) {
    std::vector<Number> numbers;
    // The binding relies on the entry having exactly two members, declared in the order in which
    // the attribute stores them.
    for (const auto& [first, second] : entries) {
      numbers.insert(numbers.end(), {first, second});
    }
    return (element.*SetArray)(numbers);
  }
};

template <>
struct Format<ReportWaveformChannel>
    : PairTransfer<ReportWaveformChannel, uint16_t, &DcmElement::getArrayU16,
                   &DcmElement::setArrayU16> {
  static constexpr ListAttribute kAttribute{tag::ReferencedWaveformChannels, "2-2n", "1C",
                                            "WAVEFORM content item"};

  static PlainString show(ReportWaveformChannel entry, char pairSeparator) {
    return concat(entry.multiplexGroup, pairSeparator, entry.channel);
  }
  static std::optional<ReportWaveformChannel> parse(std::string_view text) {
    // `takeField` has to run first: it removes the part before the slash from `text`, so "2/5"
    // gives group 2 and leaves "5" for the channel.
    const auto group = parseWholeInteger<uint16_t>(takeField(text, '/'));
    const auto channel = parseLeadingInteger<uint16_t>(text);
    if (!group || !channel) return std::nullopt;
    return ReportWaveformChannel{*group, *channel};
  }
};

template <>
struct Format<ReportGraphicPoint>
    : PairTransfer<ReportGraphicPoint, float, &DcmElement::getArrayF32, &DcmElement::setArrayF32> {
  static constexpr ListAttribute kAttribute{tag::GraphicData, "2-2n", "1", "SCOORD content item"};

  static PlainString show(ReportGraphicPoint entry, char pairSeparator) {
    return concat(FileAndTextUtil::ftoa(entry.column), pairSeparator,
                  FileAndTextUtil::ftoa(entry.row));
  }
  static std::optional<ReportGraphicPoint> parse(std::string_view text) {
    const auto column = parseReal(takeField(text, '/'));
    const auto row = parseReal(text);
    if (!column || !row) return std::nullopt;
    // Parsing works in double, but the entry holds floats, as does the attribute, so digits beyond
    // float precision are lost here.
    return ReportGraphicPoint{static_cast<float>(*column), static_cast<float>(*row)};
  }
};

template <>
struct Format<int32_t> : TextTransfer<int32_t> {
  static constexpr ListAttribute kAttribute{tag::ReferencedFrameNumber};

  static PlainString store(int32_t frame) { return concat(frame); }
  static PlainString show(int32_t frame, char /*pairSeparator*/) { return concat(frame); }
  static auto parse(std::string_view text) { return parseLeadingInteger<int32_t>(text); }
};

// Sample positions are binary numbers, one for each entry, so neither the text transfer nor the
// pair transfer fits and this type brings its own.
template <>
struct Format<uint32_t> {
  static constexpr ListAttribute kAttribute{tag::ReferencedSamplePositions, "1-n", "1C",
                                            "TCOORD content item"};

  static PlainString show(uint32_t position, char /*pairSeparator*/) { return concat(position); }
  static auto parse(std::string_view text) { return parseLeadingInteger<uint32_t>(text); }

  static StatusCondition take(const DcmElement& element, std::vector<uint32_t>& entries) {
    std::span<const uint32_t> positions;
    RETURN_IF_BAD(element.getArrayU32(positions));
    // The numbers must be copied out of the span, since the element belongs to `readAttribute` and
    // is destroyed when that returns.
    entries.assign(positions.begin(), positions.end());
    return StatusNormal;
  }
  static StatusCondition put(const std::vector<uint32_t>& entries, DcmElement& element) {
    return element.setArrayU32(entries);
  }
};

template <>
struct Format<double> : TextTransfer<double> {
  static constexpr ListAttribute kAttribute{tag::ReferencedTimeOffsets, "1-n", "1C",
                                            "TCOORD content item"};

  // Datasets and displayed text use different conversions: `store` serves the decimal string
  // attribute, `show` the printed and XML forms.
  static PlainString store(double offset) { return decimalString(offset); }
  static PlainString show(double offset, char /*pairSeparator*/) {
    return FileAndTextUtil::ftoa(offset);
  }
  static auto parse(std::string_view text) { return parseReal(text); }

  // Hides the `put` of the base so that the check comes first. A decimal string cannot express
  // infinity or NaN, so one such offset refuses the whole list before the element is given any
  // value.
  static StatusCondition put(const std::vector<double>& entries, DcmElement& element) {
    const auto isFinite = [](double offset) { return std::isfinite(offset); };
    if (!std::ranges::all_of(entries, isFinite)) return ReportCondInvalidValue;
    return TextTransfer::put(entries, element);
  }
};

template <>
struct Format<PlainString> : TextTransfer<PlainString> {
  static constexpr ListAttribute kAttribute{tag::ReferencedDateTime, "1-n", "1C",
                                            "TCOORD content item"};

  static PlainString store(const PlainString& dateTime) { return dateTime; }
  static PlainString show(const PlainString& dateTime, char /*pairSeparator*/) { return dateTime; }
  // Accepts every text, even an empty one, and does not check the datetime syntax. This is why
  // `parseText` needs its own test for gaps.
  static std::optional<PlainString> parse(std::string_view text) { return text; }
};

}  // namespace

template <typename Entry>
StatusCondition ReportValueList<Entry>::getItem(size_t index, Entry& entry) const {
  // Index 0 must be refused explicitly, because `index - 1` would wrap around. With three entries,
  // 1 to 3 are valid; on failure `entry` keeps its former content.
  if (index == 0 || index > count()) return StatusIllegalParameter;
  entry = entries_[index - 1];
  return StatusNormal;
}

template <typename Entry>
PlainString ReportValueList<Entry>::toText(uint32_t flags, char separator,
                                           char pairSeparator) const {
  PlainString text;
  for (size_t index = 0; index < count(); ++index) {
    if (index > 0) {
      text += separator;
      // Tested only from the second entry on, so a list of one is shown in full. The entries 1, 2
      // and 3 shorten to "1,...", with the separator kept.
      if (hasFlags(flags, report_print::shortenLongValues)) return text + "...";
    }
    text += Format<Entry>::show(entries_[index], pairSeparator);
  }
  return text;
}

template <typename Entry>
StatusCondition ReportValueList<Entry>::printText(std::ostream& stream, uint32_t flags,
                                                  char separator) const {
  stream << toText(flags, separator);
  return StatusNormal;
}

template <typename Entry>
StatusCondition ReportValueList<Entry>::parseText(std::string_view text) {
  clear();
  const std::vector<std::string_view> pieces = splitText(text, ',');
  // The loop variable has to be a reference into `pieces`: the last piece is recognised by its
  // address, which a copy would never share. For the datetimes "A,,B" the empty middle piece is
  // refused, and A stays in the list.
  for (const std::string_view& piece : pieces) {
    auto entry = Format<Entry>::parse(piece);
    // An empty piece is a datetime, but may only stand last.
    const bool isGap = piece.empty() && &piece != &pieces.back();
    if (!entry || isGap) return DcmCondCorruptedData;
    addItem(*std::move(entry));
  }
  return StatusNormal;
}

template <typename Entry>
StatusCondition ReportValueList<Entry>::readAttribute(const DcmItem& item, ConsoleStreams* log) {
  const auto& [id, vm, type, module] = Format<Entry>::kAttribute;
  std::unique_ptr<DcmElement> element;
  RETURN_IF_BAD(newElementForTag(element, id));
  RETURN_IF_BAD(fetchAndVerifyElement(item, *element, vm, type, log, module));
  // Clearing waits until the element has been fetched and checked, so a failure up to here leaves
  // the old entries. A failure in `take` comes after it, and the old entries are then gone.
  clear();
  return Format<Entry>::take(*element, entries_);
}

template <typename Entry>
StatusCondition ReportValueList<Entry>::writeAttribute(DcmItem& item,
                                                       ConsoleStreams* /*log*/) const {
  std::unique_ptr<DcmElement> element;
  StatusCondition result = newElementForTag(element, Format<Entry>::kAttribute.id);
  // Filling depends on the creation having succeeded, as the pointer is dereferenced here. The
  // status is then handed to `insertElement` together with ownership of the element.
  if (result.good()) result = Format<Entry>::put(entries_, *element);
  return insertElement(result, item, std::move(element));
}

template <typename Entry, typename Number>
StatusCondition ReportPairList<Entry, Number>::getItem(size_t index, Number& first,
                                                       Number& second) const {
  Entry entry;
  RETURN_IF_BAD(getItem(index, entry));
  // The binding reads both members without their names, so the same code serves multiplex group
  // with channel and column with row. A bad index returns before this, leaving `first` and
  // `second` untouched.
  const auto& [entryFirst, entrySecond] = entry;
  first = entryFirst;
  second = entrySecond;
  return StatusNormal;
}

template <typename Entry, typename Number>
Entry ReportPairList<Entry, Number>::getItem(size_t index) const {
  Entry entry;
  // The status can be dropped because a failed lookup does not write to `entry`, which keeps the
  // zeros of its member defaults.
  getItem(index, entry).ignore();
  return entry;
}

template <typename Entry, typename Number>
StatusCondition ReportPairList<Entry, Number>::printText(std::ostream& stream, uint32_t flags,
                                                         char pairSeparator, char separator) const {
  // Note the order: this method takes the pair separator first, `toText` takes it last. `this->`
  // is required because the base class depends on the template parameters.
  stream << this->toText(flags, separator, pairSeparator);
  return StatusNormal;
}

// `Format` and the member definitions are visible only in this source file, so other files can
// link only against the types listed here. A new entry type needs both a `Format` specialisation
// and a line below.
template class ReportValueList<ReportWaveformChannel>;
template class ReportValueList<ReportGraphicPoint>;
template class ReportValueList<int32_t>;
template class ReportValueList<uint32_t>;
template class ReportValueList<double>;
template class ReportValueList<PlainString>;
template class ReportPairList<ReportWaveformChannel, uint16_t>;
template class ReportPairList<ReportGraphicPoint, float>;

}  // namespace zolpren
