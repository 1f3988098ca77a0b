// Running the event loop until a condition holds, for tests whose requests move on from
// it, without spinning meanwhile.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>

namespace velmoria::testing {

// Runs the event loop until `done` holds, for at most 20 s; returns whether it holds.
// A timer wakes the loop every few milliseconds to look.
inline bool run_until(const std::function<bool()>& done) {
    QTimer look;
    look.start(std::chrono::milliseconds(5));
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return done();
}

}  // namespace velmoria::testing
