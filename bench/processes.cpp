/*
 * Starts child processes with posix_spawn and listens to their standard output through a pipe.
 * run_probe reads until the child closes its output, reaps it and sorts its lines into values by
 * key. FakeService instead reads only until the tool announces itself, then keeps the child
 * running until the destructor stops it. In both, the parent closes its own copy of the pipe's
 * write end right after spawning, since otherwise the end of the child's output would never be
 * seen.
 */
#include "processes.h"

#include "probe_common.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace velmoria::bench {
namespace {

// This process's environment with `changes` ("NAME=value") added or replacing.
std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    std::set<std::string> changed;
    for (const std::string& change : changes) {
        // Only the part before the first '=' is kept: "XDG_CACHE_HOME=/x" stores "XDG_CACHE_HOME",
        // which drops the inherited entry of that name, so the child does not get two values for
        // it.
        changed.insert(change.substr(0, change.find('=')));
    }
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!changed.contains(text.substr(0, text.find('=')))) {
            result.push_back(text);
        }
    }
    result.insert(result.end(), changes.begin(), changes.end());
    return result;
}

// Builds the null-terminated array that posix_spawn takes. The pointers lead into the strings' own
// buffers, so `texts` must stay alive and unchanged until the spawn is done.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

// Tries a bind on the loopback address and releases the port at once, so the answer holds only for
// that moment. A failure to create the socket counts as not free.
bool port_free(int port) {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0) {
        return false;
    }
    const int yes = 1;
    // Lets a port count as free while old connections on it still linger in TIME_WAIT.
    setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return free;
}

}  // namespace

std::optional<long long> ProbeOutput::first(const std::string& key) const {
    const auto found = values.find(key);
    if (found == values.end() || found->second.empty()) {
        return std::nullopt;
    }
    return found->second.front();
}

double ProbeOutput::ms_to(const std::string& key) const {
    const std::optional<long long> at = first(key);
    // Subtracts as integers before converting, which keeps the nanoseconds exact: a start at
    // 5,000,000,000 and a value of 5,012,500,000 give 12.5 ms.
    return at ? static_cast<double>(*at - started_ns) / 1e6 : -1.0;
}

// When the pipe or the spawn fails, the result has no values and exited_cleanly stays false, so
// callers need to check that flag before using the rest.
ProbeOutput run_probe(const std::vector<std::string>& arguments, const std::string& cwd,
                      const std::vector<std::string>& environment) {
    ProbeOutput result;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    std::vector<std::string> argument_texts = arguments;
    std::vector<char*> argv = pointers(argument_texts);
    std::vector<std::string> environment_texts = environment_with(environment);
    std::vector<char*> envp = pointers(environment_texts);
    pid_t pid = 0;
    // Taken just before the spawn, so the times from ms_to include creating the process.
    result.started_ns = monotonic_ns();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    std::string output;
    char buffer[4096];
    ssize_t count = 0;
    // Drains the pipe before waiting for the child: one that filled the pipe would block on its
    // write and never exit. After a failed spawn no writer is left, and the loop ends at once.
    while ((count = read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipe_fds[0]);
    if (spawned != 0) {
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal counts as unclean, as does a nonzero exit status.
    result.exited_cleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key;
        long long value = 0;
        // Lines that do not start with a word and a number are skipped. A repeated key appends, so
        // its values keep the order in which they were printed.
        if (words >> key >> value) {
            result.values[key].push_back(value);
        }
    }
    return result;
}

FakeService::FakeService(const std::string& tool, std::chrono::milliseconds latency,
                         const std::string& log, const std::vector<std::string>& options) {
    // Shared by all instances and advanced on each attempt, whether or not the port was usable, so
    // a later object never tries a port that an earlier one took.
    static int next_port = 18765;
    for (int attempt = 0; attempt < 40; ++attempt) {
        const int port = next_port++;
        if (!port_free(port)) {
            continue;
        }
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) {
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
        // Its handlers' complaints about requests the program abandoned are not ours.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> arguments = {tool, "--port", std::to_string(port), "--latency-ms",
                                              std::to_string(latency.count())};
        if (!log.empty()) {
            arguments.insert(arguments.end(), {"--log", log});
        }
        arguments.insert(arguments.end(), options.begin(), options.end());
        // Taken only once the log and the options are in, because growing the vector can move the
        // strings and leave the pointers dangling.
        std::vector<char*> argv = pointers(arguments);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_fds[1]);
        if (spawned != 0) {
            close(pipe_fds[0]);
            break;
        }
        // It says where it listens once it has read the sample, which takes seconds.
        std::string said;
        pollfd watch{pipe_fds[0], POLLIN, 0};
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // Polls for at most a second at a time, so the 120 s limit is also noticed while the tool
        // stays silent; a poll that times out leaves revents at 0 and goes round again.
        while (said.find('\n') == std::string::npos && std::chrono::steady_clock::now() < give_up &&
               poll(&watch, 1, 1000) >= 0) {
            if ((watch.revents & (POLLIN | POLLHUP)) == 0) {
                continue;
            }
            char buffer[256];
            const ssize_t count = read(pipe_fds[0], buffer, sizeof buffer);
            // End of output before a full line means the tool closed its output or quit early.
            if (count <= 0) {
                break;
            }
            said.append(buffer, static_cast<std::size_t>(count));
        }
        close(pipe_fds[0]);
        if (said.find("fake-pokeapi on") != std::string::npos) {
            pid_ = pid;
            port_ = port;
            return;
        }
        // This child has to be stopped and reaped here, since pid_ is set only on success, and the
        // loop then moves on to the next port.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    // Reached after 40 attempts, or at once when a pipe or a spawn fails, as another port would
    // not help there.
    throw std::runtime_error("fake-pokeapi did not start");
}

FakeService::~FakeService() {
    // The wait after the signal reaps the child, so the tool has ended by the time the destructor
    // returns.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

}  // namespace velmoria::bench
