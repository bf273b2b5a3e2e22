/*
 * Keeps an element's value through copying, moving, replacing, swapping and printing.
 * storeValueBytes, allocateZeroedValue and adoptValue prepare a new buffer first and then pass it
 * to installValue, which resets the loader, byte order and length with it, so a failed allocation
 * leaves the old value alone. Copy and move bypass installValue and need the node part, with its
 * length, to be copied before the value. Access goes through valueInByteOrder, which loads and
 * swaps on demand; that is why const methods may change the buffer and its state.
 */
#include "data/tree/element.h"

#include <cstring>
#include <ostream>
#include <utility>

#include "data/base/switches.h"
#include "data/tree/coding.h"
#include "data/tree/text_forms.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr size_t roundUpToEven(size_t size) { return size + size % 2; }

}  // namespace

DcmElement::DcmElement(const DcmTagDescriptor& tag, uint32_t length) : DcmNode(tag, length) {}

DcmElement::~DcmElement() = default;

DcmElement::DcmElement(const DcmElement& other) : DcmNode(other) { copyValueFrom(other).ignore(); }

DcmElement& DcmElement::operator=(const DcmElement& other) {
  if (this != &other) {
    DcmNode::operator=(other);
    copyValueFrom(other).ignore();
  }
  return *this;
}

DcmElement::DcmElement(DcmElement&& other) noexcept
    : DcmNode(other) {  // NOLINT(performance-move-constructor-init): `other` keeps its tag
  takeValueFrom(other);
}

DcmElement& DcmElement::operator=(DcmElement&& other) noexcept {
  if (this != &other) {
    DcmNode::operator=(other);
    takeValueFrom(other);
  }
  return *this;
}

/// Completes a copy whose node part has been made, and leaves a failure in the error.
StatusCondition DcmElement::copyValueFrom(const DcmElement& other) {
  value_.reset();
  partial_ = false;
  loader_ = other.loader_;
  byteOrder_ = other.byteOrder_;
  transferred_ = other.transferred_;

  // Null also for a value still in its file. The copy then shares the loader and keeps the length,
  // and loads the bytes by itself when they are needed.
  const uint8_t* source = other.valueBytes();
  if (source == nullptr || length() == kUndefinedLength) return StatusNormal;

  const size_t size = length();
  if (StatusCondition result = allocateValue(roundUpToEven(size)); result.bad()) {
    return record(result);
  }
  // An odd value gets its padding byte here: 5 bytes become a length of 6 in a buffer of 8. With
  // an even size this only clears a spare byte again.
  value_.data()[size] = std::byte{0};
  std::memcpy(value_.data(), source, size);
  setLength(static_cast<uint32_t>(roundUpToEven(size)));
  return StatusNormal;
}

void DcmElement::takeValueFrom(DcmElement& other) noexcept {
  value_ = std::move(other.value_);
  loader_ = std::move(other.loader_);
  byteOrder_ = other.byteOrder_;
  partial_ = std::exchange(other.partial_, false);
  transferred_ = other.transferred_;
  // The length must have been copied to this element before. At zero, the source counts as loaded
  // and empty instead of as a value that has lost its bytes.
  other.setLength(0);
}

StatusCondition DcmElement::assignFrom(const DcmNode& source) {
  if (&source == this) return record(StatusNormal);

  // Pixel data that has only compressed forms is a container too.
  const auto* leaf = nodeCast<DcmElement>(&source);
  if (leaf == nullptr || !leaf->isLeafNode() || !leaf->canEncodeIn(XS_LittleEndianExplicit)) {
    // Done before the error is recorded, since makeEmpty records StatusNormal.
    makeEmpty().ignore();
    return record(DcmCondInvalidVR);
  }

  DcmNode::operator=(source);
  const StatusCondition result = copyValueFrom(*leaf);
  afterValueReplaced();
  // A value still in its file is skipped here, because loadValue runs this hook once the bytes are
  // in.
  if (valueBytes() != nullptr) {
    afterValueLoaded();
  }
  return record(result);
}

