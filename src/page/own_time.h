// The time the window's thread spends on pages: a load's work on its answers (reading
// them, decoding pictures, building the page model) and the window's showing of what it
// publishes. A running total over the life of the process, for measuring; a scope nested
// in another counts once.
#pragma once

#include <chrono>

namespace velmoria {

class OwnTime {
public:
    OwnTime();
    ~OwnTime();
    OwnTime(const OwnTime&) = delete;
    OwnTime& operator=(const OwnTime&) = delete;

    // The total so far, in seconds.
    static double seconds();

private:
    using Clock = std::chrono::steady_clock;
    static inline bool counting_ = false;
    static inline double total_ = 0.0;
    bool outermost_;
    Clock::time_point started_;
};

}  // namespace velmoria
