// Requests asked without waiting, through libcurl against a local server: one request
// for every asker of an address, answers in any order each reported to its own askers,
// failures only to theirs, dropped requests abandoned, at most four connections per
// host handed out by rank (follow-ups leaving a loading page its share) without the
// time-outs of those that wait running, moving on while the thread runs an event loop,
// reported only from it, answered from the disk cache; and the version groups, fetched
// that way.
#include "net/request.h"

#include "net/http_client.h"
#include "net/request_timeouts.h"
#include "own_disk_cache.h"
#include "run_until.h"
#include "server_test.h"
#include "service/version_groups.h"
#include "settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmoria {
namespace {

using testing::FakeServer;
using testing::ReceivedRequest;
using testing::Reply;

using testing::run_until;

// One asker of an address: its Request and what it was told.
class Asked {
public:
    explicit Asked(const std::string& url, RequestRank rank = RequestRank::page,
                   int timeout_seconds = 5, DiskCache disk_cache = DiskCache::use)
        : request_(std::make_unique<Request>(
              url, timeout_seconds, rank,
              [this](const RequestResult& result) {
                  EXPECT_FALSE(result_.has_value()) << "reported twice";
                  result_ = result;
              },
              disk_cache)) {}
    Asked(const Asked&) = delete;
    Asked& operator=(const Asked&) = delete;

    bool reported() const { return result_.has_value(); }
    const std::optional<RequestResult>& result() const { return result_; }
    // The answer's body; empty when there is no answer.
    std::string body() const {
        return result_ && result_->answer ? result_->answer->body : std::string();
    }
    // Drops the Request: the asker's cancellation.
    void drop() { request_.reset(); }

private:
    std::optional<RequestResult> result_;
    std::unique_ptr<Request> request_;
};

bool all_reported(const std::list<Asked>& asked) {
    return std::all_of(asked.begin(), asked.end(), [](const Asked& one) { return one.reported(); });
}

// Four requests, "/held0" to "/held3", each answered (with its path) once its flag is
// set: they fill a host's connections.
struct Held {
    std::vector<std::shared_ptr<std::atomic<bool>>> releases;
    std::list<Asked> requests;

    void release(std::size_t at) { *releases.at(at) = true; }
    void release_all() {
        for (const auto& flag : releases) {
            *flag = true;
        }
    }
};

// Points the service at a local server for one test.
class ServiceAt {
public:
    explicit ServiceAt(std::string base_url)
        : before_(std::exchange(POKEAPI_BASE_URL, std::move(base_url))) {}
    ~ServiceAt() { POKEAPI_BASE_URL = before_; }
    ServiceAt(const ServiceAt&) = delete;
    ServiceAt& operator=(const ServiceAt&) = delete;

private:
    std::string before_;
};

using testing::OwnDiskCache;

class RequestOverlapTest : public testing::ServerTest {
protected:
    void TearDown() override {
        // Every request a test asked for is reported or dropped by now, and the engine
        // keeps none without an asker.
        EXPECT_EQ(pending_requests(), 0u);
    }

    static std::size_t received(const std::string& target, const FakeServer& s = server()) {
        const auto targets = s.request_targets();
        return static_cast<std::size_t>(std::count(targets.begin(), targets.end(), target));
    }

    // Runs the event loop until `s` has received `count` requests to `target`.
    static bool run_until_received(const std::string& target, std::size_t count = 1,
                                   const FakeServer& s = server()) {
        return run_until([&] { return received(target, s) >= count; });
    }

    static const ReceivedRequest* request_to(const std::vector<ReceivedRequest>& requests,
                                             const std::string& path) {
        const auto found =
            std::find_if(requests.begin(), requests.end(),
                         [&path](const auto& request) { return request.path == path; });
        return found == requests.end() ? nullptr : &*found;
    }

    // The paths of the requests `s` received, in the order they came in, leaving out
    // the held ones (fill_connections).
    static std::vector<std::string> arrival_order(const FakeServer& s) {
        std::vector<std::string> order;
        for (const ReceivedRequest& request : s.requests()) {
            if (!request.path.starts_with("/held")) {
                order.push_back(request.path);
            }
        }
        return order;
    }

    // Where `path` came in among `order`; past its end when it never did.
    static std::size_t place(const std::vector<std::string>& order, const std::string& path) {
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), path) -
                                        order.begin());
    }

    // Answers `first` to the first request to `path` once the returned flag is set, and
    // `later` at once to every other.
    static auto answer_first_when_released(const std::string& path, std::string first,
                                           std::string later, FakeServer& s = server()) {
        auto release = std::make_shared<std::atomic<bool>>(false);
        auto asked = std::make_shared<std::atomic<int>>(0);
        s.handle(path, [&s, release, asked, first, later](const httplib::Request&,
                                                          httplib::Response& response) {
            if ((*asked)++ == 0) {
                for (int waited = 0; !*release && waited < 4000 && !s.stopping(); ++waited) {
                    s.wait(std::chrono::milliseconds(5));
                }
                response.set_content(first, "text/plain");
            } else {
                response.set_content(later, "text/plain");
            }
        });
        return release;
    }

    // Fills the connections of `s` with four held requests of the background rank, and
    // returns once all four are in.
    static Held fill_connections(FakeServer& s, int timeout_seconds = 5) {
        Held held;
        for (int i = 0; i < MAX_HOST_CONNECTIONS; ++i) {
            const std::string path = "/held" + std::to_string(i);
            auto release = std::make_shared<std::atomic<bool>>(false);
            s.answer(path, Reply{.body = path});
            s.answer_when(path, [release] { return release->load(); });
            held.releases.push_back(release);
            held.requests.emplace_back(s.url(path.substr(1)), RequestRank::background,
                                       timeout_seconds);
        }
        for (int i = 0; i < MAX_HOST_CONNECTIONS; ++i) {
            EXPECT_TRUE(run_until_received("/held" + std::to_string(i), 1, s)) << i;
        }
        return held;
    }
};

