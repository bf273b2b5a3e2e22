#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "image/base/ref_counted.h"
#include "image/base/source_document.h"
#include "image/lut/table_base.h"

namespace zolpren {

/// Which entries `mirrorEntries` and `invertEntries` are to change, and did change.
inline constexpr unsigned kWorkingEntries = 1;
/// The value of the LUTData element itself, which must then not be a constant.
inline constexpr unsigned kStoredEntries = 2;

/// A modality, VOI or presentation LUT (PS3.3 C.11), with the common flaws of stored ones
/// repaired: a wrong count, packed 8-bit entries, unsuitable bits per entry, stray high bits.
///
/// The table reads the LUTData element's own value, which must outlive it unchanged. With
/// `ignoreBitsValue` the bits per entry come from the entries, not from the descriptor. A table
/// that cannot be built is invalid; given a `status`, it says why there and in an error message,
/// otherwise in a warning.
class DiDataTable : public DiTableBase, public DiRefCountedObject {
 public:
  static constexpr int32_t kAnyFirstValue = -1;
  static constexpr DcmTagId kNoExplanation{0, 0};

  /// From three elements. Another first input value than `expectedFirstValue` is corrected.
  DiDataTable(const DcmElement& data, const DcmElement& descriptor,
              const DcmElement* explanation = nullptr, bool ignoreBitsValue = false,
              int32_t expectedFirstValue = kAnyFirstValue, DiStatus* status = nullptr);

  /// From attributes of the dataset.
  DiDataTable(const DiSourceDocument& document, DcmTagId descriptor, DcmTagId data,
              DcmTagId explanation, bool ignoreBitsValue = false, DiStatus* status = nullptr);

  /// From an item of a sequence; silently invalid when there is no such item. `itemCount` receives
  /// the number of items.
  DiDataTable(const DiSourceDocument& document, DcmTagId sequence, DcmTagId descriptor,
              DcmTagId data, DcmTagId explanation, bool ignoreBitsValue, uint32_t itemIndex,
              uint32_t* itemCount = nullptr);

  /// From an array of unsigned 16-bit entries, the first of which maps input 0.
  DiDataTable(SampleBuffer entries, uint16_t bits);

  /// Reverses the order of the entries. Returns those of `flags` that were carried out; working
  /// entries that are the stored ones count as stored only.
  unsigned mirrorEntries(unsigned flags = kWorkingEntries);

  /// Likewise replaces each entry v by 2^bits - 1 - v.
  unsigned invertEntries(unsigned flags = kWorkingEntries);

  /// The table from each of the 2^bits output values back to its lowest input, or to the input of
  /// the nearest value that occurs. Null for an invalid table and when memory runs out.
  std::unique_ptr<DiDataTable> makeInverse() const;

  bool equalsTable(const DiDataTable& other) const { return equals(other); }

  /// Compares with the table that the two elements would give.
  TableComparison compareWithElements(const DcmElement& data, const DcmElement& descriptor) const;

 private:
  struct Options {
    bool ignoreBitsValue = false;
    int32_t expectedFirstValue = kAnyFirstValue;
    DiStatus* status = nullptr;
  };

  void readDescriptor(const DiSourceDocument& document, const DcmItem* item, DcmTagId descriptor,
                      DcmTagId data, DcmTagId explanation, const Options& options);
  void readElements(const DcmElement* data, const DcmElement* descriptor,
                    const DcmElement* explanation, const Options& options);
  void checkTable(std::span<const uint16_t> words, uint16_t bits, const Options& options);
  void checkBits(uint16_t declared, uint16_t assumed, uint16_t contradicted, bool ignoreBitsValue);
  void unpackBytePairs();
  void maskEntries();
  void findExtremes();
  bool ownEntries();

  template <typename Change>
  unsigned changeEntries(unsigned flags, const Change& change);

  /// The words as they were read or given, and whether each holds two 8-bit entries.
  std::span<const uint16_t> storedData_;
  bool storedAsBytes_ = false;
};

}  // namespace zolpren
