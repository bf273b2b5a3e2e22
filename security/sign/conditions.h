/*
 * Defines the error conditions that the signature classes return, as compile-time constants that
 * differ in code and text but share the signatures module and the error severity. A helper fills
 * in the shared parts, and each constant is one inline object for the whole program. The codes run
 * from 1 to 17, with 15 not in use.
 */
#pragma once

#include <cstdint>

#include "support/base/status.h"

/// The failures of the digital signatures. Users read these texts on the signature status pages.
namespace zolpren {

// `text` is passed on as a bare pointer, so give it a string literal, which lives as long as the
// program.
constexpr StatusConstant signatureError(uint16_t code, const char* text) {
  return {StatusModule::signatures, code, Status::error, text};
}

inline constexpr StatusConstant SigCondInitializationFailed =
    signatureError(1, "object initialization failed");
// The MAC classes return this for any OpenSSL result that is not positive, since 0 and negative
// numbers both mean failure there.
inline constexpr StatusConstant SigCondLibraryCallFailed =
    signatureError(2, "an OpenSSL call has failed");
// Also covers a file that opens but does not parse as the key or revocation list expected of it.
inline constexpr StatusConstant SigCondFileNotReadable = signatureError(3, "file cannot be read");
inline constexpr StatusConstant SigCondMacTransferSyntaxUnusable =
    signatureError(4, "unable to use the selected transfer syntax for MAC computation");
// Given once all 65536 values of the 16-bit MAC ID occur in the item's two sequences.
inline constexpr StatusConstant SigCondNoMoreMacIds =
    signatureError(5, "no more MAC ID numbers available");
inline constexpr StatusConstant SigCondKeyCertificateMismatch =
    signatureError(6, "certificate and private key do not match");
inline constexpr StatusConstant SigCondMacNotAllowed =
    signatureError(7, "MAC algorithm not allowed for the selected security profile");
inline constexpr StatusConstant SigCondAlgorithmNotAllowed =
    signatureError(8, "signature algorithm not allowed for the selected security profile");
inline constexpr StatusConstant SigCondTransferSyntaxNotAllowed =
    signatureError(9, "transfer syntax not allowed for the selected security profile");
inline constexpr StatusConstant SigCondCertificateMissing =
    signatureError(10, "signature verification failed: certificate is missing or unreadable");
inline constexpr StatusConstant SigCondMacParametersMissing =
    signatureError(11, "signature verification failed: MAC parameters not be found or incomplete");
inline constexpr StatusConstant SigCondSignatureItemIncomplete =
    signatureError(12, "signature verification failed: signature item incomplete");
inline constexpr StatusConstant SigCondMacNotSupported =
    signatureError(13, "signature verification failed: the MAC algorithm not supported");
inline constexpr StatusConstant SigCondSignatureInvalid =
    signatureError(14, "signature verification failed: signature is invalid (document corrupted)");
// Broader than its text: `checkCertificate` gives it for every failed verification, and also when
// the verification cannot be set up.
inline constexpr StatusConstant SigCondUnknownCA =
    signatureError(16, "signature verification failed: certificate issued by unknown CA");
inline constexpr StatusConstant SigCondSignaturesUnreadable =
    signatureError(17, "the signatures or MAC parameters present cannot be read, so none is added");

}  // namespace zolpren
