// Shared by the harness's parts: the clock, medians and percentiles, and the table of
// figures printed at the end, each beside its target.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace velmoria::bench {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// The value below which `share` (0 to 1) of the values lie (nearest rank).
inline double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

inline std::string fixed(double value, int digits = 2) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

struct Row {
    std::string measure;
    std::string value;
    std::string target;
    bool met;
};

inline std::vector<Row>& rows() {
    static std::vector<Row> all;
    return all;
}

inline void report(const std::string& measure, const std::string& value, const std::string& target,
                   bool met) {
    rows().push_back({measure, value, target, met});
    std::cout << "  " << measure << ": " << value << "  (target " << target << ")"
              << (met ? "" : "  MISSED") << std::endl;
}

}  // namespace velmoria::bench
