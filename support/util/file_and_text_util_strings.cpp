#include <algorithm>
#include <array>
#include <cstring>

#include "support/text/format.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kNotBase64 = 0xFF;

constexpr auto kBase64Values = [] {
  std::array<uint8_t, 256> values{};
  values.fill(kNotBase64);
  for (size_t value = 0; value < kBase64Alphabet.size(); ++value) {
    values[static_cast<uint8_t>(kBase64Alphabet[value])] = static_cast<uint8_t>(value);
  }
  return values;
}();

/// Null for a character that stands for itself.
const char* entityOf(char c) {
  switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    default: return nullptr;
  }
}

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

size_t FileAndTextUtil::strlcpy(char* destination, std::string_view source, size_t size) {
  source = PlainString::Text(source).view();
  if (size > 0) destination[source.copy(destination, size - 1)] = '\0';
  return source.size();
}

size_t FileAndTextUtil::strlcat(char* destination, std::string_view source, size_t size) {
  const size_t length = ::strnlen(destination, size);
  return length + strlcpy(destination + length, source, size - length);
}

bool FileAndTextUtil::checkCharSet(const char* text, const char* allowed) {
  return !text || !allowed || text[std::strspn(text, allowed)] == '\0';
}

PlainString& FileAndTextUtil::convertToMarkupString(std::string_view source, PlainString& result,
                                                    bool convertNonAscii, bool newlineAsReference,
                                                    bool newlineAsBreak) {
  std::string markup;
  markup.reserve(source.size());
  for (size_t index = 0; index < source.size() && source[index] != '\0'; ++index) {
    const char c = source[index];
    if (isLineEnd(c) && !newlineAsReference) {
      const char next = index + 1 < source.size() ? source[index + 1] : '\0';
      if (isLineEnd(next) && next != c) ++index;
      markup += newlineAsBreak ? "<br>\n" : "&para;";
    } else if (const char* entity = entityOf(c)) {
      markup += entity;
    } else if (const auto byte = static_cast<uint8_t>(c); convertNonAscii && byte >= 128) {
      markup += concat("&#", byte, ';').view();
    } else {
      markup += c;
    }
  }
  return result = std::move(markup);
}

PlainString& FileAndTextUtil::encodeBase64(std::span<const std::byte> data, PlainString& result,
                                           size_t lineWidth) {
  std::string text;
  text.reserve((data.size() + 2) / 3 * 4);
  size_t column = 0;
  for (size_t start = 0; start < data.size(); start += 3) {
    const size_t count = std::min<size_t>(3, data.size() - start);
    uint32_t group = 0;
    for (size_t index = 0; index < count; ++index) {
      group |= std::to_integer<uint32_t>(data[start + index]) << (16 - 8 * index);
    }
    for (size_t index = 0; index < 4; ++index) {
      text += index <= count ? kBase64Alphabet[(group >> (18 - 6 * index)) & 0x3F] : '=';
      if (++column == lineWidth) {
        text += '\n';
        column = 0;
      }
    }
  }
  return result = std::move(text);
}

size_t FileAndTextUtil::decodeBase64(std::string_view text, Buffer& data) {
  text = text.substr(0, text.find('='));
  data.reset();
  if (data.allocate((text.size() + 3) / 4 * 3).bad()) return 0;

  size_t size = 0;
  uint32_t pending = 0;
  int pendingBits = 0;
  for (const char c : text) {
    const uint8_t value = kBase64Values[static_cast<uint8_t>(c)];
    if (value == kNotBase64) continue;
    pending = pending << 6 | value;
    pendingBits += 6;
    if (pendingBits >= 8) {
      pendingBits -= 8;
      data.data()[size++] = static_cast<std::byte>(pending >> pendingBits);
    }
  }
  data.truncate(size);
  if (size == 0) data.reset();
  return size;
}

}  // namespace zolpren
