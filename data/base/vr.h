#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zolpren {

/// The length field of a value whose end is marked by a delimiter (PS3.5 7.1.1).
inline constexpr uint32_t kUndefinedLength = 0xFFFFFFFF;

/// The standard's value representations, those that depend on context, and the kinds of node.
enum class DcmVRKind : int32_t {
  EVR_AE,
  EVR_AS,
  EVR_AT,
  EVR_CS,
  EVR_DA,
  EVR_DS,
  EVR_DT,
  EVR_FL,
  EVR_FD,
  EVR_IS,
  EVR_LO,
  EVR_LT,
  EVR_OB,
  EVR_OF,
  EVR_OW,
  EVR_PN,
  EVR_SH,
  EVR_SL,
  EVR_SQ,
  EVR_SS,
  EVR_ST,
  EVR_TM,
  EVR_UI,
  EVR_UL,
  EVR_US,
  EVR_UT,
  EVR_ox,  ///< OB or OW.
  EVR_xs,  ///< US or SS.
  EVR_lt,  ///< US, SS or OW: lookup table data.
  EVR_na,  ///< No value: items and delimiters.
  EVR_up,  ///< An offset into a DICOMDIR, written as UL.
  EVR_item,
  EVR_metainfo,
  EVR_dataset,
  EVR_fileFormat,
  EVR_dicomDir,
  EVR_dirRecord,
  EVR_pixelSQ,
  EVR_pixelItem,
  EVR_unknown,  ///< Not in the dictionary, or two capitals that name no known VR.
  EVR_UN,
  EVR_PixelData,
  EVR_OverlayData,
  EVR_unknownShortLength,  ///< A name that is not two capitals; it came with a 2-byte length.
};
using enum DcmVRKind;

/// A value representation and its properties. Copied freely.
class DcmVRInfo {
 public:
  constexpr DcmVRInfo() = default;

  /// A value outside the enumeration becomes `EVR_unknown`.
  constexpr DcmVRInfo(DcmVRKind kind)
      : kind_(kind >= EVR_AE && kind <= EVR_unknownShortLength ? kind : EVR_unknown) {}

  /// From the first two characters of a name, internal names included. Null gives `EVR_unknown`.
  explicit DcmVRInfo(const char* name);
  explicit DcmVRInfo(std::string_view name);

  /// From the two characters of an explicit VR header. Unlike the constructor it never yields a
  /// kind of node, so that input cannot pass a leaf off as a container: such names give
  /// `EVR_unknownShortLength`.
  static DcmVRInfo fromHeader(char first, char second);

  constexpr DcmVRKind evr() const { return kind_; }
  const char* name() const;

  /// The size in bytes of the units that byte order applies to; 0 for containers.
  size_t valueWidth() const;
  uint32_t minValueLength() const;
  uint32_t maxValueLength() const;

  bool isStandardVR() const;
  bool isInternal() const;
  bool isStringVR() const;

  /// Whether an explicit VR header has the 4-byte length field.
  bool usesExtendedLength() const;

  /// The VR under which a value of this one is written. It depends on `enableUnknownVRWriting`
  /// and `enableUnlimitedTextWriting`.
  DcmVRKind encodableVR() const;
  const char* encodableVRName() const;

  /// Whether both are equal, or one is a context-dependent VR that may stand for the other.
  bool isEquivalent(DcmVRInfo other) const;

  friend constexpr bool operator==(DcmVRInfo, DcmVRInfo) = default;

 private:
  DcmVRKind kind_ = EVR_unknown;
};

/// The number of backslash-separated values in `text`: an empty text is one value, none is 0.
size_t countMultiValues(std::optional<std::string_view> text);

/// The value at the front of `cursor`, which moves behind the next backslash, or becomes none after
/// the last value. The result is a view into the same text; it is none when the cursor was.
std::optional<std::string_view> takeNextMultiValue(std::optional<std::string_view>& cursor);

}  // namespace zolpren
