#pragma once

#include <memory>
#include <string_view>

#include "report/types/enumerations.h"

namespace zolpren {

/// The relationship content constraints of one SR document type (PS3.3 A.35).
class ReportIodChecker {
 public:
  virtual ~ReportIodChecker() = default;

  virtual bool allowsByReference() const = 0;
  virtual bool requiresTemplate() const = 0;
  /// The template that the root container must follow; empty when there is none.
  virtual std::string_view rootTemplateId() const = 0;
  virtual ReportDocumentType documentType() const = 0;

  /// May an item of type `source` have such a child? For a by-reference relationship `target` is
  /// the type of the item referred to.
  virtual bool permitsRelationship(ReportValueType source, ReportRelationshipType relationship,
                                   ReportValueType target, bool byReference) const = 0;
};

/// Answers from the table of a document type, which must be one of the eight known ones.
class ReportTableChecker : public ReportIodChecker {
 public:
  bool allowsByReference() const override;
  bool requiresTemplate() const override;
  std::string_view rootTemplateId() const override;
  ReportDocumentType documentType() const override { return type_; }
  bool permitsRelationship(ReportValueType source, ReportRelationshipType relationship,
                           ReportValueType target, bool byReference) const override;

 protected:
  explicit ReportTableChecker(ReportDocumentType type) : type_(type) {}

 private:
  ReportDocumentType type_;
};

template <ReportDocumentType Type>
class ReportCheckerOf final : public ReportTableChecker {
 public:
  ReportCheckerOf() : ReportTableChecker(Type) {}
};

using ReportBasicTextChecker = ReportCheckerOf<ReportDocumentType::basicText>;
using ReportEnhancedChecker = ReportCheckerOf<ReportDocumentType::enhanced>;
using ReportComprehensiveChecker = ReportCheckerOf<ReportDocumentType::comprehensive>;
using ReportKeyObjectChecker = ReportCheckerOf<ReportDocumentType::keyObjectSelection>;
using ReportMammoCadChecker = ReportCheckerOf<ReportDocumentType::mammographyCad>;
using ReportChestCadChecker = ReportCheckerOf<ReportDocumentType::chestCad>;
using ReportProcedureLogChecker = ReportCheckerOf<ReportDocumentType::procedureLog>;
using ReportDoseChecker = ReportCheckerOf<ReportDocumentType::radiationDose>;

namespace ReportTypes {

/// Null for a document type that has no checker.
std::unique_ptr<ReportIodChecker> createIodChecker(ReportDocumentType type);

}  // namespace ReportTypes
}  // namespace zolpren
