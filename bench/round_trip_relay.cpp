/*
 * Relays TCP between clients and one local port on a single background thread, passing each chunk
 * on only after half the round trip. run() polls the listener, the wake pipe and the sockets of
 * every link; read_from() queues what arrives with a release time, and write_to() sends what has
 * come due. links_ and last_activity_ns_ belong to that thread until it is joined, seen_ is shared
 * with callers under mutex_, and the settings they change are atomics. A client that connects
 * before set_target() is closed at once.
 */
#include "round_trip_relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace velmoria::bench {
namespace {

long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// One thread serves all links, so a send that blocked on one would delay the rest. TCP_NODELAY
// keeps the kernel from holding small chunks back, which would add to the set delay.
void make_ready(int socket) {
    fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
    const int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

}  // namespace

RoundTripRelay::RoundTripRelay(std::chrono::milliseconds round_trip)
    : half_ns_(std::chrono::nanoseconds(round_trip).count() / 2) {
    // Binding to port 0 lets the kernel pick a free port, which getsockname() then reads back for
    // port_.
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 64) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe(wake_) != 0) {
        throw std::runtime_error("the relay could not listen");
    }
    port_ = ntohs(address.sin_port);
    // The thread starts last because run() uses the listener and the pipe at once.
    thread_ = std::thread([this] { run(); });
}

RoundTripRelay::~RoundTripRelay() {
    const char stop = 's';
    // The byte ends a poll() that may be waiting without a timeout. Descriptors are closed only
    // after the join, since run() uses them until it returns.
    [[maybe_unused]] const ssize_t written = write(wake_[1], &stop, 1);
    thread_.join();
    // Both directions of a link share the same two sockets, swapped, so closing those of `up`
    // closes each exactly once.
    for (const Link& link : links_) {
        close(link.up.from);
        close(link.up.to);
    }
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
}

void RoundTripRelay::stall_first_answer_after(std::chrono::milliseconds quiet,
                                              std::chrono::milliseconds hold) {
    hold_ns_ = std::chrono::nanoseconds(hold).count();
    stalled_at_ns_ = 0;
    stalled_ = false;
    armed_at_ns_ = now_ns();
    // Stored last: read_from() tests it first, and while it is still negative the relay thread
    // ignores the other values.
    quiet_ns_ = std::chrono::nanoseconds(quiet).count();
}

std::size_t RoundTripRelay::connections() const {
    const std::lock_guard lock(mutex_);
    return seen_.size();
}

std::size_t RoundTripRelay::connections_opened(long long from_ns, long long to_ns) const {
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(seen_.begin(), seen_.end(), [&](const Seen& s) {
        return s.opened_ns >= from_ns && s.opened_ns <= to_ns;
    }));
}

std::size_t RoundTripRelay::connections_used(long long from_ns, long long to_ns) const {
    const std::lock_guard lock(mutex_);
    // A connection counts once however many of its reads fall in the span; both ends are included.
    return static_cast<std::size_t>(std::count_if(seen_.begin(), seen_.end(), [&](const Seen& s) {
        return std::any_of(s.client_bytes_ns.begin(), s.client_bytes_ns.end(),
                           [&](long long at) { return at >= from_ns && at <= to_ns; });
    }));
}

void RoundTripRelay::accept_one() {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) {
        return;
    }
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in target = loopback(target_port_);
    // connect() runs while the socket still blocks, so its result is final. On a non-blocking
    // socket it could return EINPROGRESS and be taken for a failure.
    if (target_port_ == 0 ||
        connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        close(client);
        close(server);
        return;
    }
    make_ready(client);
    make_ready(server);
    Link& link = links_.emplace_back();
    link.up.from = client;
    link.up.to = server;
    link.down.from = server;
    link.down.to = client;
    const std::lock_guard lock(mutex_);
    // The index is taken before the push, so the first link gets 0. seen_ never shrinks, so
    // indexes hold after other links are gone.
    link.index = seen_.size();
    seen_.push_back({now_ns(), {}});
}

