#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "support/base/plain_string.h"

namespace zolpren {

uint32_t currentProcessId();

/// Lets a write to a closed pipe, or beyond the limit on file sizes, fail instead of ending the
/// process. The children of `spawnProcess` do not inherit this.
void ignoreWriteSignals();

/// The next byte of the standard input, and no more of it; nothing at its end or on failure.
std::optional<char> readStandardInputByte();

/// Makes the standard error go where the standard output goes; a failure leaves its `errno`.
[[nodiscard]] bool redirectStandardErrorToOutput();

/// The number under which a child finds `SpawnOptions::inherited`.
inline constexpr int kInheritedDescriptor = 3;

struct SpawnOptions {
  /// The child gets a process session of its own and the null device for its standard streams, so
  /// that it outlives the terminal and holds none of the caller's pipes.
  bool detached = false;
  /// Becomes the child's standard input.
  int standardInput = -1;
  /// The only descriptor beyond the standard streams that the child gets.
  int inherited = -1;
};

/// Starts `arguments[0]`, searched in PATH when it has no separator, with exactly these arguments:
/// no shell sees them. Returns the child's process id without waiting for it, or nothing, with the
/// reason in `errno`.
std::optional<int> spawnProcess(std::span<const PlainString> arguments,
                                const SpawnOptions& options = {});

/// Collects those children of `spawnProcess` that have ended, so that they do not linger as
/// zombies, and returns how many still run. Every start does this too.
size_t reapFinishedChildren();

}  // namespace zolpren
