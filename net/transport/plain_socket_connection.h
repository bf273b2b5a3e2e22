/*
 * Declares the connection that fills in each pure virtual of the base class with the bare socket
 * operation, or with a fixed answer where only encryption would have something to do.
 */
#pragma once

#include "net/transport/socket_connection.h"

namespace zolpren {

/// An unencrypted TCP connection.
class DcmPlainSocketConnection : public DcmSocketConnection {
 public:
  using DcmSocketConnection::DcmSocketConnection;

  TransportStatus acceptHandshake() override;
  TransportStatus connectHandshake() override;
  TransportStatus renegotiateCiphers(std::optional<std::string_view> cipherSuites) override;
  int32_t readBytes(std::span<std::byte> buffer) override;
  int32_t writeBytes(std::span<const std::byte> bytes) override;
  // Replaces the default, which writes the head alone, with one send of both pieces.
  int32_t writeGathered(std::span<const std::byte> head, std::span<const std::byte> body) override;
  void closeConnection() override;
  uint32_t peerCertificateLength() const override;
  uint32_t copyPeerCertificate(std::span<std::byte> buffer) const override;
  bool isDataAvailable(int32_t seconds) override;
  // True lets `selectReadable` poll all the sockets together.
  bool isPlainConnection() const override;
  void printParameters(std::ostream& out) const override;
};

}  // namespace zolpren
