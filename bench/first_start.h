// A first start against the real answers: the sample of service answers served by its
// fake-pokeapi, which writes a line per request; see first_start.cpp.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmoria::bench {

// `bin_dir` holds velmoria_probe; `sample_dir` is the sample's pokeapi folder, with the
// tool in ../tools/fake-pokeapi. Says so and measures nothing when either is missing.
void bench_first_start(const std::string& bin_dir, const std::string& sample_dir);

// A line of fake-pokeapi's request log.
struct Logged {
    double start = 0;  // seconds since the epoch, as the log writes them
    std::string path;
    int status = 0;
};

// The log's lines, by the time their requests came in.
std::vector<Logged> read_log(const std::string& file);
// What the program asks for at start, belonging to no page.
bool start_request(const std::string& path);
// What kind of answer `path` asks for: "record", "ability", "picture"...
std::string kind_of(const std::string& path);
// Fetches `first` (paths under `base`) at once with a multi handle of at most four
// connections to the host, and each path that `next` gives for an answer's path the
// moment that answer is in; keeps the bodies by path. Returns the milliseconds from
// the first request to the last answer.
double fetch_bodies(const std::string& base, const std::vector<std::string>& first,
                    const std::function<std::vector<std::string>(const std::string&)>& next,
                    std::map<std::string, std::string>& bodies);
// For each of the page's paths (`page`, in the order the program asked for them, the
// record first), the paths whose answers give its address (`bodies`, by path).
std::map<std::string, std::vector<std::string>> givers(
    const std::vector<std::string>& page, const std::map<std::string, std::string>& bodies);

}  // namespace velmoria::bench
