// One store and one complete find in an index of 10,000 records, against a plain read of it.

#include "bench/harness/ratio.h"
#include "data/tree/dataset.h"
#include "data/uid/uids.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/storage_area.h"

using namespace zolpren;

namespace {

constexpr int kRecords = 10'000;
constexpr int kStudies = 200;
constexpr int kRepeats = 15;

// Image `number` belongs to study `number % 200`, so 10,000 records give 50 per study: 437 is in
// study 37 under an instance UID of its own. That UID has to stay last, because fill() takes it
// with back().
test::Attributes imageAttributes(int number) {
  return {{tag::PatientsName, concat("PATIENT^", number % kStudies).str()},
          {tag::StudyDate, "20200101"},
          {tag::StudyInstanceUID, concat(uid::StudyRoot, '.', number % kStudies).str()},
          {tag::SOPInstanceUID, concat(uid::InstanceRoot, '.', number).str()}};
}

/// Stores one image of each study, and makes the other records from those.
void fill(DcmQRIndexHandle& handle) {
  for (int number = 0; number < kStudies; ++number) {
    test::storeObject(handle, imageAttributes(number));
  }
  // Appends behind the 200 stored records. Each record is written as its bytes in memory, so this
  // depends on the index file having the same layout.
  const File index = File::open(handle.indexFilePath(), O_WRONLY | O_APPEND);
  for (int number = kStudies; number < kRecords; ++number) {
    DcmQRIndexRecord record;
    // Relies on the first 200 records lying in the order in which they were stored. Record 437
    // starts as a copy of record 37, whose patient, date and study are already right, so only the
    // instance UID is replaced.
    bench::require(handle.DB_readRecord(number % kStudies, record).good(), "reading a record");
    record.setValueAt(*slotOf(tag::SOPInstanceUID), imageAttributes(number).back().second);
    bench::require(index.write(std::as_bytes(std::span(&record, 1))), "appending a record");
  }
}

void findAllStudies(DcmQRIndexHandle& handle) {
  // Chosen to match every study: all names begin with PAT, and the open range from 2019 contains
  // the one date used. The empty UID restricts nothing and asks for the value to be returned.
  DcmDataset request;
  test::putAttributes(request, {{tag::QueryRetrieveLevel, "STUDY"},
                                {tag::PatientsName, "PAT*"},
                                {tag::StudyDate, "20190101-"},
                                {tag::StudyInstanceUID, ""}});
  DcmQRDatabaseStatus status;
  // The condition can be dropped because `status` controls the loop, and a search that failed to
  // start is caught by the count below.
  handle.DB_startFindRequest(uid::FINDStudyRootQueryRetrieveInformationModel, request, status)
      .ignore();
  int found = 0;
  // The search answers per study, not per record, so 10,000 records must give exactly 200
  // responses.
  for (std::unique_ptr<DcmDataset> response; status.status() == DcmQRStatusCode::pending;) {
    if (handle.DB_nextFindResponse(response, status).good() && response) ++found;
  }
  bench::require(found == kStudies, "finding every study");
}

}  // namespace

int main() {
  const test::TemporaryFolder folder;
  StatusCondition opened;
  DcmQRIndexHandle handle(folder.path(), kStudies, -1, opened);
  fill(handle);

  std::vector<std::byte> block(1 << 20);
  const double plainRead = bench::bestSeconds(kRepeats, [&] {
    // A block that is not filled marks the end of the file. The buffer is allocated outside the
    // timed part.
    const File index = File::open(handle.indexFilePath(), O_RDONLY);
    while (index.read(block) == block.size()) {
    }
  });
  int next = kRecords;
  const double store = bench::bestSeconds(kRepeats, [&] {
    const test::CapturedConsole alertsAboutTheSize;
    // A new number each time keeps the instance UIDs distinct. The 15 runs use 10,000 to 10,014,
    // which belong to studies 0 to 14, so the number of studies that the find expects stays 200.
    const DcmQRStatusCode code = test::storeObject(handle, imageAttributes(next++));
    bench::require(code == DcmQRStatusCode::success, "storing");
  });
  const double find = bench::bestSeconds(kRepeats, [&] { findAllStudies(handle); });

  bench::reportRatio("store into 10,000 records / plain read", store, plainRead, 3);
  bench::reportRatio("find in 10,000 records / plain read", find, plainRead, 3);
}
