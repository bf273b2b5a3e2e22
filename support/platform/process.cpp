#include "support/platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "support/platform/locks.h"
#include "support/platform/system_error.h"

namespace zolpren {
namespace {

constexpr const char* kNullDevice = "/dev/null";
constexpr int kWriteSignals[] = {SIGPIPE, SIGXFSZ};

constinit Mutex childrenMutex;
constinit std::vector<pid_t> children;

/// What the child has to do between its creation and the start of the program.
class SpawnPlan {
 public:
  explicit SpawnPlan(const SpawnOptions& options) {
    note(::posix_spawn_file_actions_init(&actions_));
    note(::posix_spawnattr_init(&attributes_));
    planDescriptors(options);

    sigset_t noSignals;
    ::sigemptyset(&noSignals);
    note(::posix_spawnattr_setsigmask(&attributes_, &noSignals));
    sigset_t restored = noSignals;
    for (const int signal : kWriteSignals)
      ::sigaddset(&restored, signal);
    note(::posix_spawnattr_setsigdefault(&attributes_, &restored));
    const int flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                      (options.detached ? POSIX_SPAWN_SETSID : 0);
    note(::posix_spawnattr_setflags(&attributes_, static_cast<short>(flags)));
  }
  SpawnPlan(const SpawnPlan&) = delete;
  SpawnPlan& operator=(const SpawnPlan&) = delete;
  ~SpawnPlan() {
    ::posix_spawnattr_destroy(&attributes_);
    ::posix_spawn_file_actions_destroy(&actions_);
  }

  /// Returns 0 or an error number.
  int start(char* const* arguments, pid_t& child) const {
    if (error_ != 0) return error_;
    return ::posix_spawnp(&child, arguments[0], &actions_, &attributes_, arguments, environ);
  }

 private:
  void planDescriptors(const SpawnOptions& options) {
    if (options.standardInput >= 0) {
      note(::posix_spawn_file_actions_adddup2(&actions_, options.standardInput, STDIN_FILENO));
    } else if (options.detached) {
      openNullDevice(STDIN_FILENO);
    }
    if (options.detached) {
      openNullDevice(STDOUT_FILENO);
      openNullDevice(STDERR_FILENO);
    }
    int firstClosed = kInheritedDescriptor;
    if (options.inherited >= 0) {
      note(::posix_spawn_file_actions_adddup2(&actions_, options.inherited, kInheritedDescriptor));
      ++firstClosed;
    }
    note(::posix_spawn_file_actions_addclosefrom_np(&actions_, firstClosed));
  }

  void openNullDevice(int descriptor) {
    note(::posix_spawn_file_actions_addopen(&actions_, descriptor, kNullDevice, O_RDWR, 0));
  }

  void note(int result) {
    if (error_ == 0) error_ = result;
  }

  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
  int error_ = 0;
};

}  // namespace

uint32_t currentProcessId() { return static_cast<uint32_t>(::getpid()); }

void ignoreWriteSignals() {
  for (const int signal : kWriteSignals)
    std::signal(signal, SIG_IGN);
}

std::optional<char> readStandardInputByte() {
  char next = 0;
  if (retryOnInterrupt([&next] { return ::read(STDIN_FILENO, &next, 1); }) != 1)
    return std::nullopt;
  return next;
}

bool redirectStandardErrorToOutput() { return ::dup2(STDOUT_FILENO, STDERR_FILENO) >= 0; }

std::optional<int> spawnProcess(std::span<const PlainString> arguments,
                                const SpawnOptions& options) {
  reapFinishedChildren();

  std::vector<char*> pointers;
  for (const PlainString& argument : arguments) {
    pointers.push_back(const_cast<char*>(argument.c_str()));
  }
  pointers.push_back(nullptr);

  pid_t child = 0;
  const int error = arguments.empty() ? EINVAL : SpawnPlan(options).start(pointers.data(), child);
  if (error != 0) {
    errno = error;
    return std::nullopt;
  }
  const MutexGuard guard(childrenMutex);
  children.push_back(child);
  return child;
}

size_t reapFinishedChildren() {
  const MutexGuard guard(childrenMutex);
  std::erase_if(children, [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
  return children.size();
}

}  // namespace zolpren
