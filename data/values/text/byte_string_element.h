#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>

#include "data/values/element_class.h"
#include "support/base/plain_string.h"

namespace zolpren {

/// The base of all character strings: one terminated text, in which backslashes separate the
/// values. The class's `kind` decides on padding, normalisation and the longest value.
///
/// Under `autoCorrectInputData` the text in memory is free of padding, and gets it only on its way
/// into a stream. Without that switch padding is part of the text, and measuring or writing an odd
/// text adds it for good.
class DcmByteStringElement : public DcmElement {
 public:
  explicit DcmByteStringElement(const DcmTagDescriptor& tag, uint32_t length = 0)
      : DcmElement(tag, length) {}

  /// Value number `index` of `text`; `StatusIllegalParameter`, leaving `result` alone, when there
  /// is no such value.
  static StatusCondition extractBackslashValue(PlainString& result,
                                               std::optional<std::string_view> text,
                                               uint32_t index);

  /// Removes blanks, but no other white space, around `text`, or around each of its values.
  static void trimValueBlanks(PlainString& text, bool multiValue, bool stripLeading,
                              bool stripTrailing);

  /// The number of characters in the whole text.
  uint32_t realLength() const;

  /// The whole text as it stands, which right after a read still includes the padding.
  StatusCondition getWholeText(PlainString& value) const;

  /// A position beyond the values is `StatusIllegalParameter` and leaves `value` alone. ST, LT and
  /// UT give their whole text for any position. Walking the values in turn takes linear time.
  StatusCondition getValueString(PlainString& value, uint32_t position = 0,
                                 bool normalise = true) const override;
  StatusCondition getAllValuesString(PlainString& value, bool normalise = true) const override;
  StatusCondition getRawText(const char*& text) const override;

  /// Both store the text up to its first NUL, however long its values are.
  StatusCondition setValueString(std::string_view value) override;
  StatusCondition setValueText(std::string_view text) override;

  /// A value longer than its VR allows is `DcmCondCorruptedData`, also when `correct` cuts it.
  StatusCondition validateValue(bool correct = false) override;

  std::unique_ptr<DcmNode> duplicate() const override;
  DcmVRKind kind() const override { return EVR_unknown; }
  uint32_t valueMultiplicity() const override;
  void dump(std::ostream& out, DcmPrintFlags flags = 0, int level = 0,
            const char* pixelFileName = nullptr, int32_t* pixelCounter = nullptr) const override;

  uint64_t encodedValueLength(DcmXferSyntax xfer = XS_LittleEndianImplicit,
                              DcmEncodingType encoding = lengthUndefined) const override;
  StatusCondition write(DcmWriteStream& stream, DcmXferSyntax xfer,
                        DcmEncodingType encoding = lengthUndefined) override;
  StatusCondition writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                    DcmEncodingType encoding = lengthUndefined) override;

 protected:
  /// Corrects the `size` characters of a new text in place, and returns how many are left.
  virtual size_t trimPadding(char* text, size_t size) const;

  void afterValueLoaded() const override;
  void afterValueReplaced() override { layout_.reset(); }
  std::optional<uint8_t> paddingOnWrite() const override;

 private:
  /// What one pass over the text found out, and the value that was last asked for.
  struct Layout {
    uint32_t size = 0;
    uint32_t valueCount = 0;
    uint32_t cursorIndex = 0;
    size_t cursorOffset = 0;
  };

  /// The text after `trimPadding`. Its data is null when there is none or it cannot be loaded,
  /// which `errorCondition()` tells apart.
  std::string_view cleanText() const;
  std::string_view seekValue(std::string_view text, uint32_t index) const;

  /// Brings the length field to the even length that a write produces.
  void padToTransferForm() const;

  mutable std::optional<Layout> layout_;
};

/// The base of the strings whose meaning depends on the Specific Character Set.
class DcmCharStringElement
    : public DcmElementClass<DcmCharStringElement, DcmByteStringElement, EVR_unknown> {
 public:
  using DcmElementClass::DcmElementClass;
};

}  // namespace zolpren
