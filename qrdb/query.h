#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "qrdb/database_handle.h"
#include "qrdb/index_format.h"
#include "qrdb/matching.h"

namespace zolpren {

/// A move also stands for a get.
enum class DcmQRService : uint8_t { find, move };

enum class DcmQRLevel : int32_t { patient = 0, study = 1, series = 2, image = 3 };

/// The value of Query/Retrieve Level.
std::string_view levelName(DcmQRLevel level);

enum class DcmQRKeyClass : uint8_t { unique, required, optional };

/// An attribute that can be asked for.
struct DcmQRKeyAttribute {
  DcmTagId id;
  DcmQRLevel level;
  DcmQRKeyClass keyClass;
  DcmQRValueKind kind;
  std::optional<size_t> slot = slotOf(id);
};

/// A key with the value that a request asks for, or that a response gives.
struct DcmQRIdentifierElement {
  const DcmQRKeyAttribute* key;
  PlainString value;
};

/// What a find or a move asks for, and whether a record answers it (PS3.4 C.4.1.3.1.1).
class DcmQRQuery {
 public:
  /// Takes the level and the known keys from `identifier`, and skips all else.
  StatusCondition parse(DcmQRService service, std::string_view sopClassUid,
                        const DcmDataset& identifier, DcmQRDatabaseStatus& status);

  DcmQRLevel level() const { return level_; }

  /// Both give the reason why the keys do not suit the information model; empty when they do.
  PlainString checkFindKeys() const { return checkKeys(DcmQRService::find); }
  PlainString checkMoveKeys() const { return checkKeys(DcmQRService::move); }

  /// Fails if `hierarchicalCompare` would for some record, whether or not there is such a one.
  StatusCondition requireHigherKeys() const;

  /// Compares the unique key of each level above the query's, then all keys of that level. Fails
  /// on reaching a level whose unique key the request lacks.
  StatusCondition hierarchicalCompare(const DcmQRIndexRecord& record, bool& match) const;

  /// The record's values for those keys that records hold.
  std::vector<DcmQRIdentifierElement> makeResponseList(const DcmQRIndexRecord& record) const;

  /// A text that is equal for the records of one patient, study, series or image, as the level
  /// says.
  PlainString entityOf(const DcmQRIndexRecord& record) const;

 private:
  PlainString checkKeys(DcmQRService service) const;
  /// Null when all is well.
  const char* checkLevel(DcmQRService service, DcmQRLevel level) const;
  const DcmQRIdentifierElement* uniqueKey(DcmQRLevel level) const;
  /// Whether the information model has that level above the query's.
  bool liesAbove(DcmQRLevel level) const { return level >= rootLevel_ && level < level_; }

  DcmQRLevel rootLevel_ = DcmQRLevel::patient;
  DcmQRLevel lowestLevel_ = DcmQRLevel::image;
  DcmQRLevel level_ = DcmQRLevel::patient;
  std::vector<DcmQRIdentifierElement> keys_;
};

}  // namespace zolpren
