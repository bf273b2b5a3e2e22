#pragma once

#include <cstdint>

namespace zolpren {

enum class ReportDocumentType : uint32_t {
  invalid,
  basicText,
  enhanced,
  comprehensive,
  keyObjectSelection,
  mammographyCad,
  chestCad,
  procedureLog,
  radiationDose,
};

/// How a content item relates to its parent. The root has no parent and is marked `root`.
enum class ReportRelationshipType : uint32_t {
  invalid,
  root,
  contains,
  hasObsContext,
  hasAcqContext,
  hasConceptMod,
  hasProperties,
  inferredFrom,
  selectedFrom,
};

/// `byReference` is no DICOM value type: it marks an item that only points at another one.
enum class ReportValueType : uint32_t {
  invalid,
  text,
  code,
  num,
  dateTime,
  date,
  time,
  uidRef,
  personName,
  spatialCoords,
  temporalCoords,
  composite,
  image,
  waveform,
  container,
  byReference,
};

enum class ReportGraphicType : uint32_t { invalid, point, multipoint, polyline, circle, ellipse };

enum class ReportTemporalRangeType : uint32_t {
  invalid,
  point,
  multipoint,
  segment,
  multisegment,
  begin,
  end,
};

enum class ReportContinuity : uint32_t { invalid, separate, continuous };

enum class ReportCompletionFlag : uint32_t { invalid, partial, complete };

enum class ReportVerificationFlag : uint32_t { invalid, unverified, verified };

enum class ReportCharacterSet : uint32_t {
  none,
  ascii,
  latin1,
  latin2,
  latin3,
  latin4,
  cyrillic,
  arabic,
  greek,
  hebrew,
  latin5,
  japanese,
  thai,
  utf8,
};

}  // namespace zolpren
