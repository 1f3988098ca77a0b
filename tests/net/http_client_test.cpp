// The HTTP client through libcurl against local servers: answers and statuses,
// time-outs, redirects, the body cap, compression and connection reuse.
#include "net/http_client.h"

#include "net/curl_loading.h"

#include "compression.h"
#include "fake_server.h"
#include "server_test.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace velmoria {
namespace {

using testing::FakeServer;
using testing::gzip;
using testing::Reply;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A listening socket that never accepts and whose queue is already full, so that a
// new connection attempt is never completed: the way to test a connect time-out on
// loopback.
class FullListener {
public:
    FullListener() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket_, 0);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        for (int& filler : fillers_) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    ~FullListener() {
        for (const int filler : fillers_) {
            ::close(filler);
        }
        ::close(socket_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int socket_ = -1;
    int port_ = 0;
    int fillers_[3] = {-1, -1, -1};
};

class HttpClientTest : public testing::ServerTest {};

struct StatusCase {
    int status;
    std::string body;
};

class HttpStatusTest : public HttpClientTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(HttpStatusTest, ReturnsStatusAndBodyWhateverTheStatus) {
    server().answer("/thing", Reply{.status = GetParam().status, .body = GetParam().body});
    const HttpResponse response = http_get(server().url("thing"), 2);
    EXPECT_EQ(response.status, GetParam().status);
    EXPECT_EQ(response.body, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(Statuses, HttpStatusTest,
                         ::testing::Values(StatusCase{200, R"({"name":"pikachu"})"},
                                           StatusCase{404, "Not Found"}, StatusCase{500, ""},
                                           StatusCase{503, "<html>busy</html>"}));

TEST_F(HttpClientTest, EnsureSuccessFailsFromStatus400) {
    EXPECT_NO_THROW(ensure_success(HttpResponse{399, ""}, "u"));
    EXPECT_THROW(ensure_success(HttpResponse{400, ""}, "u"), HttpError);
    try {
        ensure_success(HttpResponse{503, ""}, "http://x/y");
        FAIL() << "no failure for 503";
    } catch (const HttpError& error) {
        EXPECT_NE(std::string(error.what()).find("503"), std::string::npos);
    }
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithReadableDescription) {
    const int closed_port = [] {
        FakeServer temporary;
        return temporary.port();
    }();
    try {
        http_get("http://127.0.0.1:" + std::to_string(closed_port) + "/", 2);
        FAIL() << "no failure for a closed port";
    } catch (const HttpError& error) {
        EXPECT_FALSE(std::string(error.what()).empty());
    }
}

// --- Time-outs ------------------------------------------------------------------------
// A request cut by its time-out must end well before the total bound of
// TOTAL_TIME_FACTOR time-outs, which is where a client without that cut would end.
// The limit lies one time-out below that bound and two above the time-out itself:
// whatever the load, a correct client ends inside it and a broken one outside.
constexpr int TIMEOUT = 2;
constexpr double CUT_BY_THE_TIMEOUT = TIMEOUT * (TOTAL_TIME_FACTOR - 1);

TEST_F(HttpClientTest, ConnectionThatNeverCompletesTimesOut) {
    FullListener listener;
    const auto start = Clock::now();
    EXPECT_THROW(http_get(listener.url(), TIMEOUT), HttpError);
    EXPECT_LT(seconds_since(start), CUT_BY_THE_TIMEOUT);
}

// What a server does after the request: nothing at all, or some of the body first.
struct StallCase {
    std::string name;
    std::chrono::milliseconds flowing;  // how long data flows before the stall
    std::size_t piece_bytes;            // sent every 100 ms while it flows
    bool answers = true;                // false: not even the headers come
};

void PrintTo(const StallCase& stall, std::ostream* out) {
    *out << stall.name;
}

class HttpStallTest : public HttpClientTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(HttpStallTest, IsCutAboutOneTimeOutAfterTheLastByte) {
    const StallCase stall = GetParam();
    if (!stall.answers) {
        server().answer("/stall", Reply{.body = "late", .delay = std::chrono::seconds(60)});
    } else {
        server().handle("/stall", [&](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "application/octet-stream", [&, stall](size_t, httplib::DataSink& sink) {
                    const std::string piece(stall.piece_bytes, ' ');
                    const auto until = Clock::now() + stall.flowing;
                    do {
                        if (!sink.write(piece.data(), piece.size())) {
                            return false;
                        }
                        server().wait(std::chrono::milliseconds(100));
                    } while (Clock::now() < until);
                    server().wait(std::chrono::seconds(60));
                    return false;
                });
        });
    }
    const auto start = Clock::now();
    EXPECT_THROW(http_get(server().url("stall"), TIMEOUT), HttpError);
    EXPECT_LT(seconds_since(start) - stall.flowing.count() / 1000.0, CUT_BY_THE_TIMEOUT);
}

// libcurl's own low-speed limit averages the speed over the last five seconds or so,
// so data that came before a stall hides it for that long: these cases tell the two
// apart.
INSTANTIATE_TEST_SUITE_P(
    Stalls, HttpStallTest,
    ::testing::Values(StallCase{"NoAnswer", std::chrono::milliseconds(0), 0, false},
                      StallCase{"AfterAFewBytes", std::chrono::milliseconds(0), 5},
                      StallCase{"AfterABurst", std::chrono::milliseconds(0), 256 << 10},
                      StallCase{"AfterDataFlowedForASecond", std::chrono::milliseconds(1000),
                                1024}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(HttpClientTest, TricklingBodyIsCutByTheTotalBound) {
    server().handle("/trickle", [&](const httplib::Request&, httplib::Response& response) {
        // Not a compressible type, so that each byte leaves at once.
        response.set_chunked_content_provider("application/octet-stream",
                                              [&](size_t, httplib::DataSink& sink) {
                                                  while (!server().stopping()) {
                                                      if (!sink.write(" ", 1)) {
                                                          return false;
                                                      }
                                                      server().wait(std::chrono::milliseconds(500));
                                                  }
                                                  return false;
                                              });
    });
    const auto start = Clock::now();
    EXPECT_THROW(http_get(server().url("trickle"), TIMEOUT), HttpError);
    const double elapsed = seconds_since(start);
    // Bytes keep coming, so no single wait is cut; the total bound is. A time that
    // comes out longer under load is still above the lower limit.
    EXPECT_GE(elapsed, TIMEOUT * (TOTAL_TIME_FACTOR - 1));
    EXPECT_LT(elapsed, TIMEOUT * (TOTAL_TIME_FACTOR + 2));
}

TEST_F(HttpClientTest, FollowsRedirectsToTheFinalAnswer) {
    server().answer("/a", Reply{.status = 301, .headers = {{"Location", server().url("b")}}});
    server().answer("/b", Reply{.status = 302, .headers = {{"Location", "/c"}}});
    server().answer("/c", Reply{.status = 200, .body = "final"});
    const HttpResponse response = http_get(server().url("a"), 2);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "final");
}

TEST_F(HttpClientTest, RedirectLoopStopsAfterTheLimit) {
    server().answer("/loop", Reply{.status = 302, .headers = {{"Location", "/loop"}}});
    EXPECT_THROW(http_get(server().url("loop"), 2), HttpError);
    EXPECT_EQ(server().requests().size(), static_cast<std::size_t>(MAX_REDIRECTS + 1));
}

TEST_F(HttpClientTest, RedirectToAnotherSchemeIsRefused) {
    for (const std::string target : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x/"}) {
        server().answer("/away", Reply{.status = 301, .headers = {{"Location", target}}});
        EXPECT_THROW(http_get(server().url("away"), 2), HttpError) << target;
    }
}

TEST_F(HttpClientTest, AddressWithAnotherSchemeIsRefused) {
    EXPECT_THROW(http_get("file:///etc/hostname", 2), HttpError);
    EXPECT_THROW(http_get("not an address", 2), HttpError);
}

// --- The body cap ----------------------------------------------------------------------
// These cases are about how much is read, not how long it takes: their time-out is far
// beyond any transfer here, however loaded the machine.
constexpr int NO_TIME_LIMIT = 600;
// libcurl reads the connection in pieces of up to 16 KiB, and the piece that crosses
// the cap is read whole.
constexpr long long READ_PAST_THE_CAP = 32 * 1024;
constexpr long long CAP = static_cast<long long>(MAX_BODY_BYTES);

long long body_bytes_received() {
    return http_counters().body_bytes_received;
}

struct CapCase {
    std::string name;
    long long body_bytes;
    bool streamed;  // chunked, so that the client learns the size only by reading
    long long least_read;
    long long most_read;
};

void PrintTo(const CapCase& body, std::ostream* out) {
    *out << body.name;
}

class HttpCapTest : public HttpClientTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(HttpCapTest, KeepsBodiesUpToTheCapAndStopsReadingThere) {
    const CapCase body = GetParam();
    if (body.streamed) {
        server().handle("/body", [&](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "application/octet-stream",
                [left = body.body_bytes](size_t, httplib::DataSink& sink) mutable {
                    static const std::string piece(1 << 20, ' ');
                    const auto bytes = std::min<long long>(left, piece.size());
                    left -= bytes;
                    if (!sink.write(piece.data(), static_cast<std::size_t>(bytes))) {
                        return false;
                    }
                    if (left == 0) {
                        sink.done();
                    }
                    return true;
                });
        });
    } else {
        // Not JSON, which the fake server would first compress for tens of seconds.
        server().answer("/body",
                        Reply{.body = std::string(static_cast<std::size_t>(body.body_bytes), ' '),
                              .content_type = "application/octet-stream"});
    }
    const long long before = body_bytes_received();
    if (body.body_bytes <= CAP) {
        EXPECT_EQ(http_get(server().url("body"), NO_TIME_LIMIT).body.size(), body.body_bytes);
    } else {
        EXPECT_THROW(http_get(server().url("body"), NO_TIME_LIMIT), HttpError);
    }
    const long long read = body_bytes_received() - before;
    EXPECT_GE(read, body.least_read);
    EXPECT_LE(read, body.most_read);
}

// A body whose announced length is over the cap is refused before it is read.
INSTANTIATE_TEST_SUITE_P(
    Sizes, HttpCapTest,
    ::testing::Values(CapCase{"AtTheCap", CAP, false, CAP, CAP},
                      CapCase{"OneByteOver", CAP + 1, false, 0, READ_PAST_THE_CAP},
                      CapCase{"StreamedAtTheCap", CAP, true, CAP, CAP},
                      CapCase{"StreamedOneByteOver", CAP + 1, true, CAP - READ_PAST_THE_CAP,
                              CAP + 1},
                      CapCase{"StreamedTwiceTheCap", 2 * CAP, true, CAP - READ_PAST_THE_CAP,
                              CAP + READ_PAST_THE_CAP}),
    [](const auto& test_case) { return test_case.param.name; });

TEST_F(HttpClientTest, CountsBodyBytesAsTheyCameOverTheConnection) {
    const std::string text(5000, 'a');
    const std::string packed = gzip(text);
    server().answer("/plain", Reply{.body = text, .content_type = "application/octet-stream"});
    server().answer("/packed", Reply{.body = packed,
                                     .content_type = "application/octet-stream",
                                     .headers = {{"Content-Encoding", "gzip"}}});
    long long before = body_bytes_received();
    EXPECT_EQ(http_get(server().url("plain"), 2).body, text);
    EXPECT_EQ(body_bytes_received() - before, static_cast<long long>(text.size()));
    before = body_bytes_received();
    EXPECT_EQ(http_get(server().url("packed"), 2).body, text);
    EXPECT_EQ(body_bytes_received() - before, static_cast<long long>(packed.size()));
}

TEST_F(HttpClientTest, CompressedBodyIsDecodedAndCappedAfterDecoding) {
    server().answer("/small.gz", Reply{.body = gzip(R"({"ok":true})"),
                                       .content_type = "application/octet-stream",
                                       .headers = {{"Content-Encoding", "gzip"}}});
    EXPECT_EQ(http_get(server().url("small.gz"), 2).body, R"({"ok":true})");
    server().answer("/repeats.gz", Reply{.body = gzip("abc", 4),
                                         .content_type = "application/octet-stream",
                                         .headers = {{"Content-Encoding", "gzip"}}});
    EXPECT_EQ(http_get(server().url("repeats.gz"), 2).body, "abcabcabcabc");

    // 256 MiB of zeros compress to a few hundred kilobytes: a gzip bomb. Zeros all
    // through, so the cap falls an eighth of the way through its compressed bytes too.
    const std::string bomb = gzip(std::string(1 << 20, '0'), 256);
    server().answer("/bomb.gz", Reply{.body = bomb,
                                      .content_type = "application/octet-stream",
                                      .headers = {{"Content-Encoding", "gzip"}}});
    const long long before = body_bytes_received();
    EXPECT_THROW(http_get(server().url("bomb.gz"), NO_TIME_LIMIT), HttpError);
    const long long read = body_bytes_received() - before;
    const long long eighth = static_cast<long long>(bomb.size() / 8);
    EXPECT_GE(read, eighth - READ_PAST_THE_CAP);
    EXPECT_LE(read, eighth + READ_PAST_THE_CAP);
}

TEST_F(HttpClientTest, SendsOnlyLibcurlsOwnHeadersAndAcceptsCompression) {
    server().answer("/h", Reply{.body = "x"});
    http_get(server().url("h"), 2);
    const auto requests = server().requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& headers = requests[0].headers;
    EXPECT_NE(headers.find("Accept-Encoding"), headers.end());
    EXPECT_NE(requests[0].headers.find("Accept-Encoding")->second.find("gzip"), std::string::npos);
    EXPECT_EQ(headers.find("User-Agent"), headers.end());
    EXPECT_EQ(headers.find("Cookie"), headers.end());
}

TEST_F(HttpClientTest, OneConnectionServesConsecutiveRequests) {
    // A server that keeps an idle connection far longer than a loaded machine could
    // pause between two requests. Its last answer closes the connection, so that it
    // need not wait that long when it stops.
    FakeServer patient;
    patient.keep_idle_connections(std::chrono::seconds(120));
    patient.answer("/one", Reply{.body = "1"});
    patient.answer("/two", Reply{.body = "2"});
    patient.answer("/last", Reply{.body = "3", .headers = {{"Connection", "close"}}});
    const long connections_before = http_counters().new_connections;
    http_get(patient.url("one"), 2);
    http_get(patient.url("two"), 2);
    http_get(patient.url("last"), 2);
    const auto requests = patient.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].remote_port, requests[0].remote_port);
    EXPECT_EQ(requests[2].remote_port, requests[0].remote_port);
    EXPECT_LE(http_counters().new_connections - connections_before, 1);
}

// libcurl is loaded at the first request; when it cannot be, the request fails with an
// error naming libcurl, and nothing crashes. In a process of its own, started afresh (the
// threadsafe death test style), where libcurl was not loaded yet.
TEST(CurlLoadingTest, WithoutLibcurlARequestFailsNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CURL_LIBRARY = "libcurl-not-here.so.4";
            try {
                http_get("http://127.0.0.1:1/", 1);
            } catch (const HttpError& failure) {
                std::cerr << failure.what() << std::endl;
                std::exit(std::string(failure.what()).find("libcurl") != std::string::npos ? 0 : 1);
            }
            std::exit(2);
        },
        ::testing::ExitedWithCode(0), "libcurl");
}

}  // namespace
}  // namespace velmoria
