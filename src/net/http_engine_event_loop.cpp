// What moves the engine's transfers on while the thread runs an event loop instead of
// a call waiting for an answer: the sockets libcurl waits on, and a timer.
#include "net/http_engine.h"

#include <QCoreApplication>

#include <set>
#include <utility>

namespace velmoria {

// While some transfer is under way, and only in a program with an event loop, the
// sockets libcurl waits on wake the loop the moment an answer comes in or a connection
// opens, so that the connection takes its next request at once; a timer besides moves
// on what no socket shows: libcurl's own timers and the stall watch. Measured on the
// window's thread: at most 0.2 % of a core idle, 1.1 to 1.5 % while four requests
// wait in an event loop (the timer), 0.03 % while a call waits in libcurl's poll.
// (libcurl's socket interface, curl_multi_socket_action, can't be mixed with the
// perform-and-poll loop of a waiting call, so the sockets are read from
// curl_multi_fdset after each turn instead.)
void Engine::keep_moving() {
    watch_sockets();
    if (under_way_.empty()) {
        if (timer_) {
            timer_->stop();
        }
        return;
    }
    if (!timer_) {
        if (QCoreApplication::instance() == nullptr) {
            return;
        }
        timer_ = new QTimer(QCoreApplication::instance());
        timer_->setInterval(std::chrono::milliseconds(10));
        QObject::connect(timer_.data(), &QTimer::timeout, [this] { drive(); });
    }
    if (!timer_->isActive()) {
        timer_->start();
    }
}

void Engine::watch_sockets() {
    if (waited_ != nullptr) {
        return;  // a call waits in libcurl's poll, and watches them again when it ends
    }
    QCoreApplication* const application = QCoreApplication::instance();
    std::set<std::pair<int, QSocketNotifier::Type>> wanted;
    if (application != nullptr && !under_way_.empty()) {
        fd_set reading;
        fd_set writing;
        fd_set failing;
        FD_ZERO(&reading);
        FD_ZERO(&writing);
        FD_ZERO(&failing);
        int highest = -1;
        // Sockets past FD_SETSIZE are left out; the timer still moves them on.
        curl_multi_fdset(multi_, &reading, &writing, &failing, &highest);
        for (int socket = 0; socket <= highest; ++socket) {
            if (FD_ISSET(socket, &reading)) {
                wanted.insert({socket, QSocketNotifier::Read});
            }
            if (FD_ISSET(socket, &writing)) {
                wanted.insert({socket, QSocketNotifier::Write});
            }
        }
    }
    // A notifier no longer wanted is only turned off (its socket may be closed
    // already), and kept for the next socket of that number: a search's sockets come
    // and go with every request.
    for (auto watch = watched_.begin(); watch != watched_.end();) {
        QSocketNotifier* const notifier = watch->second.data();
        if (notifier == nullptr) {
            watch = watched_.erase(watch);
            continue;
        }
        notifier->setEnabled(wanted.contains(watch->first));
        ++watch;
    }
    for (const auto& [socket, type] : wanted) {
        if (watched_.contains({socket, type})) {
            continue;
        }
        auto* const notifier = new QSocketNotifier(socket, type, application);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, notifier] {
            if (driving_) {
                // Inside a turn (an event loop run from within it): that turn moves it on
                // and watches it again.
                notifier->setEnabled(false);
                return;
            }
            drive();
        });
        watched_[{socket, type}] = notifier;
    }
}

}  // namespace velmoria
