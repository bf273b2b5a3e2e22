#include "qrdb/index_format.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace zolpren {
namespace {

constexpr uint16_t kNoTag = 0xFFFF;

/// Where each slot's value begins in `valueFields`, and where the last one ends.
constexpr auto kValueOffsets = [] {
  std::array<size_t, kIndexSlots.size() + 1> offsets{};
  for (size_t slot = 0; slot < kIndexSlots.size(); ++slot) {
    offsets[slot + 1] = offsets[slot] + kIndexSlots[slot].maxLength + 1;
  }
  return offsets;
}();
static_assert(kValueOffsets.back() == sizeof(DcmQRIndexRecord::valueFields));

std::string_view readField(const char* field, size_t maxLength) {
  return {field, ::strnlen(field, maxLength)};
}

/// `text` may lie at the start of `field`. Returns the length stored.
size_t writeField(std::span<char> field, std::string_view text, size_t maxLength) {
  const size_t length = std::min(text.size(), maxLength);
  if (length > 0) std::memmove(field.data(), text.data(), length);
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(length), field.end(), '\0');
  return length;
}

}  // namespace

std::string_view DcmQRStudyDescriptor::studyUid() const {
  return readField(uidField.data(), kMaxIndexUidLength);
}

void DcmQRStudyDescriptor::setStudyUid(std::string_view uid) {
  writeField(uidField, uid, kMaxIndexUidLength);
}

void DcmQRStudyDescriptor::removeImage(int32_t imageSize) {
  if (imageCount <= 1) {
    *this = {};
    return;
  }
  --imageCount;
  studySize = std::max(std::max(studySize, 0) - std::max(imageSize, 0), 0);
}

DcmQRStudyDescriptor* findStudyInUse(DcmQRStudyDescriptors& descriptors,
                                     std::string_view studyUid) {
  for (DcmQRStudyDescriptor& study : descriptors) {
    if (!study.isFree() && study.studyUid() == studyUid) return &study;
  }
  return nullptr;
}

std::string_view DcmQRIndexRecord::fileName() const {
  return readField(fileNameField.data(), kMaxIndexPathLength);
}

std::string_view DcmQRIndexRecord::sopClassUid() const {
  return readField(sopClassField.data(), kMaxIndexUidLength);
}

std::string_view DcmQRIndexRecord::description() const {
  return readField(descriptionField.data(), kMaxInstanceDescriptionLength);
}

std::string_view DcmQRIndexRecord::valueAt(size_t slot) const {
  const auto stored = static_cast<uint32_t>(std::max(slots[slot].length, 0));
  return readField(&valueFields[kValueOffsets[slot]],
                   std::min(stored, kIndexSlots[slot].maxLength));
}

void DcmQRIndexRecord::setFileName(std::string_view name) {
  writeField(fileNameField, name, kMaxIndexPathLength);
}

void DcmQRIndexRecord::setSopClassUid(std::string_view uid) {
  writeField(sopClassField, uid, kMaxIndexUidLength);
}

void DcmQRIndexRecord::setDescription(std::string_view text) {
  writeField(descriptionField, text, kMaxInstanceDescriptionLength);
}

void DcmQRIndexRecord::setValueAt(size_t slot, std::string_view text) {
  const size_t maxLength = kIndexSlots[slot].maxLength;
  const auto field = std::span(valueFields).subspan(kValueOffsets[slot], maxLength + 1);
  slots[slot].length = static_cast<int32_t>(writeField(field, text, maxLength));
}

void DB_initRecord(DcmQRIndexRecord& record) {
  record = {};
  record.slots.fill({.group = kNoTag, .element = kNoTag});
}

void DB_bindRecordAttributes(DcmQRIndexRecord& record, bool keep) {
  for (size_t slot = 0; slot < kIndexSlots.size(); ++slot) {
    record.setValueAt(slot, keep ? record.valueAt(slot) : "");
    if (keep) continue;
    const auto& [id, maxLength] = kIndexSlots[slot];
    record.slots[slot] = {.length = static_cast<int32_t>(maxLength),
                          .group = id.groupNumber(),
                          .element = id.elementNumber()};
  }
  record.setFileName(record.fileName());
  record.setSopClassUid(record.sopClassUid());
  record.setDescription(record.description());
}

}  // namespace zolpren
