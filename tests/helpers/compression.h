// gzip bodies for fake servers: ordinary compressed answers and compression bombs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmoria::testing {

// `data` repeated `times` times, gzip-compressed. The repeats are fed in turn, so a
// large bomb never exists uncompressed.
std::string gzip(std::string_view data, std::size_t times = 1);

}  // namespace velmoria::testing
