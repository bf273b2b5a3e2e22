/*
 * Maps record types to their names and decides which type may stand right below which. Both
 * answers come from one table indexed by the enumeration's value, where each row holds a name and
 * a bit set of the types allowed below. Values outside the enumeration are caught by `isKnown`
 * before they can serve as an index or a shift count.
 */
#include "data/values/directory/record_type.h"

#include <algorithm>
#include <iterator>

#include "data/base/conditions.h"

namespace zolpren {
namespace {

using enum DcmRecordType;

/// One bit for each type.
using TypeSet = uint64_t;

// Type n becomes bit n, so `setOf(curve, filmBox)` is 2 | 4 = 6. `hangingProtocol` is 35, which is
// why the set needs 64 bits.
constexpr TypeSet setOf(auto... types) {
  return ((TypeSet{1} << static_cast<uint32_t>(types)) | ...);
}

constexpr TypeSet kPrivateOnly = setOf(privateRecord);

/// What a series or a topic consists of.
constexpr TypeSet kInstances =
    setOf(curve, image, modalityLut, overlay, privateRecord, voiLut, srDocument, presentation,
          waveform, rtDose, rtStructureSet, rtPlan, rtTreatRecord, storedPrint, keyObjectDoc,
          registration, fiducial, rawData, spectroscopy, encapDoc, valueMap);

// A row that gives only a name allows private records below it; a type that allows nothing must
// say 0, as MRDR does.
struct RecordTraits {
  std::string_view name;
  TypeSet allowedBelow = kPrivateOnly;
};

/// In the order of `DcmRecordType`.
constexpr RecordTraits kRecordTraits[] = {
    {"root", setOf(patient, printQueue, privateRecord, topic, hangingProtocol)},
    {"CURVE"},
    {"FILM BOX", setOf(imageBox, privateRecord)},
    {"FILM SESSION", setOf(filmBox, privateRecord)},
    {"IMAGE"},
    {"IMAGE BOX"},
    {"INTERPRETATION"},
    {"MODALITY LUT"},
    {"MRDR", 0},
    {"OVERLAY"},
    {"PATIENT", setOf(study, privateRecord)},
    {"PRINT QUEUE", setOf(filmSession, privateRecord)},
    {"PRIVATE"},
    {"RESULTS", setOf(interpretation, privateRecord)},
    {"SERIES", kInstances},
    {"STUDY", setOf(filmSession, privateRecord, results, series, studyComponent, visit)},
    {"STUDY COMPONENT"},
    {"TOPIC", kInstances | setOf(filmSession, series, study)},
    {"VISIT"},
    {"VOI LUT"},
    {"SR DOCUMENT"},
    {"PRESENTATION"},
    {"WAVEFORM"},
    {"RT DOSE"},
    {"RT STRUCTURE SET"},
    {"RT PLAN"},
    {"RT TREAT RECORD"},
    {"STORED PRINT"},
    {"KEY OBJECT DOC"},
    {"REGISTRATION"},
    {"FIDUCIAL"},
    {"RAW DATA"},
    {"SPECTROSCOPY"},
    {"ENCAP DOC"},
    {"VALUE MAP"},
    {"HANGING PROTOCOL"},
};
// This catches a missing or extra row, but not two rows in the wrong order.
static_assert(std::size(kRecordTraits) == static_cast<size_t>(hangingProtocol) + 1);

/// The name that drafts of the standard gave to "SR DOCUMENT".
constexpr std::string_view kDraftReportName = "STRUCT REPORT";

bool isKnown(DcmRecordType type) { return type >= root && type <= hangingProtocol; }

const RecordTraits& traitsOf(DcmRecordType type) {
  return kRecordTraits[static_cast<size_t>(isKnown(type) ? type : privateRecord)];
}

}  // namespace

DcmRecordType recordTypeFromName(std::string_view name) {
  // The draft name has no row, so it must be handled before the search.
  if (name == kDraftReportName) return srDocument;
  const auto* row = std::ranges::find(kRecordTraits, name, &RecordTraits::name);
  if (row == std::end(kRecordTraits)) return privateRecord;
  return static_cast<DcmRecordType>(row - kRecordTraits);
}

std::string_view recordTypeName(DcmRecordType type) { return traitsOf(type).name; }

StatusCondition mayStandBelow(DcmRecordType upper, DcmRecordType lower) {
  if (!isKnown(upper)) return StatusNormal;
  // `isKnown(lower)` must come first, because `setOf` would shift by an invalid amount for a value
  // such as -1.
  const bool allowed = isKnown(lower) && (traitsOf(upper).allowedBelow & setOf(lower)) != 0;
  return allowed ? StatusNormal : DcmCondIllegalCall;
}

}  // namespace zolpren
