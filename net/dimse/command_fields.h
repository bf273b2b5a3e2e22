#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "data/base/tag_id.h"
#include "net/dimse/message.h"

/// Which element carries which field of each command. Building, parsing and printing all go by it.
namespace zolpren {

/// A field beyond the header.
struct DimseField {
  DcmTagId tag;
  std::variant<PlainString*, uint16_t*, DimsePriority*, DimseAttributeList*> value;
  /// 0 for a field that has no bit.
  uint32_t presenceBit = 0;
};

/// Any command seen in one shape. It points into the message.
struct DimseCommandView {
  bool isPresent(const DimseField& field) const {
    return field.presenceBit == 0 || (*presenceFlags & field.presenceBit) != 0;
  }

  DimseCommandField command = DimseCommandField::none;
  /// `messageID` is the command's own, and not that of a request which it answers or cancels.
  bool hasOwnID = false;
  uint16_t* messageID = nullptr;
  DimseDataSetType* dataSetType = nullptr;
  /// Null where the command has none.
  uint16_t* status = nullptr;
  uint32_t* presenceFlags = nullptr;
  /// The required ones come first.
  std::vector<DimseField> fields;
};

/// Nothing for an unknown command.
std::optional<DimseCommandView> viewOf(DimseMessage& message);

}  // namespace zolpren
