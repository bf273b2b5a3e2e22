/*
 * Lets the TLS library read and write through a `DcmSocketConnection` by way of a custom BIO.
 * `makeSocketChannel` stores the connection's address in the BIO, and the callbacks fetch it from
 * there. They turn the outcome of each socket call into BIO flags, from which the library learns
 * whether to repeat, fail or end.
 */
#include "security/tls/socket_channel.h"

#include <openssl/bio.h>

#include <cerrno>
#include <span>

#include "net/transport/socket_connection.h"

namespace zolpren {
namespace {

DcmSocketConnection& connectionOf(BIO* channel) {
  return *static_cast<DcmSocketConnection*>(BIO_get_data(channel));
}

// Must directly follow the transfer, while `errno` still belongs to it.
bool mayBeRepeated(int32_t result) { return result < 0 && (errno == EAGAIN || errno == EINTR); }

int receive(BIO* channel, char* buffer, int size) {
  BIO_clear_retry_flags(channel);
  const int32_t count = connectionOf(channel).receiveFromSocket(
      std::as_writable_bytes(std::span(buffer, static_cast<size_t>(size))));
  if (mayBeRepeated(count)) BIO_set_retry_read(channel);
  // Records the end of the stream, so that `control` can tell the library that the peer closed, as
  // opposed to an error.
  if (count == 0) BIO_set_flags(channel, BIO_FLAGS_IN_EOF);
  return count;
}

int send(BIO* channel, const char* bytes, int size) {
  BIO_clear_retry_flags(channel);
  const int32_t count = connectionOf(channel).sendToSocket(
      std::as_bytes(std::span(bytes, static_cast<size_t>(size))));
  if (mayBeRepeated(count)) BIO_set_retry_write(channel);
  return count;
}

long control(BIO* channel, int command, long /*number*/, void* /*pointer*/) {
  switch (command) {
    // Nothing is buffered here, yet flushing must report success, or the library would treat its
    // handshake as failed.
    case BIO_CTRL_FLUSH: return 1;
    case BIO_CTRL_EOF: return BIO_test_flags(channel, BIO_FLAGS_IN_EOF) != 0 ? 1 : 0;
    default: return 0;
  }
}

BIO_METHOD* makeMethod() {
  BIO_METHOD* method = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "connection");
  if (!method) return nullptr;
  BIO_meth_set_read(method, receive);
  BIO_meth_set_write(method, send);
  BIO_meth_set_ctrl(method, control);
  return method;
}

}  // namespace

CryptoPtr<BIO> makeSocketChannel(DcmSocketConnection& connection) {
  // Never freed: a connection may live until the process ends.
  static const BIO_METHOD* const kMethod = makeMethod();
  CryptoPtr<BIO> channel(kMethod ? BIO_new(kMethod) : nullptr);
  if (!channel) return nullptr;
  BIO_set_data(channel.get(), &connection);
  // The library refuses to read or write through a BIO that is not marked as initialised.
  BIO_set_init(channel.get(), 1);
  return channel;
}

}  // namespace zolpren
