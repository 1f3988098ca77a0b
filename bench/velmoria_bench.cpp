// Velmoria's benchmarks, in one run: shaping a large answer, the program's own time in
// a search, sorting and filtering the move table, a search answered from the disk
// cache, how long the window's thread goes without handling an event during searches,
// start-up and peak memory against a bare Qt program, a search (and its move table) at
// 20 and 80 ms of latency against curl floors, and a first start against the real
// answers of the sample, and searches over a network of the real one's shape (TLS 1.3,
// HTTP/2, two hosts, round trips). Prints medians beside their targets.
#include "bench_fixtures.h"
#include "bench_report.h"
#include "curl_floors.h"
#include "first_start.h"
#include "names_table_bench.h"
#include "net/http_client.h"
#include "page/own_time.h"
#include "page/pictures.h"
#include "processes.h"
#include "real_network.h"
#include "service/pokemon_record.h"
#include "settings.h"
#include "shell/failure_report.h"
#include "shell/resources.h"
#include "subject_pages.h"
#include "team_bench.h"
#include "window/sections/moves_section.h"
#include "window/velmora_app.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <curl/curl.h>

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>

namespace velmoria::bench {
namespace {

// --- 1. Shaping -------------------------------------------------------------------

void bench_shaping() {
    const std::string body =
        large_pokemon_answer("http://127.0.0.1:1/", "bulbasaur", 1, 600 * 1024);
    std::vector<double> times;
    std::size_t moves = 0;
    for (int run = 0; run < 60; ++run) {
        const auto start = Clock::now();
        const PokemonInfo info = shape_pokemon_answer(body, [](const std::string&) {
            return AbilityText{"x", "x", {}};
        });
        times.push_back(ms_since(start));
        moves = info.moves.size();
    }
    report("shaping a " + std::to_string(body.size() / 1024) + " KB answer (" +
               std::to_string(moves) + " level-up moves), median",
           fixed(median(times), 3) + " ms", "<= 0.5 ms", median(times) <= 0.5);
}

// --- 1b. The head artwork, decoded and scaled ----------------------------------------

void bench_pictures() {
    const std::string artwork = artwork_png(475);
    for (const qreal ratio : {1.0, 2.0}) {
        const QSize box = HEAD_PICTURE_BOX * ratio;
        std::vector<double> times;
        for (int run = 0; run < 40; ++run) {
            const auto start = Clock::now();
            const QPixmap picture = QPixmap::fromImage(decode_picture(artwork, box));
            times.push_back(ms_since(start));
            if (picture.size() != box) {
                std::cerr << "the artwork was not scaled to its box\n";
                std::exit(1);
            }
        }
        report("head artwork (475 px, " + std::to_string(artwork.size() / 1024) +
                   " KB) decoded and scaled to " + std::to_string(box.width()) + " px, median",
               fixed(median(times)) + " ms", "<= 15 ms", median(times) <= 15.0);
    }
}

// --- 2. Search, in process, local server answering at once --------------------------

// The processor time of the calling thread (the window's): what it worked, painting
// and libcurl included, without the time it waited or was not scheduled.
double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs the event loop until `done`; a search that has not ended in two minutes ends the
// harness.
void run_until(const std::function<bool()>& done, const char* what) {
    const auto give_up = Clock::now() + std::chrono::minutes(2);
    QTimer watch;
    watch.start(std::chrono::seconds(1));
    while (!done()) {
        if (Clock::now() > give_up) {
            std::cerr << "gave up waiting for " << what << "\n";
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

struct SearchTimes {
    std::vector<double> whole_ms;   // from Enter until the page's sections are all in
    std::vector<double> own_ms;     // of which the window's thread works on the page
    std::vector<double> cpu_ms;     // the thread's processor time (painting, libcurl too)
    std::vector<double> engine_ms;  // of which in libcurl (http_counters)
    std::vector<double> after_ms;   // then: what is left for the event loop to paint
    std::vector<double> level_ms;   // from Enter until the level tab is whole too
};

// The search field, found as any outside tool finds it.
QLineEdit* search_field(VelmoraApp& window) {
    return window.findChild<QLineEdit*>(QStringLiteral("SearchField"));
}

// A search as the player makes it: the name typed, Enter, then the event loop runs until
// the page's sections are all in. The program's own time is the search call and the
// time the window's thread spends on the page until then (OwnTime: the load's work on
// its answers and the window's showing of what it published). Then, as Qt's loop takes
// it, the deferred deletions and a painting of the page; and the loop runs on until the
// level tab is whole too, so that nothing of this search runs into the next.
void timed_search(VelmoraApp& window, const std::string& name, SearchTimes& times) {
    search_field(window)->setText(QString::fromStdString(name));
    const double engine_before = http_counters().seconds_in_requests;
    const double own_before = OwnTime::seconds();
    const double cpu_before = thread_cpu_ms();
    const auto start = Clock::now();
    window.search_pokemon();
    const double call_ms = ms_since(start);
    const double own_in_call_ms = (OwnTime::seconds() - own_before) * 1000.0;
    run_until([&window] { return window.sections_finished(); }, "the page's sections");
    const double whole = ms_since(start);
    times.whole_ms.push_back(whole);
    times.own_ms.push_back(call_ms + (OwnTime::seconds() - own_before) * 1000.0 - own_in_call_ms);
    times.cpu_ms.push_back(thread_cpu_ms() - cpu_before);
    times.engine_ms.push_back((http_counters().seconds_in_requests - engine_before) * 1000.0);
    const auto after_start = Clock::now();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    times.after_ms.push_back(ms_since(after_start));
    run_until([&window] { return window.load_finished(); }, "the level tab");
    times.level_ms.push_back(ms_since(start));
}

// Shows another Pokémon's page (another name, number, chain and stats, from memory
// once seen), so that the next search's page shares as little as it can with the page
// before it. Against a server that serves no other Pokémon, it shows the page of a name
// that is not found.
void clear_page(VelmoraApp& window) {
    search_field(window)->setText(QStringLiteral("ivysaur"));
    window.search_pokemon();
    run_until([&window] { return window.load_finished(); }, "another Pokémon's page");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void point_at(const std::string& base) {
    POKEAPI_BASE_URL = base + "api/v2/";
    SPRITE_BASE_URL = base;
    UPDATE_CHECK_URL = base + "velmora/version.txt";
}

std::string own_time_text(const SearchTimes& times) {
    return fixed(median(times.own_ms)) + " ms (Enter to the last section " +
           fixed(median(times.whole_ms)) + " ms; the thread's processor time " +
           fixed(median(times.cpu_ms)) + " ms, in libcurl " + fixed(median(times.engine_ms)) +
           " ms; then painting " + fixed(median(times.after_ms)) + " ms)";
}

void bench_search(VelmoraApp& window) {
    const long connections_before = http_counters().new_connections;
    SearchTimes uncached;
    SearchTimes cached;
    for (int run = 0; run < 40; ++run) {
        // A first search: nothing in memory, another Pokémon on the page before.
        CACHE.clear();
        clear_page(window);
        timed_search(window, "bulbasaur", uncached);
    }
    for (int run = 0; run < 40; ++run) {
        timed_search(window, "bulbasaur", cached);
    }
    const long opened = http_counters().new_connections - connections_before;
    const double own = median(uncached.own_ms);
    report("uncached search, program's own time, median", own_time_text(uncached), "<= 25 ms",
           own <= 25.0);
    const double own_cached = median(cached.own_ms);
    report("cached search, the same Pokémon again, program's own time, median",
           own_time_text(cached), "<= 10 ms", own_cached <= 10.0);
    // Kept alive from one search to the next (the server closes those idle for 2 s).
    report("connections opened for 80 searches to one host", std::to_string(opened), "<= 8",
           opened <= 8);
    // The same cached search when the page before it is another Pokémon's: every section
    // shows other texts, and the chain is drawn anew.
    SearchTimes made_anew;
    for (int run = 0; run < 40; ++run) {
        clear_page(window);
        timed_search(window, "bulbasaur", made_anew);
    }
    const double own_anew = median(made_anew.own_ms);
    report("cached search after another Pokémon's page, program's own time, median",
           own_time_text(made_anew), "<= 10 ms", own_anew <= 10.0);
}

// --- 2c. The move table: sorting and filtering 250 rows ----------------------------

// A level tab of 250 moves with every cell filled, some without power or accuracy.
MovesModel table_of_250_moves() {
    MovesModel model;
    model.game = "version-group-17";
    MoveTabModel tab;
    tab.name = QStringLiteral("Nivel");
    for (int row = 0; row < 250; ++row) {
        MoveRowModel move;
        move.level = row % 100;
        move.identifier = "move-number-" + std::to_string(row);
        move.url = "http://127.0.0.1/api/v2/move/" + std::to_string(row) + "/";
        move.name = QStringLiteral("Movimiento %1").arg((row * 37) % 250);
        move.type = {QStringLiteral("electric"), QStringLiteral("Eléctrico"), {}};
        move.category = QStringLiteral("Especial");
        if (row % 5 != 0) {
            move.power_value = (row * 13) % 150 + 10;
            move.accuracy_value = 100 - row % 30;
        }
        move.pp_value = 5 + row % 35;
        const auto cell = [](const std::optional<int>& value) {
            return value ? QString::number(*value) : QStringLiteral("—");
        };
        move.power = cell(move.power_value);
        move.accuracy = cell(move.accuracy_value);
        move.pp = cell(move.pp_value);
        tab.rows.push_back(move);
    }
    tab.filled = tab.rows.size();
    tab.title = QStringLiteral("Nivel (250)");
    model.tabs.push_back(tab);
    for (const char* name : {"MT", "Huevo", "Tutor"}) {
        model.tabs.push_back({QString::fromUtf8(name), QString::fromUtf8(name), {}, 0});
    }
    return model;
}

void bench_move_table() {
    MovesSection section([](const MoveRowModel&) {}, [](const QString&) {});
    section.resize(800, 600);
    section.show(table_of_250_moves());
    section.QWidget::show();
    QCoreApplication::processEvents();
    QHeaderView* header = section.table()->horizontalHeader();
    std::vector<double> sort_ms;
    std::vector<double> filter_ms;
    for (int run = 0; run < 40; ++run) {
        // Power, then name, then level: each click sorts the whole tab.
        for (const int column : {4, 1, 0}) {
            const auto start = Clock::now();
            emit header->sectionClicked(column);
            QCoreApplication::processEvents();
            sort_ms.push_back(ms_since(start));
        }
        for (const char* text : {"mov", "movimiento 1", ""}) {
            const auto start = Clock::now();
            section.filter()->setText(QString::fromUtf8(text));
            QCoreApplication::processEvents();
            filter_ms.push_back(ms_since(start));
        }
    }
    report("sorting the 250 rows of a move tab by a header click, then painting, median",
           fixed(median(sort_ms)) + " ms", "<= 5 ms", median(sort_ms) <= 5.0);
    report("filtering the 250 rows of a move tab by name, then painting, median",
           fixed(median(filter_ms)) + " ms", "<= 5 ms", median(filter_ms) <= 5.0);
}

// --- 2b. A search answered wholly from the disk cache ------------------------------

// After a restart (the record cache empty), every answer fresh on disk: no request at
// all; and again in the same session, the record from memory. Against today's cached
// search in one session: the record from memory, the rest from the local server. In
// blocks of ten, so that reopening the disk cache when the setting changes falls on
// one search of forty. Each is timed from Enter until the page's sections are all in.
void bench_disk_cache(VelmoraApp& window, const BenchServer& server) {
    const QTemporaryDir folder;
    SearchTimes from_disk;
    SearchTimes in_session;
    SearchTimes from_memory;
    ANSWER_CACHE_FOLDER = folder.path().toStdString();
    CACHE.clear();
    timed_search(window, "bulbasaur", from_disk);  // fills the disk cache
    from_disk = {};
    long requests_from_disk = 0;
    for (int block = 0; block < 4; ++block) {
        ANSWER_CACHE_FOLDER = folder.path().toStdString();
        for (int run = 0; run < 10; ++run) {
            // As after a restart: nothing in memory.
            CACHE.clear();
            clear_page(window);
            const long requests_before = http_counters().requests;
            timed_search(window, "bulbasaur", from_disk);
            requests_from_disk += http_counters().requests - requests_before;
        }
        for (int run = 0; run < 10; ++run) {
            timed_search(window, "bulbasaur", in_session);
        }
        ANSWER_CACHE_FOLDER.clear();
        for (int run = 0; run < 10; ++run) {
            timed_search(window, "bulbasaur", from_memory);
        }
    }
    // Today's cached search again, when each answer takes 20 ms as from a distant
    // service (and 20 ms more on a new connection); the search from disk waits for none.
    SearchTimes distant;
    {
        BenchServer slow(std::chrono::milliseconds(20));
        slow.add(search_answers(slow.base(), "bulbasaur", 1, 600 * 1024));
        point_at(slow.base());
        CACHE.clear();
        timed_search(window, "bulbasaur", distant);  // the record, into memory
        distant = {};
        for (int run = 0; run < 10; ++run) {
            timed_search(window, "bulbasaur", distant);
        }
    }
    point_at(server.base());
    CACHE.clear();
    const double disk_ms = median(from_disk.whole_ms);
    report(
        "search wholly from the disk cache (record cache empty), Enter to the last section, "
        "median",
        fixed(disk_ms) + " ms, " + std::to_string(requests_from_disk) +
            " requests in 40 searches (own time " + fixed(median(from_disk.own_ms)) +
            " ms; then painting " + fixed(median(from_disk.after_ms)) + " ms)",
        "no request; <= 25 ms", requests_from_disk == 0 && disk_ms <= 25.0);
    report(
        "today's cached search (record from memory, the rest from a local server), Enter to "
        "the last section, median",
        fixed(median(from_memory.whole_ms)) + " ms (own time " + fixed(median(from_memory.own_ms)) +
            " ms; then painting " + fixed(median(from_memory.after_ms)) + " ms)",
        "-", true);
    report(
        "search again in one session (record from memory, the rest from the disk cache), "
        "Enter to the last section, median",
        fixed(median(in_session.whole_ms)) + " ms (own time " + fixed(median(in_session.own_ms)) +
            " ms; then painting " + fixed(median(in_session.after_ms)) + " ms)",
        "-", true);
    report(
        "today's cached search at 20 ms per answer, Enter to the last section, median",
        fixed(median(distant.whole_ms)) + " ms (own time " + fixed(median(distant.own_ms)) + " ms)",
        "-", true);
}

// --- 2d. The longest stretch without an event ---------------------------------------

// The moments a 1 ms precise timer on the window's thread fires: the gaps between them
// are the stretches in which the thread handled no event (nor input, nor painting).
// Each gap also says what the thread did in it: work on the page (OwnTime), libcurl,
// and its processor time all told (less than the gap when it was not scheduled).
struct Gap {
    double ms = 0;
    double own_ms = 0;
    double engine_ms = 0;
    double cpu_ms = 0;
    double after_start_ms = 0;
};

bool by_length(const Gap& a, const Gap& b) {
    return a.ms < b.ms;
}

class Ticks {
public:
    Ticks() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { at_.push_back(now()); });
    }
    void start() {
        at_ = {now()};
        timer_.start();
    }
    // The gaps since start(), the last one up to now.
    std::vector<Gap> stop() {
        timer_.stop();
        at_.push_back(now());
        std::vector<Gap> gaps;
        for (std::size_t i = 1; i < at_.size(); ++i) {
            const Tick& before = at_[i - 1];
            const Tick& tick = at_[i];
            gaps.push_back(
                {std::chrono::duration<double, std::milli>(tick.at - before.at).count(),
                 tick.own_ms - before.own_ms, tick.engine_ms - before.engine_ms,
                 tick.cpu_ms - before.cpu_ms,
                 std::chrono::duration<double, std::milli>(before.at - at_.front().at).count()});
        }
        return gaps;
    }

private:
    struct Tick {
        Clock::time_point at;
        double own_ms;
        double engine_ms;
        double cpu_ms;
    };
    static Tick now() {
        return {Clock::now(), OwnTime::seconds() * 1000.0,
                http_counters().seconds_in_requests * 1000.0, thread_cpu_ms()};
    }

    QTimer timer_;
    std::vector<Tick> at_;
};

// Ten searches, each for a Pokémon not seen before (its record, pictures, chain and
// level moves all new, so that every answer is read and every picture decoded), from
// Enter until the page is whole with its level tab, against a server that waits
// `latency` before every answer. The yardstick: the same timer over two seconds of an
// idle loop, before them.
void bench_event_gaps(VelmoraApp& window, const BenchServer& home,
                      std::chrono::milliseconds latency) {
    BenchServer server(latency);
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) {
        names.push_back("gap-pokemon-" + std::string(1, static_cast<char>('a' + i)));
        server.add(
            search_answers(server.base(), names.back(), 300 + i, 600 * 1024, 20000 + 200 * i));
    }
    point_at(server.base());
    Ticks ticks;
    ticks.start();
    const auto idle_until = Clock::now() + std::chrono::seconds(2);
    run_until([&idle_until] { return Clock::now() > idle_until; }, "an idle loop");
    std::vector<double> idle;
    for (const Gap& gap : ticks.stop()) {
        idle.push_back(gap.ms);
    }
    std::vector<Gap> gaps;
    std::vector<double> whole_ms;
    std::string each;
    for (const std::string& name : names) {
        CACHE.clear();
        search_field(window)->setText(QString::fromStdString(name));
        const auto start = Clock::now();
        ticks.start();
        window.search_pokemon();
        run_until([&window] { return window.load_finished(); }, "the page with its level tab");
        const std::vector<Gap> search_gaps = ticks.stop();
        whole_ms.push_back(ms_since(start));
        gaps.insert(gaps.end(), search_gaps.begin(), search_gaps.end());
        const Gap& longest = *std::max_element(search_gaps.begin(), search_gaps.end(), by_length);
        each += " " + fixed(longest.ms, 1) + " (" + fixed(longest.own_ms, 1) + " / " +
                fixed(longest.engine_ms, 1) + " / " + fixed(longest.cpu_ms, 1) + ", at " +
                fixed(longest.after_start_ms, 0) + ");";
    }
    point_at(home.base());
    std::vector<double> lengths;
    for (const Gap& gap : gaps) {
        lengths.push_back(gap.ms);
    }
    const Gap& worst = *std::max_element(gaps.begin(), gaps.end(), by_length);
    const Gap& most_work = *std::max_element(
        gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.cpu_ms < b.cpu_ms; });
    std::cout << "    each search's longest stretch, ms (on the page / in libcurl / the thread's "
                 "processor time, at ms after Enter):"
              << each << std::endl;
    report("longest stretch without an event, 10 new Pokémon at " +
               std::to_string(latency.count()) + " ms per answer, Enter to the whole page",
           fixed(worst.ms, 1) + " ms, of it " + fixed(worst.own_ms, 1) + " ms on the page, " +
               fixed(worst.engine_ms, 1) + " ms in libcurl, " + fixed(worst.cpu_ms, 1) +
               " ms the thread's processor time; 99th percentile " +
               fixed(percentile(lengths, 0.99), 2) + " ms, 99.9th " +
               fixed(percentile(lengths, 0.999), 2) + " ms; the most processor time in one " +
               fixed(most_work.cpu_ms, 1) + " ms (a stretch of " + fixed(most_work.ms, 1) +
               " ms); a search took " + fixed(median(whole_ms), 0) + " ms; idle loop: longest " +
               fixed(*std::max_element(idle.begin(), idle.end()), 1) + " ms, 99th percentile " +
               fixed(percentile(idle, 0.99), 2) + " ms",
           "<= 50 ms", worst.ms <= 50.0);
}

// --- 3 and 4. Start-up and memory, as separate processes ----------------------------

// Fresh settings and cache folders for a probe under `folder`, so that neither the
// user's nor an earlier run's choices and answers come into it.
std::vector<std::string> own_folders(const std::string& folder) {
    return {"XDG_CONFIG_HOME=" + folder + "/config", "XDG_CACHE_HOME=" + folder + "/cache"};
}

// The window's start-up in three worlds, each against the bare label in the same run:
// a names cache beside the program; no cache and a service that answers after 2 s;
// no service at all. None of them waits for a request before the window shows.
void bench_start_up_and_memory(const std::string& bin_dir, BenchServer& server) {
    const QTemporaryDir scratch;
    const std::string cwd = scratch.path().toStdString();
    {
        std::ofstream names(cwd + "/pokemon_names.json", std::ios::binary);
        names << names_cache(1351);
    }
    const QTemporaryDir empty_scratch;
    const std::string no_cache_cwd = empty_scratch.path().toStdString();
    const QTemporaryDir folders;
    const std::string probe = bin_dir + "/velmoria_probe";
    const std::string bare = bin_dir + "/bare_probe";
    BenchServer slow_server(std::chrono::milliseconds(2000));
    struct World {
        const char* name;
        std::string base;
        std::string cwd;
        std::vector<double> program_ms;
        std::vector<double> bare_ms;
    };
    // The same start without the names table, and the table's reading after the first
    // frame, in the world with the names cache.
    std::vector<double> without_table_ms;
    std::vector<double> table_after_ms;
    std::vector<World> worlds = {
        {"names cache", server.base(), cwd, {}, {}},
        {"no cache, service answering after 2 s", slow_server.base(), no_cache_cwd, {}, {}},
        {"no service", "http://127.0.0.1:1/", no_cache_cwd, {}, {}},
    };
    for (int run = 0; run < 21; ++run) {
        for (std::size_t index = 0; index < worlds.size(); ++index) {
            World& world = worlds[index];
            const std::string home = folders.path().toStdString() + "/" + std::to_string(index);
            world.program_ms.push_back(
                run_probe({probe, world.base}, world.cwd, own_folders(home)).ms_to("shown_ns"));
            world.bare_ms.push_back(
                run_probe({bare}, world.cwd, own_folders(home)).ms_to("shown_ns"));
            if (index == 0) {
                without_table_ms.push_back(run_probe({probe, world.base, "--without-names-table"},
                                                     world.cwd, own_folders(home))
                                               .ms_to("shown_ns"));
                const ProbeOutput with_table =
                    run_probe({probe, world.base}, world.cwd, own_folders(home));
                table_after_ms.push_back(with_table.ms_to("table_ns") -
                                         with_table.ms_to("shown_ns"));
            }
        }
    }
    const double table_ratio = median(worlds[0].program_ms) / median(without_table_ms);
    report("start-up to window shown with the names table vs the same build without it, medians",
           fixed(median(worlds[0].program_ms), 1) + " ms vs " + fixed(median(without_table_ms), 1) +
               " ms, ratio " + fixed(table_ratio) + "; the table read " +
               fixed(median(table_after_ms), 1) + " ms after the first frame",
           "ratio <= 1.05", table_ratio <= 1.05);
    std::vector<double> program_medians;
    for (const World& world : worlds) {
        const double ratio = median(world.program_ms) / median(world.bare_ms);
        program_medians.push_back(median(world.program_ms));
        report(std::string("start-up to window shown, ") + world.name +
                   ", velmoria vs bare Qt label, medians",
               fixed(median(world.program_ms), 1) + " ms vs " + fixed(median(world.bare_ms), 1) +
                   " ms, ratio " + fixed(ratio),
               "ratio <= 1.3", ratio <= 1.3);
    }
    const double spread = *std::max_element(program_medians.begin(), program_medians.end()) /
                          *std::min_element(program_medians.begin(), program_medians.end());
    report("start-up, slowest of the three worlds vs fastest", fixed(spread), "<= 1.2",
           spread <= 1.2);

    std::vector<std::string> arguments = {probe, server.base()};
    for (int i = 0; i < 50; ++i) {
        const std::string name = "pokemon-" + std::to_string(i);
        server.add(search_answers(server.base(), name, 100 + i, 150 * 1024 + 9000 * i));
        arguments.push_back(name);
    }
    const QTemporaryDir memory_folders;
    const ProbeOutput program =
        run_probe(arguments, cwd, own_folders(memory_folders.path().toStdString()));
    const ProbeOutput yardstick = run_probe({bare}, cwd);
    const long program_kb = static_cast<long>(program.first("peak_kb").value_or(-1));
    const long yardstick_kb = static_cast<long>(yardstick.first("peak_kb").value_or(-1));
    const bool searched = program.first("timed_out").value_or(1) == 0 &&
                          program.values.contains("whole_ns") &&
                          program.values.at("whole_ns").size() == 50;
    const double extra_mb = static_cast<double>(program_kb - yardstick_kb) / 1024.0;
    report("peak resident size after 50 searches vs bare Qt label",
           fixed(static_cast<double>(program_kb) / 1024.0, 1) + " MB vs " +
               fixed(static_cast<double>(yardstick_kb) / 1024.0, 1) + " MB (+" +
               fixed(extra_mb, 1) + " MB)" + (searched ? "" : "; NOT every search ended"),
           "<= bare + 40 MB", searched && extra_mb <= 40.0);
}

// --- 5. Network: a fixed delay per answer and per new connection --------------------

// Whether the connections are open before the measured fetches: "cold", every
// connection is new (the first search after start); "warm", the connections of a
// search just before are kept (any later search).
enum class Connections { cold, warm };

// The serial floor: curl fetching the same addresses one after another over one
// kept-alive connection, as the search did before its requests overlapped.
double serial_floor_ms(const std::string& base, const std::vector<std::string>& paths,
                       Connections connections) {
    CURL* curl = floor_handle(base + paths.front().substr(1));
    if (connections == Connections::warm) {
        curl_easy_perform(curl);
    }
    const auto start = Clock::now();
    for (const std::string& path : paths) {
        const std::string url = base + path.substr(1);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_perform(curl);
    }
    const double elapsed = ms_since(start);
    curl_easy_cleanup(curl);
    return elapsed;
}

// The critical-path floor: curl fetching the same addresses wave by wave, each wave
// all at once over kept-alive connections (at most four to the host, as the search).
double critical_path_floor_ms(const std::string& base,
                              const std::vector<std::vector<std::string>>& waves,
                              Connections connections) {
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
    if (connections == Connections::warm) {
        fetch_together(multi, base, std::vector<std::string>(4, waves.front().front()));
    }
    const auto start = Clock::now();
    for (const std::vector<std::string>& wave : waves) {
        fetch_together(multi, base, wave);
    }
    const double elapsed = ms_since(start);
    curl_multi_cleanup(multi);
    return elapsed;
}

// The level tab's floor: libcurl with at most four connections to the host, each
// request added the moment the answer that gives its address is in: the record; then
// the page's next wave and the level tab's moves (the page's first, in libcurl's queue);
// the chain after the species; the stage pictures after the chain. Until the last of
// the moves is in.
double level_tab_floor_ms(const std::string& base,
                          const std::vector<std::vector<std::string>>& waves,
                          const std::vector<std::string>& moves, Connections connections) {
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
    if (connections == Connections::warm) {
        fetch_together(multi, base, std::vector<std::string>(4, waves.front().front()));
    }
    const std::string species = waves[1][5];
    const std::string chain = waves[2].front();
    std::set<std::string> moves_left(moves.begin(), moves.end());
    const double elapsed = fetch_following(
        multi, base, waves.front(),
        [&](const std::string& path) {
            moves_left.erase(path);
            if (path == waves.front().front()) {
                std::vector<std::string> next = waves[1];
                next.insert(next.end(), moves.begin(), moves.end());
                return next;
            }
            if (path == species) {
                return waves[2];
            }
            return path == chain ? waves[3] : std::vector<std::string>{};
        },
        {}, [&moves_left] { return moves_left.empty(); });
    curl_multi_cleanup(multi);
    return elapsed;
}

void bench_network(VelmoraApp& window, std::chrono::milliseconds latency, int runs,
                   Connections connections) {
    std::vector<double> level_ms;
    std::vector<double> level_floor_ms;
    std::vector<double> search_ms;
    std::vector<double> critical_ms;
    std::vector<double> serial_ms;
    std::size_t most_connections = 0;
    long most_new_connections = 0;
    bool gzip = true;
    SearchTimes times;
    for (int run = 0; run < runs; ++run) {
        // A new server each time, so that nothing is left from the run before.
        BenchServer server(latency);
        server.add(search_answers(server.base(), "bulbasaur", 1, 600 * 1024));
        point_at(server.base());
        if (connections == Connections::warm) {
            // Another Pokémon with moves of its own: the window keeps the moves it has
            // seen, and bulbasaur's must come over the kept connections. The search
            // before has ended, its move table too (timed_search waits for it): a new
            // search would drop the moves still asked for, and their connections.
            server.add(search_answers(server.base(), "venusaur", 3, 600 * 1024, 5000));
            SearchTimes before;
            CACHE.clear();
            timed_search(window, "venusaur", before);
            server.take_connection_count();
        }
        CACHE.clear();
        clear_page(window);
        const long connections_before = http_counters().new_connections;
        // Enter to the last section, and its painting; the level tab fills after it.
        timed_search(window, "bulbasaur", times);
        search_ms.push_back(times.whole_ms.back() + times.after_ms.back());
        level_ms.push_back(times.level_ms.back());
        most_new_connections =
            std::max(most_new_connections, http_counters().new_connections - connections_before);
        most_connections = std::max(most_connections, server.take_connection_count());
        gzip = gzip && server.all_requests_accepted_gzip();
        critical_ms.push_back(
            critical_path_floor_ms(server.base(), search_waves("bulbasaur", 1), connections));
        serial_ms.push_back(
            serial_floor_ms(server.base(), search_paths("bulbasaur", 1), connections));
        level_floor_ms.push_back(level_tab_floor_ms(
            server.base(), search_waves("bulbasaur", 1),
            level_move_paths(large_pokemon_answer(server.base(), "bulbasaur", 1, 600 * 1024)),
            connections));
    }
    const std::string at = std::to_string(latency.count()) + " ms, " +
                           (connections == Connections::cold ? "new" : "kept") + " connections";
    const double search = median(search_ms);
    const double to_critical = search / median(critical_ms);
    const double to_serial = search / median(serial_ms);
    report("search at " + at + " vs critical-path floor, medians",
           fixed(search, 1) + " ms (own time " + fixed(median(times.own_ms), 1) + " ms) vs " +
               fixed(median(critical_ms), 1) + " ms, ratio " + fixed(to_critical),
           "ratio <= 1.15", to_critical <= 1.15);
    report("search at " + at + " vs serial floor, medians",
           fixed(search, 1) + " ms vs " + fixed(median(serial_ms), 1) + " ms, ratio " +
               fixed(to_serial),
           "ratio <= 0.5", to_serial <= 0.5);
    const double to_level_floor = median(level_ms) / median(level_floor_ms);
    report("level tab complete at " + at + " vs its floor, medians",
           fixed(median(level_ms), 1) + " ms vs " + fixed(median(level_floor_ms), 1) +
               " ms, ratio " + fixed(to_level_floor),
           "ratio <= 1.15", to_level_floor <= 1.15);
    if (connections == Connections::cold) {
        report("connections per search at " + at, std::to_string(most_connections),
               "<= 4 to the one host", most_connections <= 4);
    } else {
        report("connections opened per search at " + at, std::to_string(most_new_connections), "0",
               most_new_connections == 0);
    }
    report("compressed answers accepted at " + at, gzip ? "yes" : "no", "yes", gzip);
}

}  // namespace
}  // namespace velmoria::bench

