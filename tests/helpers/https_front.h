// An HTTPS front for a local plain-HTTP server, as the real hosts are reached: nghttpx
// speaking TLS 1.3 with HTTP/2 and HTTP/1.1 offered by ALPN (or HTTP/1.1 alone, as a
// proxy that downgrades), with a certificate for 127.0.0.1 signed by a test authority
// made on the spot. Shared by the tests and the benchmarks.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

namespace velmoria::testing {

enum class FrontProtocols { http2_and_http1, http1_only };

class HttpsFront {
public:
    // Starts nghttpx on a free port of 127.0.0.1 before `backend_port` (HTTP/1.1 on
    // 127.0.0.1) and returns once the port accepts connections. Throws
    // std::runtime_error when nghttpx is not installed or does not come up.
    explicit HttpsFront(int backend_port,
                        FrontProtocols protocols = FrontProtocols::http2_and_http1);
    // Stops nghttpx and removes the authority, the certificate and the log.
    ~HttpsFront();
    HttpsFront(const HttpsFront&) = delete;
    HttpsFront& operator=(const HttpsFront&) = delete;

    int port() const { return port_; }
    // "https://127.0.0.1:PORT/".
    std::string base() const;
    // The test authority's certificate, for SSL_CERT_FILE or CURLOPT_CAINFO.
    const std::filesystem::path& authority_file() const { return authority_file_; }

    // From the front's access log: how many requests it answered, over how many client
    // connections (distinct client ports), and with which protocols ("h2", "http/1.1").
    std::size_t requests_answered() const;
    // The log's line for a request comes just after its answer went out: waits (up to
    // 5 s) until it holds `requests` lines, and says whether it does.
    bool wait_until_logged(std::size_t requests) const;
    std::size_t client_connections() const;
    std::set<std::string> protocols_used() const;

private:
    std::filesystem::path folder_;
    std::filesystem::path authority_file_;
    std::filesystem::path access_log_;
    pid_t pid_ = 0;
    int port_ = 0;
};

}  // namespace velmoria::testing
