/*
 * Runs find and move requests against an index of 24 generated images and compares the answers
 * with what a predicate over the same images selects. `find` and `move` start a request and ask
 * for results until the status is no longer pending; a running request holds a lock on the index
 * file, which `isLocked` probes from outside. Further tests interrupt or abort requests and send
 * malformed ones, and check status, messages and the release of the lock. The last test needs no
 * index: it feeds single values to the matching function.
 */
#include <gmock/gmock.h>
#include <sys/file.h>

#include <functional>
#include <set>

#include "data/tree/dataset.h"
#include "data/uid/uids.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/storage_area.h"

namespace zolpren {
namespace {

using enum DcmQRStatusCode;
using test::Attributes;
using Texts = std::multiset<std::string>;

constexpr auto kFindPatientRoot = uid::FINDPatientRootQueryRetrieveInformationModel;
constexpr auto kFindStudyRoot = uid::FINDStudyRootQueryRetrieveInformationModel;
constexpr auto kMovePatientRoot = uid::MOVEPatientRootQueryRetrieveInformationModel;
// This is the UID of the GET model, so the move requests of these tests cover a MOVE class under
// the patient root and a GET class under the study root.
constexpr auto kMoveStudyRoot = uid::GETStudyRootQueryRetrieveInformationModel;

/// Three patients with two studies of two series of two images each.
struct Image {
  // Integer division builds the hierarchy: image 13 lies in patient 1, study 3 and series 6. The
  // numbers run through the whole index, so a UID tells its entity without its parents.
  explicit Image(int n) : patient(n / 8), study(n / 4), series(n / 2), number(n) {}

  Attributes attributes() const {
    const char* names[] = {"SMITH^ANN", "SMYTHE^BO", "JONES^CY"};
    // Dates advance by a month per study: study 3 has 20200401. Series numbers alternate between 1
    // and 2 within a study, so they do not identify a series by themselves.
    return {{tag::PatientID, concat('P', patient).str()},
            {tag::PatientsName, names[patient]},
            {tag::StudyInstanceUID, concat("1.", study).str()},
            {tag::StudyDate, concat(20200101 + 100 * study).str()},
            {tag::StudyTime, concat(103000 + 1000 * study).str()},
            {tag::SeriesInstanceUID, concat("2.", series).str()},
            {tag::SeriesNumber, concat(series % 2 + 1).str()},
            {tag::SOPInstanceUID, concat("3.", number).str()}};
  }

  std::string value(DcmTagId id) const {
    for (const auto& [key, text] : attributes()) {
      if (key == id) return text;
    }
    return {};
  }

  int patient, study, series, number;
};

class Query : public ::testing::Test {
 protected:
  static constexpr int kImages = 24;

  Query() {
    for (int n = 0; n < kImages; ++n) {
      // 7 and 24 have no common divisor, so the product modulo 24 meets each number once, in the
      // order 0, 7, 14, 21, 4 and so on. Images of one study thus lie apart in the index, and a
      // search cannot rely on neighbours.
      test::storeObject(handle, Image(n * 7 % kImages).attributes());
    }
  }

  static DcmDataset identifier(const char* level, const Attributes& keys) {
    DcmDataset dataset;
    // A null level leaves the attribute out altogether, which differs from sending it empty.
    if (level) test::putAttributes(dataset, {{tag::QueryRetrieveLevel, level}});
    test::putAttributes(dataset, keys);
    return dataset;
  }

  Texts find(std::string_view model, const DcmDataset& request, DcmTagId reported) {
    // A multiset keeps duplicates, so an entity that is reported twice makes the comparison fail.
    Texts found;
    EXPECT_GOOD(handle.DB_startFindRequest(model, request, status));
    for (std::unique_ptr<DcmDataset> response; status.status() == pending;) {
      EXPECT_GOOD(handle.DB_nextFindResponse(response, status));
      // The call that ends the request brings no response; the loop condition then sees the
      // changed status.
      if (!response) continue;
      const DcmElement* element = response->find(reported);
      found.emplace(element ? element->text() : "absent");
    }
    return found;
  }

