// Every look-up against a broken or hostile service, through the real HTTP client:
// answers that are no JSON or JSON of the wrong shape, absurd nesting, huge, endless
// and compressed-bomb bodies, stalls, hangs, trickles, dropped connections, redirect
// loops and redirects elsewhere, error statuses and an untrusted certificate. Each
// call must give its own failure result: at once when the server answered at once,
// after about its time-out when the server stalls, within its total bound when the
// server trickles, and after reading little more than the body cap when the body is
// too big, with memory bounded. Within a whole search, whose requests overlap, each
// fault fails only its section.
//
// No verdict rests on how fast the machine is: a size fault is judged by the bytes
// read, and a time limit is a whole time-out or more above the time the call needs,
// so that a loaded machine running the sanitizers stays well inside it.
#include "../window/page_contents.h"
#include "../window/service_fixture.h"
#include "../window/window_fixture.h"
#include "compression.h"
#include "fake_server.h"
#include "modal_answerer.h"
#include "net/http_client.h"
#include "net/request.h"
#include "page/pictures.h"
#include "service/cry_sound.h"
#include "service/encounters.h"
#include "service/evolution.h"
#include "service/move_details.h"
#include "service/place_names.h"
#include "service/pokemon_list.h"
#include "service/pokemon_record.h"
#include "service/service_names.h"
#include "service/type_members.h"
#include "settings.h"
#include "test_files.h"
#include "tls_certificate.h"
#include "window/page_widgets.h"
#include "window/velmora_app.h"

#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace velmoria {
namespace {

using testing::FakeServer;
using testing::Reply;
using Clock = std::chrono::steady_clock;

// --- The calls, each reduced to a word for its outcome ------------------------------

// Times the call itself: a call that needs more than the request (a window to check
// from) starts it again once that is ready.
class Stopwatch {
public:
    void restart() { start_ = Clock::now(); }
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

private:
    Clock::time_point start_ = Clock::now();
};

struct Call {
    std::string name;
    int timeout_seconds;
    std::string path;  // where the call asks the server
    std::function<std::string(const std::string& base, Stopwatch& stopwatch)> run;
};

void PrintTo(const Call& call, std::ostream* out) {
    *out << call.name;
}

std::string address(const std::string& base, const std::string& path) {
    return base + path.substr(1);
}

// What fetch_pokemon_data gives for `query`, as a word.
std::string record_outcome(const std::string& query) {
    CACHE.clear();
    ::testing::internal::CaptureStdout();
    const bool found = fetch_pokemon_data(query) != nullptr;
    const std::string out = ::testing::internal::GetCapturedStdout();
    const bool cached = !CACHE.empty();
    return found || cached                   ? "record"
           : out.starts_with("Error data: ") ? "failure"
                                             : (out.empty() ? "nothing" : "unexpected output");
}

// A request made without waiting, of `rank`, and its report awaited: `read` of what it
// gave.
std::string request_outcome(const std::string& url, int timeout_seconds, RequestRank rank,
                            const std::function<std::string(const RequestResult&)>& read) {
    std::optional<std::string> outcome;
    const Request request(
        url, timeout_seconds, rank,
        [&outcome, &read](const RequestResult& result) { outcome = read(result); });
    if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 120'000)) {
        return "never reported";
    }
    return *outcome;
}

