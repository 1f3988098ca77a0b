#include "team_bench.h"

#include "bench_fixtures.h"
#include "bench_report.h"
#include "curl_floors.h"
#include "net/answer_cache.h"
#include "page/own_time.h"
#include "page/team.h"
#include "page/team_load.h"
#include "page/team_page.h"
#include "service/pokemon_record.h"
#include "settings.h"
#include "window/recent_pokemon.h"
#include "window/team_view.h"
#include "window/velmora_app.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <curl/curl.h>

#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace velmoria::bench {
namespace {

constexpr int MEMBERS = 6;

std::string member_name(int index) {
    return "team-pokemon-" + std::string(1, static_cast<char>('a' + index));
}

int member_id(int index) {
    return 401 + index;
}

// Six members' answers, each Pokémon answer of `record_bytes`.
std::map<std::string, Answer> team_answers(const std::string& base, std::size_t record_bytes) {
    std::map<std::string, Answer> answers;
    for (int index = 0; index < MEMBERS; ++index) {
        answers.merge(search_answers(base, member_name(index), member_id(index), record_bytes,
                                     30000 + 200 * index));
    }
    return answers;
}

void wait_for(const std::function<bool()>& done, const char* what) {
    const auto give_up = Clock::now() + std::chrono::minutes(2);
    while (!done()) {
        if (Clock::now() > give_up) {
            std::cerr << "gave up waiting for " << what << "\n";
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

void remember_team(const Team& team) {
    QSettings file(SETTINGS_OWNER, SETTINGS_OWNER);
    file.setValue(QStringLiteral("team/members"), stored_team(team));
    file.remove(QStringLiteral("team/game"));
    file.sync();
}

Team bench_team() {
    Team team;
    for (int index = 0; index < MEMBERS; ++index) {
        add_member(team, member_name(index));
    }
    return team;
}

TeamView& team_view(VelmoraApp& window) {
    return *window.findChild<TeamView*>(QStringLiteral("TeamView"));
}

struct Opening {
    double own_ms = 0.0;
    double whole_ms = 0.0;
};

// A window made as at start, on the remembered team, the team page opened: before the
// window's first frame (the team then read and built on opening), or once the window has
// `settled` (its start over, the team read and built in the background). The call and the
// window's own time until the team's load has ended and its page is painted.
Opening open_team_at_start(bool settled = false) {
    VelmoraApp window;
    window.show();
    if (settled) {
        wait_for(
            [&window] { return window.start_requests_finished() && window.names_table_ready(); },
            "the start");
        TeamView& view = team_view(window);
        wait_for([&view] { return !view.team().members.empty() && view.load_finished(); },
                 "the team in the background");
    }
    const double own_before = OwnTime::seconds();
    const auto start = Clock::now();
    window.show_team_view();
    const double call_ms = ms_since(start);
    const double own_in_call = (OwnTime::seconds() - own_before) * 1000.0;
    TeamView& view = team_view(window);
    wait_for([&view] { return view.load_finished(); }, "the team");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    Opening opening;
    opening.whole_ms = ms_since(start);
    opening.own_ms = call_ms + (OwnTime::seconds() - own_before) * 1000.0 - own_in_call;
    wait_for([&window] { return window.start_requests_finished(); }, "the start");
    return opening;
}

// A window started with an empty team, settled (its start's requests ended, the names
// table read), its team page open for a moment; then the six members added at once, as a
// pasted team: the time until the team's load has ended, its pictures in, and the
// window's own time.
Opening add_team_to_started_window() {
    remember_team({});
    VelmoraApp window;
    window.show();
    wait_for([&window] { return window.start_requests_finished() && window.names_table_ready(); },
             "the start");
    window.show_team_view();
    // The player looks at the empty page a moment before pasting.
    QEventLoop moment;
    QTimer::singleShot(std::chrono::milliseconds(300), &moment, &QEventLoop::quit);
    moment.exec();
    TeamView& view = team_view(window);
    const double own_before = OwnTime::seconds();
    const auto start = Clock::now();
    for (int index = 0; index < MEMBERS; ++index) {
        view.add(member_name(index), QString::fromStdString(member_name(index)));
    }
    wait_for([&view] { return view.load_finished(); }, "the team");
    QCoreApplication::processEvents();
    Opening added;
    added.whole_ms = ms_since(start);
    added.own_ms = (OwnTime::seconds() - own_before) * 1000.0;
    remember_team(bench_team());
    return added;
}

// The critical-path floor: libcurl on four connections opened before (as the window's
// start opened its own), at most four to the host as the engine over HTTP/1.1, fetching the six
// records at once and each member's picture the moment its record is in, until the last is in.
double floor_ms(const std::string& base, const std::vector<std::string>& records,
                const std::vector<std::string>& pictures) {
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
    // The window's start has opened its connections to the service: so are these.
    fetch_together(multi, base, std::vector<std::string>(4, "/velmora/version.txt"));
    std::map<std::string, std::string> picture_of;
    for (std::size_t index = 0; index < records.size(); ++index) {
        picture_of[records[index]] = pictures[index];
    }
    const double elapsed =
        fetch_following(multi, base, records, [&picture_of](const std::string& path) {
            const auto picture = picture_of.find(path);
            return picture == picture_of.end() ? std::vector<std::string>{}
                                               : std::vector<std::string>{picture->second};
        });
    curl_multi_cleanup(multi);
    return elapsed;
}

}  // namespace

void bench_team_model() {
    BenchServer server;
    const std::string base = server.base();
    TeamSources sources;
    sources.team = bench_team();
    for (int index = 0; index < MEMBERS; ++index) {
        const std::string answer = large_pokemon_answer(base, member_name(index), member_id(index),
                                                        300 * 1024, 30000 + 200 * index);
        RecordDraft draft = draft_record({200, answer}, base + "api/v2/pokemon/x/");
        auto record = std::make_shared<const PokemonInfo>(std::move(draft.record));
        std::vector<std::string> moves;
        for (std::size_t move = 0; move < record->learnset.moves.size() && moves.size() < 4;
             move += 7) {
            moves.push_back(record->learnset.moves[move].name);
        }
        choose_moves(sources.team, static_cast<std::size_t>(index), moves);
        sources.records.push_back(std::move(record));
        sources.failures.emplace_back();
    }
    auto table = built_in_names_table();
    sources.table = table.get();
    const NameBook versions;
    sources.version_names = &versions;

    std::vector<double> page_ms;
    std::vector<double> grid_ms;
    std::size_t rows = 0;
    for (int run = 0; run < 201; ++run) {
        auto start = Clock::now();
        const TeamPageModel page = team_page(sources, SpanishVariant::spain, {});
        page_ms.push_back(ms_since(start));
        rows += page.defence.size();
        std::vector<TeamMemberTypes> members;
        for (const auto& record : sources.records) {
            members.push_back({record->types, "levitate", record->types, true});
        }
        start = Clock::now();
        const auto defence = team_defence(members, NEWEST_TYPE_CHART);
        const auto coverage = team_coverage(members, NEWEST_TYPE_CHART);
        grid_ms.push_back(ms_since(start));
        rows += defence.size() + coverage.size();
    }
    if (rows == 0) {
        std::cerr << "the team page has no grid\n";
        std::exit(1);
    }
    report("team of six, defence grid and coverage worked out, median",
           fixed(median(grid_ms) * 1000.0, 1) + " µs", "<= 1 ms", median(grid_ms) <= 1.0);
    report("team of six, whole page model (names, move lists of 100+ moves, grid), median",
           fixed(median(page_ms), 2) + " ms", "-", true);
}

void bench_team_window() {
    constexpr int RUNS = 7;
    remember_team(bench_team());

    // From the disk cache, as after a restart: nothing in memory, every answer fresh on
    // disk. One window fills the cache first.
    std::vector<double> settled_ms;
    std::vector<double> at_once_ms;
    std::vector<double> at_once_whole_ms;
    {
        BenchServer server;
        server.add(team_answers(server.base(), 300 * 1024));
        POKEAPI_BASE_URL = server.base() + "api/v2/";
        SPRITE_BASE_URL = server.base();
        const QTemporaryDir folder;
        ANSWER_CACHE_FOLDER = folder.path().toStdString();
        TEAM_RECORDS.clear();
        open_team_at_start();
        for (int run = 0; run < RUNS; ++run) {
            TEAM_RECORDS.clear();
            CACHE.clear();
            settled_ms.push_back(open_team_at_start(true).own_ms);
            TEAM_RECORDS.clear();
            CACHE.clear();
            const Opening opening = open_team_at_start();
            at_once_ms.push_back(opening.own_ms);
            at_once_whole_ms.push_back(opening.whole_ms);
        }
        ANSWER_CACHE_FOLDER.clear();
    }
    report(
        "team of six seen before (answers fresh on disk), opened once the window has "
        "started: window's own time",
        fixed(median(settled_ms), 1) + " ms", "<= 30 ms", median(settled_ms) <= 30.0);
    report(
        "the same, opened before the window's first frame (read from disk and built on "
        "opening): window's own time",
        fixed(median(at_once_ms), 1) + " ms (to the team shown " +
            fixed(median(at_once_whole_ms), 1) + " ms)",
        "-", true);

    // Not seen: every answer from a service 20 ms away (and as long again on a new
    // connection).
    std::vector<double> team_ms;
    std::vector<double> added_own_ms;
    std::vector<double> floors;
    for (int run = 0; run < RUNS; ++run) {
        BenchServer server(std::chrono::milliseconds(20));
        server.add(team_answers(server.base(), 300 * 1024));
        POKEAPI_BASE_URL = server.base() + "api/v2/";
        SPRITE_BASE_URL = server.base();
        TEAM_RECORDS.clear();
        CACHE.clear();
        const Opening added = add_team_to_started_window();
        team_ms.push_back(added.whole_ms);
        added_own_ms.push_back(added.own_ms);
        std::vector<std::string> records;
        std::vector<std::string> pictures;
        for (int index = 0; index < MEMBERS; ++index) {
            const std::string id = std::to_string(member_id(index));
            records.push_back("/api/v2/pokemon/" + member_name(index) + "/");
            pictures.push_back("/sprites/pokemon/" + id + ".png");
        }
        floors.push_back(floor_ms(server.base(), records, pictures));
    }
    const double ratio = median(team_ms) / median(floors);
    report(
        "team of six not seen, added to the open team page, at 20 ms an answer, vs its "
        "critical-path floor, medians",
        fixed(median(team_ms), 1) + " ms vs " + fixed(median(floors), 1) + " ms, ratio " +
            fixed(ratio) + " (the window's own time " + fixed(median(added_own_ms), 1) + " ms)",
        "ratio <= 1.15", ratio <= 1.15);
    remember_team({});
}

}  // namespace velmoria::bench