  Texts move(std::string_view model, const DcmDataset& request) {
    Texts moved;
    std::vector<uint16_t> counts;
    EXPECT_GOOD(handle.DB_startMoveRequest(model, request, status));
    for (PlainString sopClass, instance, file; status.status() == pending;) {
      uint16_t remaining = 0;
      EXPECT_GOOD(handle.nextMoveResult(sopClass, instance, file, remaining, status));
      // The call that finds nothing left changes the status and names no file, so its output is
      // not looked at.
      if (status.status() != pending) break;
      // The instance UID occurs in the file's bytes, which shows that the file belongs to the
      // instance that was announced with it.
      EXPECT_THAT(test::readFile(file), ::testing::HasSubstr(instance.str()));
      moved.insert(instance.str());
      counts.push_back(remaining);
    }
    for (size_t index = 0; index < counts.size(); ++index) {
      // The total is known only after the loop. For four results the remaining counts must read 3,
      // 2, 1, 0.
      EXPECT_EQ(counts[index], counts.size() - 1 - index);
    }
    return moved;
  }

  bool isLocked() const {
    // flock locks belong to an open file description, not to a process. A second opening therefore
    // conflicts with a lock of `handle` even though both are in this process, and LOCK_NB turns
    // the wait into a failure. A lock won here goes when `other` is closed.
    const File other = File::open(handle.indexFilePath(), O_RDONLY);
    return ::flock(other.descriptor(), LOCK_EX | LOCK_NB) != 0;
  }