const std::vector<Call>& calls() {
    static const std::vector<Call> all = {
        {"NameList", 5, "/api/v2/pokemon",
         [](const std::string&, Stopwatch&) {
             testing::TempWorkingDir cwd;
             const bool fetched = !fetch_pokemon_list().empty();
             return fetched                                            ? "names"
                    : std::filesystem::exists(POKEMON_LIST_CACHE_FILE) ? "file written"
                                                                       : "failure";
         }},
        {"PokemonRecord", 8, "/api/v2/pokemon/bulbasaur/",
         [](const std::string&, Stopwatch&) { return record_outcome("bulbasaur"); }},
        // The Pokémon answers 404 (nothing else is served), so the name is asked for as
        // a species.
        {"SpeciesFallback", 8, "/api/v2/pokemon-species/bulbasaur/",
         [](const std::string&, Stopwatch&) { return record_outcome("bulbasaur"); }},
        {"AbilityDescription", 3, "/api/v2/ability/65/",
         [](const std::string& base, Stopwatch&) {
             const SpanishText text =
                 fetch_ability_text(address(base, "/api/v2/ability/65/")).description;
             return text == std::string(ABILITY_INFO_UNAVAILABLE) ? "failure" : "text";
         }},
        {"Species", 8, "/api/v2/pokemon-species/1/",
         [](const std::string& base, Stopwatch&) {
             const SpeciesInfo info =
                 fetch_species_info(address(base, "/api/v2/pokemon-species/1/"));
             return !info.entry_text && !info.chain_url ? "failure" : "species";
         }},
        {"EvolutionChain", 8, "/api/v2/evolution-chain/1/",
         [](const std::string& base, Stopwatch&) {
             return fetch_evolution_chain(address(base, "/api/v2/evolution-chain/1/")).empty()
                        ? "failure"
                        : "stages";
         }},
        {"Encounters", 10, "/api/v2/pokemon/1/encounters",
         [](const std::string&, Stopwatch&) {
             const auto places = fetch_pokemon_location_data(1);
             return !places ? "failure" : places->empty() ? "empty" : "places";
         }},
        {"MoveDetails", 4, "/api/v2/move/33/",
         [](const std::string& base, Stopwatch&) {
             return fetch_move_details_data(address(base, "/api/v2/move/33/")) ? "details"
                                                                               : "failure";
         }},
        // A move of the table, asked for as a page's follow-up and reported from the
        // event loop.
        {"MoveRow", MOVE_TIMEOUT_SECONDS, "/api/v2/move/85/",
         [](const std::string& base, Stopwatch&) {
             return request_outcome(address(base, "/api/v2/move/85/"), MOVE_TIMEOUT_SECONDS,
                                    RequestRank::follow_up, [](const RequestResult& result) {
                                        return move_details_in(result.answer) ? "details"
                                                                              : "failure";
                                    });
         }},
        // The names of an item, a location, a move or a version: each its own request.
        {"ResourceNames", 3, "/api/v2/item/83/",
         [](const std::string& base, Stopwatch&) {
             return fetch_names({address(base, "/api/v2/item/83/")}).empty() ? "failure" : "names";
         }},
        {"TypeMembers", 5, "/api/v2/type/fire/",
         [](const std::string&, Stopwatch&) {
             return fetch_type_data("fire").empty() ? "failure" : "names";
         }},
        // What a page's load asks for without waiting: a version's names for the game
        // box, and the Pokémon of a type that the game's type chart adds.
        {"GameVersionName", NAME_TIMEOUT_SECONDS, "/api/v2/version/1/",
         [](const std::string& base, Stopwatch&) {
             return request_outcome(address(base, "/api/v2/version/1/"), NAME_TIMEOUT_SECONDS,
                                    RequestRank::page, [](const RequestResult& result) {
                                        const SpanishText names = names_in_answer(result.answer);
                                        return names.spain.empty() && names.latin_america.empty()
                                                   ? "failure"
                                                   : "names";
                                    });
         }},
        // What names a page's capture places, asked for as follow-ups: the locations'
        // listing, then a location's Spanish names. A failure leaves the places' labels.
        {"LocationListing", LISTING_TIMEOUT_SECONDS, "/api/v2/location/",
         [](const std::string& base, Stopwatch&) {
             return request_outcome(address(base, "/api/v2/location/"), LISTING_TIMEOUT_SECONDS,
                                    RequestRank::follow_up, [](const RequestResult& result) {
                                        return locations_in(result.answer) ? "locations"
                                                                           : "failure";
                                    });
         }},
        {"LocationNames", NAME_TIMEOUT_SECONDS, "/api/v2/location/1/",
         [](const std::string& base, Stopwatch&) {
             return request_outcome(address(base, "/api/v2/location/1/"), NAME_TIMEOUT_SECONDS,
                                    RequestRank::follow_up, [](const RequestResult& result) {
                                        const SpanishText names = location_names_in(result.answer);
                                        return names.spain.empty() && names.latin_america.empty()
                                                   ? "failure"
                                                   : "names";
                                    });
         }},
        {"GameTypeMembers", TYPE_TIMEOUT_SECONDS, "/api/v2/type/fire/",
         [](const std::string& base, Stopwatch&) {
             return request_outcome(address(base, "/api/v2/type/fire/"), TYPE_TIMEOUT_SECONDS,
                                    RequestRank::page, [](const RequestResult& result) {
                                        return type_members_in(result.answer).empty() ? "failure"
                                                                                      : "names";
                                    });
         }},
        {"Picture", 3, "/sprites/1.png",
         [](const std::string& base, Stopwatch&) {
             try {
                 return fetch_picture(address(base, "/sprites/1.png"), 3).isNull() ? "blank"
                                                                                   : "picture";
             } catch (const HttpError&) {
                 return "failure";
             }
         }},
        // The head picture at twice the pixels from its artwork alone: whatever the
        // fault, the placeholder.
        {"HeadArtwork", 3, "/sprites/other/official-artwork/1.png",
         [](const std::string& base, Stopwatch&) {
             return testing::loaded_picture(
                        {address(base, "/sprites/other/official-artwork/1.png")}, HEAD_PICTURE_BOX,
                        2.0)
                        ? "picture"
                        : "placeholder";
         }},
        // The cry, asked for without waiting: no answer or an error status fails it, a
        // body that is no Ogg file is broken; the button says which.
        {"Cry", CRY_TIMEOUT_SECONDS, "/cries/latest/1.ogg",
         [](const std::string& base, Stopwatch&) {
             return request_outcome(address(base, "/cries/latest/1.ogg"), CRY_TIMEOUT_SECONDS,
                                    RequestRank::page, [](const RequestResult& result) {
                                        const CryAnswer answer = cry_in(result.answer);
                                        return answer.outcome == CryOutcome::sound    ? "sound"
                                               : answer.outcome == CryOutcome::broken ? "broken"
                                                                                      : "failure";
                                    });
         }},
        {"UpdateCheck", 2, "/velmora/version.txt",
         [](const std::string&, Stopwatch& stopwatch) {
             // A window without names makes no check of its own once it shows.
             POKEAPI_BASE_URL = "http://127.0.0.1:1/api/v2/";
             testing::TempWorkingDir cwd;
             VelmoraApp window;
             if (!testing::settle(window)) {
                 return "names list never ended";
             }
             testing::ModalAnswerer answerer;
             ::testing::internal::CaptureStdout();
             stopwatch.restart();
             window.check_for_updates();
             const bool ended = testing::settle(window);
             const std::string out = ::testing::internal::GetCapturedStdout();
             const auto* bar = window.findChild<QWidget*>(QStringLiteral("UpdateBar"));
             return !ended                                        ? "never ended"
                    : !answerer.boxes().empty()                   ? "modal box"
                    : bar != nullptr && bar->isVisibleTo(&window) ? "offer"
                    : out.find("No se pudo comprobar actualización: ") != std::string::npos
                        ? "failure"
                    : out.find("Versión servidor") != std::string::npos ? "version"
                                                                        : "silent";
         }},
    };
    return all;
}

