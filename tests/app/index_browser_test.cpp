/*
 * Runs an IndexBrowser on a real index file while a second handle on the same folder plays another
 * process. The fixture stores four instances through that handle; the tests then select, review or
 * delete through the browser and judge the outcome by return values, the raw index and the files
 * left in the folder. To give the browser an outdated picture, a test first makes it read the
 * index and then writes through the handle.
 */
#include "app/database/index_browser.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "data/base/conditions.h"
#include "data/uid/uids.h"
#include "support/platform/clock.h"
#include "support/platform/directory.h"
#include "tests/app/workstation.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/folder_swap.h"
#include "tests/fixtures/scoped_setting.h"

namespace zolpren {
namespace {

using namespace test;
using ::testing::ElementsAre;
using ::testing::SizeIs;

class IndexBrowserTest : public ::testing::Test {
 protected:
  // Record places follow the order of these calls: 1.1.1 is at place 0, 2.1.1 at 1, 1.2.1 at 2 and
  // 1.1.2 at 3. The helpers and the expected lists below rely on it.
  IndexBrowserTest() {
    store("1.1.1");
    store("2.1.1", "SR");
    store("1.2.1", "PR");
    store("1.1.2");
  }

  /// As another process would. Instance "1.2.3" is in series "1.2" of study "1".
  void store(const std::string& instance, const std::string& modality = "CT") {
    const std::string series = instance.substr(0, instance.rfind('.'));
    ASSERT_EQ(storeObject(other_, {{tag::StudyInstanceUID, series.substr(0, series.rfind('.'))},
                                   {tag::SeriesInstanceUID, series},
                                   {tag::SOPInstanceUID, instance},
                                   {tag::Modality, modality},
                                   {tag::PatientsName, "Patient^" + instance}}),
              DcmQRStatusCode::success);
  }

  // Clearing before adding frees place 0, and the changed record lands there again. Adding first
  // would put it behind the others and leave the old one in front.
  void pointFirstRecordAt(const std::string& fileName) {
    DcmQRIndexRecord record;
    ASSERT_GOOD(other_.DB_readRecord(0, record));
    record.setFileName(fileName);
    int32_t number = 0;
    ASSERT_GOOD(other_.DB_clearRecord(0));
    ASSERT_GOOD(other_.DB_addRecord(number, record));
  }

  /// Stands for a writer that gets in between the browser's shared lock and its exclusive one.
  void reuseFirstPlace() {
    DcmQRIndexRecord record;
    int32_t number = 0;
    // Copies the record of 2.1.1, so place 0 passes from study 1 to an instance 2.1.2 of study 2.
    ASSERT_GOOD(other_.DB_readRecord(1, record));
    record.setValueAt(*slotOf(tag::SOPInstanceUID), "2.1.2");
    ASSERT_GOOD(other_.DB_clearRecord(0));
    ASSERT_GOOD(other_.DB_addRecord(number, record));
  }

