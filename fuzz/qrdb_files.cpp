/*
 * Feeds the same bytes to two readers of the query database, first as a text configuration and
 * then as a binary index. Each is used after loading, whether or not the input made sense: the
 * configuration is asked for its titles and peers, the index is searched, printed, extended and
 * pruned. The seeds are one real index and one configuration text. Seeds and runs must agree on
 * how the index is shortened.
 */
#include <iostream>

#include "data/tree/dataset.h"
#include "data/uid/uids.h"
#include "fuzz/harness/target.h"
#include "qrdb/config_file.h"
#include "tests/fixtures/storage_area.h"

namespace zolpren::fuzz {
namespace {

const test::Attributes kObject = {{tag::StudyInstanceUID, "1.1"},
                                  {tag::SOPInstanceUID, "2.1"},
                                  {tag::StudyDate, "20200101"},
                                  {tag::PatientsName, "A^B"}};

/// The input holds the first descriptors only, so that mutations are not wasted on the rest.
constexpr size_t kDescriptorBytes = 2 * sizeof(DcmQRStudyDescriptor);

void useAsConfiguration(const std::string& path) {
  DcmQRConfigFile config;
  config.readConfigFile(path);
  for (const std::string_view title : config.aeTitles()) {
    config.peerInAETitle(title, "A", "host");
  }
  config.aeTitlesForPeer("host");
}

void useAsIndex(const test::TemporaryFolder& folder) {
  StatusCondition opened;
  DcmQRIndexHandle handle(folder.path(), 2, 1000, opened);
  handle.enableQuotaSystem(false);  // The records can name any file.

  // Wide ranges and wildcards let many records match, among them the one in the index seed.
  DcmDataset request;
  test::putAttributes(request, {{tag::QueryRetrieveLevel, "STUDY"},
                                {tag::StudyDate, "1999-"},
                                {tag::StudyTime, "-23"},
                                {tag::PatientsName, "*?"}});
  DcmQRDatabaseStatus status;
  handle.DB_startFindRequest(uid::FINDStudyRootQueryRetrieveInformationModel, request, status)
      .ignore();
  // Each call must move the search on, since only a status other than pending ends the loop.
  for (std::unique_ptr<DcmDataset> response; status.status() == DcmQRStatusCode::pending;) {
    handle.DB_nextFindResponse(response, status).ignore();
  }
  handle.printIndex().ignore();
  handle.DB_instanceReviewed(0).ignore();
  test::storeObject(handle, kObject);
  handle.DB_pruneInvalidRecords().ignore();
}

}  // namespace

std::vector<std::string> seeds() {
  const test::TemporaryFolder folder;
  StatusCondition opened;
  DcmQRIndexHandle handle(folder.path(), -1, -1, opened);
  test::storeObject(handle, kObject);
  std::string index = test::readFile(handle.indexFilePath());
  // Cuts out the descriptors after the first two; `run` puts zeros of the same length at the same
  // offset, so the two must change together.
  index.erase(kDescriptorBytes, sizeof(DcmQRStudyDescriptors) - kDescriptorBytes);
  return {
      index,
      "MaxPDUSize = 1\nUserName 'u'\nHostTable BEGIN\nh = (A, host, 1)\nHostTable END\n"
      "VendorTable BEGIN\nv h\nVendorTable END\nAETable BEGIN\nS /s RW (2, 3kb) h\nAETable END"};
}

void run(std::span<const std::byte> input) {
  std::cerr.setstate(std::ios::badbit);  // The configuration reader writes there directly.
  const test::TemporaryFolder folder;
  std::string bytes(textOf(input));
  useAsConfiguration(folder.write("qr.cfg", bytes));

  // Shorter inputs are written as they are and serve as truncated index files.
  if (bytes.size() > kDescriptorBytes) {
    bytes.insert(kDescriptorBytes, sizeof(DcmQRStudyDescriptors) - kDescriptorBytes, '\0');
  }
  folder.write("index.dat", bytes);
  useAsIndex(folder);
}

}  // namespace zolpren::fuzz