std::unique_ptr<DcmElement> DcmElement::copyInGroup(uint16_t group) const {
  std::unique_ptr<DcmElement> copy = duplicateOf(*this);
  copy->setTagGroup(group);
  return copy;
}

StatusCondition DcmElement::makeEmpty() {
  installValue(Buffer(), 0);
  return record(StatusNormal);
}

// `size` is passed separately because the buffer may be longer by the spare bytes, or still empty
// when beginRead announces a value to come. In that case a leftover loader would make readValue
// take the value for one that stays in its file.
void DcmElement::installValue(Buffer bytes, size_t size) {
  value_.swap(bytes);
  loader_.reset();
  partial_ = false;
  byteOrder_ = localByteOrder;
  setLength(static_cast<uint32_t>(size));
  afterValueReplaced();
}

/// Makes the buffer hold `size` bytes and the spare ones, keeping what it holds already.
StatusCondition DcmElement::allocateValue(size_t size) const {
  RETURN_IF_BAD(value_.resize(size + kSpareBytes));
  std::memset(value_.data() + size, 0, kSpareBytes);
  return StatusNormal;
}

StatusCondition DcmElement::storeValueBytes(const void* bytes, size_t size) {
  // The limit is even, so rounding up an odd size below it cannot reach the undefined length.
  if (size > kMaxValueLength) return record(StatusIllegalParameter);

  Buffer copy;
  if (size > 0) {
    RETURN_IF_BAD(record(copy.allocate(roundUpToEven(size) + kSpareBytes)));
    std::memcpy(copy.data(), bytes, size);
    // Clears the padding and the spare bytes together: for 5 bytes the buffer has 8, and bytes 5
    // to 7 become zero.
    std::memset(copy.data() + size, 0, copy.size() - size);
  }
  installValue(std::move(copy), roundUpToEven(size));
  return record(StatusNormal);
}

StatusCondition DcmElement::allocateZeroedValue(size_t size) {
  if (size > kMaxValueLength) return record(StatusIllegalParameter);

  Buffer zeros;
  if (size > 0) {
    RETURN_IF_BAD(record(zeros.allocateZeroed(roundUpToEven(size) + kSpareBytes)));
  }
  installValue(std::move(zeros), roundUpToEven(size));
  return record(StatusNormal);
}

StatusCondition DcmElement::adoptValue(Buffer bytes) {
  const size_t size = bytes.size();
  // An odd size needs room for padding, so it takes the copying path, which also deals with empty
  // and overlong input.
  if (size == 0 || size % 2 != 0 || size > kMaxValueLength) {
    return storeValueBytes(bytes.data(), size);
  }
  installValue(std::move(bytes), size);
  return record(StatusNormal);
}

StatusCondition DcmElement::overwriteValuePart(const void* bytes, uint64_t offset, uint32_t size) {
  // Null can just mean an empty value, for which the recorded status is good and the call goes on.
  if (valueInByteOrder() == nullptr) {
    RETURN_IF_BAD(errorCondition());
  }
  // Zero is tested first because the size is a divisor. With units of 4 and a length of 8, offsets
  // 0 and 4 overwrite, 8 appends, and 6 or 12 are refused.
  if (size == 0 || offset % size != 0 || length() % size != 0 || offset > length()) {
    return record(DcmCondIllegalCall);
  }
  // Only offset 0 gets this far with an empty value, which may have no buffer to write into.
  if (length() == 0) return storeValueBytes(bytes, size);

  if (offset == length()) {
    if (offset + size > kMaxValueLength) return record(StatusIllegalParameter);
    RETURN_IF_BAD(record(allocateValue(offset + size)));
    // The length grows only after the allocation has succeeded, so a failure leaves it matching
    // the old value.
    setLength(length() + size);
  }
  std::memcpy(value_.data() + offset, bytes, size);
  return record(StatusNormal);
}

