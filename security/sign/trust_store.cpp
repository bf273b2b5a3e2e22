/*
 * Adds files and folders of certificates to an OpenSSL `X509_STORE`. The two public functions
 * differ only in the lookup method and command that they pass to `addSource`, which attaches the
 * lookup to the store and then hands it the name and format.
 */
#include "security/sign/trust_store.h"

#include <openssl/x509_vfy.h>

#include "security/sign/conditions.h"
#include "support/base/plain_string.h"

namespace zolpren {
namespace {

StatusCondition addSource(X509_STORE* store, X509_LOOKUP_METHOD* method, int command,
                          const PlainString& name, CryptoFileFormat format) {
  // The store owns the lookup, so it is not freed here.
  X509_LOOKUP* lookup = store ? X509_STORE_add_lookup(store, method) : nullptr;
  if (!lookup) return SigCondLibraryCallFailed;
  const int added =
      X509_LOOKUP_ctrl(lookup, command, name.c_str(), libraryFileType(format), nullptr);
  // OpenSSL may answer with a negative number as well as 0, so only a positive result counts as
  // success.
  return added > 0 ? StatusNormal : SigCondFileNotReadable;
}

}  // namespace

StatusCondition trustCertificateFile(X509_STORE* store, std::string_view fileName,
                                     CryptoFileFormat format) {
  return addSource(store, X509_LOOKUP_file(), X509_L_FILE_LOAD, fileName, format);
}

StatusCondition trustCertificateFolder(X509_STORE* store, std::string_view folderName,
                                       CryptoFileFormat format) {
  return addSource(store, X509_LOOKUP_hash_dir(), X509_L_ADD_DIR, folderName, format);
}

}  // namespace zolpren
