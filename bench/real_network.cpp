// Searches over a network of the real one's shape. The real service and its picture host
// are two hosts reached over TLS 1.3 speaking HTTP/2; here each is an nghttpx front (a
// test authority's certificate, trusted through SSL_CERT_FILE) before the sample's
// fake-pokeapi, which answers at once and writes the two hosts' addresses into its
// answers, and before each front a relay holding each direction half the round trip.
//
// The program's own start (velmoria_probe) in a process of its own with fresh folders,
// a first search typed 2 s after the window shows and then a second, uncached one. Each
// search against its floor: the same addresses (those the stand-in's log shows asked
// during the search) fetched again through the same relays and fronts by a libcurl
// multi handle, over connections already open to both hosts, each address added the
// moment an answer that gives it is in (as the first-start part does); beside it the
// computed floor, a round trip per dependency wave. The relays count the connections
// each host got during each search. Then the same over fronts that offer HTTP/1.1 only,
// and with one answer held 3 s by the service's relay (the first after a second of
// quiet: the search's first, typed 2 s after the start's requests): a connection that
// stalls, after which the page must still end whole. A search of each Pokémon at no
// delay comes first, so that the stand-in has drawn their pictures.
#include "real_network.h"

#include "bench_report.h"
#include "curl_floors.h"
#include "first_start.h"
#include "https_front.h"
#include "processes.h"
#include "round_trip_relay.h"

#include <curl/curl.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

namespace velmoria::bench {
namespace {

using testing::FrontProtocols;
using testing::HttpsFront;

constexpr std::chrono::milliseconds TYPING{2000};
constexpr std::chrono::milliseconds STALL{3000};
const std::vector<std::string> NAMES = {"pikachu", "eevee", "charizard"};

// Both hosts, each before its relay; fronts of both kinds, the relays pointed at one
// kind at a time.
class World {
public:
    World(const std::string& tool, const std::string& folder)
        : service_relay(std::chrono::milliseconds(0)),
          picture_relay(std::chrono::milliseconds(0)),
          log(folder + "/requests.log"),
          authorities(folder + "/authorities.pem"),
          fake_(tool, std::chrono::milliseconds(0), log,
                {"--public-base", service_relay.https_base(), "--picture-base",
                 picture_relay.https_base()}) {
        for (const FrontProtocols protocols :
             {FrontProtocols::http2_and_http1, FrontProtocols::http1_only}) {
            fronts_.push_back(std::make_unique<HttpsFront>(fake_.port(), protocols));
            fronts_.push_back(std::make_unique<HttpsFront>(fake_.port(), protocols));
        }
        std::ofstream all(authorities);
        for (const auto& front : fronts_) {
            all << std::ifstream(front->authority_file()).rdbuf();
        }
    }

    void set(std::chrono::milliseconds round_trip, FrontProtocols protocols) {
        const std::size_t first = protocols == FrontProtocols::http1_only ? 2 : 0;
        service_relay.set_target(fronts_[first]->port());
        picture_relay.set_target(fronts_[first + 1]->port());
        service_relay.set_round_trip(round_trip);
        picture_relay.set_round_trip(round_trip);
    }

    // The relay's address for `path`: pictures (and cries) on the picture host.
    std::string url(const std::string& path) const {
        return (path.starts_with("/PokeAPI/") ? picture_relay : service_relay).https_base() +
               path.substr(1);
    }
    std::string plain_base() const { return fake_.base(); }

