/*
 * Builds a lookup table from a descriptor and its data words, or from a given array, and repairs
 * it. The descriptor supplies count, first input and bits; `checkTable` then settles the real
 * count, unpacks byte pairs, finds the extremes, chooses the bits and masks what exceeds them, in
 * that order. Entries read from an element stay borrowed until unpacking, masking or a change of
 * the working entries calls for an own array. Mirroring and inverting share `changeEntries`, which
 * keeps stored and working entries apart.
 */
#include "image/lut/data_table.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/tree/sequence.h"
#include "image/base/messages.h"

namespace zolpren {
namespace {

constexpr uint16_t kMinBits = 8;
constexpr uint16_t kMaxBits = 16;
constexpr uint32_t kDescriptorLength = 3;

/// Some writers widen 8-bit entries by repeating the byte.
bool needsBothBytes(uint16_t entry) {
  // 0x7F7F passes as a widened 0x7F, while 0x7F00 needs 16 bits.
  return entry > UINT8_MAX && (entry >> 8) != (entry & UINT8_MAX);
}

}  // namespace

DiDataTable::DiDataTable(const DcmElement& data, const DcmElement& descriptor,
                         const DcmElement* explanation, bool ignoreBitsValue,
                         int32_t expectedFirstValue, DiStatus* status) {
  readElements(&data, &descriptor, explanation, {ignoreBitsValue, expectedFirstValue, status});
}

DiDataTable::DiDataTable(const DiSourceDocument& document, DcmTagId descriptor, DcmTagId data,
                         DcmTagId explanation, bool ignoreBitsValue, DiStatus* status) {
  readDescriptor(document, nullptr, descriptor, data, explanation,
                 {.ignoreBitsValue = ignoreBitsValue, .status = status});
}

DiDataTable::DiDataTable(const DiSourceDocument& document, DcmTagId sequence, DcmTagId descriptor,
                         DcmTagId data, DcmTagId explanation, bool ignoreBitsValue,
                         uint32_t itemIndex, uint32_t* itemCount) {
  const DcmSequenceOfItems* items = nullptr;
  const uint32_t available = document.getSequence(sequence, items);
  if (itemCount != nullptr) {
    *itemCount = available;
  }
  // Without such an item nothing is read, and `entries_` stays empty.
  if (itemIndex < available) {
    readDescriptor(document, items->itemAt(itemIndex), descriptor, data, explanation,
                   {.ignoreBitsValue = ignoreBitsValue});
  }
}

DiDataTable::DiDataTable(SampleBuffer entries, uint16_t bits)
    : DiTableBase(std::min(entries.count(), kMaxCount)) {
  // The array is adopted before the check, so `storedData_` will refer to the table's own memory
  // and the count already matches.
  entries.reinterpret(DiRepresentation::Unsigned16, count_);
  adoptEntries(std::move(entries));
  checkTable(entries_, bits, {});
}

void DiDataTable::readDescriptor(const DiSourceDocument& document, const DcmItem* item,
                                 DcmTagId descriptor, DcmTagId data, DcmTagId explanation,
                                 const Options& options) {
  readElements(document.search(data, item), document.search(descriptor, item),
               explanation != kNoExplanation ? document.search(explanation, item) : nullptr,
               options);
}

void DiDataTable::readElements(const DcmElement* data, const DcmElement* descriptor,
                               const DcmElement* explanation, const Options& options) {
  std::span<const uint16_t> described;
  // Returning before any entries are set leaves the table invalid.
  if (DiSourceDocument::elementArrayU16(descriptor, described) < kDescriptorLength) {
    if (options.status != nullptr) {
      *options.status = DiStatus::MissingAttribute;
      imageError("incomplete or missing 'LookupTableDescriptor' !");
    } else {
      imageWarning("incomplete or missing  'LookupTableDescriptor' ... ignoring LUT !");
    }
    return;
  }
  // A 16-bit field cannot hold 65536, so 0 stands for it.
  count_ = described[0] != 0 ? described[0] : kMaxCount;
  firstEntry_ = described[1];

  // Compared as 16-bit patterns; a negative expectation accepts any first value.
  const auto expected = static_cast<uint16_t>(options.expectedFirstValue);
  if (options.expectedFirstValue >= 0 && firstEntry_ != expected) {
    imageWarning("invalid value for 'First input value mapped' (", firstEntry_, ") ... assuming ",
                 options.expectedFirstValue, " !");
    firstEntry_ = expected;
  }
  std::span<const uint16_t> words;
  DiSourceDocument::elementArrayU16(data, words);
  DiSourceDocument::elementString(explanation, explanation_);
  checkTable(words, described[2], options);
}

void DiDataTable::checkTable(std::span<const uint16_t> words, uint16_t bits,
                             const Options& options) {
  if (words.empty()) {
    if (options.status != nullptr) {
      *options.status = DiStatus::InvalidValue;
      imageError("empty 'LookupTableData' attribute !");
    } else {
      imageWarning("empty 'LookupTableData' attribute ... ignoring LUT !");
    }
    return;
  }
  const auto wordCount = static_cast<uint32_t>(std::min<size_t>(words.size(), kMaxCount));
  storedData_ = words.first(wordCount);
  entries_ = storedData_;
  // A declared count of 256 with 128 words means two entries per word; so does 255, whose last
  // byte is padding. A single entry in a single word matches the count and is not unpacked.
  if (wordCount != count_ && wordCount == (count_ + 1) / 2) {
    unpackBytePairs();
  } else if (wordCount != count_) {
    imageWarning("invalid value for 'NumberOfTableEntries' (", count_, ") ... assuming ", wordCount,
                 " !");
    count_ = wordCount;
  }
  // Unpacking leaves no entries when memory runs out.
  if (!isValid()) return;

  // Both the choice of bits and the masking below depend on `maximum_`.
  findExtremes();
  // Own entries accept any declared bits from 8 to 16, as 0 contradicts none of them. Borrowed
  // entries that need both bytes turn a declared 8 into 16; those that fit one byte, or repeat it,
  // turn 16 into 8.
  if (ownedEntries_) {
    checkBits(bits, kMinBits, 0, options.ignoreBitsValue);
  } else if (std::ranges::any_of(entries_, needsBothBytes)) {
    checkBits(bits, kMaxBits, kMinBits, options.ignoreBitsValue);
  } else {
    checkBits(bits, kMinBits, kMaxBits, options.ignoreBitsValue);
  }
  // Widened entries end up here: with 8 bits, 0xABAB becomes 0xAB.
  if (maximum_ > maxValueOfBits(bits_)) {
    maskEntries();
  }
}

void DiDataTable::checkBits(uint16_t declared, uint16_t assumed, uint16_t contradicted,
                            bool ignoreBitsValue) {
  if (!ignoreBitsValue && declared >= kMinBits && declared <= kMaxBits) {
    bits_ = declared == contradicted ? assumed : declared;
    if (bits_ != declared) {
      imageWarning("unsuitable value for 'BitsPerTableEntry' (", declared, ") ... assuming ", bits_,
                   " !");
    }
    return;
  }
  // The largest entry decides: a maximum of 1023 gives 10 bits. If all entries are 0 the declared
  // value is kept, and either way the result is forced into 8 to 16.
  const auto used = static_cast<uint16_t>(significantBits(maximum_));
  bits_ = std::clamp(used != 0 ? used : declared, kMinBits, kMaxBits);
  if (bits_ == declared) return;
  if (ignoreBitsValue) {
    imageInfo("ignoring value for 'BitsPerTableEntry' (", declared, ") ... using ", bits_,
              " instead !");
  } else {
    imageWarning("unsuitable value for 'BitsPerTableEntry' (", declared, ") ... valid range ",
                 kMinBits, "-", kMaxBits, ", using ", bits_, " !");
  }
}

void DiDataTable::unpackBytePairs() {
  storedAsBytes_ = true;
  SampleBuffer unpacked(DiRepresentation::Unsigned16, count_);
  const std::span<uint16_t> out = unpacked.view<uint16_t>();
  // The low byte comes first: 0x0201 yields 1, then 2. For an odd count the last high byte is
  // dropped.
  for (size_t i = 0; i < out.size(); ++i) {
    const uint16_t pair = storedData_[i / 2];
    out[i] = i % 2 == 0 ? pair & UINT8_MAX : pair >> 8;
  }
  adoptEntries(std::move(unpacked));
}

void DiDataTable::maskEntries() {
  // Masking must not write into the element's value, so it works on a copy. Without memory for one
  // the table becomes invalid rather than keep entries beyond its bits.
  if (!ownEntries()) {
    entries_ = {};
    return;
  }
  const auto mask = static_cast<uint16_t>(maxValueOfBits(bits_));
  for (uint16_t& entry : ownedEntries_.view<uint16_t>()) {
    entry &= mask;
  }
  findExtremes();
}

// Needs at least one entry, and must run again after every change to the entries.
void DiDataTable::findExtremes() {
  minimum_ = std::ranges::min(entries_);
  maximum_ = std::ranges::max(entries_);
}

// Copies borrowed entries once; later calls keep the array. On failure the borrowed entries stay
// in use.
bool DiDataTable::ownEntries() {
  if (!ownedEntries_) {
    SampleBuffer copy(DiRepresentation::Unsigned16, count_);
    if (!copy) return false;
    std::ranges::copy(entries_, copy.view<uint16_t>().begin());
    adoptEntries(std::move(copy));
  }
  return true;
}

template <typename Change>
unsigned DiDataTable::changeEntries(unsigned flags, const Change& change) {
  if (!isValid()) return 0;
  unsigned done = 0;
  // Entries packed as bytes can only be written back while the table's values fit in 8 bits.
  if ((flags & kStoredEntries) != 0 && (!storedAsBytes_ || bits_ <= kMinBits)) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): writing through is what was asked.
    auto* stored = const_cast<uint16_t*>(storedData_.data());
    if (storedAsBytes_) {
      change(std::span(reinterpret_cast<uint8_t*>(stored), count_));
    } else {
      change(std::span(stored, count_));
    }
    done |= kStoredEntries;
  }
  // Borrowed entries share memory with the stored ones. Applying the change to both would undo it,
  // as mirroring or inverting twice restores the original.
  const bool changedAlready = done != 0 && entries_.data() == storedData_.data();
  if ((flags & kWorkingEntries) != 0 && !changedAlready && ownEntries()) {
    change(ownedEntries_.view<uint16_t>());
    done |= kWorkingEntries;
  }
  findExtremes();
  return done;
}