// What each call gives when the server answers nothing usable (a transport failure),
// answers 200 with an unusable body, answers 404, or answers another error status.
struct Expected {
    std::string transport = "failure";
    std::string content = "failure";
    std::string not_found = "failure";
    std::string other_status = "failure";
};

Expected expected_for(const std::string& call) {
    if (call == "PokemonRecord") {
        return {.not_found = "nothing"};
    }
    if (call == "SpeciesFallback") {
        // Whatever goes wrong with the species, the name is simply not found.
        return {.transport = "nothing",
                .content = "nothing",
                .not_found = "nothing",
                .other_status = "nothing"};
    }
    if (call == "Encounters") {
        return {.not_found = "empty"};
    }
    if (call == "Picture") {
        // An error page is a failed picture; a body that is no picture decodes to none.
        // The page shows its placeholder for either.
        return {.content = "blank"};
    }
    if (call == "HeadArtwork") {
        return {.transport = "placeholder",
                .content = "placeholder",
                .not_found = "placeholder",
                .other_status = "placeholder"};
    }
    if (call == "Cry") {
        return {.content = "broken"};
    }
    if (call == "UpdateCheck") {
        return {.not_found = "silent", .other_status = "silent"};
    }
    return {};
}

// --- The faults ---------------------------------------------------------------------

