// Requests started ahead, through libcurl against a local server: taken by the call
// that needs them, answered in any order, failing only their own call, abandoned,
// continued, held to four connections per host (the requests that lead to others
// first) without their time-outs running while they wait for one, moving on while the
// thread runs an event loop, and answered from the disk cache.
#include "net/http_client.h"

#include "server_test.h"
#include "service/version_groups.h"
#include "settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace velmoria {
namespace {

using testing::FakeServer;
using testing::ReceivedRequest;
using testing::Reply;

class RequestOverlapTest : public testing::ServerTest {
protected:
    void TearDown() override {
        // Every test takes or abandons what it starts.
        EXPECT_EQ(started_http_requests(), 0u);
        abandon_http_requests();
    }

    // Lets the event loop run until `s` has received `count` requests to `path` (at
    // most 20 s). Requests started ahead move on while it runs.
    static void run_until_received(const std::string& path, std::size_t count = 1,
                                   const FakeServer& s = server()) {
        QElapsedTimer waited;
        waited.start();
        while (received(path, s) < count && waited.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    static std::size_t received(const std::string& path, const FakeServer& s = server()) {
        const auto targets = s.request_targets();
        return static_cast<std::size_t>(std::count(targets.begin(), targets.end(), path));
    }

    static const ReceivedRequest* request_to(const std::vector<ReceivedRequest>& requests,
                                             const std::string& path) {
        const auto found =
            std::find_if(requests.begin(), requests.end(),
                         [&path](const auto& request) { return request.path == path; });
        return found == requests.end() ? nullptr : &*found;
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

    // Four requests to "/held0" to "/held3" on `s`, each answered (with its path) once
    // its flag is set: they fill the host's connections. Returns once all four are in.
    static std::vector<std::shared_ptr<std::atomic<bool>>> fill_connections(FakeServer& s) {
        std::vector<std::shared_ptr<std::atomic<bool>>> releases;
        for (int i = 0; i < 4; ++i) {
            const std::string path = "/held" + std::to_string(i);
            releases.push_back(answer_first_when_released(path, path, path, s));
            start_http_get(s.url(path.substr(1)), 5);
        }
        for (int i = 0; i < 4; ++i) {
            run_until_received("/held" + std::to_string(i), 1, s);
        }
        return releases;
    }
};

TEST_F(RequestOverlapTest, StartedRequestIsTakenNotAskedForAgain) {
    server().answer("/a", Reply{.status = 203, .body = "answer"});
    const long ended_before = http_counters().requests;
    start_http_get(server().url("a"), 2);
    EXPECT_EQ(started_http_requests(), 1u);
    const HttpResponse response = http_get(server().url("a"), 2);
    EXPECT_EQ(response.status, 203);
    EXPECT_EQ(response.body, "answer");
    EXPECT_EQ(started_http_requests(), 0u);
    EXPECT_EQ(server().request_targets(), std::vector<std::string>{"/a"});
    EXPECT_EQ(http_counters().requests - ended_before, 1);
}

TEST_F(RequestOverlapTest, EachStartIsOneRequestAndOnlySameAddressAndTimeOutAreTaken) {
    server().handle("/n", [counter = std::make_shared<std::atomic<int>>(0)](
                              const httplib::Request&, httplib::Response& response) {
        response.set_content(std::to_string(++*counter), "text/plain");
    });
    start_http_get(server().url("n"), 2);
    start_http_get(server().url("n"), 2);
    start_http_get(server().url("n"), 3);
    // Taken twice with the started time-out; the third call's time-out was never
    // started, so it asks itself.
    std::set<std::string> bodies = {http_get(server().url("n"), 2).body,
                                    http_get(server().url("n"), 2).body};
    EXPECT_EQ(started_http_requests(), 1u);
    bodies.insert(http_get(server().url("n"), 3).body);
    EXPECT_EQ(bodies, (std::set<std::string>{"1", "2", "3"}));
    EXPECT_EQ(received("/n"), 3u);
    EXPECT_EQ(started_http_requests(), 0u);
}

TEST_F(RequestOverlapTest, AnswersInAnyOrderEachGoToTheirOwnCall) {
    // /first answers only once /second and /third have been answered, /third only once
    // /second has: asked one after another, /first would wait in vain.
    FakeServer& s = server();
    for (const std::string name : {"first", "second", "third"}) {
        s.answer("/" + name, Reply{.body = name});
    }
    s.answer_when("/first", [&s] { return s.has_answered("/second") && s.has_answered("/third"); });
    s.answer_when("/third", [&s] { return s.has_answered("/second"); });
    for (const std::string name : {"first", "second", "third"}) {
        start_http_get(s.url(name), 5);
    }
    EXPECT_EQ(http_get(s.url("first"), 5).body, "first");
    EXPECT_EQ(http_get(s.url("second"), 5).body, "second");
    EXPECT_EQ(http_get(s.url("third"), 5).body, "third");
    const auto requests = s.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_LT(request_to(requests, "/second")->answered, request_to(requests, "/third")->answered);
    EXPECT_LT(request_to(requests, "/third")->answered, request_to(requests, "/first")->answered);
}

struct EarlyFailure {
    std::string name;
    std::function<void(FakeServer&)> install;  // on /bad
    long status;                               // of the answer; 0: no answer, HttpError
};

void PrintTo(const EarlyFailure& failure, std::ostream* out) {
    *out << failure.name;
}

class EarlyFailureTest : public RequestOverlapTest,
                         public ::testing::WithParamInterface<EarlyFailure> {};

TEST_P(EarlyFailureTest, FailsOnlyTheCallThatTakesIt) {
    GetParam().install(server());
    server().answer("/good", Reply{.body = "fine"});
    // The good request's time-out is not what is tested: long enough that a loaded
    // machine, with the bad request's body pouring in beside it, never runs it out.
    constexpr int good_timeout_seconds = 30;
    const auto start = std::chrono::steady_clock::now();
    start_http_get(server().url("bad"), 1);
    start_http_get(server().url("good"), good_timeout_seconds);
    EXPECT_EQ(http_get(server().url("good"), good_timeout_seconds).body, "fine");
    if (GetParam().status == 0) {
        EXPECT_THROW(http_get(server().url("bad"), 1), HttpError);
    } else {
        EXPECT_EQ(http_get(server().url("bad"), 1).status, GetParam().status);
    }
    // Within the started request's own bounds (four times its time-out in all).
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              TOTAL_TIME_FACTOR + 2.0);
    const long requests = GetParam().name == "RedirectLoop" ? MAX_REDIRECTS + 1 : 1;
    EXPECT_EQ(received("/bad"), static_cast<std::size_t>(requests));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, EarlyFailureTest,
    ::testing::Values(
        EarlyFailure{"NeverAnswers",
                     [](FakeServer& s) {
                         s.answer("/bad", Reply{.body = "late", .delay = std::chrono::seconds(30)});
                     },
                     0},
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
                     },
                     0},
        EarlyFailure{"BodyOverTheCap",
                     [](FakeServer& s) {
                         // Sent as it is: a type the server library would not compress.
                         s.answer("/bad", Reply{.body = std::string(MAX_BODY_BYTES + 1, ' '),
                                                .content_type = "application/octet-stream"});
                     },
                     0},
        EarlyFailure{"RedirectLoop",
                     [](FakeServer& s) {
                         s.answer("/bad", Reply{.status = 302, .headers = {{"Location", "/bad"}}});
                     },
                     0},
        EarlyFailure{"NotModifiedWithNothingStored",
                     [](FakeServer& s) { s.answer("/bad", Reply{.status = 304}); }, 0},
        EarlyFailure{"ErrorStatus",
                     [](FakeServer& s) { s.answer("/bad", Reply{.status = 503, .body = "busy"}); },
                     503}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(RequestOverlapTest, AbandonedRequestDeliversNothingAndTheNextCallAsksAgain) {
    const auto release = answer_first_when_released("/a", "old", "new");
    const long abandoned_before = http_counters().abandoned;
    bool continued = false;
    start_http_get(server().url("a"), 5, [&continued](const HttpResponse&) { continued = true; });
    run_until_received("/a");
    abandon_http_requests();
    EXPECT_EQ(started_http_requests(), 0u);
    EXPECT_EQ(http_counters().abandoned - abandoned_before, 1);
    *release = true;

    EXPECT_EQ(http_get(server().url("a"), 5).body, "new");
    EXPECT_EQ(received("/a"), 2u);
    EXPECT_FALSE(continued);
}

TEST_F(RequestOverlapTest, ContinuationStartsTheNextRequestAsSoonAsTheAnswerIsIn) {
    // The answer of /list names /item; /slow answers only once /item has come in, so
    // that waiting for /slow shows /item was asked for meanwhile. /list is taken while
    // still under way, which does not stop its continuation.
    FakeServer& s = server();
    s.answer("/list", Reply{.body = s.url("item"), .delay = std::chrono::milliseconds(100)});
    s.answer("/item", Reply{.body = "item"});
    s.answer("/slow", Reply{.body = "slow"});
    s.answer_when("/slow", [this] { return received("/item") > 0; });
    start_http_get(s.url("list"), 5,
                   [](const HttpResponse& answer) { start_http_get(answer.body, 5); });
    start_http_get(s.url("slow"), 5);
    EXPECT_EQ(http_get(s.url("list"), 5).body, s.url("item"));
    EXPECT_EQ(http_get(s.url("slow"), 5).body, "slow");
    EXPECT_EQ(http_get(s.url("item"), 5).body, "item");
    EXPECT_EQ(received("/item"), 1u);
}

TEST_F(RequestOverlapTest, NoContinuationForAFailedRequestAndAFailingOneStopsNothing) {
    server().answer("/broken", Reply{.status = 302, .headers = {{"Location", "ftp://x/"}}});
    server().answer("/ok", Reply{.body = "ok"});
    int continued = 0;
    start_http_get(server().url("broken"), 2, [&continued](const HttpResponse&) { ++continued; });
    start_http_get(server().url("ok"), 2, [&continued](const HttpResponse&) {
        ++continued;
        throw std::runtime_error("a continuation that fails");
    });
    EXPECT_THROW(http_get(server().url("broken"), 2), HttpError);
    EXPECT_EQ(http_get(server().url("ok"), 2).body, "ok");
    EXPECT_EQ(continued, 1);
}

TEST_F(RequestOverlapTest, FourConnectionsToAHostAtMostAndKeptForTheNextRequests) {
    // Each answer waits until four requests are in, so that four do run at once. A
    // server of its own: no connection is left from other tests.
    FakeServer s;
    const std::vector<std::string> paths = {"/c0", "/c1", "/c2", "/c3", "/c4", "/c5", "/c6"};
    for (const std::string& path : paths) {
        s.answer(path, Reply{.body = path});
        s.answer_when(path, [&s] { return s.requests().size() >= 4; });
        start_http_get(s.url(path.substr(1)), 5);
    }
    for (const std::string& path : paths) {
        EXPECT_EQ(http_get(s.url(path.substr(1)), 5).body, path);
    }
    std::set<int> first_ports;
    for (const ReceivedRequest& request : s.requests()) {
        first_ports.insert(request.remote_port);
    }
    EXPECT_EQ(first_ports.size(), static_cast<std::size_t>(MAX_HOST_CONNECTIONS));

    // The next requests go over the same connections.
    s.reset_requests();
    const long connections_before = http_counters().new_connections;
    for (const std::string path : {"/c0", "/c1", "/c2", "/c3"}) {
        start_http_get(s.url(path.substr(1)), 5);
    }
    for (const std::string path : {"/c0", "/c1", "/c2", "/c3"}) {
        http_get(s.url(path.substr(1)), 5);
    }
    EXPECT_EQ(http_counters().new_connections - connections_before, 0);
    for (const ReceivedRequest& request : s.requests()) {
        EXPECT_TRUE(first_ports.contains(request.remote_port)) << request.path;
    }
}

TEST_F(RequestOverlapTest, RequestLeadingToOthersGetsTheNextFreeConnection) {
    // Four held requests fill the host's connections; then a plain request and one
    // with a continuation wait for a connection, the plain one started first.
    FakeServer s;
    const auto releases = fill_connections(s);
    s.answer("/plain", Reply{.body = "plain"});
    s.answer("/leading", Reply{.body = "leading"});
    start_http_get(s.url("plain"), 5);
    start_http_get(s.url("leading"), 5, [](const HttpResponse&) {});
    *releases[0] = true;
    EXPECT_EQ(http_get(s.url("held0"), 5).body, "/held0");
    EXPECT_EQ(http_get(s.url("leading"), 5).body, "leading");
    for (const auto& release : releases) {
        *release = true;
    }
    for (int i = 1; i < 4; ++i) {
        http_get(s.url("held" + std::to_string(i)), 5);
    }
    EXPECT_EQ(http_get(s.url("plain"), 5).body, "plain");

    const auto requests = s.requests();
    ASSERT_NE(request_to(requests, "/plain"), nullptr);
    ASSERT_NE(request_to(requests, "/leading"), nullptr);
    EXPECT_LT(request_to(requests, "/leading")->arrived, request_to(requests, "/plain")->arrived);
}

TEST_F(RequestOverlapTest, MoreRequestsThanConnectionsToASlowHostAllGetTheirAnswers) {
    // A slow but healthy host, asked as the move table asks: each answer trickles in
    // over 1.2 s, a byte every 200 ms, well within the time-out of one second between
    // bytes and the total bound of four. Twenty requests that lead to others, and a
    // call of its own, share its four connections in six rounds, so most wait longer
    // for a connection than their total bound: their time-outs may only run from the
    // moment they have one.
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
    std::vector<std::string> paths;
    for (int i = 0; i < requests; ++i) {
        paths.push_back("/move/" + std::to_string(i));
        s.handle(paths.back(), trickle);
    }
    s.handle("/move/asked", trickle);
    std::vector<std::string> continued;
    for (const std::string& path : paths) {
        start_http_get(s.url(path.substr(1)), 1, [&continued](const HttpResponse& answer) {
            continued.push_back(answer.body);
        });
    }
    // A call not started ahead waits for a connection as they do, first in line.
    EXPECT_EQ(http_get(s.url("move/asked"), 1).body, "...../move/asked");
    for (const std::string& path : paths) {
        try {
            EXPECT_EQ(http_get(s.url(path.substr(1)), 1).body, "....." + path);
        } catch (const HttpError& error) {
            ADD_FAILURE() << path << ": " << error.what();
        }
    }
    EXPECT_EQ(continued.size(), paths.size());
}

TEST_F(RequestOverlapTest, StartedRequestMovesOnWhileTheThreadRunsAnEventLoop) {
    // The thread spends longer in an event loop (a pump, a modal box) than the request
    // may take in all. Driven only by calls that wait, the request would then run out
    // of time; moved on by the event loop, its answer is in.
    server().answer("/late", Reply{.body = "late", .delay = std::chrono::milliseconds(300)});
    start_http_get(server().url("late"), 1);
    QEventLoop loop;
    QTimer::singleShot(std::chrono::seconds(TOTAL_TIME_FACTOR + 1), &loop, &QEventLoop::quit);
    loop.exec();
    HttpResponse response;
    ASSERT_NO_THROW(response = http_get(server().url("late"), 1));
    EXPECT_EQ(response.body, "late");
}

TEST_F(RequestOverlapTest, StoredAnswerIsContinuedAsTheCallGetsIt) {
    // A request started ahead whose answer is kept on disk: the continuation gets the
    // stored answer, as the call does, whether it is fresh (no request, continued at
    // once), confirmed by a 304, or standing in for a server that is gone.
    struct Case {
        const char* name;
        std::string cache_control;
        bool server_gone;
        bool continued_at_start;
        std::size_t asked_again;  // requests, each asking whether the answer changed
    };
    const Case cases[] = {
        {"fresh", "max-age=600", false, true, 0},
        {"stale, not modified", "max-age=0", false, false, 1},
        {"stale, server gone", "max-age=0", true, false, 0},
    };
    const QTemporaryDir cache_dir;
    ANSWER_CACHE_FOLDER = cache_dir.path().toStdString();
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
        std::vector<HttpResponse> continued;
        start_http_get(url, 2,
                       [&continued](const HttpResponse& answer) { continued.push_back(answer); });
        EXPECT_EQ(continued.size(), c.continued_at_start ? 1u : 0u);
        const HttpResponse taken = http_get(url, 2);
        EXPECT_EQ(taken.status, 200);
        EXPECT_EQ(taken.body, "kept");
        ASSERT_EQ(continued.size(), 1u);
        EXPECT_EQ(continued[0].status, 200);
        EXPECT_EQ(continued[0].body, "kept");
        if (own) {
            const std::vector<ReceivedRequest> asked = own->requests();
            EXPECT_EQ(asked.size(), c.asked_again);
            for (const ReceivedRequest& request : asked) {
                EXPECT_TRUE(request.headers.contains("If-None-Match"));
            }
        }
    }
    ANSWER_CACHE_FOLDER.clear();
}

// --- Requests that belong to no search ------------------------------------------------

// Runs the event loop until `done` is set (at most 20 s).
void run_until(const std::shared_ptr<std::optional<BackgroundResult>>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done->has_value() && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

std::shared_ptr<std::optional<BackgroundResult>> start_background(const std::string& url,
                                                                  int timeout_seconds,
                                                                  DiskCache disk_cache) {
    auto done = std::make_shared<std::optional<BackgroundResult>>();
    start_background_http_get(url, timeout_seconds, disk_cache, [done](const BackgroundResult& r) {
        EXPECT_FALSE(done->has_value()) << "reported twice";
        *done = r;
    });
    return done;
}

TEST_F(RequestOverlapTest, BackgroundRequestOutlivesTheSearchesAndReportsFromTheEventLoop) {
    const auto release = answer_first_when_released("/names", "the names", "again");
    const auto done = start_background(server().url("names"), 5, DiskCache::use);
    run_until_received("/names");
    // A search ending meanwhile drops its own requests, not this one, and no call takes it.
    start_http_get(server().url("other"), 5);
    abandon_http_requests();
    EXPECT_FALSE(done->has_value());
    *release = true;
    run_until(done);
    ASSERT_TRUE(done->has_value());
    ASSERT_TRUE((*done)->answer.has_value());
    EXPECT_EQ((*done)->answer->status, 200);
    EXPECT_EQ((*done)->answer->body, "the names");
    EXPECT_EQ(received("/names"), 1u);
}

TEST_F(RequestOverlapTest, BackgroundRequestReportsItsFailureAndAnyStatus) {
    server().answer("/missing", Reply{.status = 404, .body = "no"});
    const auto missing = start_background(server().url("missing"), 5, DiskCache::use);
    const auto refused = start_background("http://127.0.0.1:1/names", 5, DiskCache::use);
    run_until(missing);
    run_until(refused);
    ASSERT_TRUE(missing->has_value() && (*missing)->answer.has_value());
    EXPECT_EQ((*missing)->answer->status, 404);
    ASSERT_TRUE(refused->has_value());
    EXPECT_FALSE((*refused)->answer.has_value());
    EXPECT_FALSE((*refused)->failure.empty());
}

TEST_F(RequestOverlapTest, BackgroundRequestThatBypassesTheDiskCacheAlwaysAsks) {
    const QTemporaryDir cache_dir;
    ANSWER_CACHE_FOLDER = cache_dir.path().toStdString();
    server().answer("/version",
                    Reply{.body = "3.4", .headers = {{"Cache-Control", "max-age=600"}}});
    for (int time = 0; time < 2; ++time) {
        const auto done = start_background(server().url("version"), 2, DiskCache::bypass);
        run_until(done);
        ASSERT_TRUE(done->has_value() && (*done)->answer.has_value());
        EXPECT_EQ((*done)->answer->body, "3.4");
    }
    EXPECT_EQ(received("/version"), 2u);
    ANSWER_CACHE_FOLDER.clear();
}

// --- Requests that follow from the page shown (the move table's) ---------------------

std::shared_ptr<std::optional<BackgroundResult>> start_follow_up(const std::string& url) {
    auto done = std::make_shared<std::optional<BackgroundResult>>();
    start_follow_up_http_get(url, 5, [done](const BackgroundResult& r) {
        EXPECT_FALSE(done->has_value()) << "reported twice";
        *done = r;
    });
    return done;
}

TEST_F(RequestOverlapTest, FollowUpRequestsWaitBehindEveryOtherRequestForAConnection) {
    // Four held requests fill the host's connections; two follow-ups wait, and then two
    // requests of the search, started after them, go first as connections free up.
    FakeServer s;
    const auto releases = fill_connections(s);
    std::vector<std::shared_ptr<std::optional<BackgroundResult>>> moves;
    for (const char* path : {"move1", "move2"}) {
        s.answer(std::string("/") + path, Reply{.body = path});
        moves.push_back(start_follow_up(s.url(path)));
    }
    for (const char* path : {"page1", "page2"}) {
        s.answer(std::string("/") + path, Reply{.body = path});
        start_http_get(s.url(path), 5);
    }
    EXPECT_EQ(follow_up_http_requests(), 2u);
    *releases[0] = true;
    EXPECT_EQ(http_get(s.url("held0"), 5).body, "/held0");
    EXPECT_EQ(http_get(s.url("page1"), 5).body, "page1");
    EXPECT_EQ(http_get(s.url("page2"), 5).body, "page2");
    for (const auto& release : releases) {
        *release = true;
    }
    for (int i = 1; i < 4; ++i) {
        http_get(s.url("held" + std::to_string(i)), 5);
    }
    for (const auto& move : moves) {
        run_until(move);
        ASSERT_TRUE(move->has_value() && (*move)->answer);
    }
    EXPECT_EQ(follow_up_http_requests(), 0u);
    const auto requests = s.requests();
    for (const char* move : {"/move1", "/move2"}) {
        ASSERT_NE(request_to(requests, move), nullptr);
        for (const char* page : {"/page1", "/page2"}) {
            ASSERT_NE(request_to(requests, page), nullptr);
            EXPECT_LT(request_to(requests, page)->arrived, request_to(requests, move)->arrived)
                << page << " after " << move;
        }
    }
}

TEST_F(RequestOverlapTest, WhileASearchRunsFollowUpsLeaveItAConnection) {
    // Four follow-ups whose answers wait for the search's request: were all four
    // under way, that request would find no connection until they ended.
    FakeServer s;
    set_search_running(true);
    s.answer("/page", Reply{.body = "page"});
    std::vector<std::shared_ptr<std::optional<BackgroundResult>>> moves;
    for (int i = 0; i < 4; ++i) {
        const std::string path = "/move" + std::to_string(i);
        s.answer(path, Reply{.body = path});
        s.answer_when(path, [&s] { return s.has_answered("/page"); });
        moves.push_back(start_follow_up(s.url(path.substr(1))));
    }
    for (int i = 0; i < 3; ++i) {
        run_until_received("/move" + std::to_string(i), 1, s);
    }
    EXPECT_EQ(http_get(s.url("page"), 5).body, "page");
    set_search_running(false);
    for (const auto& move : moves) {
        run_until(move);
        ASSERT_TRUE(move->has_value() && (*move)->answer);
    }
    const auto requests = s.requests();
    EXPECT_LT(request_to(requests, "/page")->arrived, request_to(requests, "/move3")->arrived);
}

TEST_F(RequestOverlapTest, WhileASearchRequestLeadsToOthersFollowUpsLeaveThemConnections) {
    // /species leads to /a, /b and /c, as a chain to three stage pictures, and the
    // server answers none of those, nor the follow-ups, before /c: had the follow-ups
    // taken the connections /species left, /c would find none free while all wait.
    FakeServer s;
    set_search_running(true);
    const auto release = answer_first_when_released("/species", "species", "species", s);
    const auto after_c = [&s] { return s.has_answered("/c"); };
    for (const char* path : {"/a", "/b", "/c"}) {
        s.answer(path, Reply{.body = path});
    }
    s.answer_when("/a", after_c);
    s.answer_when("/b", after_c);
    std::vector<std::shared_ptr<std::optional<BackgroundResult>>> moves;
    for (int i = 0; i < 4; ++i) {
        const std::string path = "/move" + std::to_string(i);
        s.answer(path, Reply{.body = path});
        s.answer_when(path, after_c);
    }
    start_http_get(s.url("species"), 5, [&s](const HttpResponse&) {
        for (const char* path : {"a", "b", "c"}) {
            start_http_get(s.url(path), 5);
        }
    });
    for (int i = 0; i < 4; ++i) {
        moves.push_back(start_follow_up(s.url("move" + std::to_string(i))));
    }
    run_until_received("/species", 1, s);
    run_until_received("/move0", 1, s);
    *release = true;
    EXPECT_EQ(http_get(s.url("species"), 5).body, "species");
    for (const char* path : {"a", "b", "c"}) {
        EXPECT_EQ(http_get(s.url(path), 5).body, std::string("/") + path);
    }
    set_search_running(false);
    for (const auto& move : moves) {
        run_until(move);
        ASSERT_TRUE(move->has_value() && (*move)->answer);
    }
}

TEST_F(RequestOverlapTest, AbandonedFollowUpsReportNothingAndOthersGoOn) {
    const auto release = answer_first_when_released("/names", "the names", "again");
    const auto names = start_background(server().url("names"), 5, DiskCache::use);
    const auto move_release = answer_first_when_released("/move", "move", "move");
    const auto move = start_follow_up(server().url("move"));
    run_until_received("/names");
    run_until_received("/move");
    abandon_follow_up_requests();
    EXPECT_EQ(follow_up_http_requests(), 0u);
    *move_release = true;
    *release = true;
    run_until(names);
    ASSERT_TRUE(names->has_value());
    // The abandoned one had all the time the other needed to end, and said nothing.
    QCoreApplication::processEvents();
    EXPECT_FALSE(move->has_value());
}

// --- The version groups, asked once at start -----------------------------------------

TEST_F(RequestOverlapTest, VersionGroupsComeFromTheListingAndEachGroupAndThenFromDisk) {
    const QTemporaryDir cache_dir;
    ANSWER_CACHE_FOLDER = cache_dir.path().toStdString();
    const std::string base_before = std::exchange(POKEAPI_BASE_URL, server().url("api/v2/"));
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
        std::optional<std::vector<VersionGroup>> groups;
        const VersionGroupsFetch fetch([&groups](std::vector<VersionGroup> got) {
            EXPECT_FALSE(groups.has_value()) << "reported twice";
            groups = std::move(got);
        });
        QElapsedTimer waited;
        waited.start();
        while (!groups && waited.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ASSERT_TRUE(fetch.finished());
        ASSERT_TRUE(groups.has_value());
        // The broken group is left out; the other is whole.
        EXPECT_EQ(*groups,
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
    ANSWER_CACHE_FOLDER.clear();
    POKEAPI_BASE_URL = base_before;
}

}  // namespace
}  // namespace velmoria
