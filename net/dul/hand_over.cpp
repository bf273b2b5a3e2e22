/*
 * Passes an accepted connection to a freshly spawned copy of the program. The parent keeps the
 * child's command line, writes the descriptor number into a pipe and spawns with that pipe as
 * standard input. The child reads the number back into `dulExternalSocket` and sets a flag that
 * stops it from handing connections on in turn. Command line and flag are plain process-wide
 * variables without a lock.
 */
#include "net/dul/hand_over.h"

#include <cerrno>
#include <vector>

#include "net/conditions.h"
#include "net/options.h"
#include "support/base/buffer.h"
#include "support/platform/file.h"
#include "support/platform/process.h"
#include "support/text/format.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

constinit bool forkedChild = false;
constinit std::vector<PlainString> childCommandLine;

StatusCondition childError(const auto&... pieces) {
  return StatusCondition::compose(DulCondChildProcessError, concat(pieces...));
}

/// The number is written while we still hold the reading end, so the write cannot raise SIGPIPE.
StatusCondition makeChildInput(File& input) {
  std::optional<Pipe> pipe = openPipe();
  if (!pipe) return childError("Error ", errno, " while creating anonymous pipe");
  input = std::move(pipe->readingEnd);
  const PlainString number = concat(kInheritedDescriptor);
  // The extra byte is the NUL that `c_str()` guarantees. `readSocketNumber` accepts the digits
  // only once it has seen it.
  if (!pipe->writingEnd.write(bytesOf({number.c_str(), number.length() + size_t{1}}))) {
    return childError("error while writing to anonymous pipe");
  }
  return StatusNormal;
}

/// Reads byte by byte, so that nothing behind the NUL is taken.
std::optional<int32_t> readSocketNumber() {
  constexpr uint32_t kMostDigits = 10;
  PlainString digits;
  // Up to eleven bytes are read, which leaves room for ten digits, as in 2147483647, and the NUL.
  // An eleventh byte that is no NUL ends the loop without a number.
  while (digits.length() <= kMostDigits) {
    const std::optional<char> next = readStandardInputByte();
    if (!next) break;
    if (*next == '\0') return parseWholeInteger<int32_t>(digits);
    digits += *next;
  }
  return std::nullopt;
}

}  // namespace

void DUL_requestForkOnAccept(int argumentCount, const char* const* arguments) {
  childCommandLine.clear();
  if (argumentCount <= 0 || !arguments) return;
  childCommandLine.assign(arguments, arguments + argumentCount);
  // The program name has to stay in front: `prog -v` becomes `prog --forked-child -v`. The count
  // check above guarantees that `begin() + 1` exists.
  childCommandLine.insert(childCommandLine.begin() + 1, kForkedChildOption);
}

StatusCondition DUL_adoptParentConnection() {
  const auto socket = readSocketNumber();
  if (!socket || *socket <= 0) return childError("error while reading from anonymous pipe");
  dulExternalSocket.set(*socket);
  DUL_markForkedChild();
  return StatusNormal;
}

bool DUL_isForkedChild() { return forkedChild; }

void DUL_markForkedChild() { forkedChild = true; }

bool handsOverConnections() { return !childCommandLine.empty() && !forkedChild; }

StatusCondition handOverToChild(Socket connection) {
  File input;
  RETURN_IF_BAD(makeChildInput(input));
  const auto child = spawnProcess(childCommandLine, {.standardInput = input.descriptor(),
                                                     .inherited = connection.descriptor()});
  if (!child) return childError("CreateProcess failed: (", errno, ")");
  return StatusCondition::compose(DulCondChildProcessStarted,
                                  concat("new child process started with pid ", *child,
                                         ", socketHandle ", kInheritedDescriptor));
}

void collectServedChildren() {
  if (handsOverConnections()) reapFinishedChildren();
}

}  // namespace zolpren
