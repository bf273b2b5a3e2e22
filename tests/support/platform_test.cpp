/*
 * Tests the wrappers around operating system services: locks, thread-local values, console
 * streams, file locks and replacement, directories and child processes. Two helpers carry the
 * parts that need a second party, one by running a piece of work on another thread and one by
 * waiting until child processes are gone. The file tests work on real files in temporary folders,
 * and the checks look at what is left on disk.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/base/buffer.h"
#include "support/platform/directory.h"
#include "support/platform/file_replacement.h"
#include "support/platform/process.h"
#include "support/platform/removal_beneath.h"
#include "support/platform/threads.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// The thread only borrows the work through a pointer. That holds because the join comes before the
// return, which also makes the result readable without a lock.
int onAnotherThread(const std::function<int()>& work) {
  struct Thread : WorkerThread {
    void run() override { result = (*task)(); }
    const std::function<int()>* task = nullptr;
    int result = 0;
  } thread;
  thread.task = &work;
  EXPECT_EQ(thread.start(), 0);
  EXPECT_EQ(thread.join(), 0);
  return thread.result;
}

// Asks again every millisecond until no child is reported any more, so it would also wait for
// children that another part of the test had started.
void waitForChildren() {
  while (reapFinishedChildren() > 0) {
    ::usleep(1000);
  }
}

TEST(Locks, AMutexIsRecursiveForItsHolderOnly) {
  Mutex mutex;
  // Gives the mutex back at once, so a successful try leaves no trace.
  const auto borrow = [&] { return mutex.trylock() == 0 ? mutex.unlock() : kLockBusy; };
  {
    const MutexGuard outer(mutex);
    { const MutexGuard inner(mutex); }
    // The inner guard is gone but the outer one is not: one unlock must not free a mutex that was
    // locked twice.
    EXPECT_EQ(onAnotherThread(borrow), kLockBusy);
  }
  EXPECT_EQ(onAnotherThread(borrow), 0);
}

TEST(Locks, AReadWriteLockSurvivesAnUnlockTooMany) {
  ReadWriteLock lock;
  // Nobody holds the lock yet, so the call is refused, and the checks that follow need the lock's
  // state to be intact.
  EXPECT_EQ(lock.unlock(), EPERM);
  {
    const ReadGuard first(lock);
    const ReadGuard second(lock);
    EXPECT_EQ(lock.trywrlock(), kLockBusy);
  }
  const WriteGuard writer(lock);
  EXPECT_EQ(onAnotherThread([&] { return lock.tryrdlock(); }), kLockBusy);
}

TEST(Locks, ASemaphoreStaysWithinItsCount) {
  // Starts full with a count of 1, which is also the upper limit; a post is possible only after a
  // wait.
  CountingSemaphore semaphore(1);
  EXPECT_EQ(semaphore.post(), EOVERFLOW);
  EXPECT_EQ(semaphore.wait(), 0);
  EXPECT_EQ(semaphore.trywait(), kLockBusy);
  EXPECT_EQ(semaphore.post(), 0);
  EXPECT_EQ(semaphore.trywait(), 0);
}

TEST(ThreadLocalSlot, HoldsAValueForEachThread) {
  ThreadLocalSlot slot;
  ASSERT_EQ(slot.set(&slot), 0);
  // Starts with a value other than null, so that the null seen below must have been written by the
  // other thread's read.
  void* seen = &slot;
  EXPECT_EQ(onAnotherThread([&] { return slot.get(seen); }), 0);
  EXPECT_EQ(seen, nullptr);
  slot.get(seen);
  EXPECT_EQ(seen, &slot);
}

TEST(ConsoleStreams, SendErrorsToTheOutputWhileMerged) {
  const test::CapturedConsole console;
  ConsoleStreams::shared().mergeErrorIntoOutput();
  printErrorLine("merged ", 1);
  ConsoleStreams::shared().separateErrorFromOutput();
  // Set directly before the call, because any library call in between could change errno.
  errno = ENOENT;
  printLastSystemError("apart");
  EXPECT_EQ(console.output(), "merged 1\n");
  EXPECT_EQ(console.errors(), "apart: No such file or directory\n");
}

TEST(FileLock, HoldsOffAnotherProcess) {
  const test::TemporaryFolder folder;
  const std::string path = folder.write("shared", "");
  const File file = File::open(path, O_WRONLY | O_APPEND);
  EXPECT_EQ(flockEmulation(file.descriptor(), FileLockOperation{5}), -1);
  ASSERT_EQ(flockEmulation(file.descriptor(), FileLockOperation::exclusive), 0);

  const pid_t child = ::fork();
  if (child == 0) {
    // The child opens the file anew instead of using the inherited descriptor, so that its lock is
    // separate from the parent's. Its shared lock has to wait for the exclusive one, and both
    // sides append, so the order of the text shows who wrote first.
    const File own = File::open(path, O_WRONLY | O_APPEND);
    const bool locked = flockEmulation(own.descriptor(), FileLockOperation::shared) == 0;
    ::_exit(locked && own.write(bytesOf("child")) ? 0 : 1);
  }
  ::usleep(100'000);  // Time for a child that does not wait to get ahead.
  EXPECT_TRUE(file.write(bytesOf("parent ")));
  EXPECT_EQ(flockEmulation(file.descriptor(), FileLockOperation::unlock), 0);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(test::readFile(path), "parent child");
}

TEST(FileReplacement, TouchesTheTargetOnlyOnCommit) {
  const test::TemporaryFolder folder;
  const std::string target = folder.write("target", "old");
  fs::permissions(target, fs::perms{0640});
  fs::create_symlink("target", folder.path("link"));

  // The temporary object ends with the statement, without a commit, so what it wrote is dropped.
  EXPECT_TRUE(FileReplacement(target).file().write(bytesOf("abandoned")));
  EXPECT_EQ(test::readFile(target), "old");

  // Goes through the link: the file behind it gets the new contents and keeps its mode 0640, the
  // link stays, and no helper file is left in the folder.
  FileReplacement replacement(folder.path("link"));
  EXPECT_TRUE(replacement.file().write(bytesOf("new")) && replacement.commit());
  EXPECT_EQ(test::readFile(target), "new");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms{0640});
  EXPECT_THAT(folder.list(), ElementsAre("link", "target"));

  const std::string reserved = folder.write("reserved", "");
  EXPECT_TRUE(FileReplacement(reserved).file().write(bytesOf("abandoned")));
  EXPECT_EQ(fs::file_size(reserved), 0U);

  EXPECT_FALSE(FileReplacement(folder.path("absent/file")).commit());
  // The device /dev/full answers each write with "no space left", so the failure shows at the
  // write, before any commit.
  EXPECT_FALSE(FileReplacement("/dev/full").file().write(bytesOf("no room")));
}

TEST(Directory, RenamingCanRefuseToReplace) {
  const test::TemporaryFolder folder;
  const std::string from = folder.write("from", "new");
  // The refused rename leaves the source in place, and the next one moves it.
  EXPECT_FALSE(renameWithoutReplacing(from, folder.write("taken", "old")));
  EXPECT_TRUE(renameWithoutReplacing(from, folder.path("free")));
  // Here "*.*" also matches names without a dot.
  EXPECT_THAT(listDirectory(folder.path(), "*.*"), ElementsAre("free", "taken"));
}

TEST(Directory, RemovesBeneathAFolderWithoutFollowingALink) {
  const test::TemporaryFolder outside;
  const std::string foreign = outside.write("file", "precious");
  const test::TemporaryFolder folder;
  const std::string spared = folder.write("spared", "");
  folder.write("sub/file", "");
  fs::create_directory_symlink(outside.path(), folder.path("away"));
  fs::create_directory_symlink(folder.path("sub"), folder.path("near"));
  fs::create_symlink(foreign, folder.path("link"));
  const File root = File::open(folder.path(), O_PATH | O_DIRECTORY);
  // A link is refused even when it leads back into the folder, as "near" does, and ".." is refused
  // even when the path would end inside. Empty and "." components do no harm. One file is spared
  // by its identity, not by its name.
  const struct {
    const char* path;
    RemovalBeneath result;
  } cases[] = {
      {"away/file", RemovalBeneath::symbolicLink}, {"near/file", RemovalBeneath::symbolicLink},
      {"link", RemovalBeneath::symbolicLink},      {"sub/../spared", RemovalBeneath::outside},
      {"sub", RemovalBeneath::noRegularFile},      {"spared/file", RemovalBeneath::noRegularFile},
      {"spared", RemovalBeneath::spared},          {"absent", RemovalBeneath::failed},
      {".//sub/./file", RemovalBeneath::removed},
  };
  for (const auto& [path, result] : cases) {
    EXPECT_EQ(removeRegularFileBeneath(root, path, File::open(spared, O_RDONLY).identity()), result)
        << path;
  }
  EXPECT_THAT(folder.list(), ElementsAre("away", "link", "near", "spared", "sub"));
  EXPECT_THAT(folder.list("sub"), ::testing::IsEmpty());
  EXPECT_EQ(test::readFile(foreign), "precious");
}

TEST(Process, GetsItsArgumentsAndNoOtherDescriptors) {
  const test::TemporaryFolder folder;
  const File report = File::open(folder.path("report"), O_WRONLY | O_CREAT);
  // A duplicate at 40 or the next free number above it, made without the close-on-exec flag, so it
  // would reach the child unless the spawn closes it.
  const File leaky(::fcntl(report.descriptor(), F_DUPFD, 40));
  // The last argument becomes $0 and must arrive unchanged, with its blank, semicolon and dollar
  // sign. The script writes to descriptor 3, where the inherited file appears. For a closed
  // descriptor 40 readlink prints nothing, so only two fields come out.
  const PlainString arguments[] = {
      "sh", "-c", "printf '%s|' \"$0\" $(readlink /proc/$$/fd/0 /proc/$$/fd/40) >&3", "a b;$c"};

  ASSERT_TRUE(spawnProcess(arguments, {.detached = true, .inherited = report.descriptor()}));
  // The child runs detached, so its report is complete only after this wait.
  waitForChildren();
  EXPECT_EQ(test::readFile(folder.path("report")), "a b;$c|/dev/null|");

  const PlainString absent[] = {folder.path("absent")};
  // A program that cannot be started is reported to the caller, not only by the exit code of a
  // child.
  EXPECT_FALSE(spawnProcess(absent));
}

}  // namespace
}  // namespace zolpren
