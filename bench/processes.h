// The processes the harness starts: the probes, whose output lines are "key number",
// and the stand-in service of real answers (the sample's fake-pokeapi), started on a
// free port and stopped with the object.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmoria::bench {

struct ProbeOutput {
    // When the harness started the process, on the probes' monotonic clock.
    long long started_ns = 0;
    // Every "key number" line, in order, by key.
    std::map<std::string, std::vector<long long>> values;
    bool exited_cleanly = false;

    // The first value of `key`, or nullopt.
    std::optional<long long> first(const std::string& key) const;
    // Milliseconds from the start of the process to the first value of `key` (a
    // monotonic time in nanoseconds), or -1.
    double ms_to(const std::string& key) const;
};

// Runs `arguments` in `cwd` with the environment of this process, `environment`
// ("NAME=value") added or replacing, and waits for it to end.
ProbeOutput run_probe(const std::vector<std::string>& arguments, const std::string& cwd,
                      const std::vector<std::string>& environment = {});

// fake-pokeapi on 127.0.0.1, on the first free port from 18765 on that no other
// instance of this process took, until the object goes.
class FakeService {
public:
    // `tool` is the fake-pokeapi script; `log` the file its request log goes to (none
    // when empty); `options` more of its options (--public-base=..., say). Throws
    // std::runtime_error when it does not come up.
    FakeService(const std::string& tool, std::chrono::milliseconds latency,
                const std::string& log = {}, const std::vector<std::string>& options = {});
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int port() const { return port_; }

private:
    pid_t pid_ = 0;
    int port_ = 0;
};

}  // namespace velmoria::bench
