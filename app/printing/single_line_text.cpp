#include "app/printing/single_line_text.h"

namespace zolpren {
namespace {

constexpr char kEscape = '\x1B';
constexpr char kDelete = '\x7F';
/// The most continuation bytes that follow the first byte of one UTF-8 sequence.
constexpr size_t kMaxContinuationBytes = 3;

constexpr bool isControl(char c) {
  return (static_cast<unsigned char>(c) < 0x20 && c != kEscape) || c == kDelete;
}

constexpr bool continuesSequence(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// How many bytes the UTF-8 sequence takes that `lead` begins; 1 for a byte that begins none.
constexpr size_t sequenceLength(char lead) {
  const auto byte = static_cast<unsigned char>(lead);
  if (byte < 0xC0) return 1;
  if (byte < 0xE0) return 2;
  if (byte < 0xF0) return 3;
  return byte < 0xF8 ? 4 : 1;
}

}  // namespace

PlainString blankControlCharacters(std::string_view text) {
  PlainString blanked;
  for (const char c : text)
    blanked += isControl(c) ? ' ' : c;
  return blanked;
}

std::string_view cutAtCharacter(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  // Only a sequence that begins before the limit and would end after it is left out, and then
  // whole. Bytes that continue no sequence, as in a text that is not UTF-8, count one by one.
  size_t start = limit;
  while (start > 0 && limit - start < kMaxContinuationBytes && continuesSequence(text[start]))
    --start;
  const bool straddlesLimit = start < limit && start + sequenceLength(text[start]) > limit;
  return text.substr(0, straddlesLimit ? start : limit);
}

}  // namespace zolpren
