#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "security/sign/algorithm.h"
#include "security/sign/crypto_library.h"
#include "support/base/plain_string.h"
#include "support/base/status.h"

namespace zolpren {

class SigCertificate;

/// A private key, or none.
class SigPrivateKey {
 public:
  virtual ~SigPrivateKey() = default;

  /// For the encrypted PEM files that are loaded afterwards. The empty password is one too; while
  /// there is none, the library asks on the terminal.
  void setPassword(std::string_view password) { password_ = PlainString(password); }
  void clearPassword() { password_.reset(); }

  /// Every failure, a wrong password included, is `SigCondFileNotReadable` and leaves no key.
  StatusCondition loadFile(std::string_view fileName, CryptoFileFormat format);

  SigKeyType keyType() const { return keyTypeOf(key_.get()); }

  /// What signs with this key; null unless it is RSA or DSA.
  std::unique_ptr<SigAlgorithm> makeAlgorithm() const { return makeAlgorithmForKey(key_.get()); }

  /// Whether this is the private half of the certificate's key; false when either is missing.
  bool fitsCertificate(const SigCertificate& certificate) const;

  /// The library's `pem_password_cb`. `password` points to a `PlainString`, of which at most `size`
  /// characters are copied, unterminated. Returns their number, or -1 for null.
  static int passwordCallback(char* buffer, int size, int forWriting, void* password);

 private:
  std::optional<PlainString> password_;
  CryptoPtr<EVP_PKEY> key_;
};

}  // namespace zolpren
