// A first start against the real answers: the sample of service answers served by its
// fake-pokeapi, which writes a line per request; see first_start.cpp.
#pragma once

#include <string>

namespace velmoria::bench {

// `bin_dir` holds velmoria_probe; `sample_dir` is the sample's pokeapi folder, with the
// tool in ../tools/fake-pokeapi. Says so and measures nothing when either is missing.
void bench_first_start(const std::string& bin_dir, const std::string& sample_dir);

}  // namespace velmoria::bench
