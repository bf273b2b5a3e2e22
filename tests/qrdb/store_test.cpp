/*
 * Exercises the writing side of the image index on real files: storing, replacing, evicting,
 * pruning, and what remains when a write, a disk or a process fails. The fixture's `store` works
 * through the handle that `open` makes, so `open` has to come first. Results are checked by
 * `RawIndex`, which gets the folder and not the handle, and by listing the files. The helpers
 * ahead of the fixture give a child process a small disk, fill it and punch holes into the index;
 * the full-disk tests combine them.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "data/file/file_format.h"
#include "data/uid/uids.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/folder_swap.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/storage_area.h"

namespace zolpren {
namespace {

namespace fs = std::filesystem;
using enum DcmQRStatusCode;
using test::RawIndex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

/// Leaves `pages` pages of room on the disk of `folder`.
bool fillDisk(const std::string& folder, size_t pages) {
  const File filler = File::open(folder + "/filler", O_WRONLY | O_CREAT);
  const std::vector<std::byte> page(static_cast<size_t>(::sysconf(_SC_PAGESIZE)));
  // Writes whole pages until the disk takes no more, so the file ends up as large as the free room
  // was.
  while (filler.write(page)) {
  }
  const auto size = filler.size();
  // Truncating gives the room back: a filler of 60 pages with 2 to leave is cut to 58. A filler
  // that is not larger than the requested room counts as a failure, since the subtraction would
  // leave nothing or wrap around.
  return size && *size > pages * page.size() && filler.truncate(*size - pages * page.size());
}

/// Turns the pages of zeros within [begin, end) of the file into holes, as a sparse copy or a
/// restore leaves them, and gives how many there were.
size_t punchZeroPages(const std::string& path, int64_t begin, int64_t end) {
  const auto pageSize = static_cast<int64_t>(::sysconf(_SC_PAGESIZE));
  const File file = File::open(path, O_RDWR);
  // Clipping to the file's size lets a caller pass INT64_MAX for "up to the end".
  end = std::min(end, static_cast<int64_t>(file.size().value_or(0)));
  std::vector<std::byte> page(static_cast<size_t>(pageSize));
  size_t punched = 0;
  // The start is rounded up to a page, because a partial page cannot become a hole. With pages of
  // 4096 bytes, 44000 becomes 45056.
  for (int64_t at = (begin + pageSize - 1) / pageSize * pageSize; at + pageSize <= end;
       at += pageSize) {
    const auto count = file.readAt(static_cast<uint64_t>(at), page);
    // A page with data in it must stay, or the punch would destroy index contents.
    if (count != page.size() ||
        std::ranges::any_of(page, [](std::byte b) { return b != std::byte{}; })) {
      continue;
    }
    // The file keeps its size and still reads as zeros, but the blocks are gone: a later write
    // into the hole needs room on the disk again.
    if (::fallocate(file.descriptor(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, at, pageSize) ==
        0) {
      ++punched;
    }
  }
  // Zero tells the caller that its test would have no hole to work with.
  return punched;
}

/// Runs `body` in a child process that has a small disk of its own at `folder`, and gives what
/// went wrong there, if anything; nothing where no process may mount a disk of its own.
std::optional<std::string> onAlmostFullDisk(const std::string& folder,
                                            const std::function<std::string()>& body) {
  // Sent when no disk could be mounted. It has to differ from the empty text, which reports
  // success.
  constexpr std::string_view kNoDisk = "-";
  const auto write = [](const char* file, std::string_view line) { std::ofstream(file) << line; };
  // Taken before the fork: inside a new user namespace the ids read differently until these maps
  // are written.
  const PlainString userMap = concat("0 ", ::getuid(), " 1");
  const PlainString groupMap = concat("0 ", ::getgid(), " 1");
  std::optional<Pipe> pipe = openPipe();
  if (!pipe) return "no pipe";
  // The child leaves through _exit, so it neither goes on with the test run nor destroys the
  // fixtures that it shares with the parent.
  if (::fork() == 0) {
    std::string result(kNoDisk);
    // A privileged process gets a mount namespace directly. Others need a user namespace along
    // with it, in which they may mount.
    if (::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
      if (::getuid() != 0) {
        // The kernel accepts a group map from an unprivileged process only after setgroups has
        // been denied, so this line goes first.
        write("/proc/self/setgroups", "deny");
        write("/proc/self/uid_map", userMap);
        write("/proc/self/gid_map", groupMap);
      }
      // Private, so that the disk stays out of the parent's view.
      if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
          ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0) {
        // The body runs on a disk of 256 KiB, which is 64 pages of 4096 bytes, so it fills
        // quickly.
        result = body();
      }
    }
    ::_exit(pipe->writingEnd.write(std::as_bytes(std::span(result))) ? 0 : 1);
  }
  pipe->writingEnd = File();  // so that the reading ends with the child
  std::string result;
  std::array<std::byte, 256> part{};
  // Reads to the end of the pipe before waiting for the child. The other way round, a child with a
  // long message could block on a full pipe while the parent waits for it.
  while (const auto count = pipe->readingEnd.read(part)) {
    if (*count == 0) break;
    result.append(reinterpret_cast<const char*>(part.data()), *count);
  }
  ::wait(nullptr);
  if (result == kNoDisk) return std::nullopt;
  return result;
}

class Store : public ::testing::Test {
 protected:
  // The defaults of -1 set no quota for the tests that pass nothing. The new handle is complete
  // before the assignment destroys the former one.
  DcmQRIndexHandle& open(int32_t maxStudies = -1, int32_t maxBytes = -1) {
    StatusCondition opened;
    handle = std::make_unique<DcmQRIndexHandle>(folder.path(), maxStudies, maxBytes, opened);
    EXPECT_GOOD(opened);
    return *handle;
  }

  /// The file has about 130 bytes more than `ballast`.
  DcmQRStatusCode store(const std::string& study, const std::string& instance, size_t ballast = 0) {
    // The comments serve as padding, which lets a test steer how much of a byte quota an image
    // uses up.
    return test::storeObject(*handle, {{tag::StudyInstanceUID, study},
                                       {tag::SOPInstanceUID, instance},
                                       {tag::PatientComments, std::string(ballast, 'x')}});
  }

  void expectOnly(const std::vector<std::string>& instances) const {
    const RawIndex index(folder.path());
    // The order counts: the UIDs come in the order of the records, so a test can tell which freed
    // place was taken again.
    EXPECT_EQ(index.instanceUids(), instances);
    EXPECT_TRUE(index.isConsistent());
    // One file per instance plus the index. A file that stays behind after its record went is
    // noticed here.
    EXPECT_EQ(folder.list().size(), instances.size() + 1);
  }

  /// Stores `count` images of one of three studies from a new process.
  pid_t storeInChild(int child, int count) {
    // The parent returns at once with the process id. The child opens a handle of its own, since a
    // descriptor inherited over the fork would share the parent's file description and with it any
    // flock lock.
    const pid_t process = ::fork();
    if (process != 0) return process;
    open();
    for (int image = 0; image < count; ++image) {
      // Children whose numbers agree modulo 3 write to the same study, so they compete for its
      // descriptor as well as for records.
      if (store(concat("1.", child % 3).str(), concat("2.", child, '.', image).str()) != success) {
        ::_exit(1);
      }
    }
    ::_exit(0);
  }

  test::CapturedConsole console;
  test::TemporaryFolder folder;
  std::unique_ptr<DcmQRIndexHandle> handle;
};

TEST_F(Store, WritesTheLayoutThatOtherProgramsRead) {
  // 64 characters are the longest UID that DICOM allows, and it must come back uncut.
  const std::string fullUid(64, '1');
  test::storeObject(open(), {{tag::StudyInstanceUID, fullUid},
                             {tag::PatientsName, std::string(70, 'N')},
                             {tag::ImageComments, "a comment"}});
  EXPECT_EQ(store(fullUid, "2.1"), success);

  const RawIndex index(folder.path());
  ASSERT_EQ(index.records.size(), 2U);
  EXPECT_TRUE(index.isConsistent());
  EXPECT_EQ(index.studies[0].uid, fullUid);
  EXPECT_THAT(index.records[0].fileName, MatchesRegex(folder.path() + "/SC_[0-9a-f]{16}\\.dcm"));
  // The name of 70 letters is cut to the 64 that its field holds.
  EXPECT_EQ(index.records[0].patientName, std::string(64, 'N'));
  EXPECT_EQ(index.records[0].description, "a comment");
  // Slot 2: the cut length, and the tag (0010,0010).
  EXPECT_EQ(test::readFile(folder.path("index.dat")).substr(44000 + 340 + 24 + 4, 8),
            std::string("\x40\0\0\0\x10\0\x10\0", 8));

  EXPECT_GOOD(handle->DB_instanceReviewed(1));
  // With two records, the numbers 0 and 1 exist and 2 lies behind the end.
  EXPECT_EQ(handle->DB_instanceReviewed(2), DcmQRIndexDatabaseError);
  EXPECT_TRUE(RawIndex(folder.path()).records[0].isNew);
  EXPECT_FALSE(RawIndex(folder.path()).records[1].isNew);
}

TEST_F(Store, DescribesAnInstanceByItsClass) {
  // A signature adds to a description where there is one and otherwise becomes the description.
  // For a structured report the verification comes ahead of the completion, whatever the order of
  // the attributes.
  const struct {
    std::string_view sopClass;
    test::Attributes attributes;
    bool isSigned;
    const char* description;
  } cases[] = {
      {uid::StoredPrintStorage, {{tag::ImageComments, "unused"}}, true, "Stored Print (Signed)"},
      {uid::GrayscaleSoftcopyPresentationStateStorage, {}, true, "Signed Instance"},
      {uid::ComprehensiveSR,
       {{tag::CompletionFlag, "COMPLETE"}, {tag::VerificationFlag, "VERIFIED"}},
       false,
       "ComprehensiveSR, VERIFIED, COMPLETE"},
  };
  for (const auto& [sopClass, attributes, isSigned, description] : cases) {
    DcmFileFormat file;
    test::putAttributes(file.dataset(), attributes);
    DcmItem* item = &file.dataset();
    // Moves `item` into the content sequence, so the signature added next lies one level below the
    // dataset and must be found there too.
    ASSERT_GOOD(item->obtainSequenceItem(tag::ContentSequence, item));
    if (isSigned) item->obtainSequenceItem(tag::DigitalSignaturesSequence, item).ignore();
    ASSERT_GOOD(file.saveToFile(folder.path("object"), XS_LittleEndianExplicit));

    DcmQRDatabaseStatus status;
    ASSERT_GOOD(open().DB_storeRequest(sopClass, "", folder.path("object"), status));
    EXPECT_EQ(RawIndex(folder.path()).records.back().description, description);
  }
}

TEST_F(Store, ReplacesAnEarlierCopyButNeverForAnEmptyUid) {
  open();
  // Two images without an instance UID are not copies of each other, so both must stay.
  for (const char* instance : {"", "", "2.1"}) {
    store("1.1", instance);
  }
  store("1.2", "2.2");
  store("1.2", "2.1", 50);  // The earlier copy is in another study.
  // The new 2.1 sits where the old one was: its place was freed and taken again, ahead of 2.2.
  expectOnly({"", "", "2.1", "2.2"});

  const fs::path stored = RawIndex(folder.path()).records[3].fileName;
  // The extra "." names the same file by a different path. Replacing the earlier record must not
  // delete the file that the new record is about to name.
  const std::string otherSpelling = stored.parent_path() / "." / stored.filename();
  DcmQRDatabaseStatus status;
  EXPECT_GOOD(handle->DB_storeRequest("", "", otherSpelling, status));
  expectOnly({"", "", "2.1", "2.2"});
}

TEST_F(Store, NeverEvictsTheFileThatItIsGiven) {
  // With room for one study, the record of the previous round has to go in the next one.
  open(1);
  store("1.1", "2.1");
  const std::string name = RawIndex(folder.path()).records[0].fileName;

  // The first pair is a newer copy of the same instance, the second a new instance in a new study.
  // So the old record goes once by replacement and once by quota, and both times it names the file
  // being stored.
  for (const auto& [study, instance] : {std::pair("1.2", "2.1"), {"1.3", "2.2"}}) {
    DcmDataset corrected;
    test::putAttributes(corrected,
                        {{tag::StudyInstanceUID, study}, {tag::SOPInstanceUID, instance}});
    // Overwrites the stored file in place, as a program that corrects an image would do before it
    // registers the image again.
    ASSERT_GOOD(corrected.saveToFile(name, XS_LittleEndianExplicit));
    DcmQRDatabaseStatus status;
    EXPECT_GOOD(handle->DB_storeRequest("", "", name, status));
    expectOnly({instance});
  }
}

TEST_F(Store, KnowsTheFileThatItIsGivenByAnyOfItsNames) {
  // Again a quota of one study: each round's new study pushes out the record that names the given
  // file.
  open(1);
  store("1.1", "2.1");
  const fs::path name = RawIndex(folder.path()).records[0].fileName;
  folder.makeFolder("sub");
  fs::create_symlink(name, folder.path("link.dcm"));
  // Dots, a doubled slash, a hard link and a symbolic link all lead to one file, so comparing the
  // paths as text would not recognize it.
  const std::string spellings[] = {
      folder.path("sub/../") + name.filename().string(),
      folder.path(".") + "/" + name.filename().string(),
      folder.path() + "//" + name.filename().string(),
      folder.path("hard.dcm"),
      folder.path("link.dcm"),
  };
  int study = 2;
  for (const std::string& spelling : spellings) {
    const std::string instance = concat("2.", study).str();
    DcmDataset corrected;
    test::putAttributes(corrected, {{tag::StudyInstanceUID, concat("1.", study++).str()},
                                    {tag::SOPInstanceUID, instance}});
    ASSERT_GOOD(corrected.saveToFile(name.string(), XS_LittleEndianExplicit));
    // Saving makes a new file, which the hard link must name too.
    fs::remove(folder.path("hard.dcm"));
    fs::create_hard_link(name, folder.path("hard.dcm"));
    DcmQRDatabaseStatus status;
    EXPECT_GOOD(handle->DB_storeRequest("", "", spelling, status)) << spelling;
    EXPECT_TRUE(fs::exists(name)) << spelling;
    const RawIndex index(folder.path());
    EXPECT_EQ(index.instanceUids(), std::vector<std::string>{instance}) << spelling;
    EXPECT_TRUE(index.isConsistent()) << spelling;
  }
}

TEST_F(Store, EvictsTheOldestStudy) {
  open(2);
  store("1.1", "2.1");
  store("1.2", "2.2");
  store("1.1", "2.3");
  DcmQRStudyDescriptors studies;
  ASSERT_GOOD(handle->DB_readStudyDescriptors(studies));
  // The stores follow each other within moments, so the age is set by hand. Descriptor 1 belongs
  // to study 1.2, the second one stored.
  studies[1].lastRecordDate -= 100;
  ASSERT_GOOD(handle->DB_writeStudyDescriptors(studies));

  EXPECT_EQ(store("1.3", "2.4"), success);
  // 2.4 moves into the place of the evicted 2.2.
  expectOnly({"2.1", "2.4", "2.3"});
  EXPECT_THAT(console.errors(), MatchesRegex("DB QUOTA: enabled: deleting: [^\n]*\n"));

  // With a quota of no study there is no room to be made, so the store fails and must not evict in
  // the attempt.
  open(0);
  EXPECT_EQ(store("1.4", "2.5"), outOfResources);
  expectOnly({"2.1", "2.4", "2.3"});
}

TEST_F(Store, EvictsTheOldestImagesAndKeepsTheOldCopyOfAnOversizedOne) {
  // Up to 1000 bytes per study. With 300 bytes of padding two files fit and three do not.
  open(10, 1000);
  for (const char* instance : {"2.1", "2.2", "2.3"}) {
    EXPECT_EQ(store("1.1", instance, 300), success);
  }
  // 2.1 was the oldest and went; 2.3 took its place at the front.
  expectOnly({"2.3", "2.2"});
  // More than 1000 bytes by itself, so no eviction could help. It must be refused before the copy
  // it would replace is touched.
  EXPECT_EQ(store("1.1", "2.2", 1000), outOfResources);
  expectOnly({"2.3", "2.2"});

  handle->enableQuotaSystem(false);
  // Beside 800 bytes of padding neither of the older images fits, so both records go.
  EXPECT_EQ(store("1.1", "2.4", 800), success);
  EXPECT_THAT(RawIndex(folder.path()).instanceUids(), ElementsAre("2.4"));
  EXPECT_TRUE(RawIndex(folder.path()).isConsistent());
  // The index and three images: with the quota system off, records go while the files of 2.3 and
  // 2.2 stay.
  EXPECT_EQ(folder.list().size(), 4U);
}

TEST_F(Store, EvictsByTheSizesOfTheFilesWhateverTheIndexClaims) {
  // What the oldest record claims, what its file has grown by since, or what the study's
  // descriptor sums up.
  const struct {
    std::optional<int32_t> claim;
    size_t grown;
    std::optional<int32_t> sum;
  } cases[] = {{-100000, 0, {}}, {0, 0, {}},         {1 << 30, 0, {}},
               {{}, 5000, {}},   {{}, 0, INT32_MAX}, {{}, 0, 1 << 20}};
  for (const auto& [claim, grown, sum] : cases) {
    // The handle is closed before its files go, so the next `open` starts with a new index.
    handle.reset();
    for (const auto& entry : fs::directory_iterator(folder.path()))
      fs::remove(entry);
    open(10, 1000);
    for (const char* instance : {"2.1", "2.2", "2.3", "2.4"}) {
      ASSERT_EQ(store("1.1", instance, 150), success);
    }
    if (claim) {
      DcmQRIndexRecord oldest;
      ASSERT_GOOD(handle->DB_readRecord(0, oldest));
      oldest.imageSize = *claim;
      // A changed record is put back by clearing its place and adding it again.
      ASSERT_GOOD(handle->DB_clearRecord(0));
      int32_t number = -1;
      ASSERT_GOOD(handle->DB_addRecord(number, oldest));
    }
    if (grown) {
      // The file grows after it was stored, so its record now gives too small a size.
      std::ofstream(RawIndex(folder.path()).records[0].fileName, std::ios::app)
          << std::string(grown, ' ');
    }
    if (sum) {
      DcmQRStudyDescriptors studies;
      ASSERT_GOOD(handle->DB_readStudyDescriptors(studies));
      findStudyInUse(studies, "1.1")->studySize = *sum;
      ASSERT_GOOD(handle->DB_writeStudyDescriptors(studies));
    }

    // Some 80 bytes too many: the oldest image alone makes room.
    EXPECT_EQ(store("1.1", "2.5", 150), success)
        << claim.value_or(0) << " " << grown << " " << sum.value_or(0);
    // The other three must survive, and the new image takes the first place.
    expectOnly({"2.5", "2.2", "2.3", "2.4"});
  }
}

TEST_F(Store, DeletesNothingButImagesInItsArea) {
  const test::TemporaryFolder outside;
  const std::string foreign = outside.write("foreign.dcm", "precious");
  folder.makeFolder("folder.dcm");
  folder.makeFolder("sub");
  fs::create_directory_symlink(outside.path(), folder.path("away"));
  fs::create_symlink(foreign, folder.path("out.dcm"));
  // The names are the index itself, plainly and by a detour, a file outside, the same file through
  // a linked folder, a folder, and a link inside the area that points outside.
  const std::string names[] = {
      folder.path("index.dat"),        folder.path("sub/../index.dat"), foreign,
      folder.path("away/foreign.dcm"), folder.path("folder.dcm"),       folder.path("out.dcm")};
  open(1);
  int round = 0;
  for (const std::string& name : names) {
    for (const bool evicted : {true, false}) {
      const std::string study = concat("1.", ++round).str();
      // Makes the record that is about to be altered. Under the quota of one study it also pushes
      // out what the previous round left.
      store(study, "2.1");
      DcmQRIndexRecord record;
      ASSERT_GOOD(handle->DB_readRecord(0, record));
      // The record now claims one of the names as its image file, so dropping the record would ask
      // for that file to be deleted.
      record.setFileName(name);
      int32_t number = 0;
      ASSERT_GOOD(handle->DB_clearRecord(0));
      ASSERT_GOOD(handle->DB_addRecord(number, record));
      console.clear();

      // Either the quota makes room for a new study, or a newer copy replaces the record's.
      EXPECT_EQ(evicted ? store(concat("1.", ++round).str(), "2.2") : store(study, "2.1"), success);
      // symlink_status looks at the link itself. Following it would miss that the link was deleted
      // while its target remained.
      EXPECT_TRUE(fs::exists(fs::symlink_status(name))) << name;
      EXPECT_THAT(console.errors(), HasSubstr("retaining: " + name)) << name;
      // The record goes even though its file is kept, so a strange name cannot block a store.
      EXPECT_EQ(RawIndex(folder.path()).instanceUids().size(), 1U) << name;
    }
  }
  EXPECT_EQ(test::readFile(foreign), "precious");
}

TEST_F(Store, DeletesNothingOutsideItsAreaWhileAFolderIsSwappedForALink) {
  const test::TemporaryFolder outside;
  const std::string precious = outside.write("image.dcm", "precious");
  const std::string sub = folder.makeFolder("sub");
  // This link to the outside trades names with the real folder during the trials, so
  // "sub/image.dcm" may lead to either place at any moment.
  fs::create_directory_symlink(outside.path(), folder.path("swap"));
  // Follows the folder, whichever of the two names it has.
  const File inSub = File::open(sub, O_RDONLY | O_DIRECTORY);
  open();
  store("1.1", "2.1");

  const test::FolderSwap swap(sub, folder.path("swap"));
  int deleted = 0;
  // Checking a path and then deleting by the same path can fall on both sides of an exchange. Many
  // trials make such a hit likely, and the loop ends early once the outside file is gone.
  for (int trial = 0; trial < 2000 && fs::exists(precious); ++trial) {
    // Created relative to the open descriptor, so the image lands in the real folder whichever
    // name that has just now.
    const File image(::openat(inSub.descriptor(), "image.dcm", O_WRONLY | O_CREAT, 0600));
    DcmQRIndexRecord record;
    ASSERT_GOOD(handle->DB_readRecord(0, record));
    record.setFileName(folder.path("sub/image.dcm"));
    ASSERT_GOOD(handle->DB_clearRecord(0));
    int32_t number = 0;
    ASSERT_GOOD(handle->DB_addRecord(number, record));
    // The next trial reads record 0 again, so the altered record must have returned to its place.
    ASSERT_EQ(number, 0);

    // The newer copy replaces the record and the file that it names.
    ASSERT_EQ(store("1.1", "2.1"), success);
    // Counts the trials in which the image was in fact deleted.
    deleted += ::faccessat(inSub.descriptor(), "image.dcm", F_OK, 0) != 0 ? 1 : 0;
  }
  EXPECT_EQ(test::readFile(precious), "precious");
  // Without a single deletion, the outside file would have survived for the trivial reason that
  // nothing was ever removed.
  EXPECT_GT(deleted, 0);
}

TEST_F(Store, WorksInAnAreaThatIsOrLiesUnderALink) {
  const test::TemporaryFolder real;
  real.makeFolder("area");
  // One link lies above the area and the other is the area itself. Both lead to the same real
  // folder, so the second pass goes on with the index of the first.
  fs::create_directory_symlink(real.path(), folder.path("up"));
  fs::create_directory_symlink(real.path("area"), folder.path("area"));
  for (const std::string& area : {folder.path("up/area"), folder.path("area")}) {
    StatusCondition opened;
    handle = std::make_unique<DcmQRIndexHandle>(area, 1, -1, opened);
    ASSERT_GOOD(opened) << area;
    EXPECT_EQ(store("1.1", "2.1"), success);
    const std::string first = RawIndex(area).records.at(0).fileName;
    EXPECT_EQ(store("1.2", "2.2"), success);
    // Links inside an area are not followed for deletion, but one on the way to the area must not
    // keep the quota from removing files.
    EXPECT_FALSE(fs::exists(first)) << area;
    EXPECT_EQ(RawIndex(real.path("area")).instanceUids(), std::vector<std::string>{"2.2"});
  }
}

TEST_F(Store, RefusesAnIndexFileThatIsALink) {
  const test::TemporaryFolder outside;
  const std::string foreign = outside.write("foreign", "fourteen bytes");
  // The second target does not exist. Opening the index with permission to create it would make
  // that file through the link.
  for (const std::string& target : {foreign, outside.path("absent")}) {
    fs::remove(folder.path("index.dat"));
    fs::create_symlink(target, folder.path("index.dat"));
    StatusCondition opened;
    handle = std::make_unique<DcmQRIndexHandle>(folder.path(), -1, -1, opened);
    EXPECT_EQ(opened, DcmQRIndexDatabaseError) << target;
    if (opened.good()) store("1.1", "2.1");  // which would write through the link
    EXPECT_THAT(console.errors(), HasSubstr(folder.path("index.dat") + ": a symbolic link"));
  }
  EXPECT_EQ(fs::file_size(foreign), 14U);
  EXPECT_FALSE(fs::exists(outside.path("absent")));
}

TEST_F(Store, PruningKeepsTheSums) {
  open();
  store("1.1", "2.1");
  store("1.2", "2.2");
  store("1.2", "2.3");
  const RawIndex before(folder.path());
  // Study 1.1 loses its one image, study 1.2 the first of its two.
  fs::remove(before.records[0].fileName);
  fs::remove(before.records[1].fileName);

  EXPECT_GOOD(handle->DB_pruneInvalidRecords());
  store("1.3", "2.4");
  // 2.4 fills the first free place. The second stays free and is passed over in the list of UIDs.
  expectOnly({"2.4", "2.3"});

  printIndexFile(folder.path());
  // Study 1.2 keeps its descriptor and 2.3 its record number, so pruning moves nothing up.
  EXPECT_THAT(console.output(), HasSubstr("STUDY DESCRIPTOR: 1\n  Study UID: 1.2\n"));
  EXPECT_THAT(console.output(), HasSubstr("RECORD NUMBER: 2\n  Status: is new\n"));
  EXPECT_THAT(console.output(), HasSubstr("\n    SOPInstanceUID: \"2.3\"\n"));
  // The count includes the free place.
  EXPECT_THAT(console.output(), HasSubstr("*\nRECORDS IN THIS INDEXFILE: 3\n"));
}

TEST_F(Store, RefusesWhatItCouldNotFindAgain) {
  StatusCondition opened;
  for (const std::string& area : {std::string(), folder.path("absent")}) {
    const DcmQRIndexHandle unusable(area, 1, 1, opened);
    EXPECT_EQ(opened, DcmQRIndexDatabaseError);
  }
  // The folder's path has about 240 characters. A generated name adds a slash and 23 more, which
  // goes beyond the 256 of the file name field.
  const std::string deep = folder.makeFolder(std::string(240 - folder.path().size(), 'd'));
  PlainString name;
  EXPECT_EQ(DcmQRIndexHandle(deep, 1, 1, opened).storeFileNameFor("", "", name),
            DcmQRIndexDatabaseError);
  // On failure the name stays empty, so a caller cannot go on with a path cut short.
  EXPECT_EQ(name, "");

  open();
  store("1.1", "2.1");
  const std::string tooLong = deep + "/a-name-beyond-the-field.dcm";
  // The file exists and is a proper image; the length of its path is the one reason to refuse it.
  fs::copy_file(RawIndex(folder.path()).records[0].fileName, tooLong);
  for (const std::string& file : {tooLong, folder.path("absent.dcm")}) {
    DcmQRDatabaseStatus status;
    EXPECT_EQ(handle->DB_storeRequest("", "", file, status), DcmQRIndexDatabaseError);
    EXPECT_EQ(status.status(), unableToProcess);
  }
}

TEST_F(Store, AFailedWriteIsAnError) {
  open();
  store("1.1", "2.1");
  // Records begin at byte 44000, after the study descriptors. The limit makes writes to records
  // fail while those to the descriptors still succeed, which is how the two could come apart.
  const test::FileSizeLimit noRecords(44000);
  EXPECT_EQ(handle->DB_instanceReviewed(0), DcmQRIndexDatabaseError);
  EXPECT_EQ(store("1.1", "2.1"), outOfResources);
  // The refused new copy must leave the earlier one, its file and the sums as they were.
  expectOnly({"2.1"});

  fs::remove(RawIndex(folder.path()).records[0].fileName);
  EXPECT_EQ(handle->DB_pruneInvalidRecords(), DcmQRIndexDatabaseError);
  // The record could not be cleared, so its study must remain as well.
  EXPECT_EQ(RawIndex(folder.path()).studies.size(), 1U);
}

TEST_F(Store, AFullIndexChangesNothing) {
  open(1);
  store("1.1", "2.1");
  const std::string index = test::readFile(folder.path("index.dat"));
  DcmDataset next;
  test::putAttributes(next, {{tag::StudyInstanceUID, "1.1"}, {tag::SOPInstanceUID, "2.2"}});
  ASSERT_GOOD(next.saveToFile(folder.path("next.dcm"), XS_LittleEndianExplicit));
  DcmDataset otherStudy;
  test::putAttributes(otherStudy, {{tag::StudyInstanceUID, "1.2"}, {tag::SOPInstanceUID, "2.3"}});
  ASSERT_GOOD(otherStudy.saveToFile(folder.path("other.dcm"), XS_LittleEndianExplicit));

  // The image is there; only the index cannot grow by a record.
  const test::FileSizeLimit full(index.size() + 100);
  // The first image belongs to the study already there. The second opens a new study, for which
  // the quota would evict 1.1; that must not happen if the successor cannot be recorded.
  for (const char* file : {"next.dcm", "other.dcm"}) {
    DcmQRDatabaseStatus status;
    EXPECT_EQ(handle->DB_storeRequest("", "", folder.path(file), status), DcmQRIndexDatabaseError);
    EXPECT_EQ(status.status(), outOfResources);
    EXPECT_TRUE(test::readFile(folder.path("index.dat")) == index) << file;
  }
  // The index, the first image and the two refused ones, whose files stay with the caller.
  EXPECT_EQ(folder.list().size(), 4U);
}

TEST_F(Store, AFullDiskChangesNoNewIndex) {
  const std::string disk = folder.makeFolder("disk");
  // The body runs in a child process, where a failed expectation would not reach this test. It
  // therefore returns a text, empty if all went well.
  const auto failed = onAlmostFullDisk(disk, [&] {
    DcmDataset image;
    test::putAttributes(image, {{tag::StudyInstanceUID, "1.1"}, {tag::SOPInstanceUID, "2.1"}});
    StatusCondition opened;
    DcmQRIndexHandle index(disk, -1, -1, opened);
    if (opened.bad() || image.saveToFile(disk + "/image.dcm", XS_LittleEndianExplicit).bad()) {
      return "no index and image";
    }
    // Room for the new index's first record, none for its descriptors.
    if (!fillDisk(disk, 2)) return "no room to fill";
    DcmQRDatabaseStatus status;
    if (index.DB_storeRequest("", "", disk + "/image.dcm", status).good()) return "stored";
    const RawIndex raw(disk);
    // Neither a record nor a sum without its record may be left behind.
    return raw.records.empty() && raw.isConsistent() ? "" : "index changed";
  });
  if (!failed) GTEST_SKIP() << "no disk of our own";
  EXPECT_EQ(*failed, "");
}

/// Makes study 1.2 the oldest and writes the image to store, of `study` and `instance`. Says what
/// went wrong, or nothing.
std::string prepareEviction(DcmQRIndexHandle& index, const std::string& disk, const char* study,
                            const char* instance) {
  DcmQRStudyDescriptors studies;
  if (index.DB_readStudyDescriptors(studies).bad()) return "no index to begin with";
  // Study 1.2 has to be in the index already, because the result of the search is used unchecked.
  findStudyInUse(studies, "1.2")->lastRecordDate -= 100;
  // Written while there is still room; once the filler is in place the image would not fit.
  DcmDataset image;
  test::putAttributes(image, {{tag::StudyInstanceUID, study}, {tag::SOPInstanceUID, instance}});
  if (index.DB_writeStudyDescriptors(studies).bad() ||
      image.saveToFile(disk + "/image.dcm", XS_LittleEndianExplicit).bad()) {
    return "no image";
  }
  return "";
}

/// Stores that image on the full disk and then once the filler has gone, and says what went
/// wrong: the refused store must leave the instances `refused`, the other `stored`.
std::string storeWithoutAndWithRoom(DcmQRIndexHandle& index, const std::string& disk,
                                    const std::vector<std::string>& refused,
                                    const std::vector<std::string>& stored) {
  DcmQRDatabaseStatus status;
  // Collects the findings instead of stopping at the first, since the text is all that leaves the
  // child process.
  std::string wrong;
  if (index.DB_storeRequest("", "", disk + "/image.dcm", status).good()) wrong += "stored;";
  const RawIndex after(disk);
  if (after.instanceUids() != refused || !after.isConsistent()) wrong += "index changed;";
  // Gives the room back, so the same store must now succeed. This shows that the refusal was due
  // to the disk alone.
  fs::remove(disk + "/filler");
  if (index.DB_storeRequest("", "", disk + "/image.dcm", status).bad()) {
    wrong += "not stored with room;";
  }
  const RawIndex later(disk);
  if (later.instanceUids() != stored || !later.isConsistent()) wrong += "not evicted with room;";
  return wrong;
}

TEST_F(Store, AFullDiskRefusesBeforeAnythingGoesEvenWhereTheIndexHasHoles) {
  const struct {
    const char* holes;
    int64_t begin;
    int64_t end;
    size_t room;
  } cases[] = {
      // A rewrite of the whole area reaches them, whichever descriptor changes; the room left is
      // less than they need.
      {"descriptors", 0, 44000, 2},
      {"free places", 44000, INT64_MAX, 0},
  };
  for (const auto& [holes, begin, end, room] : cases) {
    const std::string disk = folder.makeFolder(holes);
    const auto failed = onAlmostFullDisk(disk, [&, begin = begin, end = end, room = room] {
      StatusCondition opened;
      // Room for two studies, so storing a third one evicts the oldest.
      DcmQRIndexHandle index(disk, 2, -1, opened);
      for (const auto& [study, instance] :
           {std::pair("1.1", "2.1"), {"1.1", "2.2"}, {"1.1", "2.3"}, {"1.2", "2.4"}}) {
        test::storeObject(index, {{tag::StudyInstanceUID, study}, {tag::SOPInstanceUID, instance}});
      }
      // Two free places between the records; the study behind them is the oldest.
      fs::remove(RawIndex(disk).records[1].fileName);
      fs::remove(RawIndex(disk).records[2].fileName);
      if (index.DB_pruneInvalidRecords().bad()) return std::string("no index to begin with");
      if (std::string wrong = prepareEviction(index, disk, "1.3", "2.5"); !wrong.empty()) {
        return wrong;
      }
      if (punchZeroPages(index.indexFilePath().str(), begin, end) == 0)
        return std::string("no hole");
      if (!fillDisk(disk, room)) return std::string("no room to fill");
      // The room of the evicted files would otherwise hide the holes.
      index.enableQuotaSystem(false);

      // When refused, both remaining images are still there. With room, 2.5 takes the first free
      // place and 2.4 goes with its study.
      return storeWithoutAndWithRoom(index, disk, {"2.1", "2.4"}, {"2.1", "2.5"});
    });
    if (!failed) GTEST_SKIP() << "no disk of our own";
    EXPECT_EQ(*failed, "") << holes;
  }
}

TEST_F(Store, AFullDiskTakesNoRecordAwayThatEndsInAHole) {
  // A reviewed record with few values ends in zeros. Where the place behind it is free, a sparse
  // copy leaves the page across both as a hole, and clearing the record needs room again.
  const struct {
    const char* store;
    const char* study;
    const char* instance;
    std::vector<std::string> stored;
  } cases[] = {
      {"a new study evicts it", "1.3", "2.7", {"2.7", "2.1", "2.2", "2.3", "2.4"}},
      {"a new copy replaces it", "1.2", "2.5", {"2.5", "2.1", "2.2", "2.3", "2.4"}},
  };
  for (const auto& [name, study, instance, stored] : cases) {
    const std::string disk = folder.makeFolder(name);
    const auto failed = onAlmostFullDisk(disk, [&, study = study, instance = instance] {
      StatusCondition opened;
      DcmQRIndexHandle index(disk, 2, -1, opened);
      // The list gives the places: 2.0 is record 0, 2.5 of study 1.2 is record 5, and 2.6 is
      // record 6 behind it.
      for (const auto& [studyUid, instanceUid] : {std::pair("1.1", "2.0"),
                                                  {"1.1", "2.1"},
                                                  {"1.1", "2.2"},
                                                  {"1.1", "2.3"},
                                                  {"1.1", "2.4"},
                                                  {"1.2", "2.5"},
                                                  {"1.1", "2.6"}}) {
        test::storeObject(index,
                          {{tag::StudyInstanceUID, studyUid}, {tag::SOPInstanceUID, instanceUid}});
      }
      // The first place is the free one that the store takes; the one behind study 1.2 is free.
      fs::remove(RawIndex(disk).records[0].fileName);
      fs::remove(RawIndex(disk).records[6].fileName);
      if (index.DB_pruneInvalidRecords().bad() || index.DB_instanceReviewed(5).bad()) {
        return std::string("no index to begin with");
      }
      if (std::string wrong = prepareEviction(index, disk, study, instance); !wrong.empty()) {
        return wrong;
      }
      // Starts at the record to be taken away, so the holes lie in it or behind it and the earlier
      // records stay untouched.
      if (punchZeroPages(index.indexFilePath().str(), recordOffset(5), INT64_MAX) == 0)
        return std::string("no hole");
      if (!fillDisk(disk, 0)) return std::string("no room to fill");

      // The refused store must keep 2.5, which it would have removed. With room, the new image
      // goes to place 0 and the old 2.5 is gone in both cases.
      return storeWithoutAndWithRoom(index, disk, {"2.1", "2.2", "2.3", "2.4", "2.5"}, stored);
    });
    if (!failed) GTEST_SKIP() << "no disk of our own";
    EXPECT_EQ(*failed, "") << name;
  }
}

TEST_F(Store, AnIndexThatCannotBeReadIsNotTakenForAnEmptyOne) {
  // A FIFO exists and can be opened, but there is no position in it to read from. Taking that
  // failure for an empty file would start a new index over one that may hold records.
  ASSERT_EQ(::mkfifo(folder.path("index.dat").c_str(), 0600), 0);
  open();
  EXPECT_EQ(store("1.1", "2.1"), outOfResources);
  EXPECT_EQ(handle->DB_pruneInvalidRecords(), DcmQRIndexDatabaseError);

  DcmDataset request;
  test::putAttributes(request, {{tag::QueryRetrieveLevel, "STUDY"}});
  DcmQRDatabaseStatus status;
  EXPECT_EQ(
      handle->DB_startFindRequest(uid::FINDStudyRootQueryRetrieveInformationModel, request, status),
      DcmQRIndexDatabaseError);
  EXPECT_EQ(status.status(), unableToProcess);
}

TEST_F(Store, ManyProcessesAtOnceLoseNothing) {
  std::vector<pid_t> children;
  for (int child = 0; child < 8; ++child) {
    // All eight run side by side; waiting starts after the last one was launched.
    children.push_back(storeInChild(child, 50));
  }
  for (const pid_t child : children) {
    int status = -1;
    ::waitpid(child, &status, 0);
    // Zero means that the child ended by itself and that its 50 stores succeeded. Death by a
    // signal gives another value.
    EXPECT_EQ(status, 0);
  }
  const RawIndex index(folder.path());
  // 8 * 50 images; one lost update would show as a missing record or as a wrong sum.
  EXPECT_EQ(index.records.size(), 400U);
  EXPECT_EQ(folder.list().size(), 401U);
  EXPECT_TRUE(index.isConsistent());
}

TEST_F(Store, GoesOnAfterAWriterWasKilled) {
  open();
  for (int round = 0; round < 20; ++round) {
    // The count is far more than the child can store before it is killed. The delay grows from 0
    // to 9.5 ms over the rounds, so the kill falls into different phases of its work.
    const pid_t child = storeInChild(round, 100000);
    ::usleep(static_cast<useconds_t>(500 * round));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string instance = concat("3.", round).str();
    // The lock of a killed process goes with its descriptors, so this store must neither hang nor
    // fail on what the child left half done.
    ASSERT_EQ(store("1.9", instance), success);
    ASSERT_THAT(RawIndex(folder.path()).instanceUids(), ::testing::Contains(instance));
  }

  const std::string path = folder.path("index.dat");
  const size_t whole = RawIndex(folder.path()).records.size();
  // Cuts one byte off the last record, as a write that broke off would leave it.
  fs::resize_file(path, fs::file_size(path) - 1);
  EXPECT_EQ(store("1.9", "4.1"), success);
  // The incomplete record does not count and the new one takes its place, so the number is the
  // same as before the cut.
  EXPECT_EQ(RawIndex(folder.path()).records.size(), whole);
}

TEST_F(Store, ReadsAnIndexWithoutTerminatorsWithinItsFields) {
  // The descriptors and one record, filled with letters: no text in it ends with a zero, and each
  // stored length reads as 0x41414141.
  folder.write("index.dat", std::string(44000 + 4344, 'A'));
  DcmQRIndexRecord record;
  ASSERT_GOOD(open().DB_readRecord(0, record));
  // Reading the field as a C string shows that a terminator follows its 256 characters in memory,
  // although the file has none.
  EXPECT_EQ(std::string(record.fileNameField.data()), std::string(256, 'A'));
  EXPECT_EQ(record.value(tag::ContentLabel), std::string(16, 'A'));
  // The absurd length from the file is held to the size of the slot.
  EXPECT_EQ(record.slots.back().length, 16);
}

}  // namespace
}  // namespace zolpren