int main(int argc, char** argv) {
    using namespace velmoria;
    using namespace velmoria::bench;
    // One part alone when named (shaping, pictures, names, search, moves, subject, team,
    // disk-cache, gaps, network, start-up, first-start, real-network), e.g. to profile it.
    const std::string only = argc > 1 ? argv[1] : "";
    const auto wanted = [&only](const char* part) { return only.empty() || only == part; };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);  // also for the probes started from here
    // The window's remembered choices (the game, the Pokémon viewed lately) in a folder
    // of the harness's own, never the user's.
    const QTemporaryDir settings;
    setenv("XDG_CONFIG_HOME", settings.path().toStdString().c_str(), 1);
    const std::string bin_dir =
        std::filesystem::absolute(std::filesystem::path(argv[0])).parent_path().string();

    std::cout << "Velmoria benchmarks (medians)\n";
    if (wanted("shaping")) {
        bench_shaping();
    }

    if (wanted("names")) {
        bench_names_table();
    }

    if (wanted("pictures")) {
        int qt_argc = 1;
        QGuiApplication app(qt_argc, argv);
        bench_pictures();
    }

    BenchServer server;
    server.add(search_answers(server.base(), "bulbasaur", 1, 600 * 1024));
    server.add(search_answers(server.base(), "ivysaur", 2, 300 * 1024));
    server.add({{"/velmora/version.txt", {"3.3", "text/plain"}}});
    point_at(server.base());
    LIGHT_STYLE_FILE = VELMORIA_STYLES_DIR "/light.qss";
    DARK_STYLE_FILE = VELMORIA_STYLES_DIR "/dark.qss";
    LOGO_FILE = VELMORIA_SOURCE_DIR "/assets/Velmora.png";
    const QTemporaryDir cwd;
    std::filesystem::current_path(cwd.path().toStdString());
    {
        std::ofstream names("pokemon_names.json", std::ios::binary);
        names << names_cache(1351);
    }

    if (wanted("search") || wanted("disk-cache") || wanted("network") || wanted("moves") ||
        wanted("gaps") || wanted("subject") || wanted("team") || only.starts_with("profile-")) {
        int qt_argc = 1;
        VelmoriaApplication app(qt_argc, argv);
        app.setStyleSheet(load_stylesheet(LIGHT_STYLE_FILE));
        VelmoraApp window;
        window.show();
        // The start's requests end before the first timed search, so none of them meets it.
        run_until([&window] { return window.start_requests_finished(); }, "the start");
        if (wanted("search")) {
            bench_search(window);
        }
        if (wanted("moves")) {
            bench_move_table();
        }
        if (wanted("subject")) {
            bench_subject_pages(window);
        }
        if (wanted("team")) {
            bench_team_model();
            bench_team_window();
        }
        if (wanted("search") || wanted("disk-cache")) {
            bench_disk_cache(window, server);
        }
        if (wanted("gaps")) {
            for (const int latency : {20, 1500}) {
                bench_event_gaps(window, server, std::chrono::milliseconds(latency));
            }
        }
        if (only == "profile-disk") {
            // For a profiler: searches wholly from the disk cache, repeated, after one
            // that fills it.
            const QTemporaryDir folder;
            ANSWER_CACHE_FOLDER = folder.path().toStdString();
            SearchTimes times;
            timed_search(window, "bulbasaur", times);
            times = {};
            for (int run = 0; run < 21; ++run) {
                CACHE.clear();
                clear_page(window);
                timed_search(window, "bulbasaur", times);
            }
            ANSWER_CACHE_FOLDER.clear();
            report(only + ", Enter to the last section, median",
                   fixed(median(times.whole_ms)) + " ms", "-", true);
        }
        if (only == "profile-cached" || only == "profile-uncached" || only == "profile-anew") {
            // For a profiler: one kind of search alone, repeated.
            SearchTimes times;
            for (int run = 0; run < 21; ++run) {
                if (only == "profile-uncached") {
                    CACHE.clear();
                    clear_page(window);
                } else if (only == "profile-anew") {
                    clear_page(window);
                }
                timed_search(window, "bulbasaur", times);
            }
            report(only + ", program's own time, median", fixed(median(times.own_ms)) + " ms", "-",
                   true);
        }
        if (wanted("network")) {
            for (const Connections connections : {Connections::cold, Connections::warm}) {
                bench_network(window, std::chrono::milliseconds(20), 15, connections);
            }
            for (const Connections connections : {Connections::cold, Connections::warm}) {
                bench_network(window, std::chrono::milliseconds(80), 9, connections);
            }
        }
    }
    if (wanted("start-up")) {
        bench_start_up_and_memory(bin_dir, server);
    }
    if (wanted("first-start")) {
        bench_first_start(bin_dir, VELMORIA_SAMPLE_DIR);
    }
    if (wanted("real-network")) {
        bench_real_network(bin_dir, VELMORIA_SAMPLE_DIR);
    }

    const bool all_met =
        std::all_of(rows().begin(), rows().end(), [](const Row& row) { return row.met; });
    std::cout << "\n| measure | median | target | met |\n|---|---|---|---|\n";
    for (const Row& row : rows()) {
        std::cout << "| " << row.measure << " | " << row.value << " | " << row.target << " | "
                  << (row.met ? "yes" : "NO") << " |\n";
    }
    std::cout << (all_met ? "\nAll targets met.\n" : "\nSome targets missed.\n");
    return 0;
}
