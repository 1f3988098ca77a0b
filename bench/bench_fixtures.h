// Service answers for the benchmarks, generated in the shape and size of the largest
// real ones (a Pokémon answer of about 600 KB with over 100 moves, each with many
// version-group details), and a local server that answers them, optionally after a
// fixed latency per answer and per new connection.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace velmoria::bench {

// A Pokémon answer of roughly `target_bytes` bytes for `name` / `id`; its addresses
// point at `base` (ending in "/"). Its moves are numbered from `first_move` on.
std::string large_pokemon_answer(const std::string& base, const std::string& name, int id,
                                 std::size_t target_bytes, int first_move = 1);

struct Answer {
    std::string body;
    std::string content_type = "application/json; charset=utf-8";
};

// A PNG of `size` × `size` pixels made like the official artwork, and about as large.
std::string artwork_png(int size);

// Every answer of a whole search for `name` / `id`: record, two abilities, picture
// (the official artwork of 475 px, and the sprite), species, a three-stage chain,
// three stage pictures (the same), encounters, and every type with its members (for
// the suggested counters). Keyed by path.
std::map<std::string, Answer> search_answers(const std::string& base, const std::string& name,
                                             int id, std::size_t record_bytes, int first_move = 1);

// The version groups "version-group-0" to "-17" of the generated answers, ordered by
// their number, with the listing; and an answer for every move of `record_answer` (each
// about 35 KB, as the real ones with their long list of Pokémon that learn them).
std::map<std::string, Answer> version_group_answers(const std::string& base);
std::map<std::string, Answer> move_answers(const std::string& record_answer);

// The paths of the moves that the move table's first tab shows for `record_answer`:
// those learned by level in its newest version group, in the answer's order.
std::vector<std::string> level_move_paths(const std::string& record_answer);

// The paths of a whole uncached search, in the order the search flow asks for them.
std::vector<std::string> search_paths(const std::string& name, int id);
// The same paths in dependency waves: each wave's addresses are known once the wave
// before it has been answered (record; abilities, picture, counter types, species,
// encounters; chain; stage pictures).
std::vector<std::vector<std::string>> search_waves(const std::string& name, int id);

class BenchServer {
public:
    explicit BenchServer(std::chrono::milliseconds latency = std::chrono::milliseconds(0));
    ~BenchServer();
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void add(const std::map<std::string, Answer>& answers);
    // Distinct client connections seen since the last call, and whether every request
    // asked for compressed answers.
    std::size_t take_connection_count();
    bool all_requests_accepted_gzip() const { return all_gzip_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::chrono::milliseconds latency_;
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, std::string> gzipped_;  // JSON goes out compressed, as from the service
    std::set<int> connections_;
    std::set<int> all_connections_;
    std::atomic<bool> all_gzip_{true};
};

// The body of a names cache file with `count` made-up names.
std::string names_cache(std::size_t count);

}  // namespace velmoria::bench