TEST_F(RequestOverlapTest, AskersOfOneAddressShareOneRequest) {
    struct Case {
        const char* name;
        const char* second_path;
        DiskCache second_disk_cache;
        std::size_t requests;  // that the server gets
    };
    const Case cases[] = {
        {"same address", "n", DiskCache::use, 1},
        {"another address", "m", DiskCache::use, 2},
        {"same address, one bypassing the disk cache", "n", DiskCache::bypass, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        // Each request gets a number of its own: a shared one gives both askers the same.
        const testing::Handler count = [counter = std::make_shared<std::atomic<int>>(0)](
                                           const httplib::Request&, httplib::Response& response) {
            response.set_content(std::to_string(++*counter), "text/plain");
        };
        server().handle("/n", count);
        server().handle("/m", count);
        Asked first(server().url("n"));
        Asked second(server().url(c.second_path), RequestRank::page, 5, c.second_disk_cache);
        EXPECT_EQ(pending_requests(), c.requests);
        ASSERT_TRUE(run_until([&] { return first.reported() && second.reported(); }));
        EXPECT_EQ(server().requests().size(), c.requests);
        EXPECT_EQ((std::set<std::string>{first.body(), second.body()}).size(), c.requests);
        EXPECT_FALSE(first.body().empty());
        EXPECT_FALSE(second.body().empty());
        EXPECT_EQ(pending_requests(), 0u);
    }
}

TEST_F(RequestOverlapTest, AnswersInAnyOrderEachGoToTheirOwnAsker) {
    // /first answers only once /second and /third have been answered, /third only once
    // /second has: asked one after another, /first would wait in vain.
    FakeServer& s = server();
    for (const std::string name : {"first", "second", "third"}) {
        s.answer("/" + name, Reply{.body = name});
    }
    s.answer_when("/first", [&s] { return s.has_answered("/second") && s.has_answered("/third"); });
    s.answer_when("/third", [&s] { return s.has_answered("/second"); });
    std::list<Asked> asked;
    for (const std::string name : {"first", "second", "third"}) {
        asked.emplace_back(s.url(name));
    }
    ASSERT_TRUE(run_until([&] { return all_reported(asked); }));
    std::vector<std::string> bodies;
    for (const Asked& one : asked) {
        bodies.push_back(one.body());
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"first", "second", "third"}));
    const auto requests = s.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_LT(request_to(requests, "/second")->answered, request_to(requests, "/third")->answered);
    EXPECT_LT(request_to(requests, "/third")->answered, request_to(requests, "/first")->answered);
}

struct EarlyFailure {
    std::string name;
    // Sets up the failing address and returns it.
    std::function<std::string(FakeServer&)> install;
    long status;                // of the answer; 0: no answer, only the failure
    std::size_t server_counts;  // requests to /bad that reach the server
};

void PrintTo(const EarlyFailure& failure, std::ostream* out) {
    *out << failure.name;
}

class EarlyFailureTest : public RequestOverlapTest,
                         public ::testing::WithParamInterface<EarlyFailure> {};