  test::CapturedConsole console;
  test::TemporaryFolder folder;
  // `handle` is built from `folder` and reports into `opened`. Members are initialized in the
  // order of their declaration, so both must stay above it.
  StatusCondition opened;
  DcmQRIndexHandle handle{folder.path(), -1, -1, opened};
  DcmQRDatabaseStatus status;
};

TEST_F(Query, FindsAndMovesWhatAPlainFilterSelects) {
  // Each predicate restates its keys in terms of image numbers. The range 20200201-20200401 covers
  // studies 1 to 3, and "-1050" ends with study 2, whose time is 105000. The list "1.2\\1.5"
  // leaves series 4, 5, 10 and 11, of which series number 1 keeps 4 and 10. Under the patient
  // root, a patient's name does not filter a query for studies; under the study root it does.
  const struct {
    bool patientRoot;
    const char* level;
    DcmTagId unique;
    Attributes keys;
    std::function<bool(Image)> selects;
  } cases[] = {
      {true, "PATIENT", tag::PatientID, {}, [](Image) { return true; }},
      {true,
       "patients",
       tag::PatientID,
       {{tag::PatientsName, "SM?TH*"}},
       [](Image i) { return i.patient < 2; }},
      {true,
       "STUDY",
       tag::StudyInstanceUID,
       {{tag::PatientID, "P1"}, {tag::PatientsName, "ignored"}},
       [](Image i) { return i.patient == 1; }},
      {false,
       "STUDY",
       tag::StudyInstanceUID,
       {{tag::PatientsName, "*^CY"}},
       [](Image i) { return i.patient == 2; }},
      {false,
       "STUDY",
       tag::StudyInstanceUID,
       {{tag::StudyDate, "20200201-20200401"}},
       [](Image i) { return i.study >= 1 && i.study <= 3; }},
      {false,
       "STUDY",
       tag::StudyInstanceUID,
       {{tag::StudyTime, "-1050"}, {tag::PatientComments, "x"}},
       [](Image i) { return i.study <= 2; }},
      {false,
       "STUDY",
       tag::StudyInstanceUID,
       {{tag::StudyDate, "19990101"}},
       [](Image) { return false; }},
      {false,
       "SERIES",
       tag::SeriesInstanceUID,
       {{tag::StudyInstanceUID, "1.2\\1.5"}, {tag::SeriesNumber, "1"}},
       [](Image i) { return i.series == 4 || i.series == 10; }},
      {true,
       "IMAGE",
       tag::SOPInstanceUID,
       {{tag::PatientID, "P0"}, {tag::StudyInstanceUID, "1.1"}, {tag::SeriesInstanceUID, "2.3"}},
       [](Image i) { return i.series == 3; }},
  };
  for (const auto& [patientRoot, level, unique, keys, selects] : cases) {
    SCOPED_TRACE(concat(level, ' ', keys.empty() ? "" : keys[0].second).str());
    // One patient spans eight images, so the set folds the values of the selected images into one
    // expected answer per entity. A move is expected to deliver the images themselves, hence the
    // second collection.
    std::set<std::string> entities;
    Texts instances;
    for (int n = 0; n < kImages; ++n) {
      if (!selects(Image(n))) continue;
      entities.insert(Image(n).value(unique));
      instances.insert(Image(n).value(tag::SOPInstanceUID));
    }
    DcmDataset request = identifier(level, keys);
    // An empty value asks for the key to be returned without restricting the search.
    ASSERT_GOOD(request.setElementText(unique, ""));
    EXPECT_EQ(find(patientRoot ? kFindPatientRoot : kFindStudyRoot, request, unique),
              Texts(entities.begin(), entities.end()));
    EXPECT_EQ(move(patientRoot ? kMovePatientRoot : kMoveStudyRoot, request), instances);
    EXPECT_EQ(status.status(), success);
    // Running a request to its end must also give the lock back, or the next case would start
    // under it.
    EXPECT_FALSE(isLocked());
  }
}

TEST_F(Query, AnswersAlsoWhenNoKeyHasASlotAndAfterAnAbort) {
  // The comments are no attribute that selects a patient here, yet each of the three patients must
  // be answered. The level is sent in lower case and comes back in upper case.
  const DcmDataset request = identifier("patient", {{tag::PatientComments, ""}});
  ASSERT_GOOD(handle.DB_startFindRequest(kFindPatientRoot, request, status));
  // The lock is taken when the request starts, before a first answer is fetched.
  EXPECT_TRUE(isLocked());
  ASSERT_GOOD(handle.abortFindRequest(status));
  EXPECT_EQ(status.status(), cancelled);
  EXPECT_FALSE(isLocked());
  // The same handle must be able to start over after the abort, from the first patient.
  EXPECT_EQ(find(kFindPatientRoot, request, tag::QueryRetrieveLevel),
            (Texts{"PATIENT", "PATIENT", "PATIENT"}));
}

TEST_F(Query, NoAnswerComesWithoutTheLock) {
  // Each of these needs the index without the lock of a running request, and so ends it.
  const std::pair<const char*, std::function<bool()>> interruptions[] = {
      {"store", [&] { return test::storeObject(handle, Image(0).attributes()) == success; }},
      {"prune", [&] { return handle.DB_pruneInvalidRecords().good(); }},
      {"list", [&] { return handle.printIndex().good(); }},
      {"review", [&] { return handle.DB_instanceReviewed(0).good(); }},
  };
  // The first request matches six studies, so answers are still due after one was fetched. The
  // second matches study 1.1 with its four images.
  const DcmDataset studies = identifier("STUDY", {{tag::StudyInstanceUID, ""}});
  const DcmDataset oneStudy = identifier("STUDY", {{tag::StudyInstanceUID, "1.1"}});
  const auto saysWhy = [&] {
    const DcmDataset* detail = status.statusDetail();
    return detail && !detail->valueString(tag::ErrorComment).empty();
  };
  for (const auto& [name, interrupt] : interruptions) {
    SCOPED_TRACE(name);
    std::unique_ptr<DcmDataset> response;
    ASSERT_GOOD(handle.DB_startFindRequest(kFindStudyRoot, studies, status));
    ASSERT_GOOD(handle.DB_nextFindResponse(response, status));
    ASSERT_TRUE(response && isLocked());
    ASSERT_TRUE(interrupt());
    // Without this, a detail left from an earlier call could pass for the explanation of the next
    // one.
    status.deleteStatusDetail();
    EXPECT_EQ(handle.DB_nextFindResponse(response, status), DcmQRIndexDatabaseError);
    EXPECT_EQ(status.status(), unableToProcess);
    EXPECT_TRUE(saysWhy());
    // The answer fetched before the interruption must not remain in the output, where it would
    // look like a new one.
    EXPECT_FALSE(response);
    EXPECT_FALSE(isLocked());

    // The move announced three more; they count as failed.
    PlainString sopClass, instance, file;
    uint16_t remaining = 0;
    ASSERT_GOOD(handle.DB_startMoveRequest(kMoveStudyRoot, oneStudy, status));
    ASSERT_GOOD(handle.nextMoveResult(sopClass, instance, file, remaining, status));
    // Study 1.1 holds images 4 to 7; one has been handed out and three are due.
    ASSERT_EQ(remaining, 3);
    ASSERT_TRUE(interrupt());
    status.deleteStatusDetail();
    EXPECT_EQ(handle.nextMoveResult(sopClass, instance, file, remaining, status),
              DcmQRIndexDatabaseError);
    EXPECT_EQ(status.status(), unableToProcess);
    EXPECT_EQ(remaining, 0);
    EXPECT_TRUE(saysWhy());
    uint16_t failed = 0;
    ASSERT_TRUE(status.statusDetail());
    EXPECT_GOOD(status.statusDetail()->findValueU16(tag::NumberOfFailedSubOperations, failed));
    EXPECT_EQ(failed, 3);
    EXPECT_FALSE(isLocked());
  }
  // Record 0 belongs to image 0, which was stored first. `DB_instanceReviewed(0)` among the
  // interruptions reached the index although a request was running.
  EXPECT_FALSE(test::RawIndex(folder.path()).records[0].isNew);

  // A find or a move that has handed out all it found loses nothing, and ends as usual.
  std::unique_ptr<DcmDataset> response;
  // One study gives one answer, so nothing is due when the index is touched.
  ASSERT_GOOD(handle.DB_startFindRequest(kFindStudyRoot, oneStudy, status));
  ASSERT_GOOD(handle.DB_nextFindResponse(response, status));
  ASSERT_TRUE(response && isLocked());
  ASSERT_GOOD(handle.DB_instanceReviewed(0));
  EXPECT_GOOD(handle.DB_nextFindResponse(response, status));
  EXPECT_EQ(status.status(), success);

  PlainString sopClass, instance, file;
  // Starts above zero to enter the loop, which ends with the result that announces none after it.
  uint16_t remaining = 1;
  ASSERT_GOOD(handle.DB_startMoveRequest(kMoveStudyRoot, oneStudy, status));
  while (remaining > 0) {
    ASSERT_GOOD(handle.nextMoveResult(sopClass, instance, file, remaining, status));
  }
  ASSERT_GOOD(handle.DB_instanceReviewed(0));
  EXPECT_GOOD(handle.nextMoveResult(sopClass, instance, file, remaining, status));
  EXPECT_EQ(status.status(), success);
}

TEST_F(Query, RefusesBadRequestsAndReleasesTheLock) {
  const std::pair<DcmTagId, std::string> patientId{tag::PatientID, "P0"};
  const std::pair<DcmTagId, std::string> studyUid{tag::StudyInstanceUID, "1.0"};
  // The levels in the messages count from the patient at 0 and the study at 1. With checking on,
  // levels above the one queried take their unique key and nothing else, the queried level needs a
  // key, and the levels below it take none. PatientsName in a patient root query for studies
  // breaks the first rule; the study UID in a query for patients breaks the last.
  const struct {
    std::string_view model;
    const char* level;
    Attributes keys;
    DcmQRStatusCode code;
    const char* message;
  } cases[] = {
      {uid::StoredPrintStorage, "STUDY", {}, sopClassNotSupported, ""},
      {kFindStudyRoot, "FRAME", {}, unableToProcess, ""},
      {kFindStudyRoot,
       nullptr,
       {},
       identifierMismatch,
       "DB_startFindRequest(): missing Query/Retrieve Level\n"},
      {kFindPatientRoot,
       "STUDY",
       {studyUid},
       unableToProcess,
       "hierarchicalCompare : No UID Key found at level 0\n"},
      {kFindStudyRoot,
       "PATIENT",
       {patientId},
       identifierMismatch,
       "DB:Level incompatible with Information Model (level 0)\n\n"},
      {kFindStudyRoot,
       "SERIES",
       {patientId},
       identifierMismatch,
       "DB:Key found in Study Root Information Model (level 0)\n\n"},
      {kFindPatientRoot,
       "STUDY",
       {{tag::PatientsName, ""}},
       identifierMismatch,
       "DB:Non Unique Key found (level 0)\n\n"},
      {kFindStudyRoot,
       "STUDY",
       {patientId},
       identifierMismatch,
       "DB:No Key found at query level (level 1)\n\n"},
      {kFindPatientRoot,
       "PATIENT",
       {patientId, studyUid},
       identifierMismatch,
       "DB:Key found beyond query level (level 1)\n\n"},
      {kMoveStudyRoot,
       "SERIES",
       {{tag::SeriesInstanceUID, "2.0"}},
       identifierMismatch,
       "DB:No Unique Key found (level 1)\n\n"},
  };
  // The messages about misplaced keys in the table belong to requests that are checked, so
  // checking is switched on for find and move alike.
  handle.setKeyChecking(true, true);
  handle.setOptionLevel(1);
  for (const auto& [model, level, keys, code, message] : cases) {
    console.clear();
    const DcmDataset request = identifier(level, keys);
    // One table serves both kinds of request; the model decides which of them is started.
    EXPECT_EQ(model == kMoveStudyRoot ? handle.DB_startMoveRequest(model, request, status)
                                      : handle.DB_startFindRequest(model, request, status),
              DcmQRIndexDatabaseError);
    EXPECT_EQ(status.status(), code);
    // The comparison is for equality, so a case with an empty message also demands that nothing is
    // printed.
    EXPECT_EQ(console.errors(), message);
    EXPECT_FALSE(isLocked());
  }

  // Even without the check of keys, a move must be refused if a level above the requested one has
  // no unique key. The first request names a study but no patient.
  handle.setKeyChecking(false, false);
  // In the second, no record gets as far as the key that is missing.
  for (const DcmDataset& incomplete :
       {identifier("STUDY", {studyUid}), identifier("SERIES", {{tag::PatientID, "nobody"}})}) {
    EXPECT_EQ(handle.DB_startMoveRequest(kMovePatientRoot, incomplete, status),
              DcmQRIndexDatabaseError);
    EXPECT_EQ(status.status(), unableToProcess);
    EXPECT_FALSE(isLocked());
  }
}

TEST(Matching, FollowsTheKindOfValue) {
  using enum DcmQRValueKind;
  // A range bound with fewer digits stands for its earliest moment: "10-11" admits 110000 but not
  // 110000.5. A single time is no range and is compared as text, so "10" does not match 100000.
  // Strings lose the blanks around them before wildcards apply, UID lists want a whole UID and not
  // a prefix, and the kind `other` compares exactly. The long row of stars against 128 letters
  // fails at the final b; a matcher that tried each way to split the letters would hardly come to
  // an end.
  const struct {
    DcmQRValueKind kind;
    std::string requested;
    std::string stored;
    bool matches;
  } cases[] = {
      {time, "10-11", "110000", true},
      {time, "10-11", "110000.5", false},
      {time, "1015-", "1014", false},
      {time, "10", "100000", false},
      {date, "2020 01 01 -", "20200101", true},
      {date, "20200101-", "20", false},
      // An empty value is no date or time at all, not the earliest one.
      {date, "-20200201", "", false},
      {date, "-20200201", "  ", false},
      {time, "-1200", "", false},
      {date, "20200101", "", false},
      // Nor is a value whose digits are not all there, however open the range.
      {date, "-20210101", "abc", false},
      {date, "-", "abc", false},
      {date, "-20210101", "2020x101", false},
      {date, "-", "20200101", true},
      {time, "-1200", "abc", false},
      {time, "-1200", "1o", false},
      {time, "-", "1015", true},
      // Files from before DICOM 3.0 write dates as YYYY.MM.DD and times as HH:MM:SS.frac.
      {date, "-19940101", "1993.08.22", true},
      {date, "19930801-19930831", "1993.08.22", true},
      {date, "19930823-", "1993.08.22", false},
      {time, "1000-1100", "10:30:00", true},
      {time, "-103000", "10:30:00.5", false},
      {time, "1030-1030", "10:30", true},
      {string, "A?C*", " ABC ", true},
      {string, "A?C*", "AC", false},
      {string, "*AB", "AAB", true},
      {string, "*", "", true},
      {string, "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(128, 'a'), false},
      {uid, "1.2.3\\1.2.4", "1.2", false},
      {other, "1", " 1", false},
  };
  for (const auto& [kind, requested, stored, matches] : cases) {
    EXPECT_EQ(matchKeyValue(kind, requested, stored), matches) << requested << " / " << stored;
  }
}

}  // namespace
}  // namespace zolpren
