/*
 * Translates the names that the TLS standard gives to cipher suites into the names that OpenSSL
 * uses. One constant table holds the pairs; callers walk it by index, from zero up to the count,
 * or search it by standard name. The library is not asked whether it offers a suite, so a name
 * found here may still be passed over in a cipher list.
 */
#include <algorithm>
#include <iterator>

#include "security/tls/secure_transport_layer.h"

namespace zolpren {
namespace {

// Both names are string literals, so the pointers handed out below stay valid until the process
// ends and are not to be freed.
struct CipherSuite {
  const char* tlsName;
  const char* libraryName;
};

// The library's names follow no simple rule, hence a table: `TLS_RSA_WITH_3DES_EDE_CBC_SHA` is
// `DES-CBC3-SHA`. A row's place is its public index, so a row inserted in the middle shifts the
// indices after it.
constexpr CipherSuite kCipherSuites[] = {
    {"TLS_RSA_WITH_NULL_MD5", "NULL-MD5"},
    {"TLS_RSA_WITH_NULL_SHA", "NULL-SHA"},
    {"TLS_RSA_EXPORT_WITH_RC4_40_MD5", "EXP-RC4-MD5"},
    {"TLS_RSA_WITH_RC4_128_MD5", "RC4-MD5"},
    {"TLS_RSA_WITH_RC4_128_SHA", "RC4-SHA"},
    {"TLS_RSA_EXPORT_WITH_RC2_CBC_40_MD5", "EXP-RC2-CBC-MD5"},
    {"TLS_RSA_WITH_IDEA_CBC_SHA", "IDEA-CBC-SHA"},
    {"TLS_RSA_EXPORT_WITH_DES40_CBC_SHA", "EXP-DES-CBC-SHA"},
    {"TLS_RSA_WITH_DES_CBC_SHA", "DES-CBC-SHA"},
    {"TLS_RSA_WITH_3DES_EDE_CBC_SHA", "DES-CBC3-SHA"},
    {"TLS_DH_DSS_EXPORT_WITH_DES40_CBC_SHA", "EXP-DH-DSS-DES-CBC-SHA"},
    {"TLS_DH_DSS_WITH_DES_CBC_SHA", "DH-DSS-DES-CBC-SHA"},
    {"TLS_DH_DSS_WITH_3DES_EDE_CBC_SHA", "DH-DSS-DES-CBC3-SHA"},
    {"TLS_DH_RSA_EXPORT_WITH_DES40_CBC_SHA", "EXP-DH-RSA-DES-CBC-SHA"},
    {"TLS_DH_RSA_WITH_DES_CBC_SHA", "DH-RSA-DES-CBC-SHA"},
    {"TLS_DH_RSA_WITH_3DES_EDE_CBC_SHA", "DH-RSA-DES-CBC3-SHA"},
    {"TLS_DHE_DSS_EXPORT_WITH_DES40_CBC_SHA", "EXP-EDH-DSS-DES-CBC-SHA"},
    {"TLS_DHE_DSS_WITH_DES_CBC_SHA", "EDH-DSS-DES-CBC-SHA"},
    {"TLS_DHE_DSS_WITH_3DES_EDE_CBC_SHA", "EDH-DSS-DES-CBC3-SHA"},
    {"TLS_DHE_RSA_EXPORT_WITH_DES40_CBC_SHA", "EXP-EDH-RSA-DES-CBC-SHA"},
    {"TLS_DHE_RSA_WITH_DES_CBC_SHA", "EDH-RSA-DES-CBC-SHA"},
    {"TLS_DHE_RSA_WITH_3DES_EDE_CBC_SHA", "EDH-RSA-DES-CBC3-SHA"},
    {"TLS_DH_anon_EXPORT_WITH_RC4_40_MD5", "EXP-ADH-RC4-MD5"},
    {"TLS_DH_anon_WITH_RC4_128_MD5", "ADH-RC4-MD5"},
    {"TLS_DH_anon_EXPORT_WITH_DES40_CBC_SHA", "EXP-ADH-DES-CBC-SHA"},
    {"TLS_DH_anon_WITH_DES_CBC_SHA", "ADH-DES-CBC-SHA"},
    {"TLS_DH_anon_WITH_3DES_EDE_CBC_SHA", "ADH-DES-CBC3-SHA"},
    {"TLS_RSA_EXPORT1024_WITH_DES_CBC_SHA", "EXP1024-DES-CBC-SHA"},
    {"TLS_RSA_EXPORT1024_WITH_RC4_56_SHA", "EXP1024-RC4-SHA"},
    {"TLS_DHE_DSS_EXPORT1024_WITH_DES_CBC_SHA", "EXP1024-DHE-DSS-DES-CBC-SHA"},
    {"TLS_DHE_DSS_EXPORT1024_WITH_RC4_56_SHA", "EXP1024-DHE-DSS-RC4-SHA"},
    {"TLS_DHE_DSS_WITH_RC4_128_SHA", "DHE-DSS-RC4-SHA"},
    {"TLS_RSA_EXPORT_WITH_RC4_56_MD5", "EXP1024-RC4-MD5"},
    {"TLS_RSA_EXPORT_WITH_RC2_CBC_56_MD5", "EXP1024-RC2-CBC-MD5"},
    {"TLS_RSA_WITH_AES_128_CBC_SHA", "AES128-SHA"},
    {"TLS_DH_DSS_WITH_AES_128_CBC_SHA", "DH-DSS-AES128-SHA"},
    {"TLS_DH_RSA_WITH_AES_128_CBC_SHA", "DH-RSA-AES128-SHA"},
    {"TLS_DHE_DSS_WITH_AES_128_CBC_SHA", "DHE-DSS-AES128-SHA"},
    {"TLS_DHE_RSA_WITH_AES_128_CBC_SHA", "DHE-RSA-AES128-SHA"},
    {"TLS_DH_anon_WITH_AES_128_CBC_SHA", "ADH-AES128-SHA"},
    {"TLS_RSA_WITH_AES_256_CBC_SHA", "AES256-SHA"},
    {"TLS_DH_DSS_WITH_AES_256_CBC_SHA", "DH-DSS-AES256-SHA"},
    {"TLS_DH_RSA_WITH_AES_256_CBC_SHA", "DH-RSA-AES256-SHA"},
    {"TLS_DHE_DSS_WITH_AES_256_CBC_SHA", "DHE-DSS-AES256-SHA"},
    {"TLS_DHE_RSA_WITH_AES_256_CBC_SHA", "DHE-RSA-AES256-SHA"},
    {"TLS_DH_anon_WITH_AES_256_CBC_SHA", "ADH-AES256-SHA"},
};

}  // namespace

// Taken from the table, so a new row is counted by itself; with the present 46 rows the valid
// indices are 0 to 45.
uint32_t DcmSecureTransportLayer::cipherSuiteCount() { return std::size(kCipherSuites); }

const char* DcmSecureTransportLayer::cipherSuiteTLSName(uint32_t index) {
  return index < cipherSuiteCount() ? kCipherSuites[index].tlsName : nullptr;
}

const char* DcmSecureTransportLayer::cipherSuiteOpenSSLName(uint32_t index) {
  return index < cipherSuiteCount() ? kCipherSuites[index].libraryName : nullptr;
}

const char* DcmSecureTransportLayer::lookupOpenSSLCipherName(std::string_view tlsName) {
  // `tlsName` is a string view, so this compares text, not addresses. The match is exact and minds
  // case: `anon` written as `ANON` is not found.
  const CipherSuite* suite = std::ranges::find(kCipherSuites, tlsName, &CipherSuite::tlsName);
  return suite == std::end(kCipherSuites) ? nullptr : suite->libraryName;
}

}  // namespace zolpren