unsigned DiDataTable::mirrorEntries(unsigned flags) {
  return changeEntries(flags, [](auto values) { std::ranges::reverse(values); });
}

unsigned DiDataTable::invertEntries(unsigned flags) {
  // With 8 bits, 10 becomes 245; minimum and maximum trade places accordingly.
  return changeEntries(flags, [top = maxValueOfBits(bits_)]<typename T>(std::span<T> values) {
    for (T& value : values) {
      value = static_cast<T>(top - value);
    }
  });
}

std::unique_ptr<DiDataTable> DiDataTable::makeInverse() const {
  const uint32_t size = uint32_t{1} << bits_;
  SampleBuffer inverse(DiRepresentation::Unsigned16, isValid() ? size : 0);
  if (!inverse) return nullptr;
  const std::span<uint16_t> inputOf = inverse.view<uint16_t>();
  std::vector<bool> occurs(size);
  // Going downwards lets the lowest input overwrite the others when several give the same output.
  for (uint32_t i = count_; i-- > 0;) {
    const uint32_t output = entries_[i] % size;
    inputOf[output] = static_cast<uint16_t>(firstEntry_ + i);
    occurs[output] = true;
  }

  // Each gap is shared between the values at its ends; a tie goes to the upper one.
  uint32_t gapStart = 0;
  // If 2 and 6 occur but 3 to 5 do not, `middle` is (3 + 6) / 2 = 4: output 3 takes the input of
  // 2, while 4 and 5 take that of 6. A gap before the first occurring value is filled from that
  // value alone.
  for (uint32_t output = 0; output < size; ++output) {
    if (!occurs[output]) continue;
    const uint32_t middle = gapStart > 0 ? (gapStart + output) / 2 : 0;
    for (uint32_t gap = gapStart; gap < output; ++gap) {
      inputOf[gap] = inputOf[gap < middle ? gapStart - 1 : output];
    }
    gapStart = output + 1;
  }
  // A valid table has an entry, so `gapStart` is at least 1 here.
  std::ranges::fill(inputOf.subspan(gapStart), inputOf[gapStart - 1]);

  // Inputs 0 to 4095 need 12 bits. A sum past 65535, from inputs that wrap around, gives more than
  // 16; `checkBits` then goes by the largest entry instead.
  const auto inputBits = static_cast<uint16_t>(significantBits(firstEntry_ + count_ - 1));
  return std::make_unique<DiDataTable>(std::move(inverse), inputBits);
}

TableComparison DiDataTable::compareWithElements(const DcmElement& data,
                                                 const DcmElement& descriptor) const {
  // Both sides are compared after repair, so packed and unpacked forms of the same table can be
  // equal.
  const DiDataTable other(data, descriptor);
  return compare(&other);
}

}  // namespace zolpren
