// The HTTP client through libcurl against local servers: answers and statuses,
// time-outs, redirects, the body cap, compression and connection reuse.
#include "http_client.h"

#include "compression.h"
#include "fake_server.h"
#include "server_test.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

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
        // The zeroed address leaves the port at 0, which asks the kernel for a free one;
        // getsockname below reads back which it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket_, 0);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // getsockname has put the real port into the address by now, so these attempts reach the
        // listener. With a backlog of 0 the first of them take up the queue and nobody accepts
        // them, which leaves no room for the client under test.
        for (int& filler : fillers_) {
            // A blocking connect would hang the constructor itself as soon as the queue was full;
            // a non-blocking one returns at once and goes on in the background.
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

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has. The leading colons are needed
// because velmoria::testing hides the GoogleTest namespace here.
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
        // The port number is read before the temporary server is destroyed at the end of the
        // lambda, so what comes out is a port that was just in use and no longer has a listener.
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

TEST_F(HttpClientTest, ConnectionThatNeverCompletesTimesOut) {
    FullListener listener;
    const auto start = Clock::now();
    EXPECT_THROW(http_get(listener.url(), 1), HttpError);
    // The limit is 1 s; the bound of 3 s leaves room for a slow machine but still tells a working
    // time-out from a long wait for the system's own connection retries.
    EXPECT_LT(seconds_since(start), 3.0);
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOut) {
    server().answer("/hang", Reply{.body = "late", .delay = std::chrono::seconds(30)});
    const auto start = Clock::now();
    EXPECT_THROW(http_get(server().url("hang"), 1), HttpError);
    EXPECT_LT(seconds_since(start), 3.0);
}

TEST_F(HttpClientTest, BodyThatStallsTimesOut) {
    server().handle("/stall", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [&](size_t, httplib::DataSink& sink) {
                                                  // Five bytes go out before the stall, so the client
                                                  // already has the headers and the start of a body:
                                                  // the limit has to hold in the middle of a transfer
                                                  // too.
                                                  sink.write("{\"a\":", 5);
                                                  server().wait(std::chrono::seconds(30));
                                                  return false;
                                              });
    });
    const auto start = Clock::now();
    EXPECT_THROW(http_get(server().url("stall"), 1), HttpError);
    EXPECT_LT(seconds_since(start), 3.0);
}

TEST_F(HttpClientTest, TricklingBodyIsCutAtFourTimesTheTimeOut) {
    server().handle("/trickle", [&](const httplib::Request&, httplib::Response& response) {
        // Not a compressible type, so that each byte leaves at once.
        response.set_chunked_content_provider("application/octet-stream",
                                              [&](size_t, httplib::DataSink& sink) {
                                                  // The loop ends when the server is stopping or when
                                                  // a write fails because the client has gone;
                                                  // otherwise this handler would go on for ever.
                                                  while (!server().stopping()) {
                                                      if (!sink.write(" ", 1)) {
                                                          return false;
                                                      }
                                                      // A byte every 500 ms keeps the transfer alive, so a
                                                      // rule that fires after 1 s of silence would not end
                                                      // it; a bound on the whole transfer is needed.
                                                      server().wait(std::chrono::milliseconds(500));
                                                  }
                                                  return false;
                                              });
    });
    const auto start = Clock::now();
    EXPECT_THROW(http_get(server().url("trickle"), 1), HttpError);
    const double elapsed = seconds_since(start);
    // With a limit of 1 s the cut is due at 4 s. The lower bound shows that a body still moving is
    // not cut after 1 s, the upper one that it is cut at all.
    EXPECT_GT(elapsed, 3.5);
    EXPECT_LT(elapsed, 6.0);
}

TEST_F(HttpClientTest, FollowsRedirectsToTheFinalAnswer) {
    // One Location is a full address and the next a bare path, so both forms have to be resolved,
    // the path against the address of the answer that carried it.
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
    // The first request is not a redirect, hence the one more: a limit of 5, say, would give 6
    // requests.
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

TEST_F(HttpClientTest, BodyOverTheCapFails) {
    server().answer("/big", Reply{.body = std::string(MAX_BODY_BYTES + 1, ' ')});
    EXPECT_THROW(http_get(server().url("big"), 5), HttpError);
    server().answer("/fits", Reply{.body = std::string(MAX_BODY_BYTES, ' ')});
    EXPECT_EQ(http_get(server().url("fits"), 5).body.size(), MAX_BODY_BYTES);
}

TEST_F(HttpClientTest, CompressedBodyIsDecodedAndCappedAfterDecoding) {
    // The content type is one the server does not compress on its own, so the body is gzipped once
    // and matches its Content-Encoding header.
    server().answer("/small.gz", Reply{.body = gzip(R"({"ok":true})"),
                                       .content_type = "application/octet-stream",
                                       .headers = {{"Content-Encoding", "gzip"}}});
    EXPECT_EQ(http_get(server().url("small.gz"), 2).body, R"({"ok":true})");

    // 64 MiB of zeros compress to a few dozen kilobytes: a gzip bomb.
    server().answer("/bomb.gz", Reply{.body = gzip(std::string(1 << 20, '0'), 64),
                                      .content_type = "application/octet-stream",
                                      .headers = {{"Content-Encoding", "gzip"}}});
    // The compressed body is small, so this throws only if the cap is counted on decoded bytes; it
    // also needs the cap to be below 64 MiB.
    EXPECT_THROW(http_get(server().url("bomb.gz"), 5), HttpError);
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
    server().answer("/one", Reply{.body = "1"});
    server().answer("/two", Reply{.body = "2"});
    // Earlier requests may have raised the counter already, so what is compared is its growth
    // during this test.
    const long connections_before = http_counters().new_connections;
    http_get(server().url("one"), 2);
    http_get(server().url("two"), 2);
    http_get(server().url("one"), 2);
    const auto requests = server().requests();
    ASSERT_EQ(requests.size(), 3u);
    // The remote port is the client's end of the connection. A new connection would normally come
    // from another port, so equal ports mean that the first one was used again.
    EXPECT_EQ(requests[1].remote_port, requests[0].remote_port);
    EXPECT_EQ(requests[2].remote_port, requests[0].remote_port);
    EXPECT_LE(http_counters().new_connections - connections_before, 1);
}

}  // namespace
}  // namespace velmoria