    RoundTripRelay service_relay;
    RoundTripRelay picture_relay;
    const std::string log;
    const std::string authorities;

private:
    FakeService fake_;
    std::vector<std::unique_ptr<HttpsFront>> fronts_;
};

struct Search {
    std::string name;
    double ms = 0;
    long long from_ns = 0;
    long long to_ns = 0;
    std::size_t service_opened = 0;
    std::size_t service_used = 0;
    std::size_t picture_opened = 0;
    std::size_t picture_used = 0;
    std::size_t addresses = 0;
    int waves = 0;
    double floor_ms = 0;
};

// Seconds since the epoch (the log's clock) less the monotonic clock's seconds.
double epoch_offset_s() {
    const double epoch =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const double monotonic =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return epoch - monotonic;
}

// The page's addresses asked during `search`, in order, the record first.
std::vector<std::string> page_paths(const World& world, const Search& search) {
    const double offset = epoch_offset_s();
    const std::string record = "/api/v2/pokemon/" + search.name + "/";
    std::vector<std::string> page = {record};
    for (const Logged& line : read_log(world.log)) {
        const auto at = static_cast<long long>((line.start - offset) * 1e9);
        if (at >= search.from_ns && at <= search.to_ns && !start_request(line.path) &&
            std::find(page.begin(), page.end(), line.path) == page.end()) {
            page.push_back(line.path);
        }
    }
    return page;
}

// Measures `search`'s floor through the relays, over connections opened to both hosts
// before it, and counts its dependency waves.
void measure_floor(const World& world, Search& search) {
    const std::vector<std::string> page = page_paths(world, search);
    search.addresses = page.size();
    std::map<std::string, std::string> bodies;
    fetch_bodies(
        world.plain_base(), page, [](const std::string&) { return std::vector<std::string>{}; },
        bodies);
    const std::map<std::string, std::vector<std::string>> from = givers(page, bodies);
    std::map<std::string, std::vector<std::string>> gives;
    for (const auto& [path, its_givers] : from) {
        for (const std::string& giver : its_givers) {
            gives[giver].push_back(path);
        }
    }
    // A path's wave: one after its earliest giver's.
    std::map<std::string, int> wave = {{page.front(), 1}};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [path, its_givers] : from) {
            for (const std::string& giver : its_givers) {
                const auto known = wave.find(giver);
                if (known != wave.end() &&
                    (!wave.contains(path) || wave[path] > known->second + 1)) {
                    wave[path] = known->second + 1;
                    grew = true;
                }
            }
        }
    }
    for (const auto& [path, number] : wave) {
        search.waves = std::max(search.waves, number);
    }

    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
    const auto handle_for = [&world](const std::string& path) {
        CURL* curl = floor_handle(world.url(path));
        curl_easy_setopt(curl, CURLOPT_CAINFO, world.authorities.c_str());
        curl_easy_setopt(curl, CURLOPT_PIPEWAIT, 1L);
        return curl;
    };
    const auto none = [](const std::string&) { return std::vector<std::string>{}; };
    // One request to each host opens its connection.
    std::vector<std::string> warm = {"/velmora/version.txt"};
    for (const std::string& path : page) {
        if (path.starts_with("/PokeAPI/")) {
            warm.push_back(path);
            break;
        }
    }
    fetch_following(multi, "", warm, none, handle_for);
    search.floor_ms = fetch_following(
        multi, "", {page.front()},
        [&gives](const std::string& path) {
            const auto found = gives.find(path);
            return found == gives.end() ? std::vector<std::string>{} : found->second;
        },
        handle_for);
    curl_multi_cleanup(multi);
}

struct Run {
    std::vector<Search> searches;
    bool page_whole = false;  // the last page: shown, no failure text, no offline note
    bool stall_in_search = false;
    double stall_after_search_ms = 0;  // when the held answer came in, from the search
    std::string failure;
};

