#include "tls_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace velmoria::testing {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("could not make a test certificate: ") + what);
    }
}

}  // namespace

TlsFiles make_self_signed_certificate(const std::filesystem::path& dir) {
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_RSA_gen(2048));
    check(key != nullptr, "key");
    std::unique_ptr<X509, CertificateFree> certificate(X509_new());
    check(certificate != nullptr, "certificate");
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signature");

    TlsFiles files{(dir / "certificate.pem").string(), (dir / "key.pem").string()};
    std::unique_ptr<std::FILE, FileClose> certificate_file(
        std::fopen(files.certificate.c_str(), "w"));
    check(certificate_file && PEM_write_X509(certificate_file.get(), certificate.get()) == 1,
          "certificate file");
    std::unique_ptr<std::FILE, FileClose> key_file(std::fopen(files.private_key.c_str(), "w"));
    check(key_file && PEM_write_PrivateKey(key_file.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                           nullptr) == 1,
          "key file");
    return files;
}

}  // namespace velmoria::testing
