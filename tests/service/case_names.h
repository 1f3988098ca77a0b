// Readable names for parameterised test cases, made from each case's label.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace velmoria::testing {

// For INSTANTIATE_TEST_SUITE_P: the case's `label` with every character that a test
// name may not hold replaced by "_".
struct LabelName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name = info.param.label;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    }
};

}  // namespace velmoria::testing
