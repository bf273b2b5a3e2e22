#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "data/dict/tags.h"
#include "data/tree/dataset.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/tree_transfer.h"

/// Single elements into and out of bytes and text.
namespace zolpren::test::values {

using namespace std::string_literals;

/// An element as a file with this value would give it.
template <typename Element>
Element loaded(const DcmTagDescriptor& tag, std::string_view value,
               DcmXferSyntax xfer = XS_LittleEndianExplicit) {
  Element element(tag, static_cast<uint32_t>(value.size()));
  EXPECT_GOOD(readFromBytes(element, value, xfer));
  return element;
}

/// Writes through a buffer so small that every longer value is suspended and resumed.
inline StatusCondition writeTo(std::string& bytes, DcmNode& node, DcmXferSyntax xfer,
                               DcmWriteForm form = DcmWriteForm::stored) {
  return writeToBytes(node, bytes, {.xfer = xfer, .form = form, .bufferSize = 14});
}

/// What `node` writes, which must be as much as it has announced.
inline std::string written(DcmNode& node, DcmXferSyntax xfer = XS_LittleEndianExplicit) {
  const uint64_t announced = node.encodedSizeWithHeader(xfer, lengthExplicit);
  std::string bytes;
  EXPECT_GOOD(writeTo(bytes, node, xfer));
  EXPECT_EQ(bytes.size(), announced);
  return bytes;
}

/// The value column of a leaf's dump line.
inline std::string dumpedValue(const DcmNode& node, DcmPrintFlags flags = 0) {
  const std::string line = dumpTextOf(node, flags);
  const size_t start = std::string_view("(0000,0000) VR ").size();
  const size_t last = line.find_last_not_of(' ', line.rfind(" # "));
  return line.substr(start, last + 1 - start);
}

inline std::string allValues(const DcmElement& element) {
  PlainString text;
  EXPECT_GOOD(element.getAllValuesString(text));
  return text.str();
}

inline std::string bytesIn(const DcmElement& element) {
  std::span<const uint8_t> bytes;
  EXPECT_GOOD(element.getArrayU8(bytes));
  return {bytes.begin(), bytes.end()};
}

inline std::vector<uint16_t> wordsIn(const DcmElement& element) {
  std::span<const uint16_t> words;
  EXPECT_GOOD(element.getArrayU16(words));
  return {words.begin(), words.end()};
}

inline std::span<const uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace zolpren::test::values
