/*
 * Times how long the window takes to show a move, an ability and a type page from a local server
 * set to 20 ms, against curl fetching the same document alone. Each run builds a new server, fills
 * it with answers that carry its own address, points the app's base URLs at it, then searches and
 * pumps Qt's events until the sections are done. The medians of the runs give the reported ratio.
 * The caller's thread must be the one that runs the window, since the waiting loops process its
 * events.
 */
#include "subject_pages.h"

#include "bench_fixtures.h"
#include "bench_report.h"
#include "settings.h"
#include "window/velmora_app.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace velmoria::bench {
namespace {

using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

// The links lead back to `base`, so entries that the page follows are asked of the bench server.
// Ids run from 1 to `count`, both included.
json listed_pokemon(const std::string& base, int count) {
    json list = json::array();
    for (int id = 1; id <= count; ++id) {
        list.push_back({{"name", "pokemon-" + std::to_string(id)},
                        {"url", base + "api/v2/pokemon/" + std::to_string(id) + "/"}});
    }
    return list;
}

// Both languages carry the same text, so the name shown does not depend on which one is picked.
json names(const std::string& name) {
    return json::array({{{"name", name}, {"language", {{"name", "es"}}}},
                        {{"name", name}, {"language", {{"name", "en"}}}}});
}

// The keys are the paths asked for, and the bodies are whole JSON documents. The lists are long,
// up to 1281 Pokémon for the move, so that building the list is part of the time measured.
std::map<std::string, Answer> subject_answers(const std::string& base) {
    json holders = json::array();
    for (const json& listed : listed_pokemon(base, 120)) {
        holders.push_back({{"is_hidden", false}, {"slot", 1}, {"pokemon", listed}});
    }
    json moves = json::array();
    for (int id = 1; id <= 150; ++id) {
        moves.push_back({{"name", "move-" + std::to_string(id)},
                         {"url", base + "api/v2/move/" + std::to_string(id) + "/"}});
    }
    const json move = {{"id", 182},
                       {"name", "protect"},
                       {"names", names("Protección")},
                       {"accuracy", nullptr},
                       {"power", nullptr},
                       {"pp", 10},
                       {"priority", 4},
                       {"type", {{"name", "normal"}}},
                       {"damage_class", {{"name", "status"}}},
                       {"learned_by_pokemon", listed_pokemon(base, 1281)}};
    const json ability = {
        {"id", 26}, {"name", "levitate"}, {"names", names("Levitación")}, {"pokemon", holders}};
    const json type = {{"id", 9}, {"name", "steel"}, {"pokemon", holders}, {"moves", moves}};
    return {{"/api/v2/move/protect/", {move.dump()}},
            {"/api/v2/ability/levitate/", {ability.dump()}},
            {"/api/v2/type/steel/", {type.dump()}}};
}

// curl fetching `path` alone on a new connection.
double floor_ms(const std::string& base, const std::string& path) {
    CURL* curl = curl_easy_init();
    // `base` ends in a slash and `path` starts with one, so one of them is dropped.
    const std::string url = base + path.substr(1);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    // The body is thrown away, but the full size must be returned or curl stops the transfer. The
    // plus turns the lambda into a plain function pointer, which a variadic call needs.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION,
        +[](char*, size_t size, size_t count, void*) { return size * count; });
    // Setup and cleanup stay outside the clock; connecting is inside it, as a new handle has no
    // connection to reuse.
    const auto start = Clock::now();
    curl_easy_perform(curl);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    curl_easy_cleanup(curl);
    return ms;
}

}  // namespace

void bench_subject_pages(VelmoraApp& window) {
    constexpr int RUNS = 5;
    const std::chrono::milliseconds latency(20);
    for (const auto& [address, path] : {std::pair{"move/protect", "/api/v2/move/protect/"},
                                        std::pair{"ability/levitate", "/api/v2/ability/levitate/"},
                                        std::pair{"type/steel", "/api/v2/type/steel/"}}) {
        std::vector<double> page_ms;
        std::vector<double> floors;
        for (int run = 0; run < RUNS; ++run) {
            // The server comes first because the answers need its address. It lives for one run,
            // so no connection to it carries over to the next.
            BenchServer server(latency);
            server.add(subject_answers(server.base()));
            // Both globals keep the last run's address after the return, so code that runs later
            // must set its own.
            POKEAPI_BASE_URL = server.base() + "api/v2/";
            SPRITE_BASE_URL = server.base();
            auto* field = window.findChild<QLineEdit*>(QStringLiteral("SearchField"));
            field->setText(QString::fromLatin1(address));
            const auto start = Clock::now();
            window.search_pokemon();
            // The page and its list, shown; its pictures come after, at the lowest rank.
            while (!window.sections_finished()) {
                // Sleeps until an event comes instead of spinning, which would take processor time
                // from the work being measured.
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            // One more pass handles events still pending once the sections are done, before the
            // clock is read.
            QCoreApplication::processEvents();
            page_ms.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            floors.push_back(floor_ms(server.base(), path));
            // Its pictures go with the page that asked for them.
            field->setText(QStringLiteral("type/fairy"));
            // Waiting for this second search to finish keeps the page's loading from running on
            // into the next run, after this server is gone.
            window.search_pokemon();
            while (!window.load_finished()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
        }
        // A page at 44 ms over a floor of 40 ms gives 1.10 and passes; 48 ms gives 1.20 and does
        // not. Medians keep one slow run of the five from deciding the result.
        const double ratio = median(page_ms) / median(floors);
        report(std::string(address) + " page at 20 ms vs its critical-path floor, medians",
               fixed(median(page_ms), 1) + " ms vs " + fixed(median(floors), 1) + " ms, ratio " +
                   fixed(ratio),
               "ratio <= 1.15", ratio <= 1.15);
    }
}

}  // namespace velmoria::bench