Run run_probe_in(World& world, const std::string& probe, const std::vector<std::string>& names) {
    Run run;
    const QTemporaryDir scratch;
    const std::string folder = scratch.path().toStdString();
    std::filesystem::create_directories(folder + "/work");
    std::vector<std::string> arguments = {probe, world.service_relay.https_base(),
                                          "--picture-base=" + world.picture_relay.https_base(),
                                          "--type-after-ms=" + std::to_string(TYPING.count())};
    arguments.insert(arguments.end(), names.begin(), names.end());
    const ProbeOutput output =
        run_probe(arguments, folder + "/work",
                  {"XDG_CONFIG_HOME=" + folder + "/config", "XDG_CACHE_HOME=" + folder + "/cache",
                   "XDG_DATA_HOME=" + folder + "/data", "SSL_CERT_FILE=" + world.authorities});
    const auto begun = output.values.find("search_ns");
    const auto whole = output.values.find("whole_ns");
    if (!output.exited_cleanly || begun == output.values.end() || whole == output.values.end() ||
        whole->second.size() != names.size() || output.first("timed_out").value_or(1) != 0) {
        run.failure = "the probe did not finish its searches";
        return run;
    }
    // The log's last lines are written just after their answers went out.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (std::size_t i = 0; i < names.size(); ++i) {
        Search search;
        search.name = names[i];
        search.from_ns = begun->second[i];
        search.to_ns = whole->second[i];
        search.ms = static_cast<double>(search.to_ns - search.from_ns) / 1e6;
        search.service_opened =
            world.service_relay.connections_opened(search.from_ns, search.to_ns);
        search.service_used = world.service_relay.connections_used(search.from_ns, search.to_ns);
        search.picture_opened =
            world.picture_relay.connections_opened(search.from_ns, search.to_ns);
        search.picture_used = world.picture_relay.connections_used(search.from_ns, search.to_ns);
        run.searches.push_back(search);
    }
    run.page_whole = output.first("status_showing").value_or(0) == 1 &&
                     output.first("offline_note").value_or(1) == 0 &&
                     output.first("failure_texts").value_or(1) == 0;
    const long long stalled = world.service_relay.stalled_at_ns();
    run.stall_in_search =
        stalled >= run.searches.front().from_ns && stalled <= run.searches.front().to_ns;
    for (Search& search : run.searches) {
        measure_floor(world, search);
    }
    return run;
}

std::string connections_text(const Search& search) {
    return "service " + std::to_string(search.service_used) + " used (" +
           std::to_string(search.service_opened) + " new), pictures " +
           std::to_string(search.picture_used) + " used (" + std::to_string(search.picture_opened) +
           " new)";
}

// One row of searches (the runs' searches at `index`) beside their floors.
void report_searches(const std::string& what, const std::vector<Run>& runs, std::size_t index,
                     std::chrono::milliseconds round_trip, bool with_target) {
    std::vector<double> ratios;
    std::vector<double> times;
    std::vector<double> floors;
    std::string each;
    bool one_connection_each = true;
    for (const Run& run : runs) {
        if (index >= run.searches.size()) {
            continue;
        }
        const Search& search = run.searches[index];
        const double computed = static_cast<double>(search.waves * round_trip.count());
        ratios.push_back(search.ms / search.floor_ms);
        times.push_back(search.ms);
        floors.push_back(search.floor_ms);
        one_connection_each =
            one_connection_each && search.service_used <= 1 && search.picture_used <= 1;
        each += (each.empty() ? "" : "; ") + search.name + " " + fixed(search.ms, 0) + " / " +
                fixed(search.floor_ms, 0) + " = " + fixed(search.ms / search.floor_ms) + ", " +
                std::to_string(search.addresses) + " addresses in " + std::to_string(search.waves) +
                " waves: computed " + fixed(computed, 0) + " ms warm, " +
                fixed(computed + 2.0 * static_cast<double>(round_trip.count()), 0) +
                " ms with a TCP and TLS 1.3 handshake; connections: " + connections_text(search);
    }
    if (ratios.empty()) {
        report(what, "failed: no search finished", "a whole page", false);
        return;
    }
    const double ratio = median(ratios);
    report(what + ", median of " + std::to_string(ratios.size()),
           "ratio " + fixed(ratio) + " (search " + fixed(median(times), 0) + " ms, warm floor " +
               fixed(median(floors), 0) + " ms; " + each + ")",
           with_target ? "ratio <= 1.15, one connection per host" : "-",
           !with_target || (ratio <= 1.15 && one_connection_each));
}

}  // namespace

