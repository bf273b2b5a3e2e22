/*
 * Describes in one line of text which hosts a certificate names, collecting the text in an OpenSSL
 * memory BIO. DNS names and IP addresses are written first; only if that leaves the BIO empty is
 * the subject written instead. Either text is then cut to length and stripped of unprintable
 * characters.
 */
#include "security/tls/certificate_names.h"

#include <openssl/bio.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace zolpren {
namespace {

/// The peer chose these names, so they are kept to what one line of a message can show.
constexpr size_t kLongestNames = 255;

struct NamesDeleter {
  void operator()(GENERAL_NAMES* names) const { GENERAL_NAMES_free(names); }
};

// The view points into the BIO's own buffer, which a later write may move, so it is fetched anew
// after writing.
std::string_view textOf(BIO* memory) {
  char* start = nullptr;
  const long length = BIO_get_mem_data(memory, &start);
  return length > 0 ? std::string_view(start, static_cast<size_t>(length)) : std::string_view();
}

void printHostNames(BIO* out, X509* certificate) {
  const std::unique_ptr<GENERAL_NAMES, NamesDeleter> names(static_cast<GENERAL_NAMES*>(
      X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr)));
  // Without the extension `names` is null and the count is -1, so the loop does not run.
  for (int index = 0; index < sk_GENERAL_NAME_num(names.get()); ++index) {
    GENERAL_NAME* name = sk_GENERAL_NAME_value(names.get(), index);
    if (name->type != GEN_DNS && name->type != GEN_IPADD) continue;
    if (!textOf(out).empty()) BIO_puts(out, ", ");
    GENERAL_NAME_print(out, name);
  }
}

void printSubject(BIO* out, X509* certificate) {
  std::array<char, kLongestNames + 1> subject{};
  // OpenSSL cuts the subject to the size given, terminating zero included, so at most 255
  // characters arrive.
  X509_NAME_oneline(X509_get_subject_name(certificate), subject.data(),
                    static_cast<int>(subject.size()));
  BIO_puts(out, "no host but the subject ");
  BIO_puts(out, subject.data());
}

}  // namespace

PlainString namesInCertificate(X509* certificate) {
  const CryptoPtr<BIO> out(BIO_new(BIO_s_mem()));
  if (!certificate || !out) return "nothing";
  printHostNames(out.get(), certificate);
  if (textOf(out.get()).empty()) printSubject(out.get(), certificate);

  const std::string_view printed = textOf(out.get());
  std::string names(printed.substr(0, kLongestNames));
  std::ranges::replace_if(
      names, [](char c) { return c < ' ' || c > '~'; }, '.');
  // Tested on the uncut text: 300 characters become 255 and "...", 258 in all.
  if (printed.size() > kLongestNames) names += "...";
  return PlainString(names);
}

}  // namespace zolpren
