#pragma once

#include <cerrno>

#include "support/base/plain_string.h"

namespace zolpren {

/// The system's message for an error number, by default the calling thread's last one.
PlainString systemErrorText(int number = errno);

/// Repeats a system call for as long as a signal interrupts it.
template <typename Call>
auto retryOnInterrupt(Call call) {
  auto result = call();
  while (result == -1 && errno == EINTR) {
    result = call();
  }
  return result;
}

}  // namespace zolpren
