#pragma once

#include <string_view>

#include "security/sign/crypto_library.h"
#include "support/base/status.h"

/// Filling a store of trusted certificates. A null store, or one that refuses the kind of source,
/// gives `SigCondLibraryCallFailed`; a source that is refused gives `SigCondFileNotReadable`.
namespace zolpren {

StatusCondition trustCertificateFile(X509_STORE* store, std::string_view fileName,
                                     CryptoFileFormat format);

/// The files must bear their hashed names (see `openssl rehash`). They are read only when a
/// certificate is checked, so a folder that does not exist is no failure here.
StatusCondition trustCertificateFolder(X509_STORE* store, std::string_view folderName,
                                       CryptoFileFormat format);

}  // namespace zolpren