enum class Kind { transport, content, not_found, other_status };

// How long a call may take, in time-outs of its own, by what the server does.
enum class Pace {
    // The server answers at once: the call must not sit out its time-out.
    prompt,
    // The server stops sending: the call ends about one time-out later, well before
    // the total bound of TOTAL_TIME_FACTOR time-outs.
    stalled,
    // The server keeps sending a byte now and then: the total bound ends the call.
    trickling,
    // The server sends more than the body cap: judged by the bytes read, not the time.
    oversized,
};

int time_limit_in_timeouts(Pace pace) {
    switch (pace) {
        case Pace::prompt:
            return 1;
        case Pace::stalled:
            return TOTAL_TIME_FACTOR - 1;
        case Pace::trickling:
            return TOTAL_TIME_FACTOR + 2;
        case Pace::oversized:
            return 0;
    }
    return 0;
}

// libcurl reads the connection in pieces of up to 16 KiB, and the piece that crosses
// the body cap is read whole.
constexpr long long READ_PAST_THE_CAP = 32 * 1024;

struct Fault {
    std::string name;
    Kind kind;
    Pace pace;
    std::function<void(FakeServer&, const std::string& path)> install;
    // For oversized bodies: the bytes on the connection that carry the first
    // MAX_BODY_BYTES of the body.
    long long bytes_up_to_the_cap = 0;
};

// A body streamed in pieces (never held whole by the server), as octets so that the
// server library sends each piece as it comes.
void stream(FakeServer& server, const std::string& path,
            std::function<bool(FakeServer&, httplib::DataSink&)> write) {
    server.handle(path, [&server, write](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "application/octet-stream",
            [&server, write](size_t, httplib::DataSink& sink) { return write(server, sink); });
    });
}

Fault answering(std::string name, Kind kind, int status, std::string body,
                std::string type = "application/json") {
    return {std::move(name), kind, Pace::prompt, [=](FakeServer& server, const std::string& path) {
                server.answer(path, Reply{.status = status, .body = body, .content_type = type});
            }};
}

// 256 MiB of zeros in a few hundred kilobytes.
constexpr std::size_t BOMB_PIECE_BYTES = 1 << 20;
constexpr std::size_t BOMB_PIECES = 256;

const std::string& gzip_bomb() {
    static const std::string bomb = testing::gzip(std::string(BOMB_PIECE_BYTES, '0'), BOMB_PIECES);
    return bomb;
}

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

