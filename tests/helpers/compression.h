// gzip bodies for fake servers: ordinary compressed answers and compression bombs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmoria::testing {

// `data` repeated `times` times, gzip-compressed. `data` is compressed only once, so a
// large bomb never exists uncompressed and takes no longer to make than its piece.
std::string gzip(std::string_view data, std::size_t times = 1);

}  // namespace velmoria::testing
