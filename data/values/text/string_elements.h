#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "data/values/text/byte_string_element.h"

namespace zolpren {

/// AE: the title of an application entity.
class DcmAppEntityElement
    : public DcmElementClass<DcmAppEntityElement, DcmByteStringElement, EVR_AE> {
 public:
  using DcmElementClass::DcmElementClass;
};

/// AS: an age, such as "042Y".
class DcmAgeStringElement
    : public DcmElementClass<DcmAgeStringElement, DcmByteStringElement, EVR_AS> {
 public:
  using DcmElementClass::DcmElementClass;
};

/// CS: a defined term or an enumerated value.
class DcmCodeStringElement
    : public DcmElementClass<DcmCodeStringElement, DcmByteStringElement, EVR_CS> {
 public:
  using DcmElementClass::DcmElementClass;

  /// Whether `text` consists of capitals, digits, blanks and underscores and, with `limitTo16`,
  /// fits a value. `validCount` receives how many characters passed before the first that did not.
  static bool checkCodeStringCharacters(std::string_view text, uint32_t* validCount = nullptr,
                                        bool limitTo16 = true);
};

/// DS: a real number as text.
class DcmDecimalStringElement
    : public DcmElementClass<DcmDecimalStringElement, DcmByteStringElement, EVR_DS> {
 public:
  using DcmElementClass::DcmElementClass;

  /// The number that the value begins with; without a finite one, 0 and `DcmCondCorruptedData`. A
  /// position beyond the values leaves `value` alone, so that a caller can preset a default.
  StatusCondition getValueF64(double& value, uint32_t position = 0) const override;
};

/// IS: an integer as text.
class DcmIntegerStringElement
    : public DcmElementClass<DcmIntegerStringElement, DcmByteStringElement, EVR_IS> {
 public:
  using DcmElementClass::DcmElementClass;

  /// The integer that the value begins with; `DcmCondCorruptedData` when there is none or it does
  /// not fit. Every failure leaves `value` alone.
  StatusCondition getValueS32(int32_t& value, uint32_t position = 0) const override;
};

/// SH: up to 16 characters a value.
class DcmShortStringElement
    : public DcmElementClass<DcmShortStringElement, DcmCharStringElement, EVR_SH> {
 public:
  using DcmElementClass::DcmElementClass;
};

/// LO: up to 64 characters a value.
class DcmLongStringElement
    : public DcmElementClass<DcmLongStringElement, DcmCharStringElement, EVR_LO> {
 public:
  using DcmElementClass::DcmElementClass;
};

/// ST: one text of up to 1,024 characters, in which a backslash is just a character.
class DcmShortTextElement
    : public DcmElementClass<DcmShortTextElement, DcmCharStringElement, EVR_ST> {
 public:
  using DcmElementClass::DcmElementClass;
};

/// LT: as ST, with up to 10,240 characters.
class DcmLongTextElement
    : public DcmElementClass<DcmLongTextElement, DcmCharStringElement, EVR_LT> {
 public:
  using DcmElementClass::DcmElementClass;
};

/// UT: as ST, without a limit.
class DcmUnlimitedTextElement
    : public DcmElementClass<DcmUnlimitedTextElement, DcmCharStringElement, EVR_UT> {
 public:
  using DcmElementClass::DcmElementClass;
};

/// UI: a unique identifier. Under `autoCorrectInputData` it loses all its white space.
class DcmUIDElement : public DcmElementClass<DcmUIDElement, DcmByteStringElement, EVR_UI> {
 public:
  using DcmElementClass::DcmElementClass;

  /// "=" and the name of a standard UID stand for that UID. An unknown name is
  /// `DcmCondCorruptedData` and keeps the old value.
  StatusCondition setValueText(std::string_view text) override;

  /// Shows a standard UID as "=" and its name.
  void dump(std::ostream& out, DcmPrintFlags flags = 0, int level = 0,
            const char* pixelFileName = nullptr, int32_t* pixelCounter = nullptr) const override;

 protected:
  size_t trimPadding(char* text, size_t size) const override;
};

}  // namespace zolpren