StatusCondition DcmElement::detachValue(Buffer& value, bool keepCopy) {
  if (valueInByteOrder() == nullptr) {
    value.reset();
    return errorCondition();
  }
  if (keepCopy) return record(value.assign(value_.bytes().first(length())));

  value = std::move(value_);
  // Cuts off the spare bytes, and must come before makeEmpty sets the length to zero.
  value.truncate(length());
  return makeEmpty();
}

uint8_t* DcmElement::valueBytes() const { return partial_ ? nullptr : value_.as<uint8_t>().data(); }

uint8_t* DcmElement::valueInByteOrder(DcmByteOrder order) const {
  if (order == BO_unknown) {
    setError(DcmCondIllegalCall);
    return nullptr;
  }
  if (loadValue().bad() || length() == 0) return nullptr;

  if (order != byteOrder_) {
    // Swaps in place, so a pointer handed out earlier sees the new order too. The order is noted
    // separately because swapValueUnits does not touch it.
    swapValueUnits(tag().vr().valueWidth());
    byteOrder_ = order;
  }
  return valueBytes();
}

void DcmElement::swapValueUnits(size_t unitSize) const {
  if (valueBytes() != nullptr) {
    reverseByteUnits(value_.bytes().first(length()), unitSize);
  }
}

void DcmElement::afterValueLoaded() const {
  // Takes in the first spare zero byte as padding: a length of 5 becomes 6, and the second spare
  // byte still terminates a text.
  if (isOddLength(length()) && autoCorrectInputData.get()) {
    setLength(length() + 1);
  }
}

StatusCondition DcmElement::loadDeferredValues() { return loadValue(); }

StatusCondition DcmElement::getAllValuesString(PlainString& value, bool normalise) const {
  value.clear();
  // Loading comes before counting, since the number of values can depend on the bytes.
  if (isLeafNode()) {
    RETURN_IF_BAD(loadValue());
  }

  const uint32_t count = valueMultiplicity();
  PlainString single;
  for (uint32_t position = 0; position < count; ++position) {
    RETURN_IF_BAD(record(getValueString(single, position, normalise)));
    // Empty values keep their place: "1", "" and "3" give 1\\3.
    if (position > 0) {
      value += '\\';
    }
    value += single;
  }
  return record(StatusNormal);
}

std::string_view DcmElement::text() const {
  const char* raw = nullptr;
  return getRawText(raw).good() ? textOrEmpty(raw) : "";
}

PlainString DcmElement::valueString(uint32_t position) const {
  PlainString value;
  return getValueString(value, position).good() ? value : PlainString();
}

StatusCondition DcmElement::emitXml(std::ostream& out, DcmXmlFlags flags) const {
  emitXmlStartTag(out, flags);
  // Tested after the start tag, which may have loaded the value. One that is still in its file is
  // not fetched for printing, and a failed conversion leaves the content empty.
  if (PlainString values; isValueLoaded() && getAllValuesString(values).good()) {
    PlainString escaped;
    out << FileAndTextUtil::convertToMarkupString(values, escaped);
  }
  emitXmlEndTag(out, flags);
  return StatusNormal;
}

void DcmElement::emitXmlStartTag(std::ostream& out, DcmXmlFlags /*flags*/,
                                 std::string_view extraAttributes) const {
  // Counting the values of a text loads it, which the attributes after "vm" then show.
  out << "<element" << xmlTagAttributes(tag()) << xmlAttribute("vm", valueMultiplicity());
  out << xmlAttribute("len", length()) << xmlAttribute("name", tag().tagName());
  if (!isValueLoaded()) {
    out << xmlAttribute("loaded", "no");
  }
  if (!extraAttributes.empty()) {
    out << ' ' << extraAttributes;
  }
  out << '>';
}

void DcmElement::emitXmlEndTag(std::ostream& out, DcmXmlFlags /*flags*/) const {
  out << "</element>\n";
}

}  // namespace zolpren
