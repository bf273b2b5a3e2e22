#pragma once

#include <string_view>

#include "net/transport/socket.h"
#include "support/base/status.h"

/// Serving each accepted connection in a process of its own: a fresh copy of the program, which
/// finds the number of its socket on standard input, in decimal and ended by a NUL. The settings
/// here are made once, before a network is opened.
namespace zolpren {

/// The first argument of a child, before those of its parent.
inline constexpr std::string_view kForkedChildOption = "--forked-child";

/// From now on accepted connections go to children started with this command line, which is
/// copied. A count of 0 ends that.
void DUL_requestForkOnAccept(int argumentCount, const char* const* arguments);

/// What a child calls first: reads the socket's number into `dulExternalSocket` and marks this
/// process as a child. Fails with `DulCondChildProcessError`.
StatusCondition DUL_adoptParentConnection();

/// A child neither listens nor hands its connection on.
bool DUL_isForkedChild();
void DUL_markForkedChild();

bool handsOverConnections();

/// Gives `DulCondChildProcessStarted` or `DulCondChildProcessError`. Either way the socket is
/// closed in this process.
StatusCondition handOverToChild(Socket connection);

/// Keeps children that have ended from lingering. The accepting calls do this by themselves.
void collectServedChildren();

}  // namespace zolpren
