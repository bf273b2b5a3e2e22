#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/dict/tags.h"

/// The bytes of "index.dat", which other programs read and write too; see docs/index-format.md.
/// The structures are their own file image. Their accessors trust no stored length or terminator.
namespace zolpren {

inline constexpr std::string_view kIndexFileName = "index.dat";
inline constexpr int32_t kMaxIndexStudies = 500;
inline constexpr int32_t kMaxIndexBytesPerStudy = 0x40000000;
inline constexpr size_t kMaxIndexPathLength = 256;
inline constexpr size_t kMaxIndexUidLength = 64;
inline constexpr size_t kMaxInstanceDescriptionLength = 128;

struct DcmQRStudyDescriptor {
  bool isFree() const { return imageCount <= 0; }
  std::string_view studyUid() const;
  void setStudyUid(std::string_view uid);
  /// Takes one image off the sums. The last one leaves a descriptor of zeros.
  void removeImage(int32_t imageSize);

  /// Not terminated when it is full.
  std::array<char, kMaxIndexUidLength> uidField{};
  /// The sum of the images' sizes, in bytes.
  int32_t studySize = 0;
  uint32_t padding1 = 0;
  /// When an image was last added, in seconds since 1970.
  double lastRecordDate = 0;
  int32_t imageCount = 0;
  uint32_t padding2 = 0;
};

using DcmQRStudyDescriptors = std::array<DcmQRStudyDescriptor, kMaxIndexStudies>;

/// The descriptor in use for that study, or null.
DcmQRStudyDescriptor* findStudyInUse(DcmQRStudyDescriptors& descriptors, std::string_view studyUid);

struct DcmQRAttributeSlot {
  /// Without meaning.
  uint32_t reference = 0;
  int32_t length = 0;
  uint16_t group = 0;
  uint16_t element = 0;
};

struct DcmQRSlotLayout {
  DcmTagId id;
  uint32_t maxLength;
};

/// The attributes of a record, in order. Neither the lengths nor the two repeats are mistakes
/// that could still be mended: they fix the offsets.
inline constexpr std::array<DcmQRSlotLayout, 41> kIndexSlots{{
    {tag::PatientsBirthDate, 80},
    {tag::PatientsSex, 128},
    {tag::PatientsName, 64},
    {tag::PatientID, 64},
    {tag::PatientsBirthTime, 128},
    {tag::OtherPatientIDs, 64},
    {tag::OtherPatientNames, 64},
    {tag::EthnicGroup, 16},
    {tag::NumberOfPatientRelatedStudies, 96},
    {tag::NumberOfPatientRelatedSeries, 96},
    {tag::NumberOfPatientRelatedInstances, 96},
    {tag::StudyDate, 80},
    {tag::StudyTime, 128},
    {tag::StudyID, 128},
    {tag::StudyDescription, 64},
    {tag::NameOfPhysiciansReadingStudy, 64},
    {tag::AccessionNumber, 128},
    {tag::ReferringPhysiciansName, 64},
    {tag::StudyDescription, 64},
    {tag::NameOfPhysiciansReadingStudy, 64},
    {tag::StudyInstanceUID, 64},
    {tag::OtherStudyNumbers, 96},
    {tag::AdmittingDiagnosesDescription, 64},
    {tag::PatientsAge, 32},
    {tag::PatientsSize, 128},
    {tag::PatientsWeight, 128},
    {tag::Occupation, 16},
    {tag::NumberOfStudyRelatedSeries, 96},
    {tag::NumberOfStudyRelatedInstances, 96},
    {tag::SeriesNumber, 96},
    {tag::SeriesInstanceUID, 64},
    {tag::Modality, 128},
    {tag::InstanceNumber, 96},
    {tag::SOPInstanceUID, 64},
    {tag::SeriesDate, 80},
    {tag::SeriesTime, 128},
    {tag::SeriesDescription, 64},
    {tag::ProtocolName, 64},
    {tag::OperatorsName, 64},
    {tag::PerformingPhysiciansName, 64},
    {tag::ContentLabel, 16},
}};

/// The first slot with that tag.
constexpr std::optional<size_t> slotOf(DcmTagId id) {
  for (size_t slot = 0; slot < kIndexSlots.size(); ++slot) {
    if (kIndexSlots[slot].id == id) return slot;
  }
  return std::nullopt;
}

/// One stored object. The texts returned lie in the record.
struct DcmQRIndexRecord {
  bool inUse() const { return fileNameField[0] != '\0'; }

  std::string_view fileName() const;
  std::string_view sopClassUid() const;
  std::string_view description() const;
  std::string_view valueAt(size_t slot) const;
  /// Empty for a tag without a slot.
  std::string_view value(DcmTagId id) const {
    const auto slot = slotOf(id);
    return slot ? valueAt(*slot) : std::string_view();
  }

  // These cut the text to its field.
  void setFileName(std::string_view name);
  void setSopClassUid(std::string_view uid);
  void setDescription(std::string_view text);
  void setValueAt(size_t slot, std::string_view text);

  std::array<char, kMaxIndexPathLength + 1> fileNameField{};
  std::array<char, kMaxIndexUidLength + 1> sopClassField{};
  std::array<char, 6> padding1{};
  /// In seconds since 1970.
  double recordedDate = 0;
  /// The size of the file in bytes.
  int32_t imageSize = 0;
  std::array<DcmQRAttributeSlot, kIndexSlots.size()> slots{};
  /// The slots' values, one behind the other, each in its maximum length and a terminator.
  std::array<char, 3369> valueFields{};
  std::array<char, 3> padding2{};
  /// 1 until the object has been reviewed, then 0.
  int32_t isNew = 0;
  std::array<char, 136> descriptionField{};
};

/// Makes `record` an unused one whose slots have no tags.
void DB_initRecord(DcmQRIndexRecord& record);

/// With `keep`, bounds the lengths and terminates the texts of a record that was read. Without it,
/// gives each slot its tag, its maximum length and no text, ready to be filled.
void DB_bindRecordAttributes(DcmQRIndexRecord& record, bool keep);

constexpr int64_t recordOffset(int64_t number) {
  return int64_t{sizeof(DcmQRStudyDescriptors)} + number * int64_t{sizeof(DcmQRIndexRecord)};
}

static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(DcmQRStudyDescriptor) == 88 && sizeof(DcmQRStudyDescriptors) == 44000);
static_assert(offsetof(DcmQRStudyDescriptor, studySize) == 64);
static_assert(offsetof(DcmQRStudyDescriptor, lastRecordDate) == 72);
static_assert(offsetof(DcmQRStudyDescriptor, imageCount) == 80);
static_assert(sizeof(DcmQRAttributeSlot) == 12 && sizeof(DcmQRIndexRecord) == 4344);
static_assert(offsetof(DcmQRIndexRecord, sopClassField) == 257);
static_assert(offsetof(DcmQRIndexRecord, recordedDate) == 328);
static_assert(offsetof(DcmQRIndexRecord, imageSize) == 336);
static_assert(offsetof(DcmQRIndexRecord, slots) == 340);
static_assert(offsetof(DcmQRIndexRecord, valueFields) == 832);
static_assert(offsetof(DcmQRIndexRecord, isNew) == 4204);
static_assert(offsetof(DcmQRIndexRecord, descriptionField) == 4208);

}  // namespace zolpren
