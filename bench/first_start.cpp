// A first start, from outside, against the real answers. For each of five Pokémon of the
// sample, in a process of its own: fresh cache and settings folders and a working folder
// without a names file, the program's own start (velmoria_probe), and a search for the
// Pokémon typed as soon as the window shows. The stand-in service (fake-pokeapi) waits a
// fixed time before every answer, and as long again on a new connection's first answer
// (a stand-in for network distance and for the handshake), and logs every request.
//
// From its log: the start's own requests (the names listing, the version file, the games'
// listing and each game) and the page's (all the others), their addresses and whether any
// was asked twice. The probe says when the search began and when the whole page, its
// level tab included, was in. Against that, the page's critical-path floor: the page's
// own addresses asked again of a fresh stand-in with the same latency, by a libcurl multi
// handle with at most four connections to the host as the program, each added the moment
// an answer that gives its address is in. An address's givers are the page's answers
// whose bodies hold it; a stage picture, whose address is made from the chain's species
// numbers, comes from the chain, and what no body holds (the types for the counters,
// made from the record's types) from the record.
#include "first_start.h"

#include "bench_report.h"
#include "curl_floors.h"
#include "processes.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace velmoria::bench {
namespace {

const std::vector<std::string> POKEMON = {"pikachu", "bulbasaur", "eevee", "charizard", "gengar"};

}  // namespace

std::vector<Logged> read_log(const std::string& file) {
    std::vector<Logged> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_discarded()) {
            continue;
        }
        lines.push_back({entry.value("time_start", 0.0), entry.value("path", std::string()),
                         entry.value("status", 0)});
    }
    std::sort(lines.begin(), lines.end(),
              [](const Logged& a, const Logged& b) { return a.start < b.start; });
    return lines;
}

bool start_request(const std::string& path) {
    return path.starts_with("/velmora/") || path.starts_with("/api/v2/version-group/") ||
           path.starts_with("/api/v2/pokemon?") || path.starts_with("/api/v2/pokemon/?");
}

std::string kind_of(const std::string& path) {
    if (path.ends_with(".png")) {
        return "picture";
    }
    if (path.ends_with("/encounters")) {
        return "encounters";
    }
    const std::string api = "/api/v2/";
    if (!path.starts_with(api)) {
        return "other";
    }
    const std::string kind = path.substr(api.size(), path.find('/', api.size()) - api.size());
    return kind == "pokemon" ? "record" : kind;
}

namespace {

std::size_t keep_body(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

CURL* handle_for(const std::string& url, std::string* body) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, body);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    return curl;
}

}  // namespace

// Fetches `paths` from `base` with a multi handle of at most four connections to the
// host: each request added when `next` gives it (at the start, for `first`, and after
// every answer, for the answer's path), until every path is in. Returns the milliseconds
// from the first request to the last answer, and the bodies by path.
double fetch_bodies(const std::string& base, const std::vector<std::string>& first,
                    const std::function<std::vector<std::string>(const std::string&)>& next,
                    std::map<std::string, std::string>& bodies) {
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
    const double last_ms = fetch_following(multi, base, first, next, [&](const std::string& path) {
        return handle_for(base + path.substr(1), &bodies[path]);
    });
    curl_multi_cleanup(multi);
    return last_ms;
}

std::map<std::string, std::vector<std::string>> givers(
    const std::vector<std::string>& page, const std::map<std::string, std::string>& bodies) {
    const std::string& record = page.front();
    std::string chain;
    for (const std::string& path : page) {
        if (kind_of(path) == "evolution-chain") {
            chain = path;
        }
    }
    std::map<std::string, std::vector<std::string>> result;
    for (const std::string& path : page) {
        if (path == record) {
            continue;
        }
        std::vector<std::string>& from = result[path];
        for (const std::string& giver : page) {
            if (giver == path || giver.ends_with(".png")) {
                continue;
            }
            const auto body = bodies.find(giver);
            if (body != bodies.end() && body->second.find(path) != std::string::npos) {
                from.push_back(giver);
            }
        }
        if (from.empty()) {
            from.push_back(path.ends_with(".png") && !chain.empty() ? chain : record);
        }
    }
    // Whatever only a cycle of answers gives (none, in the sample) comes from the record.
    std::set<std::string> reached = {record};
    for (bool grew = true; grew;) {
        grew = false;
        for (auto& [path, from] : result) {
            if (!reached.contains(path) &&
                std::any_of(from.begin(), from.end(), [&reached](const std::string& giver) {
                    return reached.contains(giver);
                })) {
                reached.insert(path);
                grew = true;
            }
        }
    }
    for (auto& [path, from] : result) {
        if (!reached.contains(path)) {
            from.push_back(record);
        }
    }
    return result;
}

