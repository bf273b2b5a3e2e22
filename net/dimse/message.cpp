#include "net/dimse/message.h"

namespace zolpren {
namespace {

template <class... Records>
void emplaceRecord(DimseCommandField command, std::variant<std::monostate, Records...>& record) {
  const auto emplaceIfNamed = [&]<class Record>() {
    if (Record::kCommand == command) record.template emplace<Record>();
  };
  (emplaceIfNamed.template operator()<Records>(), ...);
}

/// Asks `question` of the message's record; false when there is none.
bool holdsRecordThat(const DimseMessage& message, const auto& question) {
  return std::visit(
      [&]<class Record>(const Record& record) {
        if constexpr (std::is_same_v<Record, std::monostate>) {
          return false;
        } else {
          return Record::kCommand == message.CommandField && question(record);
        }
      },
      message.record);
}

}  // namespace

DimseMessage::DimseMessage(DimseCommandField command) : CommandField(command) {
  emplaceRecord(command, record);
}

bool DimseMessage::isKnown() const {
  return holdsRecordThat(*this, [](const auto& /*record*/) { return true; });
}

bool messageHasDataSet(const DimseMessage& message) {
  return holdsRecordThat(message,
                         [](const auto& record) { return record.DataSetType != DataSetNull; });
}

}  // namespace zolpren
