// Binary values as text: in hexadecimal, in dumps, in XML and in raw files.
#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#include "data/tree/text_forms.h"
#include "data/values/binary/binary_element.h"
#include "data/values/value_list.h"
#include "support/console/console.h"
#include "support/platform/directory.h"
#include "support/platform/file.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

static_assert(localByteOrder == BO_littleEndian, "words in memory are taken to be little endian");

/// The units of `bytes` in lower-case hexadecimal, separated by backslashes.
std::string listHexadecimal(std::span<const std::byte> bytes, size_t unitSize) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string list;
  list.reserve(bytes.size() * 2 + bytes.size() / unitSize);
  for (size_t start = 0; start < bytes.size(); start += unitSize) {
    if (start > 0) list += '\\';
    for (size_t index = start + unitSize; index > start; --index) {
      const auto byte = std::to_integer<size_t>(bytes[index - 1]);
      list += kDigits[byte / kDigits.size()];
      list += kDigits[byte % kDigits.size()];
    }
  }
  return list;
}

/// Writes a block at a time, so that a large value needs no second copy. Words become big endian.
void emitBlocks(std::ostream& out, std::span<const std::byte> bytes, size_t unitSize, bool base64) {
  // A multiple of 6, so that blocks split neither a word nor a group of base64.
  std::array<std::byte, 6 * 1024> scratch;
  PlainString encoded;
  for (size_t start = 0; start < bytes.size(); start += scratch.size()) {
    const auto block = bytes.subspan(start, std::min(scratch.size(), bytes.size() - start));
    if (base64) {
      const auto copy = std::span(scratch).first(block.size());
      std::ranges::copy(block, copy.begin());
      reverseByteUnits(copy, unitSize);
      out << FileAndTextUtil::encodeBase64(copy, encoded);
    } else {
      out << (start > 0 ? "\\" : "") << listHexadecimal(block, unitSize);
    }
  }
}

}  // namespace

StatusCondition DcmBinaryElement::viewUnits(std::span<const std::byte>& bytes) const {
  RETURN_IF_BAD(viewValue(*this, bytes));
  bytes = bytes.first(bytes.size() - bytes.size() % unitSize());
  return StatusNormal;
}

StatusCondition DcmBinaryElement::getValueString(PlainString& value, uint32_t position,
                                                 bool /*normalise*/) const {
  if (holdsWords()) {
    uint16_t word = 0;
    RETURN_IF_BAD(getValueU16(word, position));
    value = formatText("%4.4hx", word);
  } else {
    uint8_t byte = 0;
    RETURN_IF_BAD(getValueU8(byte, position));
    value = formatText("%2.2hx", byte);
  }
  return StatusNormal;
}

StatusCondition DcmBinaryElement::getAllValuesString(PlainString& value, bool /*normalise*/) const {
  std::span<const std::byte> bytes;
  RETURN_IF_BAD(viewUnits(bytes));
  if (bytes.empty()) return record(DcmCondIllegalCall);
  value = listHexadecimal(bytes, unitSize());
  return StatusNormal;
}

void DcmBinaryElement::dump(std::ostream& out, DcmPrintFlags flags, int level,
                            const char* /*pixelFileName*/, int32_t* /*pixelCounter*/) const {
  if (!isValueLoaded()) return printLine(out, flags, level, kDumpNotLoaded);
  std::span<const std::byte> bytes;
  if (viewUnits(bytes).bad() || bytes.data() == nullptr) {
    return printLine(out, flags, level, kDumpNoValue);
  }

  // Each unit takes its digits and a separator, which the last one lacks.
  const size_t unitWidth = 2 * unitSize() + 1;
  const size_t room = kMaxPrintedLength + 1;
  if ((flags & printShortenValues) == 0 || bytes.size() / unitSize() * unitWidth <= room) {
    return printLine(out, flags, level, listHexadecimal(bytes, unitSize()));
  }
  const size_t shown = (room - kDumpEllipsis.size()) / unitWidth;
  printLine(out, flags, level,
            concat(listHexadecimal(bytes.first(shown * unitSize()), unitSize()), kDumpEllipsis));
}

bool DcmBinaryElement::writeRawFile(const PlainString& name) const {
  std::span<const std::byte> bytes;
  if (viewUnits(bytes).bad()) return false;
  File file = File::open(name, O_WRONLY | O_CREAT | O_EXCL);
  if (!file.isOpen()) return false;
  if (file.write(bytes) && file.close()) return true;
  removeFile(name);
  return false;
}

void DcmBinaryElement::dumpToRawFile(std::ostream& out, DcmPrintFlags flags, int level,
                                     const char* pixelFileName, int32_t* pixelCounter) const {
  if (pixelFileName == nullptr) return DcmBinaryElement::dump(out, flags, level);

  const PlainString number = pixelCounter != nullptr ? concat((*pixelCounter)++) : "";
  const PlainString name = concat(pixelFileName, '.', number, ".raw");
  printLine(out, flags, level, concat('=', name));
  if (FileAndTextUtil::fileExists(name)) {
    printErrorLine("Warning: output file for pixel data already exists: ", name);
  } else if (!writeRawFile(name)) {
    printErrorLine("Warning: can't open output file for pixel data: ", name);
  }
}

std::string_view DcmBinaryElement::xmlBinaryAttribute(DcmXmlFlags flags) {
  if ((flags & xmlWriteBinaryData) == 0) return R"(binary="hidden")";
  return (flags & xmlEncodeBase64) != 0 ? R"(binary="base64")" : R"(binary="yes")";
}

void DcmBinaryElement::emitXmlValue(std::ostream& out, DcmXmlFlags flags) const {
  std::span<const std::byte> bytes;
  if ((flags & xmlWriteBinaryData) == 0 || !isValueLoaded()) return;
  const bool base64 = (flags & xmlEncodeBase64) != 0;
  const StatusCondition viewed = base64 ? viewValue(*this, bytes) : viewUnits(bytes);
  if (viewed.good()) emitBlocks(out, bytes, unitSize(), base64);
}

StatusCondition DcmBinaryElement::emitXml(std::ostream& out, DcmXmlFlags flags) const {
  emitXmlStartTag(out, flags, xmlBinaryAttribute(flags));
  emitXmlValue(out, flags);
  emitXmlEndTag(out, flags);
  return StatusNormal;
}

}  // namespace zolpren
