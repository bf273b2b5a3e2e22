#pragma once

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/dict/tags.h"
#include "data/stream/memory_streams.h"
#include "data/tree/dataset.h"
#include "tests/fixtures/conditions.h"

/// Single elements into and out of bytes and text.
namespace zolpren::test::values {

using namespace std::string_literals;

/// Reads `node` from `bytes`, which for an element are those of its value.
inline StatusCondition readFrom(DcmNode& node, std::string_view bytes,
                                DcmXferSyntax xfer = XS_LittleEndianExplicit) {
  DcmMemoryReadStream stream;
  stream.attachBuffer(bytesOf(bytes));
  stream.markEndOfData();
  node.resetTransfer();
  StatusCondition result = node.read(stream, xfer);
  node.finishTransfer();
  return result;
}

/// An element as a file with this value would give it.
template <typename Element>
Element loaded(const DcmTagDescriptor& tag, std::string_view value,
               DcmXferSyntax xfer = XS_LittleEndianExplicit) {
  Element element(tag, static_cast<uint32_t>(value.size()));
  EXPECT_GOOD(readFrom(element, value, xfer));
  return element;
}

/// Writes through a buffer so small that every longer value is suspended and resumed.
inline StatusCondition writeTo(std::string& bytes, DcmNode& node, DcmXferSyntax xfer,
                               DcmWriteForm form = DcmWriteForm::stored) {
  std::array<std::byte, 14> buffer{};
  DcmMemoryWriteStream stream(buffer);
  StatusCondition result = DcmCondStreamSuspended;
  node.resetTransfer();
  while (result == DcmCondStreamSuspended) {
    result = node.writeAs(form, stream, xfer, lengthExplicit);
    bytes += textOf(stream.takeFilledBuffer());
  }
  node.finishTransfer();
  return result;
}

/// What `node` writes, which must be as much as it has announced.
inline std::string written(DcmNode& node, DcmXferSyntax xfer = XS_LittleEndianExplicit) {
  const uint64_t announced = node.encodedSizeWithHeader(xfer, lengthExplicit);
  std::string bytes;
  EXPECT_GOOD(writeTo(bytes, node, xfer));
  EXPECT_EQ(bytes.size(), announced);
  return bytes;
}

inline std::string dumpOf(const DcmNode& node, DcmPrintFlags flags = 0) {
  std::ostringstream out;
  node.dump(out, flags);
  return out.str();
}

/// The value column of a leaf's dump line.
inline std::string dumpedValue(const DcmNode& node, DcmPrintFlags flags = 0) {
  const std::string line = dumpOf(node, flags);
  const size_t start = std::string_view("(0000,0000) VR ").size();
  const size_t last = line.find_last_not_of(' ', line.rfind(" # "));
  return line.substr(start, last + 1 - start);
}

inline std::string xmlOf(const DcmNode& node, DcmXmlFlags flags = 0) {
  std::ostringstream out;
  EXPECT_GOOD(node.emitXml(out, flags));
  return out.str();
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
