#include <ostream>

#include "data/base/tag.h"
#include "qrdb/index_handle.h"
#include "support/console/console.h"
#include "support/platform/directory.h"

namespace zolpren {
namespace {

PlainString recordRule() { return {55, '*'}; }

void printDescriptor(std::ostream& out, size_t index, const DcmQRStudyDescriptor& study) {
  out << PlainString(54, '*') << '\n'
      << "STUDY DESCRIPTOR: " << index << '\n'
      << "  Study UID: " << study.studyUid() << '\n'
      << "  StudySize: " << study.studySize << '\n'
      << "  LastRecDate: " << study.lastRecordDate << '\n'
      << "  NumOfImages: " << study.imageCount << '\n';
}

void printRecord(std::ostream& out, int32_t number, const DcmQRIndexRecord& record) {
  out << recordRule() << '\n'
      << "RECORD NUMBER: " << number << '\n'
      << "  Status: " << (record.isNew ? "is new" : "is NOT new") << '\n'
      << "  Filename: " << record.fileName() << '\n'
      << "  ImageSize: " << record.imageSize << '\n'
      << "  RecordedDate: " << record.recordedDate << '\n';
  for (size_t slot = 0; slot < kIndexSlots.size(); ++slot) {
    const DcmTagDescriptor stored(record.slots[slot].group, record.slots[slot].element);
    out << "    " << stored.tagName() << ": \"" << record.valueAt(slot) << "\"\n";
  }
  out << "  InstanceDescription: \"" << record.description() << "\"\n";
}

}  // namespace

StatusCondition DcmQRIndexHandle::DB_pruneInvalidRecords() {
  interruptRequest();
  const Lock lock(*this, /*exclusive=*/true);
  RETURN_IF_BAD(lock.condition());
  DcmQRStudyDescriptors descriptors;
  RETURN_IF_BAD(loadStudyDescriptors(descriptors));

  StatusCondition result =
      forEachRecord([&](int32_t number, const DcmQRIndexRecord& record) -> StatusCondition {
        if (mayRead(record.fileName())) return StatusNormal;
        return forgetRecord(number, record, descriptors);
      });
  result.keepFirstFailure(DB_writeStudyDescriptors(descriptors));
  return result;
}

StatusCondition DcmQRIndexHandle::DB_instanceReviewed(int32_t number,
                                                      std::string_view instanceUid) {
  interruptRequest();
  return markReviewed(number, instanceUid);
}

StatusCondition DcmQRIndexHandle::printIndex() {
  interruptRequest();
  const Lock lock(*this, /*exclusive=*/false);
  RETURN_IF_BAD(lock.condition());
  DcmQRStudyDescriptors descriptors;
  RETURN_IF_BAD(loadStudyDescriptors(descriptors));

  const OutputConsole console;
  std::ostream& out = console.stream();
  for (size_t index = 0; index < descriptors.size(); ++index) {
    if (!descriptors[index].isFree()) printDescriptor(out, index, descriptors[index]);
  }
  int32_t number = 0;
  RETURN_IF_BAD(DB_beginRecordLoop(number));
  for (const DcmQRIndexRecord* record = nullptr;;) {
    RETURN_IF_BAD(advance(number, record));
    if (!record) break;
    printRecord(out, number, *record);
  }
  writeLine(out, recordRule(), "\nRECORDS IN THIS INDEXFILE: ", number);
  return StatusNormal;
}

void printIndexFile(std::string_view storageArea) {
  StatusCondition opened;
  DcmQRIndexHandle handle(storageArea, kMaxIndexStudies, kMaxIndexBytesPerStudy, opened);
  if (opened.good()) handle.printIndex().ignore();
}

}  // namespace zolpren
