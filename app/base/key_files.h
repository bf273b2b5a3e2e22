#pragma once

#include <string_view>

#include "config/viewer_configuration.h"
#include "security/sign/crypto_library.h"
#include "support/text/format.h"
#include "support/util/file_and_text_util.h"

/// Where the configuration says that keys and certificates lie, and in which form.
namespace zolpren {

inline CryptoFileFormat keyFileFormat(const ViewerConfiguration& configuration) {
  return configuration.tlsUsePemFormat() ? CryptoFileFormat::pem : CryptoFileFormat::der;
}

/// The path of a user's private key or certificate.
inline PlainString userKeyPath(const ViewerConfiguration& configuration, std::string_view name) {
  const char* folder = configuration.userKeyDirectory();
  return folder ? concat(folder, kPathSeparator, name) : PlainString(name);
}

}  // namespace zolpren
