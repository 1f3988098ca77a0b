// The sample of the service's own answers kept beside the project (api/v2/{kind}/{id}/
// index.json), which tests that check names compare with. Its folder comes from the
// build (VELMORIA_SAMPLE_DIR); a test that needs it and finds none skips, saying where
// it looked.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace velmoria::testing {

inline std::filesystem::path sample_dir() {
    return VELMORIA_SAMPLE_DIR;
}

inline bool sample_at_hand() {
    return std::filesystem::is_directory(sample_dir() / "api/v2");
}

// The answer at a service path such as "item/83" (no slashes around it).
inline nlohmann::json sample_answer(const std::string& path) {
    std::ifstream file(sample_dir() / "api/v2" / path / "index.json");
    return nlohmann::json::parse(file);
}

// The first name of an answer's `names` in `language`, empty when it has none.
inline std::string sample_name(const nlohmann::json& answer, const std::string& language) {
    for (const nlohmann::json& entry : answer.value("names", nlohmann::json::array())) {
        if (entry["language"]["name"] == language) {
            return entry["name"].get<std::string>();
        }
    }
    return {};
}

}  // namespace velmoria::testing

// Skips the current test when the sample is not at hand.
#define VELMORIA_NEEDS_SAMPLE()                                        \
    do {                                                               \
        if (!::velmoria::testing::sample_at_hand()) {                  \
            GTEST_SKIP() << "the sample of service answers is not at " \
                         << ::velmoria::testing::sample_dir();         \
        }                                                              \
    } while (false)
