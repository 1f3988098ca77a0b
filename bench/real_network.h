// Searches over a network of the real one's shape: two hosts (the service and the
// picture host) each behind a TLS 1.3 front speaking HTTP/2 (or HTTP/1.1 alone) and a
// relay that makes each round trip cost a set time; see real_network.cpp.
#pragma once

#include <string>

namespace velmoria::bench {

// `bin_dir` holds velmoria_probe; `sample_dir` is the sample's pokeapi folder, with the
// tool in ../tools/fake-pokeapi. Says so and measures nothing when either is missing,
// or when nghttpx is not installed.
void bench_real_network(const std::string& bin_dir, const std::string& sample_dir);

}  // namespace velmoria::bench