void RoundTripRelay::read_from(Link& link, Direction& direction, bool answer) {
    char buffer[65536];
    const ssize_t count = recv(direction.from, buffer, sizeof buffer, 0);
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    const long long now = now_ns();
    // With a 50 ms round trip, a chunk read at 100 ms is due at 125 ms.
    Chunk chunk{now + half_ns_, {}, 0};
    // An end of stream or a read error becomes an empty chunk behind the data, so the close is
    // delayed too and cannot overtake bytes.
    if (count <= 0) {
        direction.read_closed = true;
    } else {
        chunk.bytes.assign(buffer, static_cast<std::size_t>(count));
    }
    if (!answer && count > 0) {
        // A request after a quiet moment: its connection's next answer stalls.
        if (quiet_ns_ >= 0 && !stalled_ && last_activity_ns_ > armed_at_ns_ &&
            now - last_activity_ns_ >= quiet_ns_) {
            link.stall_next_answer = true;
            stalled_ = true;
        }
        const std::lock_guard lock(mutex_);
        seen_[link.index].client_bytes_ns.push_back(now);
    }
    if (answer && count > 0 && link.stall_next_answer) {
        link.stall_next_answer = false;
        // Only this chunk gets the longer time; later ones wait behind it because write_to() looks
        // at the front alone.
        chunk.release_ns += hold_ns_;
        stalled_at_ns_ = now;
    }
    // Updated after the quiet test, which needs the previous time. Reads on any link, in either
    // direction, count as activity.
    last_activity_ns_ = now;
    direction.queue.push_back(std::move(chunk));
}

void RoundTripRelay::write_to(Direction& direction) {
    const long long now = now_ns();
    while (!direction.queue.empty() && direction.queue.front().release_ns <= now) {
        Chunk& chunk = direction.queue.front();
        if (chunk.bytes.empty()) {
            // Only the sending half is shut, so the other direction can still deliver its answer.
            shutdown(direction.to, SHUT_WR);
            direction.queue.erase(direction.queue.begin());
            continue;
        }
        // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE and by default end
        // the process.
        const ssize_t sent = send(direction.to, chunk.bytes.data() + chunk.sent,
                                  chunk.bytes.size() - chunk.sent, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno != EAGAIN && errno != EINTR) {
                direction.failed = true;
            }
            return;
        }
        // If 40000 of 65536 bytes are taken, the next call goes on from offset 40000.
        chunk.sent += static_cast<std::size_t>(sent);
        if (chunk.sent < chunk.bytes.size()) {
            return;
        }
        direction.queue.erase(direction.queue.begin());
    }
}

void RoundTripRelay::run() {
    while (true) {
        // The listener and the pipe stay at positions 0 and 1, which the checks after poll() rely
        // on.
        std::vector<pollfd> watched = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        long long next_release = -1;
        const long long now = now_ns();
        for (Link& link : links_) {
            for (Direction* direction : {&link.up, &link.down}) {
                // Reading stops while much waits, so that a held answer holds its sender.
                if (!direction->read_closed && direction->queue.size() < 256) {
                    watched.push_back({direction->from, POLLIN, 0});
                }
                if (!direction->queue.empty()) {
                    const long long release = direction->queue.front().release_ns;
                    // Writability is watched only for a chunk that is due. An idle socket is
                    // nearly always writable and would make poll() return at once, over and over.
                    if (release <= now) {
                        watched.push_back({direction->to, POLLOUT, 0});
                    } else if (next_release < 0 || release < next_release) {
                        next_release = release;
                    }
                }
            }
        }
        // Rounded up past the release: 2.3 ms left gives 3. Rounding down would give 0 in the last
        // millisecond and spin. With nothing waiting for its time, -1 waits for a socket alone.
        const int timeout =
            next_release < 0 ? -1 : static_cast<int>((next_release - now) / 1000000 + 1);
        if (poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) {
            return;
        }
        if ((watched[1].revents & POLLIN) != 0) {
            return;
        }
        if ((watched[0].revents & POLLIN) != 0) {
            // Accepting comes before links are closed below, so a new socket cannot reuse a
            // descriptor number found in this pass's results.
            accept_one();
        }
        for (auto link = links_.begin(); link != links_.end();) {
            for (const pollfd& entry : watched) {
                if ((entry.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                    continue;
                }
                if (entry.fd == link->up.from && !link->up.read_closed) {
                    read_from(*link, link->up, false);
                } else if (entry.fd == link->down.from && !link->down.read_closed) {
                    read_from(*link, link->down, true);
                }
            }
            // Tried on each pass whatever poll() reported: a chunk that is not due stays, and a
            // full socket just leaves it queued.
            write_to(link->up);
            write_to(link->down);
            // A link ends at once on a failed send, otherwise only when both sides have closed and
            // both queues are drained.
            const bool over = link->up.failed || link->down.failed ||
                              (link->up.read_closed && link->down.read_closed &&
                               link->up.queue.empty() && link->down.queue.empty());
            if (over) {
                close(link->up.from);
                close(link->up.to);
                link = links_.erase(link);
            } else {
                ++link;
            }
        }
    }
}

}  // namespace velmoria::bench
