#pragma once

#include <cstdint>
#include <string_view>

#include "support/base/status.h"

namespace zolpren {

/// The values of Directory Record Type (0004,1430), and the root that stands above them all.
enum class DcmRecordType : int32_t {
  root,
  curve,
  filmBox,
  filmSession,
  image,
  imageBox,
  interpretation,
  modalityLut,
  mrdr,  ///< A multi-referenced file, through which several records refer to one file.
  overlay,
  patient,
  printQueue,
  privateRecord,
  results,
  series,
  study,
  studyComponent,
  topic,
  visit,
  voiLut,
  srDocument,
  presentation,
  waveform,
  rtDose,
  rtStructureSet,
  rtPlan,
  rtTreatRecord,
  storedPrint,
  keyObjectDoc,
  registration,
  fiducial,
  rawData,
  spectroscopy,
  encapDoc,
  valueMap,
  hangingProtocol,
};

/// A name that is not known, like a value outside the enumeration, counts as "PRIVATE".
DcmRecordType recordTypeFromName(std::string_view name);
std::string_view recordTypeName(DcmRecordType type);

/// `DcmCondIllegalCall` unless the hierarchy of PS3.3 F.4 allows `lower` right below `upper`. An
/// upper type outside the enumeration allows everything.
StatusCondition mayStandBelow(DcmRecordType upper, DcmRecordType lower);

}  // namespace zolpren