TEST_P(EarlyFailureTest, IsReportedOnlyToItsOwnAskers) {
    const std::string bad = GetParam().install(server());
    server().answer("/good", Reply{.body = "fine"});
    // The good request's time-out is not what is tested: long enough that a loaded
    // machine, with the bad request's body pouring in beside it, never runs it out.
    constexpr int good_timeout_seconds = 30;
    Asked first_bad(bad, RequestRank::page, 1);
    Asked good(server().url("good"), RequestRank::page, good_timeout_seconds);
    Asked second_bad(bad, RequestRank::background, 1);
    // Within the wait's limit (20 s): a server that never answers or stalls holds the
    // request for 30 s, so only the request's own time-out ends it in time.
    ASSERT_TRUE(run_until(
        [&] { return first_bad.reported() && good.reported() && second_bad.reported(); }));
    EXPECT_EQ(good.body(), "fine");
    EXPECT_TRUE(good.result()->failure.empty());
    for (const Asked* asked : {&first_bad, &second_bad}) {
        const RequestResult& result = *asked->result();
        if (GetParam().status == 0) {
            EXPECT_FALSE(result.answer.has_value());
            EXPECT_FALSE(result.failure.empty());
        } else {
            ASSERT_TRUE(result.answer.has_value());
            EXPECT_EQ(result.answer->status, GetParam().status);
            EXPECT_TRUE(result.failure.empty());
        }
        EXPECT_FALSE(result.stale);
    }
    EXPECT_EQ(first_bad.result()->failure, second_bad.result()->failure);
    EXPECT_EQ(received("/bad"), GetParam().server_counts);
    EXPECT_EQ(received("/good"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, EarlyFailureTest,
    ::testing::Values(
        EarlyFailure{"NeverAnswers",
                     [](FakeServer& s) {
                         s.answer("/bad", Reply{.body = "late", .delay = std::chrono::seconds(30)});
                         return s.url("bad");
                     },
                     0, 1},
        EarlyFailure{"StallsMidBody",
                     [](FakeServer& s) {
                         s.handle("/bad", [&s](const httplib::Request&, httplib::Response& r) {
                             r.set_chunked_content_provider("application/octet-stream",
                                                            [&s](size_t, httplib::DataSink& sink) {
                                                                sink.write("{\"a\":", 5);
                                                                s.wait(std::chrono::seconds(30));
                                                                return false;
                                                            });
                         });
                         return s.url("bad");
                     },
                     0, 1},
        EarlyFailure{"ConnectionRefused",
                     [](FakeServer&) { return std::string("http://127.0.0.1:1/bad"); }, 0, 0},
        EarlyFailure{"BodyOverTheCap",
                     [](FakeServer& s) {
                         // Sent as it is: a type the server library would not compress.
                         s.answer("/bad", Reply{.body = std::string(MAX_BODY_BYTES + 1, ' '),
                                                .content_type = "application/octet-stream"});
                         return s.url("bad");
                     },
                     0, 1},
        EarlyFailure{"RedirectLoop",
                     [](FakeServer& s) {
                         s.answer("/bad", Reply{.status = 302, .headers = {{"Location", "/bad"}}});
                         return s.url("bad");
                     },
                     0, MAX_REDIRECTS + 1},
        EarlyFailure{"NotModifiedWithNothingStored",
                     [](FakeServer& s) {
                         s.answer("/bad", Reply{.status = 304});
                         return s.url("bad");
                     },
                     0, 1},
        EarlyFailure{"ErrorStatus",
                     [](FakeServer& s) {
                         s.answer("/bad", Reply{.status = 503, .body = "busy"});
                         return s.url("bad");
                     },
                     503, 1}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(RequestOverlapTest, DroppedRequestReportsNothingAndTheNextAskerAsksAgain) {
    const auto release = answer_first_when_released("/a", "old", "new");
    const long abandoned_before = http_counters().abandoned;
    Asked dropped(server().url("a"));
    ASSERT_TRUE(run_until_received("/a"));
    dropped.drop();
    EXPECT_EQ(pending_requests(), 0u);
    EXPECT_EQ(http_counters().abandoned - abandoned_before, 1);
    *release = true;

    Asked again(server().url("a"));
    ASSERT_TRUE(run_until([&] { return again.reported(); }));
    EXPECT_EQ(again.body(), "new");
    EXPECT_EQ(received("/a"), 2u);
    // The dropped one had all the time the other needed to end, and said nothing.
    EXPECT_FALSE(dropped.reported());
}

TEST_F(RequestOverlapTest, DroppingOneOfTwoAskersLeavesTheOtherItsReport) {
    const auto release = answer_first_when_released("/a", "old", "new");
    const long abandoned_before = http_counters().abandoned;
    Asked dropped(server().url("a"));
    Asked kept(server().url("a"), RequestRank::background);
    ASSERT_TRUE(run_until_received("/a"));
    dropped.drop();
    EXPECT_EQ(pending_requests(), 1u);
    *release = true;
    ASSERT_TRUE(run_until([&] { return kept.reported(); }));
    EXPECT_EQ(kept.body(), "old");
    EXPECT_EQ(received("/a"), 1u);
    EXPECT_EQ(http_counters().abandoned - abandoned_before, 0);
    EXPECT_FALSE(dropped.reported());
}

TEST_F(RequestOverlapTest, RequestDroppedWhileWaitingForAConnectionNeverGoesOut) {
    FakeServer s;
    Held held = fill_connections(s);
    s.answer("/dropped", Reply{.body = "dropped"});
    s.answer("/kept", Reply{.body = "kept"});
    const long abandoned_before = http_counters().abandoned;
    // The dropped one, of a higher rank, would go first.
    Asked dropped(s.url("dropped"), RequestRank::leading);
    Asked kept(s.url("kept"), RequestRank::background);
    dropped.drop();
    EXPECT_EQ(http_counters().abandoned - abandoned_before, 0);  // it was not under way
    held.release_all();
    ASSERT_TRUE(run_until([&] { return kept.reported() && all_reported(held.requests); }));
    EXPECT_EQ(kept.body(), "kept");
    EXPECT_EQ(arrival_order(s), std::vector<std::string>{"/kept"});
    EXPECT_FALSE(dropped.reported());
}

TEST_F(RequestOverlapTest, FourConnectionsToAHostAtMostForEveryRankAndKeptForTheNextRequests) {
    const std::pair<const char*, RequestRank> ranks[] = {
        {"leading", RequestRank::leading},
        {"page", RequestRank::page},
        {"background", RequestRank::background},
        {"follow-up", RequestRank::follow_up},
    };
    for (const auto& [name, rank] : ranks) {
        SCOPED_TRACE(name);
        // Each answer waits until four requests are in, so that four do run at once;
        // follow-ups too, with no page loading. A server of its own: no connection is
        // left from elsewhere.
        FakeServer s;
        const std::vector<std::string> paths = {"/c0", "/c1", "/c2", "/c3", "/c4", "/c5", "/c6"};
        std::list<Asked> asked;
        for (const std::string& path : paths) {
            s.answer(path, Reply{.body = path});
            s.answer_when(path, [&s] { return s.requests().size() >= 4; });
            asked.emplace_back(s.url(path.substr(1)), rank);
        }
        ASSERT_TRUE(run_until([&] { return all_reported(asked); }));
        auto answer = asked.begin();
        for (const std::string& path : paths) {
            EXPECT_EQ((answer++)->body(), path);
        }
        std::set<int> first_ports;
        for (const ReceivedRequest& request : s.requests()) {
            first_ports.insert(request.remote_port);
        }
        EXPECT_EQ(first_ports.size(), static_cast<std::size_t>(MAX_HOST_CONNECTIONS));

        // The next requests go over the same connections.
        s.reset_requests();
        const long connections_before = http_counters().new_connections;
        std::list<Asked> again;
        for (const std::string path : {"/c0", "/c1", "/c2", "/c3"}) {
            again.emplace_back(s.url(path.substr(1)), rank);
        }
        ASSERT_TRUE(run_until([&] { return all_reported(again); }));
        EXPECT_EQ(http_counters().new_connections - connections_before, 0);
        for (const ReceivedRequest& request : s.requests()) {
            EXPECT_TRUE(first_ports.contains(request.remote_port)) << request.path;
        }
    }
}

TEST_F(RequestOverlapTest, WaitingRequestsGoOutByRankEachInTheOrderAsked) {
    // Four held requests fill the host's connections; then requests of every rank wait,
    // asked in a mixed order. One connection frees, and they take it one after another.
    FakeServer s;
    Held held = fill_connections(s);
    const std::pair<std::string, RequestRank> asked_in_order[] = {
        {"/follow1", RequestRank::follow_up},
        {"/background1", RequestRank::background},
        {"/page1", RequestRank::page},
        {"/leading1", RequestRank::leading},
        {"/follow2", RequestRank::follow_up},
        {"/page2", RequestRank::page},
        {"/background2", RequestRank::background},
        {"/leading2", RequestRank::leading},
    };
    std::list<Asked> waiting;
    for (const auto& [path, rank] : asked_in_order) {
        s.answer(path, Reply{.body = path});
        waiting.emplace_back(s.url(path.substr(1)), rank);
    }
    held.release(0);
    ASSERT_TRUE(run_until([&] { return all_reported(waiting); }));
    held.release_all();
    ASSERT_TRUE(run_until([&] { return all_reported(held.requests); }));
    EXPECT_EQ(arrival_order(s),
              (std::vector<std::string>{"/leading1", "/leading2", "/page1", "/page2",
                                        "/background1", "/background2", "/follow1", "/follow2"}));
    auto asked = std::begin(asked_in_order);
    for (const Asked& one : waiting) {
        EXPECT_EQ(one.body(), (asked++)->first);
    }
}

TEST_F(RequestOverlapTest, JoiningWithAHigherRankRaisesAWaitingRequest) {
    // Three follow-ups wait for the full host; the last one asked is asked again by a
    // page, and goes first.
    FakeServer s;
    Held held = fill_connections(s);
    std::list<Asked> follow_ups;
    for (const std::string path : {"/f1", "/f2", "/f3"}) {
        s.answer(path, Reply{.body = path});
        follow_ups.emplace_back(s.url(path.substr(1)), RequestRank::follow_up);
    }
    Asked page(s.url("f3"), RequestRank::page);
    EXPECT_EQ(pending_requests(), 7u);
    held.release(0);
    ASSERT_TRUE(run_until([&] { return all_reported(follow_ups) && page.reported(); }));
    held.release_all();
    ASSERT_TRUE(run_until([&] { return all_reported(held.requests); }));
    EXPECT_EQ(arrival_order(s), (std::vector<std::string>{"/f3", "/f1", "/f2"}));
    EXPECT_EQ(page.body(), "/f3");
    EXPECT_EQ(follow_ups.back().body(), "/f3");
}

TEST_F(RequestOverlapTest, WhileAPageLoadsFollowUpsLeaveItAConnection) {
    // A page loads (its request to another host is under way). Four follow-ups whose
    // answers wait for the page's request to this host: were all four under way, that
    // request would find no connection until they ended.
    FakeServer s;
    const auto loading_release = std::make_shared<std::atomic<bool>>(false);
    server().answer("/loading", Reply{.body = "loading"});
    server().answer_when("/loading", [loading_release] { return loading_release->load(); });
    Asked loading(server().url("loading"), RequestRank::page);
    ASSERT_TRUE(run_until_received("/loading"));

    s.answer("/page", Reply{.body = "page"});
    std::list<Asked> moves;
    for (int i = 0; i < 4; ++i) {
        const std::string path = "/move" + std::to_string(i);
        s.answer(path, Reply{.body = path});
        s.answer_when(path, [&s] { return s.has_answered("/page"); });
        moves.emplace_back(s.url(path.substr(1)), RequestRank::follow_up);
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(run_until_received("/move" + std::to_string(i), 1, s));
    }
    Asked page(s.url("page"), RequestRank::page);
    ASSERT_TRUE(run_until([&] { return page.reported() && all_reported(moves); }));
    EXPECT_EQ(page.body(), "page");
    for (const Asked& move : moves) {
        EXPECT_TRUE(move.result()->answer.has_value()) << move.result()->failure;
    }
    const auto order = arrival_order(s);
    EXPECT_LT(place(order, "/page"), place(order, "/move3"));
    *loading_release = true;
    ASSERT_TRUE(run_until([&] { return loading.reported(); }));
}

TEST_F(RequestOverlapTest, WhileALeadingRequestLeadsToOthersFollowUpsLeaveThemConnections) {
    // /species leads to /a and /b, and the server answers neither /a nor the
    // follow-ups before /b: had the follow-ups taken the connections /species leaves,
    // /b would find none free while all wait.
    FakeServer s;
    const auto release = answer_first_when_released("/species", "species", "species", s);
    const auto after_b = [&s] { return s.has_answered("/b"); };
    for (const char* path : {"/a", "/b"}) {
        s.answer(path, Reply{.body = path});
    }
    s.answer_when("/a", after_b);
    std::list<Asked> led_to;
    Request species(s.url("species"), 5, RequestRank::leading, [&s, &led_to](const RequestResult&) {
        for (const char* path : {"a", "b"}) {
            led_to.emplace_back(s.url(path), RequestRank::page);
        }
    });
    std::list<Asked> moves;
    for (int i = 0; i < 4; ++i) {
        const std::string path = "/move" + std::to_string(i);
        s.answer(path, Reply{.body = path});
        s.answer_when(path, after_b);
        moves.emplace_back(s.url(path.substr(1)), RequestRank::follow_up);
    }
    ASSERT_TRUE(run_until_received("/species", 1, s));
    ASSERT_TRUE(run_until_received("/move0", 1, s));
    *release = true;
    ASSERT_TRUE(run_until([&] { return led_to.size() == 2 && all_reported(led_to); }));
    ASSERT_TRUE(run_until([&] { return all_reported(moves); }));
    EXPECT_EQ(led_to.front().body(), "/a");
    EXPECT_EQ(led_to.back().body(), "/b");
    for (const Asked& move : moves) {
        EXPECT_TRUE(move.result()->answer.has_value()) << move.result()->failure;
    }
    const auto requests = s.requests();
    const auto order = arrival_order(s);
    // While /species was under way one follow-up went, the second only once it ended.
    ASSERT_NE(request_to(requests, "/move1"), nullptr);
    EXPECT_GT(request_to(requests, "/move1")->arrived, request_to(requests, "/species")->answered);
    EXPECT_LT(place(order, "/b"), place(order, "/move2"));
    EXPECT_LT(place(order, "/b"), place(order, "/move3"));
}

TEST_F(RequestOverlapTest, BlockingCallGoesFirstAndReportsWaitForTheEventLoop) {
    // The host is full and a leading request waits; a call that waits for its answer
    // takes the first connection that frees. The held request that frees it ends while
    // the call waits, and is reported only once the event loop runs.
    FakeServer s;
    Held held = fill_connections(s);
    s.answer("/leading", Reply{.body = "leading"});
    s.answer("/call", Reply{.body = "call"});
    Asked leading(s.url("leading"), RequestRank::leading);
    const long ended_before = http_counters().requests;
    held.release(0);
    EXPECT_EQ(http_get(s.url("call"), 5).body, "call");
    // The held one and the call ended meanwhile (and the leading one may have, on the
    // connection the call freed), yet none is reported inside the call.
    EXPECT_GE(http_counters().requests - ended_before, 2);
    EXPECT_FALSE(held.requests.front().reported());
    EXPECT_FALSE(leading.reported());
    ASSERT_TRUE(run_until([&] { return held.requests.front().reported() && leading.reported(); }));
    EXPECT_EQ(held.requests.front().body(), "/held0");
    EXPECT_EQ(leading.body(), "leading");
    held.release_all();
    ASSERT_TRUE(run_until([&] { return all_reported(held.requests); }));
    EXPECT_EQ(arrival_order(s), (std::vector<std::string>{"/call", "/leading"}));
}

TEST_F(RequestOverlapTest, EndedRequestNotYetReportedIsReportedToANewAskerToo) {
    // Calls that wait drive every transfer but run no event loop: the request ends in
    // one of them, and is not reported there.
    server().handle("/a", [counter = std::make_shared<std::atomic<int>>(0)](
                              const httplib::Request&, httplib::Response& response) {
        response.set_content("a" + std::to_string(++*counter), "text/plain");
    });
    server().answer("/tick", Reply{.body = "tick"});
    server().answer_when("/tick", [] { return server().has_answered("/a"); });
    const long ended_before = http_counters().requests;
    Asked first(server().url("a"));
    long calls = 0;
    while (http_counters().requests - ended_before - calls < 1 && calls < 1000) {
        ASSERT_EQ(http_get(server().url("tick"), 5).body, "tick");
        ++calls;
    }
    ASSERT_EQ(http_counters().requests - ended_before - calls, 1) << "never ended";
    EXPECT_FALSE(first.reported());
    EXPECT_EQ(pending_requests(), 1u);

    Asked second(server().url("a"));
    EXPECT_FALSE(second.reported());  // never inside the call that asks
    ASSERT_TRUE(run_until([&] { return first.reported() && second.reported(); }));
    EXPECT_EQ(first.body(), "a1");
    EXPECT_EQ(second.body(), "a1");

    // Once reported, it is gone: the next asker makes a request of its own.
    Asked third(server().url("a"));
    ASSERT_TRUE(run_until([&] { return third.reported(); }));
    EXPECT_EQ(third.body(), "a2");
    EXPECT_EQ(received("/a"), 2u);
}

TEST_F(RequestOverlapTest, ReportMayDropItsOwnRequestAndAskForMore) {
    server().handle("/n", [counter = std::make_shared<std::atomic<int>>(0)](
                              const httplib::Request&, httplib::Response& response) {
        response.set_content(std::to_string(++*counter), "text/plain");
    });
    std::vector<std::string> told;
    std::unique_ptr<Request> again;
    std::unique_ptr<Request> first;
    first = std::make_unique<Request>(
        server().url("n"), 5, RequestRank::page, [&](const RequestResult& result) {
            told.push_back(result.answer ? result.answer->body : result.failure);
            first.reset();
            again = std::make_unique<Request>(
                server().url("n"), 5, RequestRank::page, [&told](const RequestResult& next) {
                    told.push_back(next.answer ? next.answer->body : next.failure);
                });
        });
    ASSERT_TRUE(run_until([&] { return told.size() == 2; }));
    EXPECT_EQ(first, nullptr);
    EXPECT_TRUE(again->finished());
    EXPECT_EQ(told, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(received("/n"), 2u);
}

TEST_F(RequestOverlapTest, ReportThatThrowsStopsNoOtherReport) {
    server().answer("/a", Reply{.body = "a"});
    int told = 0;
    Request throwing(server().url("a"), 5, RequestRank::page, [&told](const RequestResult&) {
        ++told;
        throw std::runtime_error("a report that fails");
    });
    Asked other(server().url("a"));
    ASSERT_TRUE(run_until([&] { return other.reported(); }));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(throwing.finished());
    EXPECT_EQ(other.body(), "a");
}

TEST_F(RequestOverlapTest, MoreRequestsThanConnectionsToASlowHostAllGetTheirAnswers) {
    // A slow but healthy host: each answer trickles in over 1.2 s, a byte every 200 ms,
    // well within the time-out of one second between bytes and the total bound of four.
    // Twenty requests of every rank, and a call of its own, share its four connections
    // in six rounds, so most wait longer for a connection than their total bound: their
    // time-outs may only run from the moment they have one.
    FakeServer s;
    constexpr int requests = 20;
    const testing::Handler trickle = [&s](const httplib::Request& request,
                                          httplib::Response& response) {
        // A type the server library does not compress: compressed, the pieces would
        // only leave together at the end.
        response.set_chunked_content_provider(
            "application/octet-stream",
            [&s, body = request.path, pieces = 0](size_t, httplib::DataSink& sink) mutable {
                s.wait(std::chrono::milliseconds(200));
                if (++pieces < 6) {
                    return sink.write(".", 1);
                }
                sink.write(body.data(), body.size());
                sink.done();
                return true;
            });
    };
    const RequestRank ranks[] = {RequestRank::follow_up, RequestRank::background, RequestRank::page,
                                 RequestRank::leading};
    std::vector<std::string> paths;
    std::list<Asked> asked;
    for (int i = 0; i < requests; ++i) {
        paths.push_back("/move/" + std::to_string(i));
        s.handle(paths.back(), trickle);
        asked.emplace_back(s.url(paths.back().substr(1)), ranks[i % 4], 1);
    }
    s.handle("/move/asked", trickle);
    // A call that waits for a connection as they do, first in line.
    try {
        EXPECT_EQ(http_get(s.url("move/asked"), 1).body, "...../move/asked");
    } catch (const HttpError& error) {
        ADD_FAILURE() << "/move/asked: " << error.what();
    }
    ASSERT_TRUE(run_until([&] { return all_reported(asked); }));
    auto path = paths.begin();
    for (const Asked& one : asked) {
        EXPECT_EQ(one.body(), "....." + *path) << one.result()->failure;
        ++path;
    }
}

TEST_F(RequestOverlapTest, RequestMovesOnWhileTheThreadRunsAnEventLoop) {
    // The thread spends longer in an event loop (a modal box) than the requests may
    // take in all, and nobody waits for them: moved on by the event loop, the first is
    // in, and so is the one its report asks for.
    server().answer("/late", Reply{.body = "late", .delay = std::chrono::milliseconds(300)});
    server().answer("/next", Reply{.body = "next", .delay = std::chrono::milliseconds(300)});
    std::vector<std::string> told;
    std::unique_ptr<Request> next;
    const Request late(server().url("late"), 1, RequestRank::page, [&](const RequestResult& r) {
        told.push_back(r.answer ? r.answer->body : r.failure);
        next = std::make_unique<Request>(server().url("next"), 1, RequestRank::page,
                                         [&told](const RequestResult& n) {
                                             told.push_back(n.answer ? n.answer->body : n.failure);
                                         });
    });
    QEventLoop loop;
    QTimer::singleShot(std::chrono::seconds(TOTAL_TIME_FACTOR + 1), &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(told, (std::vector<std::string>{"late", "next"}));
}

TEST_F(RequestOverlapTest, StoredAnswerIsReportedFromTheEventLoopAsTheCallGetsIt) {
    // An answer kept on disk, asked by two askers: both get the stored answer, whether
    // it is fresh (no request), confirmed by a 304, or standing in for a server that is
    // gone; an asker that bypasses the disk cache asks all the same.
    struct Case {
        const char* name;
        std::string cache_control;
        bool server_gone;
        DiskCache disk_cache;
        std::size_t asked;  // requests the server gets
        bool validated;     // whether they ask if the stored answer changed
        bool stale;
    };
    const Case cases[] = {
        {"fresh", "max-age=600", false, DiskCache::use, 0, false, false},
        {"stale, not modified", "max-age=0", false, DiskCache::use, 1, true, false},
        {"stale, server gone", "max-age=0", true, DiskCache::use, 0, false, true},
        {"fresh, bypassed", "max-age=600", false, DiskCache::bypass, 1, false, false},
    };
    const OwnDiskCache disk_cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto own = std::make_unique<FakeServer>(false);
        own->send_caching_headers(c.cache_control);
        own->answer("/kept", Reply{.body = "kept"});
        const std::string url = own->url("kept");
        ASSERT_EQ(http_get(url, 2).body, "kept");
        own->reset_requests();
        if (c.server_gone) {
            own.reset();
        }
        Asked first(url, RequestRank::page, 2, c.disk_cache);
        Asked second(url, RequestRank::background, 2, c.disk_cache);
        EXPECT_FALSE(first.reported());  // never inside the call that asks
        ASSERT_TRUE(run_until([&] { return first.reported() && second.reported(); }));
        for (const Asked* asked : {&first, &second}) {
            ASSERT_TRUE(asked->result()->answer.has_value()) << asked->result()->failure;
            EXPECT_EQ(asked->result()->answer->status, 200);
            EXPECT_EQ(asked->body(), "kept");
            EXPECT_EQ(asked->result()->stale, c.stale);
        }
        if (own) {
            const std::vector<ReceivedRequest> requests = own->requests();
            EXPECT_EQ(requests.size(), c.asked);
            for (const ReceivedRequest& request : requests) {
                EXPECT_EQ(request.headers.contains("If-None-Match"), c.validated);
            }
        }
    }
}

// --- The version groups, asked once at start -----------------------------------------

struct GroupsReport {
    std::vector<VersionGroup> groups;
    bool complete = false;
};

// Fetches the version groups and runs the event loop until they are reported.
std::optional<GroupsReport> fetch_version_groups() {
    std::optional<GroupsReport> report;
    const VersionGroupsFetch fetch([&report](std::vector<VersionGroup> groups, bool complete) {
        EXPECT_FALSE(report.has_value()) << "reported twice";
        report = GroupsReport{std::move(groups), complete};
    });
    EXPECT_FALSE(fetch.finished());  // never inside the call that asks
    run_until([&report] { return report.has_value(); });
    EXPECT_EQ(fetch.finished(), report.has_value());
    return report;
}

std::string group_body(const std::string& name, int order) {
    return R"({"name": ")" + name + R"(", "order": )" + std::to_string(order) +
           R"(, "generation": {"name": "generation-ix"},
               "versions": [{"name": ")" +
           name + R"(-version", "url": "v/)" + std::to_string(order) + R"("}]})";
}

std::string listing_body(const FakeServer& s, const std::vector<std::string>& ids) {
    std::string results;
    for (const std::string& id : ids) {
        results += std::string(results.empty() ? "" : ", ") + R"({"name": "group-)" + id +
                   R"(", "url": ")" + s.url("api/v2/version-group/" + id + "/") + R"("})";
    }
    return R"({"results": [)" + results + "]}";
}

