/*
 * Plain TCP puts no layer of its own above the socket, so the handshakes succeed without
 * exchanging a byte, and reads, writes, waits and closing go straight to the helpers of the base
 * class, which keep the read deadline and the write time-out.
 */
#include "net/transport/plain_socket_connection.h"

#include <ostream>

namespace zolpren {

TransportStatus DcmPlainSocketConnection::acceptHandshake() { return TransportStatus::success; }

TransportStatus DcmPlainSocketConnection::connectHandshake() { return TransportStatus::success; }

// No ciphers exist here, so any list, even none, is accepted and nothing changes.
TransportStatus DcmPlainSocketConnection::renegotiateCiphers(
    std::optional<std::string_view> /*cipherSuites*/) {
  return TransportStatus::success;
}

int32_t DcmPlainSocketConnection::readBytes(std::span<std::byte> buffer) {
  return receiveFromSocket(buffer);
}

int32_t DcmPlainSocketConnection::writeBytes(std::span<const std::byte> bytes) {
  return sendToSocket(bytes);
}

int32_t DcmPlainSocketConnection::writeGathered(std::span<const std::byte> head,
                                                std::span<const std::byte> body) {
  return sendToSocket(head, body);
}

void DcmPlainSocketConnection::closeConnection() { closeSocket(); }

uint32_t DcmPlainSocketConnection::peerCertificateLength() const { return 0; }

uint32_t DcmPlainSocketConnection::copyPeerCertificate(std::span<std::byte> /*buffer*/) const {
  return 0;
}

// Nothing is buffered above the socket, so its own state is the whole answer.
bool DcmPlainSocketConnection::isDataAvailable(int32_t seconds) {
  return isSocketReadable(seconds);
}

bool DcmPlainSocketConnection::isPlainConnection() const { return true; }

void DcmPlainSocketConnection::printParameters(std::ostream& out) const {
  out << "Transport connection: TCP/IP, unencrypted.\n" << std::flush;
}

}  // namespace zolpren