std::vector<Fault> faults() {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    return {
        answering("NotJson", Kind::content, 200, "<html><body>Service Unavailable</body></html>",
                  "text/html"),
        answering("JsonText", Kind::content, 200, "\"just text\""),
        answering("JsonNull", Kind::content, 200, "null"),
        answering("JsonTrue", Kind::content, 200, "true"),
        answering("ArrayOfArrays", Kind::content, 200, "[[]]"),
        answering("Nested100000Deep", Kind::content, 200, deep),
        {"Body64MiB", Kind::transport, Pace::oversized,
         [](FakeServer& server, const std::string& path) {
             stream(
                 server, path,
                 [sent = std::make_shared<std::size_t>(0)](FakeServer&, httplib::DataSink& sink) {
                     static const std::string block(1 << 20, ' ');
                     if (*sent >= (64u << 20)) {
                         sink.write("{}", 2);
                         sink.done();
                         return true;
                     }
                     *sent += block.size();
                     return sink.write(block.data(), block.size());
                 });
         },
         MAX_BODY_BYTES},
        {"EndlessChunkedBody", Kind::transport, Pace::oversized,
         [](FakeServer& server, const std::string& path) {
             stream(server, path, [](FakeServer& s, httplib::DataSink& sink) {
                 static const std::string block(64 << 10, '[');
                 return !s.stopping() && sink.write(block.data(), block.size());
             });
         },
         MAX_BODY_BYTES},
        // The bomb is zeros throughout, so the cap falls at the same share of its
        // compressed bytes as of its plain ones.
        {"GzipBomb", Kind::transport, Pace::oversized,
         [](FakeServer& server, const std::string& path) {
             server.answer(path, Reply{.body = gzip_bomb(),
                                       .content_type = "application/octet-stream",
                                       .headers = {{"Content-Encoding", "gzip"}}});
         },
         static_cast<long long>(gzip_bomb().size() * (MAX_BODY_BYTES / BOMB_PIECE_BYTES) /
                                BOMB_PIECES)},
        {"StallsMidBody", Kind::transport, Pace::stalled,
         [](FakeServer& server, const std::string& path) {
             stream(server, path, [](FakeServer& s, httplib::DataSink& sink) {
                 sink.write("{\"name\":", 8);
                 s.wait(std::chrono::seconds(60));
                 return false;
             });
         }},
        {"NeverAnswers", Kind::transport, Pace::stalled,
         [](FakeServer& server, const std::string& path) {
             server.answer(path, Reply{.body = "{}", .delay = std::chrono::seconds(60)});
         }},
        {"TricklesForever", Kind::transport, Pace::trickling,
         [](FakeServer& server, const std::string& path) {
             stream(server, path, [](FakeServer& s, httplib::DataSink& sink) {
                 while (!s.stopping() && sink.write(" ", 1)) {
                     s.wait(std::chrono::milliseconds(500));
                 }
                 return false;
             });
         }},
        {"DropsConnectionMidBody", Kind::transport, Pace::prompt,
         [](FakeServer& server, const std::string& path) {
             stream(server, path, [](FakeServer&, httplib::DataSink& sink) {
                 sink.write("{\"results\":[{\"na", 16);
                 return false;  // the server closes the connection here
             });
         }},
        {"RedirectLoop", Kind::transport, Pace::prompt,
         [](FakeServer& server, const std::string& path) {
             server.answer(path, Reply{.status = 302, .headers = {{"Location", path}}});
         }},
        {"RedirectToFile", Kind::transport, Pace::prompt,
         [](FakeServer& server, const std::string& path) {
             server.answer(path,
                           Reply{.status = 301, .headers = {{"Location", "file:///etc/passwd"}}});
         }},
        {"RedirectToFtp", Kind::transport, Pace::prompt,
         [](FakeServer& server, const std::string& path) {
             server.answer(path,
                           Reply{.status = 301, .headers = {{"Location", "ftp://127.0.0.1/x"}}});
         }},
        answering("Status301WithoutLocation", Kind::other_status, 301, ""),
        answering("Status404WithoutBody", Kind::not_found, 404, ""),
        answering("Status404WithPage", Kind::not_found, 404, "<h1>Not Found</h1>", "text/html"),
        answering("Status500WithoutBody", Kind::other_status, 500, ""),
        answering("Status500WithPage", Kind::other_status, 500, "<h1>Oops</h1>", "text/html"),
        answering("Status503WithoutBody", Kind::other_status, 503, ""),
        answering("Status503WithPage", Kind::other_status, 503, "Service Unavailable",
                  "text/plain"),
    };
}

