// A TCP relay on 127.0.0.1 that makes a round trip cost a set time: each direction's
// bytes are held for half of it (each chunk leaves at its arrival plus the half, in
// order, so that delays never add up), for any number of connections, which it counts.
// It can hold one answer for a while: a connection that stalls. The kernel here has no
// netem; figures made through it say "relay holding each direction half the round trip".
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmoria::bench {

class RoundTripRelay {
public:
    // Listens at once; connections are relayed once set_target() has named the port.
    explicit RoundTripRelay(std::chrono::milliseconds round_trip);
    ~RoundTripRelay();
    RoundTripRelay(const RoundTripRelay&) = delete;
    RoundTripRelay& operator=(const RoundTripRelay&) = delete;

    int port() const { return port_; }
    // "https://127.0.0.1:PORT/": the relay carries a TLS front's bytes.
    std::string https_base() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Where new connections go, and the round trip they pay from now on.
    void set_target(int port) { target_port_ = port; }
    void set_round_trip(std::chrono::milliseconds round_trip) {
        half_ns_ = std::chrono::nanoseconds(round_trip).count() / 2;
    }

    // The first request that comes after every connection, having carried bytes since
    // this call, has been quiet for `quiet` (a negative `quiet`: none):
    // the first answer bytes on its connection are held `hold` longer (and all that
    // follows them on that connection, in order). Once for each call.
    void stall_first_answer_after(std::chrono::milliseconds quiet, std::chrono::milliseconds hold);
    // When the held answer came in (the monotonic clock's nanoseconds), or 0.
    long long stalled_at_ns() const { return stalled_at_ns_; }

    // Client connections opened, in all and between two times of the monotonic clock
    // (nanoseconds, as the probes print them); and those that carried client bytes then.
    std::size_t connections() const;
    std::size_t connections_opened(long long from_ns, long long to_ns) const;
    std::size_t connections_used(long long from_ns, long long to_ns) const;

private:
    struct Chunk {
        long long release_ns = 0;
        std::string bytes;  // empty: the sender closed its side
        std::size_t sent = 0;
    };
    struct Direction {
        int from = -1;
        int to = -1;
        std::vector<Chunk> queue;  // in order; a few at a time
        bool read_closed = false;
        bool failed = false;
    };
    struct Link {
        Direction up;    // client to server
        Direction down;  // server to client
        bool stall_next_answer = false;
        std::size_t index = 0;
    };
    struct Seen {
        long long opened_ns = 0;
        std::vector<long long> client_bytes_ns;
    };

    void run();
    void accept_one();
    void read_from(Link& link, Direction& direction, bool answer);
    void write_to(Direction& direction);

    std::atomic<long long> half_ns_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> target_port_{0};
    std::list<Link> links_;
    long long last_activity_ns_ = 0;

    std::atomic<long long> quiet_ns_{-1};
    std::atomic<long long> hold_ns_{0};
    std::atomic<long long> armed_at_ns_{0};
    std::atomic<bool> stalled_{false};
    std::atomic<long long> stalled_at_ns_{0};

    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
    std::thread thread_;
};

}  // namespace velmoria::bench
