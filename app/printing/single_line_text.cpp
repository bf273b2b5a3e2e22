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

}  // namespace

PlainString blankControlCharacters(std::string_view text) {
  PlainString blanked;
  for (const char c : text)
    blanked += isControl(c) ? ' ' : c;
  return blanked;
}

std::string_view cutAtCharacter(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  // The first byte left out must not belong to the character before it. A text that is not UTF-8
  // loses no more than a character's worth.
  size_t end = limit;
  while (end > 0 && limit - end < kMaxContinuationBytes && continuesSequence(text[end]))
    --end;
  return text.substr(0, continuesSequence(text[end]) ? limit : end);
}

}  // namespace zolpren
