/*
 * Decides which relationships a document type allows by looking them up in constant tables.
 * `createIodChecker` picks the checker for a type, and the checker finds its rules and root
 * template through `constraintsOf`. Value types are packed into bit sets, so a rule can name many
 * sources and targets in one row. The rows of a table are alternatives: one match is enough, and
 * whatever no row covers is refused.
 */
#include "report/iod/iod_checker.h"

#include <algorithm>
#include <span>

namespace zolpren {
namespace {

using enum ReportRelationshipType;

/// A set of value types, one bit for each.
using TypeSet = uint32_t;

/// Numbers beyond the enumeration share a bit that only `kAny` holds.
constexpr TypeSet setOf(ReportValueType type) {
  // A shift by 32 or more would be undefined for a 32-bit set, so larger numbers are cut to 31.
  // Type number 3 gives 1 << 3 = 8, and number 40 gives bit 31.
  constexpr uint32_t kHighestBit = 31;
  return TypeSet{1} << std::min(static_cast<uint32_t>(type), kHighestBit);
}

constexpr TypeSet kText = setOf(ReportValueType::text);
constexpr TypeSet kCode = setOf(ReportValueType::code);
constexpr TypeSet kNum = setOf(ReportValueType::num);
constexpr TypeSet kDateTime = setOf(ReportValueType::dateTime);
constexpr TypeSet kDate = setOf(ReportValueType::date);
constexpr TypeSet kTime = setOf(ReportValueType::time);
constexpr TypeSet kUid = setOf(ReportValueType::uidRef);
constexpr TypeSet kName = setOf(ReportValueType::personName);
constexpr TypeSet kSpatial = setOf(ReportValueType::spatialCoords);
constexpr TypeSet kTemporal = setOf(ReportValueType::temporalCoords);
constexpr TypeSet kComposite = setOf(ReportValueType::composite);
constexpr TypeSet kImage = setOf(ReportValueType::image);
constexpr TypeSet kWaveform = setOf(ReportValueType::waveform);
constexpr TypeSet kContainer = setOf(ReportValueType::container);

constexpr TypeSet kAny = ~TypeSet{0};
constexpr TypeSet kFindings = kText | kCode | kNum;
constexpr TypeSet kStamps = kDateTime | kUid | kName;
constexpr TypeSet kPlainValues = kFindings | kStamps | kDate | kTime;
// The plain values without the numeric one, for the tables that do not admit `num` where they
// admit the rest.
constexpr TypeSet kWords = kPlainValues & ~kNum;
constexpr TypeSet kObjects = kComposite | kImage | kWaveform;
constexpr TypeSet kAllValues = kPlainValues | kSpatial | kTemporal | kObjects;

constexpr bool kAlsoByReference = true;

struct Rule {
  ReportRelationshipType relationship;
  TypeSet sources;
  TypeSet targets;
  // True allows the relationship by reference as well as by value; false allows it by value only.
  bool byReference = false;
};

// No row has `kNum` among its targets, so a numeric item is refused under every parent.
constexpr Rule kBasicTextRules[] = {
    {contains, kContainer, kWords | kObjects | kContainer},
    {hasObsContext, kContainer, kWords | kComposite},
    {hasAcqContext, kContainer | kObjects, kWords},
    {hasConceptMod, kAny, kText | kCode},
    {hasProperties, kText, kWords | kObjects},
    {inferredFrom, kText, kWords | kObjects},
};

constexpr Rule kEnhancedRules[] = {
    {contains, kContainer, kAllValues | kContainer},
    {hasObsContext, kContainer, kPlainValues | kComposite},
    {hasAcqContext, kNum | kObjects | kContainer, kPlainValues},
    {hasConceptMod, kAny, kText | kCode},
    {hasProperties, kFindings, kAllValues},
    {inferredFrom, kFindings, kAllValues},
    {selectedFrom, kSpatial, kImage},
    {selectedFrom, kTemporal, kSpatial | kImage | kWaveform},
};

// `contains` takes two rows because the flag applies to a whole row: other values may be contained
// by value or by reference, but a container by value only. Merging the rows would admit references
// to containers here.
constexpr Rule kComprehensiveRules[] = {
    {contains, kContainer, kAllValues, kAlsoByReference},
    {contains, kContainer, kContainer},
    {hasObsContext, kFindings | kContainer, kPlainValues | kComposite, kAlsoByReference},
    {hasAcqContext, kNum | kObjects | kContainer, kPlainValues | kContainer, kAlsoByReference},
    {hasConceptMod, kAny, kText | kCode},
    {hasProperties, kFindings, kAllValues | kContainer, kAlsoByReference},
    {inferredFrom, kFindings, kAllValues | kContainer, kAlsoByReference},
    {selectedFrom, kSpatial, kImage, kAlsoByReference},
    {selectedFrom, kTemporal, kSpatial | kImage | kWaveform, kAlsoByReference},
};

// Only containers are sources and none is a target, so a permitted tree is a root container with
// leaves below it.
constexpr Rule kKeyObjectRules[] = {
    {contains, kContainer, kText | kObjects},
    {hasObsContext, kContainer, kText | kCode | kUid | kName},
    {hasConceptMod, kContainer, kCode},
};

// The two `hasProperties` rows overlap on purpose of the flag: an image under a code item may be a
// child or a reference, but under a text item it may only be a child.
constexpr Rule kMammographyRules[] = {
    {contains, kContainer, kCode | kNum | kSpatial | kImage | kContainer},
    {hasObsContext, kFindings | kContainer, kFindings | kDate | kTime | kName | kComposite},
    {hasAcqContext, kImage, kFindings | kDate | kTime},
    {hasConceptMod, kCode | kContainer, kText | kCode},
    {hasProperties, kText | kCode, kFindings | kDate | kSpatial | kImage},
    {hasProperties, kCode, kImage, kAlsoByReference},
    {inferredFrom, kCode | kNum, kCode | kNum | kSpatial | kContainer, kAlsoByReference},
    {selectedFrom, kSpatial, kImage, kAlsoByReference},
};

// The evidence that a finding may have as a property or be inferred from, shared by those two rows
// of the chest table.
constexpr TypeSet kChestEvidence = kSpatial | kTemporal | kImage | kWaveform;

constexpr Rule kChestRules[] = {
    {contains, kContainer, kCode | kNum | kImage | kContainer},
    {hasObsContext, kFindings | kContainer, kFindings | kDate | kTime | kUid | kName | kComposite},
    {hasAcqContext, kImage | kWaveform, kFindings | kDate | kTime},
    {hasConceptMod, kCode | kComposite | kContainer, kText | kCode},
    {hasProperties, kFindings, kFindings | kDate | kChestEvidence, kAlsoByReference},
    {inferredFrom, kCode | kNum, kCode | kNum | kChestEvidence | kContainer, kAlsoByReference},
    {selectedFrom, kSpatial, kImage, kAlsoByReference},
    {selectedFrom, kTemporal, kSpatial | kImage | kWaveform, kAlsoByReference},
};

// `~kContainer` sets all other bits, so it takes in every named value type except the container,
// and also the shared bit 31.
constexpr Rule kProcedureLogRules[] = {
    {contains, kContainer, kFindings | kName | kObjects},
    {hasObsContext, kAny, kFindings | kStamps},
    {hasAcqContext, kObjects | kContainer, kPlainValues},
    {hasConceptMod, kAny, kText | kCode},
    {hasProperties, ~kContainer, kFindings | kStamps},
    {inferredFrom, kFindings, kObjects},
};

constexpr Rule kDoseRules[] = {
    {contains, kContainer, kFindings | kStamps | kComposite | kImage | kContainer},
    {hasObsContext, kFindings, kFindings | kStamps | kComposite},
    {hasAcqContext, kComposite | kImage | kContainer, kFindings | kStamps | kContainer},
    {hasConceptMod, kAny, kText | kCode},
    {hasProperties, kFindings, kFindings | kStamps | kComposite | kImage | kContainer},
    {inferredFrom, kFindings, kFindings | kDateTime | kUid | kComposite | kImage | kContainer},
};

struct Constraints {
  std::span<const Rule> rules;
  // Empty where no template is required, which is what `requiresTemplate` tests.
  std::string_view rootTemplate = {};
};

/// In the order of `ReportDocumentType`, from `basicText` on.
constexpr Constraints kConstraints[] = {
    {kBasicTextRules},
    {kEnhancedRules},
    {kComprehensiveRules},
    {kKeyObjectRules, "2010"},
    {kMammographyRules, "4000"},
    {kChestRules, "4100"},
    {kProcedureLogRules, "3001"},
    {kDoseRules},
};

// The first row belongs to type number 1, hence the subtraction. There is no range check: number 0
// would wrap to a huge index, so only the eight types with a row may come here. A new type needs
// its row at the matching place.
const Constraints& constraintsOf(ReportDocumentType type) {
  return kConstraints[static_cast<size_t>(type) - 1];
}

}  // namespace

// One flagged row is enough. The comprehensive, mammography and chest tables have such rows; for
// the other types `resolveReferences` returns at once.
bool ReportTableChecker::allowsByReference() const {
  return std::ranges::any_of(constraintsOf(type_).rules, &Rule::byReference);
}

bool ReportTableChecker::requiresTemplate() const { return !rootTemplateId().empty(); }

std::string_view ReportTableChecker::rootTemplateId() const {
  return constraintsOf(type_).rootTemplate;
}

// All four conditions must hold within the same row. In the comprehensive table, a container that
// contains an image by reference matches the first row. With a container as target the first row
// fails on its targets and the second on its flag, so the answer is false, but by value the second
// row matches.
bool ReportTableChecker::permitsRelationship(ReportValueType source,
                                             ReportRelationshipType relationship,
                                             ReportValueType target, bool byReference) const {
  return std::ranges::any_of(constraintsOf(type_).rules, [&](const Rule& rule) {
    return rule.relationship == relationship && (rule.sources & setOf(source)) != 0 &&
           (rule.targets & setOf(target)) != 0 && (rule.byReference || !byReference);
  });
}

std::unique_ptr<ReportIodChecker> ReportTypes::createIodChecker(ReportDocumentType type) {
  switch (type) {
    case ReportDocumentType::basicText: return std::make_unique<ReportBasicTextChecker>();
    case ReportDocumentType::enhanced: return std::make_unique<ReportEnhancedChecker>();
    case ReportDocumentType::comprehensive: return std::make_unique<ReportComprehensiveChecker>();
    case ReportDocumentType::keyObjectSelection: return std::make_unique<ReportKeyObjectChecker>();
    case ReportDocumentType::mammographyCad: return std::make_unique<ReportMammoCadChecker>();
    case ReportDocumentType::chestCad: return std::make_unique<ReportChestCadChecker>();
    case ReportDocumentType::procedureLog: return std::make_unique<ReportProcedureLogChecker>();
    case ReportDocumentType::radiationDose: return std::make_unique<ReportDoseChecker>();
    // Callers have to test for null, as `beginReading` and `resolveReferences` do before they ask
    // the checker.
    default: return nullptr;
  }
}

}  // namespace zolpren
