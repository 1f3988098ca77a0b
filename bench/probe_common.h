// Shared by the start-up and memory probes: the monotonic clock that the harness
// compares with the moment it started the process, and the peak resident size.
#pragma once

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <fstream>
#include <string>

namespace velmoria::bench {

inline long long monotonic_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Lets the event loop run until the window is on screen.
inline void wait_until_exposed(QWidget& window) {
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
}

// Peak resident set size of this process, in kilobytes.
inline long peak_resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

}  // namespace velmoria::bench