namespace {

struct Run {
    std::string name;
    bool ok = false;
    std::string failure;
    double sections_ms = 0;
    double whole_ms = 0;
    double floor_ms = 0;
    std::size_t page_addresses = 0;
    std::size_t page_requests = 0;
    std::vector<std::string> page_repeated;
    std::size_t start_addresses = 0;
    std::size_t start_requests = 0;
    std::vector<std::string> start_repeated;
    std::size_t failed_answers = 0;
    std::map<std::string, int> kinds;
};

// Addresses asked more than once in `paths`, and how many distinct ones there are.
std::vector<std::string> repeated(const std::vector<std::string>& paths, std::size_t& distinct) {
    std::map<std::string, int> times;
    for (const std::string& path : paths) {
        ++times[path];
    }
    distinct = times.size();
    std::vector<std::string> result;
    for (const auto& [path, count] : times) {
        if (count > 1) {
            result.push_back(path + " ×" + std::to_string(count));
        }
    }
    return result;
}

Run first_start(const std::string& probe, const std::string& tool, const std::string& name,
                std::chrono::milliseconds latency, std::chrono::milliseconds typing) {
    Run run;
    run.name = name;
    const QTemporaryDir scratch;
    const std::string folder = scratch.path().toStdString();
    std::filesystem::create_directories(folder + "/work");
    const std::string log = folder + "/requests.log";
    std::vector<std::string> page;
    std::map<std::string, std::string> bodies;
    {
        const FakeService service(tool, latency, log);
        const ProbeOutput output = run_probe(
            {probe, service.base(), "--type-after-ms=" + std::to_string(typing.count()), name},
            folder + "/work",
            {"XDG_CONFIG_HOME=" + folder + "/config", "XDG_CACHE_HOME=" + folder + "/cache",
             "XDG_DATA_HOME=" + folder + "/data"});
        const auto search = output.first("search_ns");
        const auto sections = output.first("sections_ns");
        const auto whole = output.first("whole_ns");
        if (!output.exited_cleanly || !search || !sections || !whole ||
            output.first("timed_out").value_or(1) != 0) {
            run.failure = "the probe did not finish its search";
            return run;
        }
        run.sections_ms = static_cast<double>(*sections - *search) / 1e6;
        run.whole_ms = static_cast<double>(*whole - *search) / 1e6;
        // The log's last lines are written just after their answers went out.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<std::string> start_paths;
        std::vector<std::string> page_paths;
        for (const Logged& line : read_log(log)) {
            (start_request(line.path) ? start_paths : page_paths).push_back(line.path);
            if (line.status != 200) {
                ++run.failed_answers;
            }
        }
        run.start_requests = start_paths.size();
        run.start_repeated = repeated(start_paths, run.start_addresses);
        run.page_requests = page_paths.size();
        run.page_repeated = repeated(page_paths, run.page_addresses);
        // The page's addresses in the order first asked, the record first.
        const std::string record = "/api/v2/pokemon/" + name + "/";
        page = {record};
        for (const std::string& path : page_paths) {
            if (std::find(page.begin(), page.end(), path) == page.end()) {
                page.push_back(path);
            }
            ++run.kinds[kind_of(path)];
        }
        if (std::find(page_paths.begin(), page_paths.end(), record) == page_paths.end()) {
            run.failure = "the log has no request for " + record;
            return run;
        }
        // Their bodies, for the addresses they give.
        fetch_bodies(
            service.base(), page, [](const std::string&) { return std::vector<std::string>{}; },
            bodies);
    }
    const std::map<std::string, std::vector<std::string>> from = givers(page, bodies);
    std::map<std::string, std::vector<std::string>> gives;
    for (const std::string& path : page) {
        if (const auto found = from.find(path); found != from.end()) {
            for (const std::string& giver : found->second) {
                gives[giver].push_back(path);
            }
        }
    }
    const FakeService fresh(tool, latency);
    std::map<std::string, std::string> ignored;
    run.floor_ms = fetch_bodies(
        fresh.base(), {page.front()},
        [&gives](const std::string& path) {
            const auto found = gives.find(path);
            return found == gives.end() ? std::vector<std::string>{} : found->second;
        },
        ignored);
    run.ok = true;
    return run;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ", ") + item;
    }
    return text;
}

}  // namespace

