/*
 * Runs nghttpx as a child process that takes TLS connections on a local port and passes the
 * requests to a plain HTTP/1.1 backend. The constructor makes a temporary folder for certificates
 * and logs, starts the proxy and returns only once its port accepts connections; the destructor
 * ends the process, then deletes the folder. What clients did is learned only from the proxy's
 * access log, which the query methods read afresh on each call. As another process writes that
 * log, wait_until_logged comes before counts that must include the latest requests.
 */
#include "https_front.h"

#include "tls_certificate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace velmoria::testing {
namespace {

// A port of 127.0.0.1 free at the moment of asking.
int free_port() {
    // The address keeps port 0, which lets the kernel choose a free port; getsockname then tells
    // which one it was.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    // The probe must let go of the port before nghttpx can bind it. Another process may take it in
    // that gap, which is why the constructor tries more than one port.
    close(probe);
    return bound ? ntohs(address.sin_port) : 0;
}

// Makes a bare TCP connection without a TLS handshake, so true means only that something listens
// on the port.
bool accepts(int port) {
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(client);
    return connected;
}

// Where `program` is: in PATH, or in the system's own folders, which a user's PATH on
// Debian leaves out (nghttpx is in /usr/sbin); empty when it is nowhere.
std::string program_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(std::string(path != nullptr ? path : "") + ":/usr/sbin:/sbin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        // An empty entry, such as the first one when PATH is unset, would turn the candidate into
        // a path relative to the current folder, so it is skipped.
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

// One access log line; the fields follow the order of --accesslog-format in the constructor, and
// the two must change together.
struct LogLine {
    std::string client_port;
    std::string protocol;
};

std::vector<LogLine> read_access_log(const std::filesystem::path& file) {
    std::vector<LogLine> lines;
    std::ifstream in(file);
    LogLine line;
    // Both fields must be read for a line to count, so a last line that has only its port so far
    // is left out. A file that can't be opened gives no lines.
    while (in >> line.client_port >> line.protocol) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

HttpsFront::HttpsFront(int backend_port, FrontProtocols protocols) {
    const std::string nghttpx = program_path("nghttpx");
    if (nghttpx.empty()) {
        throw std::runtime_error(
            "nghttpx is not installed: it comes with the Debian package nghttp2-proxy, which "
            "tools/install-deps.sh (make deps) installs");
    }
    std::string folder_template =
        (std::filesystem::temp_directory_path() / "velmoria-front-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in the string itself, so folder_ is set only
    // after it.
    if (mkdtemp(folder_template.data()) == nullptr) {
        throw std::runtime_error("could not make a folder for the front's files");
    }
    folder_ = folder_template;
    const TestAuthority authority = make_test_authority(folder_);
    authority_file_ = authority.certificate;
    const TlsFiles served = issue_certificate(authority, folder_, "127.0.0.1");
    access_log_ = folder_ / "access.log";

    // Each attempt takes a new port. pid_ stays 0 until a proxy accepts connections, so it both
    // ends the loop and tells success from failure afterwards.
    for (int attempt = 0; attempt < 5 && pid_ == 0; ++attempt) {
        const int port = free_port();
        std::vector<std::string> arguments = {
            nghttpx,
            // Not the machine's /etc/nghttpx/nghttpx.conf, which listens on a port of its own.
            "--conf=/dev/null",
            "--frontend=127.0.0.1," + std::to_string(port),
            "--backend=127.0.0.1," + std::to_string(backend_port) + ";;proto=http/1.1",
            // The real hosts offer HTTP/2 and HTTP/1.1; a proxy that downgrades, only the
            // latter.
            std::string("--npn-list=") +
                (protocols == FrontProtocols::http1_only ? "http/1.1" : "h2,http/1.1"),
            "--tls-min-proto-version=TLSv1.3",
            "--single-process",
            "--workers=1",
            "--no-ocsp",
            "--no-via",
            "--no-server-push",
            // Connections to the backend kept a minute, not two seconds: a request that
            // comes after a pause finds one open, and a burst of them does not overflow
            // the small queue of a simple backend (whose overflow costs a second).
            "--backend-keep-alive-timeout=60s",
            "--accesslog-file=" + access_log_.string(),
            "--accesslog-format=$remote_port $alpn",
            "--errorlog-file=" + (folder_ / "error.log").string(),
            served.private_key,
            served.certificate,
        };
        std::vector<char*> argv;
        // The pointers lead into the strings of `arguments`, which must stay unchanged until
        // posix_spawn has returned.
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // Appending keeps the messages of earlier attempts, which share this file.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder_ / "start.log").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        pid_t pid = 0;
        const int spawned =
            posix_spawn(&pid, nghttpx.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // A program that can't be spawned at all would fare no better on another port, so no
        // further attempt is made.
        if (spawned != 0) {
            break;
        }
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool exited = false;
        while (std::chrono::steady_clock::now() < give_up) {
            // Looks for an exit before trying the port, because a stranger that took the port
            // would accept the connection as well.
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                exited = true;  // most likely the port was taken in between: another one
                break;
            }
            if (accepts(port)) {
                pid_ = pid;
                port_ = port;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Still running after ten seconds without accepting: it is killed and reaped before the
        // next attempt. A child that exited was already reaped above, so its pid must not be
        // signalled.
        if (pid_ == 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    if (pid_ == 0) {
        // The destructor doesn't run when a constructor throws, so the folder is removed here.
        std::filesystem::remove_all(folder_);
        throw std::runtime_error("nghttpx did not start");
    }
}

HttpsFront::~HttpsFront() {
    kill(pid_, SIGTERM);
    // Waits for the proxy to end before its folder goes, as it may still be writing its logs
    // there; this also reaps the child.
    waitpid(pid_, nullptr, 0);
    std::error_code ignored;
    // With an error code the removal reports failure instead of throwing, which in a destructor
    // would end the test program.
    std::filesystem::remove_all(folder_, ignored);
}

std::string HttpsFront::base() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/";
}

std::size_t HttpsFront::requests_answered() const {
    return read_access_log(access_log_).size();
}

bool HttpsFront::wait_until_logged(std::size_t requests) const {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (requests_answered() < requests && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Counts once more, so that lines written just before the deadline still matter; false means
    // the log fell short for five seconds.
    return requests_answered() >= requests;
}

// Tells connections apart by client port: log lines with ports 40001, 40001 and 40002 make two
// connections. A port used again by a later connection is counted once.
std::size_t HttpsFront::client_connections() const {
    std::set<std::string> ports;
    for (const LogLine& line : read_access_log(access_log_)) {
        ports.insert(line.client_port);
    }
    return ports.size();
}

// Gives each negotiated protocol once, however many requests used it: lines ending in h2, h2 and
// http/1.1 give a set of two.
std::set<std::string> HttpsFront::protocols_used() const {
    std::set<std::string> protocols;
    for (const LogLine& line : read_access_log(access_log_)) {
        protocols.insert(line.protocol);
    }
    return protocols;
}

}  // namespace velmoria::testing