TEST_F(RequestOverlapTest, VersionGroupsComeFromTheListingAndEachGroupAndThenFromDisk) {
    const OwnDiskCache disk_cache;
    const ServiceAt service(server().url("api/v2/"));
    server().send_caching_headers("public, max-age=86400");
    server().answer("/api/v2/version-group/",
                    Reply{.body = R"({"results": [
                        {"name": "scarlet-violet", "url": ")" +
                                  server().url("api/v2/version-group/25/") + R"("},
                        {"name": "broken", "url": ")" +
                                  server().url("api/v2/version-group/99/") + R"("}]})"});
    server().answer("/api/v2/version-group/25/",
                    Reply{.body = R"({"name": "scarlet-violet", "order": 27,
                        "generation": {"name": "generation-ix"},
                        "versions": [{"name": "scarlet", "url": "v/40"},
                                     {"name": "violet", "url": "v/41"}]})"});
    server().answer("/api/v2/version-group/99/", Reply{.status = 500});
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        const std::optional<GroupsReport> report = fetch_version_groups();
        ASSERT_TRUE(report.has_value());
        // The broken group is left out; the other is whole.
        EXPECT_FALSE(report->complete);
        EXPECT_EQ(report->groups,
                  (std::vector<VersionGroup>{{"scarlet-violet",
                                              server().url("api/v2/version-group/25/"),
                                              27,
                                              "generation-ix",
                                              {{"scarlet", "v/40"}, {"violet", "v/41"}}}}));
    }
    // The second time, only the group that could not be had is asked again.
    EXPECT_EQ(received("/api/v2/version-group/?limit=1000"), 1u);
    EXPECT_EQ(received("/api/v2/version-group/25/"), 1u);
    EXPECT_EQ(received("/api/v2/version-group/99/"), 2u);
}