const std::string& expected_outcome(const Expected& expected, Kind kind) {
    switch (kind) {
        case Kind::transport:
            return expected.transport;
        case Kind::content:
            return expected.content;
        case Kind::not_found:
            return expected.not_found;
        case Kind::other_status:
            return expected.other_status;
    }
    return expected.transport;
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory in quarantine, so peak sizes say nothing there.
constexpr bool MEMORY_IS_MEASURABLE = false;
#else
constexpr bool MEMORY_IS_MEASURABLE = true;
#endif

// The cases share a process: each starts the peak over again from the memory in use,
// so that it measures its own peak and not one of an earlier case.
void restart_peak_resident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

long peak_resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

void point_everything_at(const std::string& base) {
    POKEAPI_BASE_URL = base + "api/v2/";
    SPRITE_BASE_URL = base;
    UPDATE_CHECK_URL = base + "velmora/version.txt";
}

// A fault is judged by what it is about: a body over the cap by the bytes read beyond
// `bytes_read_unbroken` (what the same work reads when nothing is broken), anything
// else by the time taken, in time-outs of the broken request plus `extra_seconds`.
void expect_bounded(const Fault& fault, long long bytes_read, long long bytes_read_unbroken,
                    double seconds, int timeout_seconds, double extra_seconds) {
    if (fault.pace == Pace::oversized) {
        // The transfer stopped at the cap, however long reading up to it took.
        EXPECT_LE(bytes_read, bytes_read_unbroken + fault.bytes_up_to_the_cap + READ_PAST_THE_CAP);
    } else {
        EXPECT_LT(seconds, timeout_seconds * time_limit_in_timeouts(fault.pace) + extra_seconds);
    }
}

// One server for all the cases of a suite, emptied before each.
template <typename Param>
class SharedServerTest : public ::testing::TestWithParam<Param> {
protected:
    static void SetUpTestSuite() { server_ = new FakeServer(false); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    static inline FakeServer* server_ = nullptr;
};

// --- The matrix ---------------------------------------------------------------------

using Case = std::tuple<Call, Fault>;

class HostileServiceTest : public SharedServerTest<Case> {};

TEST_P(HostileServiceTest, GivesTheFailureResultInTimeWithMemoryBounded) {
    const auto& [call, fault] = GetParam();
    server_->reset();
    point_everything_at(server_->url());
    fault.install(*server_, call.path);
    restart_peak_resident();
    const long peak_before = peak_resident_kb();
    const long long read_before = http_counters().body_bytes_received;

    Stopwatch stopwatch;
    const std::string outcome = call.run(server_->url(), stopwatch);
    const double seconds = stopwatch.seconds();

    EXPECT_EQ(outcome, expected_outcome(expected_for(call.name), fault.kind));
    expect_bounded(fault, http_counters().body_bytes_received - read_before, 0, seconds,
                   call.timeout_seconds, 0.0);
    // Bodies are capped at 32 MiB after decompression, whatever the server sends.
    if (MEMORY_IS_MEASURABLE) {
        EXPECT_LT(peak_resident_kb() - peak_before, 100 * 1024);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, HostileServiceTest,
                         ::testing::Combine(::testing::ValuesIn(calls()),
                                            ::testing::ValuesIn(faults())),
                         [](const auto& test_case) {
                             return std::get<0>(test_case.param).name + "_" +
                                    std::get<1>(test_case.param).name;
                         });

// --- One request of a search broken, the others answering ---------------------------
//
// The requests of a search overlap: a broken answer fails only the section that uses
// it, within that request's own time, and the rest of the page comes out as usual.

struct SearchRequest {
    std::string name;
    std::string path;
    // The request's time-out (shared with the others of its kind).
    int* timeout_seconds;
    // Turns the page of a search without faults into the page with this request
    // failed, whatever the fault.
    std::function<void(testing::PageContents&)> show_failure;
    // The same for a 404, where that is no failure; null: as any other fault.
    std::function<void(testing::PageContents&)> show_not_found = nullptr;
};

void PrintTo(const SearchRequest& request, std::ostream* out) {
    *out << request.name;
}

const std::vector<SearchRequest>& search_requests() {
    // A stage's picture box: the two entries of the strip before its name.
    static const auto stage_box = [](testing::PageContents& page, const QString& name,
                                     const QString& text) {
        const qsizetype at = page.evolution.indexOf(name);
        ASSERT_GE(at, 2);
        page.evolution[at - 2] = text;
        page.evolution[at - 1] = QStringLiteral("no picture");
    };
    static const std::vector<SearchRequest> all = {
        {"Ability", "/api/v2/ability/65/", &ABILITY_TIMEOUT_SECONDS,
         [](testing::PageContents& page) {
             page.abilities[1] = QStringLiteral("Overgrow:\nInfo no disponible.");
         }},
        // A picture that could not be had, whatever the fault (no answer, an error
        // page, a body that is no picture), shows its placeholder.
        {"HeadPicture", "/sprites/pokemon/1.png", &PICTURE_TIMEOUT_SECONDS,
         [](testing::PageContents& page) {
             page.head[1] = QStringLiteral("No img");
             page.head[2] = QStringLiteral("no picture");
         }},
        {"Species", "/api/v2/pokemon-species/1/", &SPECIES_TIMEOUT_SECONDS,
         [](testing::PageContents& page) {
             page.entry.clear();
             page.evolution.clear();
         }},
        // No places to show; but a 404 is the service's word for a Pokémon caught nowhere.
        {"Encounters", "/api/v2/pokemon/1/encounters", &ENCOUNTERS_TIMEOUT_SECONDS,
         [](testing::PageContents& page) { page.capture_places.clear(); },
         [](testing::PageContents& page) {
             page.capture_places = QStringList{QStringLiteral("No se captura en ningún juego.")};
         }},
        {"EvolutionChain", "/api/v2/evolution-chain/1/", &CHAIN_TIMEOUT_SECONDS,
         [](testing::PageContents& page) { page.evolution.clear(); }},
        // The names of the evolution's item, of the versions and of the places come from
        // the names table: no request of theirs can fail the page.
        // A move whose answer could not be had keeps its name, with "—" in its cells.
        {"MoveRow", "/api/v2/move/75/", &MOVE_TIMEOUT_SECONDS,
         [](testing::PageContents& page) {
             page.moves.replaceInStrings(
                 QStringLiteral("27 | Razor leaf | Planta | Físico | 55 | 95 | 25"),
                 QStringLiteral("27 | Razor leaf | — | — | — | — | —"));
         }},
        // The stage's artwork, then its sprite (not served here): "?".
        {"StagePicture", testing::stage_picture_path(2), &PICTURE_TIMEOUT_SECONDS,
         [](testing::PageContents& page) {
             stage_box(page, QStringLiteral("Ivysaur"), QStringLiteral("?"));
         }},
    };
    return all;
}

using SearchCase = std::tuple<SearchRequest, Fault>;

class HostileSearchTest : public SharedServerTest<SearchCase> {};

TEST_P(HostileSearchTest, FailsOnlyItsOwnSectionInItsOwnTime) {
    const auto& [request, fault] = GetParam();
    server_->reset();
    point_everything_at(server_->url());
    testing::serve_bulbasaur(*server_);
    testing::TempWorkingDir cwd;
    CACHE.clear();
    // The healthy requests never run out of time, however loaded the machine; the
    // broken one gets its own time-out back where the fault makes it wait that out.
    const int timeout_seconds = *request.timeout_seconds;
    const testing::LongTimeouts long_timeouts;
    // No names: the service has no listing here, so no update check either. A window
    // of its own for each search: the second knows no move from the first.
    std::optional<VelmoraApp> first(std::in_place);
    ASSERT_TRUE(testing::settle(*first));
    parts(*first).search_input->setText(QStringLiteral("bulbasaur"));
    long long read_before = http_counters().body_bytes_received;
    first->search_pokemon();
    ASSERT_TRUE(testing::settle_page(*first));
    testing::PageContents expected = testing::page_contents(*first);
    const long long search_bytes = http_counters().body_bytes_received - read_before;
    ASSERT_EQ(expected.status, QStringLiteral("Mostrando: Bulbasaur"));
    if (fault.kind == Kind::not_found && request.show_not_found) {
        request.show_not_found(expected);
    } else {
        request.show_failure(expected);
    }
    first.reset();

    VelmoraApp window;
    ASSERT_TRUE(testing::settle(window));
    parts(window).search_input->setText(QStringLiteral("bulbasaur"));
    CACHE.clear();
    fault.install(*server_, request.path);
    if (fault.pace == Pace::stalled || fault.pace == Pace::trickling) {
        long_timeouts.keep(request.timeout_seconds);
    }
    read_before = http_counters().body_bytes_received;
    const auto start = Clock::now();
    window.search_pokemon();
    // The page's load ends with its last answer, or its last failure.
    ASSERT_TRUE(testing::settle_page(window));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    EXPECT_EQ(testing::page_contents(window), expected);
    // Room for the rest of the search and its moves, which read what they read unbroken.
    expect_bounded(fault, http_counters().body_bytes_received - read_before, search_bytes, seconds,
                   timeout_seconds, 10.0);
    EXPECT_EQ(pending_requests(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Faults, HostileSearchTest,
                         ::testing::Combine(::testing::ValuesIn(search_requests()),
                                            ::testing::ValuesIn(faults())),
                         [](const auto& test_case) {
                             return std::get<0>(test_case.param).name + "_" +
                                    std::get<1>(test_case.param).name;
                         });

// --- A move's, an ability's and a type's page -----------------------------------------

// Each such page has one answer of its own; whatever the fault, the page says "Info no
// disponible." in its own time (or "No encontrado." for a 404), and leaves nothing
// under way.
struct SubjectRequest {
    std::string name;
    QString address;
    std::string path;
};

void PrintTo(const SubjectRequest& request, std::ostream* out) {
    *out << request.name;
}

using SubjectCase = std::tuple<SubjectRequest, Fault>;

class HostileSubjectTest : public SharedServerTest<SubjectCase> {};

TEST_P(HostileSubjectTest, SaysSoInItsOwnTime) {
    const auto& [request, fault] = GetParam();
    server_->reset();
    point_everything_at(server_->url());
    testing::TempWorkingDir cwd;
    const int timeout_seconds = POKEMON_TIMEOUT_SECONDS;
    const testing::LongTimeouts long_timeouts;
    VelmoraApp window;
    ASSERT_TRUE(testing::settle(window));
    parts(window).search_input->setText(request.address);
    fault.install(*server_, request.path);
    if (fault.pace == Pace::stalled || fault.pace == Pace::trickling) {
        long_timeouts.keep(&POKEMON_TIMEOUT_SECONDS);
    }
    const long long read_before = http_counters().body_bytes_received;
    const auto start = Clock::now();
    window.search_pokemon();
    ASSERT_TRUE(testing::settle_page(window));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    if (fault.kind == Kind::not_found) {
        EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("No encontrado."));
        EXPECT_FALSE(window.page().subject.has_value());
    } else {
        ASSERT_TRUE(window.page().subject.has_value());
        EXPECT_EQ(window.page().subject->failure, QStringLiteral("Info no disponible."));
        EXPECT_EQ(window.page().subject->target, parse_page_address(request.address.toStdString()));
    }
    expect_bounded(fault, http_counters().body_bytes_received - read_before, 0, seconds,
                   timeout_seconds, 10.0);
    EXPECT_EQ(pending_requests(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HostileSubjectTest,
    ::testing::Combine(
        ::testing::Values(SubjectRequest{"Move", "move/razor-leaf", "/api/v2/move/razor-leaf/"},
                          SubjectRequest{"Ability", "ability/overgrow",
                                         "/api/v2/ability/overgrow/"},
                          SubjectRequest{"Type", "type/grass", "/api/v2/type/grass/"}),
        ::testing::ValuesIn(faults())),
    [](const auto& test_case) {
        return std::get<0>(test_case.param).name + "_" + std::get<1>(test_case.param).name;
    });

// --- An untrusted certificate ---------------------------------------------------------

class UntrustedCertificateTest : public ::testing::TestWithParam<Call> {};

TEST_P(UntrustedCertificateTest, IsRefused) {
    const QTemporaryDir dir;
    FakeServer server(testing::make_self_signed_certificate(dir.path().toStdString()), false);
    // A body every call would accept, were the server trusted.
    server.answer(GetParam().path, Reply{.body = "{}"});
    point_everything_at(server.url());
    // The species fallback begins with the Pokémon request, which is refused first.
    const std::string call =
        GetParam().name == "SpeciesFallback" ? "PokemonRecord" : GetParam().name;
    Stopwatch unused;
    EXPECT_EQ(GetParam().run(server.url(), unused), expected_for(call).transport);
    EXPECT_TRUE(server.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Calls, UntrustedCertificateTest, ::testing::ValuesIn(calls()),
                         [](const auto& test_case) { return test_case.param.name; });

}  // namespace
}  // namespace velmoria