  // Declaration order counts: the handle and the configuration are built from the station, opened_
  // must exist before other_ reports into it, and the browser is given the configuration and the
  // log.
  Workstation station_;
  StatusCondition opened_;
  DcmQRIndexHandle other_{station_.database(), -1, -1, opened_};
  ViewerConfiguration configuration_{station_.configuration()};
  ViewerLog log_{configuration_, false};
  IndexBrowser browser_{configuration_, log_};
};

TEST_F(IndexBrowserTest, SelectsByPositionAndByUID) {
  EXPECT_EQ(browser_.numberOfStudies(), 2U);
  ASSERT_GOOD(browser_.selectStudy(0));
  // Selecting a study also lands on its first series and instance, hence the name of 1.1.1 and the
  // two instances of series 1.1.
  EXPECT_EQ(browser_.getPatientsName(), "Patient^1.1.1");
  EXPECT_EQ(browser_.numberOfInstances(), 2U);
  ASSERT_GOOD(browser_.selectInstance(1));
  EXPECT_EQ(browser_.getSOPInstanceUID(), "1.1.2");

  ASSERT_GOOD(browser_.selectSeries("1.2"));
  EXPECT_EQ(browser_.seriesType(), InstanceType::presentationState);
  EXPECT_EQ(browser_.selectInstance("1.1.1"), DcmCondIllegalCall);
  EXPECT_EQ(browser_.selectSeries(5), DcmCondIllegalCall);
  // The position out of range has undone the series selection but not that of the study, so series
  // can still be counted while there are no instances.
  EXPECT_EQ(browser_.numberOfSeries(), 2U);
  EXPECT_EQ(browser_.numberOfInstances(), 0U);

  ASSERT_GOOD(browser_.selectInstance("2.1.1", uid::SecondaryCaptureImageStorage));
  EXPECT_EQ(browser_.instanceType(), InstanceType::structuredReport);
  EXPECT_EQ(browser_.getFilename("2", "2.1", "2.1.1"), browser_.getFilenameOfRecord());
  EXPECT_EQ(browser_.getFilename("1", "2.1", "2.1.1"), std::nullopt);
  EXPECT_EQ(browser_.selectInstance("2.1.1", uid::StoredPrintStorage), DcmCondIllegalCall);

  ASSERT_GOOD(browser_.selectInstance("1", "1.1", "1.1.2"));
  ASSERT_GOOD(browser_.releaseIndexFile());
  EXPECT_EQ(browser_.getSOPInstanceUID(), "");
}

TEST_F(IndexBrowserTest, ReviewsAddUpAndAreNotTakenForForeignWrites) {
  EXPECT_TRUE(browser_.indexFileChanged());
  // Selecting study 1 anew puts the browser on 1.1.1, so the last two values are the status of
  // series 1.1 and of 1.1.1, whichever instance was reviewed.
  const auto statusesAfterReviewOf = [&](std::string_view series, std::string_view instance) {
    EXPECT_GOOD(browser_.instanceReviewed("1", series, instance));
    EXPECT_GOOD(browser_.selectStudy("1"));
    return std::vector{browser_.studyStatus(), browser_.seriesStatus(), browser_.instanceStatus()};
  };
  using enum ReviewStatus;
  // With 1.1.2 reviewed, 1.1.1 is still new. The second call completes series 1.1, but 1.2.1 keeps
  // the study partly new until the third.
  EXPECT_THAT(statusesAfterReviewOf("1.1", "1.1.2"), ElementsAre(partlyNew, partlyNew, isNew));
  EXPECT_THAT(statusesAfterReviewOf("1.1", "1.1.1"), ElementsAre(partlyNew, notNew, notNew));
  EXPECT_THAT(statusesAfterReviewOf("1.2", "1.2.1"), ElementsAre(notNew, notNew, notNew));
  EXPECT_FALSE(browser_.indexFileChanged());

  ASSERT_GOOD(browser_.releaseIndexFile());
  store("3.1.1");
  EXPECT_TRUE(browser_.indexFileChanged());
  EXPECT_FALSE(browser_.indexFileChanged());
}

TEST_F(IndexBrowserTest, LeavesTheIndexWithThePresentTime) {
  // The temporary browser is destroyed at the end of this statement, so the time is checked as its
  // destructor leaves it.
  IndexBrowser(configuration_, log_).indexFileChanged();
  EXPECT_GT(modificationTime(other_.indexFilePath()), currentEpochSeconds() - 3600);
}

TEST_F(IndexBrowserTest, DeletesRecordsFilesAndSums) {
  store("1.3.1");
  // Expects one file for each record plus index.dat, so a file left behind fails as surely as one
  // removed too many.
  const auto remaining = [&] {
    const RawIndex index = station_.index();
    EXPECT_TRUE(index.isConsistent());
    EXPECT_THAT(station_.list(Workstation::kDatabase), SizeIs(index.records.size() + 1));
    return index.instanceUids();
  };
  EXPECT_EQ(browser_.deleteInstance("1", "1.2", "1.1.1"), DcmCondIllegalCall);
  ASSERT_GOOD(browser_.deleteInstance("1", "1.3", "1.3.1"));
  EXPECT_THAT(remaining(), ElementsAre("1.1.1", "2.1.1", "1.2.1", "1.1.2"));
  ASSERT_GOOD(browser_.deleteSeries("1", "1.1"));
  EXPECT_THAT(remaining(), ElementsAre("2.1.1", "1.2.1"));
  ASSERT_GOOD(browser_.selectStudy("2"));
  ASSERT_GOOD(browser_.deleteStudy(browser_.selectedStudy()->uid));
  EXPECT_THAT(remaining(), ElementsAre("1.2.1"));
}

TEST_F(IndexBrowserTest, DeletesWhatIsThereUnderTheExclusiveLock) {
  // Makes the browser read the index while place 0 still holds 1.1.1; without this it would have
  // no old picture to be misled by.
  ASSERT_EQ(browser_.numberOfStudies(), 2U);
  reuseFirstPlace();
  EXPECT_EQ(browser_.deleteInstance("1", "1.1", "1.1.1"), DcmCondIllegalCall);
  EXPECT_THAT(station_.index().instanceUids(), ElementsAre("2.1.2", "2.1.1", "1.2.1", "1.1.2"));
}

TEST_F(IndexBrowserTest, NeverMarksAnotherObjectAsReviewed) {
  ASSERT_EQ(browser_.numberOfStudies(), 2U);
  reuseFirstPlace();
  EXPECT_EQ(browser_.instanceReviewed("1", "1.1", "1.1.1"), DcmCondIllegalCall);
  EXPECT_TRUE(station_.index().records.at(0).isNew);
}

TEST_F(IndexBrowserTest, KeepsTheFileOfARecordThatCannotBeCleared) {
  const std::vector<std::string> files = station_.list(Workstation::kDatabase);
  {
    const FileSizeLimit limit(sizeof(DcmQRStudyDescriptors));
    EXPECT_EQ(browser_.deleteStudy("1"), DcmCondIllegalCall);
  }
  // A file may go only after its record is cleared, or a failure in between would leave a record
  // that names a missing file.
  EXPECT_EQ(station_.list(Workstation::kDatabase), files);
  EXPECT_TRUE(station_.index().isConsistent());
}

TEST_F(IndexBrowserTest, FindsADescriptorAnywhereAndFailsWithoutOne) {
  DcmQRStudyDescriptors descriptors;
  ASSERT_GOOD(other_.DB_readStudyDescriptors(descriptors));
  // Moves the descriptor of study 1 to the last slot and drops that of study 2. A search that
  // stopped at the first empty slot would miss study 1.
  descriptors.back() = descriptors[0];
  descriptors[0] = descriptors[1] = {};
  ASSERT_GOOD(other_.DB_writeStudyDescriptors(descriptors));

  EXPECT_EQ(browser_.deleteStudy("2"), DcmCondIllegalCall);
  EXPECT_GOOD(browser_.deleteStudy("1"));
  EXPECT_THAT(station_.index().instanceUids(), ElementsAre("2.1.1"));
}

TEST_F(IndexBrowserTest, NeverDeletesOutsideTheDatabase) {
  namespace fs = std::filesystem;
  const std::string foreign = station_.write("foreign", "precious");
  const std::string database = station_.database();
  fs::create_directory_symlink(station_.path(), database + "/link");
  fs::create_symlink(foreign, database + "/out.dcm");
  fs::create_directory(database + "/folder.dcm");
  const std::string index = readFile(database + "/index.dat");
  // The names lead outside directly, through a parent folder or through a linked one, or name the
  // index, a link or a folder. Each time the record goes and the deletion succeeds, but what is
  // named stays.
  for (const std::string& name :
       {foreign, database + "/../foreign", database + "/link/foreign", database + "/index.dat",
        database + "/out.dcm", database + "/folder.dcm"}) {
    pointFirstRecordAt(name);
    EXPECT_GOOD(browser_.deleteInstance("1", "1.1", "1.1.1"));
    EXPECT_TRUE(fs::exists(fs::symlink_status(name))) << name;
    EXPECT_EQ(readFile(foreign), "precious") << name;
    EXPECT_EQ(station_.index().instanceUids().size(), 3U) << name;
    store("1.1.1");
  }
}

TEST_F(IndexBrowserTest, NeverDeletesOutsideTheDatabaseWhileAFolderIsSwappedForALink) {
  namespace fs = std::filesystem;
  // Shares its file name with the images made in sub, so a deletion that went through the link
  // would hit it.
  const std::string precious = station_.write("outside/image.dcm", "precious");
  const std::string sub = station_.makeFolder(std::string(Workstation::kDatabase) + "/sub");
  fs::create_directory_symlink(station_.path("outside"), station_.database() + "/swap");
  // Follows the folder, whichever of the two names it has.
  const File inSub = File::open(sub, O_RDONLY | O_DIRECTORY);

  const FolderSwap swap(sub, station_.database() + "/swap");
  int deleted = 0;
  for (int trial = 0; trial < 2000 && fs::exists(precious); ++trial) {
    const File image(::openat(inSub.descriptor(), "image.dcm", O_WRONLY | O_CREAT, 0600));
    pointFirstRecordAt(sub + "/image.dcm");
    ASSERT_GOOD(browser_.deleteInstance("1", "1.1", "1.1.1"));
    // Asked through the descriptor, so the answer concerns the real folder whatever its name is
    // now. The deletion reports success even when the image stays.
    deleted += ::faccessat(inSub.descriptor(), "image.dcm", F_OK, 0) != 0 ? 1 : 0;
    store("1.1.1");
  }
  EXPECT_EQ(readFile(precious), "precious");
  // Without this check a browser that deleted nothing at all would pass.
  EXPECT_GT(deleted, 0);
}

TEST(IndexBrowser, WithoutItsFolderEverythingFails) {
  // /dev/null is not a directory, so no folder can exist or be created below it.
  const Workstation station("", "[DATABASE]\nDirectory = /dev/null/absent");
  const ViewerConfiguration configuration(station.configuration());
  const ViewerLog log(configuration, false);
  IndexBrowser browser(configuration, log);
  EXPECT_EQ(browser.numberOfStudies(), 0U);
  EXPECT_EQ(browser.selectStudy(0), DcmCondIllegalCall);
  EXPECT_EQ(browser.lockIndexFileExclusive(), DcmCondIllegalCall);
  EXPECT_TRUE(browser.indexFileChanged());
}

}  // namespace
}  // namespace zolpren