TEST_F(RequestOverlapTest, VersionGroupsSayWhetherTheyAreAllThere) {
    struct Case {
        const char* name;
        bool service_reachable;
        Reply listing;
        Reply second_group;
        std::vector<std::string> names;  // of the groups reported
        bool complete;
    };
    const std::string listing = listing_body(server(), {"1", "2"});
    const Case cases[] = {
        {"every group",
         true,
         Reply{.body = listing},
         Reply{.body = group_body("second", 2)},
         {"first", "second"},
         true},
        {"a group malformed",
         true,
         Reply{.body = listing},
         Reply{.body = R"({"name": "x"})"},
         {"first"},
         false},
        {"a group missing", true, Reply{.body = listing}, Reply{.status = 404}, {"first"}, false},
        {"listing fails",
         true,
         Reply{.status = 503},
         Reply{.body = group_body("second", 2)},
         {},
         false},
        {"listing malformed",
         true,
         Reply{.body = "[]"},
         Reply{.body = group_body("second", 2)},
         {},
         false},
        {"service unreachable",
         false,
         Reply{.body = listing},
         Reply{.body = group_body("second", 2)},
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        const ServiceAt service(c.service_reachable ? server().url("api/v2/")
                                                    : "http://127.0.0.1:1/api/v2/");
        server().answer("/api/v2/version-group/", c.listing);
        server().answer("/api/v2/version-group/1/", Reply{.body = group_body("first", 1)});
        server().answer("/api/v2/version-group/2/", c.second_group);
        // The first group is answered last: reported in the listing's order all the same.
        server().answer_when("/api/v2/version-group/1/",
                             [] { return server().has_answered("/api/v2/version-group/2/"); });
        const std::optional<GroupsReport> report = fetch_version_groups();
        ASSERT_TRUE(report.has_value());
        std::vector<std::string> names;
        for (const VersionGroup& group : report->groups) {
            names.push_back(group.name);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(report->complete, c.complete);
    }
}

TEST_F(RequestOverlapTest, VersionGroupsGoAfterAPagesOwnRequestsAndBeforeItsFollowUps) {
    // Four held requests fill the host's connections; the games' listing, a page's
    // request and a follow-up wait, asked in that order. As connections free, the page's
    // goes first, then the listing, then the follow-up.
    // The listing is answered only once the follow-up has come in: the connection that
    // the page's request frees at once takes the listing, the next one the follow-up.
    const auto all_in = std::make_shared<std::atomic<bool>>(false);
    FakeServer s;
    const ServiceAt service(s.url("api/v2/"));
    s.answer("/api/v2/version-group/", Reply{.body = listing_body(s, {"1"})});
    s.answer("/api/v2/version-group/1/", Reply{.body = group_body("group-1", 1)});
    s.answer("/page", Reply{.body = "page"});
    s.answer("/follow", Reply{.body = "follow"});
    s.answer_when("/api/v2/version-group/", [all_in] { return all_in->load(); });
    // Time-outs no loaded machine runs into while the requests wait their turn.
    constexpr int long_timeout_seconds = 120;
    const int games_timeout = std::exchange(VERSION_GROUP_TIMEOUT_SECONDS, long_timeout_seconds);
    const auto restore =
        qScopeGuard([games_timeout] { VERSION_GROUP_TIMEOUT_SECONDS = games_timeout; });
    Held held = fill_connections(s, long_timeout_seconds);
    std::optional<GroupsReport> report;
    VersionGroupsFetch fetch([&report](std::vector<VersionGroup> groups, bool complete) {
        report = GroupsReport{std::move(groups), complete};
    });
    Asked page(s.url("page"), RequestRank::page, long_timeout_seconds);
    Asked follow(s.url("follow"), RequestRank::follow_up, long_timeout_seconds);
    // One connection frees at a time: each takes the next request in line, which reaches
    // the server before the next connection frees (on a busy machine a request sent on a
    // new connection can take a while to arrive).
    auto one = held.requests.begin();
    for (std::size_t at = 0; at < 4; ++at, ++one) {
        held.release(at);
        ASSERT_TRUE(run_until([&one] { return one->reported(); }));
        // The page's request and then the listing; then the follow-up.
        const std::size_t arrived = at == 0 ? 2 : 3;
        ASSERT_TRUE(run_until([&s, arrived] { return arrival_order(s).size() >= arrived; }));
        if (at == 1) {
            all_in->store(true);
        }
    }
    ASSERT_TRUE(
        run_until([&] { return report.has_value() && page.reported() && follow.reported(); }));
    EXPECT_TRUE(report->complete);
    const std::vector<std::string> order = arrival_order(s);
    const auto position = [&order](const std::string& path) {
        return std::find(order.begin(), order.end(), path) - order.begin();
    };
    EXPECT_LT(position("/page"), position("/api/v2/version-group/"));
    EXPECT_LT(position("/api/v2/version-group/"), position("/follow"));
}

}  // namespace
}  // namespace velmoria
