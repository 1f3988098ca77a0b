// Certificates made on the spot for local HTTPS servers: a self-signed one that no
// client should trust, and a test authority with the certificates it signs (current or
// expired, for any host name), which a client trusts when told to.
#pragma once

#include "fake_server.h"

#include <filesystem>
#include <string>

namespace velmoria::testing {

// Writes a new key and a self-signed certificate for 127.0.0.1 into `dir`.
TlsFiles make_self_signed_certificate(const std::filesystem::path& dir);

// An authority's certificate and key, in PEM files.
struct TestAuthority {
    std::filesystem::path certificate;
    std::filesystem::path key;
};

// Writes a new authority into `dir` (authority.pem, authority-key.pem).
TestAuthority make_test_authority(const std::filesystem::path& dir);

enum class Validity { current, expired };

// Writes a key and a certificate signed by `authority` into `dir`, for `host`: an IP
// address or a DNS name. Current certificates are valid from a minute ago for a day;
// expired ones ended a day ago.
TlsFiles issue_certificate(const TestAuthority& authority, const std::filesystem::path& dir,
                           const std::string& host, Validity validity = Validity::current);

}  // namespace velmoria::testing
