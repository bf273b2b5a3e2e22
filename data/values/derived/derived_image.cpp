#include "data/values/derived/derived_image.h"

#include <memory>
#include <utility>

#include "data/dict/tags.h"
#include "data/tree/sequence.h"
#include "data/uid/uid_generator.h"

namespace zolpren {
namespace {

/// The UIDs that an object must have, and the root under which each is made.
constexpr std::pair<DcmTagId, std::string_view> kGeneratedUIDs[] = {
    {tag::SOPInstanceUID, uid::InstanceRoot},
    {tag::StudyInstanceUID, uid::StudyRoot},
    {tag::SeriesInstanceUID, uid::SeriesRoot},
};

/// The other attributes that a Secondary Capture object must have (PS3.3 A.8.1).
constexpr std::pair<DcmTagId, const char*> kSecondaryCaptureDefaults[] = {
    {tag::ConversionType, "WSD"},
    {tag::Modality, "OT"},
    {tag::PatientsName, ""},
    {tag::PatientID, ""},
    {tag::PatientsBirthDate, ""},
    {tag::PatientsSex, ""},
    {tag::PatientOrientation, ""},
    {tag::StudyDate, ""},
    {tag::StudyTime, ""},
    {tag::ReferringPhysiciansName, ""},
    {tag::StudyID, ""},
    {tag::AccessionNumber, ""},
    {tag::SeriesNumber, ""},
    {tag::InstanceNumber, ""},
};

}  // namespace

StatusCondition addStringIfAbsent(DcmItem* item, DcmTagId id, const char* text) {
  if (item == nullptr) return DcmCondIllegalCall;
  return item->containsTag(id) ? StatusNormal : item->setElementText(id, textOrEmpty(text));
}

StatusCondition makeSecondaryCapture(DcmItem* dataset) {
  if (dataset == nullptr) return DcmCondIllegalCall;
  RETURN_IF_BAD(dataset->setElementText(tag::SOPClassUID, uid::SecondaryCaptureImageStorage));
  for (const auto& [id, root] : kGeneratedUIDs) {
    RETURN_IF_BAD(addStringIfAbsent(dataset, id, createUniqueUID(root).c_str()));
  }
  for (const auto& [id, text] : kSecondaryCaptureDefaults) {
    RETURN_IF_BAD(addStringIfAbsent(dataset, id, text));
  }
  return StatusNormal;
}

StatusCondition addCodeItem(DcmItem* item, DcmTagId sequenceId, const char* designator,
                            const char* value, const char* meaning) {
  if (!item || !designator || !value || !meaning) return DcmCondIllegalCall;
  DcmItem code;
  RETURN_IF_BAD(code.setElementText(tag::CodingSchemeDesignator, designator));
  RETURN_IF_BAD(code.setElementText(tag::CodeValue, value));
  RETURN_IF_BAD(code.setElementText(tag::CodeMeaning, meaning));
  return item->setSingleItemSequence(sequenceId, std::move(code));
}

StatusCondition assignNewSOPInstance(DcmItem* dataset, const char* designator, const char* value,
                                     const char* meaning) {
  if (dataset == nullptr) return DcmCondIllegalCall;

  const char* sopClass = nullptr;
  const char* sopInstance = nullptr;
  if (dataset->findRawText(tag::SOPClassUID, sopClass).good() &&
      dataset->findRawText(tag::SOPInstanceUID, sopInstance).good()) {
    DcmItem source;
    RETURN_IF_BAD(source.setElementText(tag::ReferencedSOPClassUID, textOrEmpty(sopClass)));
    RETURN_IF_BAD(source.setElementText(tag::ReferencedSOPInstanceUID, textOrEmpty(sopInstance)));
    if (designator && value && meaning) {
      RETURN_IF_BAD(
          addCodeItem(&source, tag::PurposeOfReferenceCodeSequence, designator, value, meaning));
    }
    RETURN_IF_BAD(dataset->setSingleItemSequence(tag::SourceImageSequence, std::move(source)));
  }
  return dataset->setElementText(tag::SOPInstanceUID, createUniqueUID());
}

StatusCondition setImageTypeDerived(DcmItem* dataset) {
  if (dataset == nullptr) return DcmCondIllegalCall;

  PlainString imageType = "DERIVED";
  if (const DcmElement* old = dataset->find(tag::ImageType)) {
    for (uint32_t position = 1; position < old->valueMultiplicity(); ++position) {
      imageType.append('\\').append(old->valueString(position));
    }
  }
  return dataset->setElementText(tag::ImageType, imageType);
}

}  // namespace zolpren