void bench_first_start(const std::string& bin_dir, const std::string& sample_dir) {
    const std::string tool = sample_dir + "/../tools/fake-pokeapi";
    if (!std::filesystem::exists(tool) || !std::filesystem::exists(sample_dir + "/names.json")) {
        std::cout << "  first start with the real answers: skipped, no sample of answers at "
                  << sample_dir << " (or no " << tool << ")" << std::endl;
        return;
    }
    {
        std::ifstream names(sample_dir + "/names.json");
        const nlohmann::json held = nlohmann::json::parse(names, nullptr, false);
        for (const std::string& name : POKEMON) {
            if (held.is_discarded() || !held.contains(name)) {
                std::cout << "  first start with the real answers: skipped, the sample holds no "
                          << name << std::endl;
                return;
            }
        }
    }
    const std::string probe = bin_dir + "/velmoria_probe";
    // Typed the moment the window shows, and after the time a person takes to type a
    // name: in the first case the start's requests (the games above all, which decide
    // the level tab) are still under way.
    for (const auto& [latency, typing] :
         {std::pair{20, 1}, std::pair{80, 1}, std::pair{20, 1500}, std::pair{80, 1500}}) {
        const std::string at = std::to_string(latency) +
                               " ms per answer (and as long again on a new connection), typed " +
                               (typing > 1 ? "after " + std::to_string(typing) + " ms" : "at once");
        std::vector<double> ratios;
        std::vector<double> wholes;
        std::vector<double> floors;
        std::string each;
        for (const std::string& name : POKEMON) {
            Run run;
            try {
                run = first_start(probe, tool, name, std::chrono::milliseconds(latency),
                                  std::chrono::milliseconds(typing));
            } catch (const std::exception& failure) {
                run.failure = failure.what();
            }
            if (!run.ok) {
                report("first start, " + name + " at " + at, "failed: " + run.failure,
                       "a whole page", false);
                continue;
            }
            ratios.push_back(run.whole_ms / run.floor_ms);
            wholes.push_back(run.whole_ms);
            floors.push_back(run.floor_ms);
            each += (each.empty() ? "" : "; ") + name + " " + fixed(run.whole_ms, 0) + " / " +
                    fixed(run.floor_ms, 0) + " = " + fixed(run.whole_ms / run.floor_ms);
            std::string kinds;
            for (const auto& [kind, count] : run.kinds) {
                kinds += (kinds.empty() ? "" : ", ") + kind + " " + std::to_string(count);
            }
            std::cout << "    " << name << " at " << latency << " ms, typed after " << typing
                      << " ms: sections in " << fixed(run.sections_ms, 0) << " ms, whole page "
                      << fixed(run.whole_ms, 0) << " ms, floor " << fixed(run.floor_ms, 0)
                      << " ms; page requests: " << kinds
                      << (run.failed_answers > 0
                              ? "; " + std::to_string(run.failed_answers) + " answers not 200"
                              : "")
                      << std::endl;
            if (latency != 20 || typing > 1) {
                continue;
            }
            const bool none_twice = run.page_repeated.empty();
            const std::string page_value =
                std::to_string(run.page_addresses) + " addresses, " +
                std::to_string(run.page_requests) + " requests" +
                (none_twice ? ", none twice" : ", asked again: " + joined(run.page_repeated));
            if (name == "pikachu") {
                report("first start, the page's own requests for pikachu", page_value,
                       "<= 40 addresses, none twice", run.page_addresses <= 40 && none_twice);
                // The names table names the games, the items and the places.
                int names = 0;
                for (const char* kind : {"version", "item", "location"}) {
                    const auto found = run.kinds.find(kind);
                    names += found == run.kinds.end() ? 0 : found->second;
                }
                report("first start, names asked for pikachu's page (versions, items, places)",
                       std::to_string(names), "0", names == 0);
            } else {
                report("first start, the page's own requests for " + name, page_value, "-", true);
            }
            report(
                "first start, the start's own requests beside " + name + "'s page",
                std::to_string(run.start_addresses) + " addresses, " +
                    std::to_string(run.start_requests) + " requests" +
                    (run.start_repeated.empty() ? ", none twice"
                                                : ", asked again: " + joined(run.start_repeated)),
                "-", true);
        }
        if (ratios.empty()) {
            continue;
        }
        const double ratio = median(ratios);
        report("first start, whole page with its level tab vs the page's critical-path floor at " +
                   at + ", median of five Pokémon",
               "ratio " + fixed(ratio) + " (whole " + fixed(median(wholes), 0) + " ms, floor " +
                   fixed(median(floors), 0) + " ms; " + each + ")",
               "ratio <= 1.15", ratio <= 1.15);
    }
}

}  // namespace velmoria::bench
