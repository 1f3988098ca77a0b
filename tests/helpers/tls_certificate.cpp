/*
 * Builds X.509 certificates with OpenSSL and writes them, with their keys, as PEM files. The three
 * public functions share one path: generate a key, fill in a certificate, set its issuer, add
 * extensions where wanted, sign, then write. Signing comes last because the signature covers
 * everything set before it. An authority passes between calls as file paths, so issuing a
 * certificate reads its PEM files back. OpenSSL objects and files are held by unique_ptr, so a
 * throw from check() on the way releases them.
 */
#include "tls_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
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
    // unique_ptr skips its deleter for a null pointer, so a failed fopen does not lead to
    // fclose(nullptr).
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct ExtensionFree {
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("could not make a test certificate: ") + what);
    }
}

void write_certificate(const std::filesystem::path& path, X509* certificate) {
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "w"));
    // A null file stops the && before OpenSSL is given it.
    check(file && PEM_write_X509(file.get(), certificate) == 1, "certificate file");
}

void write_key(const std::filesystem::path& path, EVP_PKEY* key) {
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "w"));
    // The null cipher leaves the key unencrypted, so a server can load it without a passphrase.
    check(file && PEM_write_PrivateKey(file.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "key file");
}

// Works for certificates and keys alike, as both OpenSSL readers take the same four arguments; the
// caller passes the matching release function.
template <typename Value, typename Read>
std::unique_ptr<Value, void (*)(Value*)> read_pem(const std::filesystem::path& path, Read read,
                                                  void (*release)(Value*)) {
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "r"));
    check(file != nullptr, "authority file");
    // The nulls ask for a new object rather than reusing one, and give no passphrase callback or
    // data.
    std::unique_ptr<Value, void (*)(Value*)> value(read(file.get(), nullptr, nullptr, nullptr),
                                                   release);
    check(value != nullptr, "authority file's contents");
    return value;
}

// Adds an extension in OpenSSL's configuration syntax ("critical,CA:TRUE").
void add_extension(X509* certificate, X509* issuer, int which, const std::string& value) {
    // The context carries issuer and subject because some values are computed from them: "hash"
    // from the subject's key, "keyid" from the issuer's key identifier.
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtensionFree> extension(
        X509V3_EXT_conf_nid(nullptr, &context, which, value.c_str()));
    // Position -1 appends. X509_add_ext stores a copy, so the extension here is still ours to
    // free.
    check(extension != nullptr && X509_add_ext(certificate, extension.get(), -1) == 1, "extension");
}

// A new certificate for `key` named `common_name`, valid between the two offsets from
// now (in seconds), with a serial number of its own.
Certificate new_certificate(EVP_PKEY* key, const std::string& common_name, long from, long to) {
    // Shared by all certificates of the process, so an authority does not issue two with the same
    // serial number in one run; counting starts at 1000 again in the next process.
    static std::atomic<long> serial{1000};
    Certificate certificate(X509_new());
    check(certificate != nullptr, "certificate");
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial++);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), from);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), to);
    X509_set_pubkey(certificate.get(), key);
    // The first -1 takes the length from the terminating zero, the second appends the entry, and 0
    // starts a new name component.
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1,
                               0);
    // Still without issuer and signature; the caller must set both.
    return certificate;
}

bool is_ip_address(const std::string& host) {
    return host.find_first_not_of("0123456789.") == std::string::npos ||
           host.find(':') != std::string::npos;
}

}  // namespace

TestAuthority make_test_authority(const std::filesystem::path& dir) {
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "authority key");
    Certificate certificate =
        new_certificate(key.get(), "Velmoria test authority", -3600, 7 * 24 * 3600);
    // Issuer and subject are the same name, which makes this a root; it is also passed as its own
    // issuer below.
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(certificate.get()));
    add_extension(certificate.get(), certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    add_extension(certificate.get(), certificate.get(), NID_key_usage,
                  "critical,keyCertSign,cRLSign");
    // issue_certificate's "keyid" extension copies this identifier, so it has to be present in the
    // authority.
    add_extension(certificate.get(), certificate.get(), NID_subject_key_identifier, "hash");
    // X509_sign returns the signature's size, not 1, on success.
    check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "authority signature");
    TestAuthority authority{dir / "authority.pem", dir / "authority-key.pem"};
    write_certificate(authority.certificate, certificate.get());
    write_key(authority.key, key.get());
    return authority;
}

TlsFiles issue_certificate(const TestAuthority& authority, const std::filesystem::path& dir,
                           const std::string& host, Validity validity) {
    const auto issuer = read_pem<X509>(authority.certificate, PEM_read_X509, X509_free);
    const auto issuer_key = read_pem<EVP_PKEY>(authority.key, PEM_read_PrivateKey, EVP_PKEY_free);
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key");
    const long day = 24 * 3600;
    // In seconds from now, current runs from -60 to 86400 and expired from -172800 to -86400. The
    // minute in the past allows for small clock differences.
    Certificate certificate = validity == Validity::current
                                  ? new_certificate(key.get(), host, -60, day)
                                  : new_certificate(key.get(), host, -2 * day, -day);
    // Clients find the signing authority by this name, so it must equal the authority's subject
    // exactly.
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(issuer.get()));
    add_extension(certificate.get(), issuer.get(), NID_basic_constraints, "critical,CA:FALSE");
    add_extension(certificate.get(), issuer.get(), NID_key_usage,
                  "critical,digitalSignature,keyEncipherment");
    add_extension(certificate.get(), issuer.get(), NID_ext_key_usage, "serverAuth");
    add_extension(certificate.get(), issuer.get(), NID_subject_alt_name,
                  (is_ip_address(host) ? "IP:" : "DNS:") + host);
    add_extension(certificate.get(), issuer.get(), NID_authority_key_identifier, "keyid");
    check(X509_sign(certificate.get(), issuer_key.get(), EVP_sha256()) > 0, "signature");
    // For "localhost" this gives localhost.pem and localhost-key.pem, or localhost-expired.pem and
    // localhost-expired-key.pem, so both kinds can share a folder. Issuing the same kind for the
    // same host again overwrites the files.
    const std::string stem = host + (validity == Validity::current ? "" : "-expired");
    TlsFiles files{(dir / (stem + ".pem")).string(), (dir / (stem + "-key.pem")).string()};
    write_certificate(files.certificate, certificate.get());
    write_key(files.private_key, key.get());
    return files;
}

// Signed with its own key and given no extensions, so no authority vouches for it and the address
// stands only in the common name. The file names are fixed: a second call for the same folder
// replaces the first pair.
TlsFiles make_self_signed_certificate(const std::filesystem::path& dir) {
    Key key(EVP_RSA_gen(2048));
    check(key != nullptr, "key");
    Certificate certificate = new_certificate(key.get(), "127.0.0.1", -60, 24 * 3600);
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(certificate.get()));
    check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signature");

    TlsFiles files{(dir / "certificate.pem").string(), (dir / "key.pem").string()};
    write_certificate(files.certificate, certificate.get());
    write_key(files.private_key, key.get());
    return files;
}

}  // namespace velmoria::testing
