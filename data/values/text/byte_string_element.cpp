/*
 * Reads, changes and pads string values that are kept as text in the element's own buffer.
 * `cleanText` is the centre: it finds where the text ends, may clear trailing padding, and caches
 * size and value count in `layout_`, which also holds a cursor for stepping through values. Code
 * that uses `layout_` has to call it first, and loading a value discards the cache. For writing,
 * `padToTransferForm` makes the length even again, and `paddingOnWrite` names the byte that the
 * text itself lacks.
 */
#include "data/values/text/byte_string_element.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

#include "data/base/switches.h"
#include "data/tree/text_forms.h"
#include "support/text/characters.h"

namespace zolpren {
namespace {

constexpr char kSeparator = '\\';
constexpr std::string_view kBlank = " ";

/// The blanks around a value that carry no meaning (PS3.5 6.2).
enum class Insignificant : uint8_t { none, trailing, both };

/// How the string VRs differ, apart from their longest value, which `DcmVRInfo` knows.
struct StringTraits {
  // Where `multiValued` is false, a backslash is ordinary text and does not separate values.
  DcmVRKind vr;
  Insignificant blanks = Insignificant::none;
  bool multiValued = true;
  char padding = ' ';
};

constexpr StringTraits kStringTraits[] = {
    {EVR_UI, Insignificant::none, true, '\0'},
    {EVR_CS, Insignificant::both},
    {EVR_DS, Insignificant::both},
    {EVR_IS, Insignificant::both},
    {EVR_LO, Insignificant::both},
    {EVR_SH, Insignificant::both},
    {EVR_AE, Insignificant::both},
    {EVR_DA, Insignificant::trailing},
    {EVR_TM, Insignificant::trailing},
    {EVR_DT, Insignificant::trailing},
    {EVR_PN, Insignificant::trailing},
    {EVR_ST, Insignificant::trailing, false},
    {EVR_LT, Insignificant::trailing, false},
    {EVR_UT, Insignificant::trailing, false},
    {EVR_AS, Insignificant::none},
};

StringTraits traitsOf(DcmVRKind vr) {
  const auto* row = std::ranges::find(kStringTraits, vr, &StringTraits::vr);
  // A VR without a row gets the defaults: blanks are kept, a backslash separates values and a
  // space pads.
  return row != std::end(kStringTraits) ? *row : StringTraits{vr};
}

std::string_view stripBlanks(std::string_view value, bool leading, bool trailing) {
  if (leading) value = trimLeft(value, kBlank);
  return trailing ? trimRight(value, kBlank) : value;
}

// Given " AB ", CS yields "AB", DA yields " AB" and UI leaves it unchanged.
std::string_view normalised(std::string_view value, const StringTraits& traits) {
  return stripBlanks(value, traits.blanks == Insignificant::both,
                     traits.blanks != Insignificant::none);
}

/// `text` with each of its values replaced by the part of it that `shorten` returns.
std::string shortenValues(std::string_view text, bool multiValued, auto shorten) {
  if (!multiValued) return std::string(shorten(text));

  std::string result;
  result.reserve(text.size());
  std::optional<std::string_view> cursor = text;
  while (const auto value = takeNextMultiValue(cursor)) {
    result += shorten(*value);
    // The cursor is empty after the last value, so separators are written only between values and
    // their number, empty values included, stays the same.
    if (cursor) result += kSeparator;
  }
  return result;
}

}  // namespace

StatusCondition DcmByteStringElement::extractBackslashValue(PlainString& result,
                                                            std::optional<std::string_view> text,
                                                            uint32_t index) {
  // For "A\B\C", index 1 skips "A" and yields "B"; index 3 uses up the text, which gives
  // `StatusIllegalParameter` and leaves `result` alone.
  for (uint32_t skipped = 0; skipped < index && text; ++skipped) {
    takeNextMultiValue(text);
  }
  const auto value = takeNextMultiValue(text);
  if (!value) return StatusIllegalParameter;
  result = *value;
  return StatusNormal;
}

void DcmByteStringElement::trimValueBlanks(PlainString& text, bool multiValue, bool stripLeading,
                                           bool stripTrailing) {
  text = shortenValues(text, multiValue, [&](std::string_view value) {
    return stripBlanks(value, stripLeading, stripTrailing);
  });
}

std::unique_ptr<DcmNode> DcmByteStringElement::duplicate() const {
  return std::make_unique<DcmByteStringElement>(*this);
}

size_t DcmByteStringElement::trimPadding(char* text, size_t size) const {
  const char padding = traitsOf(kind()).padding;
  return trimRight({text, size}, {&padding, 1}).size();
}

void DcmByteStringElement::afterValueLoaded() const {
  DcmElement::afterValueLoaded();
  // Size, value count and cursor describe the previous bytes; the next `cleanText` call measures
  // afresh.
  layout_.reset();
}

std::string_view DcmByteStringElement::cleanText() const {
  auto* chars = reinterpret_cast<char*>(valueInByteOrder());
  // A view with null data means no value, as distinct from an empty text. Callers test `data()`
  // before they touch `layout_`, which may be unset in that case.
  if (chars == nullptr) return {};
  if (!layout_) {
    const size_t stored = strnlen(chars, length());
    // For "ABC " in a space-padded VR, the size is 3 with correction on and 4 with it off. The
    // text ends at the first NUL in either case.
    const size_t size = autoCorrectInputData.get() ? trimPadding(chars, stored) : stored;
    // Overwrites the trimmed padding, so that the raw pointer from `getRawText` shows the same
    // text as the view.
    std::fill(chars + size, chars + stored, '\0');
    layout_ = Layout{static_cast<uint32_t>(size),
                     static_cast<uint32_t>(countMultiValues(std::string_view(chars, size)))};
  }
  return {chars, layout_->size};
}

uint32_t DcmByteStringElement::realLength() const {
  return static_cast<uint32_t>(cleanText().size());
}

uint32_t DcmByteStringElement::valueMultiplicity() const {
  const std::string_view whole = cleanText();
  if (!traitsOf(kind()).multiValued) return whole.empty() ? 0 : 1;
  return whole.data() != nullptr ? layout_->valueCount : 0;
}

StatusCondition DcmByteStringElement::getRawText(const char*& text) const {
  // Fetching the text may load the value, so the error condition is read only afterwards.
  text = cleanText().data();
  return errorCondition();
}

StatusCondition DcmByteStringElement::getWholeText(PlainString& value) const {
  // Bypasses `cleanText`, so padding that no earlier call has cleared is still in the result.
  const auto* chars = reinterpret_cast<const char*>(valueInByteOrder());
  RETURN_IF_BAD(errorCondition());
  value = chars;
  return StatusNormal;
}

// Moves the cached cursor from the last value sought, so reading values in sequence does not
// rescan the text. Needs a filled `layout_` and an `index` below the value count; past the last
// separator the search would wrap to offset 0.
std::string_view DcmByteStringElement::seekValue(std::string_view text, uint32_t index) const {
  Layout& layout = *layout_;
  if (index == 0) {
    layout.cursorIndex = 0;
    layout.cursorOffset = 0;
  }
  // In "AB\C\DEF" the offset goes from 0 to 3 and then to 5, each time just behind a separator.
  for (; layout.cursorIndex < index; ++layout.cursorIndex) {
    layout.cursorOffset = text.find(kSeparator, layout.cursorOffset) + 1;
  }
  // Leaves out the separator just before the cursor and looks for the one before that: from offset
  // 5 it searches "AB\C" and arrives at 3.
  for (; layout.cursorIndex > index; --layout.cursorIndex) {
    layout.cursorOffset = text.substr(0, layout.cursorOffset - 1).rfind(kSeparator) + 1;
  }
  text.remove_prefix(layout.cursorOffset);
  return takeField(text, kSeparator);
}

StatusCondition DcmByteStringElement::getValueString(PlainString& value, uint32_t position,
                                                     bool normalise) const {
  const StringTraits traits = traitsOf(kind());
  // A single-valued VR ignores `position` and gives its whole text.
  if (!traits.multiValued) return getAllValuesString(value, normalise);

  const std::string_view whole = cleanText();
  RETURN_IF_BAD(errorCondition());
  if (whole.data() == nullptr || position >= layout_->valueCount) {
    return record(StatusIllegalParameter);
  }
  const std::string_view found = seekValue(whole, position);
  value = normalise ? normalised(found, traits) : found;
  return StatusNormal;
}

StatusCondition DcmByteStringElement::getAllValuesString(PlainString& value, bool normalise) const {
  const StringTraits traits = traitsOf(kind());
  if (!traits.multiValued) {
    RETURN_IF_BAD(getWholeText(value));
    if (normalise) value = normalised(value, traits);
    return StatusNormal;
  }
  value = shortenValues(cleanText(), /*multiValued=*/true, [&](std::string_view one) {
    return normalise ? normalised(one, traits) : one;
  });
  return errorCondition();
}

StatusCondition DcmByteStringElement::setValueString(std::string_view value) {
  return setValueText(value);
}

StatusCondition DcmByteStringElement::setValueText(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  RETURN_IF_BAD(storeValueBytes(text.data(), text.size()));
  // Called for its effect on the buffer and `layout_`; the view is not needed.
  cleanText();
  return StatusNormal;
}

StatusCondition DcmByteStringElement::validateValue(bool correct) {
  const std::string_view whole = cleanText();
  if (whole.empty()) return errorCondition();

  const uint32_t longest = DcmVRInfo(kind()).maxValueLength();
  const std::string cut =
      shortenValues(whole, traitsOf(kind()).multiValued,
                    [&](std::string_view one) { return one.substr(0, longest); });
  // Separators are kept, so a shorter total means that some value was cut: with a limit of 16, a
  // value of 18 characters leaves `cut` 2 shorter.
  const bool tooLong = cut.size() < whole.size();
  // Not the virtual setter, which would take a stored text that starts with "=" for a UID's name.
  if (correct) RETURN_IF_BAD(DcmByteStringElement::setValueText(cut));
  // Reports the excess even after correcting it, so the caller learns that text was lost.
  return record(tooLong ? DcmCondCorruptedData : StatusNormal);
}

void DcmByteStringElement::dump(std::ostream& out, DcmPrintFlags flags, int level,
                                const char* /*pixelFileName*/, int32_t* /*pixelCounter*/) const {
  // Tested before `cleanText`, which would fetch the value just to print it.
  if (!isValueLoaded()) return printLine(out, flags, level, kDumpNotLoaded);
  const std::string_view whole = cleanText();
  if (whole.data() == nullptr) return printLine(out, flags, level, kDumpNoValue);

  printLine(out, flags, level, '[' + std::string(whole) + ']');
}

void DcmByteStringElement::padToTransferForm() const {
  const std::string_view whole = cleanText();
  if (whole.data() == nullptr) return;

  const bool odd = whole.size() % 2 != 0;
  // Rounds the text size up to even: 5 gives 6, while 4 stays 4 even if the stored length was 6
  // before trimming.
  setLength(layout_->size + (odd ? 1 : 0));
  const char padding = traitsOf(kind()).padding;
  // With correction off, a padding space becomes part of the text: a size of 5 puts the space at
  // index 5, a NUL at index 6 and makes the size 6. Otherwise the buffer is left alone and
  // `paddingOnWrite` supplies the byte.
  if (odd && padding != '\0' && !autoCorrectInputData.get()) {
    valueBytes()[whole.size()] = static_cast<uint8_t>(padding);
    valueBytes()[length()] = 0;
    layout_->size = length();
  }
}

std::optional<uint8_t> DcmByteStringElement::paddingOnWrite() const {
  if (!layout_ || layout_->size == length()) return std::nullopt;
  return static_cast<uint8_t>(traitsOf(kind()).padding);
}

uint64_t DcmByteStringElement::encodedValueLength(DcmXferSyntax /*xfer*/,
                                                  DcmEncodingType /*encoding*/) const {
  // Although const, this adjusts the stored length, so that the result agrees with what `write`
  // will produce.
  padToTransferForm();
  return length();
}

StatusCondition DcmByteStringElement::write(DcmWriteStream& stream, DcmXferSyntax xfer,
                                            DcmEncodingType encoding) {
  // Only at the start: a write that resumes must not alter the length once part of the element may
  // be out.
  if (transferState() == transferInitial) padToTransferForm();
  return DcmElement::write(stream, xfer, encoding);
}

StatusCondition DcmByteStringElement::writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                                        DcmEncodingType encoding) {
  return write(stream, xfer, encoding);
}

}  // namespace zolpren
