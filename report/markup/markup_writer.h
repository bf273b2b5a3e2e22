#pragma once

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace zolpren {

/// Written as a blank, the name, "=" and the escaped value in double quotes.
struct MarkupAttribute {
  std::string_view name;
  std::string_view value;
};

/// A UID inside a link: every byte but digits and dots is percent-encoded.
struct UidInLink {
  std::string_view uid;
};

/// Writes XML or HTML so that the content of a report cannot become markup: only string literals
/// pass unchanged, every other text is escaped. The stream's flags and locale play no part.
class MarkupWriter {
 public:
  template <size_t Size>
  MarkupWriter& operator<<(const char (&markup)[Size]) {
    return verbatim({markup, Size - 1});
  }
  template <size_t Size>
  MarkupWriter& operator<<(char (&buffer)[Size]) = delete;

  MarkupWriter& operator<<(std::string_view text);
  MarkupWriter& operator<<(std::same_as<uint32_t> auto number) { return writeNumber(number); }
  MarkupWriter& operator<<(MarkupAttribute attribute);
  MarkupWriter& operator<<(UidInLink link);

  /// For text that is markup already.
  MarkupWriter& verbatim(std::string_view markup);

 protected:
  enum class Dialect : uint8_t { xml, html, asciiHtml };

  MarkupWriter(std::ostream& stream, Dialect dialect) : stream_(&stream), dialect_(dialect) {}

  void writeEscaped(std::string_view text, bool newlineAsLineBreak);

 private:
  MarkupWriter& writeNumber(uint32_t number);

  std::ostream* stream_;
  Dialect dialect_;
};

}  // namespace zolpren