void bench_real_network(const std::string& bin_dir, const std::string& sample_dir) {
    const std::string tool = sample_dir + "/../tools/fake-pokeapi";
    if (!std::filesystem::exists(tool)) {
        std::cout << "  real network: skipped, no " << tool << std::endl;
        return;
    }
    const QTemporaryDir scratch;
    std::unique_ptr<World> world;
    try {
        world = std::make_unique<World>(tool, scratch.path().toStdString());
    } catch (const std::exception& failure) {
        std::cout << "  real network: skipped, " << failure.what() << std::endl;
        return;
    }
    const std::string probe = bin_dir + "/velmoria_probe";
    const std::string shape = " (relay holding each direction half the round trip)";
    // The stand-in draws each picture when first asked (a few tenths of a second each)
    // and keeps the last 64: a search of each Pokémon before the measured ones, so that
    // neither the program nor its floor pays for the drawing.
    world->set(std::chrono::milliseconds(0), FrontProtocols::http2_and_http1);
    run_probe_in(*world, probe, NAMES);
    const std::vector<std::vector<std::string>> pairs = {
        {"pikachu", "eevee"}, {"eevee", "charizard"}, {"charizard", "pikachu"}};

    struct Setting {
        int round_trip_ms;
        FrontProtocols protocols;
        std::string label;
    };
    for (const Setting& setting :
         {Setting{150, FrontProtocols::http2_and_http1, "TLS 1.3 + HTTP/2"},
          Setting{40, FrontProtocols::http2_and_http1, "TLS 1.3 + HTTP/2"},
          Setting{150, FrontProtocols::http1_only, "TLS 1.3 + HTTP/1.1 only"}}) {
        const std::chrono::milliseconds round_trip(setting.round_trip_ms);
        world->set(round_trip, setting.protocols);
        std::vector<Run> runs;
        for (const std::vector<std::string>& names : pairs) {
            Run run = run_probe_in(*world, probe, names);
            if (!run.failure.empty()) {
                report("real network, " + names.front() + " then " + names.back(),
                       "failed: " + run.failure, "a whole page", false);
                continue;
            }
            runs.push_back(std::move(run));
        }
        const std::string at =
            std::to_string(setting.round_trip_ms) + " ms round trip, " + setting.label + shape;
        const bool with_target = setting.protocols == FrontProtocols::http2_and_http1;
        report_searches(
            "real network, first search after start (typed 2 s after the window "
            "shows) vs its floor over open connections at " +
                at,
            runs, 0, round_trip, with_target);
        report_searches(
            "real network, later uncached search in the same process vs its "
            "floor over open connections at " +
                at,
            runs, 1, round_trip, with_target);
    }

    // A connection that stalls: the first answer after a quiet moment (the search's
    // first) held 3 s by the service's relay.
    const std::chrono::milliseconds round_trip(150);
    world->set(round_trip, FrontProtocols::http2_and_http1);
    std::vector<Run> runs;
    std::string checks;
    bool all_whole = true;
    for (const std::string& name : NAMES) {
        world->service_relay.stall_first_answer_after(std::chrono::milliseconds(1000), STALL);
        Run run = run_probe_in(*world, probe, {name});
        if (!run.failure.empty()) {
            report("real network, " + name + " with a stalled connection", "failed: " + run.failure,
                   "a whole page", false);
            all_whole = false;
            continue;
        }
        all_whole = all_whole && run.page_whole && run.stall_in_search;
        checks += (checks.empty() ? "" : "; ") + name + ": " +
                  (run.stall_in_search ? "held during the search"
                                       : "held outside the search (" +
                                             fixed(run.stall_after_search_ms, 0) + " ms from it)") +
                  ", " + (run.page_whole ? "page whole" : "page NOT whole or failure shown");
        runs.push_back(std::move(run));
    }
    world->service_relay.stall_first_answer_after(std::chrono::milliseconds(-1), STALL);
    report_searches(
        "real network, search with one answer held 3 s at 150 ms round trip, "
        "TLS 1.3 + HTTP/2" +
            shape,
        runs, 0, round_trip, false);
    report("real network, the stalled search's page: shown, no failure text, no \"Sin conexión\"",
           checks.empty() ? "no run" : checks, "a whole page without failure text each time",
           all_whole && !runs.empty());
}

}  // namespace velmoria::bench
